#include "controls/swatch_list.h"

#include "_manga/pixel/global_options.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/color_manager.h"
#include "_manga/raster/list_draw.h"
#include "controls/scroll_helpers.h"

#include <algorithm>

namespace vask {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint8_t kOutlineOpacity = 24;
constexpr uint8_t kHoverOpacity = 128;
constexpr uint8_t kSelectedOpacity = 196;
constexpr uint8_t kDragWash = 96;

int FrameThickness()
{
    return 2 * GetUIScaleInt();
}

} // namespace

CSwatchList::CSwatchList()
    : m_scrollBar(nullptr), m_top(0), m_locked(false), m_entries(nullptr), m_view(), m_pressButton(1),
      m_dragging(false), m_pressIndex(-1), m_scale(1.0), m_hover(-1), m_selected(-1), m_columns(0), m_rows(0)
{
}

CSwatchList::~CSwatchList() = default;

void CSwatchList::Attach(QAbstractSlider* scrollBar, int top, std::vector<PaletteEntry>* entries)
{
    m_scrollBar = scrollBar;
    m_top = top;
    m_entries = entries;
}

void CSwatchList::ClearMarks()
{
    m_hover = -1;
    m_selected = -1;
}

void CSwatchList::Select(int index)
{
    if (index >= 0 && index < EntryCount())
        m_selected = index;
}

int CSwatchList::CellSize() const
{
    return static_cast<int>(ScaleUIF(14 * m_scale));
}

int CSwatchList::EntryCount() const
{
    return m_entries != nullptr ? static_cast<int>(m_entries->size()) : 0;
}

int CSwatchList::ScrollOffset() const
{
    return m_scrollBar != nullptr ? GetSliderValue(m_scrollBar) : 0;
}

int CSwatchList::FittingColumns() const
{
    // A row ends once the next cell would reach the right edge: a cell that
    // would end exactly there is not used.
    const int c = std::max(1, CellSize());
    int columns = 1;
    while ((columns + 1) * c < m_view.GetWidth())
        ++columns;
    return columns;
}

void CSwatchList::CellOrigin(int index, int& x, int& y) const
{
    const int c = CellSize();
    const int columns = std::max(1, m_columns);
    x = index % columns * c;
    y = index / columns * c - ScrollOffset();
}

void CSwatchList::PaintCell(int x, int y, uint32_t color)
{
    const int c = CellSize();
    m_view.FillRect(x, y, c, c, TPixel32{kWhite});
    m_view.FillRect(x + 1, y + 1, c - 2, c - 2, TPixel32{color});
}

void CSwatchList::Paint(QPainter* painter, CColorManager* colors)
{
    const int w = m_view.GetWidth();
    const int h = m_view.GetHeight();
    m_view.FillCheckerRect(0, 0, w, h, GetSwatchBgColor(), GetSwatchFrameColor(), 2 * ScaleUIStep(8), 0, 0);
    const int n = EntryCount();
    const int fitting = FittingColumns();
    m_columns = std::min(n, fitting);
    m_rows = n == 0 ? 1 : (n + fitting - 1) / fitting;
    const int c = CellSize();
    for (int i = 0; i < n; ++i) {
        int x, y;
        CellOrigin(i, x, y);
        PaintCell(x, y, (*m_entries)[static_cast<size_t>(i)].m_color);
        DrawRectOutlines(m_view, x, y, c, c, TPixel32{kBlack}, kOutlineOpacity, 1);
    }
    const int f = FrameThickness();
    int x, y;
    if (m_hover >= 0 && m_hover < n) {
        CellOrigin(m_hover, x, y);
        DrawRectOutlines(m_view, x, y, c, c, TPixel32{kRed}, kHoverOpacity, f);
    }
    if (m_selected >= 0 && m_selected < n) {
        CellOrigin(m_selected, x, y);
        DrawRectOutlines(m_view, x, y, c, c, TPixel32{kRed}, kSelectedOpacity, f);
    }
    if (m_dragging && !m_locked && m_hover >= 0 && m_hover < n && m_pressIndex >= 0 && m_pressIndex < n) {
        if (m_hover != m_pressIndex)
            m_view.BlendRect(0, 0, w, h, TPixel32{kWhite}, kDragWash);
        CellOrigin(m_hover, x, y);
        PaintCell(x, y, (*m_entries)[static_cast<size_t>(m_pressIndex)].m_color);
        DrawRectOutlines(m_view, x, y, c, c, TPixel32{kBlue}, 255, f);
    }
    if (colors != nullptr)
        colors->ConvertForDisplay(m_view);
    m_view.DrawAt(painter, 0, m_top);
}

void CSwatchList::Resize(int w, int h)
{
    m_view.Resize(w, h);
    if (m_scrollBar != nullptr)
        SetScrollRange(m_scrollBar, m_rows, CellSize(), h);
}

int CSwatchList::HitTest(int x, int y) const
{
    const int c = CellSize();
    if (c <= 0)
        return -1;
    const int col = x / c;
    const int row = (ScrollOffset() + y - m_top) / c;
    if (col >= m_columns || row >= m_rows)
        return -1;
    const int index = col + m_columns * row;
    return index < 0 || index >= EntryCount() ? -1 : index;
}

TSwatchAction CSwatchList::MouseDown(int x, int y, int kind)
{
    m_pressButton = kind;
    TSwatchAction action;
    const int index = HitTest(x, y);
    if (index < 0)
        return action;
    if (kind != 2) {
        action.kind = 1;
        action.index = index;
    }
    m_pressIndex = index;
    m_dragging = true;
    return action;
}

TSwatchAction CSwatchList::MouseMove(int x, int y)
{
    m_hover = HitTest(x, y);
    return TSwatchAction();
}

TSwatchAction CSwatchList::MouseUp()
{
    TSwatchAction action;
    const int a = m_pressIndex;
    const int b = m_hover;
    const int n = EntryCount();
    if (m_dragging && a >= 0 && b >= 0 && a < n && b < n) {
        if (a == b && m_pressButton == 2) {
            action.kind = 2;
            action.rightIndex = a;
        } else if (!m_locked) {
            MoveEntry(a, b);
            action.kind = 1;
            action.index = b;
        }
    }
    m_dragging = false;
    m_pressIndex = -1;
    return action;
}

void CSwatchList::MoveEntry(int from, int to)
{
    if (from == to)
        return;
    std::vector<PaletteEntry>& entries = *m_entries;
    const PaletteEntry moved = entries[static_cast<size_t>(from)];
    entries.erase(entries.begin() + from);
    entries.insert(entries.begin() + to, moved);
}

} // namespace vask
