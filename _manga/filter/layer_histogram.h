// The level histograms of the document's current layer for the histogram
// panel.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vask {

class CMangaCanvas;

// Table 0 counts the red, green and blue levels together (an 8-bit layer's
// levels alone), tables 1, 2 and 3 red, green and blue separately; 256
// entries each, indexed by the 8-bit level.
typedef std::array<std::vector<uint32_t>, 4> TLayerHistograms;

// Overwrites the four tables (sized to 256 first) with the counts of the
// current layer: a 64- or 32-bit layer's visible pixels (alpha not 0; 64-bit
// channels by their high byte), every pixel of an 8-bit layer, a folder's
// composite as a 32-bit image. Every tile counts whole, 128 x 128 pixels,
// also at the image's right and bottom edges; an absent colour tile counts
// only when its value is not transparent. Other kinds leave all zeros. The
// layer is only read.
void GetLayerHistogram(CMangaCanvas* canvas, TLayerHistograms& histograms);

} // namespace vask
