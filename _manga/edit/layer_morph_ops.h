// The ink operations on the current layer: its one-bit or grey ink
// thickened or thinned by a radius (only inside the selection when there is
// one), a band of a width painted along the edge of the selection, and a
// 32-bit image added as a layer scaled down to fit the canvas. The disc flag
// picks a disc for the grow and shrink steps, else a square.
#pragma once

#include "_manga/core/progress.h"
#include "_manga/image/image_fwd.h"

#include <cstdint>
#include <string>

namespace vask {

class CMangaEdit;

// "Layer (Extend)" / "Layer (Shrink)" of a one-bit or grey layer; nothing
// while the edit context is busy or for a locked or hidden layer.
void ExtendLayer(CMangaEdit* edit, int32_t radius, bool disc, TProgressFunc progress);
void ShrinkLayer(CMangaEdit* edit, int32_t radius, bool disc, TProgressFunc progress);

// Where "Fill (Border)" lays the band.
enum TBorderPosition { BORDER_INSIDE = 0, BORDER_OUTSIDE = 1, BORDER_ON_BOUNDARY = 2 };

// "Fill (Border)": the band of the width (on the boundary w / 2 + w mod 2
// out and w / 2 in) painted in the colour into the layer or its mask;
// 545, or 0 for a locked or hidden layer, a vector layer or a selection
// without content.
int32_t FillBorder(CMangaEdit* edit, uint32_t colour, int32_t position, int32_t width, bool disc,
                   TProgressFunc progress);

// The image as a new layer at the top-left, or centred; an image larger
// than the canvas is first scaled to the largest size of its aspect ratio
// that fits.
void AddLayerFromImageFitted(CMangaEdit* edit, const CImage32& image, bool centre, const std::string& caption,
                             TProgressFunc progress);

} // namespace vask
