/*
 * Answers questions about a project file from its XML part, reading an entry of the binary part
 * only for the thumbnail. The header and layer name queries go through WithXmlPart, which reads
 * and parses the part and hands the document to a callback. The thumbnail functions each pair a
 * parsed document with a chunk reader based at binStart and all end in ReadThumbnail. Numbers go
 * through StrToInt, whose boost::bad_lexical_cast is caught in TProjectInfo::Read and in
 * ReadThumbnail and becomes false there.
 */
#include "_manga/project/project_info.h"

#include "_manga/core/chunk.h"
#include "_manga/core/file.h"
#include "_manga/core/lexical.h"
#include "_manga/core/xml_access.h"
#include "_manga/image/image.h"
#include "_manga/project/comic_frame_xml.h"
#include "_manga/project/comic_guide_xml.h"
#include "_manga/project/project_container.h"

#include <boost/lexical_cast.hpp>
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace vask {

namespace {

const TiXmlElement* GetProjectRoot(const TiXmlDocument& document)
{
    return XmlGetChild(&document, "Ostrel", 0);
}

// The layer elements' comic objects into info.
void ReadComicObjects(const TiXmlElement* layers, TProjectInfo& info)
{
    // m_layerCount must be set before this call, as ReadProjectSummary does, since it limits the
    // loop. The clamp to 0 keeps a negative count from turning into a huge size_t.
    const std::vector<const TiXmlElement*> elements = XmlChildren(layers, "Layer");
    const size_t count = std::min(elements.size(), static_cast<size_t>(std::max(info.m_layerCount, 0)));
    for (size_t i = 0; i < count; ++i) {
        const TiXmlElement* layer = elements[i];
        if (XmlGetAttr(layer, "type") != "vector")
            continue;
        for (const TiXmlElement* object : XmlChildren(layer, "S")) {
            if (XmlGetAttr(object, "type") == "comic") {
                ReadComicFrame(object, info.m_comicFrame);
                info.m_comicCount += 1;
            }
        }
    }
}

// Has no handler of its own: a number that does not parse leaves through here to
// TProjectInfo::Read, and the fields set before it keep their new values.
void ReadProjectSummary(const TiXmlElement& root, TProjectInfo& info)
{
    info.m_width = StrToInt(XmlGetAttr(&root, "width"));
    info.m_height = StrToInt(XmlGetAttr(&root, "height"));
    info.m_dpi = StrToInt(XmlGetAttr(&root, "dpi"));
    const TiXmlElement* layers = XmlGetChild(&root, "Layers", 0);
    info.m_layerCount = XmlCountChildren(layers, "Layer");
    ReadComicObjects(layers, info);
    if (const TiXmlElement* guide = XmlGetChild(&root, "ComicGuide", 0)) {
        ReadComicGuideXml(info.m_comicGuide, guide);
        info.m_comicGuide.m_configured = 1;
    }
}

// Parses the XML part of the project file and hands the document to read.
template <class TRead>
bool WithXmlPart(const WString& path, TRead read)
{
    std::string xml;
    int64_t binStart = 0;
    int64_t binEnd = 0;
    TiXmlDocument document;
    // The chain stops at the first failure, so read only gets a document that was loaded and
    // parsed within kMaxProjectXmlBytes. Its own false is passed on as well.
    return ReadProjectXmlPart(path, xml, binStart, binEnd) && XmlParseBounded(document, xml, kMaxProjectXmlBytes) &&
           read(document);
}

// The text after the first occurrence of marker in name into text.
void TakeAfterMarker(const WString& name, const WString& marker, WString& text)
{
    // A name without the marker leaves text alone, so over several calls the last name holding it
    // wins. With the marker "#", the name "page#12" gives "12".
    const size_t at = name.find(marker);
    if (at != WString::npos)
        text = name.substr(at + marker.size());
}

// The thumbnail the parsed XML part names, read through the chunk reader
// set to the binary part.
bool ReadThumbnail(CImage32& image, const TiXmlDocument& document, CChunkReader& reader, int32_t& width,
                   int32_t& height)
{
    const TiXmlElement* root = GetProjectRoot(document);
    if (root == nullptr)
        return false;
    int32_t w = 0;
    int32_t h = 0;
    try {
        // The root's size is handed out before the thumbnail is looked at, so width and height can
        // be set even when the result is false.
        width = StrToInt(XmlGetAttr(root, "width"));
        height = StrToInt(XmlGetAttr(root, "height"));
        const TiXmlElement* thumb = XmlGetChild(root, "Thumb", 0);
        if (thumb == nullptr)
            return false;
        w = StrToInt(XmlGetAttr(thumb, "width"));
        h = StrToInt(XmlGetAttr(thumb, "height"));
    } catch (const boost::bad_lexical_cast&) {
        return false;
    }
    // Tested before any byte count is formed: the casts below never see a negative side, and the
    // largest image takes 4096 * 4 * 4096 = 67108864 bytes.
    if (w < 1 || h < 1 || w > kMaxThumbnailSide || h > kMaxThumbnailSide)
        return false;
    TChunkHeader header;
    uint8_t* data = nullptr;
    if (!reader.ReadChunk(XmlGetAttr(XmlGetChild(root, "Thumb", 0), "bin"), header, data))
        return false;
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    // A 256 x 128 thumbnail needs 1024 * 128 = 131072 bytes. The size is compared before Resize,
    // so an entry that is too short leaves the image as it was.
    const bool copied = static_cast<size_t>(header.m_rawSize) >= rowBytes * static_cast<size_t>(h) &&
                        image.Resize(w, h) && image.m_width == w && image.m_height == h;
    for (int32_t y = 0; copied && y < h; ++y)
        std::memcpy(image.PixelPtr(0, y), data + rowBytes * static_cast<size_t>(y), rowBytes);
    // The buffer belongs to this function once ReadChunk succeeds, so it is freed whether or not
    // the rows were copied.
    std::free(data);
    return copied;
}

} // namespace

TProjectInfo::TProjectInfo() : TProjectInfo(1, 1, 600, 0, 0) {}

TProjectInfo::TProjectInfo(int32_t width, int32_t height, int32_t dpi, int32_t layerCount, int32_t comicCount)
    : m_width(width), m_height(height), m_dpi(dpi), m_layerCount(layerCount), m_comicCount(comicCount)
{
}

bool TProjectInfo::Read(const TiXmlDocument& document)
{
    // The reset matters for a record used twice, because ReadComicObjects adds to m_comicCount
    // instead of setting it. Without a root element these defaults are what the caller sees.
    m_width = 1;
    m_height = 1;
    m_dpi = 600;
    m_layerCount = 0;
    m_comicCount = 0;
    const TiXmlElement* root = GetProjectRoot(document);
    if (root == nullptr)
        return false;
    try {
        ReadProjectSummary(*root, *this);
    } catch (const boost::bad_lexical_cast&) {
        return false;
    }
    return true;
}

bool ReadProjectHeader(const WString& path, TProjectInfo& info)
{
    return WithXmlPart(path, [&](const TiXmlDocument& document) { return info.Read(document); });
}

WString ReadProjectLayerNames(const WString& path, const WString& markerA, const WString& markerB)
{
    WString result;
    WString fallback;
    WString first;
    // The result of WithXmlPart can be ignored: when it fails before the callback runs, all three
    // strings stay empty and so does the answer.
    WithXmlPart(path, [&](const TiXmlDocument& document) {
        const TiXmlElement* layers = XmlGetChild(GetProjectRoot(document), "Layers", 0);
        const std::vector<const TiXmlElement*> elements = XmlChildren(layers, "Layer");
        for (size_t i = 0; i < elements.size(); ++i) {
            const WString name = XmlGetAttrW(elements[i], "name");
            if (i == 0)
                first = name;
            TakeAfterMarker(name, markerA, result);
            TakeAfterMarker(name, markerB, fallback);
        }
        return true;
    });
    if (!result.empty())
        return result;
    return fallback.empty() ? first : fallback;
}

bool ReadProjectThumbnail(CImage32& image, const WString& path, int32_t& width, int32_t& height)
{
    std::string xml;
    int64_t binStart = 0;
    int64_t binEnd = 0;
    return ReadProjectXmlPart(path, xml, binStart, binEnd) &&
           ReadThumbnailFromXml(image, xml.c_str(), path, binStart, binEnd, width, height);
}

bool ReadThumbnailFromXml(CImage32& image, const char* xml, const WString& path, int64_t binStart, int64_t,
                          int32_t& width, int32_t& height)
{
    TiXmlDocument document;
    CChunkReader reader;
    // The XML is parsed before the project file is opened, so a bad part costs no file access.
    if (xml == nullptr || !XmlParseBounded(document, xml, kMaxProjectXmlBytes) || !reader.Open(path))
        return false;
    reader.SetBaseOffset(binStart);
    return ReadThumbnail(image, document, reader, width, height);
}

bool ReadThumbnailFromParts(CImage32& image, const WString& xmlPath, const WString& path, int64_t binStart,
                            int64_t binEnd, int32_t& width, int32_t& height)
{
    CChunkReader reader;
    TiXmlDocument document;
    // The length check ties the XML unpacked earlier to this file: if the file has changed length
    // since, binStart can no longer be relied on and the call is refused.
    if (!reader.Open(path) || reader.GetFileSize() != binEnd || !XmlParseFile(document, xmlPath, kMaxProjectXmlBytes))
        return false;
    reader.SetBaseOffset(binStart);
    return ReadThumbnail(image, document, reader, width, height);
}

} // namespace vask
