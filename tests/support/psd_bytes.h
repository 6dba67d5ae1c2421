#pragma once
// PSD files built byte by byte for the reader tests, and the paths of the
// PSD fixtures.
#include "_manga/core/wstring.h"

#include <QDir>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace vask {

constexpr char kFixtures[] = "tests/_manga/format/psd_fixtures/";

inline QString SourcePath(const QString& relative)
{
    const char* root = std::getenv("QM_SOURCE_DIR");
    return QDir(QLatin1String(root ? root : ".")).filePath(relative);
}

inline WString ToWString(const QString& text)
{
    return WString(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

inline WString FixturePath(const QString& name)
{
    return ToWString(SourcePath(QLatin1String(kFixtures) + name));
}

// ---- a small PSD builder for the cases the fixtures do not hold ----

class CPsdBytes {
public:
    CPsdBytes& U8(uint32_t v)
    {
        m_bytes.push_back(static_cast<char>(v));
        return *this;
    }
    CPsdBytes& U16(uint32_t v) { return U8(v >> 8).U8(v); }
    CPsdBytes& U32(uint32_t v) { return U16(v >> 16).U16(v); }
    CPsdBytes& Text(const char* text)
    {
        m_bytes += text;
        return *this;
    }
    CPsdBytes& Bytes(const std::string& bytes)
    {
        m_bytes += bytes;
        return *this;
    }
    // A u32 length and the bytes.
    CPsdBytes& Section(const std::string& bytes) { return U32(static_cast<uint32_t>(bytes.size())).Bytes(bytes); }
    const std::string& Get() const { return m_bytes; }

private:
    std::string m_bytes;
};

inline std::string Header(uint32_t width, uint32_t height, uint32_t channels, uint32_t mode, uint32_t depth = 8)
{
    return CPsdBytes().Text("8BPS").U16(1).U32(0).U16(0).U16(channels).U32(height).U32(width).U16(depth).U16(mode).Get();
}

inline std::string Resource(uint32_t id, const std::string& data)
{
    CPsdBytes out;
    out.Text("8BIM").U16(id).U16(0).Section(data);
    if (data.size() % 2 != 0)
        out.U8(0);
    return out.Get();
}

// A layer record of an empty rectangle without channels, named, with
// (blocks times) a section divider block of the type under the key ("lsct")
// unless the key is empty.
inline std::string EmptyRecord(const std::string& name, const char* key = "", uint32_t type = 0, int32_t blocks = 1)
{
    CPsdBytes extra;
    extra.U32(0).U32(0).U8(static_cast<uint32_t>(name.size())).Bytes(name);
    for (size_t padded = name.size() + 1; padded % 4 != 0; ++padded)
        extra.U8(0);
    for (int32_t block = 0; *key != '\0' && block < blocks; ++block)
        extra.Text("8BIM").Text(key).U32(4).U32(type);
    return CPsdBytes().U32(0).U32(0).U32(0).U32(0).U16(0).Text("8BIMnorm").U8(255).U8(0).U8(0).U8(0)
        .Section(extra.Get())
        .Get();
}

// The layer and mask section of the records (without channel data) under the
// stored layer count.
inline std::string LayerInfoSection(int32_t count, const std::string& records)
{
    const std::string info = CPsdBytes().U16(static_cast<uint32_t>(count)).Bytes(records).Get();
    return CPsdBytes().Section(CPsdBytes().Section(info).U32(0).Get()).Get();
}

// A raw merged image of every channel filled with one value.
inline std::string RawMerged(int32_t w, int32_t h, int32_t channels, uint8_t value)
{
    return CPsdBytes().U16(0).Bytes(std::string(static_cast<size_t>(w * h * channels), static_cast<char>(value))).Get();
}

} // namespace vask
