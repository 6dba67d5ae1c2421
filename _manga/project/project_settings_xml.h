// The settings of a document as a whole in the project XML: size,
// resolution and background on the root element "Ostrel", then its children
// "CreateTime", "UpdateTime", "Thumb", "Snaps", "Guides", "ICCProfiles",
// "ComicGuide" (only when the document has one) and "Animation". The
// thumbnail and the colour profiles go to the binary part as the entries
// "thumb", "icc_rgb" and "icc_cmyk", before any layer entry.
#pragma once

#include <cstdint>

class TiXmlElement;

namespace vask {

class CChunkReader;
class CChunkWriter;
class CMangaDoc;
struct TProjectLoadInfo;

// The clock of the time stamps: seconds since 1970 (UTC). Null restores
// the system clock; tests fix it so that two saves write the same bytes.
using TProjectClock = int64_t (*)();
void SetProjectClock(TProjectClock clock);

// Sets the root's attributes and appends the settings children. Fills in a
// missing creation time and counts the save into the document's revision.
// False when an entry could not be written (the others are still written).
bool WriteDocumentSettingsXml(TiXmlElement& root, CMangaDoc& doc, CChunkWriter& writer);

// The numbers a settings read cannot do without: size, resolution, creation
// time and revision. False, with the document untouched, when one of them is
// present but not a whole number.
bool CheckDocumentSettingsXml(const TiXmlElement& root);
// Clears the document to the stored size (deleting its layers) and takes
// the stored settings; every number has passed CheckDocumentSettingsXml.
// Elements below the root that hold a number that does not parse end their
// own reading there. Sets the creation-time fields of info.
void ReadDocumentSettingsXml(const TiXmlElement& root, CMangaDoc& doc, CChunkReader& reader,
                             TProjectLoadInfo& info);

} // namespace vask
