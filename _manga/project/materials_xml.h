// The materials of a layer in a project file: one "Material" element per
// item, a child of the layer's element, with the placement of a bitmap
// ("bitmap") or the corners or points, line width and colour of a frame
// ("frameRect", "framePoly"); a bitmap's pixels go to the binary part as a
// row-coded zlib entry named prefix + the item's index among all items.
#pragma once

#include <string>

class TiXmlElement;

namespace vask {

class CChunkReader;
class CChunkWriter;
class CMangaLayer;

// Appends one "Material" per item to the layer element and writes the
// bitmaps' entries; a failed entry write stays in the writer's state.
void WriteMaterials(CMangaLayer& layer, TiXmlElement* layerElement, CChunkWriter& writer, const std::string& prefix);
// Adds one item per "Material" child of a known type (up to the list's 1024)
// and redraws the material cache once. A bitmap whose entry is missing or
// empty, or whose size is outside 1..32760 a side and 2^28 pixels, becomes a
// 1 x 1 transparent bitmap with the stored placement; a polygon frame of
// "num" 0 or less, or above 65536, adds nothing. A number that does not
// parse throws boost::bad_lexical_cast, the items added before it staying.
void ReadMaterials(CMangaLayer& layer, const TiXmlElement* layerElement, CChunkReader& reader,
                   const std::string& prefix);

} // namespace vask
