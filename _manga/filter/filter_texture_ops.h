// The pattern fill's operations: the undoable texture fill of the current
// layer and its preview, which paints a texture reduced with the preview
// (one entry of a pyramid of half-size copies) into the reduced copy.
#pragma once

#include "_manga/image/image_fwd.h"

#include <array>
#include <cstdint>

namespace vask {

class CMangaCanvas;

// Entry 0 the texture itself (borrowed), entry k (1..10) a copy of size
// GetTexturePyramidSide(side, k) on each axis, owned by the pyramid until
// FreeTexturePyramid.
constexpr int32_t kTexturePyramidSize = 11;
typedef std::array<const CImageTile32*, kTexturePyramidSize> TTexturePyramid;

// The texture turned by angle (radians) over the current layer inside the
// selection, honouring the layer's protect-alpha flag, as "Fill (Texture)".
void DoFilterTexture(CMangaCanvas* canvas, const CImageTile32& texture, double angle);
// The same on the current layer's preview copy, with the texture reduced
// to the preview level; nothing below the last level.
void PreviewFilterTexture(CMangaCanvas* canvas, const CImageTile32& texture, double angle);

// trunc(side 0.5^k), less one when odd, at least 1.
int32_t GetTexturePyramidSide(int32_t side, int32_t k);
// Entry 0 is the texture, every further entry the half of the one before
// (MakeHalfImage32). False, with nothing owned, when a copy cannot be made.
bool BuildTexturePyramid(TTexturePyramid& pyramid, const CImageTile32& texture);
// Deletes entries 1..10 and sets every entry to null.
void FreeTexturePyramid(TTexturePyramid& pyramid);
// dst (sized by the caller to half of src) is cleared; then every source
// tile that is uniform (present with all pixels equal, or absent with a
// non-zero value) fills its 64 x 64 destination area with its value, absent
// zero tiles are skipped, and every other tile writes the alpha-weighted
// 2 x 2 average of each even pixel pair into (x / 2, y / 2) where that
// average is not 0.
void MakeHalfImage32(CImageTile32& dst, const CImageTile32& src);

} // namespace vask
