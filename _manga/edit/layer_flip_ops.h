// The edit operations that flip the current layer (whole, inside a
// rectangle, or only the pixels of a free-shape selection together with the
// selection) or every layer of the current folder, and that put the marked
// layers into a new folder. Hidden and locked layers are flipped like any
// other.
#pragma once

#include "_manga/core/rect.h"
#include "_manga/image/image_fwd.h"

#include <cstdint>

namespace vask {

class CMangaEdit;

// What a refused flip has to tell the user: the memory a whole-layer or
// free-shape flip (or a folder member's, left as it is while the others
// flip) could not have. A flip done whole, or
// refused with nothing to tell (no current layer or selection, a layer
// that cannot flip), leaves FLIP_REFUSAL_NONE.
enum TFlipRefusal { FLIP_REFUSAL_NONE, FLIP_REFUSAL_MEMORY };

// "Layer Upside Down" (289: LAYER, NAVI_R, CHILD) or "Folder Upside Down"
// (2849); 0 when refused: unless CanTransformCurrentLayer, nothing happens.
// refusal, when not null, receives what the user is to be told. Layer masks
// are never flipped.
int32_t UpsideDown(CMangaEdit* edit, TFlipRefusal* refusal = nullptr);
// "Layer Mirror" (289) or "Folder Mirror" (2592); 0 when refused.
int32_t Mirror(CMangaEdit* edit, TFlipRefusal* refusal = nullptr);
// "Combine In Folder": a new folder directly above the marked layers, which
// move together below it (a marked folder with its contents); nothing, with
// nothing recorded, at the layer limit.
void CombineInFolder(CMangaEdit* edit);

// The selected pixels of the bitmap flipped inside rect (document
// coordinates) and put back over what stays: (dx, dy) is minus the layer
// offset; horizontal flips columns, else rows. 8 and 1 bits put the moved
// pixels back by OR. False, with the bitmap as it was, when the memory for
// the flip cannot be had.
bool FlipTile64InSelection(CImageTile64& bitmap, const CImageTile8& selection, const TRect& rect, int32_t dx,
                           int32_t dy, bool horizontal);
bool FlipTile32InSelection(CImageTile32& bitmap, const CImageTile8& selection, const TRect& rect, int32_t dx,
                           int32_t dy, bool horizontal);
bool FlipTile8InSelection(CImageTile8& bitmap, const CImageTile8& selection, const TRect& rect, int32_t dx,
                          int32_t dy, bool horizontal);
bool FlipTile1InSelection(CImageTile1& bitmap, const CImageTile8& selection, const TRect& rect, int32_t dx,
                          int32_t dy, bool horizontal);

} // namespace vask
