// Feeds arbitrary bytes to the tile-stream decoder of every depth. Byte 0
// picks the depth, bytes 1..4 the image size (1..1024 each), the rest is the
// payload. Whatever the bytes, nothing may crash; a payload that decodes
// must re-encode into a stream that decodes to the same pixels.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "_manga/core/file.h"
#include "_manga/image/image_tile.h"
#include "_manga/project/tile_stream.h"
#include "fuzz/fuzz_scratch_file.h"
#include "fuzz/fuzz_tiles.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

template <class TTile>
void DecodeAndReencode(int32_t width, int32_t height, const uint8_t* payload, size_t size, bool zlib)
{
    static const fuzz_support::CScratchFile scratch("qm-tile-stream-fuzz");
    TTile image(width, height);
    if (!vask::ReadTileStream(image, payload, static_cast<int64_t>(size)))
        return;
    vask::CFile file;
    Check(file.OpenWrite(scratch.Path()));
    Check(vask::WriteTileStream(image, file, zlib));
    const int64_t written = file.GetPosition();
    file.Close();
    vask::CFile in;
    Check(in.OpenRead(scratch.Path()));
    uint8_t* bytes = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(written)));
    Check(bytes != nullptr && in.Read(bytes, static_cast<int>(written)));
    TTile again(width, height);
    Check(vask::ReadTileStream(again, bytes, written));
    std::free(bytes);
    Check(fuzz_support::SameTilePixels(image, again));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (qInstallMessageHandler(fuzz_support::QuietQtMessages), true);
    (void)quiet;
    if (size < 5)
        return 0;
    const int32_t width = fuzz_support::TileImageSideOf(data + 1);
    const int32_t height = fuzz_support::TileImageSideOf(data + 3);
    const bool zlib = (data[0] & 0x80) == 0;
    const uint8_t* payload = data + 5;
    const size_t payloadSize = size - 5;
    fuzz_support::ForTileDepth(data[0], [&](auto* tag) {
        DecodeAndReencode<std::remove_pointer_t<decltype(tag)>>(width, height, payload, payloadSize, zlib);
    });
    return 0;
}
