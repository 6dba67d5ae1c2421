/*
 * Paints the dial in layers, each over the last: white ground, grey disc, then the turned white
 * shape.
 */
#include "dialogs/filter/dial_drawing.h"

#include "_manga/raster/disc.h"

#include <cmath>

void fillViewDisc(vask::CImageView& image, double x, double y, double radius, uint32_t colour)
{
    vask::TDabParam<vask::TPixel32> style;
    style.m_value = vask::TPixel32{colour};
    style.m_opacity = 255;
    style.m_antiAlias = 1;
    style.m_samples = 32;
    style.m_stepX = 1;
    style.m_stepY = 1;
    style.m_normalBlend = 1;
    vask::TDabCircle disc;
    disc.m_x = x;
    disc.m_y = y;
    disc.m_radius = radius;
    vask::FillCircle<vask::CImageView>(style, image, disc);
}

void drawDirectionDial(vask::CImageView& image, vask::TPolygonPoints shape, double angle)
{
    const int w = image.GetWidth();
    // Integer division puts the middle on a whole pixel: a width of 101 gives 50.
    const double cx = w / 2;
    const double cy = image.GetHeight() / 2;
    image.Fill(vask::TPixel32{0xFFFFFFFFu});
    fillViewDisc(image, cx, cy, 0.45 * w, 0xFFC0C0C0u);
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Rotates about the origin first and then shifts to the middle: at a quarter turn (10, 0)
    // lands on (cx, cy + 10). The shape was passed by value, so the caller's points stay unturned.
    for (vask::TPointD& p : shape)
        p = vask::TPointD(c * p.x - s * p.y + cx, s * p.x + c * p.y + cy);
    vask::FillPolygon(vask::TRasterParam(true), image, shape, vask::TPixel32{0xFFFFFFFFu}, 255);
}
