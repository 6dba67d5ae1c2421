// The last step of every shape tool and of the lasso fill: a colour painted
// through a document-sized coverage image (0 outside, the tool's opacity
// inside) into the current layer, or into its mask when the mask is edited,
// as one undo step.
#pragma once

#include "_manga/image/image_fwd.h"

#include <cstdint>

namespace vask {

class CMangaEdit;
class CMangaLayer;

// Whether the current layer can take a shape: a bitmap layer (kinds 1 to
// 5), a folder or a vector layer; false without a current layer.
bool IsShapeTargetLayer(CMangaEdit* edit);
// Paints colour (0xAARRGGBB; 0 erases) through the coverage into the layer,
// the current layer: "Fill Shape (Layer)" on 64, 32, 8 and 1-bit images
// (16-bit layers get nothing), "Fill Shape (Mask)" on the mask. The
// coverage is multiplied by the selection on the way; an empty coverage
// records nothing. The caller has committed the liquify and checked the
// busy flag and the lock.
void FillShape(CMangaEdit* edit, CMangaLayer* layer, CImageTile8& coverage, int32_t colour);

} // namespace vask
