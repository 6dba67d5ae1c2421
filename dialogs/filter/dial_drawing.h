// Drawing shared by the small owner-drawn filter widgets: discs and the
// direction dial (white ground, grey disc, a white shape turned by the angle
// about the middle).
#pragma once

#include "_manga/image/image_view.h"
#include "_manga/raster/polygon_raster.h"

#include <cstdint>

// An anti-aliased disc in the colour at opacity 255.
void fillViewDisc(vask::CImageView& image, double x, double y, double radius, uint32_t colour);
// The shape's points are relative to the middle, along the angle 0.
void drawDirectionDial(vask::CImageView& image, vask::TPolygonPoints shape, double angle);
