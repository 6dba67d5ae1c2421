// Drawing the material list's cache: bitmap items through the pyramid
// level of their picture that matches their scale and the quad-mapped
// transform, frames as bands inside their outline, and the quick preview
// of one cache level while an item is dragged.
#include "_manga/layer/material_list.h"

#include "_manga/core/maths.h"
#include "_manga/core/parallel.h"
#include "_manga/core/polygon.h"
#include "_manga/image/reduce_tile8.h"
#include "_manga/layer/reduction_levels.h"
#include "_manga/raster/polygon_raster.h"
#include "_manga/resample/quad_points.h"
#include "_manga/resample/transform_polygon.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vask {

namespace {

// Index of the smallest level; entry 0 is the full-size picture.
const int32_t kLastLevel = TTilePyramid::kLevelCount - 1;

// The quad of a w x h picture whose local point (u, v) from its centre
// lands at centre + R(rot) (kx u, ky v), paired with the picture's corners.
TQuadPoints PlacePicture(double cx, double cy, int32_t w, int32_t h, double kx, double ky, double rot)
{
    const double c = std::cos(rot);
    const double s = std::sin(rot);
    const double hw = w / 2.0;
    const double hh = h / 2.0;
    // Corners and sources run in the same order, top left, top right, bottom right, bottom left,
    // so index i pairs a corner with its own picture point.
    const double corners[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    const double sources[4][2] = {{0.0, 0.0}, {double(w), 0.0}, {double(w), double(h)}, {0.0, double(h)}};
    TQuadPoints quad;
    for (int32_t i = 0; i < 4; ++i) {
        // Scaling comes before rotation, so kx and ky act along the picture's own axes. For a 4 x
        // 2 picture at scale 1 turned by a quarter, the corner (-2, -1) lands at (cx + 1, cy - 2).
        const double u = kx * corners[i][0];
        const double v = ky * corners[i][1];
        quad.Add(cx + c * u - s * v, cy + s * u + c * v, sources[i][0], sources[i][1]);
    }
    return quad;
}

// One band of 128 target rows of a picture's draw.
struct TPictureBand {
    // The pointers are borrowed from DrawPicture and its caller, so they have to stay valid until
    // the last band is drawn.
    CImageTile32* m_target;
    const CImageTile32* m_picture;
    const TQuadPoints* m_quad;
    const TTransformParam* m_param;
    int32_t m_first;
};

void DrawPictureBand(void* work)
{
    const TPictureBand& band = *static_cast<TPictureBand*>(static_cast<TParallelFuncParam*>(work)->GetData());
    // A band starts on a tile boundary and is one tile high, so two workers never draw into the
    // same target tile.
    TransformPolygonRows<CImageTile32, CImageTile32>(*band.m_param, *band.m_target, *band.m_picture, nullptr,
                                                     *band.m_quad, band.m_first, CImageTile32::kTileSize);
}

// The quad-mapped draw of the picture, its tile rows of the target drawn
// on the workers.
void DrawPicture(CImageTile32& target, const CImageTile32& picture, const TQuadPoints& quad, int32_t sampling)
{
    TTransformParam param;
    param.m_interpolation = sampling;
    // The vertical extent of the quad decides which bands are needed; the rotated corners come in
    // no fixed vertical order, so all are compared.
    double top = quad.PointAt(0)->m_y;
    double bottom = top;
    for (int32_t i = 1; i < quad.GetCount(); ++i) {
        top = std::fmin(top, quad.PointAt(i)->m_y);
        bottom = std::fmax(bottom, quad.PointAt(i)->m_y);
    }
    // Pixel rows become tile rows, clamped to the target. An extent of 130.4 to 300.2 gives 130 >>
    // 7 = 1 and 301 >> 7 = 2, so bands start at rows 128 and 256. A quad wholly above or below the
    // target leaves firstRow past lastRow and no bands.
    const int32_t firstRow = std::max(0, TruncToInt32(std::floor(top)) >> CImageTile32::kTileShift);
    const int32_t lastRow = std::min(target.m_tilesY - 1, TruncToInt32(std::ceil(bottom)) >> CImageTile32::kTileShift);
    std::vector<TPictureBand> bands;
    for (int32_t row = firstRow; row <= lastRow; ++row)
        bands.push_back(TPictureBand{&target, &picture, &quad, &param, row << CImageTile32::kTileShift});
    std::vector<void*> items;
    // Addresses are taken only once bands is complete, since push_back may move its elements.
    for (TPictureBand& band : bands)
        items.push_back(&band);
    TParallelFunc job(DrawPictureBand);
    ParallelFor(job, items);
}

} // namespace

int32_t CMaterialList::ChooseLevel(double f, double& g)
{
    // g is 0.5 to the power of the level returned. For f = 0.3 the first test fails, then g = 0.5
    // and 0.3 > 0.25 gives level 1. The comparisons are strict, so exactly 0.25 goes on to level
    // 2; zero or a negative f ends at the last level.
    g = 1.0;
    if (f > 0.5)
        return 0;
    for (int32_t level = 1; level < kLastLevel; ++level) {
        g *= 0.5;
        if (f > g * 0.5)
            return level;
    }
    g *= 0.5;
    return kLastLevel;
}

void CMaterialList::Update()
{
    m_cache.Clear();
    for (int32_t i = 0; i < m_count; ++i) {
        const CMaterialItem& item = *m_items[i];
        switch (item.m_type) {
        case CMaterialItem::TYPE_BITMAP:
            DrawBitmapItem(item);
            break;
        case CMaterialItem::TYPE_FRAME_RECT:
            DrawFrameRect(item);
            break;
        case CMaterialItem::TYPE_FRAME_POLYGON:
            DrawFramePolygon(item);
            break;
        default:
            break;
        }
    }
    // The levels are halved from the cache, so every item must be drawn before this.
    RebuildReductionLevels<CImageTile32>(m_cacheLevels);
    // Cleared last, with release order: a reader that finds the flag false skips the lock and must
    // see finished tiles and levels.
    m_stale.store(false, std::memory_order_release);
}

void CMaterialList::RenderIfStale() const
{
    // The common case costs one atomic read and no lock. A stale list without items needs no
    // drawing, as its cache is already empty.
    if (!m_stale.load(std::memory_order_acquire) || !HasItems())
        return;
    std::lock_guard<std::mutex> lock(m_renderLock);
    // Another worker may have finished the rendering while this one waited for the lock.
    if (!m_stale.load(std::memory_order_acquire))
        return;
    // The cache only mirrors the items, so rendering it is no change a
    // reader of the list can see; every list lives in a non-const layer.
    const_cast<CMaterialList*>(this)->Update();
}

const CImageTile32& CMaterialList::GetRenderedCache() const
{
    RenderIfStale();
    return m_cache;
}

const CImageTile32* CMaterialList::GetRenderedCacheLevel(int32_t level) const
{
    RenderIfStale();
    return GetCacheLevel(level);
}

void CMaterialList::DrawBitmapItem(const CMaterialItem& item)
{
    const TMaterialParam& p = item.m_param;
    // Whole-pixel centres keep an item from being resampled at a fractional offset.
    const double cx = std::floor(p.m_x);
    const double cy = std::floor(p.m_y);
    const CImageTile32& picture = item.m_image;
    // An unchanged picture is copied pixel for pixel, with no interpolation. The integer halves
    // put a 5 wide picture centred at 10 at column 8.
    if (item.IsIdentity()) {
        TPaintContext32 ctx;
        ctx.m_op = PAINT_NORMAL;
        m_cache.BltAll(ctx, TruncToInt32(cx) - picture.m_width / 2, TruncToInt32(cy) - picture.m_height / 2,
                       picture);
        return;
    }
    double g = 1.0;
    const int32_t level = ChooseLevel((p.m_mulx + p.m_muly) / 2, g);
    const CImageTile32* source = item.m_imageLevels.GetLevel<CImageTile32>(level);
    if (source == nullptr)
        return;
    // The level is already reduced by g, so only the rest of the scale is applied. At 0.3 a 400
    // wide picture is read from its 200 wide level 1 and drawn at 0.3 / 0.5 = 0.6, which gives 120
    // pixels.
    const TQuadPoints quad =
        PlacePicture(cx, cy, source->m_width, source->m_height, p.m_mulx / g, p.m_muly / g, p.m_rot);
    DrawPicture(m_cache, *source, quad, INTERPOLATION_BILINEAR);
}

void CMaterialList::DrawFrame(const CMaterialItem& item, const std::vector<TPointD>& outline)
{
    // Both outlines go into one fill, which paints the band between them and leaves the middle of
    // the frame open.
    TPolygonList rings(2);
    GetOffsetOutlines(rings[0], rings[1], outline, item.m_param.m_frameWidth, true);
    const TRasterParam raster(false);
    FillPolygon(raster, m_cache, rings, item.m_param.m_frameColor, 255);
}

void CMaterialList::DrawFrameRect(const CMaterialItem& item)
{
    const TMaterialParam& p = item.m_param;
    DrawFrame(item, {TPointD(p.m_x0, p.m_y0), TPointD(p.m_x1, p.m_y0), TPointD(p.m_x1, p.m_y1),
                     TPointD(p.m_x0, p.m_y1)});
}

void CMaterialList::DrawFramePolygon(const CMaterialItem& item)
{
    DrawFrame(item, item.m_param.m_polygon);
}

void CMaterialList::RenderPreview(double zoom)
{
    double c = 1.0;
    // c is the scale of the chosen level against the layer, so positions and scales are multiplied
    // by it below. At zoom 0.3 the level is 1 and an item at 201 is placed at 100.
    const int32_t level = ChooseLevel(zoom, c);
    CImageTile32* target = GetCacheLevel(level);
    if (target == nullptr)
        return;
    // Only this level and the next are redrawn; the others keep their older content, and frames
    // are missing from this one, until Update runs.
    target->Clear();
    for (int32_t i = 0; i < m_count; ++i) {
        const CMaterialItem& item = *m_items[i];
        if (item.m_type != CMaterialItem::TYPE_BITMAP)
            continue;
        const TMaterialParam& p = item.m_param;
        const TQuadPoints quad = PlacePicture(TruncToInt32(c * p.m_x), TruncToInt32(c * p.m_y), item.m_image.m_width,
                                              item.m_image.m_height, c * p.m_mulx, c * p.m_muly, p.m_rot);
        // Reads the full-size picture with nearest sampling, trading quality for speed while the
        // item moves.
        DrawPicture(*target, item.m_image, quad, INTERPOLATION_NEAREST);
    }
    if (level < kLastLevel)
        Reduce2x<CImageTile32>(GetCacheLevel(level + 1), target);
}

} // namespace vask
