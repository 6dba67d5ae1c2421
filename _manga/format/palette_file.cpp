/*
 * Converts a palette to and from two formats: swatch files of big-endian words and XML. The swatch
 * pair shares AppendWord and ReadWords, and both loaders build their colours through MakeOpaque,
 * so an alpha of 255 is the rule whatever the file says. Both savers build the whole file in
 * memory first and hand it to SaveFileSafely in one call. LoadPalette adds to the palette it is
 * given, while LoadPaletteXml replaces it.
 */
#include "_manga/format/palette_file.h"

#include "_manga/core/file.h"
#include "_manga/core/safe_save.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/xml_access.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace vask {

namespace {

constexpr uint16_t kSwatchVersion = 1;
constexpr uint16_t kSpaceRgb = 0;
constexpr uint16_t kSpaceGrey = 8;
constexpr size_t kMaxSwatchCount = 65535;
const char16_t kNoName[] = u"NONAME";

// High byte first: 0x1234 is stored as 0x12, 0x34. Bits above the low 16 are dropped.
void AppendWord(std::string& bytes, uint32_t value)
{
    bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
    bytes.push_back(static_cast<char>(value & 0xFF));
}

bool ReadWords(CFile& file, uint16_t* words, int count)
{
    // Room for five words, the size of a swatch record, so count must not exceed 5.
    uint8_t bytes[10];
    if (!file.Read(bytes, 2 * count))
        return false;
    for (int i = 0; i < count; ++i)
        words[i] = static_cast<uint16_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]);
    return true;
}

uint32_t MakeOpaque(uint32_t r, uint32_t g, uint32_t b)
{
    return 0xFF000000u | r << 16 | g << 8 | b;
}

// Grey counts ink: 10000 is black.
uint32_t GreyOfInk(uint16_t ink)
{
    // 39.0625 is 10000 / 256. Ink 5000 gives 128 and so grey 127; ink 10000 gives 256, which the
    // clamp brings to 255 and so to black. Words above 10000 end at black too.
    const int32_t g = std::min(std::max(static_cast<int32_t>(ink / 39.0625), 0), 255);
    const uint32_t v = static_cast<uint32_t>(255 - g);
    return MakeOpaque(v, v, v);
}

// The attribute's leading decimal number modulo 256; 0 when it is absent or
// starts with no number.
uint32_t ChannelOfAttribute(const TiXmlElement* element, const char* name)
{
    const std::string text = XmlGetAttr(element, name);
    // The cast does the modulo: "300" gives 44 and "-1" gives 255.
    return static_cast<uint8_t>(std::strtoll(text.c_str(), nullptr, 10));
}

} // namespace

bool SavePalette(const WString& path, const TPalette& palette)
{
    if (palette.size() > kMaxSwatchCount)
        return false;
    std::string bytes;
    AppendWord(bytes, kSwatchVersion);
    AppendWord(bytes, static_cast<uint32_t>(palette.size()));
    for (const TPaletteColor& entry : palette) {
        const uint32_t v = entry.m_color.m_v;
        AppendWord(bytes, kSpaceRgb);
        // Times 257 repeats the byte in both halves of the word: 0x80 becomes 0x8080. LoadPalette
        // takes the high byte, so the channel comes back exactly.
        AppendWord(bytes, ((v >> 16) & 0xFF) * 257);
        AppendWord(bytes, ((v >> 8) & 0xFF) * 257);
        AppendWord(bytes, (v & 0xFF) * 257);
        // RGB uses three of the four value words, but each record has to be five words long for
        // the next one to be found.
        AppendWord(bytes, 0);
    }
    return SaveFileSafely(path, bytes.data(), bytes.size());
}

bool LoadPalette(const WString& path, TPalette& palette)
{
    CFile file;
    uint16_t head[2];
    if (!file.OpenRead(path) || !ReadWords(file, head, 2) || head[0] != kSwatchVersion)
        return false;
    for (uint32_t i = 0; i < head[1]; ++i) {
        uint16_t record[5];
        // A record is read whole before its colour space is looked at, so a skipped one still
        // moves the file on by ten bytes.
        if (!ReadWords(file, record, 5))
            return false;
        if (record[0] == kSpaceRgb)
            palette.push_back({TPixel32{MakeOpaque(record[1] >> 8, record[2] >> 8, record[3] >> 8)}, kNoName});
        else if (record[0] == kSpaceGrey)
            palette.push_back({TPixel32{GreyOfInk(record[1])}, kNoName});
    }
    return true;
}

bool LoadPaletteXml(const WString& path, TPalette& palette)
{
    TiXmlDocument doc;
    if (!XmlParseFile(doc, path))
        return false;
    const TiXmlElement* root = doc.FirstChildElement("Palette");
    if (root == nullptr)
        return true;
    // Cleared only after the file has parsed and its root is found, so the earlier returns leave
    // the caller's colours alone.
    palette.clear();
    for (const TiXmlElement* color = root->FirstChildElement("Color"); color != nullptr;
         color = color->NextSiblingElement("Color")) {
        const uint32_t argb = MakeOpaque(ChannelOfAttribute(color, "r"), ChannelOfAttribute(color, "g"),
                                         ChannelOfAttribute(color, "b"));
        palette.push_back({TPixel32{argb}, XmlGetAttrW(color, "name")});
    }
    return true;
}

bool SavePaletteXml(const WString& path, const TPalette& palette)
{
    TiXmlDocument doc;
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement* root = new TiXmlElement("Palette");
    // The document owns linked nodes and deletes them with itself, so none of the nodes made with
    // new here is deleted by hand.
    doc.LinkEndChild(root);
    for (const TPaletteColor& entry : palette) {
        TiXmlElement* color = new TiXmlElement("Color");
        const uint32_t v = entry.m_color.m_v;
        XmlSetAttrInt(*color, "r", static_cast<int>((v >> 16) & 0xFF));
        XmlSetAttrInt(*color, "g", static_cast<int>((v >> 8) & 0xFF));
        XmlSetAttrInt(*color, "b", static_cast<int>(v & 0xFF));
        XmlSetAttrW(color, "name", entry.m_name);
        root->LinkEndChild(color);
    }
    const std::string text = XmlPrintDocument(doc);
    return SaveFileSafely(path, text.data(), text.size());
}

} // namespace vask
