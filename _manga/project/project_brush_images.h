// Project files (".kzp") as brush images: tip images taken from the layers
// of a project, and brush textures from its first layer. Each call loads the
// project into a temporary document of its own. Until the project reader is
// built every call fails (returns false) and writes nothing.
#pragma once

#include "_manga/core/wstring.h"

#include <cstdint>

namespace vask {

class CBrushInfo;
class CImage32;
class CImage8;
class TTipImageCache;

// Stores every layer of kind 1, 2 or 4 that renders to a non-empty image in
// consecutive cache slots from 0 (name = path, tag = the layer index),
// cropped to its content bounds except for brush type 18; true when at least
// one image was stored.
bool LoadProjectTipImages(TTipImageCache& cache, const WString& path, int32_t brushType);
// Layer layerIndex of the project converted to 32 bits at the document
// size, and the project's layer count; false (nothing written) when the
// project cannot be loaded or the index names no layer.
bool LoadProjectLayerImage(CImage32& image, const WString& path, int32_t layerIndex, uint32_t& layerCount);
// The texture of tip block `block` from the project named by the block's
// texture file (its file-name part only, inside folder): layer 0, which must
// be an 8-bit layer, into texture, then texture and work handed to the block.
// False when a named texture fails to load.
bool LoadBrushTexture(CBrushInfo& brush, int32_t block, CImage8& texture, CImage8& work, const WString& folder);

} // namespace vask
