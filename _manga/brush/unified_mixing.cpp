// Canvas mixing of unified "layer" brushes. Block 0's colour image becomes a
// working copy of the layer, cell by cell as the dabs reach it; the
// watercolour model mixes the dab colour with the paint under the dab and
// the paint carried from the stroke's start, smudge drags the image one dab
// step along the stroke and blur lays the blurred stroke-start pixels over
// it, each through the dab's coverage.
#include "_manga/brush/unified_renderer.h"

#include "_manga/brush/brush_dab.h"
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/core/maths.h"
#include "_manga/core/profiling.h"
#include "_manga/image/blt.h"
#include "_manga/image/image_tile_format.h"
#include "_manga/pixel/value_kernels.h"
#include "_manga/raster/disc.h"
#include "_manga/resample/sampler.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

constexpr int kProbeWcSampling = 28;
// Handed to the blurred backup as it stands, so the blur does not grow or shrink with the dab.
constexpr double kBlurRadius = 20.0;

// Divides a product of two 16-bit values by 65535 without a division, rounding down: 65535 * 65535
// gives exactly 65535, where a plain shift by 16 would give 65534.
uint32_t Norm16(uint64_t v)
{
    return static_cast<uint32_t>((v + 1 + ((v + 1) >> 16)) >> 16);
}

bool IsCanvasKind(int32_t kind)
{
    return kind == kTarget8 || kind == kTarget32 || kind == kTarget64;
}

// S laid over D at weight sa, with D's channel wherever the two agree.
uint16_t MixChannel(uint16_t d, uint16_t s, uint32_t wd, uint32_t sa, uint32_t out)
{
    if (d == s)
        return d;
    // Both the weights and this division round down, so equal channels would darken a little with
    // each dab without the test above; out must not be zero.
    return static_cast<uint16_t>((static_cast<uint64_t>(d) * wd + static_cast<uint64_t>(s) * sa) / out);
}

// S over the canvas pixel D through coverage m; false when nothing is left.
bool LayOver(TPixel64& d, const TPixel64& s, uint32_t m, bool protectAlpha)
{
    // sa is the source's alpha after coverage, out the alpha of source over canvas; wd, the
    // canvas's remaining share, completes the weights of the colour channels.
    const uint32_t sa = Norm16(static_cast<uint64_t>(s.m_a) * m);
    const uint32_t out = Norm16(static_cast<uint64_t>(s.m_a) * m + static_cast<uint64_t>(d.m_a) * 65535 -
                                static_cast<uint64_t>(d.m_a) * sa);
    if (out == 0)
        return false;
    const uint32_t wd = Norm16(static_cast<uint64_t>(65535 - sa) * d.m_a);
    d.m_b = MixChannel(d.m_b, s.m_b, wd, sa, out);
    d.m_g = MixChannel(d.m_g, s.m_g, wd, sa, out);
    d.m_r = MixChannel(d.m_r, s.m_r, wd, sa, out);
    // Alpha moves toward the source's by m instead of taking out, so a transparent source can thin
    // the canvas: alpha 65535 under source alpha 0 at m 32767 becomes 32768, with its colour kept.
    if (!protectAlpha)
        d.m_a = static_cast<uint16_t>(
            Norm16(static_cast<uint64_t>(d.m_a) * (65535 - m) + static_cast<uint64_t>(s.m_a) * m));
    return true;
}

// Every pixel of the region inside the images with coverage gets the
// source's colour laid over it.
template <class TSource>
void LayOverCoverage(const TUnifiedDab& u, const CImageTile16& coverage, CImageTile64& canvas, TSource source)
{
    // Coverage and canvas are read at the same coordinates, and canvas is written in place, so
    // source must not read canvas pixels this loop may already have changed.
    const TRect region = GetIntersectRect(u.m_region, TRect(0, 0, canvas.m_width, canvas.m_height));
    const bool protectAlpha = u.m_engine->IsProtectAlpha();
    for (int32_t y = region.y; y < region.GetBottom(); ++y) {
        for (int32_t x = region.x; x < region.GetRight(); ++x) {
            const uint32_t m = coverage.GetPixel(x, y).m_v;
            if (m == 0)
                continue;
            TPixel64 d = canvas.GetPixel(x, y);
            if (LayOver(d, source(x, y), m, protectAlpha))
                canvas.SetPixel(x, y, d);
        }
    }
}

// The carried colour over the mix at the carry ratio.
TPixel64 CarryInto(const TPixel64& mix, const TPixel64& carried, double ratio)
{
    const uint32_t rr = static_cast<uint32_t>(TruncToInt32(ratio * 65535.0));
    // A transparent mix has no colour to blend, so the carried one is taken whole with its alpha
    // scaled: ratio 0.5 turns alpha 65535 into 32767.
    if (mix.m_a == 0) {
        TPixel64 c = carried;
        if (rr != 65535)
            c.m_a = static_cast<uint16_t>(Norm16(static_cast<uint64_t>(carried.m_a) * rr));
        return c;
    }
    TPixel64 c = mix;
    LayOver(c, carried, rr, false);
    return c;
}

} // namespace

// A mix of 100 would leave none of the dab's own colour, so it counts as 99 unless water is 100
// too.
int32_t GetWatercolorMix(const TUnifiedTip& block, int32_t water)
{
    return block.m_wcMix == 100 && water != 100 ? 99 : block.m_wcMix;
}

// Runs once per dab, before the canvas is mixed, smudged or blurred: it moves m_region in place,
// and a second call would shift it again.
void CaptureStrokeStart(TUnifiedDab& u)
{
    CBrushEngine& engine = *u.m_engine;
    if (u.m_dab->m_first != 0)
        engine.InitTipBackupRegion(u.m_block);
    if (!u.m_tips->IsDrawRoller())
        u.m_region.Offset(engine.GetAreaOriginX(), engine.GetAreaOriginY());
    const int32_t kind = engine.GetTargetKind();
    if (!IsCanvasKind(kind))
        return;
    if (u.m_blur)
        engine.BackupLayerTipBlurred(u.m_region, u.m_block, kBlurRadius, kind);
    else
        engine.BackupLayerTip(u.m_region, u.m_block, kind);
}

bool MixWatercolor(TUnifiedDab& u)
{
    TUnifiedTip& block = *u.m_tips;
    const TDab& dab = *u.m_dab;
    const double p = dab.m_pressure;
    const double s = dab.m_speed;
    const bool priority = block.m_prioritizeAA != 0;
    // Zero water counts as 1 here, so the water step below is left out only when antialiasing has
    // priority.
    const int32_t water = priority ? 0 : (block.m_wcWater == 0 ? 1 : block.m_wcWater);
    u.m_watercolor = !priority;
    const CImageTile64& canvas = u.m_engine->GetTarget().m_buffer->m_color64[u.m_block];
    GetProfileTimer().Start(kProbeWcSampling);
    const TPixel64 sample = GetDiscAverage(canvas, TruncToInt32(u.m_x), TruncToInt32(u.m_y),
                                           std::max(TruncToInt32(u.m_radius * 1.1), 1));
    GetProfileTimer().Stop(kProbeWcSampling);
    if (dab.m_first != 0) {
        // The carried colour and ratio live in the brush's block between dabs, so dabs must come
        // in stroke order, starting with one marked first.
        block.m_wcCarriedColor = PixelBits64(sample);
        block.m_wcCarriedRatio = block.m_wcExt != 0 ? 1.0 : 0.0;
    }
    if (block.m_wcExt != 0) {
        // The carry fades by a fixed share per dab, the first included: with m_wcExt 10 and the
        // control at 1, each dab uses 0.02 and the carry is gone after about 50.
        const double used = block.m_wcExtControl.Evaluate(p, s) / (5.0 * block.m_wcExt);
        block.m_wcCarriedRatio = std::min(std::max(block.m_wcCarriedRatio - used, 0.0), 1.0);
    }
    // m is the canvas's share and 1 - m the dab colour's, applied to their alphas before
    // averaging: a mix of 50 with the control at 1 halves both.
    const float m = static_cast<float>(block.m_wcMixControl.Evaluate(p, s)) * GetWatercolorMix(block, water) / 100;
    TPixel64 sampled = sample;
    sampled.m_a = static_cast<uint16_t>(TruncToInt32(sample.m_a * m));
    TPixel64 colour = u.m_colour;
    colour.m_a = static_cast<uint16_t>(TruncToInt32(u.m_colour.m_a * (1 - m)));
    TPixel64 mix = AveragePixels64(sampled, colour);
    if (water > 0) {
        const float control = static_cast<float>(block.m_wcWaterControl.Evaluate(p, s));
        const uint64_t t = static_cast<uint64_t>(TruncToInt32((1 - control * water / 100) * 65535));
        // Replaces the averaged alpha with a blend from opaque toward the canvas's own as water
        // rises: water 50 with the control at 1 over an empty canvas gives 32767.
        mix.m_a = static_cast<uint16_t>(Norm16(t * 65535 + (65535 - t) * sample.m_a));
    }
    if (block.m_wcCarriedRatio > 0.0)
        u.m_colour = CarryInto(mix, Pixel64FromBits(block.m_wcCarriedColor), block.m_wcCarriedRatio);
    else
        u.m_colour = mix;
    // False means the mixed colour is fully transparent.
    return u.m_colour.m_a != 0;
}

void SmudgeCanvas(TUnifiedDab& u)
{
    CStrokeBuffer& buffer = *u.m_engine->GetTarget().m_buffer;
    CImageTile64& canvas = buffer.m_color64[u.m_block];
    CImageTile16& coverage = buffer.m_coverage16[u.m_block];
    const TRect& region = u.m_region;
    if (region.w <= 0 || region.h <= 0)
        return;
    const float dx = static_cast<float>(u.m_dab->m_x - u.m_dab->m_prevX);
    const float dy = static_cast<float>(u.m_dab->m_y - u.m_dab->m_prevY);
    const int32_t ix = TruncToInt32(dx);
    const int32_t iy = TruncToInt32(dy);
    // The whole part of the step moves the copied rectangle and the fraction moves the sampling
    // point, in 16.16 fixed point: for dx 2.25 the copy starts 2 pixels back and fx is -16383, a
    // further quarter pixel.
    const int32_t fx = TruncToInt32((-dx - std::trunc(-dx)) * 65535);
    const int32_t fy = TruncToInt32((-dy - std::trunc(-dy)) * 65535);
    // The canvas one dab step back, in the region's own coordinates.
    CImageTile64 shifted(region.w, region.h);
    // Copied before any pixel is written, since reading the canvas directly would pick up pixels
    // this same dab had already smudged.
    CopyRectAt(shifted, 0, 0, canvas, TRect(region.x - ix, region.y - iy, region.w, region.h), nullptr);
    LayOverCoverage(u, coverage, canvas, [&](int32_t x, int32_t y) {
        const int32_t lx = std::min(std::max(x - region.x, 0), region.w - 1);
        const int32_t ly = std::min(std::max(y - region.y, 0), region.h - 1);
        TPixel64 s;
        SampleBilinear(shifted, (lx << 16) + fx, (ly << 16) + fy, &s);
        return s;
    });
    // Spent coverage is cleared so that it does not count again where a later dab's region
    // overlaps this one.
    coverage.ClearRect(region);
}

void BlurCanvas(TUnifiedDab& u)
{
    CStrokeBuffer& buffer = *u.m_engine->GetTarget().m_buffer;
    // The source is a separate image that this pass does not write, so repeated dabs approach the
    // blurred stroke-start pixels instead of blurring their own result further.
    const CImageTile64& blurred = buffer.m_color64[CStrokeBuffer::kColorImageCount - 1];
    LayOverCoverage(u, buffer.m_coverage16[u.m_block], buffer.m_color64[u.m_block],
                    [&](int32_t x, int32_t y) { return blurred.GetPixel(x, y); });
}

} // namespace vask
