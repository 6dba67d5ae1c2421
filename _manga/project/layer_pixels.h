// The pixel entries of a layer in the binary part of a project file: the
// layer image and the layer mask, each one stored chunk whose payload is a
// tile stream ("layer" N "img", "layer" N "mask"), and the reader of the
// "LayerMask" element that names the mask's entry.
#pragma once

#include <string>

class TiXmlElement;

namespace vask {

class CChunkReader;
class CChunkWriter;
class CMangaLayer;
struct TProjectSaveInfo;

// The entry of the layer's image: kinds 1, 2, 3, 4 and 5 their bitmap, text
// layers their rendered 32-bit image; nothing for other kinds, when pixels
// are not written, or when only layers that need saving are and this one
// does not (true). False when encoding or a write fails or the payload
// outgrows a chunk.
bool WriteLayerPixels(CChunkWriter& writer, const std::string& name, CMangaLayer& layer,
                      const TProjectSaveInfo& info);
// The entry of the layer mask's 16-bit image, on the same conditions; true
// without a mask.
bool WriteLayerMaskPixels(CChunkWriter& writer, const std::string& name, CMangaLayer& layer,
                          const TProjectSaveInfo& info);

// Reads the first "LayerMask" child of the layer element: creates the mask
// (an existing one is kept), sizes it, decodes the entry its "bin" names
// (binType 2 tile stream, 1 row-coded, else no pixels) and sets offsets,
// link and enabled flags. Attribute texts that are not numbers count as
// absent, and sizes are clamped as every layer size is. False when the
// entry is there but does not decode whole (what could be read stays).
bool ReadLayerMask(CMangaLayer& layer, const TiXmlElement* layerElement, CChunkReader& reader,
                   const std::string& name);

} // namespace vask
