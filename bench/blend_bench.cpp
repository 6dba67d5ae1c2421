// Throughput of the layer blend modes: every mode at 32 and 64 bits with both
// alpha rules ("keep": destination alpha kept, "over": source-over), on a
// 128 x 128 tile and on 1080 rows of 1920 pixels of random pixels, and normal
// under the source-over rule on a realistic layer (runs of 80 % transparent,
// 10 % opaque and 10 % soft pixels) over the same destination, next to pixman's
// separable and HSL operators on a8r8g8b8 and QPainter's composition modes on
// premultiplied 32-bit (and, for the 64-bit cases, 64-bit) images. The peers have
// no keep-alpha rule; the same peer operator is measured under both rule names.
#include "_manga/pixel/blend.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace vask;

// The name ends the benchmark's name and is also the key of the workload cache, so two sizes must
// not share one.
struct TSize {
    int width;
    int height;
    const char* name;
    bool layer;  // the source is a realistic layer rather than random pixels
};

const TSize kSizes[] = {{128, 128, "128x128", false}, {1920, 1080, "1920x1080", false}};
const TSize kLayer = {1920, 1080, "layer1920x1080", true};

// Straight-alpha source and destination pixels with every alpha, the same for
// every implementation (the peers get premultiplied copies).
struct TWorkload {
    // Pixels are ARGB with alpha in the top byte, or the top 16 bits in the wide form. The vectors
    // feed RunVask, while the images feed RunQt and, in their 32-bit form, RunPixman.
    std::vector<uint32_t> src32, dst32;
    std::vector<uint64_t> src64, dst64;
    QImage qtSrc32, qtDst32, qtSrc64, qtDst64;
};

uint64_t Widen(uint32_t p)
{
    uint64_t out = 0;
    for (int i = 0; i < 4; ++i)
        out |= uint64_t(((p >> (8 * i)) & 0xFF) * 257) << (16 * i);
    return out;
}

// The pixels are first copied row by row into a straight-alpha image, and convertToFormat then
// does the premultiplying. For the 64-bit format the source is still 8 bits per channel, the same
// values Widen starts from.
QImage Premultiplied(const std::vector<uint32_t>& pixels, int width, int height, QImage::Format format)
{
    QImage straight(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        std::memcpy(straight.scanLine(y), &pixels[size_t(y) * width], size_t(width) * 4);
    return straight.convertToFormat(format);
}

// Runs of 16 to 256 pixels, 80 % of them transparent, 10 % opaque and 10 %
// soft (alpha 1..254), with random colours.
void FillLayer(std::mt19937& rng, std::vector<uint32_t>& pixels)
{
    size_t i = 0;
    while (i < pixels.size()) {
        // One draw decides the whole run: 0 to 7 transparent, 8 opaque, 9 soft. The shares
        // therefore hold for runs on average, not exactly for pixels.
        const uint32_t kind = rng() % 10;
        // rng() % 241 gives 0 to 240, hence lengths of 16 to 256. The last run is cut at the end
        // of the buffer and may be shorter.
        const size_t end = std::min(pixels.size(), i + 16 + rng() % 241);
        for (; i < end; ++i) {
            // Soft alpha is drawn anew for each pixel, so it varies within a run. Transparent
            // pixels keep a random colour too, which a straight-alpha blend has to ignore.
            const uint32_t alpha = kind < 8 ? 0 : kind == 8 ? 255 : 1 + rng() % 254;
            pixels[i] = alpha << 24 | (rng() & 0xFFFFFFu);
        }
    }
}

const TWorkload& GetWorkload(const TSize& size)
{
    // Each workload is built when a benchmark first asks for it, before that benchmark's timed
    // loop, and kept until the program ends. The references handed out stay valid because entries
    // are never removed.
    static std::map<std::string, std::unique_ptr<TWorkload>> s_cache;
    std::unique_ptr<TWorkload>& slot = s_cache[size.name];
    if (slot)
        return *slot;
    slot = std::make_unique<TWorkload>();
    TWorkload& w = *slot;
    const size_t count = size_t(size.width) * size.height;
    // A fixed seed, and a generator whose sequence the C++ standard defines, give the same pixels
    // on every run.
    std::mt19937 rng(12345);
    w.src32.resize(count);
    w.dst32.resize(count);
    for (size_t i = 0; i < count; ++i) {
        w.src32[i] = rng();
        w.dst32[i] = rng();
    }
    // Replaces the source only after both buffers are drawn, so the layer case has the very
    // destination of the 1920x1080 case. It must also come before the widened and premultiplied
    // copies are made, or they would hold the old source.
    if (size.layer)
        FillLayer(rng, w.src32);
    w.src64.resize(count);
    w.dst64.resize(count);
    for (size_t i = 0; i < count; ++i) {
        w.src64[i] = Widen(w.src32[i]);
        w.dst64[i] = Widen(w.dst32[i]);
    }
    w.qtSrc32 = Premultiplied(w.src32, size.width, size.height, QImage::Format_ARGB32_Premultiplied);
    w.qtDst32 = Premultiplied(w.dst32, size.width, size.height, QImage::Format_ARGB32_Premultiplied);
    w.qtSrc64 = Premultiplied(w.src32, size.width, size.height, QImage::Format_RGBA64_Premultiplied);
    w.qtDst64 = Premultiplied(w.dst32, size.width, size.height, QImage::Format_RGBA64_Premultiplied);
    return w;
}

template <class TPixel, class TRowFunc>
void RunVask(benchmark::State& state, const TSize& size, const std::vector<TPixel>& src,
             const std::vector<TPixel>& pristine, TRowFunc row, uint32_t opacity)
{
    // Blending writes into a private copy, since the workload is shared by later benchmarks. The
    // copy is reset before each pass with the clock stopped; otherwise each pass would blend onto
    // the previous result and measure different pixels.
    std::vector<TPixel> dst(pristine);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(dst.data(), pristine.data(), pristine.size() * sizeof(TPixel));
        state.ResumeTiming();
        for (int y = 0; y < size.height; ++y)
            row(&dst[size_t(y) * size.width], &src[size_t(y) * size.width], size.width, opacity);
        // Makes the compiler treat the written pixels as read, so that the blending cannot be
        // optimised away.
        benchmark::ClobberMemory();
    }
    // An item is one pixel: a pass over 1920 x 1080 counts 2,073,600, which makes the rates of
    // different sizes comparable.
    state.SetItemsProcessed(state.iterations() * size.width * size.height);
}

void RunQt(benchmark::State& state, const TSize& size, const QImage& src, const QImage& pristine,
           QPainter::CompositionMode mode)
{
    QImage dst = pristine.copy();
    // Fetched once, before the painter opens. bits() on a shared image would detach it, but a deep
    // copy is unshared, so the pointer stays good for the whole loop.
    uchar* bits = dst.bits();
    const size_t bytes = dst.sizeInBytes();
    // Stays open across all passes, which keeps the cost of starting a painter out of the figures.
    QPainter painter(&dst);
    painter.setCompositionMode(mode);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(bits, pristine.constBits(), bytes);
        state.ResumeTiming();
        painter.drawImage(0, 0, src);
        benchmark::ClobberMemory();
    }
    painter.end();
    state.SetItemsProcessed(state.iterations() * size.width * size.height);
}

void RunPixman(benchmark::State& state, const TSize& size, const QImage& src, const QImage& pristine,
               pixman_op_t op)
{
    QImage dst = pristine.copy();
    // pixman takes a non-const pointer, so it gets its own copy of the shared source.
    QImage srcCopy = src.copy();
    // pixman uses the caller's memory and does not own it, so the QImages must outlive both pixman
    // images. Qt's premultiplied ARGB32 has the same layout as a8r8g8b8, and the stride is given
    // in bytes.
    pixman_image_t* srcImage = pixman_image_create_bits(PIXMAN_a8r8g8b8, size.width, size.height,
                                                        reinterpret_cast<uint32_t*>(srcCopy.bits()),
                                                        srcCopy.bytesPerLine());
    pixman_image_t* dstImage = pixman_image_create_bits(PIXMAN_a8r8g8b8, size.width, size.height,
                                                        reinterpret_cast<uint32_t*>(dst.bits()), dst.bytesPerLine());
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(dst.bits(), pristine.constBits(), dst.sizeInBytes());
        state.ResumeTiming();
        pixman_image_composite32(op, srcImage, nullptr, dstImage, 0, 0, 0, 0, 0, 0, size.width, size.height);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(srcImage);
    pixman_image_unref(dstImage);
    state.SetItemsProcessed(state.iterations() * size.width * size.height);
}

// The peers' nearest operator for a mode; -1 where the peer has none.
int QtMode(int32_t mode)
{
    // Add and linear dodge share one operator. The hue, saturation, colour and luminosity modes,
    // which PixmanOp does map, end in the default here.
    switch (mode) {
    case BLEND_NORMAL: return QPainter::CompositionMode_SourceOver;
    case BLEND_MUL: return QPainter::CompositionMode_Multiply;
    case BLEND_ADD:
    case BLEND_LDODGE: return QPainter::CompositionMode_Plus;
    case BLEND_OVERLAY: return QPainter::CompositionMode_Overlay;
    case BLEND_SCREEN: return QPainter::CompositionMode_Screen;
    case BLEND_LIGHT: return QPainter::CompositionMode_Lighten;
    case BLEND_DARK: return QPainter::CompositionMode_Darken;
    case BLEND_DIFF: return QPainter::CompositionMode_Difference;
    case BLEND_EXCLUSION: return QPainter::CompositionMode_Exclusion;
    case BLEND_DODGE: return QPainter::CompositionMode_ColorDodge;
    case BLEND_BURN: return QPainter::CompositionMode_ColorBurn;
    case BLEND_SOFTLIGHT: return QPainter::CompositionMode_SoftLight;
    case BLEND_HARDLIGHT: return QPainter::CompositionMode_HardLight;
    default: return -1;
    }
}

int PixmanOp(int32_t mode)
{
    switch (mode) {
    case BLEND_NORMAL: return PIXMAN_OP_OVER;
    case BLEND_MUL: return PIXMAN_OP_MULTIPLY;
    case BLEND_ADD:
    case BLEND_LDODGE: return PIXMAN_OP_ADD;
    case BLEND_OVERLAY: return PIXMAN_OP_OVERLAY;
    case BLEND_SCREEN: return PIXMAN_OP_SCREEN;
    case BLEND_LIGHT: return PIXMAN_OP_LIGHTEN;
    case BLEND_DARK: return PIXMAN_OP_DARKEN;
    case BLEND_DIFF: return PIXMAN_OP_DIFFERENCE;
    case BLEND_EXCLUSION: return PIXMAN_OP_EXCLUSION;
    case BLEND_DODGE: return PIXMAN_OP_COLOR_DODGE;
    case BLEND_BURN: return PIXMAN_OP_COLOR_BURN;
    case BLEND_SOFTLIGHT: return PIXMAN_OP_SOFT_LIGHT;
    case BLEND_HARDLIGHT: return PIXMAN_OP_HARD_LIGHT;
    case BLEND_HUE: return PIXMAN_OP_HSL_HUE;
    case BLEND_SATURATION: return PIXMAN_OP_HSL_SATURATION;
    case BLEND_COLOR: return PIXMAN_OP_HSL_COLOR;
    case BLEND_LUMINOSITY: return PIXMAN_OP_HSL_LUMINOSITY;
    default: return -1;
    }
}

void RegisterMode(int32_t mode, int bits, bool keep, const TSize& size)
{
    // Builds names such as "<mode>_32_keep/vask/128x128", so a benchmark filter can pick by mode,
    // depth, rule, implementation or size.
    const std::string prefix = std::string(GetBlendModeName(mode)) + "_" + std::to_string(bits) + (keep ? "_keep/" : "_over/");
    const std::string suffix = std::string("/") + size.name;
    if (bits == 32) {
        // Captures by value, as the lambda runs long after this function has returned. That copies
        // the TSize itself, although size is a reference.
        benchmark::RegisterBenchmark((prefix + "vask" + suffix).c_str(), [=](benchmark::State& state) {
            const TWorkload& w = GetWorkload(size);
            // 255 is full opacity at 8 bits per channel; the 64-bit case below passes 65535 for
            // the same.
            RunVask(state, size, w.src32, w.dst32, GetBlendRowFunc32(mode, keep), 255);
        });
    } else {
        benchmark::RegisterBenchmark((prefix + "vask" + suffix).c_str(), [=](benchmark::State& state) {
            const TWorkload& w = GetWorkload(size);
            RunVask(state, size, w.src64, w.dst64, GetBlendRowFunc64(mode, keep), 65535);
        });
    }
    if (mode == BLEND_THROUGH)
        return;
    const int qtMode = QtMode(mode);
    // The test includes 0 because SourceOver has that value in Qt; only -1 means there is no peer.
    if (qtMode >= 0) {
        benchmark::RegisterBenchmark((prefix + "qt" + suffix).c_str(), [=](benchmark::State& state) {
            const TWorkload& w = GetWorkload(size);
            RunQt(state, size, bits == 32 ? w.qtSrc32 : w.qtSrc64, bits == 32 ? w.qtDst32 : w.qtDst64,
                  QPainter::CompositionMode(qtMode));
        });
    }
    const int pixmanOp = PixmanOp(mode);
    // The pixman images are 32-bit, so 64-bit cases are compared with Qt alone.
    if (pixmanOp >= 0 && bits == 32) {
        benchmark::RegisterBenchmark((prefix + "pixman" + suffix).c_str(), [=](benchmark::State& state) {
            const TWorkload& w = GetWorkload(size);
            RunPixman(state, size, w.qtSrc32, w.qtDst32, pixman_op_t(pixmanOp));
        });
    }
}

// The initializer registers everything before main starts. Each mode is registered eight times
// (two sizes, two depths, two alpha rules), and the layer adds normal under source-over at both
// depths.
const bool g_registered = [] {
    for (const TSize& size : kSizes)
        for (int bits : {32, 64})
            for (bool keep : {true, false})
                for (int32_t mode = 0; mode < BLEND_MODE_COUNT; ++mode)
                    RegisterMode(mode, bits, keep, size);
    for (int bits : {32, 64})
        RegisterMode(BLEND_NORMAL, bits, false, kLayer);
    return true;
}();

} // namespace
