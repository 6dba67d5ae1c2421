/*
 * Keeps a list of values within a range, lets the mouse drag the nearest one and draws them into
 * its own image, a single value as a bar and several as knobs. Mouse positions become values by a
 * linear map over the rectangle's width, and Render applies the inverse. MouseDown picks the index
 * that MouseMove changes until MouseUp, and SetValue applies order and limits to each change.
 */
#include "controls/level_trackbar.h"

#include "_manga/raster/line_draw.h"
#include "_manga/raster/polygon_raster.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

const TPixel32 kPaleBlue{0xFFC8E3F3u};
const TPixel32 kLightAccent{0xFF80C4F7u};
const TPixel32 kAccent{0xFF3399FFu};
const TPixel32 kDisabled{0xFFC0C0C0u};
const TPixel32 kOutline{0xFF606060u};
const TPixel32 kKnob{0xFF000000u};
const TPixel32 kWhite{0xFFFFFFFFu};

void DrawKnob(CImage32& image, double p, double s)
{
    // The tip touches the top edge at p; at scale 2 the knob is 12 wide and 14 high.
    const TPolygonPoints knob = {TPointD(p, 0), TPointD(p + 3 * s, 7 * s), TPointD(p - 3 * s, 7 * s)};
    FillPolygon(TRasterParam(true), image, knob, kKnob, 255);
}

} // namespace

// Columns beyond n keep the background. The accent fades in from the left: at width 100, column 50
// is blended with 50 * 255 / 100 = 127. A negative n draws nothing, and an n past the last column
// leaves out the solid end column.
void DrawValueBar(CImage32& image, int32_t n)
{
    const int32_t width = image.GetWidth();
    const int32_t last = std::min(n, width - 1);
    for (int32_t j = 0; j <= last; ++j) {
        for (int32_t y = 0; y < image.GetHeight(); ++y) {
            image.SetPixel(j, y, kPaleBlue);
            if (j == n)
                image.SetPixel(j, y, kAccent);
            else
                image.BlendPixel(j, y, kLightAccent, static_cast<uint32_t>(j * 255 / width) % 256);
        }
    }
}

CLevelTrackbar::CLevelTrackbar() : m_rect(0, 0, 100, 10)
{
    SetGeometry(0, 0, 100, 10);
}

void CLevelTrackbar::SetRange(double min, double max, double upper)
{
    // An empty range is ignored, since Render divides by the range's length.
    if (min == max)
        return;
    m_minimum = min;
    m_maximum = max;
    m_upperClamp = upper;
    m_lowerClamp = min;
}

void CLevelTrackbar::AddValue(double v)
{
    m_values.push_back(std::min(std::max(v, m_lowerClamp), m_upperClamp));
}

double CLevelTrackbar::GetValue(int32_t i) const
{
    return i >= 0 && i < ValueCount() ? m_values[i] : 0.0;
}

// Returns the number of values even if i lies past the end, and 0 for a negative i. With order
// kept, a value that reaches a neighbour stops one gap short of it: in 10, 50, 90 with gap 1,
// setting the middle one to 95 gives 89. The clamp comes last and so overrides the gap.
int32_t CLevelTrackbar::SetValue(int32_t i, double v)
{
    if (i < 0)
        return 0;
    const int32_t count = ValueCount();
    if (i >= count)
        return count;
    if (m_keepOrder && i > 0 && v <= m_values[i - 1])
        v = m_values[i - 1] + m_gap;
    if (m_keepOrder && i + 1 < count && v >= m_values[i + 1])
        v = m_values[i + 1] - m_gap;
    m_values[i] = std::min(std::max(v, m_lowerClamp), m_upperClamp);
    return count;
}

void CLevelTrackbar::CenterValue(int32_t i)
{
    // The first and last values lack a neighbour on one side and stay put.
    if (i > 0 && i < ValueCount() - 1)
        SetValue(i, (m_values[i - 1] + m_values[i + 1]) / 2);
}

// Gives -1 when there are no values; of two equally near, the lower index wins.
int32_t CLevelTrackbar::NearestValue(double dx) const
{
    const double v = m_minimum + dx * (m_maximum - m_minimum) / m_rect.w;
    int32_t nearest = -1;
    for (int32_t i = 0; i < ValueCount(); ++i)
        if (nearest < 0 || std::fabs(m_values[i] - v) < std::fabs(m_values[nearest] - v))
            nearest = i;
    return nearest;
}

void CLevelTrackbar::MouseDown(int32_t x, int32_t y)
{
    if (!m_enabled || m_values.empty() || !m_rect.Contains(x, y))
        return;
    m_dragging = true;
    m_dragIndex = NearestValue(x - m_rect.x);
    // The picked value jumps to the pointer at once, without waiting for a move.
    MouseMove(x, y);
}

void CLevelTrackbar::MouseMove(int32_t x, int32_t)
{
    if (!m_enabled || m_values.empty() || !m_dragging || m_dragIndex == -1)
        return;
    // A drag may leave the rectangle; SetValue then holds the value at its limits.
    SetValue(m_dragIndex, m_minimum + (x - m_rect.x) * (m_maximum - m_minimum) / m_rect.w);
}

void CLevelTrackbar::MouseUp()
{
    m_dragging = false;
}

void CLevelTrackbar::SetGeometry(int32_t x, int32_t y, int32_t w, int32_t h)
{
    m_rect = TRect(x, y, w, h);
    // Image and background take the same size, as Render copies one over the other.
    Resize(w, h);
    m_background.Resize(w, h);
    m_background.Fill(kWhite);
}

void CLevelTrackbar::Render(double s)
{
    if (!m_enabled) {
        Fill(kDisabled);
        return;
    }
    CopyFrom(m_background);
    // Pixels per unit of value: width 100 over a range of 0 to 200 gives 0.5, so value 50 lands on
    // column 25.
    const double unit = m_rect.w / (m_maximum - m_minimum);
    if (m_values.size() == 1)
        DrawValueBar(*this, static_cast<int32_t>(unit * (m_values[0] - m_minimum)));
    else
        for (double v : m_values)
            DrawKnob(*this, unit * (v - m_minimum), s);
    DrawRectOutline<CImageView>(*this, 0, 0, GetWidth(), GetHeight(), kOutline, 255);
}

void CLevelTrackbar::Draw(QPainter* painter, double s)
{
    Render(s);
    DrawAt(painter, m_rect.x, m_rect.y);
}

} // namespace vask
