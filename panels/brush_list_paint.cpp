// Painting of the brush list: group headers, simple and thumbnail rows, the
// edit icon and the drag feedback.
#include "panels/brush_list_view.h"

#include "_manga/pixel/global_options.h"
#include "_manga/core/lexical.h"
#include "_manga/core/ui_scale.h"
#include "_manga/pixel/paint_context.h"
#include "_manga/raster/line_draw.h"
#include "_manga/raster/list_draw.h"
#include "_manga/raster/polygon_raster.h"
#include "text/core_text.h"

#include <cmath>

namespace vask {

namespace {

const uint32_t kLineColor = 0xFF808080u;
const uint32_t kHeaderColor = 0xFFDBDBDBu;
const uint32_t kSelectColor = 0xFF80C4F7u;
const uint32_t kDropFrame = 0xFF0000FFu;
// Before UI scaling: the callers pass it through ScaleUI.
const int32_t kGroupIndent = 20;

void BlendIcon(CImage32& row, int32_t x, int32_t y, const CImage32& icon, uint8_t opacity)
{
    TPaintContext32 ctx(PAINT_NORMAL);
    ctx.m_opacity = opacity;
    row.BltAll(ctx, x, y, icon);
}

// The red of a size changed from the brush's own, 3:1 at least against the
// row: dark on the selection (light in either style), pale on the dark
// style's plain rows.
uint32_t ChangedSizeColor(bool selected)
{
    if (selected)
        return 0xFF900000u;
    return IsDarkTheme() ? 0xFFFFA8A8u : 0xFFFF0000u;
}

} // namespace

// Puts three corners on a circle of radius r, 120 degrees apart, the first one at the angle theta.
// Theta 0 points up and grows clockwise, because y runs downwards and the cosine is subtracted.
// With r = 5 and theta = pi/2 the first corner is (cx + 5, cy), so the mark points right; pi turns
// it down.
void DrawTriangleMark(CImage32& image, double cx, double cy, double r, double theta, uint32_t color,
                      uint32_t opacity)
{
    TPolygonPoints points;
    for (int k = 0; k < 3; ++k) {
        const double a = theta + k * 2.0 * M_PI / 3.0;
        points.push_back(TPointD(cx + r * std::sin(a), cy - r * std::cos(a)));
    }
    FillPolygon(TRasterParam(true), image, points, TPixel32{color}, opacity);
}

void CBrushListView::Paint(QPainter* painter)
{
    m_view.Fill(TPixel32{GetListLineColor()});
    // The thumbnail rows refill this list while they are painted, so after a pass it names just
    // the rows that pass drew.
    m_requests.clear();
    if (m_groups && m_brushes) {
        const int32_t h = GetRowHeight();
        // Scrolling moves the start above the view. With a scroll value of 30 and rows of 20 the
        // first header lies at -30, out of sight, and the second row at -10 is cut by the edge.
        int32_t y = -ScrollValue();
        for (size_t g = 0; g < m_groups->size(); ++g) {
            if (m_view.IntersectsRect(0, y, m_view.m_width, h))
                PaintGroupHeader(static_cast<int32_t>(g), y);
            // The position advances for a header that was skipped too, otherwise the rows below it
            // would slide up.
            y += h;
            if ((*m_groups)[g].m_expand)
                PaintGroupBrushes(static_cast<int32_t>(g), ScaleUI(kGroupIndent), y);
        }
        // Brushes of group -1 belong to no header; they follow the last group without an indent.
        PaintGroupBrushes(-1, 0, y);
    }
    m_view.PixelOperation(1, 0xFF000000u);
    // Has to come after the rows, as it lightens what is already drawn and puts the dragged row on
    // top.
    PaintDragFeedback();
    m_view.DrawAt(painter, 0, m_top);
}

// Takes y by reference and leaves it just below the group's last row, where the caller goes on
// with the next header. Rows that PaintRow rejects as out of view still count.
void CBrushListView::PaintGroupBrushes(int32_t group, int32_t indent, int32_t& y)
{
    const int32_t h = GetRowHeight();
    for (int b : GetGroupBrushes(group)) {
        PaintRow(b, indent, y, b == CurrentIndex(), b == m_hoverBrush);
        y += h;
    }
}

void CBrushListView::PaintGroupHeader(int32_t group, int32_t y)
{
    const int32_t w = m_view.m_width;
    const int32_t h = GetRowHeight();
    const TBrushGroup& state = (*m_groups)[group];
    const size_t count = GetGroupBrushes(group).size();
    CImage32 row(w, h);
    row.Fill(TPixel32{kHeaderColor});
    if (m_hoverOnGroup && m_hoverIndex == group)
        row.BlendRect(0, 0, w, h, TPixel32{kSelectColor}, 32);
    const double theta = state.m_expand ? M_PI : M_PI / 2.0;
    // An empty group's mark is nearly invisible, in step with MousePress, which doesn't open or
    // close such a group.
    DrawTriangleMark(row, ScaleUI(20) / 2, h / 2, ScaleUI(20) / 4, theta, 0xFF000000u, count > 0 ? 255 : 32);
    // One pixel taller than the row, so the bottom edge falls outside it and the next row's top
    // edge serves as the dividing line. PaintRow does the same.
    DrawRectOutline(row, 0, 0, w, h + 1, TPixel32{kLineColor}, 255);
    WString label = state.m_name;
    if (count > 0)
        label += u" [" + IntToWStr(static_cast<int>(count)) + u"]";
    const int32_t textHeight = (ScaleUI(20) / 3) * 2;
    m_font.SetBold(false);
    m_font.SetHeight(textHeight);
    m_font.SetColor(0xFF000000u);
    TRect out;
    m_font.DrawTextToImage(row, label, ScaleUI(24), h / 2 - textHeight / 2 + 1, out, true);
    m_view.CopyAt(0, y, row);
}

// Draws into an image of the row's own size and copies that into the view at the end. The
// Paint*Row helpers therefore use x positions counted from the row's left edge, and anything
// measured in the view must have the indent subtracted first.
void CBrushListView::PaintRow(int32_t index, int32_t indent, int32_t y, bool selected, bool hovered)
{
    const int32_t w = m_view.m_width - indent;
    const int32_t h = GetRowHeight();
    if (w <= 0 || !m_view.IntersectsRect(indent, y, w, h))
        return;
    const CBrushInfo& brush = (*m_brushes)[index];
    CImage32 row(w, h);
    row.Fill(TPixel32{GetListBgColor()});
    if (selected)
        FillListSelection(row, 0, 0, w, h, true);
    else if (hovered)
        FillListHover(row, 0, 0, w, h);
    if (m_displayMode == 1)
        PaintThumbRow(row, brush, indent, selected);
    else
        PaintSimpleRow(row, brush, selected);
    DrawRectOutline(row, 0, 0, w, h + 1, TPixel32{kLineColor}, 255);
    DrawEditIcon(row, indent, selected, hovered);
    m_view.CopyAt(indent, y, row);
}

void CBrushListView::DrawTypeSquare(CImage32& row, int32_t x, int32_t y, int32_t side, int32_t type)
{
    row.BlendRect(x, y, side, side, TPixel32{GetBrushTypeColor(type)}, 255);
    DrawRectOutlines(row, x, y, side, side, TPixel32{0xFF000000u}, 128, GetUIScaleInt());
}

WString CBrushListView::RowLabel(const CBrushInfo& brush) const
{
    WString label = brush.m_name;
    if (brush.m_blend != 1)
        label += u" [" + GetBlendModeText(brush.m_blend) + u"]";
    return label;
}

void CBrushListView::PaintSimpleRow(CImage32& row, const CBrushInfo& brush, bool selected)
{
    const int32_t h = GetRowHeight();
    const int32_t s = static_cast<int32_t>(h * 0.7);
    const int32_t a = h / 2 - s / 2;
    DrawTypeSquare(row, a, a, s, brush.m_type);
    const uint32_t textColor = (selected ? GetListSelectionTextColor() : GetListTextColor()).m_v;
    m_font.SetBold(selected);
    m_font.SetHeight((h / 3) * 2);
    // Just the number turns red when the current size differs from the brush's own; the name keeps
    // the normal text colour.
    m_font.SetColor(brush.m_curR != brush.m_R ? ChangedSizeColor(selected) : textColor);
    TRect out;
    m_font.DrawTextToImage(row, BrushSizeText(brush.m_curR), ScaleUI(22), ScaleUI(5), out, true);
    m_font.SetColor(textColor);
    m_font.DrawTextToImage(row, RowLabel(brush), ScaleUI(54), ScaleUI(5), out, true);
}

void CBrushListView::PaintThumbRow(CImage32& row, const CBrushInfo& brush, int32_t indent, bool selected)
{
    const TBrushThumbLookup thumb = FindThumb(brush, false);
    if (thumb.m_image)
        row.BltAll(TPaintContext32(PAINT_NORMAL), 0, 0, *thumb.m_image);
    // Queued whether or not a picture was found, with the time of painting. The entry holds the
    // address of the list's element, so it must not be used after the brush vector has been
    // changed.
    m_requests.push_back(BrushThumbRequest{&brush, m_clock()});

    WString label = RowLabel(brush) + u" <" + BrushSizeText(brush.m_curR) + u">";
    if (IsDebugLayer())
        label += u" uid " + IntToWStr(brush.GetId()) + u", cidx " + IntToWStr(thumb.m_slot);
    const int32_t h = GetRowHeight();
    const int32_t textHeight = static_cast<int32_t>(h * 0.35);
    m_font.SetBold(selected);
    m_font.SetHeight(textHeight);
    m_font.SetColor(GetListTextColor().m_v);
    TRect box;
    // This call is made for the size of the text in box: the label is right-aligned and its
    // backing has to be painted before the text itself.
    m_font.DrawTextToImage(row, label, 0, 0, box, false);
    const int32_t tx = IconColumn() - box.w - indent - ScaleUI(10);
    const int32_t ty = h - textHeight - ScaleUI(2);
    const int32_t grow = ScaleUI(2);
    if (IsDarkTheme())
        row.BlendRect(box.x + tx - grow, box.y + ty - grow, box.w + 2 * grow, box.h + 2 * grow, TPixel32{0xFF000000u}, 64);
    else
        row.BlendRect(box.x + tx - grow, box.y + ty - grow, box.w + 2 * grow, box.h + 2 * grow, TPixel32{0xFFFFFFFFu}, 196);
    m_font.DrawTextToImage(row, label, tx, ty, box, true);
    // The square is as wide as the text is high, so stepping back 1.35 times that height leaves a
    // gap before the label. With a text height of 12 the step is 16 and the gap 4.
    if (brush.m_type != kBrushUnified)
        DrawTypeSquare(row, tx - static_cast<int32_t>(textHeight * 1.35), ty, textHeight, brush.m_type);
}

void CBrushListView::DrawEditIcon(CImage32& row, int32_t indent, bool selected, bool hovered)
{
    if (!m_editIcon || !(selected || hovered))
        return;
    // The mouse position and IconColumn are both in view coordinates, so they compare directly;
    // only the drawing position below needs the indent taken off. With the column at 180 and an
    // indent of 20 the icon starts at 160 in the row.
    const bool hot = m_lastX >= IconColumn();
    const int32_t x = IconColumn() - indent;
    const int32_t y = GetRowHeight() / 2 - m_editIcon->m_height / 2 + 1;
    // On a row both selected and hovered the faint icon goes down first and the stronger one over
    // it.
    if (hovered && hot)
        BlendIcon(row, x, y, *m_editIcon, 96);
    if (selected)
        BlendIcon(row, x, y, *m_editIcon, hot ? 255 : 210);
}

// Finds the row under the mouse, lightens the list unless that row is the pressed brush itself,
// and, once IsDrop holds, draws the pressed brush there as a selected row in a two-pixel frame.
// GetRowOf reads its argument as a group or a brush by m_hoverOnGroup, which is why the two
// branches pass different indices.
void CBrushListView::PaintDragFeedback()
{
    const int32_t p = m_pressedIndex;
    const int32_t t = m_hoverBrush;
    int32_t target = -1;
    if (m_hoverOnGroup && m_hoverIndex != -1) {
        if (!m_pressed)
            return;
        target = GetRowOf(m_hoverIndex);
    } else {
        if (!m_pressed || t == -1)
            return;
        target = GetRowOf(t);
    }
    if (t != p)
        m_view.BlendAll(TPixel32{0xFFFFFFFFu}, 128);
    if (!IsDrop() || !m_brushes || p < 0 || p >= static_cast<int32_t>(m_brushes->size()))
        return;
    const int32_t h = GetRowHeight();
    const int32_t x = (*m_brushes)[p].m_group == -1 ? 0 : ScaleUI(kGroupIndent);
    // Turns the row number into a view position: row 3 at height 20 and scroll value 10 gives 50.
    const int32_t y = target * h - ScrollValue();
    PaintRow(p, x, y, true, false);
    DrawRectOutline(m_view, x, y, m_view.m_width, h, TPixel32{kDropFrame}, 255);
    DrawRectOutline(m_view, x + 1, y + 1, m_view.m_width - 2, h - 2, TPixel32{kDropFrame}, 255);
}

} // namespace vask
