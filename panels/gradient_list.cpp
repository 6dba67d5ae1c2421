/*
 * Keeps the state of the gradient list and paints from it: the mouse methods record press, pointer
 * and selection, a release may reorder the list, and Paint draws the visible rows with the
 * selection frame or the dragged row on top. The gradients and the scroll bar are borrowed through
 * SetSource. A cached thumbnail is known by its row number alone, so ClearCache must follow any
 * change of the list, of a gradient or of the two colours. Resize must run again when the row
 * count changes, since it sets the scroll range.
 */
#include "panels/gradient_list.h"

#include "_manga/brush/brush_env.h"
#include "_manga/core/rect.h"
#include "_manga/core/ui_scale.h"
#include "_manga/image/gradient_render.h"
#include "_manga/image/gradient_shape.h"
#include "_manga/pixel/pixel.h"
#include "_manga/raster/line_draw.h"
#include "_manga/raster/list_draw.h"
#include "controls/scroll_helpers.h"

#include <QScrollBar>

#include <algorithm>
#include <cstdlib>

namespace vask {

namespace {

const TPixel32 kRowLine{0xFF404040u};
const TPixel32 kWhite{0xFFFFFFFFu};

} // namespace

CGradientList::CGradientList()
{
    // One slot from the start, in step with m_slotCount, so that StoreRow has somewhere to write
    // even before the first Resize.
    m_slotValid.assign(1, 0);
    m_slotRows.assign(1, 0);
    m_slotImages.resize(1);
    m_slotAges.assign(1, 0);
}

int32_t CGradientList::RowHeight()
{
    return ScaleUI(30);
}

void CGradientList::SetSource(std::vector<CGradient>* gradients, QScrollBar* scrollBar)
{
    // Both objects must outlive their use here. The vector may grow or shrink, since no pointer to
    // an element is kept.
    m_gradients = gradients;
    m_scrollBar = scrollBar;
}

int CGradientList::Count() const
{
    return m_gradients != nullptr ? static_cast<int>(m_gradients->size()) : 0;
}

int32_t CGradientList::ScrollOffset() const
{
    return m_scrollBar != nullptr ? GetSliderValue(m_scrollBar) : 0;
}

void CGradientList::SetCurrent(int row)
{
    if (row >= 0 && row < Count())
        m_selected = row;
}

int CGradientList::RowAtPointer() const
{
    const int row = (m_pointerY + ScrollOffset()) / RowHeight();
    // The sign is tested on the sum because integer division rounds toward zero: -5 / 30 is 0 and
    // would pass for row 0.
    return m_pointerY + ScrollOffset() >= 0 && row < Count() ? row : -1;
}

void CGradientList::MousePress(int32_t x, int32_t y)
{
    // A press above or below the rows keeps the selection and counts as a press on the selected
    // row.
    int row = (y + ScrollOffset()) / RowHeight();
    if (y + ScrollOffset() >= 0 && row < Count())
        m_selected = row;
    else
        row = m_selected;
    m_pointerX = m_pressX = x;
    m_pointerY = m_pressY = y;
    m_pressed = row;
    m_dragging = false;
}

void CGradientList::MouseMove(int32_t x, int32_t y)
{
    m_pointerX = x;
    m_pointerY = y;
    // Only vertical travel counts, judged anew at each move: with 30-pixel rows a drag begins 10
    // pixels from the press and stops being one if the pointer comes back closer.
    m_dragging = m_pressed != -1 && std::abs(y - m_pressY) >= RowHeight() / 3;
}

void CGradientList::MouseRelease(int32_t x, int32_t y)
{
    m_pointerX = x;
    m_pointerY = y;
    const int target = RowAtPointer();
    const int n = m_pressed;
    if (m_dragging && n >= 0 && n < Count() && target != -1 && target != n) {
        // Erasing a row above the target shifts the target up by one. Moving row 1 onto row 3
        // erases 1, so old row 3 is now row 2, and inserting at 2 lands just above it; moving row
        // 3 onto row 1 inserts at 1 unchanged.
        const int destination = n < target ? target - 1 : target;
        CGradient moved = (*m_gradients)[static_cast<size_t>(n)];
        m_gradients->erase(m_gradients->begin() + n);
        m_gradients->insert(m_gradients->begin() + destination, moved);
        ClearCache();
        m_selected = destination;
    }
    m_pressed = -1;
    m_dragging = false;
}

void CGradientList::Resize(int32_t width, int32_t height)
{
    m_view.Resize(width, height);
    if (m_scrollBar != nullptr)
        SetScrollRange(m_scrollBar, Count(), RowHeight(), height);
    // With a height of 300 and 30-pixel rows this gives 20 slots for ten rows in view. The lower
    // bound keeps one slot when the height is 0.
    m_slotCount = std::max(1, 2 * height / RowHeight());
    const size_t slots = static_cast<size_t>(m_slotCount);
    m_slotValid.resize(slots);
    m_slotRows.resize(slots);
    m_slotImages.resize(slots);
    m_slotAges.resize(slots);
    ClearCache();
}

void CGradientList::ClearCache()
{
    // The ages can stay as they are, because StoreRow takes an empty slot before it compares any
    // ages.
    for (size_t i = 0; i < m_slotValid.size(); ++i) {
        m_slotValid[i] = 0;
        m_slotImages[i].Resize(1, 1);
    }
}

void CGradientList::DrawThumbnail(const CGradient& gradient, CImage32& row, uint32_t fore, uint32_t back) const
{
    TGradientTable32 table;
    table.opacity = 255;
    gradient.MakeTable32(table, fore, back);
    const int32_t w = row.GetWidth();
    const int32_t h = row.GetHeight();
    TGradationShape shape;
    // A linear gradient runs level from the left edge to the right at mid-height; the other types
    // are set from corner to corner.
    if (gradient.GetType() == GRADIENT_LINEAR)
        shape.Set(0, h / 2, w, h / 2, gradient.GetType(), gradient.GetSpread());
    else
        shape.Set(0, 0, w, h, gradient.GetType(), gradient.GetSpread());
    shape.antiAlias = true;
    // The checker has to go in first, so that it shows through where the gradient is transparent.
    row.FillChecker(TPixel32{0xFFFFFFFFu}, TPixel32{0xFFD0D0D0u}, ScaleUIStep(8));
    DrawGradient(row, nullptr, TRect(0, 0, w, h), 0, 0, shape, table.entries);
}

void CGradientList::StoreRow(int n, const CImage32& row)
{
    size_t slot = 0;
    // With no slot free, the smallest age marks the one unused for longest: ages 7, 3 and 9 give
    // up slot 1.
    const auto empty = std::find(m_slotValid.begin(), m_slotValid.end(), 0);
    if (empty != m_slotValid.end())
        slot = static_cast<size_t>(empty - m_slotValid.begin());
    else
        slot = static_cast<size_t>(std::min_element(m_slotAges.begin(), m_slotAges.end()) - m_slotAges.begin());
    m_slotImages[slot].Copy(row);
    m_slotValid[slot] = 1;
    m_slotRows[slot] = static_cast<uint32_t>(n);
    m_slotAges[slot] = m_useCounter++;
}

void CGradientList::FetchRow(int n, CImage32& row, uint32_t fore, uint32_t back)
{
    for (size_t slot = 0; slot < m_slotValid.size(); ++slot) {
        if (m_slotValid[slot] == 1 && m_slotRows[slot] == static_cast<uint32_t>(n)) {
            row.CopyFrom(m_slotImages[slot]);
            // A hit renews the age. Without this the cache would drop the row stored first, even
            // if it is painted every time.
            m_slotAges[slot] = m_useCounter++;
            return;
        }
    }
    DrawThumbnail((*m_gradients)[static_cast<size_t>(n)], row, fore, back);
    StoreRow(n, row);
}

void CGradientList::PaintSelection(int32_t width, int32_t rowHeight)
{
    const int32_t top = m_selected * rowHeight - ScrollOffset();
    DrawRectOutline(m_view, 0, top, width, rowHeight + 1, GetAccentColor(), 255);
    DrawRectOutline(m_view, 1, top + 1, width - 2, rowHeight - 1, GetAccentColor(), 255);
    DrawRectOutline(m_view, 2, top + 2, width - 4, rowHeight - 3, kWhite, 255);
}

void CGradientList::PaintDrag(int32_t width, int32_t rowHeight)
{
    CImage32::TContext context;
    context.m_op = PAINT_NORMAL;
    context.m_opacity = 255;
    m_view.BltAll(context, m_pointerX, m_pointerY - m_dragImage.GetHeight() / 2, m_dragImage);
    // With no row under the pointer, -1 puts the mark a whole row above the first one, out of
    // view.
    const int32_t markY = RowAtPointer() * rowHeight - ScrollOffset();
    DrawInsertMark(m_view, 0, markY, width, GetAccentColor());
}

void CGradientList::Paint(const CBrushEnv& env)
{
    m_view.Fill(TPixel32{0xFF808080u});
    const int32_t width = m_view.GetWidth();
    const int32_t height = m_view.GetHeight();
    const int32_t rowHeight = RowHeight();
    CImage32 row(width, rowHeight);
    const uint32_t fore = env.GetForeColor();
    const uint32_t back = env.GetBackColor();
    const int32_t offset = ScrollOffset();
    for (int n = 0; n < Count(); ++n) {
        const int32_t top = n * rowHeight - offset;
        if (top >= height || top + rowHeight <= 0)
            continue;
        FetchRow(n, row, fore, back);
        m_view.CopyAt(0, top, row);
        DrawRectOutline(m_view, 0, top, width, rowHeight + 1, kRowLine, 255);
        // Caught while the row is painted; if the row scrolls out of view during a drag, the last
        // copy stays in use.
        if (n == m_pressed)
            m_dragImage.Copy(row);
    }
    if (m_dragging)
        PaintDrag(width, rowHeight);
    else
        PaintSelection(width, rowHeight);
}

void CGradientList::Draw(QPainter* painter, int32_t x, int32_t y) const
{
    m_view.DrawAt(painter, x, y);
}

} // namespace vask
