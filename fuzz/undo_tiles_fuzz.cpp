// Feeds arbitrary bytes to the undo tile store's restore at every depth.
// Byte 0 picks the depth, bytes 1..4 the image size (1..1024 each), the rest
// is the stored stream. Whatever the bytes, nothing may crash; an image the
// restore accepted must survive a capture and a second restore unchanged.
#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "_manga/image/image_tile.h"
#include "_manga/undo/undo_tiles.h"
#include "fuzz/fuzz_tiles.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

template <class TTile, class TStore>
void RestoreAndRecapture(int32_t width, int32_t height, const uint8_t* payload, size_t size)
{
    TStore store(2);
    if (!store.Load(payload, static_cast<int>(size), width, height))
        return;
    TTile image(width, height);
    if (!store.Restore(image))
        return;
    TStore again(2);
    Check(again.Capture(image, nullptr, true));
    TTile copy(width, height);
    Check(again.Restore(copy));
    Check(fuzz_support::SameTilePixels(image, copy));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5 || size > (1u << 24))
        return 0;
    const int32_t width = fuzz_support::TileImageSideOf(data + 1);
    const int32_t height = fuzz_support::TileImageSideOf(data + 3);
    fuzz_support::ForTileDepth(data[0], [&](auto* tag) {
        typedef std::remove_pointer_t<decltype(tag)> TTile;
        typedef std::conditional_t<std::is_same<TTile, vask::CImageTile64>::value, vask::TUndoTiles64,
                                   vask::TUndoTiles>
            TStore;
        RestoreAndRecapture<TTile, TStore>(width, height, data + 5, size - 5);
    });
    return 0;
}
