/*
 * Turns ICC profile bytes into open Little CMS profiles held in slots, builds cached transforms
 * between those slots, and runs pixel rows through them. Bytes come straight from a caller or are
 * dug out of a PNG or JPEG file, and both ways end in LoadProfile. The image converters pack a row
 * into byte triplets, pass it to DoTransform and merge the result back under the old alpha. A
 * transform keeps the profiles and settings it was built with, so after either changes
 * ResetTransforms must run before the change shows in converted pixels. One mutex guards the
 * transform cache and the failure flags, but not the profiles or settings.
 */
#include "_manga/document/color_manager.h"

#include "_manga/core/file.h"
#include "_manga/core/zlib_block.h"
#include "_manga/format/png_codec.h"
#include "_manga/image/blit_clip.h"
#include "_manga/image/image.h"
#include "platform/color_directory.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace vask {

namespace {

const int32_t kMaxPngProfileName = 80;
const uint32_t kJpegStartOfImage = 0xFFD8;
const uint32_t kJpegEndOfImage = 0xFFD9;
const uint32_t kJpegStartOfScan = 0xFFDA;
const uint32_t kJpegApp2 = 0xFFE2;
// Length field, 12-byte identifier, sequence number and count.
const uint32_t kJpegApp2Header = 16;
// Most profiles inflate to far less; larger ones get a second, capped try.
const int kFirstInflateCapacity = 1 << 20;

// Shifts in one byte at a time, most significant first: FF D8 with count 2 gives 0xFF, then
// 0xFFD8. A count above 4 would push the leading bytes out of the 32-bit value.
uint32_t BigEndian(const uint8_t* bytes, int32_t count)
{
    uint32_t value = 0;
    for (int32_t i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// Reads a big-endian value of count bytes (2 or 4); false at a failed read.
bool ReadBigEndian(CFile& file, int32_t count, uint32_t& value)
{
    uint8_t bytes[4] = {};
    if (!file.Read(bytes, count))
        return false;
    value = BigEndian(bytes, count);
    return true;
}

// Success for count 0 comes without touching the file, so a segment that is all header still
// passes. The count is cast to int for the read and must fit one; JPEG payloads do, being at most
// 65535 - 16 = 65519 bytes. After a failed read the vector still has count bytes, so its contents
// must not be used.
bool ReadBytes(CFile& file, std::vector<uint8_t>& bytes, uint32_t count)
{
    bytes.resize(count);
    return count == 0 || file.Read(bytes.data(), static_cast<int>(count));
}

// Inflates a zlib stream of at most kMaxEmbeddedProfile bytes; false for a
// damaged or larger one.
bool InflateProfile(const uint8_t* source, size_t length, std::vector<uint8_t>& profile)
{
    // The length is cast to int for UncompressZlib below, so anything larger has to be turned away
    // before the cast.
    if (length > static_cast<size_t>(INT32_MAX))
        return false;
    // Tries 1 MiB first, then 64 MiB. A reported size above the capacity means the buffer was too
    // small, so a 3 MiB profile fails the first pass and is inflated again from the start in the
    // second. A failure with a size within the capacity ends the loop at once, as more room would
    // not help.
    for (int capacity : {kFirstInflateCapacity, static_cast<int>(CColorManager::kMaxEmbeddedProfile)}) {
        std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[static_cast<size_t>(capacity)]);
        if (buffer == nullptr)
            return false;
        int inflated = 0;
        if (UncompressZlib(source, static_cast<int>(length), buffer.get(), inflated, capacity)) {
            profile.assign(buffer.get(), buffer.get() + inflated);
            return true;
        }
        if (inflated <= capacity)
            return false; // damaged, not too large
    }
    return false;
}

// The profile of an iCCP chunk's data: a name of 1..79 bytes ending with a
// zero within the first 80 bytes, compression method 0, a zlib stream.
bool ReadIccpProfile(const std::vector<uint8_t>& data, std::vector<uint8_t>& profile)
{
    if (data.empty())
        return false;
    const size_t searched = std::min(data.size(), static_cast<size_t>(kMaxPngProfileName));
    const void* zero = std::memchr(data.data(), 0, searched);
    if (zero == nullptr)
        return false;
    // Index of the compression method byte, just past the name's zero. For a four-letter name the
    // zero is at 4, the method at 5 and the zlib stream starts at 6. The bounds test on the next
    // line must come before data[method] is read, since the zero may be the last byte.
    const size_t method = static_cast<size_t>(static_cast<const uint8_t*>(zero) - data.data()) + 1;
    if (method >= data.size() || data[method] != 0)
        return false;
    return InflateProfile(data.data() + method + 1, data.size() - method - 1, profile);
}

// The joined payloads of the APP2 segments; false when the walk found none
// or the joined profile would pass the cap.
bool ReadJpegApp2Profile(CFile& file, std::vector<uint8_t>& profile)
{
    uint32_t marker = 0;
    if (!ReadBigEndian(file, 2, marker) || marker != kJpegStartOfImage)
        return false;
    std::vector<uint8_t> payload;
    while (ReadBigEndian(file, 2, marker)) {
        uint32_t length = 0;
        // The order of these tests matters: the end-of-image and start-of-scan markers stop the
        // walk before a length is read. A length counts its own two bytes, so a value below 2 is
        // impossible and would make length - 2 wrap around. Leaving the loop keeps the payloads
        // joined so far.
        if (marker == kJpegEndOfImage || marker == kJpegStartOfScan || marker < 0xFF00 ||
            !ReadBigEndian(file, 2, length) || length < 2)
            break;
        if (marker != kJpegApp2) {
            if (!file.Skip(length - 2))
                break;
            continue;
        }
        // The two length bytes are already consumed, so 14 of the 16 header bytes remain to be
        // skipped. A segment of length 5000 skips 14 and reads 4984 bytes of payload. The lower
        // bound comes first because length - kJpegApp2Header is unsigned and would wrap.
        if (length < kJpegApp2Header || !file.Skip(kJpegApp2Header - 2) ||
            !ReadBytes(file, payload, length - kJpegApp2Header))
            break;
        // Tested before the append, so the joined profile never grows past the cap; a total of
        // exactly the cap is accepted. Clearing keeps a partial profile from reaching the caller.
        if (profile.size() + payload.size() > static_cast<size_t>(CColorManager::kMaxEmbeddedProfile)) {
            profile.clear();
            return false;
        }
        profile.insert(profile.end(), payload.begin(), payload.end());
    }
    return !profile.empty();
}

// Pixels hold alpha in the top byte, then red, green and blue: 0x80FF4020 becomes the bytes FF,
// 40, 20. Alpha is dropped here, so the pixels must be kept for CopyRgbToPixels to take it from.
void CopyPixelsToRgb(const TPixel32* pixels, int32_t count, uint8_t* rgb)
{
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t v = pixels[i].m_v;
        rgb[3 * i] = static_cast<uint8_t>(v >> 16);
        rgb[3 * i + 1] = static_cast<uint8_t>(v >> 8);
        rgb[3 * i + 2] = static_cast<uint8_t>(v);
    }
}

// Reads the alpha already in the destination and replaces the other three bytes. The destination
// therefore has to be the row the colours came from, or the alpha would belong to other pixels.
void CopyRgbToPixels(const uint8_t* rgb, int32_t count, TPixel32* pixels)
{
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t alpha = pixels[i].m_v & 0xFF000000u;
        pixels[i].m_v = alpha | static_cast<uint32_t>(rgb[3 * i]) << 16 | static_cast<uint32_t>(rgb[3 * i + 1]) << 8 |
                        rgb[3 * i + 2];
    }
}

// Returns null instead of throwing when memory runs out; the converters then return with the image
// unchanged. The bytes are not initialised.
std::unique_ptr<uint8_t[]> NewBuffer(size_t bytes)
{
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[bytes]);
}

} // namespace

// The profile and transform arrays start as nulls, which ResetDefaultProfile relies on: it clears
// its slot first, and ClearProfile closes any handle that is not null. No transform is built yet.
CColorManager::CColorManager(CMangaDoc* doc)
    : m_doc(doc), m_enabled(0), m_cmykView(0), m_renderingIntent(0), m_blackPoint(1), m_useDisplayProfile(1),
      m_transforms(), m_profiles(), m_transformFailed()
{
    ResetDefaultProfile();
}

CColorManager::~CColorManager()
{
    DeleteTransforms();
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
        ClearProfile(slot);
}

// Leaves m_profileData empty for this slot, since the profile is generated rather than opened from
// bytes. Transforms already built on the old profile stay cached.
void CColorManager::ResetDefaultProfile()
{
    ClearProfile(kSlotSrgb);
    m_profiles[kSlotSrgb] = cmsCreate_sRGBProfile();
    if (m_profiles[kSlotSrgb] != nullptr)
        m_descriptions[kSlotSrgb] = GetProfileDescription(m_profiles[kSlotSrgb]);
}

bool CColorManager::LoadProfile(int32_t slot, const uint8_t* bytes, size_t length)
{
    if (slot < 0 || slot >= kSlotCount)
        return false;
    {
        // A kind that failed to build is refused by DoTransform until its flag is cleared, and the
        // profile loaded now may be the one it lacked.
        std::lock_guard<std::mutex> lock(m_transformLock);
        std::memset(m_transformFailed, 0, sizeof(m_transformFailed));
    }
    // The slot is emptied before the input is checked, so null, empty or unreadable bytes leave it
    // without a profile instead of keeping the old one. For the same reason bytes must not point
    // into this slot's own m_profileData.
    ClearProfile(slot);
    if (bytes == nullptr || length == 0 || length > UINT32_MAX)
        return false;
    cmsHPROFILE profile = cmsOpenProfileFromMem(bytes, static_cast<cmsUInt32Number>(length));
    if (profile == nullptr)
        return false;
    m_profiles[slot] = profile;
    m_descriptions[slot] = GetProfileDescription(profile);
    // Keeps the raw bytes because CopyFrom opens the profile again from them; the open handle is
    // not shared between managers.
    m_profileData[slot].assign(bytes, bytes + length);
    return true;
}

bool CColorManager::LoadDisplayProfile(const uint8_t* bytes, size_t length)
{
    return LoadProfile(kSlotDisplay, bytes, length);
}

bool CColorManager::LoadCmykProfile(const uint8_t* bytes, size_t length)
{
    return LoadProfile(kSlotCmyk, bytes, length);
}

bool CColorManager::LoadRgbProfile(const uint8_t* bytes, size_t length)
{
    return LoadProfile(kSlotRgb, bytes, length);
}

void CColorManager::ClearProfile(int32_t slot)
{
    if (slot < 0 || slot >= kSlotCount)
        return;
    if (m_profiles[slot] != nullptr)
        cmsCloseProfile(m_profiles[slot]);
    m_profiles[slot] = nullptr;
    m_profileData[slot].clear();
    m_descriptions[slot].clear();
}

void CColorManager::ClearDisplayProfile()
{
    ClearProfile(kSlotDisplay);
}

void CColorManager::ClearCmykProfile()
{
    ClearProfile(kSlotCmyk);
}

void CColorManager::ClearRgbProfile()
{
    ClearProfile(kSlotRgb);
}

// The reset has to follow the load, since a cached transform would still use the previous RGB
// profile and make the test below pass for the wrong one. If the load fails, the RGB slot is
// empty, no display transform can be built and m_enabled keeps its value; it is never switched off
// here.
void CColorManager::UseEmbeddedProfile(const std::vector<uint8_t>& bytes)
{
    LoadRgbProfile(bytes.data(), bytes.size());
    ResetTransforms();
    if (GetTransform(kTransformRgbToOutput) != nullptr)
        m_enabled = 1;
}

bool CColorManager::LoadProfileFromPng(const WString& path)
{
    CFile file;
    const int64_t fileLength = GetFileLength(path);
    if (fileLength <= 0 || !file.OpenRead(path) || !file.Skip(kPngSignatureSize))
        return false;
    while (file.GetPosition() < fileLength && !file.IsReadFailed()) {
        uint32_t length = 0;
        char type[4] = {};
        if (!ReadPngChunkHeader(file, fileLength, length, type))
            break;
        if (!IsSameChunkType(type, "iCCP")) {
            // Passes the chunk's data and the 4-byte checksum after it. Widening to 64 bits first
            // keeps the sum from wrapping for lengths near the 32-bit limit.
            if (!file.Skip(static_cast<int64_t>(length) + 4))
                break;
            continue;
        }
        std::vector<uint8_t> data;
        std::vector<uint8_t> profile;
        if (ReadBytes(file, data, length) && ReadIccpProfile(data, profile))
            UseEmbeddedProfile(profile);
        return true;
    }
    return false;
}

void CColorManager::LoadProfileFromJpeg(const WString& path)
{
    CFile file;
    if (GetFileLength(path) <= 0 || !file.OpenRead(path))
        return;
    std::vector<uint8_t> profile;
    // Without a joined profile nothing is touched, so an RGB profile loaded earlier and the cached
    // transforms stay.
    if (ReadJpegApp2Profile(file, profile))
        UseEmbeddedProfile(profile);
}

void CColorManager::CopyFrom(const CColorManager& other)
{
    if (other.HasOutputProfile()) {
        const std::vector<uint8_t>& display = other.m_profileData[kSlotDisplay];
        // When other has just the sRGB profile these bytes are empty, and LoadProfile then clears
        // the display slot here before returning false.
        LoadDisplayProfile(display.data(), display.size());
    }
    if (other.HasRgbProfile())
        LoadRgbProfile(other.m_profileData[kSlotRgb].data(), other.m_profileData[kSlotRgb].size());
    if (other.HasCmykProfile())
        LoadCmykProfile(other.m_profileData[kSlotCmyk].data(), other.m_profileData[kSlotCmyk].size());
    m_enabled = other.m_enabled;
    m_cmykView = other.m_cmykView;
    m_renderingIntent = other.m_renderingIntent;
    m_blackPoint = other.m_blackPoint;
    m_useDisplayProfile = other.m_useDisplayProfile;
    // Comes last so that the new transforms are built with the copied intent, black-point and
    // display settings as well as the profiles.
    ResetTransforms();
}

bool CColorManager::HasOutputProfile() const
{
    return m_profiles[kSlotDisplay] != nullptr || m_profiles[kSlotSrgb] != nullptr;
}

bool CColorManager::IsOutputDisplay() const
{
    return m_useDisplayProfile != 0 && m_profiles[kSlotDisplay] != nullptr;
}

cmsHPROFILE CColorManager::GetOutputProfile() const
{
    return m_profiles[IsOutputDisplay() ? kSlotDisplay : kSlotSrgb];
}

std::string CColorManager::GetOutputDescription() const
{
    return m_descriptions[IsOutputDisplay() ? kSlotDisplay : kSlotSrgb];
}

// The stored setting is not the Little CMS number and must not be passed on directly: setting 1 is
// saturation, which the library numbers 2, and setting 2 is relative colorimetric, which it
// numbers 1.
uint32_t CColorManager::GetLcmsIntent() const
{
    switch (m_renderingIntent) {
    case 1:
        return INTENT_SATURATION;
    case 2:
        return INTENT_RELATIVE_COLORIMETRIC;
    case 3:
        return INTENT_ABSOLUTE_COLORIMETRIC;
    default:
        return INTENT_PERCEPTUAL;
    }
}

uint32_t CColorManager::GetTransformFlags() const
{
    return m_blackPoint != 0 ? cmsFLAGS_BLACKPOINTCOMPENSATION : 0;
}

// The caller must hold m_transformLock; taking it here would deadlock, as std::mutex is not
// recursive. The defaults describe RGB to output, and the branches replace just the ends that
// differ: RGB to CMYK swaps the target, CMYK to output swaps the source. The intent and flags are
// fixed into the transform at this point.
cmsHTRANSFORM CColorManager::CreateTransformLocked(int32_t kind)
{
    cmsHPROFILE source = m_profiles[kSlotRgb];
    cmsHPROFILE target = GetOutputProfile();
    cmsUInt32Number input = TYPE_RGB_8;
    cmsUInt32Number output = TYPE_RGB_8;
    if (kind == kTransformRgbToCmyk) {
        target = m_profiles[kSlotCmyk];
        output = TYPE_CMYK_16;
    } else if (kind == kTransformCmykToOutput) {
        source = m_profiles[kSlotCmyk];
        input = TYPE_CMYK_16;
    }
    if (source == nullptr || target == nullptr)
        return nullptr;
    return cmsCreateTransform(source, input, target, output, GetLcmsIntent(), GetTransformFlags());
}

// Ignores the failure flags and does not set them, so a missing transform is tried again on each
// call. The returned handle stays owned by the manager and is dead after DeleteTransforms.
cmsHTRANSFORM CColorManager::GetTransform(int32_t kind)
{
    if (kind < 0 || kind >= kTransformCount)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_transformLock);
    if (m_transforms[kind] == nullptr)
        m_transforms[kind] = CreateTransformLocked(kind);
    return m_transforms[kind];
}

bool CColorManager::HasTransform(int32_t kind)
{
    return GetTransform(kind) != nullptr;
}

bool CColorManager::CanCmykView()
{
    // Both results are fetched before they are combined, so the second transform is created even
    // when the first cannot be.
    const bool toCmyk = HasTransform(kTransformRgbToCmyk);
    const bool fromCmyk = HasTransform(kTransformCmykToOutput);
    return toCmyk && fromCmyk;
}

void CColorManager::CreateTransforms()
{
    for (int32_t kind = 0; kind < kTransformCount; ++kind)
        GetTransform(kind);
}

void CColorManager::DeleteTransforms()
{
    std::lock_guard<std::mutex> lock(m_transformLock);
    for (cmsHTRANSFORM& transform : m_transforms) {
        if (transform != nullptr)
            cmsDeleteTransform(transform);
        transform = nullptr;
    }
}

// The lock is taken separately for each step because DeleteTransforms and GetTransform lock it
// themselves; holding it across the calls would deadlock.
void CColorManager::ResetTransforms()
{
    DeleteTransforms();
    {
        std::lock_guard<std::mutex> lock(m_transformLock);
        std::memset(m_transformFailed, 0, sizeof(m_transformFailed));
    }
    CreateTransforms();
}

// Buffer sizes depend on the kind: an RGB pixel takes 3 bytes and a CMYK pixel 8, so 100 pixels of
// RGB to CMYK read 300 bytes and write 800. The lock covers finding or building the transform, not
// running it.
bool CColorManager::DoTransform(int32_t kind, const void* input, void* output, int32_t count)
{
    if (kind < 0 || kind >= kTransformCount || count < 0)
        return false;
    cmsHTRANSFORM transform = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_transformLock);
        if (m_transformFailed[kind] != 0)
            return false;
        if (m_transforms[kind] == nullptr)
            m_transforms[kind] = CreateTransformLocked(kind);
        transform = m_transforms[kind];
        if (transform == nullptr) {
            // Remembers the failure so that later rows return at once instead of trying to build
            // the transform again. LoadProfile and ResetTransforms clear the flag.
            m_transformFailed[kind] = 1;
            return false;
        }
    }
    // Runs outside the lock so that workers can convert their bands at the same time. The handle
    // must therefore not be deleted until they are done.
    cmsDoTransform(transform, input, output, static_cast<cmsUInt32Number>(count));
    return true;
}

void CColorManager::ConvertForDisplay(CImage32& image)
{
    if (m_enabled != 0)
        ConvertRect(image, TRect(0, 0, image.m_width, image.m_height));
}

void CColorManager::ConvertRectForDisplay(CImage32& image, const TRect& rect)
{
    if (m_enabled != 0)
        ConvertRect(image, rect);
}

// Does not look at m_enabled; the two ForDisplay methods do that. The display transform is
// required even for the CMYK route, which does not itself use it.
void CColorManager::ConvertRect(CImage32& image, const TRect& rect)
{
    if (!HasTransform(kTransformRgbToOutput))
        return;
    if (m_cmykView != 0 && CanCmykView())
        ConvertRectViaCmyk(image, rect);
    else
        ConvertRectDirect(image, rect);
}

void CColorManager::ConvertRectDirect(CImage32& image, const TRect& rect)
{
    TRect clipped = rect;
    if (!HasTransform(kTransformRgbToOutput) || !ClipRectToSize(image.m_width, image.m_height, clipped))
        return;
    const size_t rowBytes = static_cast<size_t>(clipped.w) * 3;
    std::unique_ptr<uint8_t[]> rgb = NewBuffer(rowBytes);
    std::unique_ptr<uint8_t[]> converted = NewBuffer(rowBytes);
    if (rgb == nullptr || converted == nullptr)
        return;
    // Works row by row, so the buffers depend on the width alone: 1000 pixels need 3000 bytes
    // each, whatever the height. A failed transform ends the loop before the current row is
    // written back; rows above it stay converted.
    for (int32_t y = clipped.y; y < clipped.y + clipped.h; ++y) {
        TPixel32* pixels = image.PixelPtr(clipped.x, y);
        CopyPixelsToRgb(pixels, clipped.w, rgb.get());
        if (!DoTransform(kTransformRgbToOutput, rgb.get(), converted.get(), clipped.w))
            return;
        CopyRgbToPixels(converted.get(), clipped.w, pixels);
    }
}

void CColorManager::ConvertRectViaCmyk(CImage32& image, const TRect& rect)
{
    TRect clipped = rect;
    if (!CanCmykView() || !ClipRectToSize(image.m_width, image.m_height, clipped))
        return;
    const size_t count = static_cast<size_t>(clipped.w);
    std::unique_ptr<uint8_t[]> rgb = NewBuffer(count * 3);
    // Four channels of 16 bits make 8 bytes a pixel, the layout TYPE_CMYK_16 writes in the first
    // transform and reads in the second.
    std::unique_ptr<uint8_t[]> cmyk = NewBuffer(count * 8);
    std::unique_ptr<uint8_t[]> converted = NewBuffer(count * 3);
    if (rgb == nullptr || cmyk == nullptr || converted == nullptr)
        return;
    for (int32_t y = clipped.y; y < clipped.y + clipped.h; ++y) {
        TPixel32* pixels = image.PixelPtr(clipped.x, y);
        CopyPixelsToRgb(pixels, clipped.w, rgb.get());
        if (!DoTransform(kTransformRgbToCmyk, rgb.get(), cmyk.get(), clipped.w) ||
            !DoTransform(kTransformCmykToOutput, cmyk.get(), converted.get(), clipped.w))
            return;
        CopyRgbToPixels(converted.get(), clipped.w, pixels);
    }
}

bool CColorManager::RgbToCmyk(const uint8_t* rgb, uint16_t* cmyk, int32_t count)
{
    // No pixels count as success, while a negative count fails without writing to cmyk.
    if (count <= 0)
        return count == 0;
    // The setting is tested first, so with the CMYK view off no transform is built or run.
    // m_enabled plays no part here.
    if (m_cmykView != 0 && HasTransform(kTransformRgbToOutput) && DoTransform(kTransformRgbToCmyk, rgb, cmyk, count))
        return true;
    // Four 16-bit values a pixel: 10 pixels clear 80 bytes.
    std::memset(cmyk, 0, static_cast<size_t>(count) * 4 * sizeof(uint16_t));
    return false;
}

std::string GetProfileDescription(cmsHPROFILE profile)
{
    // Starts zeroed so that a profile without a readable description yields an empty string.
    char text[256] = {};
    cmsGetProfileInfoASCII(profile, cmsInfoDescription, cmsNoLanguage, cmsNoCountry, text, sizeof(text));
    text[sizeof(text) - 1] = '\0';
    return std::string(text);
}

bool ProbeIccProfile(const uint8_t* bytes, size_t length, int32_t& space, std::string& description)
{
    if (bytes == nullptr || length == 0 || length > UINT32_MAX)
        return false;
    cmsHPROFILE profile = cmsOpenProfileFromMem(bytes, static_cast<cmsUInt32Number>(length));
    if (profile == nullptr)
        return false;
    // Written before the colour space is judged, so a caller also gets the description of, say, a
    // grey profile for which the result is false.
    description = GetProfileDescription(profile);
    // The header's space may be any 32-bit value, not only one the enum names.
    const uint32_t signature = static_cast<uint32_t>(cmsGetColorSpace(profile));
    cmsCloseProfile(profile);
    if (signature == static_cast<uint32_t>(cmsSigRgbData))
        space = 0;
    else if (signature == static_cast<uint32_t>(cmsSigCmykData))
        space = 1;
    else
        return false;
    return true;
}

WString GetColorDirectory()
{
    WString folder;
    GetSystemColorDirectory(folder);
    return folder;
}

} // namespace vask
