#include "_manga/format/ico_writer.h"

#include "_manga/core/file.h"
#include "_manga/core/safe_save.h"
#include "_manga/format/apng_writer.h"
#include "_manga/image/image.h"

#include <cstdint>
#include <string>

namespace vask {

namespace {

constexpr int32_t kMaxIconSide = 256;
constexpr uint32_t kIconDataOffset = 22;

void AppendLittle(std::string& bytes, uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<char>(value >> (8 * i)));
}

// The 6-byte header and the one 16-byte directory entry.
std::string MakeIconHeader(const CImage32& image, uint32_t dataSize)
{
    std::string bytes;
    AppendLittle(bytes, 0, 2);
    AppendLittle(bytes, 1, 2); // icon
    AppendLittle(bytes, 1, 2); // one image
    bytes.push_back(static_cast<char>(image.GetWidth() & 0xFF));
    bytes.push_back(static_cast<char>(image.GetHeight() & 0xFF));
    AppendLittle(bytes, 0, 2); // no palette, reserved
    AppendLittle(bytes, 1, 2); // colour planes
    AppendLittle(bytes, 32, 2);
    AppendLittle(bytes, dataSize, 4);
    AppendLittle(bytes, kIconDataOffset, 4);
    return bytes;
}

} // namespace

bool SaveIco(const WString& path, const CImage32& image)
{
    if (image.GetWidth() > kMaxIconSide || image.GetHeight() > kMaxIconSide)
        return false;
    // The PNG is made beside the icon, so that a save needs only the room of
    // the icon's disk.
    const WString temporary = MakeFileBeside(path, u".png");
    if (temporary.empty())
        return false;
    CMemBlock png;
    const bool ok = SavePng(temporary, image) && png.LoadFile(temporary);
    RemoveFile(temporary);
    if (!ok)
        return false;
    std::string bytes = MakeIconHeader(image, static_cast<uint32_t>(png.GetSize()));
    bytes.append(reinterpret_cast<const char*>(png.GetData()), static_cast<size_t>(png.GetSize()));
    return SaveFileSafely(path, bytes.data(), bytes.size());
}

} // namespace vask
