// The engine behind the brush size panel: the preset sizes as a grid of
// cells 40 wide and 50 high (at UI scale 1), each with a disc growing with
// the size and the size as text. It lays the grid out for the panel's width,
// maps pointer positions to cells and paints; the size list belongs to the
// main window and is passed in.
#pragma once

#include "_manga/core/wstring.h"
#include "_manga/image/image_view.h"

#include <cstdint>
#include <vector>

class QAbstractSlider;
class QPainter;

namespace vask {

class CBrushSizeView {
public:
    CBrushSizeView();
    ~CBrushSizeView();
    CBrushSizeView(const CBrushSizeView&) = delete;
    CBrushSizeView& operator=(const CBrushSizeView&) = delete;

    void SetScrollBar(QAbstractSlider* scrollBar) { m_scrollBar = scrollBar; }
    // Both images become width x height; columns and rows follow.
    void Layout(const std::vector<double>& sizes, int32_t width, int32_t height);
    // True when the cell under the pointer changed. The index may lie past
    // the last size.
    bool UpdateHover(int32_t x, int32_t y);
    void Paint(QPainter* painter, const std::vector<double>& sizes);
    int32_t GetCellHeight() const;
    const CImageView& GetView() const { return m_view; }

    // A size's label: whole numbers and sizes from 100 on without decimals,
    // others with one.
    static WString SizeLabel(double size);

    QAbstractSlider* m_scrollBar = nullptr;
    int32_t m_columns = 5;
    int32_t m_rows = 5;
    CImageViewWin32 m_gdi;
    CImageView m_view;
    int32_t m_hover = -1;
    bool m_pressed = false;

private:
    int32_t ScrollValue() const;
    void PaintCell(int32_t index, double size, int32_t x0, int32_t y0, int32_t maxRadius, bool dark);
};

} // namespace vask
