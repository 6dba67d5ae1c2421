// The texture fill of the current layer: a texture repeated over the layer
// inside the current selection, as the undo step "Fill (Texture)".
#pragma once

#include "_manga/image/image_fwd.h"

namespace vask {

class CMangaEdit;
struct TTextureParam;

// Commits a pending liquify first; then nothing while the edit context is
// busy or the current layer is missing, locked or hidden. The area is the
// selection's tile bounds (the whole selection image, and no mask, when no
// tile has content), moved into the layer; the layer offset goes into
// param. Each non-null source (colour, 8-bit ink, 1-bit ink texture) fills
// a 32-, 8- or 1-bit layer after one rectangle undo record; the layer's
// pixels are filled even while its mask is edited. Other kinds get nothing.
void FillTexture(CMangaEdit* edit, const CImageTile32* colour, const CImageTile8* ink, const CImageTile1* mono,
                 TTextureParam* param);

} // namespace vask
