// Committing a free transform into the layers, masks and selection.
#pragma once

#include "_manga/core/progress.h"

#include <cstdint>

namespace vask {

class CLayerMask;
class CMangaEdit;
class CMangaLayer;

// Applies the view's running free transform with the resampling filter (0
// nearest, 1 bilinear, 2 bicubic) as one "Transform" undo step and ends it;
// hidden layers only with includeHidden. Returns update flags, 0 when the
// session moved nothing.
uint32_t CommitTransform(CMangaEdit* edit, int32_t filter, bool includeHidden, TProgressFunc progress);

// Grows the mask image (when mask is given) or else the layer bitmap so that
// a width x height rectangle centred on (cx, cy) and turned by angle fits:
// exactly at the right and bottom, by multiples of 128 at the left and top,
// the offsets and the centre moved alike.
void GrowLayerForRotatedRect(double& cx, double& cy, double width, double height, double angle, CMangaLayer* layer,
                             CLayerMask* mask);

} // namespace vask
