// Compositing on the main road, side by side with the usual peers, on a hot
// 128 x 128 tile and on a 1920 x 1080 frame, one painter call per row:
//   copy32   32 -> 32 copy (op 0) against memcpy of the same rows;
//   normal32 32 -> 32 normal (op 28) of a soft layer (every alpha, mostly
//            partial) onto an opaque canvas, against pixman OVER on
//            a8r8g8b8 and QPainter SourceOver on premultiplied images;
//   dab32    8 -> 32 normal (op 28) of a coverage mask in a solid colour onto
//            an opaque canvas, against pixman OVER with an a8 mask;
//   normal64, mul64
//            64 -> 64 normal (op 28) and multiply (op 32) of the soft layer
//            widened to 16-bit channels onto the opaque canvas, against
//            QPainter SourceOver and Multiply on premultiplied 64-bit images;
//   mul32to64, mul64to32
//            32 -> 64 and 64 -> 32 multiply (op 32) of the soft layer onto
//            the canvas of the other depth, against QPainter Multiply of the
//            premultiplied layer onto the premultiplied canvas of that depth;
//   normal64to32
//            64 -> 32 normal (op 28) of the soft layer onto the canvas, against
//            QPainter SourceOver of the same images.
#include "_manga/pixel/paint_context.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace vask;

// One frame size to measure. GetWorkload builds the pixels from width and height, and Register
// appends name to the benchmark's name, so the three fields have to agree by hand.
struct TSize {
    int width;
    int height;
    const char* name;
};

// Two rules bind a new entry: its width must differ from the others, because GetWorkload caches by
// width alone, and it must be a multiple of 4, because pixman wants row strides in whole 32-bit
// words and the a8 mask has a stride of one byte per pixel.
const TSize kSizes[] = {{128, 128, "128x128"}, {1920, 1080, "1920x1080"}};

// The same pixels for every implementation; the peers get premultiplied copies.
struct TWorkload {
    int width = 0;
    int height = 0;
    std::vector<TPixel32> layer;    // straight alpha, soft edges
    std::vector<TPixel32> canvas;   // opaque
    std::vector<TPixel8> coverage;  // dab coverage
    std::vector<TPixel64> layer64, canvas64;  // the same pixels, channels x 257
    // The 64-bit Qt images are widened from the premultiplied 8-bit ones, while layer64 and
    // canvas64 are widened from the straight pixels.
    QImage qtLayer, qtCanvas, qtLayer64, qtCanvas64;
};

// Multiplying by 257 repeats the byte in both halves of the 16-bit channel, so the ends of the
// range map exactly: 0 stays 0, 128 (0x80) becomes 32896 (0x8080) and 255 becomes 65535. The shift
// binds tighter than the mask, so each channel is moved down first and then cut to 8 bits.
TPixel64 Widen(TPixel32 p)
{
    TPixel64 out;
    out.m_b = static_cast<uint16_t>((p.m_v & 0xFF) * 257);
    out.m_g = static_cast<uint16_t>((p.m_v >> 8 & 0xFF) * 257);
    out.m_r = static_cast<uint16_t>((p.m_v >> 16 & 0xFF) * 257);
    out.m_a = static_cast<uint16_t>((p.m_v >> 24) * 257);
    return out;
}

QImage Premultiplied(const std::vector<TPixel32>& pixels, int width, int height)
{
    // Format_ARGB32 is a 32-bit word with alpha in the top byte and blue in the lowest, the layout
    // Widen reads from m_v, so the rows can be copied without reordering channels.
    QImage straight(width, height, QImage::Format_ARGB32);
    // Copied row by row through scanLine, so that QImage's own line stride is respected and not
    // assumed to equal the vector's.
    for (int y = 0; y < height; ++y)
        std::memcpy(straight.scanLine(y), &pixels[size_t(y) * width], size_t(width) * 4);
    return straight.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Builds the pixels for a size on first use and hands out the same object afterwards. The
// benchmarks share it, hence the const reference: each one paints into its own copy of the canvas,
// or a later benchmark would start from pixels that an earlier one had changed.
const TWorkload& GetWorkload(const TSize& size)
{
    static std::map<int, std::unique_ptr<TWorkload>> s_cache;
    // operator[] creates an empty slot for an unknown width. The reference stays valid when other
    // sizes are added later, since std::map does not move its elements.
    std::unique_ptr<TWorkload>& slot = s_cache[size.width];
    if (slot)
        return *slot;
    slot = std::make_unique<TWorkload>();
    TWorkload& w = *slot;
    w.width = size.width;
    w.height = size.height;
    const size_t count = size_t(size.width) * size.height;
    // The fixed seed makes the pixels the same in every run, which keeps results from different
    // runs comparable. The order of the two rng() calls in the loop is part of that: swapping them
    // changes both pictures.
    std::mt19937 rng(12345);
    w.layer.resize(count);
    w.canvas.resize(count);
    w.coverage.resize(count);
    const double cx = size.width / 2.0, cy = size.height / 2.0;
    const double radius = std::min(cx, cy);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const size_t i = size_t(y) * size.width + x;
            // Alpha climbs along the diagonal from 0 at the top left corner to 255 at the bottom
            // right one. On the 128 x 128 tile the divisor is 254, so x + y = 127 gives 127 * 255
            // / 254 = 127 and x + y = 254 gives exactly 255. Only the two corner pixels there are
            // fully transparent or fully opaque, so shortcuts for those cases hardly come into
            // play.
            const uint32_t alpha = uint32_t((x + y) * 255 / (size.width + size.height - 2));
            w.layer[i].m_v = alpha << 24 | (rng() & 0xFFFFFF);
            w.canvas[i].m_v = 0xFF000000u | (rng() & 0xFFFFFF);
            // Distance from the centre in units of the shorter half side. Coverage falls as 1 - r
            // * r: 255 at the centre, 191 at r = 0.5 and 0 from r = 1 on. On the 1920 x 1080 frame
            // the radius is 540, so the columns left of x = 420 and right of x = 1500 have no
            // coverage at all.
            const double r = std::hypot(x - cx, y - cy) / radius;
            w.coverage[i].m_v = uint8_t(r >= 1 ? 0 : 255 * (1 - r * r));
        }
    }
    w.qtLayer = Premultiplied(w.layer, size.width, size.height);
    w.qtCanvas = Premultiplied(w.canvas, size.width, size.height);
    // back_inserter appends, which is right only because both vectors are still empty here: the
    // cache check above lets this code run once per slot.
    std::transform(w.layer.begin(), w.layer.end(), std::back_inserter(w.layer64), Widen);
    std::transform(w.canvas.begin(), w.canvas.end(), std::back_inserter(w.canvas64), Widen);
    w.qtLayer64 = w.qtLayer.convertToFormat(QImage::Format_RGBA64_Premultiplied);
    w.qtCanvas64 = w.qtCanvas.convertToFormat(QImage::Format_RGBA64_Premultiplied);
    return w;
}

void SetPixelCount(benchmark::State& state, const TWorkload& w)
{
    // An item is one pixel, so the reported rate is pixels per second. The cast comes first to
    // make the whole product 64-bit: at 2,073,600 pixels a frame, 32 bits would overflow after
    // about a thousand iterations.
    state.SetItemsProcessed(int64_t(state.iterations()) * w.width * w.height);
}

// ---- copy32 ----

void CopyVask(benchmark::State& state, const TSize& size)
{
    const TWorkload& w = GetWorkload(size);
    std::vector<TPixel32> dst = w.canvas;
    TPaintContext32 ctx;
    ctx.m_op = PAINT_COPY;
    for (auto _ : state) {
        // The painter is looked up inside the timed loop, once per frame and not per row, so the
        // lookup is part of the measured cost but is spread over all rows.
        const TSpanFunc32To32 painter = GetSpanFunc32To32(ctx);
        for (int y = 0; y < w.height; ++y)
            CallSpanFunc32To32(ctx, painter, &w.layer[size_t(y) * w.width], 0, &dst[size_t(y) * w.width], 0, w.width);
        // Makes the compiler assume that the pixels are read here, so it cannot drop the stores or
        // merge them across iterations.
        benchmark::ClobberMemory();
    }
    SetPixelCount(state, w);
}

void CopyMemcpy(benchmark::State& state, const TSize& size)
{
    const TWorkload& w = GetWorkload(size);
    std::vector<TPixel32> dst = w.canvas;
    for (auto _ : state) {
        for (int y = 0; y < w.height; ++y)
            std::memcpy(static_cast<void*>(&dst[size_t(y) * w.width]), &w.layer[size_t(y) * w.width], size_t(w.width) * 4);
        benchmark::ClobberMemory();
    }
    SetPixelCount(state, w);
}

// ---- normal32 ----

void NormalVask(benchmark::State& state, const TSize& size)
{
    const TWorkload& w = GetWorkload(size);
    // The copy is made once, outside the loop. Each iteration therefore blends the layer over the
    // result of the one before, and no time for restoring the canvas enters the figure. The pixman
    // and Qt versions work the same way.
    std::vector<TPixel32> dst = w.canvas;
    TPaintContext32 ctx;
    ctx.m_op = PAINT_NORMAL;
    for (auto _ : state) {
        const TSpanFunc32To32 painter = GetSpanFunc32To32(ctx);
        for (int y = 0; y < w.height; ++y)
            CallSpanFunc32To32(ctx, painter, &w.layer[size_t(y) * w.width], 0, &dst[size_t(y) * w.width], 0, w.width);
        benchmark::ClobberMemory();
    }
    SetPixelCount(state, w);
}

// Wraps existing memory without copying it. The caller keeps the buffer alive and in place until
// the image is unreferenced, and its rows must be tightly packed, since the stride is computed
// from the width.
pixman_image_t* PixmanImage(pixman_format_code_t format, const TWorkload& w, void* bits, int bytesPerPixel)
{
    return pixman_image_create_bits(format, w.width, w.height, static_cast<uint32_t*>(bits), w.width * bytesPerPixel);
}

void NormalPixman(benchmark::State& state, const TSize& size)
{
    const TWorkload& w = GetWorkload(size);
    // These copies share their data with the cached workload at first. The non-const bits() calls
    // below detach them, which gives pixman private buffers and keeps its output out of the cached
    // canvas.
    QImage src = w.qtLayer;
    QImage dst = w.qtCanvas;
    pixman_image_t* srcImage = PixmanImage(PIXMAN_a8r8g8b8, w, src.bits(), 4);
    pixman_image_t* dstImage = PixmanImage(PIXMAN_a8r8g8b8, w, dst.bits(), 4);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, srcImage, nullptr, dstImage, 0, 0, 0, 0, 0, 0, w.width, w.height);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(srcImage);
    pixman_image_unref(dstImage);
    SetPixelCount(state, w);
}

void NormalQt(benchmark::State& state, const TSize& size)
{
    const TWorkload& w = GetWorkload(size);
    QImage dst = w.qtCanvas;
    // Forces the deep copy now. Without it the first QPainter on dst would detach the image from
    // the cached canvas inside the timed loop.
    dst.detach();
    for (auto _ : state) {
        QPainter painter(&dst);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(0, 0, w.qtLayer);
        // Ends painting before the memory barrier, so setting up and closing the painter count as
        // part of each iteration.
        painter.end();
        benchmark::ClobberMemory();
    }
    SetPixelCount(state, w);
}

// ---- normal64, mul64, mul32to64, mul64to32 ----

// One painter call per row of the layer onto a copy of the canvas, op kOp.
template <int32_t kOp, auto kLayer, auto kCanvas, class TCtx, auto kLookup, auto kCall>
void PaintRowsVask(benchmark::State& state, const TSize& size)
{
    // The member pointers choose which vectors of the workload to use, and through them the pixel
    // depths; kLookup and kCall must be the pair for exactly that combination. TCtx follows the
    // depth of the canvas and not of the layer, as the mixed-depth registrations show: a 32-bit
    // layer on canvas64 takes TPaintContext64.
    const TWorkload& w = GetWorkload(size);
    const auto& layer = w.*kLayer;
    // Plain auto makes a copy here, unlike the reference above. Turning it into a reference would
    // aim the painter at the shared, const canvas.
    auto dst = w.*kCanvas;
    TCtx ctx;
    ctx.m_op = kOp;
    for (auto _ : state) {
        const auto painter = kLookup(ctx);
        for (int y = 0; y < w.height; ++y)
            kCall(ctx, painter, &layer[size_t(y) * w.width], 0, &dst[size_t(y) * w.width], 0, w.width);
        benchmark::ClobberMemory();
    }
    SetPixelCount(state, w);
}

template <auto kLayer, auto kCanvas, QPainter::CompositionMode kMode>
void PaintQt(benchmark::State& state, const TSize& size)
{
    const TWorkload& w = GetWorkload(size);
    QImage dst = w.*kCanvas;
    // As in NormalQt, the deep copy is taken before timing starts.
    dst.detach();
    for (auto _ : state) {
        QPainter painter(&dst);
        painter.setCompositionMode(kMode);
        painter.drawImage(0, 0, w.*kLayer);
        painter.end();
        benchmark::ClobberMemory();
    }
    SetPixelCount(state, w);
}

// ---- dab32 ----

const uint32_t kDabColour = 0xFF3366CCu;

void DabVask(benchmark::State& state, const TSize& size)
{
    const TWorkload& w = GetWorkload(size);
    std::vector<TPixel32> dst = w.canvas;
    TPaintContext32 ctx;
    ctx.m_op = PAINT_NORMAL;
    ctx.m_color.m_v = kDabColour;
    // Checked once before timing: with no painter for this context the case is reported as skipped
    // with an error, and the null pointer does not reach the row loop.
    if (GetSpanFunc8To32(ctx) == nullptr) {
        state.SkipWithError("no 8 -> 32 painters yet");
        return;
    }
    for (auto _ : state) {
        const TSpanFunc8To32 painter = GetSpanFunc8To32(ctx);
        for (int y = 0; y < w.height; ++y)
            CallSpanFunc8To32(ctx, painter, &w.coverage[size_t(y) * w.width], 0, &dst[size_t(y) * w.width], 0, w.width);
        benchmark::ClobberMemory();
    }
    SetPixelCount(state, w);
}

void DabPixman(benchmark::State& state, const TSize& size)
{
    const TWorkload& w = GetWorkload(size);
    QImage dst = w.qtCanvas;
    // A private copy, because PixmanImage takes a pointer to writable memory and the cached
    // coverage is const.
    std::vector<TPixel8> mask = w.coverage;
    // The channels of kDabColour times 257, so 0x33 becomes 0x3333. Pixman expects premultiplied
    // colours; at full alpha these equal the straight ones, so no scaling is needed. A translucent
    // colour would have to be multiplied by its alpha here.
    const pixman_color_t colour = {0x3333, 0x6666, 0xCCCC, 0xFFFF};
    pixman_image_t* srcImage = pixman_image_create_solid_fill(&colour);
    pixman_image_t* maskImage = PixmanImage(PIXMAN_a8, w, mask.data(), 1);
    pixman_image_t* dstImage = PixmanImage(PIXMAN_a8r8g8b8, w, dst.bits(), 4);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, srcImage, maskImage, dstImage, 0, 0, 0, 0, 0, 0, w.width, w.height);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(srcImage);
    pixman_image_unref(maskImage);
    pixman_image_unref(dstImage);
    SetPixelCount(state, w);
}

void Register(const char* name, void (*fn)(benchmark::State&, const TSize&))
{
    // Adds one benchmark per size, named like copy32/vask/128x128. The size travels as an extra
    // argument, which the library passes back to fn on each run.
    for (const TSize& size : kSizes)
        benchmark::RegisterBenchmark((std::string(name) + "/" + size.name).c_str(), fn, size)->Unit(benchmark::kMicrosecond);
}

// The lambda runs while the namespace's variables are initialised, and that is what registers the
// cases; the value itself carries no information. Rows that belong together share the part of the
// name before the slash, so a filter on mul64/ selects both implementations.
const bool kRegistered = [] {
    Register("copy32/vask", CopyVask);
    Register("copy32/memcpy", CopyMemcpy);
    Register("normal32/vask", NormalVask);
    Register("normal32/pixman", NormalPixman);
    Register("normal32/qt", NormalQt);
    Register("dab32/vask", DabVask);
    Register("dab32/pixman", DabPixman);
    Register("normal64/vask", PaintRowsVask<PAINT_NORMAL, &TWorkload::layer64, &TWorkload::canvas64, TPaintContext64,
                                            GetSpanFunc64To64, CallSpanFunc64To64>);
    Register("normal64/qt", PaintQt<&TWorkload::qtLayer64, &TWorkload::qtCanvas64, QPainter::CompositionMode_SourceOver>);
    Register("mul64/vask", PaintRowsVask<PAINT_MUL, &TWorkload::layer64, &TWorkload::canvas64, TPaintContext64,
                                         GetSpanFunc64To64, CallSpanFunc64To64>);
    Register("mul64/qt", PaintQt<&TWorkload::qtLayer64, &TWorkload::qtCanvas64, QPainter::CompositionMode_Multiply>);
    // Layer and canvas differ in depth from here on, so the two member pointers, the context type
    // and the painter functions have to change together; the Qt line below must name the images of
    // the same two depths.
    Register("mul32to64/vask", PaintRowsVask<PAINT_MUL, &TWorkload::layer, &TWorkload::canvas64, TPaintContext64,
                                             GetSpanFunc32To64, CallSpanFunc32To64>);
    Register("mul32to64/qt", PaintQt<&TWorkload::qtLayer, &TWorkload::qtCanvas64, QPainter::CompositionMode_Multiply>);
    Register("mul64to32/vask", PaintRowsVask<PAINT_MUL, &TWorkload::layer64, &TWorkload::canvas, TPaintContext32,
                                             GetSpanFunc64To32, CallSpanFunc64To32>);
    Register("mul64to32/qt", PaintQt<&TWorkload::qtLayer64, &TWorkload::qtCanvas, QPainter::CompositionMode_Multiply>);
    Register("normal64to32/vask", PaintRowsVask<PAINT_NORMAL, &TWorkload::layer64, &TWorkload::canvas, TPaintContext32,
                                                GetSpanFunc64To32, CallSpanFunc64To32>);
    Register("normal64to32/qt",
             PaintQt<&TWorkload::qtLayer64, &TWorkload::qtCanvas, QPainter::CompositionMode_SourceOver>);
    return true;
}();

} // namespace
