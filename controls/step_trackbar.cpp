#include "controls/step_trackbar.h"

#include <algorithm>

namespace vask {

namespace {

const TPixel32 kDisabled{0xFFC0C0C0u};
const TPixel32 kFrame{0xFF808080u};
const TPixel32 kFilledCell{0xFFA3D3F5u};
const TPixel32 kEmptyCell{0xFFFFFFFFu};

} // namespace

CStepTrackbar::CStepTrackbar() : m_rect(0, 0, 100, 10)
{
    SetGeometry(0, 0, 100, 10);
}

void CStepTrackbar::SetRange(double min, double max, double value)
{
    m_minimum = min;
    m_maximum = max;
    m_value = value;
}

void CStepTrackbar::SetValue(double v)
{
    m_value = std::min(std::max(v, m_minimum), m_maximum);
}

int32_t CStepTrackbar::CellWidth() const
{
    const int32_t steps = std::max(1, static_cast<int32_t>(m_maximum - m_minimum) + 1);
    return GetWidth() / steps;
}

void CStepTrackbar::SetPosition(int32_t x)
{
    m_position = std::min<double>(x - m_rect.x, m_rect.w);
    const int32_t cell = CellWidth();
    // Without room for a cell every position is the first number.
    const double step = cell > 0 ? static_cast<double>(static_cast<int32_t>(m_minimum + m_position / cell)) : m_minimum;
    m_value = std::min(std::max(step, m_minimum), m_maximum);
    Render();
}

void CStepTrackbar::MouseDown(int32_t x, int32_t y)
{
    if (!m_enabled || !m_rect.Contains(x, y))
        return;
    m_dragging = true;
    SetPosition(x);
}

void CStepTrackbar::MouseMove(int32_t x, int32_t)
{
    if (m_enabled && m_dragging)
        SetPosition(x);
}

void CStepTrackbar::MouseUp()
{
    m_dragging = false;
}

void CStepTrackbar::SetGeometry(int32_t x, int32_t y, int32_t w, int32_t h)
{
    m_rect = TRect(x, y, w, h);
    Resize(w, h);
}

void CStepTrackbar::Render()
{
    if (!m_enabled) {
        Fill(kDisabled);
        return;
    }
    Fill(kFrame);
    const int32_t cell = CellWidth();
    for (int32_t d = static_cast<int32_t>(m_minimum); d <= m_maximum; ++d) {
        const TPixel32 colour = d <= m_value ? kFilledCell : kEmptyCell;
        BlendRect(static_cast<int32_t>((d - m_minimum) * cell) + 1, 1, cell - 2, GetHeight() - 2, colour, 255);
    }
}

void CStepTrackbar::Draw(QPainter* painter)
{
    Render();
    DrawAt(painter, m_rect.x, m_rect.y);
}

} // namespace vask
