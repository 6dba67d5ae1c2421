/*
 * Shows the brush sizes as a scrolling grid of discs with labels and tracks the cell under the
 * pointer. Layout sets the column count that both UpdateHover and Paint divide by, so it must run
 * again when the width or the list changes. Both also subtract or add the same slider value, which
 * keeps the hovered index on the cell drawn there. Paint fills an off-screen image, copies it to
 * the view and draws the view.
 */
#include "panels/brush_size_view.h"

#include "_manga/pixel/global_options.h"
#include "_manga/core/lexical.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/ui_scale.h"
#include "_manga/raster/disc.h"
#include "_manga/text_render/font_win32.h"
#include "controls/scroll_helpers.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

const int32_t kCellWidth = 40;
const int32_t kCellHeight = 50;

} // namespace

CBrushSizeView::CBrushSizeView() = default;
CBrushSizeView::~CBrushSizeView() = default;

// Gives "12" for 12.0, "2.5" for 2.5 and "123" for 123.4, where the fraction is cut off, not
// rounded.
WString CBrushSizeView::SizeLabel(double size)
{
    if (size == std::floor(size) || size >= 100.0)
        return IntToWStr(static_cast<int>(size));
    return FromQString(QString::number(size, 'f', 1));
}

int32_t CBrushSizeView::GetCellHeight() const
{
    return ScaleUI(kCellHeight);
}

int32_t CBrushSizeView::ScrollValue() const
{
    return m_scrollBar ? GetSliderValue(m_scrollBar) : 0;
}

void CBrushSizeView::Layout(const std::vector<double>& sizes, int32_t width, int32_t height)
{
    m_gdi.Resize(width, height);
    m_view.Resize(width, height);
    // At least one column, even in a view narrower than a cell, since the column count is a
    // divisor.
    m_columns = std::max(1, width / ScaleUI(kCellWidth));
    // Rounds up: 13 sizes in 5 columns give (13 + 4) / 5 = 3 rows.
    m_rows = (static_cast<int32_t>(sizes.size()) + m_columns - 1) / m_columns;
}

bool CBrushSizeView::UpdateHover(int32_t x, int32_t y)
{
    const int32_t old = m_hover;
    m_hover = -1;
    if (x >= 0) {
        const int32_t column = x / ScaleUI(kCellWidth);
        // Without the column test, the strip right of the last column would hit the next row's
        // first cell. The index isn't checked against the number of sizes.
        if (column < m_columns && y >= 0)
            m_hover = column + m_columns * ((y + ScrollValue()) / ScaleUI(kCellHeight));
    }
    return m_hover != old;
}

void CBrushSizeView::Paint(QPainter* painter, const std::vector<double>& sizes)
{
    const bool dark = IsDarkTheme();
    m_gdi.Fill(TPixel32{dark ? 0xFF4A4747u : 0xFFF0F0F0u});
    const int32_t scroll = ScrollValue();
    const int32_t maxRadius = static_cast<int32_t>(ScaleUI(kCellHeight) * (dark ? 0.25 : 0.28));
    const int32_t count = static_cast<int32_t>(sizes.size());
    for (int32_t n = 0; n < count; ++n) {
        const int32_t x0 = ScaleUI(kCellWidth) * (n % m_columns);
        const int32_t y0 = ScaleUI(kCellHeight) * (n / m_columns) - scroll;
        PaintCell(n, sizes[n], x0, y0, maxRadius, dark);
    }
    m_view.Copy(m_gdi);
    m_view.DrawAt(painter, 0, 0);
}

void CBrushSizeView::PaintCell(int32_t index, double size, int32_t x0, int32_t y0, int32_t maxRadius, bool dark)
{
    const int32_t w = ScaleUI(kCellWidth);
    const int32_t h = ScaleUI(kCellHeight);
    m_gdi.BlendRect(x0 + 1, y0 + 1, w - 2, h - 2, TPixel32{dark ? 0xFF5C5C5Cu : 0xFFFFFFFFu}, 255);
    if (index == m_hover)
        m_gdi.BlendRect(x0 + 1, y0 + 1, w - 2, h - 2, TPixel32{dark ? 0xFF80C4F7u : 0xFFC8E3F3u}, m_pressed ? 255 : 127);
    CImage32& surface = m_gdi;
    // The radius is half the size up to a cap. In the dark theme at scale 1 the cap is 50 * 0.25 =
    // 12.5, cut to 12, so sizes from 24 up look alike.
    FillDiscAA(surface, x0 + w / 2, y0 + h / 2 - 5, std::min(size * 0.5, static_cast<double>(maxRadius)),
               TPixel32{dark ? 0xFFF0F0F0u : 0xFF202020u}, 255);
    CFontWin32 font;
    font.SetHeight(ScaleUI(10));
    font.SetColor(dark ? 0xFFF0F0F0u : 0xFF404040u);
    const WString label = SizeLabel(size);
    TRect box;
    // This call is for the box size, which the next one needs to centre the label.
    font.DrawTextToImage(m_gdi, label, 0, 0, box, false);
    font.DrawTextToImage(m_gdi, label, x0 + w / 2 - box.w / 2, y0 + h - box.h - 2, box, true);
}

} // namespace vask
