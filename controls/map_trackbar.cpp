/*
 * Keeps a pixel position and a mapped value in step for a one-value bar. A press inside the
 * rectangle starts a drag and, like the moves that follow, goes through SetPosition, which turns
 * pixels into a value; SetValue goes the other way through Unmap. Both use the rectangle's current
 * width, so UpdatePosition has to follow a change of geometry.
 */
#include "controls/map_trackbar.h"

#include "_manga/raster/line_draw.h"
#include "controls/level_trackbar.h"

#include <algorithm>

namespace vask {

namespace {

const TPixel32 kDisabled{0xFFC0C0C0u};
const TPixel32 kOutline{0xFF606060u};
const TPixel32 kWhite{0xFFFFFFFFu};

} // namespace

CMapTrackbar::CMapTrackbar() : m_rect(0, 0, 100, 10)
{
    SetGeometry(0, 0, 100, 10);
}

void CMapTrackbar::ClearMap()
{
    m_map.Clear();
}

void CMapTrackbar::AddMapPoint(double fraction, double value)
{
    m_map.Add(fraction, value);
}

void CMapTrackbar::SetMinimum(double minimum)
{
    m_minimum = minimum;
}

void CMapTrackbar::SetValue(double v)
{
    m_value = std::max(m_minimum, v);
    m_position = m_map.Unmap(m_value, m_rect.w);
}

void CMapTrackbar::UpdatePosition()
{
    // Storing the value again redoes the Unmap with the present width and applies the present
    // minimum.
    SetValue(m_value);
}

void CMapTrackbar::SetPosition(int32_t x)
{
    // With the left edge at 20, x = 50 gives 30 and x = 5 gives 0.
    m_position = std::max(0.0, static_cast<double>(x - m_rect.x));
    m_value = m_map.Map(m_position, m_rect.w);
    Render();
}

void CMapTrackbar::MouseDown(int32_t x, int32_t y)
{
    if (!m_enabled || !m_rect.Contains(x, y))
        return;
    m_dragging = true;
    SetPosition(x);
}

void CMapTrackbar::MouseMove(int32_t x, int32_t)
{
    if (m_dragging)
        SetPosition(x);
}

void CMapTrackbar::MouseUp()
{
    m_dragging = false;
}

void CMapTrackbar::SetGeometry(int32_t x, int32_t y, int32_t w, int32_t h)
{
    m_rect = TRect(x, y, w, h);
    Resize(w, h);
    m_background.Resize(w, h);
    m_background.Fill(kWhite);
}

void CMapTrackbar::Render()
{
    if (!m_enabled) {
        Fill(kDisabled);
        return;
    }
    // The background goes first to wipe the last bar, the outline last so that the bar can't cover
    // it.
    CopyFrom(m_background);
    DrawValueBar(*this, static_cast<int32_t>(m_position));
    DrawRectOutline<CImageView>(*this, 0, 0, GetWidth(), GetHeight(), kOutline, 255);
}

void CMapTrackbar::Draw(QPainter* painter)
{
    Render();
    DrawAt(painter, m_rect.x, m_rect.y);
}

} // namespace vask
