// The "Brush" element: one brush as the attributes of an XML element (the
// brush-level values, the keys of the classic types and the pressure
// shaping) with the unified header and blocks as its children. Brush files,
// brush lists and the stroke records of projects all store brushes so; each
// container names the element and says whether it carries the name and the
// group, and tells the reader the parameter layout it was written with.
#pragma once

#include <cstdint>
#include <string>

class TiXmlElement;

namespace vask {

class CBrushInfo;

// The parameter layout that brush files and brush lists write; layout 0
// holds the old parameter sets of the bitmap and scatter types.
constexpr int kBrushLayoutVersion = 1;

// "pen" for ids without a name (4, 16, 20) and outside 0..20; every name
// outside the table, the empty one too, reads as 0.
std::string BrushTypeToName(int32_t type);
int32_t BrushNameToType(const std::string& name);
// "mul", "sub", "mul2"; "" outside 0..2. Any other name reads as 1 ("sub").
std::string TexOpToName(int32_t op);
int32_t TexNameToOp(const std::string& name);

// The brush-file chunks of the image of tip t of block b ("_ImageFile_", or
// "_ImageFile_b_t_") and of the texture of block b ("_TextureFile_", or
// "_TextureFile_b_").
std::string GetBrushImageChunkName(int block, int tip);
std::string GetBrushTextureChunkName(int block);

// Adds the brush's attributes and children to an element the caller made.
void WriteBrushXml(TiXmlElement* element, const CBrushInfo& brush, bool writeGroup, bool writeName);
// Fills a freshly made brush from the element. False at the first malformed
// number: what was read before it stays, nothing after it is read, and the
// parameter values are brought into their ranges all the same. False, with
// the brush untouched, for a null element.
bool ReadBrushXml(const TiXmlElement* element, CBrushInfo& brush, bool readGroup, int version);

} // namespace vask
