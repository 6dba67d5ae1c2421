// Project files (".kzp") as brush images: tip images taken from the layers
// of a project, a brush texture from its first layer, and the composite of
// a project for thumbnails. Each call loads the project into a temporary
// document of its own, with engine parts of its own, that nothing else sees.
// Tips and textures come in downloaded brush files, so their loaders read
// the project's header first and refuse documents wider or taller than
// kMaxTipSide, and skip layers that declare more than that.
#pragma once

#include "_manga/core/wstring.h"

#include <cstdint>

namespace vask {

class CBrushEnv;
class CBrushInfo;
class CImage32;
class CImage8;
class TTipImageCache;

// Stores every layer of kind 1, 2 or 4 that renders to a non-empty image in
// consecutive cache slots from 0 (name = path, tag = the layer index),
// cropped to its content bounds except for brush type 18; true when at least
// one image was stored. Slots it does not reach are left as they were.
bool LoadProjectTipImages(TTipImageCache& cache, const WString& path, int32_t brushType);
// Layer layerIndex of the project converted to 32 bits at the document
// size, and the project's layer count; false (nothing written) when the
// project cannot be loaded or the index names no layer. Only that layer's
// pixels are read.
bool LoadProjectLayerImage(CImage32& image, const WString& path, int32_t layerIndex, uint32_t& layerCount);
// Layer 0's 8-bit values; false (image untouched) unless layer 0 is an
// 8-bit layer.
bool LoadProjectImage8(const WString& path, CImage8& image);
// The texture of tip block `block` (0..2) from the project named by the
// block's texture file (its file-name part only, inside folder): the block
// loses its texture, then gets texture and work when layer 0 loads into
// texture. False only when a named texture fails to load; true without
// texture for brush types that take none.
bool LoadBrushTexture(CBrushInfo& brush, int32_t block, CImage8& texture, CImage8& work, const WString& folder);
// The three blocks' textures from the brush texture folder: project files
// through LoadBrushTexture, other images as 8-bit ink (a block whose image
// does not load keeps its texture); a block without texture file, or whose
// file is missing, loses its texture.
void ReloadBrushTextures(CBrushEnv& env, CBrushInfo& brush);
// The tip images of the three blocks, then ReloadBrushTextures.
void ReloadBrushImages(CBrushEnv& env, CBrushInfo& brush);
// The composite of every layer at the document size over a transparent
// background; false (image untouched) when the project cannot be loaded.
bool RenderProjectImage(CImage32& image, const WString& path);

} // namespace vask
