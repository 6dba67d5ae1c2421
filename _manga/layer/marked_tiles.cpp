/*
 * Exchanges or copies whole tiles between a bitmap and its saved set, limited to the tiles the
 * saved set marks. Both operations run through one helper that first lists the marked cells and
 * then hands each pair of writable tiles to a small function. Swapping twice brings both images'
 * pixels back, while copying leaves the saved pixels as they were.
 */
#include "_manga/layer/marked_tiles.h"

#include "_manga/image/image_tile_format.h"

#include <utility>
#include <vector>

namespace vask {

namespace {

// (column, row) of every marked tile of the saved set, rows top down.
template <class TTile>
std::vector<std::pair<int32_t, int32_t>> GetMarkedTiles(const TTile& saved)
{
    // Bits gives a number to compare with 0 for whichever pixel type the tile holds.
    typedef TTileFormat<typename TTile::TImageType> F;
    std::vector<std::pair<int32_t, int32_t>> marked;
    for (int32_t row = 0; row < saved.m_tilesY; ++row) {
        for (int32_t col = 0; col < saved.m_tilesX; ++col) {
            // Tiles are stored row by row: with 5 tiles across, column 2 of row 1 is entry 7.
            const int32_t n = col + row * saved.m_tilesX;
            if (saved.m_tiles[n] != nullptr || F::Bits(saved.m_uniform[n]) != 0)
                marked.emplace_back(col, row);
        }
    }
    return marked;
}

// Runs f(bitmap tile, saved tile) on every marked tile that both images can have.
template <class TTile, class TFunc>
void ForMarkedTiles(TTile& bitmap, TTile& saved, TFunc f)
{
    // The list is complete before the loop starts, because GetTileForWrite makes tiles of the
    // saved set present, and presence is itself a mark.
    for (const std::pair<int32_t, int32_t>& cell : GetMarkedTiles(saved)) {
        typename TTile::TImageType* main = bitmap.GetTileForWrite(cell.first, cell.second);
        typename TTile::TImageType* backup = saved.GetTileForWrite(cell.first, cell.second);
        if (main != nullptr && backup != nullptr)
            f(*main, *backup);
    }
}

} // namespace

template <class TTile>
void SwapMarkedTiles(TTile& bitmap, TTile& saved)
{
    // One scratch tile serves all cells; it holds the bitmap's pixels while the saved ones
    // overwrite them.
    typename TTile::TImageType scratch(TTile::kTileSize, TTile::kTileSize);
    ForMarkedTiles(bitmap, saved, [&scratch](typename TTile::TImageType& main, typename TTile::TImageType& backup) {
        scratch.Copy(main);
        main.Copy(backup);
        backup.Copy(scratch);
    });
}

template <class TTile>
void CopyMarkedTiles(TTile& bitmap, TTile& saved)
{
    ForMarkedTiles(bitmap, saved,
                   [](typename TTile::TImageType& main, typename TTile::TImageType& backup) { main.Copy(backup); });
}

// The empty argument turns the header's extern declarations into the actual instantiations. A
// further tile type has to join the macro's list, or its callers will not link.
VASK_MARKED_TILES_ALL()

} // namespace vask
