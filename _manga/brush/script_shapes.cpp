/*
 * Paints the rectangles, ellipses, polygons, circles and single pixels a brush script asks for,
 * and reads pixels and averages back. Filled shapes become a TShape, and DrawShape picks a route
 * by script mode and target kind: mode 0 goes to the stroke buffer's colour image, mode 1 to its
 * coverage, mode 2 to the layer, while 1-bit targets, and 8-bit ones outside mode 1, are painted
 * on the layer itself. Where a selection mask or erasing calls for it, a route paints into a
 * scratch image from the shared script state, cuts it, merges it and clears it, so each draw
 * relies on finding the scratch empty. Scripts give layer coordinates; the mask and the stroke
 * buffer use the same ones moved by the area origin. Drawing calls end by reporting their area in
 * layer coordinates.
 */
#include "_manga/brush/script_shapes.h"

#include "_manga/brush/brush_engine.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/core/curve_path.h"
#include "_manga/core/maths.h"
#include "_manga/core/polygon.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/blt.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/pixel/paint_context.h"
#include "_manga/raster/dab_tile.h"
#include "_manga/raster/disc.h"
#include "_manga/raster/polygon_raster.h"
#include "_manga/brush/brush_script_host.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

typedef std::vector<TPointD> TPoints;
typedef std::vector<TPoints> TPointsList;

// Far beyond any image, near enough that sums of two stay inside int32.
constexpr int32_t kCoordinateLimit = 1 << 28;
// Circles up to this diameter take the anti-aliased circle path.
constexpr double kLargestCircle = 2000.0;

// Takes 64 bits so that callers can add an offset to a script's int32 before the clamp without
// overflow. For example 300000000 comes back as 268435456, and -300000000 as -268435456.
int32_t HoldCoordinate(int64_t v)
{
    return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(v, -kCoordinateLimit), kCoordinateLimit));
}

// Sizes are clamped like positions, so x + w reaches at most 2^29 and later sums on the rectangle
// fit int32. A negative width or height stays negative.
TRect HoldRect(int64_t x, int64_t y, int64_t w, int64_t h)
{
    return TRect(HoldCoordinate(x), HoldCoordinate(y), HoldCoordinate(w), HoldCoordinate(h));
}

// Wraps instead of clamping: 256 becomes 0 and -1 becomes 255. Opacity is treated differently, see
// OpacityOf.
uint8_t Channel(int32_t v)
{
    return static_cast<uint8_t>(v & 0xFF);
}

// The alpha byte is fixed at 255. The script's alpha travels separately as an opacity, so it is
// not applied twice.
TPixel32 ColorOf(const TScriptColor& c)
{
    return TPixel32{0xFF000000u | (uint32_t(Channel(c.m_r)) << 16) | (uint32_t(Channel(c.m_g)) << 8) |
                    uint32_t(Channel(c.m_b))};
}

// Clamps to 0..255, so 300 paints fully opaque and -5 paints nothing, where a wrapped value would
// give 44 and 251.
uint32_t OpacityOf(const TScriptColor& c)
{
    return static_cast<uint32_t>(std::min(std::max(c.m_a, 0), 255));
}

// Integer mean of the wrapped channels: (30, 60, 90) gives 60. Shapes and circles take their grey
// value and their 1-bit threshold from it; SetPixel uses the luminance instead.
int32_t ChannelMean(const TScriptColor& c)
{
    return (Channel(c.m_r) + Channel(c.m_g) + Channel(c.m_b)) / 3;
}

// GetLuminanceBGR of the colour.
uint32_t LuminanceOf(const TScriptColor& c)
{
    TBgr8 bgr;
    bgr.m_b = Channel(c.m_b);
    bgr.m_g = Channel(c.m_g);
    bgr.m_r = Channel(c.m_r);
    return GetLuminanceBGR(bgr);
}

// n x n sub-samples per pixel of a circle of radius r.
int32_t CircleSamples(double r)
{
    // Small circles show sampling errors most, so they get the finest grid: radius 1.5 takes 81
    // sub-samples a pixel, radius 2 takes 49, and radius 5 or more takes 16.
    if (r < 2.0)
        return 9;
    if (r < 3.0)
        return 7;
    if (r < 5.0)
        return 5;
    return 4;
}

template <class TPixel>
TDabParam<TPixel> CircleStyle(TPixel value, uint32_t opacity, bool antiAlias, double r)
{
    TDabParam<TPixel> style;
    style.m_value = value;
    style.m_opacity = static_cast<typename TDabParam<TPixel>::TOpacity>(opacity);
    style.m_antiAlias = antiAlias ? 1 : 0;
    style.m_samples = CircleSamples(r);
    style.m_stepX = 1;
    style.m_stepY = 1;
    style.m_normalBlend = 1;
    return style;
}

// The offsets lead from the circle's coordinates to the mask's: the area origin for a circle in
// layer coordinates, zero for one already moved by it. The mask may be null and is handed on as it
// is.
TDabMask MaskAt(CImageTile8* mask, int32_t offsetX, int32_t offsetY)
{
    TDabMask ref;
    ref.m_mask = mask;
    ref.m_offsetX = offsetX;
    ref.m_offsetY = offsetY;
    return ref;
}

// Works on a copy, because the shape's own polygons must stay in layer coordinates to match its
// area.
TPointsList Shifted(const TPointsList& polygons, double dx, double dy)
{
    TPointsList out = polygons;
    for (TPoints& polygon : out) {
        for (TPointD& p : polygon) {
            p.x += dx;
            p.y += dy;
        }
    }
    return out;
}

// Bounding rectangle of the truncated vertices grown by 2.
TRect PolygonArea(const TPointsList& polygons)
{
    TRect area;
    bool first = true;
    for (const TPoints& polygon : polygons) {
        for (const TPointD& p : polygon) {
            // The first vertex replaces the default rectangle rather than joining it, so the area
            // never stretches to a point the polygons do not have.
            const TRect pixel = HoldRect(TruncToInt32(p.x), TruncToInt32(p.y), 1, 1);
            if (first)
                area = pixel;
            else
                area.Include(pixel);
            first = false;
        }
    }
    // The margin covers the fractions truncation drops and the soft edge. Vertices (10.7, 5.2) and
    // (20.1, 9.9) give pixels 10..20 by 5..9, grown to 8..22 by 3..11.
    area.Inflate(2, 2);
    return area;
}

} // namespace

// A rectangle or a set of polygons, in layer coordinates.
struct CScriptShapes::TShape {
    // Chooses which of m_rect and m_polygons is painted; the other is ignored.
    bool m_isRect = false;
    TRect m_rect;
    TPointsList m_polygons;
    bool m_evenOdd = false;
    bool m_antiAlias = true;
    // Bounds in layer coordinates, never moved by the paint offset. The masked routes copy just
    // this rectangle out of the scratch image, so it must cover whatever Paint touches.
    TRect m_area;

    // Paints value at opacity into the image, the shape moved by (dx, dy).
    template <class TTile>
    void Paint(TTile& image, typename TTile::TPixel value, uint32_t opacity, int32_t dx, int32_t dy) const
    {
        if (m_isRect) {
            typename TTile::TContext ctx(PAINT_NORMAL);
            ctx.m_color = value;
            ctx.m_opacity = static_cast<typename TTile::TContext::TChannel>(opacity);
            image.PaintRect(ctx, m_rect.x + dx, m_rect.y + dy, m_rect.w, m_rect.h);
            return;
        }
        const TPointsList moved = dx != 0 || dy != 0 ? Shifted(m_polygons, dx, dy) : m_polygons;
        FillPolygon(Raster(m_antiAlias), image, moved, value, opacity);
    }

    // 1-bit images get the bit without anti-aliasing.
    void Paint(CImageTile1& image, uint8_t bit) const
    {
        if (m_isRect) {
            image.FillRect(m_rect.x, m_rect.y, m_rect.w, m_rect.h, TPixel1{bit});
            return;
        }
        FillPolygon(Raster(false), image, m_polygons, TPixel1{bit}, 255);
    }

    // Non-zero winding keeps the overlaps of a self-crossing outline filled, where even-odd would
    // leave them open. With m_evenOdd set the parameter keeps the rule it was constructed with.
    TRasterParam Raster(bool antiAlias) const
    {
        TRasterParam param(antiAlias);
        if (!m_evenOdd)
            param.SetNonZeroWinding();
        return param;
    }
};

// ---- shapes ----

void CScriptShapes::DrawRect(int32_t x, int32_t y, int32_t w, int32_t h, const TScriptColor& color)
{
    TShape shape;
    shape.m_isRect = true;
    shape.m_rect = HoldRect(x, y, w, h);
    shape.m_area = shape.m_rect;
    DrawShape(shape, color);
}

// Equal sizes make a circle, for which the angle has no effect, so it is dropped. Anything else,
// circles wider than kLargestCircle included, is turned into an outline and filled as a polygon.
void CScriptShapes::DrawEllipse(double x, double y, double w, double h, double angle, const TScriptColor& color)
{
    if (w == h && w <= kLargestCircle) {
        DrawCircle(x, y, w / 2.0, color);
        return;
    }
    CPolygon outline;
    outline.SetEllipse(x, y, w, h, angle);
    FillPolygons(TPointsList{outline.m_points}, false, color);
}

void CScriptShapes::FillPolygons(const TPointsList& polygons, bool evenOdd, const TScriptColor& color)
{
    TShape shape;
    for (const TPoints& polygon : polygons) {
        // Fewer than three points enclose no area. Such polygons are not painted, but their points
        // still count in the area below.
        if (polygon.size() >= 3)
            shape.m_polygons.push_back(polygon);
    }
    shape.m_evenOdd = evenOdd;
    shape.m_area = PolygonArea(polygons);
    // With nothing left to paint the area is still reported, as it is for a shape that DrawShape
    // finds no route for.
    if (shape.m_polygons.empty()) {
        MarkArea(shape.m_area);
        return;
    }
    DrawShape(shape, color);
}

// Paints the pending polygon first and the pending path over it, then empties both, so the next
// Fill starts from nothing. Calling it with neither pending paints and reports nothing.
void CScriptShapes::Fill(const TScriptColor& color)
{
    TBrushScriptState& view = m_engine.GetScriptState();
    if (!view.m_polygon.empty())
        FillPolygons(TPointsList{view.m_polygon}, false, color);
    view.m_polygon.clear();
    CPath& path = view.m_path;
    if (path.GetSegmentCount() > 0) {
        // Subpaths inside others cut holes.
        const bool evenOdd = path.HasSeveralSubpaths();
        // Starts with one empty polygon for GetPoints to write into. An entry left empty does no
        // harm, since FillPolygons drops it.
        TPointsList polygons(1);
        if (evenOdd)
            path.GetPolylines(polygons);
        else
            path.GetPoints(polygons[0]);
        FillPolygons(polygons, evenOdd, color);
    }
    path.Clear();
}

// The order of the tests matters: a 1-bit target is caught first, so mode 1 paints its layer
// directly instead of going to coverage. A mode outside 0..2 paints nothing, yet the area is still
// reported.
void CScriptShapes::DrawShape(const TShape& shape, const TScriptColor& color)
{
    const int32_t mode = GetScriptMode();
    const int32_t kind = m_engine.GetTargetKind();
    const bool colorTarget = kind == kTarget64 || kind == kTarget32;
    if (kind == kTarget1 && mode >= 0 && mode <= 2)
        DrawShape1(shape, color);
    else if (mode == 1 && (colorTarget || kind == kTarget8))
        DrawCoverageShape(shape, color);
    else if ((mode == 0 || mode == 2) && kind == kTarget8)
        DrawShape8(shape, color);
    else if ((mode == 0 || mode == 2) && colorTarget)
        DrawColorShape(shape, color);
    MarkArea(shape.m_area);
}

namespace {

// The shape at (dx, dy) into the destination, through the scratch image cut
// to the selection when there is one.
template <class TTile, class TShapeType>
void PaintColor(const TShapeType& shape, TTile& dest, TTile* scratch, CImageTile8* mask, int32_t dx, int32_t dy,
                typename TTile::TPixel value, uint32_t opacity, int32_t left, int32_t top)
{
    // The cut needs both the mask and a scratch image; when either is null the shape is painted
    // straight into the destination.
    if (mask == nullptr || scratch == nullptr) {
        shape.Paint(dest, value, opacity, dx, dy);
        return;
    }
    // Painted without the offset, so that the scratch image is in layer coordinates like m_area.
    // The offset is applied when copying to the destination.
    shape.Paint(*scratch, value, opacity, 0, 0);
    const TRect& a = shape.m_area;
    typename TTile::TContext cut(PAINT_ERASE_OUTSIDE);
    // The mask is read at the area origin whatever the destination is. With left = 100, a shape at
    // x = 10 sits at 10 in the scratch image and is cut by the mask at 110; it then lands at 110
    // in the stroke buffer or at 10 in the layer.
    Blt(cut, *scratch, a.x, a.y, *mask, a.x + left, a.y + top, a.w, a.h);
    typename TTile::TContext over(PAINT_NORMAL);
    // Colour and opacity are already in the scratch pixels, so this context is given neither;
    // setting the opacity again would fade the shape twice.
    Blt(over, dest, a.x + dx, a.y + dy, *scratch, a.x, a.y, a.w, a.h);
    // Without this the next shape would carry over leftovers of this one wherever their areas
    // overlap.
    scratch->Clear();
}

} // namespace

void CScriptShapes::DrawColorShape(const TShape& shape, const TScriptColor& color)
{
    const TBrushTarget& target = m_engine.GetTarget();
    TBrushScriptState& view = m_engine.GetScriptState();
    const bool workImage = GetScriptMode() == 0;
    const int32_t left = m_engine.GetAreaOriginX();
    const int32_t top = m_engine.GetAreaOriginY();
    // Only the stroke buffer needs the shift; the layer already shares the script's coordinates.
    const int32_t dx = workImage ? left : 0;
    const int32_t dy = workImage ? top : 0;
    const TPixel32 c = ColorOf(color);
    const uint32_t a = OpacityOf(color);
    if (m_engine.GetTargetKind() == kTarget64) {
        CImageTile64* dest = workImage ? (target.m_buffer ? &target.m_buffer->m_color64[0] : nullptr) : target.m_layer64;
        // Multiplying by 257 stretches the opacity to 16 bits exactly: 255 becomes 65535 and 128
        // becomes 32896. A missing image simply means nothing is painted.
        if (dest != nullptr)
            PaintColor(shape, *dest, view.m_image64.get(), target.m_mask, dx, dy, ToPixel64(c), a * 257, left, top);
        return;
    }
    CImageTile32* dest = workImage ? (target.m_buffer ? &target.m_buffer->m_color32 : nullptr) : target.m_layer32;
    if (dest != nullptr)
        PaintColor(shape, *dest, view.m_image32.get(), target.m_mask, dx, dy, c, a, left, top);
}

void CScriptShapes::DrawShape8(const TShape& shape, const TScriptColor& color)
{
    const TBrushTarget& target = m_engine.GetTarget();
    CImageTile8* layer = target.m_layer8;
    CImageTile8* scratch = m_engine.GetScriptState().m_image8.get();
    if (layer == nullptr)
        return;
    // The layer stores darkness, so the grey is inverted: black is stored as 255, white as 0, and
    // a mean of 60 as 195. ReadPixel inverts it back.
    const TPixel8 value{static_cast<uint8_t>(255 - ChannelMean(color))};
    const uint32_t a = OpacityOf(color);
    const bool erase = m_engine.IsEraseMode();
    if ((target.m_mask == nullptr && !erase) || scratch == nullptr) {
        shape.Paint(*layer, value, a, 0, 0);
        return;
    }
    // The scratch image holds pure coverage at full strength here, unlike in PaintColor. Colour
    // and opacity come in with the last blit, so neither may be applied at this step.
    shape.Paint(*scratch, TPixel8{255}, 255, 0, 0);
    const TRect& area = shape.m_area;
    if (target.m_mask != nullptr) {
        TPaintContext8 cut(PAINT_CLEAR_OUTSIDE);
        Blt(cut, *scratch, area.x, area.y, *target.m_mask, area.x + m_engine.GetAreaOriginX(),
            area.y + m_engine.GetAreaOriginY(), area.w, area.h);
    }
    TPaintContext8 apply(erase ? PAINT_PROTECT_SUB : PAINT_PROTECT_NORMAL);
    apply.m_color = value;
    apply.m_opacity = static_cast<uint8_t>(a);
    Blt(apply, *layer, area.x, area.y, *scratch, area.x, area.y, area.w, area.h);
    scratch->Clear();
}

void CScriptShapes::DrawShape1(const TShape& shape, const TScriptColor& color)
{
    const TBrushTarget& target = m_engine.GetTarget();
    CImageTile1* layer = target.m_layer1;
    CImageTile1* scratch = m_engine.GetScriptState().m_image1.get();
    if (layer == nullptr)
        return;
    const bool erase = m_engine.IsEraseMode();
    // Dark colours set the bit and light ones clear it: a mean of 127 gives 1, 128 gives 0, and
    // erasing gives 0 for any colour. The script's alpha plays no part on a 1-bit layer.
    const uint8_t bit = !erase && ChannelMean(color) < 128 ? 1 : 0;
    if ((target.m_mask == nullptr && !erase) || scratch == nullptr) {
        shape.Paint(*layer, bit);
        return;
    }
    shape.Paint(*scratch, 1);
    const TRect& area = shape.m_area;
    if (target.m_mask != nullptr) {
        TPaintContext1 cut(PAINT_CLEAR_OUTSIDE);
        Blt(cut, *scratch, area.x, area.y, *target.m_mask, area.x + m_engine.GetAreaOriginX(),
            area.y + m_engine.GetAreaOriginY(), area.w, area.h);
    }
    // OR can set bits but not clear them, so a 0 bit, from erasing or from a light colour, takes
    // the subtracting blit.
    TPaintContext1 apply(bit == 1 ? PAINT_OR : PAINT_PROTECT_SUB);
    Blt(apply, *layer, area.x, area.y, *scratch, area.x, area.y, area.w, area.h);
    scratch->Clear();
}

// Records how strongly the stroke covers each pixel; of the colour only the alpha is used. Does
// nothing without a stroke buffer or a scratch image.
void CScriptShapes::DrawCoverageShape(const TShape& shape, const TScriptColor& color)
{
    const TBrushTarget& target = m_engine.GetTarget();
    CImageTile8* scratch = m_engine.GetScriptState().m_coverage8.get();
    if (target.m_buffer == nullptr || scratch == nullptr)
        return;
    const int32_t left = m_engine.GetAreaOriginX();
    const int32_t top = m_engine.GetAreaOriginY();
    // Painted with the origin already added, unlike the other routes, so scratch, mask and
    // coverage share one coordinate system and a single rectangle serves both blits.
    shape.Paint(*scratch, TPixel8{255}, OpacityOf(color), left, top);
    const TRect area(shape.m_area.x + left, shape.m_area.y + top, shape.m_area.w, shape.m_area.h);
    if (target.m_mask != nullptr) {
        TPaintContext8 cut(PAINT_CLEAR_OUTSIDE);
        Blt(cut, *scratch, area.x, area.y, *target.m_mask, area.x, area.y, area.w, area.h);
    }
    // Keeping the larger value stops overlapping shapes from building up: 100 drawn over 180
    // leaves 180.
    TPaintContext8 merge(PAINT_MAX);
    Blt(merge, target.m_buffer->m_coverage8, area.x, area.y, *scratch, area.x, area.y, area.w, area.h);
    scratch->Clear();
}

// ---- circles ----

namespace {

// Rows of the circle as spans of the bit, clipped to the layer.
void DrawCircleSpans1(CImageTile1& layer, double x, double y, double r, uint8_t bit)
{
    // Clipping the rows before the loop bounds the work by the layer's height, however large the
    // circle is.
    const int64_t top = std::max<int64_t>(static_cast<int64_t>(std::floor(y - r)), 0);
    const int64_t bottom = std::min<int64_t>(static_cast<int64_t>(std::ceil(y + r)), layer.m_height - 1);
    for (int64_t i = top; i <= bottom; ++i) {
        // The squared half width of the circle at this row. With x = 20, y = 10, r = 5, row 13
        // gives 25 - 9 = 16, so s = 4 and the span runs from 16 to 24, nine pixels.
        const double q = r * r - (static_cast<double>(i) - y) * (static_cast<double>(i) - y);
        // Written as a negation so that NaN is skipped too. Rows that merely touch the circle,
        // with q = 0, get no pixel.
        if (!(q > 0.0))
            continue;
        const double s = std::sqrt(q);
        const int64_t first = std::max<int64_t>(TruncToInt32(x - s), 0);
        const int64_t last = std::min<int64_t>(TruncToInt32(x + s), layer.m_width - 1);
        if (first > last)
            continue;
        layer.FillRect(static_cast<int32_t>(first), static_cast<int32_t>(i), static_cast<int32_t>(last - first + 1),
                       1, TPixel1{bit});
    }
}

} // namespace

// Follows the routes of DrawShape, but DrawDab takes the mask itself, so a scratch image is needed
// only to erase on an 8-bit layer. The area is reported even when the radius or centre is rejected
// and nothing is painted.
void CScriptShapes::DrawCircle(double x, double y, double r, const TScriptColor& color)
{
    // Leaves a pixel of margin on each side: x = 20 and r = 5 give a left edge of 14 and a width
    // of 12.
    const TRect area = HoldRect(TruncToInt32(x - r - 1.0), TruncToInt32(y - r - 1.0), TruncToInt32(2.0 * r + 2.0),
                                TruncToInt32(2.0 * r + 2.0));
    const int32_t mode = GetScriptMode();
    const int32_t kind = m_engine.GetTargetKind();
    const TBrushTarget& target = m_engine.GetTarget();
    const TBrushScriptState& view = m_engine.GetScriptState();
    const bool aa = view.m_antiAlias != 0;
    const int32_t left = m_engine.GetAreaOriginX();
    const int32_t top = m_engine.GetAreaOriginY();
    const TPixel32 c = ColorOf(color);
    const uint32_t a = OpacityOf(color);
    const bool erase = m_engine.IsEraseMode();
    if (r > 0.0 && std::isfinite(x) && std::isfinite(y) && std::isfinite(r)) {
        const TDabCircle layerCircle{x, y, r};
        const TDabCircle workCircle{x + left, y + top, r};
        const bool colorMode = mode == 0 || mode == 2;
        const bool workImage = mode == 0;
        CStrokeBuffer* buffer = target.m_buffer;
        if (kind == kTarget1 && mode >= 0 && mode <= 2 && target.m_layer1 != nullptr) {
            const uint8_t bit = !erase && ChannelMean(color) < 128 ? 1 : 0;
            // Only the masked circle goes through DrawDab and heeds the anti-alias setting; the
            // plain one is drawn as whole-pixel spans.
            if (target.m_mask != nullptr)
                DrawDab(CircleStyle(TPixel8{bit}, 255, aa, r), *target.m_layer1, layerCircle,
                        MaskAt(target.m_mask, left, top));
            else
                DrawCircleSpans1(*target.m_layer1, x, y, r, bit);
        } else if (mode == 1 && (kind == kTarget64 || kind == kTarget32 || kind == kTarget8) && buffer != nullptr) {
            TDabParam<TPixel8> style = CircleStyle(TPixel8{255}, a, aa, r);
            // Keeps the larger coverage, the same rule as the PAINT_MAX merge in
            // DrawCoverageShape.
            style.m_maximum = 1;
            DrawDab(style, buffer->m_coverage8, workCircle, MaskAt(target.m_mask, 0, 0));
        } else if (colorMode && kind == kTarget64) {
            CImageTile64* dest = workImage ? (buffer ? &buffer->m_color64[0] : nullptr) : target.m_layer64;
            if (dest != nullptr)
                DrawDab(CircleStyle(ToPixel64(c), a * 257, aa, r), *dest, workImage ? workCircle : layerCircle,
                        MaskAt(target.m_mask, workImage ? 0 : left, workImage ? 0 : top));
        } else if (colorMode && kind == kTarget32) {
            CImageTile32* dest = workImage ? (buffer ? &buffer->m_color32 : nullptr) : target.m_layer32;
            if (dest != nullptr)
                DrawDab(CircleStyle(c, a, aa, r), *dest, workImage ? workCircle : layerCircle,
                        MaskAt(target.m_mask, workImage ? 0 : left, workImage ? 0 : top));
        } else if (colorMode && kind == kTarget8 && target.m_layer8 != nullptr) {
            CImageTile8* scratch = view.m_image8.get();
            // The circle is first drawn at full strength, already limited by the mask, and the
            // script's opacity is applied once, when the result is subtracted from the layer.
            if (erase && scratch != nullptr) {
                DrawDab(CircleStyle(TPixel8{255}, 255, aa, r), *scratch, layerCircle, MaskAt(target.m_mask, left, top));
                TPaintContext8 apply(PAINT_PROTECT_SUB);
                apply.m_opacity = static_cast<uint8_t>(a);
                Blt(apply, *target.m_layer8, area.x, area.y, *scratch, area.x, area.y, area.w, area.h);
                scratch->Clear();
            } else {
                const TPixel8 value{static_cast<uint8_t>(255 - ChannelMean(color))};
                DrawDab(CircleStyle(value, a, aa, r), *target.m_layer8, layerCircle, MaskAt(target.m_mask, left, top));
            }
        }
    }
    MarkArea(area);
}

// ---- pixels ----

void CScriptShapes::SetPixel(int32_t x, int32_t y, const TScriptColor& color)
{
    const TBrushTarget& target = m_engine.GetTarget();
    const int32_t mode = GetScriptMode();
    const int32_t kind = m_engine.GetTargetKind();
    const int32_t docX = HoldCoordinate(int64_t(x) + m_engine.GetAreaOriginX());
    const int32_t docY = HoldCoordinate(int64_t(y) + m_engine.GetAreaOriginY());
    const CImageTile8* mask = target.m_mask;
    // A pixel outside the mask image counts as unselected, and this test also has to come before
    // the mask is read.
    const bool inMask = mask != nullptr && docX >= 0 && docY >= 0 && docX < mask->m_width && docY < mask->m_height;
    const uint32_t m = inMask ? mask->GetPixel(docX, docY).m_v : 0;
    uint32_t opacity = OpacityOf(color);
    if (mask != nullptr) {
        const uint32_t am = opacity * m;
        // Divides by 255 without a division, rounding down: 255 * 255 gives 255, and 200 * 128 =
        // 25600 gives 100.
        opacity = (am + ((am + 1) >> 8) + 1) >> 8;
    }
    const bool erase = m_engine.IsEraseMode();
    const uint32_t luminance = LuminanceOf(color);
    CStrokeBuffer* buffer = target.m_buffer;
    if (kind == kTarget1 && mode >= 0 && mode <= 2) {
        // A bit cannot be partly selected, so a mask value of 128 or more lets the pixel through
        // and a lower one blocks it, whatever the script's alpha.
        if (target.m_layer1 != nullptr && (mask == nullptr || (inMask && m >= 128)))
            target.m_layer1->SetPixel(x, y, TPixel1{static_cast<uint8_t>(!erase && luminance < 128 ? 1 : 0)});
    } else if (mode == 1 && (kind == kTarget64 || kind == kTarget32 || kind == kTarget8)) {
        // Coverage only rises, as in DrawCoverageShape. The opacity already includes the mask, so
        // an unselected pixel arrives as 0 and is left alone.
        if (buffer != nullptr && opacity > 0 && buffer->m_coverage8.GetPixel(docX, docY).m_v < opacity)
            buffer->m_coverage8.SetPixel(docX, docY, TPixel8{static_cast<uint8_t>(opacity)});
    } else if ((mode == 0 || mode == 2) && opacity > 0 && (mask == nullptr || inMask)) {
        const bool workImage = mode == 0;
        const int32_t px = workImage ? docX : x;
        const int32_t py = workImage ? docY : y;
        const TPixel32 c = ColorOf(color);
        if (kind == kTarget64) {
            CImageTile64* dest = workImage ? (buffer ? &buffer->m_color64[0] : nullptr) : target.m_layer64;
            if (dest != nullptr)
                dest->BlendPixel(px, py, ToPixel64(c), opacity * 257);
        } else if (kind == kTarget32) {
            CImageTile32* dest = workImage ? (buffer ? &buffer->m_color32 : nullptr) : target.m_layer32;
            if (dest != nullptr)
                dest->BlendPixel(px, py, c, opacity);
        } else if (kind == kTarget8 && target.m_layer8 != nullptr) {
            // Erasing clears the pixel outright; the opacity only decides whether this branch is
            // reached.
            if (erase)
                target.m_layer8->SetPixel(x, y, TPixel8{0});
            else
                target.m_layer8->BlendPixelOpaque(x, y, TPixel8{static_cast<uint8_t>(255 - luminance)}, opacity);
        }
    }
    MarkArea(HoldRect(x, y, 1, 1));
}

namespace {

// The null test must stay first, since the bounds are read from the image.
template <class TTile>
bool Holds(const TTile* image, int32_t x, int32_t y)
{
    return image != nullptr && x >= 0 && y >= 0 && x < image->m_width && y < image->m_height;
}

// Sets no range of its own: pixel reads pass 0..255, and GetCircleAverage passes 0..1 when asked
// for fractions.
TScriptRgba Rgba(double r, double g, double b, double a)
{
    TScriptRgba out;
    out.m_v[0] = r;
    out.m_v[1] = g;
    out.m_v[2] = b;
    out.m_v[3] = a;
    return out;
}

TScriptRgba RgbaOf(TPixel32 p)
{
    return Rgba((p.m_v >> 16) & 0xFF, (p.m_v >> 8) & 0xFF, p.m_v & 0xFF, p.m_v >> 24);
}

// The pixel rules of the layer images of every readable kind.
TScriptRgba ReadPixel(int32_t kind, const CImageTile64* image64, const CImageTile32* image32,
                      const CImageTile8* image8, const CImageTile1* image1, int32_t x, int32_t y)
{
    if (kind == kTarget64)
        return Holds(image64, x, y) ? RgbaOf(ToPixel32(image64->GetPixel(x, y))) : TScriptRgba();
    if (kind == kTarget32)
        return Holds(image32, x, y) ? RgbaOf(image32->GetPixel(x, y)) : TScriptRgba();
    // Grey and 1-bit images read as opaque white paper outside their bounds, whereas the colour
    // kinds return a default TScriptRgba there. Inside, a stored 195 reads as grey 60.
    if (kind == kTarget8) {
        if (!Holds(image8, x, y))
            return Rgba(255, 255, 255, 255);
        const double v = 255 - image8->GetPixel(x, y).m_v;
        return Rgba(v, v, v, 255);
    }
    if (kind == kTarget1) {
        const double v = Holds(image1, x, y) && image1->GetPixel(x, y).m_v != 0 ? 0 : 255;
        return Rgba(v, v, v, 255);
    }
    return TScriptRgba();
}

} // namespace

TScriptRgba CScriptShapes::GetPixel(int32_t x, int32_t y) const
{
    const TBrushTarget& t = m_engine.GetTarget();
    return ReadPixel(m_engine.GetTargetKind(), t.m_layer64, t.m_layer32, t.m_layer8, t.m_layer1, x, y);
}

// For grey and 1-bit layers this is the amount of ink, not the alpha GetPixel reports: a stored
// 195 returns 195 here, while GetPixel gives grey 60 with alpha 255. 16-bit alpha drops its low
// byte, so 65535 becomes 255.
int32_t CScriptShapes::GetPixelAlpha(int32_t x, int32_t y) const
{
    const TBrushTarget& t = m_engine.GetTarget();
    switch (m_engine.GetTargetKind()) {
    case kTarget64:
        return Holds(t.m_layer64, x, y) ? t.m_layer64->GetPixel(x, y).m_a >> 8 : 0;
    case kTarget32:
        return Holds(t.m_layer32, x, y) ? static_cast<int32_t>(t.m_layer32->GetPixel(x, y).m_v >> 24) : 0;
    case kTarget8:
        return Holds(t.m_layer8, x, y) ? t.m_layer8->GetPixel(x, y).m_v : 0;
    case kTarget1:
        return Holds(t.m_layer1, x, y) && t.m_layer1->GetPixel(x, y).m_v != 0 ? 255 : 0;
    default:
        return 0;
    }
}

TScriptRgba CScriptShapes::GetLayerPixel(int32_t x, int32_t y, int32_t offset) const
{
    const CMangaDoc* doc = m_engine.GetTarget().m_doc;
    if (doc == nullptr)
        return TScriptRgba();
    const int32_t current = doc->GetCurrentIndex();
    // Added in 64 bits because the offset comes from the script and could overflow int32. Both
    // this index and the current one must be valid, as the layers' offsets are compared below.
    const int64_t index = int64_t(current) + offset;
    if (current < 0 || current >= doc->GetLayerCount() || index < 0 || index >= doc->GetLayerCount())
        return TScriptRgba();
    const CMangaLayer* here = doc->GetLayer(current);
    const CMangaLayer* other = doc->GetLayer(static_cast<int32_t>(index));
    if (here == nullptr || other == nullptr)
        return TScriptRgba();
    // Moves the point from the current layer's coordinates to the other's: with offsets 100 and
    // 30, x = 5 is read at 75.
    const int32_t ox = HoldCoordinate(int64_t(x) + here->GetOfsX() - other->GetOfsX());
    const int32_t oy = HoldCoordinate(int64_t(y) + here->GetOfsY() - other->GetOfsY());
    const int32_t kind = other->GetKind();
    if (kind != kTarget64 && kind != kTarget32 && kind != kTarget8 && kind != kTarget1)
        return TScriptRgba();
    // Layer kinds share the values of the target kinds, so one reader serves both; it looks only
    // at the image that matches the kind.
    return ReadPixel(kind, &other->m_image64, &other->m_image32, &other->m_image8, &other->m_image1, ox, oy);
}

// d is a diameter and the radius is truncated, so anything under 2 gives radius 0 and a default
// result. 1-bit targets have no average and also return the default.
TScriptRgba CScriptShapes::GetCircleAverage(double x, double y, double d, bool fractions) const
{
    const int32_t cx = TruncToInt32(x);
    const int32_t cy = TruncToInt32(y);
    const int32_t r = TruncToInt32(d / 2.0);
    const TBrushTarget& t = m_engine.GetTarget();
    const int32_t kind = m_engine.GetTargetKind();
    if (r <= 0)
        return TScriptRgba();
    if (kind == kTarget64 && t.m_layer64 != nullptr) {
        const TPixel64 p = GetDiscAverage(*t.m_layer64, cx, cy, r);
        if (!fractions)
            return RgbaOf(ToPixel32(p));
        // Divides the 16-bit values directly, so fractions keep detail that the conversion to 8
        // bits in the other branch loses.
        return Rgba(static_cast<float>(p.m_r / 65535.0), static_cast<float>(p.m_g / 65535.0),
                    static_cast<float>(p.m_b / 65535.0), static_cast<float>(p.m_a / 65535.0));
    }
    if (kind == kTarget32 && t.m_layer32 != nullptr) {
        const TScriptRgba p = RgbaOf(GetDiscAverage(*t.m_layer32, cx, cy, r));
        if (!fractions)
            return p;
        return Rgba(static_cast<float>(p.m_v[0] / 255.0), static_cast<float>(p.m_v[1] / 255.0),
                    static_cast<float>(p.m_v[2] / 255.0), static_cast<float>(p.m_v[3] / 255.0));
    }
    if (kind == kTarget8 && t.m_layer8 != nullptr) {
        const double mean = GetDiscAverage(*t.m_layer8, cx, cy, r).m_v;
        // The mean ink is returned as the alpha of black, not as an inverted grey as in GetPixel.
        return Rgba(0, 0, 0, fractions ? static_cast<float>(mean / 255.0) : mean);
    }
    return TScriptRgba();
}

// ---- reset and area ----

namespace {

// Layer and copy may be the same image, in which case there is nothing to restore.
template <class TTile>
void RestoreLayer(TTile* layer, const TTile* copy)
{
    if (layer != nullptr && copy != nullptr && layer != copy)
        layer->Copy(*copy);
}

} // namespace

void CScriptShapes::Reset()
{
    const TBrushTarget& t = m_engine.GetTarget();
    const int32_t copy = m_engine.GetCurrentCopy();
    // The layer and the stroke buffer are common to all copies, so only copy 0 restores them. A
    // later copy doing so would wipe what the earlier ones drew; it just forgets its own slot's
    // area.
    if (copy == 0) {
        switch (m_engine.GetTargetKind()) {
        case kTarget64:
            RestoreLayer(t.m_layer64, t.m_copy64);
            break;
        case kTarget32:
            RestoreLayer(t.m_layer32, t.m_copy32);
            break;
        case kTarget8:
            RestoreLayer(t.m_layer8, t.m_copy8);
            break;
        case kTarget1:
            RestoreLayer(t.m_layer1, t.m_copy1);
            break;
        default:
            break;
        }
        if (t.m_buffer != nullptr) {
            t.m_buffer->m_color64[0].Clear();
            t.m_buffer->m_color32.Clear();
            t.m_buffer->m_coverage16[0].Clear();
            t.m_buffer->m_coverage8.Clear();
        }
    }
    if (copy >= 0 && copy < m_engine.GetScriptSlotCount()) {
        TBrushScriptSlot& slot = m_engine.GetScriptSlot(copy);
        slot.m_bounds.Clear();
        slot.m_region.Clear();
    }
}

// Expects layer coordinates, so callers pass the area without the origin added. Nothing is
// recorded when the current copy has no script slot.
void CScriptShapes::MarkArea(const TRect& area)
{
    const int32_t copy = m_engine.GetCurrentCopy();
    if (copy >= 0 && copy < m_engine.GetScriptSlotCount())
        m_engine.AddScriptRect(area);
}

// ---- buffers ----

TRectD GetScriptPointsRegion(const std::vector<TPointD>& points)
{
    TRectD box;
    if (points.empty()) {
        // A size of -1 tells an empty list from a single point, whose box has size 0.
        box.Set(0.0, 0.0, -1.0, -1.0);
        return box;
    }
    double x0 = points[0].x;
    double y0 = points[0].y;
    double x1 = x0;
    double y1 = y0;
    for (const TPointD& p : points) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    box.Set(x0, y0, x1 - x0, y1 - y0);
    return box;
}

// Boxes the control points rather than the curve. A cubic stays within the hull of its control
// points, so the box always contains it but can be larger: y values 0, 100, 100, 0 peak at 75, yet
// the box reaches 100.
TRectD GetScriptPathRegion(const CPath& path)
{
    std::vector<TPointD> points;
    for (int i = 0; i < path.GetSegmentCount(); ++i) {
        const TCubic& x = *path.GetXCubic(i);
        const TCubic& y = *path.GetYCubic(i);
        points.emplace_back(x.p0, y.p0);
        points.emplace_back(x.p1, y.p1);
        points.emplace_back(x.p2, y.p2);
        points.emplace_back(x.p3, y.p3);
    }
    return GetScriptPointsRegion(points);
}

// Moves the points so that their mean lies at the origin; this is the mean of the vertices, not
// the middle of their box. For x values 0, 0, 9 the mean is 3 and the result is -3, -3, 6. The
// sums are finished before any point moves, so each gets the same shift.
void CenterScriptPoints(std::vector<TPointD>& points)
{
    if (points.empty())
        return;
    double sx = 0.0;
    double sy = 0.0;
    for (const TPointD& p : points) {
        sx += p.x;
        sy += p.y;
    }
    const double n = static_cast<double>(points.size());
    for (TPointD& p : points) {
        p.x -= sx / n;
        p.y -= sy / n;
    }
}

} // namespace vask
