// The direction dial of the small owner-drawn filter widgets: white ground,
// grey disc, a white shape turned by the angle about the middle.
#pragma once

#include "_manga/image/image_view.h"
#include "_manga/raster/polygon_raster.h"

// The shape's points are relative to the middle, along the angle 0.
void drawDirectionDial(vask::CImageView& image, vask::TPolygonPoints shape, double angle);
