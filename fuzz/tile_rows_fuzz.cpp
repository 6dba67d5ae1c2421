// Feeds arbitrary bytes to the row-coded reader of every depth. Byte 0 picks
// the depth, bytes 1..4 the image size (1..1024 each), the rest is the
// payload. Whatever the bytes, nothing may crash; a payload that reads whole
// must write back into rows that read to the same pixels.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "_manga/core/mem_stream.h"
#include "_manga/image/image_tile.h"
#include "_manga/project/tile_rows.h"
#include "fuzz/fuzz_tiles.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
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
    Check(fuzz_support::SameTilePixels(image, again));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5)
        return 0;
    const int32_t width = fuzz_support::TileImageSideOf(data + 1);
    const int32_t height = fuzz_support::TileImageSideOf(data + 3);
    const uint8_t* payload = data + 5;
    const size_t payloadSize = size - 5;
    fuzz_support::ForTileDepth(data[0], [&](auto* tag) {
        ReadAndRewrite<std::remove_pointer_t<decltype(tag)>>(width, height, payload, payloadSize);
    });
    return 0;
}
