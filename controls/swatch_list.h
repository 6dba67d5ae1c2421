// The engine behind the palette and colour-history grids: lays a list of
// colour entries out as square cells that wrap to the grid's width, paints
// them with hover, selection and drag marks, scrolls with a vertical scroll
// bar, hit-tests positions and reorders entries by dragging. The widget owns
// the entries; the engine keeps a pointer to them.
#pragma once

#include "_manga/core/wstring.h"
#include "_manga/image/image_view.h"

#include <cstdint>
#include <vector>

class QAbstractSlider;
class QPainter;

// One swatch of a palette or of the colour history. "NONAME" stands for an
// unnamed colour.
struct PaletteEntry {
    uint32_t m_color = 0xFF000000u;
    vask::WString m_name;
};

namespace vask {

class CColorManager;

// What a mouse operation asks of the widget: kind 0 nothing, 1 select (and
// pick) entry index, 2 a right click on entry rightIndex.
struct TSwatchAction {
    int32_t kind = 0;
    int32_t index = -1;
    int32_t rightIndex = -1;
};

class CSwatchList {
public:
    CSwatchList();
    ~CSwatchList();
    CSwatchList(const CSwatchList&) = delete;
    CSwatchList& operator=(const CSwatchList&) = delete;

    // The scroll bar (may be null), the y at which the grid is drawn and the
    // entries shown (may be null: an empty list).
    void Attach(QAbstractSlider* scrollBar, int top, std::vector<PaletteEntry>* entries);
    void ClearMarks();
    // Ignored for an index outside the entries.
    void Select(int index);
    void SetScale(double scale) { m_scale = scale; }
    double GetScale() const { return m_scale; }
    // Cell side: 14 x swatch scale x UI scale, truncated.
    int CellSize() const;
    // The entry under the position, or -1. Counts come from the last Paint.
    int HitTest(int x, int y) const;
    // kind: 2 for a right press, 1 otherwise.
    TSwatchAction MouseDown(int x, int y, int kind);
    TSwatchAction MouseMove(int x, int y);
    TSwatchAction MouseUp();
    // Lays out and paints the grid, converts it for the monitor when a colour
    // manager is given and draws it at (0, top) with the painter (if any).
    void Paint(QPainter* painter, CColorManager* colors);
    // The grid area; the scroll range follows the row count of the last Paint.
    void Resize(int w, int h);

    QAbstractSlider* m_scrollBar;
    int m_top;
    bool m_locked;
    std::vector<PaletteEntry>* m_entries;
    CImageView m_view;
    int m_pressButton;
    bool m_dragging;
    int m_pressIndex;
    double m_scale;
    int m_hover;
    int m_selected;
    int m_columns;
    int m_rows;

private:
    int EntryCount() const;
    int ScrollOffset() const;
    // Cells per full row at the current width (at least 1).
    int FittingColumns() const;
    // The cell's top-left in the image, scroll applied (valid after the layout).
    void CellOrigin(int index, int& x, int& y) const;
    void PaintCell(int x, int y, uint32_t color);
    void MoveEntry(int from, int to);
};

} // namespace vask
