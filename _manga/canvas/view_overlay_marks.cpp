// The overlay painter's edit marks: handles, document lines, vector paths,
// materials with their operation bar, pen strokes, the symmetry ruler's axes
// and the diagnostic views.
#include "_manga/canvas/view_overlay.h"

#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_dab.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/ruler/symmetry_ruler.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/core/maths.h"
#include "_manga/core/spline.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/ui_scale.h"
#include "_manga/image/blt.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/layer_bitmaps.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/material_list.h"
#include "_manga/layer/stroke_list.h"
#include "_manga/layer/vector_list.h"
#include "_manga/raster/disc.h"
#include "_manga/raster/line_draw.h"
#include "_manga/brush/tool_state.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>

namespace vask {

namespace {

const uint32_t kBlack = 0xff000000;
const uint32_t kWhite = 0xffffffff;
const uint32_t kHandleLight = 0xfff0f0f0;
// Half strength out of 255, so the artwork stays readable under path lines and document
// rectangles.
const int32_t kDocLineOpacity = 128;
const uint32_t kSymmetryColour = 0xff00b000;
const int32_t kSymmetryOpacity = 160;
// Shown while a symmetry centre is being placed and the axis sits exactly on the document's
// middle, as a cue that it is centred.
const int32_t kSymmetryStrong = 255;
const int32_t kSymmetryFaint = 64;
const uint32_t kRegionColour = 0xff00ff00;
const int32_t kRegionOpacity = 64;
const uint32_t kStrokeColour = 0xffff0000;
// Sample handles at least this far apart in view pixels.
const double kSampleSpacing = 15.0;
// The bar holds kMaterialIcons buttons of kBarButton pixels side by side, 5 x 30 = 150, so the
// three constants must change together.
const int32_t kBarWidth = 150;
const int32_t kBarHeight = 30;
const int32_t kBarButton = 30;
const int32_t kBarLeft = 60;
const int32_t kBarBelow = 5;
const int32_t kUnavailableIcon = 64;
// The tile edit-count labels: their ink, their place inside the cell and the
// white margin around a text box.
const uint32_t kEditCountInk = 0xff404040;
const int32_t kEditCountInset = 4;
const int32_t kTextBoxMargin = 2;

// True when every byte of the pixel value is 0.
template <class TPixel>
bool IsZeroValue(const TPixel& value)
{
    // The comparison is on raw bytes, so it works for any pixel type without needing an equality
    // operator.
    static const unsigned char kZero[sizeof(TPixel)] = {};
    return std::memcmp(&value, kZero, sizeof(TPixel)) == 0;
}

// A side made even by adding 1 when odd.
int32_t MakeEven(int32_t n)
{
    // An even side halves exactly, which lets a square be centred on a pixel position: 7 becomes 8
    // and starts 4 pixels before the centre.
    return (n & 1) != 0 ? n + 1 : n;
}

// The offset of a layer's own coordinates in the document.
TPointD LayerOffset(const CMangaLayer* layer)
{
    return TPointD(layer->GetOfsX(), layer->GetOfsY());
}

// Mostly used to carry a point from a layer's own coordinates into the document, which ToView
// expects.
TPointD Add(const TPointD& a, const TPointD& b)
{
    return TPointD(a.x + b.x, a.y + b.y);
}

TPointD Middle(const TPointD& a, const TPointD& b)
{
    return TPointD((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
}

} // namespace

// ---- primitives ----

void CViewOverlay::DrawDocLine(const TPointD& a, const TPointD& b, uint32_t colour, int32_t opacity)
{
    // Both ends are mapped before drawing, so the line's thickness and its white twin are in view
    // pixels and do not grow with the zoom.
    const TPointD va = ToView(a);
    const TPointD vb = ToView(b);
    DrawDoubleLine(Overlay(), va.x, va.y, vb.x, vb.y, colour, kWhite, opacity);
}

void CViewOverlay::DrawDocLineBlack(const TPointD& a, const TPointD& b, int32_t opacity)
{
    DrawDocLine(a, b, kBlack, opacity);
}

void CViewOverlay::DrawDocRect(const TRect& rect, uint32_t colour)
{
    // The corners run round the rectangle, so joining corner i to (i + 1) % 4 closes it. The far
    // sides lie at x + w and y + h, hence adjacent rectangles share an edge line.
    const TPointD corners[4] = {TPointD(rect.x, rect.y), TPointD(rect.x + rect.w, rect.y),
                                TPointD(rect.x + rect.w, rect.y + rect.h), TPointD(rect.x, rect.y + rect.h)};
    for (int32_t i = 0; i < 4; ++i)
        DrawDocLine(corners[i], corners[(i + 1) % 4], colour, kDocLineOpacity);
}

void CViewOverlay::DrawSquareHandle(const TPointD& p, bool selected)
{
    // The setting serves as the whole side of the handle, not half of it. With a setting of 7, the
    // outer square is 8 and the inner one floor(4.9) = 4, which leaves a 2 pixel border.
    const int32_t k = static_cast<int32_t>(std::ceil(m_view->GetDocConst()->GetSettings()->m_handleRadius));
    const int32_t n = MakeEven(k);
    const int32_t m = MakeEven(static_cast<int32_t>(std::floor(k * 0.7)));
    const TPointD v = ToView(p);
    const int32_t vx = static_cast<int32_t>(v.x);
    const int32_t vy = static_cast<int32_t>(v.y);
    // The outer square has to come first because the inner one is painted over its middle.
    // Selection swaps the two colours and leaves the size alone.
    Overlay().FillRect(vx - n / 2, vy - n / 2, n, n, TPixel32{selected ? kHandleLight : kBlack});
    Overlay().FillRect(vx - m / 2, vy - m / 2, m, m, TPixel32{selected ? kBlack : kHandleLight});
}

void CViewOverlay::FillDisc(const TPointD& centre, double radius, uint32_t colour)
{
    FillDiscAA<CImage32>(Overlay(), centre.x, centre.y, radius, TPixel32{colour}, 255);
}

void CViewOverlay::DrawRoundHandle(const TPointD& p, uint32_t outer, uint32_t inner, double k)
{
    const double size = m_view->GetDocConst()->GetSettings()->m_handleRadius;
    const TPointD v = ToView(p);
    // The centre is cut to whole pixels so that a handle keeps the same edge pattern wherever it
    // stands. For a handle size of 10 and k = 1.5, the radii are 9 and 5.4, and the smaller disc
    // goes on top.
    const TPointD centre(static_cast<int32_t>(v.x), static_cast<int32_t>(v.y));
    FillDisc(centre, 0.6 * k * size, outer);
    FillDisc(centre, 0.36 * k * size, inner);
}

void CViewOverlay::DrawBoxHandle(const TPointD& p)
{
    DrawRoundHandle(p, kBlack, kHandleLight, 1.0);
}

void CViewOverlay::DrawPolyline(const std::vector<TPointD>& points, int32_t opacity)
{
    // A single point has no line to show. Two points need no smoothing and take the plain document
    // line; three or more are smoothed below.
    if (points.size() < 2)
        return;
    if (points.size() == 2) {
        DrawDocLine(points[0], points[1], kBlack, opacity);
        return;
    }
    // Points are mapped before smoothing, so the curve is built in view pixels and the twin's one
    // pixel shift below can be added to it directly.
    std::vector<TPointD> view;
    view.reserve(points.size());
    for (const TPointD& p : points)
        view.push_back(ToView(p));
    std::vector<TPointD> smooth;
    SmoothPolyline(view, smooth);
    // The whole curve gets one shift, chosen from its end points, so the white twin stays an exact
    // copy. From (0, 0) to (100, 20) the span is wider than high and the twin goes one pixel down;
    // on equal spans, as in a closed curve, it goes right.
    const bool wide = std::fabs(points.front().x - points.back().x) > std::fabs(points.front().y - points.back().y);
    const double dx = wide ? 0.0 : 1.0;
    const double dy = wide ? 1.0 : 0.0;
    // The black pass is finished before the white one, so where the two overlap white is blended
    // last. The opacity is narrowed to a byte and must stay within 0..255.
    for (size_t i = 1; i < smooth.size(); ++i)
        DrawLine(Overlay(), smooth[i - 1].x, smooth[i - 1].y, smooth[i].x, smooth[i].y, TPixel32{kBlack},
                 static_cast<uint8_t>(opacity));
    for (size_t i = 1; i < smooth.size(); ++i)
        DrawLine(Overlay(), smooth[i - 1].x + dx, smooth[i - 1].y + dy, smooth[i].x + dx, smooth[i].y + dy,
                 TPixel32{kWhite}, static_cast<uint8_t>(opacity));
}

// ---- vector paths and materials ----

void CViewOverlay::DrawPathMarks(CMangaLayer* layer)
{
    if (!m_enabled || layer == nullptr || !layer->IsVector())
        return;
    const CVectorList& list = layer->GetVectorList();
    const TPointD offset = LayerOffset(layer);
    // The marked objects are counted before any drawing because the handle style depends on the
    // total: one marked object gets dark handles with a light core, two or more get the reverse.
    int32_t selectedCount = 0;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        selectedCount += list.IsMarked(i) ? 1 : 0;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        const CVectorObject* object = list.GetItem(i);
        if (object == nullptr || !list.IsMarked(i) || object->m_points.empty())
            continue;
        const std::vector<TPointD>& points = object->m_points;
        const int32_t kind = object->GetKind();
        // A polygon object is always closed (it is a filled shape), so its
        // points are joined too; boxes and frames show handles only.
        if (kind != 1 && kind != 5 && kind != 6) {
            for (size_t j = 1; j < points.size(); ++j)
                DrawDocLineBlack(Add(points[j - 1], offset), Add(points[j], offset), kDocLineOpacity);
        }
        // Handles come after the lines so that they cover the line ends.
        for (const TPointD& p : points)
            DrawSquareHandle(Add(p, offset), selectedCount > 1);
        // Kind 5 also gets a handle in the middle of each side. The index wraps round, so the side
        // from the last point to the first has one too: four points give eight handles.
        if (kind == 5) {
            for (size_t j = 0; j < points.size(); ++j)
                DrawSquareHandle(Add(Middle(points[j], points[(j + 1) % points.size()]), offset), selectedCount > 1);
        }
    }
}

void CViewOverlay::DrawMaterials(CMangaLayer* layer)
{
    CMangaDoc* doc = m_view->GetDoc();
    const CToolState* tools = doc->GetToolState();
    // The layer must not be null, as its materials are read without a test.
    const CMaterialList& list = layer->GetMaterials();
    // This return, like the one for a missing current item, leaves m_materialBar as it was, so
    // GetMaterialBarRect goes on reporting the previous place.
    if (!list.HasItems() || tools == nullptr || !tools->IsPathTool())
        return;
    const TPointD offset = LayerOffset(layer);
    // Outline points are snapped to whole document pixels after the offset is added. Flooring
    // rounds negative positions the same way as positive ones: -0.5 goes to -1, where a cast would
    // give 0. Handles use the unrounded points.
    const auto floorPoint = [&offset](const TPointD& p) {
        return TPointD(std::floor(p.x + offset.x), std::floor(p.y + offset.y));
    };
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        const CMaterialItem* item = list.GetItem(i);
        // The current item is outlined at twice the strength of the others and is the one item
        // that gets handles.
        const bool selected = i == list.m_current;
        const int32_t opacity = selected ? 128 : 64;
        const std::vector<TPointD> outline = item->m_type == 2 ? item->m_param.m_polygon : item->GetCorners();
        for (size_t j = 0; j < outline.size(); ++j)
            DrawDocLine(floorPoint(outline[j]), floorPoint(outline[(j + 1) % outline.size()]), kBlack, opacity);
        if (!selected)
            continue;
        // A polygon of n points gets 2n handles, one on each corner and one in the middle of each
        // side; the other types supply their own handle positions.
        if (item->m_type == 2) {
            for (size_t j = 0; j < outline.size(); ++j) {
                DrawSquareHandle(Add(outline[j], offset), false);
                DrawSquareHandle(Add(Middle(outline[j], outline[(j + 1) % outline.size()]), offset), false);
            }
        } else {
            for (const TPointD& p : item->GetHandles())
                DrawSquareHandle(Add(p, offset), false);
        }
    }
    const CMaterialItem* current = list.GetItem(list.m_current);
    if (current == nullptr)
        return;
    CImage32& image = Overlay();
    // The bar hangs below the current item's lowest point. It is placed after the loop so that it
    // covers the outlines and handles of the whole list.
    const TPointD anchor = ToView(Add(current->GetLowestPoint(), offset));
    // The left limit keeps the bar clear of the vertical ruler, ScaleUI(35) wide. The right limit
    // is applied second and so wins in a narrow view. In an 800 pixel wide image, an anchor at 780
    // gives 720, which would end at 869, so x becomes 650 and the last column is 799.
    int32_t x = std::max(ScaleUI(35), static_cast<int32_t>(anchor.x) - kBarLeft);
    if (x + kBarWidth - 1 >= image.GetWidth())
        x = image.GetWidth() - kBarWidth;
    // The same is done below the horizontal ruler, ScaleUI(20) high. With an image height of 600
    // and an anchor at 590, 595 is pulled back to 570, so near the bottom the bar may cover the
    // anchor point.
    int32_t y = std::max(ScaleUI(20), static_cast<int32_t>(anchor.y) + kBarBelow);
    if (y + kBarHeight - 1 >= image.GetHeight())
        y = image.GetHeight() - kBarHeight;
    // Stored after both limits are applied, so the rectangle matches the pixels painted.
    m_materialBar = TRect(x, y, kBarWidth, kBarHeight);
    image.FillRect(x, y, kBarWidth, kBarHeight, TPixel32{kWhite});
    // The order must match the icon indices given to SetMaterialIcon. Icons 0 and 4 exclude each
    // other, since one needs type 0 and the other any other type; icon 3 is available for every
    // item.
    const bool available[kMaterialIcons] = {current->m_type == 0, doc->HasMaterialAfterCurrent(),
                                            doc->HasMaterialBeforeCurrent(), true, current->m_type != 0};
    for (int32_t i = 0; i < kMaterialIcons; ++i) {
        TBltContext<CImage32> ctx;
        ctx.m_op = PAINT_NORMAL;
        // An unavailable operation keeps its slot and is merely dimmed, so the buttons never
        // change position.
        ctx.m_opacity = available[i] ? 255 : kUnavailableIcon;
        image.BltAll(ctx, x + kBarButton * i, y, m_materialIcons[i]);
    }
}

// ---- pen layers ----

void CViewOverlay::DrawStrokeBounds(CMangaLayer* layer)
{
    // The frame is left out while a transform session is not idle.
    if (layer == nullptr || !layer->IsPen() || !IsTransformIdle(m_view->GetTransformSession()))
        return;
    const TRect bounds = layer->GetStrokes().GetSelectedBounds();
    if (bounds.IsEmpty())
        return;
    const TPointD a = ToView(TPointD(bounds.x, bounds.y));
    const TPointD b = ToView(TPointD(bounds.x + bounds.w, bounds.y + bounds.h));
    // The mapped corners can swap sides, for instance in a mirrored view, so the smaller
    // coordinate and the absolute difference are used. Corners at x = 300 and x = 100 give a start
    // of 100 and a width of 200.
    const int32_t x0 = static_cast<int32_t>(std::min(a.x, b.x));
    const int32_t y0 = static_cast<int32_t>(std::min(a.y, b.y));
    DrawRectOutline(Overlay(), x0, y0, static_cast<int32_t>(std::fabs(b.x - a.x)),
                    static_cast<int32_t>(std::fabs(b.y - a.y)), TPixel32{kBlack}, 255);
    const double l = bounds.x;
    const double t = bounds.y;
    const double r = bounds.x + bounds.w;
    const double d = bounds.y + bounds.h;
    const double mx = l + bounds.w / 2.0;
    const double my = t + bounds.h / 2.0;
    // Four corners, then the middles of the four sides, in document coordinates; DrawBoxHandle
    // maps them itself.
    const TPointD handles[8] = {TPointD(l, t), TPointD(r, t), TPointD(l, d), TPointD(r, d),
                                TPointD(mx, t), TPointD(mx, d), TPointD(l, my), TPointD(r, my)};
    for (const TPointD& p : handles)
        DrawBoxHandle(p);
}

namespace {

// The stroke's samples mapped through its symmetry copy 0 and to the view.
std::vector<TPointD> GetStrokeViewPoints(const CMangaView& view, const TStrokeRecord& record)
{
    const CMangaDoc* doc = view.GetDocConst();
    std::vector<TPointD> points;
    const std::vector<TPenSample>& samples = record.m_samples.GetSamples();
    // This test must come before front(), which is undefined on an empty vector.
    if (samples.empty())
        return points;
    // The unmapped first sample is the reference point for the entire stroke. It is taken once, so
    // all samples go through the same mapping.
    const TPointD anchor(samples.front().m_x, samples.front().m_y);
    for (const TPenSample& s : samples) {
        double x = s.m_x;
        double y = s.m_y;
        // MapPoint changes x and y in place, and the result is what goes on to the view.
        record.m_symmetry.MapPoint(x, y, 0, doc->GetWidth(), doc->GetHeight(), anchor.x, anchor.y);
        TPointD v;
        view.CanvasToView(x, y, v.x, v.y);
        points.push_back(v);
    }
    return points;
}

} // namespace

void CViewOverlay::DrawPenStrokes(CMangaLayer* layer)
{
    if (layer == nullptr || !layer->IsPen() || !IsTransformIdle(m_view->GetTransformSession()))
        return;
    for (const TStrokeRecord& record : layer->GetStrokes().m_items) {
        const std::vector<TPointD> points = GetStrokeViewPoints(*m_view, record);
        // Segments join neighbouring samples, so a stroke of one sample draws nothing. Both ends
        // of the ramp are 255, which makes the line evenly opaque.
        for (size_t i = 1; i < points.size(); ++i)
            DrawLineRamp(Overlay(), points[i - 1].x, points[i - 1].y, points[i].x, points[i].y,
                         TPixel32{record.m_color.m_fore}, 255, 255);
    }
}

void CViewOverlay::DrawPenStroke(CMangaLayer* layer, int32_t index)
{
    // The index is checked before it is cast to size_t, where a negative value would turn into a
    // huge one.
    if (layer == nullptr || !layer->IsPen() || index < 0 || index >= layer->GetStrokes().GetCount())
        return;
    const std::vector<TPointD> points =
        GetStrokeViewPoints(*m_view, layer->GetStrokes().m_items[static_cast<size_t>(index)]);
    // The fixed red sets this stroke apart from DrawPenStrokes, which uses the stroke's own
    // colour.
    for (size_t i = 1; i < points.size(); ++i)
        DrawLineRamp(Overlay(), points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, TPixel32{kStrokeColour},
                     255, 255);
}

void CViewOverlay::DrawStrokeSamples(CMangaLayer* layer, int32_t index)
{
    if (layer == nullptr || !layer->IsPen() || index < 0 || index >= layer->GetStrokes().GetCount())
        return;
    const std::vector<TPenSample>& samples =
        layer->GetStrokes().m_items[static_cast<size_t>(index)].m_samples.GetSamples();
    TPointD last;
    for (size_t i = 0; i < samples.size(); ++i) {
        // Handles stand at the stored sample positions, without the symmetry mapping that
        // GetStrokeViewPoints applies.
        const TPointD p(samples[i].m_x, samples[i].m_y);
        const TPointD v = ToView(p);
        // The first and last samples always get a handle, even when close together; the others
        // need more than 15 view pixels from the last handle drawn. Samples at view x = 0, 10, 16,
        // 20, 40 give handles at 0, 16 and 40. As the distance is measured in the view, zooming in
        // brings out more of them. The test on i == 0 also keeps the unset value of last from
        // mattering.
        if (i == 0 || i + 1 == samples.size() || std::hypot(v.x - last.x, v.y - last.y) > kSampleSpacing) {
            DrawSquareHandle(p, false);
            last = v;
        }
    }
}

void CViewOverlay::DrawSelectedStrokeSamples(CMangaLayer* layer)
{
    if (layer == nullptr || !layer->IsPen())
        return;
    // Indices need no check here, since DrawStrokeSamples ignores those out of range.
    for (int32_t index : layer->GetStrokes().GetSelectedIndices())
        DrawStrokeSamples(layer, index);
}

void CViewOverlay::DrawLayerRegions(CMangaLayer* layer)
{
    if (layer == nullptr || !layer->IsPen())
        return;
    std::vector<TRect> cells;
    layer->GetStrokes().m_changed.GetRects(cells);
    for (const TRect& cell : cells) {
        const TPointD a = ToView(TPointD(cell.x, cell.y));
        const TPointD b = ToView(TPointD(cell.x + cell.w, cell.y + cell.h));
        // The cell is first widened to whole pixels, then drawn one pixel smaller on every side,
        // which leaves a gap between neighbours. Edges at 10.4 and 42.6 become 10 and 43, and the
        // fill starts at 11 with a width of 31.
        const int32_t x0 = static_cast<int32_t>(std::floor(std::min(a.x, b.x)));
        const int32_t y0 = static_cast<int32_t>(std::floor(std::min(a.y, b.y)));
        const int32_t x1 = static_cast<int32_t>(std::ceil(std::max(a.x, b.x)));
        const int32_t y1 = static_cast<int32_t>(std::ceil(std::max(a.y, b.y)));
        Overlay().BlendRect(x0 + 1, y0 + 1, x1 - x0 - 2, y1 - y0 - 2, TPixel32{kRegionColour}, kRegionOpacity);
    }
}

// ---- diagnostic views ----

void CViewOverlay::DrawBrushPoints(const std::vector<TDab>& dabs)
{
    // Dabs are drawn in list order, so where they crowd together a later handle covers an earlier
    // one.
    for (const TDab& dab : dabs)
        DrawRoundHandle(TPointD(dab.m_x, dab.m_y), 0xff202020, 0xfff0f0f0, 1.2);
}

void CViewOverlay::DrawPointHandles(const CPenStroke& stroke)
{
    // The larger factor and the red core tell these input samples from the dabs of DrawBrushPoints
    // when both are shown.
    for (const TPenSample& s : stroke.GetSamples())
        DrawRoundHandle(TPointD(s.m_x, s.m_y), 0xff202020, 0xffff0000, 1.5);
}

void CViewOverlay::DrawTileEditCounts(CMangaLayer* layer)
{
    if (layer == nullptr)
        return;
    const TPointD offset = LayerOffset(layer);
    TFontSpec font;
    font.m_source = FONT_SOURCE_DEFAULT_GUI;
    font.m_height = ScaleUI(12);
    font.m_color = kEditCountInk;
    // The callback is generic because the bitmap's type varies with the layer's kind. Its body
    // must therefore compile for each of those types and cannot name a pixel type.
    WithKindBitmap(*layer, [&](const auto& image) {
        // The parameter is a reference, and the reference has to be stripped before a static
        // member can be named through the type.
        const int32_t size = std::remove_reference<decltype(image)>::type::kTileSize;
        const auto cornerOf = [&](int32_t col, int32_t row) {
            return TPointD(offset.x + col * size, offset.y + row * size);
        };
        // All outlines first, so that no neighbour's outline crosses a label.
        for (int32_t row = 0; row < image.m_tilesY; ++row) {
            for (int32_t col = 0; col < image.m_tilesX; ++col) {
                const TPointD corner = cornerOf(col, row);
                DrawDocRect(TRect(static_cast<int32_t>(corner.x), static_cast<int32_t>(corner.y), size, size),
                            kBlack);
            }
        }
        for (int32_t row = 0; row < image.m_tilesY; ++row) {
            for (int32_t col = 0; col < image.m_tilesX; ++col) {
                // Tiles are numbered row by row, and the revisions, tile pointers and uniform
                // values share this index. With 4 tiles across, row 2, column 1 is number 9.
                const int32_t n = row * image.m_tilesX + col;
                const TTileRevision& revision = image.m_revisions[n];
                std::string label = std::to_string(revision.m_edit) + " - " + std::to_string(revision.m_reserved1);
                // At most one sign is added, and the order decides which. A non-zero m_reserved2
                // gives " *" whatever the tile holds; otherwise an allocated tile gives " +", and
                // a tile without pixels of its own but with a non-zero uniform value gives " #".
                // An edit count of 7 on an allocated tile may thus read "7 - 0 +".
                if (revision.m_reserved2 != 0)
                    label += " *";
                else if (image.m_tiles[n] != nullptr)
                    label += " +";
                else if (!IsZeroValue(image.m_uniform[n]))
                    label += " #";
                // The cell's corner is mapped but the text is not scaled, so labels keep their
                // size at any zoom and may run over neighbouring cells when zoomed out.
                const TPointD v = ToView(cornerOf(col, row));
                DrawTextBox(font, Utf8ToWString(label), static_cast<int32_t>(std::floor(v.x)) + kEditCountInset,
                            static_cast<int32_t>(std::floor(v.y)) + kEditCountInset);
            }
        }
    });
}

void CViewOverlay::DrawTextBox(const TFontSpec& font, const WString& text, int32_t x, int32_t y)
{
    CImage32& overlay = Overlay();
    // Text starting beyond the right or bottom edge cannot show, so its glyphs are not made. A
    // negative start goes on, as the rest of the text may still reach into the view.
    if (x >= overlay.GetWidth() || y >= overlay.GetHeight())
        return;
    CImage8 glyphs;
    bool hit = false;
    // The glyph image comes first because its size sets the box: 40 x 12 glyphs at (100, 50) get a
    // box at (98, 48) of 44 x 16. The box must be filled before the glyphs are blended over it.
    m_textCache.Draw(font, glyphs, text, hit);
    overlay.FillRect(x - kTextBoxMargin, y - kTextBoxMargin, glyphs.GetWidth() + 2 * kTextBoxMargin,
                     glyphs.GetHeight() + 2 * kTextBoxMargin, TPixel32{kWhite});
    BlendGlyphs(overlay, glyphs, x, y, font.m_color);
}

// ---- symmetry ----

const CSymmetryRuler* CViewOverlay::GetSymmetryForTool() const
{
    const CMangaDoc* doc = m_view->GetDocConst();
    const CToolState* tools = doc->GetToolState();
    const CMangaLayer* current = doc->GetLayer(doc->GetCurrentIndex());
    // Without a tool state or a current layer no ruler can be chosen, and DrawSymmetry takes the
    // null as nothing to draw.
    if (tools == nullptr || current == nullptr)
        return nullptr;
    return tools->GetSymmetryRuler(current->IsPen(), m_view->GetSymmetry());
}

void CViewOverlay::DrawSymmetryLine(double x0, double y0, double x1, double y1, int32_t opacity)
{
    const TPointD a = ToView(TPointD(x0, y0));
    const TPointD b = ToView(TPointD(x1, y1));
    // Both ends move by the same view pixel up and left, so the line keeps its direction and all
    // symmetry marks stay aligned with one another.
    DrawDoubleLine(Overlay(), a.x - 1, a.y - 1, b.x - 1, b.y - 1, kSymmetryColour, kWhite, opacity);
}

void CViewOverlay::DrawSymmetryCross(double x, double y)
{
    // Dividing by the zoom gives a length in document pixels that looks about the same size at
    // different zooms. At UI scale 1 and zoom 0.5, half is 24, which is 12 view pixels; at zoom 5
    // it is floor(2.4) = 2, or 10 view pixels.
    const double half = std::floor(12.0 * GetUIScale() / m_view->GetViewTransform()->GetZoom());
    DrawSymmetryLine(x - half, y, x + half, y, kSymmetryOpacity);
    DrawSymmetryLine(x, y - half, x, y + half, kSymmetryOpacity);
}

void CViewOverlay::DrawMirrorMarks(const CSymmetryRuler& ruler, const TSymmetryPlacement* placing)
{
    // The pointer doubles as the placing flag, so placing may be read only where edit is true.
    const bool edit = placing != nullptr;
    const CMangaDoc* doc = m_view->GetDocConst();
    const double w = doc->GetWidth();
    const double h = doc->GetHeight();
    if (ruler.IsAxisVertical()) {
        if (edit)
            DrawSymmetryLine(w / 2, 0, w / 2, h, kSymmetryFaint);
        // The offset counts from the document's middle. In a document 1000 wide, an offset of 50
        // puts the axis at 550, with the faint middle line at 500 while placing. At offset 0 the
        // two coincide and the axis, drawn second, turns strong.
        const double x = w / 2 + ruler.m_offsetX;
        DrawSymmetryLine(x, 0, x, h, edit && ruler.m_offsetX == 0 ? kSymmetryStrong : kSymmetryOpacity);
    } else if (ruler.IsAxisHorizontal()) {
        if (edit)
            DrawSymmetryLine(0, h / 2, w, h / 2, kSymmetryFaint);
        const double y = h / 2 + ruler.m_offsetY;
        DrawSymmetryLine(0, y, w, y, edit && ruler.m_offsetY == 0 ? kSymmetryStrong : kSymmetryOpacity);
    } else {
        // The axis line cut at the document's sides.
        const double dx = ruler.m_lineX1 - ruler.m_lineX0;
        const double dy = ruler.m_lineY1 - ruler.m_lineY0;
        // The limits start the wrong way round, so an axis that misses the document leaves low
        // above high and is not drawn.
        double low = 1e300;
        double high = -1e300;
        // t runs along the axis, 0 at its first point and 1 at its second. Crossings outside the
        // document are dropped, and the outermost of the rest become the ends. The small tolerance
        // keeps a crossing that rounding has put just past a side. In a 100 x 100 document, an
        // axis through (20, 20) and (40, 40) gives t = -1 and t = 4, hence a line from (0, 0) to
        // (100, 100).
        const auto consider = [&](double t) {
            const double x = ruler.m_lineX0 + t * dx;
            const double y = ruler.m_lineY0 + t * dy;
            if (x >= -1e-6 && x <= w + 1e-6 && y >= -1e-6 && y <= h + 1e-6) {
                low = std::min(low, t);
                high = std::max(high, t);
            }
        };
        // An axis parallel to a pair of sides never crosses them, and the test avoids dividing by
        // zero. If both axis points coincide, nothing is considered and no line appears.
        if (dx != 0) {
            consider(-ruler.m_lineX0 / dx);
            consider((w - ruler.m_lineX0) / dx);
        }
        if (dy != 0) {
            consider(-ruler.m_lineY0 / dy);
            consider((h - ruler.m_lineY0) / dy);
        }
        if (low <= high)
            DrawSymmetryLine(ruler.m_lineX0 + low * dx, ruler.m_lineY0 + low * dy, ruler.m_lineX0 + high * dx,
                             ruler.m_lineY0 + high * dy, kSymmetryOpacity);
        if (edit && placing->m_points.size() == 2)
            DrawSymmetryCross(placing->m_points[0].x, placing->m_points[0].y);
    }
    // A centre at exactly (0, 0) counts as not placed yet.
    if (edit && (placing->m_center.x != 0 || placing->m_center.y != 0))
        DrawSymmetryCross(placing->m_center.x, placing->m_center.y);
}

void CViewOverlay::DrawRotationMarks(const CSymmetryRuler& ruler, bool edit)
{
    const CMangaDoc* doc = m_view->GetDocConst();
    const double w = doc->GetWidth();
    const double h = doc->GetHeight();
    const TPointD c = ruler.GetCenter(doc->GetWidth(), doc->GetHeight());
    const int32_t n = ruler.GetDivisions();
    const bool centred = ruler.m_offsetX == 0 && ruler.m_offsetY == 0;
    for (int32_t i = 0; i < n; ++i) {
        // The angle starts straight up and grows clockwise, as y points down: with four divisions,
        // ray 1 points right. A length of w + h exceeds the document's diagonal, so rays from a
        // centre inside it reach past the border.
        const double phi = 2.0 * kPi * i / n;
        DrawSymmetryLine(c.x, c.y, c.x + (w + h) * std::sin(phi), c.y - (w + h) * std::cos(phi),
                         edit && centred ? kSymmetryStrong : kSymmetryOpacity);
    }
    if (edit) {
        DrawSymmetryLine(w / 2, 0, w / 2, h, kSymmetryFaint);
        DrawSymmetryLine(0, h / 2, w, h / 2, kSymmetryFaint);
    }
}

void CViewOverlay::DrawTilingMarks(const CSymmetryRuler& ruler)
{
    const CMangaDoc* doc = m_view->GetDocConst();
    // The cast keeps the fraction: 1000 pixels in 3 tiles give 333.33, where integer division
    // would let the lines drift from the tile borders.
    const double w = static_cast<double>(doc->GetWidth()) / ruler.m_tilesX;
    const double h = static_cast<double>(doc->GetHeight()) / ruler.m_tilesY;
    // Lines stand at the left edge of each tile column, so none is drawn along the document's
    // right side; the rows likewise leave out the bottom.
    for (int32_t i = 0; i < ruler.m_tilesX; ++i)
        DrawSymmetryLine(i * w, 0, i * w, doc->GetHeight(), kSymmetryOpacity);
    for (int32_t j = 0; j < ruler.m_tilesY; ++j) {
        if (!ruler.IsStaggered()) {
            DrawSymmetryLine(0, j * h, doc->GetWidth(), j * h, kSymmetryOpacity);
            continue;
        }
        // Staggered tiling moves odd columns down by half a tile, so a row's line is drawn in
        // pieces, one per column. With tiles 300 high, column 0 has lines at 0, 300 and 600, and
        // column 1 at 150, 450 and 750.
        for (int32_t c = 0; c < ruler.m_tilesX; ++c) {
            const double y = j * h + ((c & 1) != 0 ? h / 2 : 0.0);
            DrawSymmetryLine(c * w, y, (c + 1) * w, y, kSymmetryOpacity);
        }
    }
}

void CViewOverlay::DrawSymmetry()
{
    const CSymmetryRuler* ruler = GetSymmetryForTool();
    if (ruler == nullptr || ruler->IsOff())
        return;
    const CBrushEnv* env = m_view->GetDocConst()->GetBrushEnv();
    // Without a brush environment the placement falls back to 0, and IsSymmetryPlacing decides
    // whether that counts as placing.
    const uint32_t placement = env != nullptr ? env->GetSymmetryPlacement() : 0;
    const bool edit = IsSymmetryPlacing(placement);
    // The placement record is fetched only while placing. Mirror marks need its points, rotation
    // marks just the flag, and tiling looks the same either way.
    if (ruler->IsMirror())
        DrawMirrorMarks(*ruler, edit ? &m_view->GetSymmetryPlacement(placement) : nullptr);
    else if (ruler->IsRotation())
        DrawRotationMarks(*ruler, edit);
    else if (ruler->IsTiling())
        DrawTilingMarks(*ruler);
}

} // namespace vask
