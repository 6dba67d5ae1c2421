/*
 * Paints back to front, so the white shape, rotated about its origin and then shifted to the
 * middle, stays visible over the disc.
 */
#include "canvas_dialogs/filter/dial_drawing.h"

#include "_manga/raster/disc.h"

#include <cmath>

void drawDirectionDial(vask::CImageView& image, vask::TPolygonPoints shape, double angle)
{
    const int w = image.GetWidth();
    // Integer division comes first, so a width of 41 centres on 20, not 20.5.
    const double cx = w / 2;
    const double cy = image.GetHeight() / 2;
    image.Fill(vask::TPixel32{0xFFFFFFFFu});
    vask::FillDiscAA(image, cx, cy, 0.45 * w, vask::TPixel32{0xFFC0C0C0u}, 255);
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (vask::TPointD& p : shape)
        p = vask::TPointD(c * p.x - s * p.y + cx, s * p.x + c * p.y + cy);
    vask::FillPolygon(vask::TRasterParam(true), image, shape, vask::TPixel32{0xFFFFFFFFu}, 255);
}
