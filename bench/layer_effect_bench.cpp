// The watercolour edge effect of a 4000 x 6000 colour layer painted with
// thick soft-rimmed strokes over transparency, beside libvips doing the same
// kind of work on the same pixels (the alpha band through vips_sobel, a
// 3 x 3 vips_rank maximum as the widening, and the edges as a black overlay
// at a third of their strength through vips_composite2):
// - effect32_rect: CLayerEffect::Render32 of one 512 x 512 rectangle, the
//   work after a stroke (vips: the rectangle grown by the same margin);
// - effect32_whole: the whole layer, with the reduction levels.
// Our render runs on the calling thread; libvips is limited to one thread.
#include "_manga/layer/layer_effect.h"

#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

using namespace vask;

const int32_t kWidth = 4000;
const int32_t kHeight = 6000;
const TRect kRect(1700, 2700, 512, 512);
const int32_t kEdgePx = 3;

uint32_t StrokePixel(int32_t x, int32_t y)
{
    // Diagonal bands 90 pixels wide with 12-pixel soft rims, every 300 pixels.
    const int32_t d = ((x + 2 * y) % 300 + 300) % 300;
    if (d >= 90)
        return 0;
    const int32_t rim = std::min(d, 89 - d);
    const uint32_t a = rim >= 12 ? 255 : 40 + rim * 17;
    return a << 24 | ((x >> 4) & 0xFF) << 16 | 0x60u << 8 | ((y >> 5) & 0xFF);
}

const std::vector<uint32_t>& Pixels()
{
    static const std::vector<uint32_t> px = [] {
        std::vector<uint32_t> v(size_t(kWidth) * kHeight);
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                v[size_t(y) * kWidth + x] = StrokePixel(x, y);
        return v;
    }();
    return px;
}

CImageTile32& Layer()
{
    static CImageTile32* layer = [] {
        auto* image = new CImageTile32(kWidth, kHeight);
        const std::vector<uint32_t>& px = Pixels();
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                if (px[size_t(y) * kWidth + x] != 0)
                    image->SetPixel(x, y, TPixel32{px[size_t(y) * kWidth + x]});
        image->Optimize();
        return image;
    }();
    return *layer;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void RunOurs(benchmark::State& state, bool whole)
{
    CImageTile32& layer = Layer();
    CLayerEffect effect;
    effect.SetSize(kWidth, kHeight);
    effect.SetEffect(1);
    effect.SetEdgePx(kEdgePx);
    effect.Render32(layer, nullptr);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        effect.Render32(layer, whole ? nullptr : &kRect);
        state.SetIterationTime(Seconds(start));
    }
}

// Edges of the alpha band, widened, laid over the image in black.
int VipsEdgeEffect(VipsImage* in, VipsImage** out)
{
    VipsImage* t[8] = {};
    int failed = vips_extract_band(in, &t[0], 3, nullptr) || vips_sobel(t[0], &t[1], nullptr) ||
                 vips_rank(t[1], &t[2], 3, 3, 8, nullptr) || vips_linear1(t[2], &t[3], 1.0 / 3, 0.0, "uchar", TRUE,
                                                                       nullptr) ||
                 vips_black(&t[4], in->Xsize, in->Ysize, "bands", 3, nullptr) ||
                 vips_bandjoin2(t[4], t[3], &t[5], nullptr) ||
                 vips_copy(in, &t[6], "interpretation", VIPS_INTERPRETATION_sRGB, nullptr) ||
                 vips_copy(t[5], &t[7], "interpretation", VIPS_INTERPRETATION_sRGB, nullptr) ||
                 vips_composite2(t[6], t[7], out, VIPS_BLEND_MODE_OVER, nullptr);
    for (VipsImage* image : t)
        if (image != nullptr)
            g_object_unref(image);
    return failed;
}

void RunVips(benchmark::State& state, bool whole)
{
    vips_concurrency_set(1);
    const std::vector<uint32_t>& px = Pixels();
    TRect area(0, 0, kWidth, kHeight);
    if (!whole) {
        area = kRect;
        area.Inflate(kEdgePx + 2, kEdgePx + 2);
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        VipsImage* full = vips_image_new_from_memory(px.data(), px.size() * 4, kWidth, kHeight, 4,
                                                     VIPS_FORMAT_UCHAR);
        VipsImage* in = nullptr;
        VipsImage* out = nullptr;
        if (vips_extract_area(full, &in, area.x, area.y, area.w, area.h, nullptr) != 0 ||
            VipsEdgeEffect(in, &out) != 0) {
            state.SkipWithError(vips_error_buffer());
            break;
        }
        size_t size = 0;
        void* pixels = vips_image_write_to_memory(out, &size);
        benchmark::DoNotOptimize(pixels);
        g_free(pixels);
        g_object_unref(out);
        g_object_unref(in);
        g_object_unref(full);
        state.SetIterationTime(Seconds(start));
    }
}

void Register(const char* name, bool whole, int iterations)
{
    benchmark::RegisterBenchmark((std::string(name) + "/vask").c_str(),
                                 [whole](benchmark::State& s) { RunOurs(s, whole); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iterations);
    benchmark::RegisterBenchmark((std::string(name) + "/vips").c_str(),
                                 [whole](benchmark::State& s) { RunVips(s, whole); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iterations);
}

const bool s_registered = [] {
    if (VIPS_INIT("layer_effect_bench") != 0)
        return false;
    vips_cache_set_max(0);
    Register("effect32_rect", false, 20);
    Register("effect32_whole", true, 3);
    return true;
}();

} // namespace
