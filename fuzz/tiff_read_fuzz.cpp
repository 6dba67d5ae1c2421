// Feeds arbitrary bytes to the TIFF reader with every image given. Whatever
// the bytes, nothing may crash or read outside them; a successful read must
// have taken its pixels from inside the data and must come out the same again.
#include <cstdint>
#include <cstdlib>

#include "_manga/image/tiff_read.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Bytes the stored pixels of the image take.
uint64_t StoredBytes(int32_t depth, const vask::CImage32& image32, const vask::CImage8& image8,
                     const vask::CImage1& image1)
{
    switch (depth) {
    case 1:
        return static_cast<uint64_t>((image1.m_width + 7) / 8) * image1.m_height;
    case 8:
        return static_cast<uint64_t>(image8.m_width) * image8.m_height;
    case 24:
        return static_cast<uint64_t>(image32.m_width) * image32.m_height * 3;
    default:
        return 0;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vask::CImage32 image32;
    vask::CImage8 image8;
    vask::CImage1 image1;
    int32_t dpi = 600;
    int32_t depth = -1;
    const bool read = vask::ReadTiffBytes(&image32, &image8, &image1, dpi, depth, data, size, nullptr);
    if (!read)
        return 0;
    Check(depth == 0 || depth == 1 || depth == 8 || depth == 24);
    Check(StoredBytes(depth, image32, image8, image1) <= size);

    vask::CImage32 again32;
    vask::CImage8 again8;
    vask::CImage1 again1;
    int32_t againDpi = 600;
    int32_t againDepth = -1;
    Check(vask::ReadTiffBytes(&again32, &again8, &again1, againDpi, againDepth, data, size, nullptr));
    Check(againDpi == dpi && againDepth == depth);
    if (depth == 24)
        Check(again32.Equals(image32));
    return 0;
}
