// A few facts about a project file without loading it: the size,
// resolution, layer count, comic frames and comic guide from its XML part;
// a name taken from its layer names; the stored thumbnail. Every reader
// parses with the bounded XML parser and answers false (or "") for a file
// it cannot read, a number that does not parse included. The XML part is
// read in memory.
#pragma once

#include "_manga/core/wstring.h"
#include "_manga/document/comic_guide.h"
#include "_manga/layer/vector_prop.h"

#include <cstdint>

class TiXmlDocument;

namespace vask {

class CImage32;

// The largest thumbnail side the readers take.
constexpr int32_t kMaxThumbnailSide = 4096;

struct TProjectInfo {
    // 1 x 1, 600 dpi, no layer, no comic object, a new object's comic
    // frame, the guide's defaults with its configured flag clear.
    TProjectInfo();
    // The reduced form: the five counts and sizes given, the comic frame
    // and guide at their own defaults.
    TProjectInfo(int32_t width, int32_t height, int32_t dpi, int32_t layerCount, int32_t comicCount);

    // Reads a parsed XML part: the root "Ostrel"'s "width", "height" and
    // "dpi" (absent: 0), the number of "Layer" elements, the comic objects
    // of the vector layers (the last one's frame kept) and the
    // "ComicGuide" (its configured flag set when present).
    bool Read(const TiXmlDocument& document);

    int32_t m_width;
    int32_t m_height;
    int32_t m_dpi;
    int32_t m_layerCount;
    int32_t m_comicCount;
    TComicPaper m_comicFrame;
    TComicGuide m_comicGuide;
};

bool ReadProjectHeader(const WString& path, TProjectInfo& info);

// The text after markerA in the last layer name holding it; else the text
// after markerB in the last name holding that; else the first layer's name.
// Empty when the file cannot be read.
WString ReadProjectLayerNames(const WString& path, const WString& markerA, const WString& markerB);

// The thumbnail the project XML's "Thumb" names, width x height pixels of
// B, G, R, A (each side 1..kMaxThumbnailSide, the entry holding at least
// that many bytes), and the root's width and height. False, the image
// untouched, for anything else.
bool ReadProjectThumbnail(CImage32& image, const WString& path, int32_t& width, int32_t& height);
// From an XML part held in a NUL-terminated buffer, the entry searched in
// the project file from binStart.
bool ReadThumbnailFromXml(CImage32& image, const char* xml, const WString& path, int64_t binStart, int64_t binEnd,
                          int32_t& width, int32_t& height);
// From an XML part file unpacked before; the project file must be binEnd bytes long.
bool ReadThumbnailFromParts(CImage32& image, const WString& xmlPath, const WString& path, int64_t binStart,
                            int64_t binEnd, int32_t& width, int32_t& height);

} // namespace vask
