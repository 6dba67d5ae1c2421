/*
 * Cuts comic frames in two along a line or into a grid of cells, for frames kept as vector objects
 * and for frames kept as layer materials. The line cuts work in two phases: each frame is first
 * planned into a cut structure without being touched, then, if at least one can be cut and the
 * list has room for the new pieces, one undo record is pushed and the plans are applied. The
 * original object becomes the first piece and new ones are inserted for the rest. The entry points
 * that choose between vector and material hold the busy guard for the whole operation, while the
 * functions they call do not take it themselves. Vector line cuts take their gaps from the
 * document settings, material cuts from the brush environment.
 */
#include "_manga/edit/frame_divide.h"

#include "_manga/tool/edit_frame.h"

#include "_manga/brush/brush_env.h"
#include "_manga/core/geometry_d.h"
#include "_manga/core/maths.h"
#include "_manga/core/rect.h"
#include "_manga/document/manga_doc.h"
#include "_manga/tool/edit_frame.h"
#include "_manga/edit/layer_refresh.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/material_list.h"
#include "_manga/layer/vector_list.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace vask {

namespace {

// These are compared with CVectorObject::GetKind; vector objects of other kinds are passed over by
// the divide functions.
const int32_t kPolygonFrameKind = 5;
const int32_t kRectFrameKind = 6;
const char kDivCaption[] = "Div Frame";
const char kDivMaterialCaption[] = "Div Frame (Material)";
// Used by both grid divisions, the material one included.
const char kDivGridCaption[] = "Div Frame (Vector)";

// ---- context ----

CMangaLayer* CurrentLayerOf(CMangaEdit* edit)
{
    // A non-null result also proves that the document exists, which is why callers test the layer
    // and then use GetDoc without a test of its own.
    CMangaDoc* doc = edit->GetDoc();
    return doc != nullptr ? doc->GetLayer(doc->GetCurrentIndex()) : nullptr;
}

// Call this after the last check that can refuse and before the first change, so that a refused
// divide leaves no undo step and the record holds the undivided frames.
void PushDivideRecord(CMangaEdit* edit, CMangaLayer* layer, const char* caption)
{
    if (CMangaUndo* undo = edit->GetUndo())
        undo->PushLayer(*layer, edit->GetDoc()->GetCurrentIndex(), caption);
}

// A gap in pixels: millimetres become trunc(dpi x mm / 25.4).
int32_t GapPixels(int32_t gap, bool inPixels, int32_t dpi)
{
    // The factor 0.1 turns millimetres into the centimetres CmToPixel takes: 5 mm at 600 dpi is
    // 118.1, so 118 pixels.
    return inPixels ? gap : CmToPixel(gap * 0.1, dpi);
}

// The document's frame gaps across and down in pixels.
void GetDocumentGaps(const CMangaDoc& doc, int32_t& across, int32_t& down)
{
    static const CMangaSettings defaults;
    const CMangaSettings* settings = doc.GetSettings() != nullptr ? doc.GetSettings() : &defaults;
    // Here unit 1 means pixels, whereas in the brush environment read by GetToolGaps it is unit 0;
    // the two codings must not be mixed up.
    across = GapPixels(settings->m_frameGapX, settings->m_frameUnit == 1, doc.GetDpi());
    down = GapPixels(settings->m_frameGapY, settings->m_frameUnit == 1, doc.GetDpi());
}

// The divide tool's gaps across and down in pixels.
void GetToolGaps(CMangaEdit* edit, int32_t& across, int32_t& down)
{
    static const CBrushEnv defaults;
    const CBrushEnv* env = edit->GetEnv() != nullptr ? edit->GetEnv() : &defaults;
    const int32_t dpi = edit->GetDoc()->GetDpi();
    // Across and down have a unit each here, unlike the document settings, where one unit serves
    // both.
    across = GapPixels(env->m_divideGapX, env->m_divideUnitX == 0, dpi);
    down = GapPixels(env->m_divideGapY, env->m_divideUnitY == 0, dpi);
}

// A line at exactly 45 degrees counts as horizontal, because the comparison is strict.
bool IsVerticalCut(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    return std::abs(x0 - x1) < std::abs(y0 - y1);
}

// ---- outlines and crossings ----

std::vector<TPointD> RectCorners(const TRect& r)
{
    // The order fixes the edge numbers used by the cuts: 0 top, 1 right, 2 bottom, 3 left. The
    // right and bottom corners lie at x + w and y + h, one past the last pixel.
    return {TPointD(r.x, r.y), TPointD(r.x + r.w, r.y), TPointD(r.x + r.w, r.y + r.h), TPointD(r.x, r.y + r.h)};
}

// Edge i runs from point i to the next; the modulo closes the outline, so the last edge returns to
// point 0.
TLineD OutlineEdge(const std::vector<TPointD>& outline, size_t i)
{
    return TLineD(outline[i], outline[(i + 1) % outline.size()]);
}

// The crossing of line and edge when it lies on both segments, ends included.
bool CrossSegments(const TLineD& line, const TLineD& edge, TPointD& point)
{
    return line.Intersect(edge, point) && line.IsFootInside(point) && edge.IsFootInside(point);
}

// A place where the cutting line meets the outline; edge is the index that OutlineEdge takes.
// FindFrameCrossings leaves toStart and toEnd unset, so vector cuts must not read them.
struct TFrameCrossing {
    TPointD point;
    size_t edge;
    // Material cuts: the gutter's ends on the edge, towards its start and its end.
    TPointD toStart;
    TPointD toEnd;
};

// Crossings come out in ascending edge order, which SplitOutline relies on. As segment ends count,
// a line through a corner is found on both edges that meet there: a diagonal of a rectangle yields
// four crossings, and PlanVectorCut then refuses the frame.
std::vector<TFrameCrossing> FindFrameCrossings(const TLineD& line, const std::vector<TPointD>& outline)
{
    std::vector<TFrameCrossing> crossings;
    for (size_t i = 0; i < outline.size(); ++i) {
        TFrameCrossing c;
        if (CrossSegments(line, OutlineEdge(outline, i), c.point)) {
            c.edge = i;
            crossings.push_back(c);
        }
    }
    return crossings;
}

// +1 when the points run clockwise on the screen (y down), as a rectangle's
// corners do, else -1.
double OutlineWinding(const std::vector<TPointD>& outline)
{
    // This is the shoelace sum, twice the signed area. The corners (0,0), (10,0), (10,10), (0,10)
    // add 0, 100, 100 and 0, giving 200 and so +1. An outline without area also gives +1.
    double area = 0.0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const TPointD& p = outline[i];
        const TPointD& q = outline[(i + 1) % outline.size()];
        area += p.x * q.y - q.x * p.y;
    }
    return area >= 0.0 ? 1.0 : -1.0;
}

double Distance(double x, double y, const TPointD& p)
{
    return std::hypot(p.x - x, p.y - y);
}

// first, the points of [from, to] in outline order, then last.
std::vector<TPointD> JoinPoints(const std::vector<TPointD>& outline, size_t from, size_t to)
{
    // A from beyond to gives an empty list. SplitOutline needs that when the second crossing is on
    // the last edge and no points follow it.
    std::vector<TPointD> points;
    for (size_t i = from; i <= to && i < outline.size(); ++i)
        points.push_back(outline[i]);
    return points;
}

// outline[0..i0], a, b, outline[i1 + 1..] and a', outline[i0 + 1..i1], b'.
void SplitOutline(const std::vector<TPointD>& outline, size_t i0, size_t i1, const TPointD& keepA,
                  const TPointD& keepB, const TPointD& pieceA, const TPointD& pieceB, std::vector<TPointD>& keep,
                  std::vector<TPointD>& piece)
{
    // For a rectangle cut from top to bottom, i0 is 0 and i1 is 2: keep becomes corner 0, a, b,
    // corner 3, and piece becomes a', corner 1, corner 2, b'. Both run in the same direction as
    // the outline. i0 must be less than i1.
    keep = JoinPoints(outline, 0, i0);
    keep.push_back(keepA);
    keep.push_back(keepB);
    const std::vector<TPointD> rest = JoinPoints(outline, i1 + 1, outline.size() - 1);
    keep.insert(keep.end(), rest.begin(), rest.end());
    piece.assign(1, pieceA);
    const std::vector<TPointD> middle = JoinPoints(outline, i0 + 1, i1);
    piece.insert(piece.end(), middle.begin(), middle.end());
    piece.push_back(pieceB);
}

// ---- vector frames ----

// The line cut's gap: half on each side, the odd pixel taken from the piece.
struct TGutter {
    int32_t half;
    int32_t odd;
    bool vertical;
};

// A vertical cut takes the gap across, a horizontal one the gap down.
TGutter MakeGutter(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t across, int32_t down, bool noGap)
{
    TGutter g;
    // The direction also decides which coordinate the straight cuts read, so a slanted line is
    // treated by its dominant axis.
    g.vertical = IsVerticalCut(x0, y0, x1, y1);
    const int32_t gap = g.vertical ? across : down;
    // Half is rounded up and odd holds the surplus. A gap of 5 gives half 3 and odd 1: the first
    // piece ends 3 before the cut and the second starts 2 after it, 5 in total.
    g.odd = gap % 2;
    g.half = noGap ? 0 : (gap + 1) / 2;
    return g;
}

// The plan for one frame. With rectPath the two rectangles are filled in, otherwise the two point
// lists; the other pair stays unset. The frame pointer is kept while pieces are inserted for
// earlier cuts, so inserting must not move existing objects.
struct TVectorCut {
    CVectorObject* frame;
    bool rectPath;
    TRect keepRect;
    TRect pieceRect;
    std::vector<TPointD> keep;
    std::vector<TPointD> piece;
};

// Any kind other than the rectangle yields its point list, so callers check the kind first.
std::vector<TPointD> VectorFrameOutline(const CVectorObject& object)
{
    return object.GetKind() == kRectFrameKind ? RectCorners(object.m_rect) : object.m_points;
}

// The two pieces of a rectangle cut straight at cut.
void CutRectStraight(const TRect& r, int32_t cut, const TGutter& g, TRect& keep, TRect& piece)
{
    // A rectangle from 0 to 100 cut at 40 with a gap of 5 keeps x 0, width 37, and the piece gets
    // x 42, width 58. The piece's width makes up for its shifted start, so its far edge stays at
    // 100.
    if (g.vertical) {
        keep = TRect(r.x, r.y, cut - r.x - g.half, r.h);
        piece = TRect(cut + g.half - g.odd, r.y, r.x + r.w + g.odd - cut - g.half, r.h);
    } else {
        keep = TRect(r.x, r.y, r.w, cut - r.y - g.half);
        piece = TRect(r.x, cut + g.half - g.odd, r.w, r.y + r.h + g.odd - cut - g.half);
    }
}

// Returns false, with the frame untouched, unless the line enters and leaves the outline at two
// edges and both sides of the gutter still meet those same edges. A cut that passes too close to a
// corner is therefore refused.
bool PlanVectorCut(CVectorObject& frame, const TLineD& line, const TGutter& g, TVectorCut& cut)
{
    const std::vector<TPointD> outline = VectorFrameOutline(frame);
    const std::vector<TFrameCrossing> crossings = FindFrameCrossings(line, outline);
    if (crossings.size() != 2)
        return false;
    const TFrameCrossing& h0 = crossings[0];
    const TFrameCrossing& h1 = crossings[1];
    // The sign depends on the direction in which the line was drawn as well as on the winding: if
    // the line's start is nearer the second crossing, the sideways offset has to be reversed.
    double s = Distance(line.x0, line.y0, h0.point) > Distance(line.x0, line.y0, h1.point) ? -1.0 : 1.0;
    // The A-line must lie on the side of outline[0..i0] whatever the winding.
    s *= OutlineWinding(outline);
    TLineD lineA = line;
    lineA.OffsetSideways(g.half * s);
    TLineD lineB = line;
    lineB.OffsetSideways(-g.half * s);
    const TLineD edge0 = OutlineEdge(outline, h0.edge);
    const TLineD edge1 = OutlineEdge(outline, h1.edge);
    TPointD a0, a1, b0, b1;
    if (!CrossSegments(lineA, edge0, a0) || !CrossSegments(lineA, edge1, a1) || !CrossSegments(lineB, edge0, b0) ||
        !CrossSegments(lineB, edge1, b1))
        return false;
    cut.frame = &frame;
    // Equal x or y means the line runs parallel to a side, so both pieces can remain rectangles. A
    // slanted cut turns a rectangle frame into two polygons.
    cut.rectPath = frame.GetKind() == kRectFrameKind && (h0.point.x == h1.point.x || h0.point.y == h1.point.y);
    if (cut.rectPath)
        CutRectStraight(frame.m_rect, TruncToInt32(g.vertical ? h0.point.x : h0.point.y), g, cut.keepRect,
                        cut.pieceRect);
    else
        SplitOutline(outline, h0.edge, h1.edge, a0, a1, b0, b1, cut.keep, cut.piece);
    return true;
}

// Gives object the cut's keep or piece geometry with width.
void ShapeVectorPiece(CVectorObject& object, const TVectorCut& cut, bool piece, int32_t width)
{
    if (cut.rectPath) {
        const TRect& r = piece ? cut.pieceRect : cut.keepRect;
        object.SetRectFrame(r.x, r.y, r.w, r.h, width);
    } else {
        object.SetFrame(piece ? cut.piece : cut.keep, width);
    }
    // The thumbnail shows the old shape until it is rendered again, so this comes after the
    // geometry is set.
    object.ResetThumb();
    object.RenderThumb();
}

void ApplyVectorCut(CVectorList& list, CMangaDoc* doc, const TVectorCut& cut)
{
    CVectorObject& frame = *cut.frame;
    // The width is read before the frame is reshaped and then given to both pieces, so the border
    // stays equally thick on each.
    const int32_t width = frame.m_prop.m_width;
    ShapeVectorPiece(frame, cut, false, width);
    CVectorObject* piece = list.InsertNew(-1);
    if (piece == nullptr)
        return;
    // The document and properties are set before shaping, because ShapeVectorPiece already renders
    // the thumbnail.
    piece->m_doc = doc;
    piece->m_prop = frame.m_prop;
    ShapeVectorPiece(*piece, cut, true, width);
}

// ---- frame materials ----

struct TMaterialCut {
    // As with vector cuts, the pointer must outlive the inserts made for earlier cuts. The four
    // numbers in keep and in piece are left, top, right and bottom, not a position with a size as
    // in TRect.
    CMaterialItem* item;
    bool rectPath;
    double keep[4];
    double piece[4];
    std::vector<TPointD> keepPoints;
    std::vector<TPointD> piecePoints;
};

std::vector<TPointD> MaterialFrameOutline(const CMaterialItem& item)
{
    return item.m_type == CMaterialItem::TYPE_FRAME_RECT ? RectCorners(item.m_param.GetFrameRect())
                                                         : item.m_param.m_polygon;
}

// The crossings of the line with the outline's edges of non-zero length
// whose gutter, half wide along the line's normal, fits on the edge.
std::vector<TFrameCrossing> FindMaterialCrossings(const TLineD& line, const std::vector<TPointD>& outline, int32_t half)
{
    std::vector<TFrameCrossing> crossings;
    const double lx = line.x1 - line.x0;
    const double ly = line.y1 - line.y0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const TLineD edge = OutlineEdge(outline, i);
        const double ex = edge.x1 - edge.x0;
        const double ey = edge.y1 - edge.y0;
        const double edgeLength = std::hypot(ex, ey);
        TFrameCrossing c;
        // Zero-length edges are skipped because the edge length is a divisor below. The line's own
        // length is one too; DivideFramesByLine turns away equal end points before coming here.
        if (edgeLength == 0.0 || !CrossSegments(line, edge, c.point))
            continue;
        // Rounding can push the quotient slightly past 1 for nearly parallel directions, and acos
        // would then return NaN.
        const double cosine = std::clamp((lx * ex + ly * ey) / (std::hypot(lx, ly) * edgeLength), -1.0, 1.0);
        const double sine = std::sin(std::acos(cosine));
        // Measured along a slanted edge the gutter is longer than across it: with half 3 and a
        // crossing at 30 degrees the sine is 0.5, so each end lies 6 from the crossing; at a right
        // angle it is 3.
        const double along = sine == 0.0 ? half : half / sine;
        const double ux = ex / edgeLength;
        const double uy = ey / edgeLength;
        c.toStart = TPointD(c.point.x - along * ux, c.point.y - along * uy);
        c.toEnd = TPointD(c.point.x + along * ux, c.point.y + along * uy);
        // A crossing whose gutter runs off its edge is dropped rather than shortened. That leaves
        // fewer than two crossings on a simple cut, and PlanMaterialCut refuses the frame.
        if (!edge.IsFootInside(c.toStart) || !edge.IsFootInside(c.toEnd))
            continue;
        c.edge = i;
        crossings.push_back(c);
    }
    return crossings;
}

bool PlanMaterialCut(CMaterialItem& item, const TLineD& line, const TGutter& g, TMaterialCut& cut)
{
    const std::vector<TPointD> outline = MaterialFrameOutline(item);
    const std::vector<TFrameCrossing> crossings = FindMaterialCrossings(line, outline, g.half);
    if (crossings.size() != 2)
        return false;
    const TFrameCrossing& c0 = crossings[0];
    const TFrameCrossing& c1 = crossings[1];
    cut.item = &item;
    cut.rectPath = item.m_type == CMaterialItem::TYPE_FRAME_RECT &&
                   (c0.point.x == c1.point.x || c0.point.y == c1.point.y);
    if (!cut.rectPath) {
        // No winding test is needed here. Following the outline, the kept part stops at the
        // gutter's near end on the first edge and resumes at its far end on the second; the piece
        // takes the two remaining ends.
        SplitOutline(outline, c0.edge, c1.edge, c0.toStart, c1.toEnd, c0.toEnd, c1.toStart, cut.keepPoints,
                     cut.piecePoints);
        return true;
    }
    const TRect r = item.m_param.GetFrameRect();
    // The cut position is truncated to a whole pixel, so the straight pieces get whole-pixel sides
    // along the gutter. With a cut at 40 and a gap of 5, keep ends at 37 and piece starts at 42.
    const int32_t at = TruncToInt32(g.vertical ? c0.point.x : c0.point.y);
    const double right = r.x + r.w;
    const double bottom = r.y + r.h;
    if (g.vertical) {
        const double keep[4] = {double(r.x), double(r.y), double(at - g.half), bottom};
        const double piece[4] = {double(at + g.half - g.odd), double(r.y), right, bottom};
        std::copy(keep, keep + 4, cut.keep);
        std::copy(piece, piece + 4, cut.piece);
    } else {
        const double keep[4] = {double(r.x), double(r.y), right, double(at - g.half)};
        const double piece[4] = {double(r.x), double(at + g.half - g.odd), right, bottom};
        std::copy(keep, keep + 4, cut.keep);
        std::copy(piece, piece + 4, cut.piece);
    }
    return true;
}

void SetFrameCorners(TMaterialParam& param, const double (&corners)[4])
{
    param.m_x0 = corners[0];
    param.m_y0 = corners[1];
    param.m_x1 = corners[2];
    param.m_y1 = corners[3];
}

void ApplyMaterialCut(CMaterialList& list, const TMaterialCut& cut)
{
    CMaterialItem& item = *cut.item;
    // The new piece starts from default parameters and takes over just the frame's colour and
    // width.
    TMaterialParam param;
    param.m_frameColor = item.m_param.m_frameColor;
    param.m_frameWidth = item.m_param.m_frameWidth;
    if (cut.rectPath) {
        // The existing item is changed in place and stays where it is in the list, while the piece
        // is added at the end.
        SetFrameCorners(item.m_param, cut.keep);
        SetFrameCorners(param, cut.piece);
        list.Insert(list.GetCount(), param, true, false);
        return;
    }
    item.m_param.m_polygon = cut.keepPoints;
    // The item may have been a rectangle until now; without the new type its outline would still
    // be read from the old corners.
    item.m_type = CMaterialItem::TYPE_FRAME_POLYGON;
    item.RoundFrame();
    param.m_polygon = cut.piecePoints;
    const int32_t before = list.GetCount();
    list.Insert(before, param, false, false);
    // The last item is the new piece only if the list has grown. Without this test a failed insert
    // would round some unrelated item.
    if (list.GetCount() > before)
        list.GetItem(list.GetCount() - 1)->RoundFrame();
}

// ---- grids ----

struct TGridCells {
    TRect frame;
    int32_t rows;
    int32_t columns;
    int32_t gapX;
    int32_t gapY;
    int32_t cellW;
    int32_t cellH;

    TRect Cell(int32_t r, int32_t c) const
    {
        return TRect(frame.x + c * (cellW + gapX), frame.y + r * (cellH + gapY), cellW, cellH);
    }
};

// False unless rows and columns are positive and the cells at least one pixel.
bool PlanGrid(const TRect& frame, int32_t rows, int32_t columns, int32_t gapX, int32_t gapY, TGridCells& grid)
{
    // Tested first because both numbers are divisors below.
    if (rows <= 0 || columns <= 0)
        return false;
    // The gaps between cells come off before the division: width 100, 3 columns and gap 5 give
    // (100 - 10) / 3 = 30, with cells at 0, 35 and 70. The remainder is dropped, so at width 101
    // the cells are still 30 wide and one pixel at the right stays uncovered.
    grid = TGridCells{frame, rows, columns, gapX, gapY, (frame.w + (1 - columns) * gapX) / columns,
                      (frame.h + (1 - rows) * gapY) / rows};
    return grid.cellW > 0 && grid.cellH > 0;
}

// The sum is made in 64 bits because rows times columns can exceed 32 bits; 65536 by 65536 would
// wrap to 0 and seem to fit. Pieces counts the additional items, as the original is reused.
template <class TItem>
bool HasRoomFor(const TMarkedList<TItem>& list, int64_t pieces)
{
    return list.GetCount() + pieces <= TMarkedList<TItem>::kCapacity;
}

} // namespace

bool DivideFramesByLine(CMangaEdit* edit, int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool noGap)
{
    // The guard must be a named local, so that the edit context stays held until the chosen
    // function has returned.
    const CEditBusyGuard busy(edit);
    if (!busy.IsHeld() || (x0 == x1 && y0 == y1))
        return false;
    CMangaLayer* layer = CurrentLayerOf(edit);
    if (layer == nullptr)
        return false;
    if (layer->IsVector())
        return DivideVectorFramesByLine(edit, x0, y0, x1, y1, noGap);
    // noGap is not passed on: material cuts always use the tool's gaps.
    return DivideMaterialFramesByLine(edit, x0, y0, x1, y1);
}

bool DivideVectorFramesByLine(CMangaEdit* edit, int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool noGap)
{
    CommitLiquify(edit);
    CMangaLayer* layer = CurrentLayerOf(edit);
    if (layer == nullptr)
        return false;
    CMangaDoc* doc = edit->GetDoc();
    int32_t across = 0;
    int32_t down = 0;
    GetDocumentGaps(*doc, across, down);
    const TGutter g = MakeGutter(x0, y0, x1, y1, across, down, noGap);
    TLineD line;
    line.Set(x0, y0, x1, y1);
    CVectorList& list = layer->GetVectorList();
    std::vector<TVectorCut> cuts;
    // Planning runs over the list before anything is inserted, so new pieces are not examined
    // again in the same pass.
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        CVectorObject* object = list.GetItem(i);
        TVectorCut cut;
        if ((object->GetKind() == kRectFrameKind || object->GetKind() == kPolygonFrameKind) &&
            PlanVectorCut(*object, line, g, cut))
            cuts.push_back(cut);
    }
    // Each cut adds one object. If they do not all fit, none is made, so a full list never ends up
    // half divided.
    const bool cutting = !cuts.empty() && HasRoomFor(list, static_cast<int64_t>(cuts.size()));
    // Nothing divided leaves the document as it was, unmarked.
    if (!cutting)
        return false;
    PushDivideRecord(edit, layer, kDivCaption);
    for (const TVectorCut& cut : cuts)
        ApplyVectorCut(list, doc, cut);
    UpdateVectorLayer(edit, layer, nullptr);
    return true;
}

bool DivideMaterialFramesByLine(CMangaEdit* edit, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    CommitLiquify(edit);
    CMangaLayer* layer = CurrentLayerOf(edit);
    if (layer == nullptr)
        return false;
    int32_t across = 0;
    int32_t down = 0;
    GetToolGaps(edit, across, down);
    // The last argument is noGap, fixed to false for materials.
    const TGutter g = MakeGutter(x0, y0, x1, y1, across, down, false);
    TLineD line;
    line.Set(x0, y0, x1, y1);
    CMaterialList& list = layer->GetMaterials();
    std::vector<TMaterialCut> cuts;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        CMaterialItem* item = list.GetItem(i);
        TMaterialCut cut;
        if ((item->m_type == CMaterialItem::TYPE_FRAME_RECT || item->m_type == CMaterialItem::TYPE_FRAME_POLYGON) &&
            PlanMaterialCut(*item, line, g, cut))
            cuts.push_back(cut);
    }
    const bool cutting = !cuts.empty() && HasRoomFor(list, static_cast<int64_t>(cuts.size()));
    if (!cutting)
        return false;
    PushDivideRecord(edit, layer, kDivMaterialCaption);
    for (const TMaterialCut& cut : cuts)
        ApplyMaterialCut(list, cut);
    // The compositor draws the materials from their cache alone: redraw it.
    list.Update();
    UpdateVectorLayer(edit, layer, nullptr);
    return true;
}

bool DivideFrameGrid(CMangaEdit* edit, int32_t px, int32_t py, int32_t rows, int32_t columns, int32_t gapX,
                     int32_t gapY, bool gapInPixels)
{
    const CEditBusyGuard busy(edit);
    if (!busy.IsHeld())
        return false;
    CMangaLayer* layer = CurrentLayerOf(edit);
    if (layer == nullptr)
        return false;
    if (layer->IsVector())
        return DivideVectorFrameGrid(edit, px, py, rows, columns, gapX, gapY, gapInPixels);
    // The point and the gaps given are not used for materials. That division works on the list's
    // current item, with the gaps of the brush environment.
    return DivideMaterialFrameGrid(edit, rows, columns);
}

bool DivideVectorFrameGrid(CMangaEdit* edit, int32_t px, int32_t py, int32_t rows, int32_t columns, int32_t gapX,
                           int32_t gapY, bool gapInPixels)
{
    int32_t index = -1;
    if (!FindRectFrameAt(edit, px, py, index))
        return false;
    CMangaDoc* doc = edit->GetDoc();
    CMangaLayer* layer = CurrentLayerOf(edit);
    CVectorList& list = layer->GetVectorList();
    CVectorObject* frame = list.GetItem(index);
    TGridCells grid;
    // The room asked for is one less than the number of cells, since the frame itself becomes the
    // first cell. Three rows of four columns need 11 new objects.
    if (!PlanGrid(frame->m_rect, rows, columns, GapPixels(gapX, gapInPixels, doc->GetDpi()),
                  GapPixels(gapY, gapInPixels, doc->GetDpi()), grid) ||
        !HasRoomFor(list, int64_t(rows) * columns - 1))
        return false;
    PushDivideRecord(edit, layer, kDivGridCaption);
    const int32_t width = frame->m_prop.m_width;
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) {
            const TRect cell = grid.Cell(r, c);
            CVectorObject* object = frame;
            // The first cell reuses the frame. Later ones copy its properties when it is already
            // shrunk, which does no harm because each gets its own rectangle right after.
            if (r != 0 || c != 0) {
                object = list.InsertNew(index);
                object->CopyFrom(*frame, doc);
            }
            object->SetRectFrame(cell.x, cell.y, cell.w, cell.h, width);
            object->ResetThumb();
            object->RenderThumb();
        }
    }
    UpdateVectorLayer(edit, layer, nullptr);
    return true;
}

bool DivideMaterialFrameGrid(CMangaEdit* edit, int32_t rows, int32_t columns)
{
    CommitLiquify(edit);
    CMangaLayer* layer = CurrentLayerOf(edit);
    if (layer == nullptr)
        return false;
    CMaterialList& list = layer->GetMaterials();
    // The target is the current material, not one found by position; it must be a rectangle frame,
    // so polygons are refused.
    const int32_t index = list.m_current;
    CMaterialItem* item = list.GetItem(index);
    if (item == nullptr || item->m_type != CMaterialItem::TYPE_FRAME_RECT)
        return false;
    int32_t gapX = 0;
    int32_t gapY = 0;
    GetToolGaps(edit, gapX, gapY);
    TGridCells grid;
    if (!PlanGrid(item->m_param.GetFrameRect(), rows, columns, gapX, gapY, grid) ||
        !HasRoomFor(list, int64_t(rows) * columns - 1))
        return false;
    PushDivideRecord(edit, layer, kDivGridCaption);
    // Copied before the loop, so that colour and width do not depend on the item once the list
    // starts to change.
    const TMaterialParam source = item->m_param;
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) {
            CMaterialItem* cellItem = item;
            if (r != 0 || c != 0) {
                // Inserting at index puts the new item where GetItem then fetches it. The original
                // was already given its cell in the first pass, so its pointer is no longer used
                // after an insert.
                list.Insert(index, TMaterialParam(), true, false);
                cellItem = list.GetItem(index);
                cellItem->m_param.m_frameColor = source.m_frameColor;
                cellItem->m_param.m_frameWidth = source.m_frameWidth;
            }
            const TRect cell = grid.Cell(r, c);
            // Materials store opposite corners, so the cell's size is added to its position.
            const double corners[4] = {double(cell.x), double(cell.y), double(cell.x + cell.w),
                                       double(cell.y + cell.h)};
            SetFrameCorners(cellItem->m_param, corners);
        }
    }
    // As after a line cut, the cached drawing of the materials has to be rebuilt before the layer
    // is refreshed.
    list.Update();
    UpdateVectorLayer(edit, layer, nullptr);
    return true;
}

bool FindRectFrameAt(CMangaEdit* edit, int32_t px, int32_t py, int32_t& index)
{
    // Callers may rely on -1 whenever the result is false.
    index = -1;
    CMangaLayer* layer = CurrentLayerOf(edit);
    if (layer == nullptr || !layer->IsVector())
        return false;
    const CVectorList& list = layer->GetVectorList();
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        const CVectorObject* object = list.GetItem(i);
        // Polygon frames are not considered, and where rectangles overlap the one with the lowest
        // index is taken.
        if (object->GetKind() == kRectFrameKind && object->m_rect.Contains(px, py)) {
            index = i;
            return true;
        }
    }
    return false;
}

bool SplitRectFrameAt(CMangaEdit* edit, int32_t px, int32_t py, bool horizontal)
{
    const CEditBusyGuard busy(edit);
    if (!busy.IsHeld())
        return false;
    CommitLiquify(edit);
    int32_t index = -1;
    if (!FindRectFrameAt(edit, px, py, index))
        return false;
    CMangaDoc* doc = edit->GetDoc();
    CMangaLayer* layer = CurrentLayerOf(edit);
    CVectorList& list = layer->GetVectorList();
    CVectorObject* frame = list.GetItem(index);
    static const CMangaSettings defaults;
    const CMangaSettings* settings = doc->GetSettings() != nullptr ? doc->GetSettings() : &defaults;
    int32_t gapX = 0;
    int32_t gapY = 0;
    GetDocumentGaps(*doc, gapX, gapY);
    const bool pixels = settings->m_frameUnit == 1;
    const TRect r = frame->m_rect;
    const int32_t lw = frame->m_prop.m_width;
    const int32_t gap = horizontal ? gapY : gapX;
    // Rounded down here, whereas MakeGutter rounds up; the odd pixel is dealt with at keep below.
    const int32_t half = gap / 2;
    const int32_t at = horizontal ? py - r.y : px - r.x;
    const int32_t rest = horizontal ? r.y + r.h - py : r.x + r.w - px;
    // Each side must keep more than twice the border width after losing half the gap. With gap 5
    // and width 3, a point 8 pixels from the edge is refused (8 - 2 - 6 = 0) and 9 is accepted.
    if (at - half - 2 * lw <= 0 || rest - half - 2 * lw <= 0 || !HasRoomFor(list, 1))
        return false;
    PushDivideRecord(edit, layer, kDivCaption);
    // For a frame from 0 to 100 split at 40 with a gap of 5 pixels, half is 2 and keep is 37; the
    // copy starts at 42 and is 58 wide, so it still ends at 100. For gaps set in millimetres the
    // odd pixel is not taken off, and keep would be 38.
    const int32_t keep = at - half - (pixels && gap % 2 != 0 ? 1 : 0);
    if (horizontal)
        frame->SetRectFrame(r.x, r.y, r.w, keep, lw);
    else
        frame->SetRectFrame(r.x, r.y, keep, r.h, lw);
    CVectorObject* copy = list.InsertNew(index);
    // The copy takes the properties of the already shortened frame; its own rectangle, worked out
    // from the saved r, must therefore be set afterwards.
    copy->CopyFrom(*frame, doc);
    if (horizontal)
        copy->SetRectFrame(r.x, py + half, r.w, rest - half, lw);
    else
        copy->SetRectFrame(px + half, r.y, rest - half, r.h, lw);
    frame->ResetThumb();
    frame->RenderThumb();
    UpdateVectorLayer(edit, layer, copy);
    return true;
}

} // namespace vask
