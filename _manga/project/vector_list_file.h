// A vector layer's objects as an XML file of their own: the root "VL" with
// the attributes "w" and "h" and one "S" element per object as the project
// XML holds them, without bitmaps (image objects read back without their
// picture, text objects render theirs from their text).
#pragma once

#include "_manga/core/progress.h"
#include "_manga/core/wstring.h"

#include <cstdint>

class TiXmlDocument;

namespace vask {

class CFontList;
class CMangaLayer;

// Appends the declaration and the "VL" element to an empty document. True.
bool WriteVectorListXml(int32_t w, int32_t h, CMangaLayer& layer, TiXmlDocument& document);
// Writes the file in one step (a fresh file beside path renamed over it);
// false, path untouched, when it cannot be written.
bool SaveVectorListFile(int32_t w, int32_t h, CMangaLayer& layer, const WString& path);

// Appends the objects of the document's first "VL" element to the layer;
// false without one, or when a number inside the objects does not parse
// (the objects appended before it stay).
bool ReadVectorListXml(CMangaLayer& layer, const TiXmlDocument& document, CFontList* fonts, TProgressFunc progress);
// False also for a file that is missing or not well-formed XML.
bool LoadVectorListFile(CMangaLayer& layer, const WString& path, CFontList* fonts, TProgressFunc progress);

} // namespace vask
