#pragma once
// Shared by the project tests: files in a temporary folder as byte vectors,
// tile streams encoded through a file, and painted test images of every depth.
#include "_manga/core/file.h"
#include "_manga/core/text_encoding.h"
#include "_manga/image/image_tile.h"
#include "_manga/project/tile_stream.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace vask {

using TBytes = std::vector<uint8_t>;

inline TBytes ReadFileBytes(const WString& path)
{
    std::ifstream in(WStringToUtf8(path), std::ios::binary);
    return TBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const WString& path, const TBytes& bytes)
{
    std::ofstream out(WStringToUtf8(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline uint32_t WordAt(const TBytes& bytes, size_t offset)
{
    return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

inline void AppendWord(TBytes& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The file's text with every save's own identifier blanked, so that two
// saves of one state compare equal.
inline std::string WithoutSaveId(const TBytes& bytes)
{
    return std::regex_replace(std::string(bytes.begin(), bytes.end()), std::regex("saveId=\"[0-9A-Fa-f]{32}\""),
                              "saveId=\"\"");
}

// Rewrites the XML part of a project file in place, the binary part kept.
inline void ReplaceInXmlPart(const WString& path, const std::string& from, const std::string& to)
{
    const TBytes bytes = ReadFileBytes(path);
    const uint32_t xmlLength = WordAt(bytes, 12);
    const std::string xml = ReplaceAll(std::string(bytes.begin() + 20, bytes.begin() + 20 + xmlLength), from, to);
    TBytes out(bytes.begin(), bytes.begin() + 12);
    AppendWord(out, static_cast<uint32_t>(xml.size()));
    out.insert(out.end(), bytes.begin() + 16, bytes.begin() + 20);
    out.insert(out.end(), xml.begin(), xml.end());
    out.insert(out.end(), bytes.begin() + 20 + xmlLength, bytes.end());
    WriteFileBytes(path, out);
}

// A temporary folder per test.
class CProjectFolder {
public:
    WString Path(const char* name) const
    {
        return Utf8ToWString(m_dir.path().toStdString() + "/" + name);
    }
    // The names of the files in it, sorted.
    QStringList Files() const { return QDir(m_dir.path()).entryList(QDir::Files, QDir::Name); }

private:
    QTemporaryDir m_dir;
};

// The payload WriteTileStream (or the serial form) gives for the image.
template <class TTile>
TBytes EncodeTileStream(const TTile& image, bool zlib, bool serial = false, const CTileStreamReuse* reuse = nullptr)
{
    CProjectFolder folder;
    const WString path = folder.Path("stream.bin");
    CFile file;
    EXPECT_TRUE(file.OpenWrite(path));
    EXPECT_TRUE(serial ? WriteTileStreamSerial(image, file, zlib, reuse) : WriteTileStream(image, file, zlib, reuse));
    file.Close();
    return ReadFileBytes(path);
}

// A pixel of each format from a 32-bit number.
inline TPixel1 TestPixel(TPixel1, uint32_t v) { return TPixel1{static_cast<uint8_t>(v & 1)}; }
inline TPixel8 TestPixel(TPixel8, uint32_t v) { return TPixel8{static_cast<uint8_t>(v)}; }
inline TPixel16 TestPixel(TPixel16, uint32_t v) { return TPixel16{static_cast<uint16_t>(v * 257)}; }
inline TPixel32 TestPixel(TPixel32, uint32_t v) { return TPixel32{v}; }
inline TPixel64 TestPixel(TPixel64, uint32_t v)
{
    return TPixel64{static_cast<uint16_t>(v * 3), static_cast<uint16_t>(v >> 8), static_cast<uint16_t>(v * 7),
                    static_cast<uint16_t>((v >> 24) * 257)};
}

template <class TTile>
typename TTile::TPixel MakeTestPixel(uint32_t v)
{
    return TestPixel(typename TTile::TPixel(), v);
}

// Strokes over tile (0, 0), an opaque uniform tile (1, 0), a present but
// uniform tile (0, 1), alpha-0 pixels of differing colour in tile (1, 1),
// and content reaching into the last, partial tile column.
template <class TTile>
void PaintTestImage(TTile& image)
{
    for (int32_t y = 0; y < 128; ++y) {
        for (int32_t x = (y * 7) % 5; x < 128; x += 3)
            image.SetPixel(x, y, MakeTestPixel<TTile>(0xFF000000u | static_cast<uint32_t>(x * 131 + y * 17 + 1)));
    }
    image.FillTile(1, 0, MakeTestPixel<TTile>(0xFF2050C0u));
    image.FillRect(0, 128, 128, 128, MakeTestPixel<TTile>(0xC0123456u));
    for (int32_t x = 130; x < 200; ++x)
        image.SetPixel(x, 140, MakeTestPixel<TTile>(static_cast<uint32_t>(x) << 8 | 3));
    image.SetPixel(250, 250, MakeTestPixel<TTile>(0xFF808080u));
    image.SetPixel(image.m_width - 1, image.m_height - 1, MakeTestPixel<TTile>(0xFFFFFFFFu));
}

// Every pixel equal, uniform values compared through the pixels.
template <class TTile>
void ExpectSamePixels(const TTile& expected, const TTile& actual)
{
    ASSERT_EQ(expected.m_width, actual.m_width);
    ASSERT_EQ(expected.m_height, actual.m_height);
    int32_t differing = 0;
    for (int32_t y = 0; y < expected.m_height; ++y) {
        for (int32_t x = 0; x < expected.m_width; ++x) {
            const typename TTile::TPixel a = expected.GetPixel(x, y);
            const typename TTile::TPixel b = actual.GetPixel(x, y);
            if (std::memcmp(&a, &b, sizeof a) != 0)
                ++differing;
        }
    }
    EXPECT_EQ(0, differing);
}

} // namespace vask
