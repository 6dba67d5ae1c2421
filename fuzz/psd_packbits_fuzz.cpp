// Feeds arbitrary bytes to the PSD PackBits decoders (plane by row counts,
// by byte count, and the skipping walk), then checks that the input packed by
// the row encoder decodes back to itself.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "_manga/core/file.h"
#include "_manga/format/psd_channel.h"
#include "_manga/image/image.h"
#include "fuzz/fuzz_scratch_file.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Plane of 1..16 x 1..8 from the first byte; the row counts from the data.
void DecodeAll(const fuzz_support::CScratchFile& scratch, const uint8_t* data, size_t size)
{
    const int32_t width = 1 + (data[0] & 15);
    const int32_t height = 1 + ((data[0] >> 4) & 7);
    std::vector<uint16_t> counts;
    for (size_t k = 1; k + 1 < size && counts.size() < static_cast<size_t>(height); k += 2)
        counts.push_back(static_cast<uint16_t>(data[k] & 31));
    scratch.Fill(data, size);
    {
        vask::CFile file;
        Check(file.OpenRead(scratch.Path()));
        vask::CImage8 plane(width, height);
        vask::PackBitsDecodePlane(file, plane, static_cast<int64_t>(width) * height, counts, 0);
    }
    {
        vask::CFile file;
        Check(file.OpenRead(scratch.Path()));
        vask::CImage8 plane(width, height);
        vask::PackBitsDecode(file, plane, static_cast<int64_t>(width) * height);
    }
    vask::CFile file;
    Check(file.OpenRead(scratch.Path()));
    vask::PackBitsSkip(file, static_cast<int64_t>(width) * height);
}

// Encodes the input as one row and decodes it back.
void RoundTrip(const fuzz_support::CScratchFile& scratch, const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> row(data, data + size);
    std::vector<uint8_t> packed;
    vask::PackBitsEncodeRow(row, packed);
    if (packed.size() > 0xFFFF)
        return;
    scratch.Fill(packed.data(), packed.size());
    vask::CFile file;
    Check(file.OpenRead(scratch.Path()));
    vask::CImage8 plane(static_cast<int32_t>(size), 1);
    Check(vask::PackBitsDecodePlane(file, plane, static_cast<int64_t>(size), {static_cast<uint16_t>(packed.size())},
                                    0));
    Check(std::vector<uint8_t>(plane.m_pixels, plane.m_pixels + size) == row);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz_support::CScratchFile scratch("psd_packbits");
    if (size == 0 || size > 4096)
        return 0;
    DecodeAll(scratch, data, size);
    RoundTrip(scratch, data, size);
    return 0;
}
