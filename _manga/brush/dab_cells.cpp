/*
 * Redraws stored dabs cell by cell: CCellCoverage gathers the discs of a cell in a 16-bit coverage
 * tile, then CompositeCell paints that tile into the layer in one colour and empties it. Both
 * reach the same coverage image through the engine's work buffer, so a cell's dabs must all be
 * drawn before it is composited. The bounds functions are separate and work out which pixels a dab
 * may touch.
 */
#include "_manga/brush/dab_cells.h"

#include "_manga/brush/blt_tiles.h"
#include "_manga/brush/brush_dab.h"
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/dab_image.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/brush/stroke_color.h"
#include "_manga/raster/dab_coverage16.h"

#include <cmath>

namespace vask {

namespace {

// Cell origins divided by this serve directly as tile indices (x = 300 gives column 2), so it has
// to equal the tile side of the images.
const int32_t kDabCell = 128;

// The coverage image of the engine's work buffer, or null without one.
CImageTile16* GetCoverage(const CBrushEngine& engine)
{
    CStrokeBuffer* buffer = engine.GetTarget().m_buffer;
    return buffer != nullptr ? &buffer->m_coverage16[0] : nullptr;
}

bool IsScattering(const TDab& dab)
{
    const CBrushInfo* brush = dab.m_stroke != nullptr ? dab.m_stroke->GetBrush() : nullptr;
    return brush != nullptr && brush->m_unified.m_blocks[0].IsScatterOn();
}

} // namespace

void ClearTileCell(CImageTile32& image, const TRect& cell)
{
    image.ClearTile(cell.x / kDabCell, cell.y / kDabCell);
}

CCellCoverage::CCellCoverage(const CBrushEngine& engine, const TRect& cell)
    : m_coverage(GetCoverage(engine)), m_col(cell.x / kDabCell), m_row(cell.y / kDabCell),
      m_areaX(engine.GetAreaOriginX()), m_areaY(engine.GetAreaOriginY())
{
    // These parts of the style hold for every dab; Draw fills in the rest each time.
    m_style.m_value.m_v = 0xFFFF;
    m_style.m_exponent = 1.0;
    m_style.m_maximum = 1;
}

const TDabSampleGrid& CCellCoverage::GetGrid(int32_t samples, int32_t stepX, int32_t stepY)
{
    for (int32_t i = 0; i < 2; ++i) {
        const int32_t* key = m_gridKeys[i];
        if (key[0] == samples && key[1] == stepX && key[2] == stepY)
            return m_grids[i];
    }
    // The slots are refilled in turn, whichever was used last: settings A, B, C leave C in slot 0
    // and B in slot 1. A returned reference thus holds its grid only until a later miss refills
    // that slot.
    const int32_t i = m_nextGrid;
    m_nextGrid = 1 - m_nextGrid;
    m_gridKeys[i][0] = samples;
    m_gridKeys[i][1] = stepX;
    m_gridKeys[i][2] = stepY;
    m_grids[i] = MakeDabSampleGrid(samples, stepX, stepY);
    return m_grids[i];
}

void CCellCoverage::Draw(const TDab& dab)
{
    if (m_coverage == nullptr)
        return;
    // The tile is asked for once, and a null answer is remembered too, so later dabs of the cell
    // then draw nothing.
    if (!m_asked) {
        m_asked = true;
        m_tile = m_coverage->GetTileForWrite(m_col, m_row);
    }
    if (m_tile == nullptr)
        return;
    const bool scatter = IsScattering(dab);
    double opacity = dab.m_opacity;
    if (scatter)
        opacity *= 1.0 - dab.m_random[3];
    // Clamped before the cast, since a value outside 16 bits has no defined conversion; fmax also
    // turns NaN into 0. Opacity 1 with a fourth random value of 0.25 while scattering gives 49151.
    m_style.m_opacity = static_cast<uint16_t>(std::fmin(std::fmax(opacity, 0.0), 1.0) * 65535.0);
    m_style.m_antiAlias = dab.m_color != nullptr ? dab.m_color->m_antiAlias : 1;
    m_style.m_samples = dab.m_samples;
    m_style.m_stepX = dab.m_stepsX;
    m_style.m_stepY = dab.m_stepsY;
    TDabCircle circle;
    circle.m_x = dab.m_x - m_col * kDabCell + m_areaX;
    circle.m_y = dab.m_y - m_row * kDabCell + m_areaY;
    circle.m_radius = scatter ? dab.m_size * 0.5 : dab.m_radius;
    DrawDabCoverage16(m_style, GetGrid(dab.m_samples, dab.m_stepsX, dab.m_stepsY), *m_tile, circle);
}

void CompositeCell(CBrushEngine& engine, const TDab& dab, const TRect& cell)
{
    CImageTile16* coverage = GetCoverage(engine);
    CImageTile32* layer = engine.GetTarget().m_layer32;
    const int32_t col = cell.x / kDabCell;
    const int32_t row = cell.y / kDabCell;
    // The unsigned casts reject negative indices along with those past the end (-1 becomes
    // 4294967295), and this must come before m_tiles is indexed.
    if (coverage == nullptr || layer == nullptr ||
        static_cast<uint32_t>(col) >= static_cast<uint32_t>(coverage->m_tilesX) ||
        static_cast<uint32_t>(row) >= static_cast<uint32_t>(coverage->m_tilesY) ||
        coverage->m_tiles[col + row * coverage->m_tilesX] == nullptr)
        return;
    TBltContext<CImageTile32> ctx;
    ctx.m_op = PAINT_NORMAL;
    ctx.m_color.m_v = dab.m_color != nullptr ? dab.m_color->m_fore : 0xFF000000u;
    // Clipping to the cell's own square keeps a larger rectangle from painting neighbouring cells,
    // which other tasks may be rendering.
    const TRect square(col * kDabCell, row * kDabCell, kDabCell, kDabCell);
    BltTiles(ctx, *layer, 0, 0, *coverage, GetIntersectRect(cell, square));
    // The whole tile goes, including coverage outside the painted rectangle. A CCellCoverage that
    // has already drawn keeps its old tile pointer, so further dabs need a new one.
    coverage->ClearTile(col, row);
}

bool HasTipImageBounds(const TDab& dab, int32_t tip)
{
    const CBrushInfo* brush = dab.m_stroke != nullptr ? dab.m_stroke->GetBrush() : nullptr;
    return brush != nullptr && brush->IsUnified() && tip >= 0 && tip < CBrushEngine::kTipCount &&
           brush->m_unified.m_blocks[tip].IsScatterOn();
}

TRect& GetDabSquareBounds(TRect& rect, const TDab& dab)
{
    // Radius 10.3 at x = 50.7 gives side 21 and left edge 50 - 10 = 40; grown by 2 that is 38,
    // width 25. The margin takes up the fractions lost by truncating.
    const int32_t side = static_cast<int32_t>(std::ceil(2.0 * dab.m_radius));
    rect.Set(static_cast<int32_t>(dab.m_x) - side / 2, static_cast<int32_t>(dab.m_y) - side / 2, side, side);
    rect.Inflate(2, 2);
    return rect;
}

TRect& GetUnifiedDabBounds(TRect& rect, const CBrushEngine& engine, const TDab& dab, int32_t tip)
{
    // Set first as the fallback for when no tip image applies or can be built.
    GetDabSquareBounds(rect, dab);
    if (!HasTipImageBounds(dab, tip))
        return rect;
    // HasTipImageBounds has already ruled out a null stroke or brush.
    const CBrushInfo& brush = *dab.m_stroke->GetBrush();
    TDabImage image;
    if (BuildDabImage(brush, dab, engine, true, image, true, true)) {
        rect.Set(image.m_leftInt, image.m_topInt, image.m_width, image.m_height);
        rect.Inflate(2, 2);
    }
    return rect;
}

} // namespace vask
