// The roller strip of unified brushes: the block's tips laid side by side
// from the step where the roll stands, and that strip mapped onto the band
// swept since the previous dab, so that consecutive dabs continue the
// pattern. The trail of the block and symmetry copy keeps the last centres
// and the roll position in strip steps.
#include "_manga/brush/unified_renderer.h"

#include "_manga/brush/brush_dab.h"
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_images.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/dab_helpers.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/brush/stroke_color.h"
#include "_manga/brush/tip_shape_image.h"
#include "_manga/core/maths.h"
#include "_manga/core/profiling.h"
#include "_manga/pixel/blend.h"
#include "_manga/resample/resize.h"
#include "_manga/resample/transform_polygon.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

constexpr int kProbeRollerTransform = 29;
constexpr int kProbeRollerTiles = 32;

// The level of a tip's pyramid (full: its full-size image) to draw at size;
// null when the entry lacks it.
template <class TImage>
const TImage* GetRollLevel(const TTipImage& entry, const TImage& full,
                           const TImage& (TTipImage::*level)(int32_t) const, double size, uint8_t smooth)
{
    // Measured by height: a 200 pixel image drawn at 50 asks for the level of scale 0.25. The
    // lower bound of 1 keeps an empty image from causing a division by zero.
    const int32_t index = smooth != 0 ? ChooseTipLevel(size / std::max(full.m_height, 1)) : 0;
    return entry.HasLevel(index) ? &(entry.*level)(index) : nullptr;
}

// What the tiles of one strip share.
struct TRollerStrip {
    const TUnifiedDab* m_dab = nullptr;
    int32_t m_first = 0;
    int32_t m_step = 0;
    int32_t m_height = 0;
    uint8_t m_smooth = 0;
};

// The strip's own image of a circle or path tip: coverage a8, or the stroke
// colour record's fore colour at a8.
bool MakeShapeTile(const TRollerStrip& strip, const TBrushTip& tip, CImage8& image)
{
    const TUnifiedDab& u = *strip.m_dab;
    const uint8_t a8 = static_cast<uint8_t>(u.m_opacity8);
    if (tip.IsKindCircle())
        return MakeCircleTipImage8(image, u.m_radius, a8, u.m_antiAlias);
    return MakePathTipImage8(image, tip.m_path, u.m_radius, a8, u.m_antiAlias);
}

bool MakeShapeTile(const TRollerStrip& strip, const TBrushTip& tip, CImage32& image)
{
    const TUnifiedDab& u = *strip.m_dab;
    const uint8_t a8 = static_cast<uint8_t>(u.m_opacity8);
    const uint32_t fore = u.m_dab->m_color->m_fore;
    if (tip.IsKindCircle())
        return MakeCircleTipImage32(image, u.m_radius, fore, a8, u.m_antiAlias);
    // The two alphas multiply: a fore alpha of 128 with a8 128 gives 64.
    const uint32_t alpha = (fore >> 24) * a8 / 255;
    return MakePathTipImage32(image, tip.m_path, u.m_radius, (fore & 0x00FFFFFFu) | alpha << 24, u.m_antiAlias);
}

// A bitmap tip's level for step n: ink on the coverage path; on the colour
// path its colours for a material colour, else its ink painted in the dab colour.
bool MakeBitmapTile(const TRollerStrip& strip, int32_t n, const TBrushTip&, CImage8& image)
{
    const TUnifiedDab& u = *strip.m_dab;
    const CImage8* level = GetTipInkLevel(n, u.m_dab->m_pressure, u.m_dab->m_speed, *u.m_tips,
                                          u.m_engine->GetStrokeStartTime(), 2.0 * u.m_radius, strip.m_smooth);
    // The tile is a copy, so fitting its height later cannot alter the cached level.
    return level != nullptr && image.Copy(*level);
}

bool MakeBitmapTile(const TRollerStrip& strip, int32_t n, const TBrushTip& tip, CImage32& image)
{
    const TUnifiedDab& u = *strip.m_dab;
    const double size = 2.0 * u.m_radius;
    const uint32_t time = u.m_engine->GetStrokeStartTime();
    if (!UsesPlainColor(*u.m_tips, tip)) {
        const CImage32* level = GetTipColorLevel(n, u.m_dab->m_pressure, u.m_dab->m_speed, *u.m_tips, time, size,
                                                 strip.m_smooth);
        return level != nullptr && image.Copy(*level);
    }
    const CImage8* ink = GetTipInkLevel(n, u.m_dab->m_pressure, u.m_dab->m_speed, *u.m_tips, time, size,
                                        strip.m_smooth);
    if (ink == nullptr || !image.Resize(ink->m_width, ink->m_height) || image.m_width != ink->m_width)
        return false;
    const uint32_t colour = ToPixel32(u.m_colour).m_v;
    for (int32_t y = 0; y < ink->m_height; ++y) {
        for (int32_t x = 0; x < ink->m_width; ++x) {
            // Each pixel starts out transparent and takes the dab colour with the ink value as its
            // alpha, so bare parts of the tip stay empty.
            uint32_t pixel = 0;
            BlendNormal32(pixel, colour, ink->GetPixel(x, y).m_v);
            image.SetPixel(x, y, TPixel32{pixel});
        }
    }
    return true;
}

// A tile of several bitmap tips at the strip's height, its width kept in proportion.
template <class TImage>
bool FitRollerTileHeight(TImage& tile, int32_t height)
{
    // A tile that already fits, or an empty one, is left alone and counts as success.
    if (tile.m_height == height || tile.m_height <= 0)
        return true;
    TImage fitted;
    // A 60 by 30 tile at height 42 becomes 84 wide. A very narrow one, such as 1 by 100, truncates
    // to width 0 and fails, which ends the filling.
    const int32_t width = TruncToInt32(static_cast<double>(tile.m_width) * height / tile.m_height);
    if (width <= 0 || !fitted.Resize(width, height) || fitted.m_width != width)
        return false;
    GetProfileTimer().Start(kProbeRollerTiles);
    Resize(fitted, tile, RESIZE_AREA, nullptr);
    GetProfileTimer().Stop(kProbeRollerTiles);
    return tile.Copy(fitted);
}

// The tiles from the roll's step on until the strip is full or a level is missing.
template <class TImage>
void FillRollerStrip(TRollerStrip& strip, TImage& image)
{
    const TUnifiedDab& u = *strip.m_dab;
    TUnifiedTip& block = *u.m_tips;
    const bool single = block.IsSingleBitmap();
    // The bound is read again on each pass because the first tile may change the step. Tiles are
    // placed one step apart whatever their own width.
    for (int32_t x = 0, n = strip.m_first; x < 2 * strip.m_step; ++n) {
        // MakeBitmapTile is given n, not this index, and maps it again by the same call. Pressure,
        // speed and start time must therefore be the same in both places, or the kind tested here
        // would belong to another tip than the image drawn.
        const int32_t index = GetTipIndex(n, u.m_dab->m_pressure, u.m_dab->m_speed,
                                          u.m_engine->GetStrokeStartTime(), block);
        const TBrushTip& tip = block.m_tips[static_cast<size_t>(index)];
        TImage tile;
        if (tip.IsKindBmp()) {
            if (!MakeBitmapTile(strip, n, tip, tile))
                break;
            if (!single && !FitRollerTileHeight(tile, strip.m_height))
                break;
            if (!single && x == 0)
                strip.m_step = std::max(tile.m_width, 1);
        } else if (tip.IsKindCircle() || tip.IsKindPath()) {
            MakeShapeTile(strip, tip, tile);
        }
        // Tiles start at row 1, which leaves a blank row above and below, so that smoothed
        // sampling at the band's sides meets empty pixels.
        image.CopyAt(x, 1, tile);
        x += strip.m_step;
    }
}

TTransformParam StripTransform(const TUnifiedDab& u)
{
    TTransformParam param;
    param.m_color = TPixel32{0xFF000000u};
    param.m_interpolation = u.m_antiAlias ? INTERPOLATION_BILINEAR : INTERPOLATION_NEAREST;
    // The sampled span starts inside the first tile and can run past the strip's end when the band
    // is long, so the pattern has to repeat.
    param.m_wrap = true;
    param.m_maxWrite = true;
    param.m_opacity = static_cast<int32_t>(u.m_opacity8);
    param.m_texture = u.m_tips->GetDabTexture();
    param.m_textureMode = u.m_tips->GetTextureOp();
    param.m_textureOpacity = u.m_tips->GetTextureStrength8();
    param.m_textureOffsetX = u.m_engine->GetTexOffsetX(u.m_block);
    param.m_textureOffsetY = u.m_engine->GetTexOffsetY(u.m_block);
    return param;
}

// Fills the strip and maps it onto the band; advances the roll.
template <class TDst, class TImage>
bool RollStrip(TUnifiedDab& u, TRollerStrip& strip, TDst& target)
{
    TImage image;
    // Two steps wide because the roll usually stands partway through the first tile and the band
    // then runs on into the next.
    const int32_t width = 2 * strip.m_step;
    if (!image.Resize(width, strip.m_height + 2) || image.m_width != width)
        return false;
    image.Fill(typename TImage::TPixel{0});
    // Must run before the position is advanced, since it can change the step used in that sum.
    FillRollerStrip(strip, image);
    TDabTrail& trail = u.m_engine->GetTrail(u.m_block, u.m_dab->m_copyIndex);
    // The mapping needs the position from before this dab; the trail already holds the one for the
    // next.
    const double before = trail.m_position;
    // The advance counts in strip heights, the position in steps. Advance 0.5 at height 40 covers
    // 20 pixels, which with step 80 is a quarter step.
    trail.m_position += u.m_advance * strip.m_height / strip.m_step;
    if (u.m_corners.size() < 4)
        return true;
    // The start inside the first tile, in pixels. At position 3.25 with step 80 it is 20.5, and 20
    // pixels of band end at 40.5. The next dab, at position 3.5, starts at that same 40.5, which
    // is what joins the bands without a seam.
    const double ua = (before - strip.m_first) * strip.m_step + 0.5;
    const double length = u.m_advance * strip.m_height;
    double va = 0.0;
    double vb = image.m_height;
    // A mirrored dab flips the strip across the stroke; the direction along it stays.
    if (u.m_dab->m_mirror != 0)
        std::swap(va, vb);
    TQuadPoints quad;
    // Relies on the corner order of the trail: corners 0 and 3 lie at the start of the band, 1 and
    // 2 at its end, and 0 and 1 share one side.
    quad.Add(u.m_corners[0].x, u.m_corners[0].y, ua, va);
    quad.Add(u.m_corners[1].x, u.m_corners[1].y, ua + length, va);
    quad.Add(u.m_corners[2].x, u.m_corners[2].y, ua + length, vb);
    quad.Add(u.m_corners[3].x, u.m_corners[3].y, ua, vb);
    GetProfileTimer().Start(kProbeRollerTransform);
    TransformPolygon(StripTransform(u), target, image, u.m_engine->GetTarget().m_mask, quad);
    GetProfileTimer().Stop(kProbeRollerTransform);
    return true;
}

} // namespace

void AdvanceRoller(TUnifiedDab& u)
{
    CBrushEngine& engine = *u.m_engine;
    const int32_t copy = u.m_dab->m_copyIndex;
    u.m_rollerReady = false;
    // With no trail for this symmetry copy the roller stays not ready, and RenderDabUnified
    // returns before DrawRollerStrip asks for that trail.
    if (copy < 0 || copy >= engine.GetTrailCount(u.m_block))
        return;
    u.m_corners.clear();
    u.m_rollerReady = CBrushEngine::AdvanceTrail(engine.GetTrail(u.m_block, copy), u.m_x, u.m_y, u.m_radius,
                                                 u.m_corners, u.m_advance);
}

void SetRollerBounds(TUnifiedDab& u)
{
    u.m_dab->IncludePoints(u.m_corners, -u.m_engine->GetAreaOriginX(), -u.m_engine->GetAreaOriginY());
    TRect bounds;
    for (const TPointD& p : u.m_corners)
        bounds.IncludePoint(TruncToInt32(p.x), TruncToInt32(p.y));
    // The margin makes up for the fractions dropped by the truncation.
    bounds.Inflate(2, 2);
    u.m_region = bounds;
}

bool DrawRollerStrip(TUnifiedDab& u)
{
    TUnifiedTip& block = *u.m_tips;
    const TDabTrail& trail = u.m_engine->GetTrail(u.m_block, u.m_dab->m_copyIndex);
    TRollerStrip strip;
    strip.m_dab = &u;
    // Tiles are laid from the whole step; RollStrip handles the fraction left over.
    strip.m_first = TruncToInt32(trail.m_position);
    strip.m_smooth = u.m_antiAlias ? 1 : 0;
    const int32_t tips = block.GetTipCount();
    // A draw count of 0 means no limit. Three tips drawn twice stop once the roll reaches step 6,
    // so position 5.9 still draws.
    if (tips <= 0 || (block.m_tipDrawCount > 0 && strip.m_first >= tips * block.m_tipDrawCount))
        return false;
    if (block.GetImageCache() == nullptr)
        return false;
    if (block.IsSingleBitmap()) {
        // A single bitmap sets the strip to the size of its level, so FillRollerStrip needs no
        // height fitting. The arguments match those of MakeBitmapTile, which makes both pick the
        // same level.
        const CImage8* level = GetTipInkLevel(strip.m_first, u.m_dab->m_pressure, u.m_dab->m_speed, block,
                                              u.m_engine->GetStrokeStartTime(), 2.0 * u.m_radius, strip.m_smooth);
        if (level == nullptr || level->m_width <= 0)
            return false;
        strip.m_step = level->m_width;
        strip.m_height = level->m_height;
    } else {
        // Other rollers start with square cells with 2 pixels to spare: radius 20.3 gives 41 + 2 =
        // 43.
        strip.m_step = strip.m_height = TruncToInt32(std::ceil(2.0 * u.m_radius)) + 2;
    }
    // RenderDabUnified has already returned when the target has no buffer.
    CStrokeBuffer& buffer = *u.m_engine->GetTarget().m_buffer;
    if (u.m_coverage)
        return RollStrip<CImageTile16, CImage8>(u, strip, buffer.m_coverage16[u.m_block]);
    return RollStrip<CImageTile64, CImage32>(u, strip, buffer.m_color64[u.m_block]);
}

const TTipImage* GetTipImageEntry(int32_t n, double pressure, double speed, TUnifiedTip& block, uint32_t startTime)
{
    // An empty block returns before the step is mapped onto a tip, as there would be none to
    // choose.
    if (block.GetTipCount() <= 0)
        return nullptr;
    return block.GetTipImage(GetTipIndex(n, pressure, speed, startTime, block));
}

const CImage8* GetTipInkLevel(int32_t n, double pressure, double speed, TUnifiedTip& block, uint32_t startTime,
                              double size, uint8_t smooth)
{
    const TTipImage* entry = GetTipImageEntry(n, pressure, speed, block, startTime);
    return entry != nullptr ? GetRollLevel(*entry, entry->m_ink, &TTipImage::GetInkLevel, size, smooth) : nullptr;
}

const CImage32* GetTipColorLevel(int32_t n, double pressure, double speed, TUnifiedTip& block, uint32_t startTime,
                                 double size, uint8_t smooth)
{
    const TTipImage* entry = GetTipImageEntry(n, pressure, speed, block, startTime);
    // The scale is taken from the colour image's own height, not from the ink's.
    return entry != nullptr ? GetRollLevel(*entry, entry->m_color, &TTipImage::GetColorLevel, size, smooth)
                            : nullptr;
}

} // namespace vask
