/*
 * Resets dab records and grows their painted rectangle: circles, boxes and point sets all end up
 * united into m_rect.
 */
#include "_manga/brush/brush_dab.h"

#include "_manga/core/maths.h"

namespace vask {

void TDab::Init(CPenStroke* stroke, TStrokeColor* color)
{
    *this = TDab();
    // Stored after the reset, which would null them; the dab does not own either object.
    m_stroke = stroke;
    m_color = color;
}

void TDab::IncludeCircle(double x, double y, double r)
{
    // With x 10.5 and r 3 the square runs from 5 to 15, around a circle spanning 7.5 to 13.5.
    m_rect.Include(TRect(TruncToInt32(x - r - 2.0), TruncToInt32(y - r - 2.0), TruncToInt32(2.0 * r + 4.0),
                         TruncToInt32(2.0 * r + 4.0)));
}

void TDab::IncludeBounds()
{
    IncludeCircle(m_x, m_y, m_radius);
}

void TDab::IncludeRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    m_rect.Include(TRect(x, y, w, h));
}

void TDab::IncludePoints(const std::vector<TPointD>& points, int32_t ox, int32_t oy)
{
    IncludePolylines({points}, ox, oy);
}

void TDab::IncludePolylines(const std::vector<std::vector<TPointD>>& lines, int32_t ox, int32_t oy)
{
    TRect bounds;
    for (const std::vector<TPointD>& line : lines) {
        for (const TPointD& p : line)
            bounds.IncludePoint(TruncToInt32(p.x) + ox, TruncToInt32(p.y) + oy);
    }
    // Without points there is nothing to unite, and inflating would give the empty bounds an area.
    if (bounds.IsEmpty())
        return;
    bounds.Inflate(2, 2);
    m_rect.Include(bounds);
}

} // namespace vask
