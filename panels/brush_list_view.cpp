/*
 * Keeps the brush list's layout, mouse handling and reordering, working on brushes, groups,
 * current index and scroll position that SetList borrows by pointer. The layout is a walk over the
 * groups: a header, its brushes if expanded, and after the last group the brushes of group -1.
 * GetRowCount, HitTest, GetRowOf and the painting each make this walk, so a change of order must
 * reach them all. A press selects and remembers a brush, moves update the hovered row, and the
 * release uses both to regroup or reorder.
 */
#include "panels/brush_list_view.h"

#include "_manga/core/lexical.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/timing.h"
#include "_manga/core/ui_scale.h"
#include "controls/scroll_helpers.h"

#include <QAbstractSlider>

#include <cmath>

namespace vask {

namespace {

uint32_t SystemClock()
{
    // Keeps the low 32 bits, so a millisecond count wraps after about 49.7 days.
    return static_cast<uint32_t>(GetTimeMs());
}

// The bottom edge is excluded, so a point on the border of two rows belongs to the lower one
// alone.
bool RowContains(int32_t top, int32_t height, int32_t y)
{
    return y >= top && y < top + height;
}

} // namespace

uint32_t GetBrushTypeColor(int32_t type)
{
    switch (type) {
    case kBrushPen: return 0xFF303030u;
    case kBrushAir: return 0xFFD0D0D0u;
    case kBrushWatercolor: return 0xFF83E6FFu;
    case kBrushErase: return 0xFFFFFFFFu;
    case kBrushEdge: return 0xFF1BBB00u;
    case kBrushEdge2: return 0xFF107300u;
    case kBrushBlur: return 0xFFFFB4FEu;
    case kBrushFinger: return 0xFFFFE4CFu;
    case kBrushMix: return 0xFFC0B5FFu;
    case kBrushProgram: return 0xFFFF3A3Au;
    case kBrushBitmap: return 0xFFEEE323u;
    case kBrushBitmapWc: return 0xFFC6ED74u;
    case kBrushScatter: return 0xFF3A59F8u;
    case kBrushScatterWc: return 0xFFBE22FFu;
    case kBrushScatterMix: return 0xFF8976FFu;
    case kBrushPattern: return 0xFFFFAC00u;
    case kBrushRoller: return 0xFFC7AA72u;
    case kBrushUnified: return 0xFFC2FF00u;
    default: return 0xFFFFFFFFu;
    }
}

// From 100 up the fraction is cut off, not rounded: 123.9 reads "123", while 12.34 keeps one
// decimal and reads "12.3".
WString BrushSizeText(double size)
{
    if (size >= 100.0)
        return IntToWStr(static_cast<int>(size));
    return Utf8ToWString(DoubleToStrFixed(size, 1));
}

CBrushListView::CBrushListView() : m_slots(kThumbSlots), m_clock(SystemClock)
{
    m_font.SetAntiAlias(true);
}

CBrushListView::~CBrushListView() = default;

// The pointers are kept, not copied from, so what they point to must outlive their use here. Null
// is allowed for the scroll bar and the scroll position.
void CBrushListView::SetList(QAbstractSlider* scrollBar, int32_t top, std::vector<CBrushInfo>* brushes,
                             std::vector<TBrushGroup>* groups, int* current, int* scroll)
{
    m_scrollBar = scrollBar;
    m_top = top;
    m_brushes = brushes;
    m_groups = groups;
    m_current = current;
    m_scroll = scroll;
    // The range must be set before the saved position is restored, because a slider clamps a value
    // to its present range.
    UpdateScroll();
    if (m_scrollBar && m_scroll)
        m_scrollBar->setValue(*m_scroll);
}

void CBrushListView::Resize(int32_t width, int32_t height)
{
    // The view takes its new size first, since UpdateScroll reads its height.
    m_view.Resize(width, height);
    UpdateScroll();
}

void CBrushListView::UpdateScroll()
{
    if (m_scrollBar)
        SetScrollRange(m_scrollBar, GetRowCount(), GetRowHeight(), m_view.m_height);
}

int32_t CBrushListView::GetRowHeight() const
{
    return ScaleUI(m_displayMode == 1 ? 35 : 20);
}

int32_t CBrushListView::GetRowCount() const
{
    if (!m_groups)
        return 0;
    int32_t rows = 0;
    for (size_t g = 0; g < m_groups->size(); ++g) {
        rows += 1;
        if ((*m_groups)[g].m_expand)
            rows += static_cast<int32_t>(GetGroupBrushes(static_cast<int32_t>(g)).size());
    }
    return rows + static_cast<int32_t>(GetGroupBrushes(-1).size());
}

// Gives indices into the whole brush list, in list order: with the groups 0, -1, 0 the call for
// group 0 returns 0 and 2. Since the result is built by a full scan, changing the list makes an
// earlier result stale.
std::vector<int> CBrushListView::GetGroupBrushes(int32_t group) const
{
    std::vector<int> indices;
    if (!m_brushes)
        return indices;
    for (size_t i = 0; i < m_brushes->size(); ++i) {
        if ((*m_brushes)[i].m_group == group)
            indices.push_back(static_cast<int>(i));
    }
    return indices;
}

int32_t CBrushListView::ScrollValue() const
{
    return m_scrollBar ? GetSliderValue(m_scrollBar) : 0;
}

int32_t CBrushListView::DragThreshold() const
{
    return static_cast<int32_t>(GetRowHeight() * 0.65);
}

// Left edge of the edit icon in view coordinates, four pixels short of the right border. Painting
// and the click test in MouseRelease share it, so the icon is hit where it is drawn.
int32_t CBrushListView::IconColumn() const
{
    return m_view.m_width - (m_editIcon ? m_editIcon->m_width : 0) - 4;
}

// Returns a group index when isGroup is set, else a brush index, or -1 for no row; the caller must
// check isGroup before using the number. Here y includes the offset m_top. With m_top 0, scroll
// value 10 and rows of 20, y = 25 falls in the second row, which spans 10 to 29.
int32_t CBrushListView::HitTest(int32_t x, int32_t y, bool& isGroup) const
{
    isGroup = false;
    if (!m_groups)
        return -1;
    const int32_t h = GetRowHeight();
    int32_t y0 = m_top - ScrollValue();
    for (size_t g = 0; g < m_groups->size(); ++g) {
        if (RowContains(y0, h, y)) {
            isGroup = true;
            return static_cast<int32_t>(g);
        }
        y0 += h;
        if (!(*m_groups)[g].m_expand)
            continue;
        for (int b : GetGroupBrushes(static_cast<int32_t>(g))) {
            if (RowContains(y0, h, y))
                return b;
            y0 += h;
        }
    }
    for (int b : GetGroupBrushes(-1)) {
        if (RowContains(y0, h, y) && x >= 0 && x < m_view.m_width)
            return b;
        y0 += h;
    }
    return -1;
}

void CBrushListView::MouseMove(int32_t x, int32_t y)
{
    // Sums the vertical travel in both directions, so 5 down and 5 up count as 10. It needs the
    // old m_lastY and so comes before the update.
    m_dragDistance += std::abs(y - m_lastY);
    m_lastX = x;
    m_lastY = y;
    bool isGroup = false;
    const int32_t index = HitTest(x, y, isGroup);
    m_hoverBrush = isGroup ? -1 : index;
    m_hoverIndex = index;
    m_hoverOnGroup = isGroup;
}

TBrushListResult CBrushListView::MousePress(int32_t x, int32_t y, int32_t button)
{
    m_dragDistance = 0;
    m_lastX = x;
    m_lastY = y;
    TBrushListResult result;
    bool isGroup = false;
    const int32_t n = HitTest(x, y, isGroup);
    if (n == -1)
        return result;
    if (isGroup) {
        // An empty group has nothing to unfold and keeps its state. A press on a header returns
        // before m_pressed is set, so it can't begin a brush drag.
        if (button == 1 && !GetGroupBrushes(n).empty())
            (*m_groups)[n].m_expand = !(*m_groups)[n].m_expand;
        return result;
    }
    if (button == 1 && n != CurrentIndex()) {
        Select(n);
        result.m_code = 1;
        result.m_index = n;
    }
    // Button 2 arms a drag as well, but without selecting the brush.
    if (button == 1 || button == 2) {
        m_pressed = true;
        m_pressedIndex = n;
    }
    return result;
}

// Moves a brush to the position `to` and into the group of the brush there. Of A B C D, moving 1
// to 3 gives A C D B, and moving 3 to 1 gives A D B C. Both indices must be valid.
void CBrushListView::MoveBrush(int32_t from, int32_t to)
{
    std::vector<CBrushInfo>& brushes = *m_brushes;
    CBrushInfo moved = brushes[from];
    // Read before the shifting below, which overwrites the target's place.
    moved.m_group = brushes[to].m_group;
    if (to > from) {
        for (int32_t i = from; i < to; ++i)
            brushes[i] = brushes[i + 1];
    } else {
        for (int32_t i = from; i > to; --i)
            brushes[i] = brushes[i - 1];
    }
    brushes[to] = moved;
}

TBrushListResult CBrushListView::MouseRelease(int32_t x, int32_t y)
{
    TBrushListResult result;
    const int32_t count = m_brushes ? static_cast<int32_t>(m_brushes->size()) : 0;
    const int32_t p = m_pressedIndex;
    if (IsDrop() && p >= 0 && p < count) {
        const int32_t t = m_hoverBrush;
        // A drop on a header changes the group alone and leaves the list order, so the current
        // index still fits. The group is opened to keep the brush in sight.
        if (m_hoverOnGroup && m_hoverIndex != -1 && m_hoverIndex < static_cast<int32_t>(m_groups->size())) {
            (*m_brushes)[p].m_group = m_hoverIndex;
            (*m_groups)[m_hoverIndex].m_expand = true;
        }
        // Over a header m_hoverBrush is -1, so this reordering applies to drops on another brush.
        // The selection follows the moved brush and is reported as code 1.
        if (t != -1 && t != p && t < count) {
            MoveBrush(p, t);
            Select(t);
            result.m_code = 1;
            result.m_index = t;
        }
    }
    bool isGroup = false;
    // Tested after the move, so the hit is looked up in the new order, and code 2 replaces a code
    // 1 set above.
    if (m_editIcon && HitTest(x, y, isGroup) != -1 && !isGroup && x >= IconColumn())
        result.m_code = 2;
    m_pressed = false;
    m_pressedIndex = -1;
    return result;
}

// An index outside the list clears both the hovered brush and the current one to -1.
void CBrushListView::Select(int32_t index)
{
    m_hoverBrush = -1;
    if (m_current)
        *m_current = -1;
    if (m_brushes && index >= 0 && index < static_cast<int32_t>(m_brushes->size())) {
        m_hoverBrush = index;
        if (m_current)
            *m_current = index;
    }
}

// Brings the index back into the list after its size has changed: in a list of five, 7 becomes 4
// and -1 becomes 0; an empty list gives -1.
void CBrushListView::ClampCurrent()
{
    if (!m_current || !m_brushes)
        return;
    const int count = static_cast<int>(m_brushes->size());
    if (count == 0)
        *m_current = -1;
    else if (*m_current < 0)
        *m_current = 0;
    else if (*m_current >= count)
        *m_current = count - 1;
}

void CBrushListView::SaveScroll()
{
    if (m_scrollBar && m_scroll)
        *m_scroll = GetSliderValue(m_scrollBar);
}

void CBrushListView::ScrollToEnd()
{
    if (m_scrollBar && m_scrollBar->isEnabled())
        m_scrollBar->setValue(m_scrollBar->maximum());
}

// Row number counted from the first header as 0, with index read as a group while m_hoverOnGroup
// is set and as a brush otherwise. If group 0 is open with three brushes and group 1 is closed,
// group 2 is at row 1 + 3 + 1 = 5. A brush inside a closed group has no row and gives -1.
int32_t CBrushListView::GetRowOf(int32_t index) const
{
    if (index == -1 || !m_groups)
        return -1;
    if (m_hoverOnGroup) {
        int32_t row = 0;
        for (int32_t g = 0; g < index && g < static_cast<int32_t>(m_groups->size()); ++g)
            row += 1 + ((*m_groups)[g].m_expand ? static_cast<int32_t>(GetGroupBrushes(g).size()) : 0);
        return row;
    }
    int32_t row = 0;
    for (size_t g = 0; g < m_groups->size(); ++g) {
        row += 1;
        if (!(*m_groups)[g].m_expand)
            continue;
        for (int b : GetGroupBrushes(static_cast<int32_t>(g))) {
            if (b == index)
                return row;
            ++row;
        }
    }
    for (int b : GetGroupBrushes(-1)) {
        if (b == index)
            return row;
        ++row;
    }
    return -1;
}

} // namespace vask
