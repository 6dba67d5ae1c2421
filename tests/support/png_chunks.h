/*
 * Builds each part of a PNG as a byte string, so a test assembles a file by joining strings. The
 * signature comes first and stands bare; header, frame control and deflated data go through
 * PngChunk, which adds the framing.
 */
#pragma once
// Hand-built PNG files for reader tests: chunks framed with their checksum,
// big-endian fields, deflated rows.
#include "_manga/core/maths.h"
#include "_manga/core/zlib_block.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vask {

inline std::string PngU32(uint32_t v)
{
    // High byte first, so 258 gives 0, 0, 1, 2; the string's length keeps the zero bytes.
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
}

inline std::string PngU16(uint16_t v)
{
    return std::string{static_cast<char>(v >> 8), static_cast<char>(v)};
}

inline std::string PngSignatureBytes()
{
    return std::string("\x89PNG\r\n\x1a\n", 8);
}

// Length, type, data and the right checksum.
inline std::string PngChunk(const std::string& type, const std::string& data)
{
    const std::string typed = type + data;
    CCrc32 crc;
    // The length counts data alone, while the checksum covers type and data.
    return PngU32(static_cast<uint32_t>(data.size())) + typed + PngU32(crc.Calc(typed.data(), typed.size()));
}

inline std::string PngHeaderData(uint32_t w, uint32_t h, uint8_t colorType, uint8_t depth = 8, uint8_t interlace = 0)
{
    // The two fixed zeros are the compression and filter methods; the result is 13 bytes.
    return PngU32(w) + PngU32(h) + std::string{static_cast<char>(depth), static_cast<char>(colorType), 0, 0,
                                               static_cast<char>(interlace)};
}

inline std::string PngFrameControl(uint32_t sequence, uint32_t w, uint32_t h, uint32_t x, uint32_t y,
                                   uint16_t numerator, uint16_t denominator, uint8_t dispose, uint8_t blend)
{
    // 26 bytes: five 4-byte fields, two 2-byte, two single.
    return PngU32(sequence) + PngU32(w) + PngU32(h) + PngU32(x) + PngU32(y) + PngU16(numerator) +
           PngU16(denominator) + std::string{static_cast<char>(dispose), static_cast<char>(blend)};
}

inline std::string Deflate(const std::string& raw)
{
    // Incompressible input grows when deflated; empty input still gets 64 bytes.
    std::vector<char> out(raw.size() * 2 + 64);
    int length = 0;
    CompressZlib(raw.data(), static_cast<int>(raw.size()), out.data(), length, static_cast<int>(out.size()));
    return std::string(out.data(), static_cast<size_t>(length));
}

} // namespace vask
