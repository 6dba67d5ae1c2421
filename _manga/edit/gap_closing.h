// Gap closing for seed fills over line art: the walls are grown by the gap
// width and shrunk back, so that openings up to that width are closed; the
// fill runs inside the closed walls and then reaches back to the real walls
// through the bank image, a thin band along the walls next to the region.
// All masks of one call have one size and 128 x 128 tiles.
//
// Wall mask W: 0 similar to the seed, 255 wall. Closed walls C: 255 where
// the fill may go after closing (the closed inner region and its
// surroundings). Bank image B: 255 on the band. Region mask R: 255 filled.
#pragma once

#include "_manga/core/rect.h"
#include "_manga/image/image_fwd.h"

#include <cstdint>

namespace vask {

// False at once, changing nothing, when gap is 0 or less; otherwise the
// result of the gap-aware seed fill (false only when the seed lies outside
// W). W is emptied on the way; R receives the region (within clip when one
// is given).
bool FillWithGapClosing(int32_t x, int32_t y, const TRect* clip, CImageTile8& wall, CImageTile8& region,
                        int32_t gap);
// Builds C (the walls closed by gap, with the inner region reachable from
// the seed merged in) and B (the bank along W beside that region) into two
// masks of W's size; W is not changed.
void BuildGapClosedRegion(int32_t x, int32_t y, const CImageTile8& wall, CImageTile8& closed, CImageTile8& bank,
                          int32_t gap);
// B = a band of width n along the walls of W near the region F, holding no
// wall pixel; F is emptied on the way.
void BuildBankImage(const CImageTile8& wall, CImageTile8& inner, CImageTile8& bank, int32_t n);
// out = A grown by n and shrunk back by n (towards lower coordinates), minus
// A: the bits that close A's gaps. Returns the result of the final blit.
bool CloseGaps1(const CImageTile1& image, CImageTile1& out, int32_t n);

} // namespace vask
