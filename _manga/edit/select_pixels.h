// "Select Pixels": a layer's opacity (or, in the brightness form, its
// opacity reduced by its brightness) becomes the selection, replacing it or
// added to it by keeping the larger value. The workers copy a tiled source
// placed at tile offset (tx, ty) onto the mask: destination tile (col, row)
// reads source tile (col - tx, row - ty). For each pixel with source value
// v: without add, or when the mask value d is below v, d = v; then in the
// brightness form d = d x (255 - L) / 255 (64 bits: d x (65535 - L16) /
// 65535), L the pixel's luminance.
#pragma once

#include "_manga/image/image_tile.h"

#include <cstdint>

namespace vask {

class CMangaEdit;

// v = alpha.
void MaskFromTiles32(CImageTile8& mask, const CImageTile32& src, int32_t tx, int32_t ty, bool add, bool brightness);
// v = the high byte of the alpha.
void MaskFromTiles64(CImageTile8& mask, const CImageTile64& src, int32_t tx, int32_t ty, bool add, bool brightness);
void MaskFromTiles8(CImageTile8& mask, const CImageTile8& src, int32_t tx, int32_t ty, bool add);
// v = the high byte (layer masks).
void MaskFromTiles16(CImageTile8& mask, const CImageTile16& src, int32_t tx, int32_t ty, bool add);
// v = 255 for a set bit, 0 for a clear one.
void MaskFromTiles1(CImageTile8& mask, const CImageTile1& src, int32_t tx, int32_t ty, bool add);

// brightness: 0 the opacity form, 1 the brightness form. Nothing (no undo
// step) for an index that names no layer; the busy flag is not tested.
// Offsets that are not multiples of 128 read each pixel at its own place.
void SelectPixels(CMangaEdit* edit, int32_t layerIndex, int32_t brightness, bool add);

} // namespace vask
