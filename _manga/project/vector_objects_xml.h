// The objects of a vector layer as "S" elements of the project XML (or of a
// vector-object list file), one per object in list order, every property an
// attribute; the bitmaps of image and text objects go to the binary part as
// row-coded entries named prefix + object index.
#pragma once

#include "_manga/core/progress.h"

#include <string>

class TiXmlElement;

namespace vask {

class CChunkReader;
class CChunkWriter;
class CFontList;
class CMangaLayer;

// Appends one "S" per object of the layer's vector list to parent; with a
// chunk writer the bitmaps of kinds 7 and 8 are written as entries (each
// write's result is left in the writer's state). True.
bool WriteVectorObjects(CMangaLayer& layer, TiXmlElement* parent, CChunkWriter* writer, const std::string& prefix);
// Appends one object per "S" child of element (up to the list's 1024),
// reporting (index, count) after each; the bitmaps come from the chunk
// reader when one is given. The font list is not used. A text without its
// bitmap (or with the blank 1 x 1 one earlier versions stored for a text far
// larger than the page) is rendered; one CVectorObject::RenderText refuses
// for want of work room (not for its size) is counted in refusedTexts when
// given. True;
// a number that does not parse throws boost::bad_lexical_cast, the objects
// appended so far staying in the list.
bool ReadVectorObjects(CMangaLayer& layer, const TiXmlElement* element, CChunkReader* reader,
                       const std::string& prefix, CFontList* fonts, TProgressFunc progress,
                       int32_t* refusedTexts = nullptr);

} // namespace vask
