// The unified brush's dab renderer. One dab of one tip block goes through
// the stages in order: inputs, tip size, position offset, anti-aliasing,
// opacity, roller geometry, bounds, path shape, the choice of the coverage or
// colour path and of canvas mixing, the stroke-start capture, the dab colour,
// the drawing of the tip (circle, path, bitmap or roller strip) and the
// smudge or blur post-pass.
#include "_manga/brush/unified_renderer.h"

#include "_manga/brush/brush_dab.h"
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_images.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/dab_colour_stamp.h"
#include "_manga/brush/dab_helpers.h"
#include "_manga/brush/dab_image.h"
#include "_manga/brush/dab_image_blit.h"
#include "_manga/brush/dab_mask_texture.h"
#include "_manga/brush/dab_render_params.h"
#include "_manga/brush/dab_renderer.h"
#include "_manga/brush/dab_tiled.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/rotated_tip.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/brush/stroke_color.h"
#include "_manga/pixel/dab_falloff.h"
#include "_manga/core/maths.h"
#include "_manga/core/profiling.h"
#include "_manga/image/image_tile_format.h"
#include "_manga/pixel/blend.h"
#include "_manga/pixel/value_kernels.h"
#include "_manga/raster/disc.h"
#include "_manga/raster/polygon_raster.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

constexpr int kProbeUnifiedBitmap = 27;
constexpr int kProbeUnifiedPath = 30;
constexpr int kProbeUnifiedCircle = 31;
constexpr int kProbeUnifiedTips = 33;
// Stands in for 1 - f in GetBlockOpacityFactor once f reaches 1. A true zero would stay zero under
// any positive power, so each dab would be fully opaque whatever the interval; with 0.001 and
// interval 0.05 the dab gets 1 - 0.001^0.05, about 0.29.
constexpr double kMinInverseOpacity = 0.001;

// ---- the pixel kernels of the mipmap blits ----

void PaintLerp16(TPixel16* pixel, TPixel16 colour, uint16_t alpha)
{
    Lerp16(*pixel, colour, alpha);
}

void PaintLerpMax16(TPixel16* pixel, TPixel16 colour, uint16_t alpha)
{
    LerpMax16(*pixel, colour, alpha);
}

void PaintNormal64(TPixel64* pixel, TPixel64 colour, uint16_t alpha)
{
    // The 64-bit blends work on the packed word, so the pixel is packed, blended and written back.
    uint64_t bits = PixelBits64(*pixel);
    BlendNormal64(bits, PixelBits64(colour), alpha);
    *pixel = Pixel64FromBits(bits);
}

void PaintNormalProtect64(TPixel64* pixel, TPixel64 colour, uint16_t alpha)
{
    uint64_t bits = PixelBits64(*pixel);
    BlendNormalProtect64(bits, PixelBits64(colour), alpha);
    *pixel = Pixel64FromBits(bits);
}

void PaintMax64(TPixel64* pixel, TPixel64 colour, uint16_t alpha)
{
    BlendMax64(*pixel, colour, alpha);
}

// ---- stages 1 to 5 ----

const TBrushTip& UnifiedTipOf(const CBrushInfo& brush, const TUnifiedTip& block, const TDab& dab)
{
    // A tip number outside the block's list, negative ones included, falls back to the block's
    // first tip. The reference points into the brush, so the tip list must not change while the
    // dab is being drawn.
    if (dab.m_tipImage >= 0 && dab.m_tipImage < block.GetTipCount())
        return block.m_tips[static_cast<size_t>(dab.m_tipImage)];
    return brush.GetFirstTip(dab.m_tip);
}

void SetTipSize(TUnifiedDab& u)
{
    const TUnifiedTip& block = *u.m_tips;
    const TDab& dab = *u.m_dab;
    // A roller takes the dab's radius as it is; the tip's own size and axis percentages are not
    // applied to it.
    if (block.IsDrawRoller()) {
        u.m_radius = u.m_radiusX = u.m_radiusY = dab.m_radius;
        return;
    }
    // Scattered dabs take their radius from m_size, others from m_radius. The percentages then
    // multiply: radius 20 with m_mul 50 and m_transformX 50 gives m_radius 10 and m_radiusX 5.
    const double r0 = block.IsScatterOn() ? dab.m_size / 2.0 : dab.m_radius;
    u.m_radius = r0 * u.m_tip->m_mul / 100.0;
    u.m_radiusX = u.m_radius * u.m_tip->m_transformX / 100.0;
    u.m_radiusY = u.m_radius * u.m_tip->m_transformY / 100.0;
}

// The offset centre in layer coordinates (x, y) and document coordinates.
void SetDabCentre(TUnifiedDab& u, double& x, double& y)
{
    const TUnifiedTip& block = *u.m_tips;
    const TDab& dab = *u.m_dab;
    // The offset scales with the block's largest size, not with this dab's size, so a thin part of
    // the stroke is shifted as far as a thick one at equal control values. Size 40, control 0.5
    // and 25 percent move the centre by 5.
    const double n = u.m_brush->GetBlockMaxSize(u.m_block);
    const double o = block.m_ofsControl.Evaluate(dab.m_pressure, dab.m_speed);
    x = dab.m_x + n * o * block.m_ofsXPer / 100.0;
    y = dab.m_y + n * o * block.m_ofsYPer / 100.0;
    // Both forms of the centre are needed later: the dab's rectangle is kept in layer coordinates,
    // while the stroke images are addressed in document coordinates.
    u.m_x = x + u.m_engine->GetAreaOriginX();
    u.m_y = y + u.m_engine->GetAreaOriginY();
}

void SetDabOpacity(TUnifiedDab& u)
{
    const TDab& dab = *u.m_dab;
    const double f = GetBlockOpacityFactor(*u.m_tips, *u.m_tip);
    // Truncated twice, first to 16 bits and then after the factor: opacity 0.5 gives 32767, factor
    // 0.5 makes it 16383, and the 8-bit value becomes 63.
    int a16 = TruncToInt32(TruncToInt32(dab.m_opacity * 65535.0) * f);
    // The value stays a signed integer through both jitters, so that one that leaves the range is
    // caught by the clamp below instead of wrapping around. The block's jitter uses the engine's
    // random number for the block, the tip's uses the dab's own fourth one.
    a16 = u.m_tips->m_colorJitter.ApplyAlpha(a16, u.m_engine->GetTipRandom(u.m_block));
    a16 = u.m_tip->m_jitter.ApplyAlpha(a16, dab.m_random[3]);
    u.m_opacity16 = static_cast<uint32_t>(std::min(std::max(a16, 0), 65535));
    u.m_opacity8 = u.m_opacity16 >> 8;
}

// ---- stages 7 and 8 ----

void SetNormalBounds(TUnifiedDab& u, double x, double y)
{
    // With radius 10 the margin is 12. The dab's rectangle takes the box grown once, and the
    // mixing region is the box grown a second time, so mixing sees some canvas around the dab. The
    // region is still in layer coordinates here.
    const int32_t g = TruncToInt32(u.m_radius + 2.0);
    TRect box(TruncToInt32(x), TruncToInt32(y), 1, 1);
    box.Inflate(g, g);
    u.m_dab->m_rect.Include(box);
    box.Inflate(g, g);
    u.m_region = box;
}

// The path tip's outline at the dab: scaled to the axis radii, turned and
// moved to the centre, flattened into one polyline per subpath.
void GetPathPolylines(const TUnifiedDab& u, TPolygonList& lines)
{
    // Works on a copy, so the tip keeps its unscaled outline. Scaling has to come before the turn,
    // or the axis radii would stretch the page's axes instead of the tip's; the move comes last so
    // that both act around the outline's own origin.
    CPath path = u.m_tip->m_path.GetShape();
    path.Scale(2.0 * u.m_radiusX, 2.0 * u.m_radiusY);
    path.Rotate(-u.m_dab->m_angle);
    path.Offset(u.m_x, u.m_y);
    path.GetPolylines(lines);
}

// ---- stage 11 ----

TPixel64 GetGradientColour(const TUnifiedDab& u)
{
    TUnifiedTip& block = *u.m_tips;
    // Makes the lookup below valid for every index: a table that is too short is filled up with
    // zero pixels, and the control's value is clamped, so 0.5 reads entry 32767 and anything above
    // 1 reads the last entry.
    if (block.m_gradTable64.size() < 65536)
        block.m_gradTable64.resize(65536, 0);
    const double t = block.m_gradControl.Evaluate(u.m_dab->m_pressure, u.m_dab->m_speed);
    const int32_t i = std::min(std::max(TruncToInt32(t * 65535.0), 0), 65535);
    return Pixel64FromBits(block.m_gradTable64[static_cast<size_t>(i)]);
}

TPixel64 JitterColour(const TColorJitter& jitter, TPixel64 colour, double r1, double r2, double r3)
{
    uint64_t bits = PixelBits64(colour);
    jitter.Apply(bits, r1, r2, r3);
    return Pixel64FromBits(bits);
}

// Settles the colour in layers. The engine's colour for the block comes first and a block gradient
// replaces it, with the block's offset and jitter applied. A tip that does not follow the stroke
// colour may then replace it from its own source; when none of the four matches, the block's
// colour stays and only the tip's jitter is added.
void SetBlockAndTipColour(TUnifiedDab& u)
{
    const TUnifiedTip& block = *u.m_tips;
    const TBrushTip& tip = *u.m_tip;
    const TStrokeColor& stroke = *u.m_dab->m_color;
    u.m_colour = u.m_engine->GetTipColor(u.m_block);
    if (block.IsStrokeColorGrad()) {
        uint64_t bits = PixelBits64(GetGradientColour(u));
        block.m_colorOffset.Apply(bits);
        // The three numbers are drawn into named locals because C++ leaves the order in which
        // arguments are evaluated open; drawn inside the call, they could reach different channels
        // from one compiler to another.
        const double r1 = RandUnit();
        const double r2 = RandUnit();
        const double r3 = RandUnit();
        u.m_colour = JitterColour(block.m_colorJitter, Pixel64FromBits(bits), r1, r2, r3);
    }
    // Leaving here also skips the random draws below, so the number of draws per dab depends on
    // the tip's colour source. Adding or moving a draw shifts the sequence for all later dabs.
    if (tip.GetUseStrokeColor())
        return;
    if (tip.IsColorFore())
        u.m_colour = ToPixel64(TPixel32{stroke.m_fore});
    else if (tip.IsColorBg())
        u.m_colour = ToPixel64(TPixel32{stroke.m_back});
    else if (tip.IsColorSpec())
        u.m_colour = ToPixel64(TPixel32{tip.m_colorSpec});
    else if (tip.IsColorGrad())
        u.m_colour = GetGradientColour(u);
    const double r1 = RandUnit();
    const double r2 = RandUnit();
    const double r3 = RandUnit();
    u.m_colour = JitterColour(tip.m_jitter, u.m_colour, r1, r2, r3);
}

// ---- stage 12: the records every drawing shares ----

TDabMask BlockMask(const TUnifiedDab& u)
{
    TDabMask mask;
    mask.FromBrush(*u.m_brush, u.m_block, u.m_engine->GetTarget().m_mask, *u.m_engine);
    return mask;
}

void SetUpSoftEdge(const TUnifiedDab& u, CDabFalloff& falloff, int32_t maximum)
{
    // The falloff knows only the plain radius, not the axis radii, so the soft edge stays round
    // even on a stretched outline. Path fills pass 255 as the maximum and bitmap stamps 65535.
    falloff.Setup(u.m_radius, maximum, u.m_tip->m_softEdgeProfile, u.m_tip->m_softEdgeHardness);
    falloff.SetCenter(u.m_x, u.m_y);
}

template <class TPixel>
void SetCircleStyle(const TUnifiedDab& u, TDabParam<TPixel>& param)
{
    param.m_opacity = static_cast<typename TDabParam<TPixel>::TOpacity>(u.m_opacity16);
    param.m_antiAlias = u.m_antiAlias ? 1 : 0;
    param.m_edgeWidth = u.m_tips->m_aaSoftness;
    // Must stay ahead of the soft-edge branch, which replaces this sampling with a fixed one.
    SetDabSampling(param, *u.m_dab);
    param.m_maximum = u.m_tips->m_prioritizeAA;
    if (u.m_tip->m_softEdge != 0) {
        param.m_soft = 1;
        param.m_falloffKind = u.m_tip->m_softEdgeProfile;
        param.m_exponent = u.m_tip->m_softEdgeHardness;
        SetFixedSampling(param, 5);
    }
}

TRasterParam PathRaster(const TUnifiedDab& u, const CDabFalloff* falloff)
{
    TRasterParam param(u.m_antiAlias);
    param.m_maxMode = u.m_tips->m_prioritizeAA != 0;
    param.m_winding = u.m_tip->m_path.GetRule() == kPathNonZero ? 1 : 0;
    // Only the pointer is stored, so the caller's falloff must live until the polygon is filled.
    // Callers set one up in any case; for a hard tip it is simply not passed on.
    param.m_falloff = u.m_tip->m_softEdge != 0 ? falloff : nullptr;
    const TDabMask mask = BlockMask(u);
    param.m_mask = mask.m_mask;
    param.m_texture = mask.m_texture;
    param.m_textureKind = mask.m_textureMode;
    param.m_textureAmount = mask.m_textureStrength;
    param.m_textureX = mask.m_textureOffsetX;
    param.m_textureY = mask.m_textureOffsetY;
    return param;
}

// Scatter points keep their distance: none lands where the block already has paint.
template <class TTile>
bool IsScatterPointTaken(const TUnifiedDab& u, const TTile& image)
{
    const TUnifiedTip& block = *u.m_tips;
    if (!block.IsScatterOn() || block.m_scatterPoint == 0)
        return false;
    // The distance is a percentage of the tip radius: radius 20 and 50 percent test a disc of
    // radius 10. The test must run before the dab draws, or the dab would find its own paint.
    const int32_t reach = TruncToInt32(u.m_radius * block.m_scatterPointDensityPer / 100.0);
    return HasDiscContent(image, TruncToInt32(u.m_x), TruncToInt32(u.m_y), reach);
}

// The dab image of a bitmap tip at the offset centre, grown into the dab's
// rectangle and clipped by the selection.
bool BuildTipImage(const TUnifiedDab& u, double x, double y, bool maskMode, TDabImage& image)
{
    // The builder reads the centre from the dab, so a copy carries the offset position and the
    // real dab keeps its own. The real dab still receives the image's rectangle, through the
    // pointer, although the TUnifiedDab is const. That rectangle is taken before the selection
    // clips the image.
    TDab moved = *u.m_dab;
    moved.m_x = x;
    moved.m_y = y;
    if (!BuildDabImage(*u.m_brush, moved, *u.m_engine, maskMode, image, false, u.m_antiAlias))
        return false;
    u.m_dab->IncludeRect(image.m_leftInt, image.m_topInt, image.m_width, image.m_height);
    ClipDabImageByMask(u.m_engine->GetTarget(), image);
    return true;
}

// The levels of the tip's pyramid a small dab is drawn from and the scale
// and weight to draw them with; false without a tip image.
struct TMipChoice {
    const TTipImage* m_entry = nullptr;
    int32_t m_level = 0;
    double m_scale = 1.0;
    double m_angle = 0.0;
    bool m_twoLevels = false;
    double m_weight = 0.0;
};

bool ChooseMipLevels(const TUnifiedDab& u, TMipChoice& mip)
{
    double size = 0.0;
    double scale = 0.0;
    mip.m_entry = GetDabTipEntry(size, mip.m_angle, scale, *u.m_brush, *u.m_dab);
    if (mip.m_entry == nullptr)
        return false;
    mip.m_level = ChooseTipLevel(scale);
    if (!mip.m_entry->HasLevel(mip.m_level))
        return false;
    // Turns the scale of the full-size tip into the scale of the chosen level. A tip drawn at 0.3
    // from level 1 has that level drawn at 0.6.
    mip.m_scale = std::ldexp(scale, mip.m_level);
    // The next smaller level joins in only when this one is being shrunk and the entry holds both.
    // When this is false the weight must be ignored, as the callers do by passing 0 or by using
    // the one-level blit.
    mip.m_twoLevels = mip.m_scale <= 1.0 && mip.m_entry->HasLevel(mip.m_level + 1) &&
                      mip.m_level + 1 <= TTipImage::kLevelCount;
    // Runs from 0 at scale 1 to 1 at scale 0.5, the point where the next level takes over
    // entirely. This keeps the look from jumping as the size crosses from one level to another;
    // scale 0.6 gives weight 0.8.
    mip.m_weight = 2.0 * (1.0 - mip.m_scale);
    return true;
}

// ---- stage 12: coverage path ----

void DrawCoverageCircle(const TUnifiedDab& u, CImageTile16& coverage)
{
    TDabParam<TPixel16> param;
    // Full coverage goes in as the value and the dab's strength as the opacity, set by
    // SetCircleStyle.
    param.m_value = TPixel16{65535};
    SetCircleStyle(u, param);
    GetProfileTimer().Start(kProbeUnifiedCircle);
    // The circle is given the plain radius only, so the axis percentages have no effect on circle
    // tips.
    DrawDabTiled(param, coverage, TDabCircle{u.m_x, u.m_y, u.m_radius}, BlockMask(u));
    GetProfileTimer().Stop(kProbeUnifiedCircle);
}

void DrawCoveragePath(const TUnifiedDab& u, CImageTile16& coverage)
{
    TPolygonList lines;
    GetPathPolylines(u, lines);
    CDabFalloff falloff;
    SetUpSoftEdge(u, falloff, 255);
    GetProfileTimer().Start(kProbeUnifiedPath);
    FillPolygon(PathRaster(u, &falloff), coverage, lines, TPixel16{65535}, u.m_opacity16);
    GetProfileTimer().Stop(kProbeUnifiedPath);
    // The outline is in document coordinates and the dab's rectangle in layer ones, hence the
    // negative origin.
    u.m_dab->IncludePolylines(lines, -u.m_engine->GetAreaOriginX(), -u.m_engine->GetAreaOriginY());
}

bool DrawCoverageBitmap(const TUnifiedDab& u, double x, double y, CImageTile16& coverage)
{
    TDabImage image;
    // Built even when the pixels will come from the pyramid below, because this call is also what
    // enters the bitmap's bounds into the dab's rectangle.
    if (!BuildTipImage(u, x, y, true, image))
        return false;
    const bool maximum = u.m_tips->m_prioritizeAA != 0;
    // With priority the opacity travels as the colour, since a maximum compares values: repeated
    // dabs at 32768 stay at 32768. Without it the colour is full and the opacity is the blend
    // strength, so overlapping dabs build up, from 32768 to about 49151 with the second one.
    // Swapping the two fields would break both modes.
    TPaintContext16 ctx(maximum ? PAINT_MAX : PAINT_PROTECT_NORMAL);
    ctx.m_color = TPixel16{static_cast<uint16_t>(maximum ? u.m_opacity16 : 65535)};
    ctx.m_opacity = static_cast<uint16_t>(maximum ? 65535 : u.m_opacity16);
    SetContextTexture(ctx, *u.m_brush, u.m_block, *u.m_engine);
    CDabFalloff falloff;
    if (u.m_tip->m_softEdge != 0) {
        SetUpSoftEdge(u, falloff, 65535);
        ctx.m_profile = &falloff;
    }
    GetProfileTimer().Start(kProbeUnifiedBitmap);
    TMipChoice mip;
    // The pyramid branch passes the selection to the stamp itself. The other branch passes none,
    // because BuildTipImage has already clipped the image.
    if (UseTriLinear(*u.m_brush, u.m_dab->m_size)) {
        if (ChooseMipLevels(u, mip)) {
            const CImage8& level = mip.m_entry->GetInkLevel(mip.m_level);
            const CImage8& half = mip.m_twoLevels ? mip.m_entry->GetInkLevel(mip.m_level + 1) : level;
            StampRotatedTip(ctx, coverage, u.m_x, u.m_y, mip.m_scale, mip.m_angle, level, half,
                            mip.m_twoLevels ? mip.m_weight : 0.0, u.m_dab->m_mirror, u.m_engine->GetTarget().m_mask,
                            0, 0, maximum ? PaintLerpMax16 : PaintLerp16);
        }
    } else if (image.m_mask) {
        BltImageToTilesParallel(ctx, coverage, image.m_leftInt + u.m_engine->GetAreaOriginX(),
                                image.m_topInt + u.m_engine->GetAreaOriginY(), *image.m_mask, 0, 0, image.m_width,
                                image.m_height);
    }
    GetProfileTimer().Stop(kProbeUnifiedBitmap);
    return true;
}

// White takes all of the coverage of a "bg" or "spec" tip, black none.
void ApplyTipLuminance(TUnifiedDab& u)
{
    const TBrushTip& tip = *u.m_tip;
    if (!tip.IsColorBg() && !tip.IsColorSpec())
        return;
    const uint32_t c = tip.IsColorBg() ? u.m_dab->m_color->m_back : tip.m_colorSpec;
    // Scales by 255 minus the luminance: at 51 an opacity of 65535 becomes 52428. The product is
    // at most 255 * 65535, which fits in 32 bits. Only the 16-bit opacity changes.
    u.m_opacity16 = (255 - GetLuminance(TPixel32{c})) * u.m_opacity16 / 255;
}

// False when the dab stops without drawing.
bool DrawCoverage(TUnifiedDab& u, double x, double y, CImageTile16& coverage)
{
    // Has to come first, as the drawing functions below read the opacity this changes.
    ApplyTipLuminance(u);
    if (IsScatterPointTaken(u, coverage))
        return false;
    if (u.m_tip->IsKindCircle())
        DrawCoverageCircle(u, coverage);
    else if (u.m_tip->IsKindPath() && u.m_tip->m_path.IsParsed())
        DrawCoveragePath(u, coverage);
    else if (u.m_tip->IsKindBmp())
        return DrawCoverageBitmap(u, x, y, coverage);
    return true;
}

// ---- stage 12: colour path ----

void DrawColourCircle(const TUnifiedDab& u, CImageTile64& colour)
{
    TDabParam<TPixel64> param;
    param.m_value = u.m_colour;
    SetCircleStyle(u, param);
    // Alpha is kept only when the brush mixes with the canvas; an alpha-protected engine alone
    // does not set it here.
    param.m_keepAlpha = u.m_canvasMix && u.m_engine->IsProtectAlpha() ? 1 : 0;
    param.m_alphaLerp = u.m_watercolor ? 1 : 0;
    GetProfileTimer().Start(kProbeUnifiedCircle);
    DrawDabTiled(param, colour, TDabCircle{u.m_x, u.m_y, u.m_radius}, BlockMask(u));
    GetProfileTimer().Stop(kProbeUnifiedCircle);
}

void DrawColourPath(const TUnifiedDab& u, CImageTile64& colour)
{
    TPolygonList lines;
    GetPathPolylines(u, lines);
    CDabFalloff falloff;
    SetUpSoftEdge(u, falloff, 255);
    TRasterParam param = PathRaster(u, &falloff);
    // Watercolour moves alpha toward the dab's as well, with the engine's alpha protection passed
    // alongside as a second switch.
    if (u.m_watercolor) {
        param.m_lerpAlpha = true;
        param.m_lerpAlphaAux = u.m_engine->IsProtectAlpha();
    }
    GetProfileTimer().Start(kProbeUnifiedPath);
    FillPolygon(param, colour, lines, u.m_colour, u.m_opacity16);
    GetProfileTimer().Stop(kProbeUnifiedPath);
    u.m_dab->IncludePolylines(lines, -u.m_engine->GetAreaOriginX(), -u.m_engine->GetAreaOriginY());
}

// The paint operation and mipmap kernel of a colour bitmap dab.
void ChooseColourPaint(const TUnifiedDab& u, int32_t& op, TTipPixelPainter<TPixel64>& kernel)
{
    const bool protect = u.m_engine->IsProtectAlpha();
    const bool priority = u.m_tips->m_prioritizeAA != 0;
    op = GetUnifiedBitmapOp(u.m_watercolor, priority, u.m_canvasMix, protect);
    kernel = u.m_canvasMix && protect ? PaintNormalProtect64 : PaintNormal64;
    if (op == PAINT_MAX)
        kernel = PaintMax64;
}

void StampColourMip(const TUnifiedDab& u, TPaintContext64& ctx, CImageTile64& colour, bool plain,
                    TTipPixelPainter<TPixel64> kernel)
{
    TMipChoice mip;
    if (!ChooseMipLevels(u, mip))
        return;
    // With a single usable level the same level is passed twice at weight 0, so the ink stamp
    // needs no separate form. The colour blits do come in a one-level and a two-level form.
    const int32_t next = mip.m_twoLevels ? mip.m_level + 1 : mip.m_level;
    const double weight = mip.m_twoLevels ? mip.m_weight : 0.0;
    const CImageTile8* mask = u.m_engine->GetTarget().m_mask;
    const int32_t mirror = u.m_dab->m_mirror;
    if (plain) {
        StampRotatedTip(ctx, colour, u.m_x, u.m_y, mip.m_scale, mip.m_angle, mip.m_entry->GetInkLevel(mip.m_level),
                        mip.m_entry->GetInkLevel(next), weight, mirror, mask, 0, 0, kernel);
    } else if (mip.m_twoLevels) {
        BltScaledToTiles2<CImageTile64, CImage32>(ctx, colour, u.m_x, u.m_y, mip.m_scale, mip.m_angle,
                                                  mip.m_entry->GetColorLevel(mip.m_level),
                                                  mip.m_entry->GetColorLevel(next), weight, mirror, mask, 0, 0,
                                                  kernel);
    } else {
        BltScaledToTiles<CImageTile64, CImage32>(ctx, colour, u.m_x, u.m_y, mip.m_scale, mip.m_angle,
                                                 mip.m_entry->GetColorLevel(mip.m_level), mirror, mask, 0, 0,
                                                 kernel);
    }
}

bool DrawColourBitmap(const TUnifiedDab& u, double x, double y, CImageTile64& colour)
{
    // Watercolour forces the plain form, because the mixed colour must be laid through the tip's
    // ink instead of the tip's own colours. The same flag decides what BuildTipImage produces and
    // which levels StampColourMip reads, so the three stay in step.
    const bool plain = u.m_watercolor || UsesPlainColor(*u.m_tips, *u.m_tip);
    TDabImage image;
    if (!BuildTipImage(u, x, y, plain, image))
        return false;
    int32_t op = PAINT_NORMAL;
    TTipPixelPainter<TPixel64> kernel = PaintNormal64;
    ChooseColourPaint(u, op, kernel);
    TPaintContext64 ctx(op);
    ctx.m_color = u.m_colour;
    ctx.m_opacity = static_cast<uint16_t>(u.m_opacity16);
    SetContextTexture(ctx, *u.m_brush, u.m_block, *u.m_engine);
    CDabFalloff falloff;
    if (u.m_tip->m_softEdge != 0) {
        SetUpSoftEdge(u, falloff, 65535);
        ctx.m_profile = &falloff;
    }
    // The image's corner is in layer coordinates; the colour image is addressed in document ones.
    const int32_t left = image.m_leftInt + u.m_engine->GetAreaOriginX();
    const int32_t top = image.m_topInt + u.m_engine->GetAreaOriginY();
    GetProfileTimer().Start(kProbeUnifiedBitmap);
    if (UseTriLinear(*u.m_brush, u.m_dab->m_size))
        StampColourMip(u, ctx, colour, plain, kernel);
    else if (image.m_mask)
        BltImageToTilesParallel(ctx, colour, left, top, *image.m_mask);
    else if (image.m_color)
        BltImageToTilesParallel(ctx, colour, left, top, *image.m_color, 0, 0, image.m_width, image.m_height);
    GetProfileTimer().Stop(kProbeUnifiedBitmap);
    return true;
}

bool DrawColour(TUnifiedDab& u, double x, double y, CImageTile64& colour)
{
    if (IsScatterPointTaken(u, colour))
        return false;
    if (u.m_tip->IsKindCircle())
        DrawColourCircle(u, colour);
    else if (u.m_tip->IsKindPath() && u.m_tip->m_path.IsParsed())
        DrawColourPath(u, colour);
    else if (u.m_tip->IsKindBmp())
        return DrawColourBitmap(u, x, y, colour);
    // Circles and paths report no failure; only a bitmap whose image cannot be built, or a scatter
    // point already taken, stops the dab.
    return true;
}

// ---- the stages together ----

// Stage 9: false when the dab belongs to a block that mixing leaves out.
bool ChoosePaths(TUnifiedDab& u)
{
    const CBrushEngine& engine = *u.m_engine;
    const TUnifiedBrush& unified = u.m_brush->m_unified;
    const int32_t kind = engine.GetTargetKind();
    // Erasing, a one-channel target, a mono destination and an eraser brush need only strength,
    // not colour, so they go to the coverage image. This also rules out canvas mixing.
    u.m_coverage = engine.IsEraseMode() || kind == kTarget1 || kind == kTarget16 || unified.IsDestMono() ||
                   unified.GetEraser();
    u.m_canvasMix = unified.IsDestLayer() && !u.m_coverage;
    u.m_smudge = u.m_canvasMix && u.m_tips->IsMixSmudge();
    u.m_blur = u.m_canvasMix && u.m_tips->IsMixBlur();
    // Must follow the lines above: mixing is allowed only while coverage is false, so setting it
    // earlier would switch smudge and blur off. They draw their dab as coverage, which the
    // post-pass then uses as its mask.
    if (u.m_smudge || u.m_blur)
        u.m_coverage = true;
    // Canvas mixing runs for block 0 alone; dabs of other blocks stop here.
    return !(u.m_canvasMix && u.m_block != 0);
}

// Stages 12 and 13; false when nothing was drawn.
bool DrawTip(TUnifiedDab& u, double x, double y, CStrokeBuffer& buffer)
{
    const int32_t k = u.m_block;
    bool drew = false;
    // Asked first because a roller ignores the tip kinds tested in DrawCoverage and DrawColour and
    // picks between coverage and colour by itself.
    if (u.m_tips->IsDrawRoller())
        drew = DrawRollerStrip(u);
    else if (u.m_coverage)
        drew = DrawCoverage(u, x, y, buffer.m_coverage16[k]);
    else
        drew = DrawColour(u, x, y, buffer.m_color64[k]);
    if (!drew)
        return false;
    // The post-pass reads the coverage this dab has just laid down, so it can run only after the
    // drawing and is skipped when nothing was drawn.
    if (u.m_smudge)
        SmudgeCanvas(u);
    else if (u.m_blur)
        BlurCanvas(u);
    return true;
}

} // namespace

int32_t GetUnifiedBitmapOp(bool watercolor, bool prioritizeAA, bool canvasMix, bool protectAlpha)
{
    // Tested in order of strength: a watercolour brush keeps its own operation even with
    // anti-aliasing priority set.
    if (watercolor)
        return protectAlpha ? PAINT_PROTECT_SKIP_EQUAL : PAINT_NORMAL_SKIP_EQUAL;
    if (prioritizeAA)
        return PAINT_MAX;
    return GetPaintOpForBlendMode(BLEND_NORMAL, canvasMix && protectAlpha ? 1 : 0);
}

double GetBlockOpacityFactor(const TUnifiedTip& block, const TBrushTip& tip)
{
    // Tip opacity 80 percent and block opacity 0.5 give 0.4.
    double f = tip.m_opacityPercent * block.m_opacity / 100.0;
    // Closely spaced dabs overlap, so each one is weakened until the overlap adds up to f again.
    // With f 0.4 and interval 0.25 a dab gets 1 - 0.6^0.25, about 0.12, and four of them together
    // come back to 0.4. With priority dabs combine by maximum and do not build up, so they are
    // left out.
    if (block.m_opacityByInterval != 0 && block.m_prioritizeAA == 0 && block.IsDrawNormal() && block.m_interval < 1.0)
        f = 1.0 - std::pow(f >= 1.0 ? kMinInverseOpacity : 1.0 - f, block.m_interval);
    return f;
}

// Runs the stages for one dab. drawn is set to 1 only at the very end and is never cleared, so
// every early return leaves the caller's value as it was; a caller must start it at 0 to read it
// as a result.
void RenderDabUnified(CBrushEngine* engine, TDab* dab, uint8_t* drawn)
{
    CStrokeBuffer* buffer = engine->GetTarget().m_buffer;
    CBrushInfo* brush = dab->m_stroke != nullptr ? dab->m_stroke->GetBrush() : nullptr;
    // The block index is checked before it is used on the block array further down.
    if (buffer == nullptr || brush == nullptr || dab->m_color == nullptr || !IsUnifiedBlockIndex(dab->m_tip))
        return;
    TUnifiedDab u;
    u.m_engine = engine;
    u.m_dab = dab;
    u.m_brush = brush;
    u.m_block = dab->m_tip;
    u.m_tips = &brush->m_unified.m_blocks[dab->m_tip];
    u.m_tip = &UnifiedTipOf(*brush, *u.m_tips, *dab);
    // The block belongs to the brush and is shared by its dabs, so it must hold this dab's
    // pressure and speed before the later stages use it.
    u.m_tips->SetInputs(dab->m_pressure, dab->m_speed);
    SetTipSize(u);
    double x = 0.0;
    double y = 0.0;
    SetDabCentre(u, x, y);
    u.m_antiAlias = u.m_tips->ResolveAA(dab->m_color->m_antiAlias != 0);
    SetDabOpacity(u);
    const bool roller = u.m_tips->IsDrawRoller();
    // The trail has to take every centre, including those of dabs that end up drawing nothing, or
    // the band would never gain its three points.
    if (roller)
        AdvanceRoller(u);
    if (!roller)
        SetNormalBounds(u, x, y);
    else if (u.m_rollerReady)
        SetRollerBounds(u);
    if (!ChoosePaths(u))
        return;
    // For a normal block the capture itself moves the region into document coordinates; without
    // mixing it is done here. A roller's region is built from document corners and must not be
    // moved again.
    if (u.m_canvasMix)
        CaptureStrokeStart(u);
    else if (!roller)
        u.m_region.Offset(engine->GetAreaOriginX(), engine->GetAreaOriginY());
    SetBlockAndTipColour(u);
    if (u.m_canvasMix && u.m_tips->IsMixWc() && !MixWatercolor(u))
        return;
    // Comes this late on purpose of order: a roller's first dabs draw nothing, yet the capture
    // above must still see the stroke's first dab, which restarts the block's cells.
    if (roller && !u.m_rollerReady)
        return;
    // Uses the random numbers stored in the dab and follows the watercolour mixing, so the mixed
    // colour is varied too.
    u.m_colour = JitterColour(u.m_tip->m_jitter, u.m_colour, dab->m_random[0], dab->m_random[1], dab->m_random[2]);
    GetProfileTimer().Count(kProbeUnifiedTips);
    if (!DrawTip(u, x, y, *buffer))
        return;
    *drawn = 1;
}

} // namespace vask
