// Feeds arbitrary bytes to the row-coded reader of every depth. Byte 0 picks
// the depth, bytes 1..4 the image size (1..1024 each), the rest is the
// payload. Whatever the bytes, nothing may crash; a payload that reads whole
// must write back into rows that read to the same pixels.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "_manga/core/mem_stream.h"
#include "_manga/image/image_tile.h"
#include "_manga/project/tile_rows.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

template <class TTile>
bool SameRowPixels(const TTile& a, const TTile& b)
{
    for (int32_t y = 0; y < a.m_height; ++y) {
        for (int32_t x = 0; x < a.m_width; ++x) {
            const typename TTile::TPixel p = a.GetPixel(x, y);
            const typename TTile::TPixel q = b.GetPixel(x, y);
            if (std::memcmp(&p, &q, sizeof p) != 0)
                return false;
        }
    }
    return true;
}

template <class TTile>
void ReadAndRewrite(int32_t width, int32_t height, const uint8_t* payload, size_t size)
{
    TTile image(width, height);
    if (!vask::ReadTileRows(image, payload, static_cast<int64_t>(size)))
        return;
    vask::CMemStream stream(1024);
    Check(vask::WriteTileRows(image, stream));
    TTile again(width, height);
    Check(stream.m_bytePos == 0 || vask::ReadTileRows(again, stream.m_data, stream.m_bytePos));
    Check(SameRowPixels(image, again));
}

int32_t RowSideOf(const uint8_t* bytes)
{
    return 1 + ((bytes[0] | bytes[1] << 8) % 1024);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5)
        return 0;
    const int32_t width = RowSideOf(data + 1);
    const int32_t height = RowSideOf(data + 3);
    const uint8_t* payload = data + 5;
    const size_t payloadSize = size - 5;
    switch (data[0] % 5) {
    case 0:
        ReadAndRewrite<vask::CImageTile1>(width, height, payload, payloadSize);
        break;
    case 1:
        ReadAndRewrite<vask::CImageTile8>(width, height, payload, payloadSize);
        break;
    case 2:
        ReadAndRewrite<vask::CImageTile16>(width, height, payload, payloadSize);
        break;
    case 3:
        ReadAndRewrite<vask::CImageTile32>(width, height, payload, payloadSize);
        break;
    default:
        ReadAndRewrite<vask::CImageTile64>(width, height, payload, payloadSize);
        break;
    }
    return 0;
}
