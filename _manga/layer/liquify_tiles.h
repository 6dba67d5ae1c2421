// Liquify resampling of layer tiles: every 128 x 128 tile of a layer bitmap
// that a displacement edit touches is re-rendered from the layer's stroke
// backup (its tiles as they were before the edit) through the document's
// displacement field.
//
// The field is a 64-bit tiled image in document pixels whose pixels hold two
// signed 16.16 offsets: dx = (G << 16 | B), dy = (A << 16 | R) (image.h).
// Pixel (X, Y) of the document takes its value from layer position
// (X - ofsX + dx, Y - ofsY + dy) of the backup: interpolation 0 nearest
// (floored), 1 bilinear, 2 bicubic (sampler.h; 1-bit layers always nearest);
// positions outside the backup read 0.
//
// One item per destination tile; every destination tile is fetched for
// writing on the calling thread before the run, and the workers only read the
// backup and the field, so no lock is taken.
#pragma once

#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"

#include <cstdint>

namespace vask {

template <class TTile>
struct TLiquifyItem {
    // Offsets that are multiples of 128: the field's tile at document tile
    // (m_col, m_row), or null where the field has none.
    const CImage64* m_field;
    int32_t m_col;
    int32_t m_row;
    int32_t m_ofsX;
    int32_t m_ofsY;
    // 0 nearest, 1 bilinear, 2 bicubic.
    int32_t m_kind;
    const TTile* m_source;
    typename TTile::TImageType* m_target;
    // Other offsets: the whole field, read at each pixel's own document
    // position, and (m_col, m_row) is the layer tile; null otherwise.
    const CImageTile64* m_fieldImage;
};

typedef TLiquifyItem<CImageTile1> TLiquifyItem1;
typedef TLiquifyItem<CImageTile8> TLiquifyItem8;
typedef TLiquifyItem<CImageTile16> TLiquifyItem16;
typedef TLiquifyItem<CImageTile32> TLiquifyItem32;
typedef TLiquifyItem<CImageTile64> TLiquifyItem64;

// The displacement of one field pixel in 16.16.
inline void SplitDisplacement(const TPixel64& p, int32_t& dx, int32_t& dy)
{
    dx = static_cast<int32_t>(static_cast<uint32_t>(p.m_g) << 16 | p.m_b);
    dy = static_cast<int32_t>(static_cast<uint32_t>(p.m_a) << 16 | p.m_r);
}

// The pixel that holds the displacement (dx, dy).
inline TPixel64 MakeDisplacement(int32_t dx, int32_t dy)
{
    TPixel64 p;
    p.m_b = static_cast<uint16_t>(static_cast<uint32_t>(dx) & 0xFFFF);
    p.m_g = static_cast<uint16_t>(static_cast<uint32_t>(dx) >> 16);
    p.m_r = static_cast<uint16_t>(static_cast<uint32_t>(dy) & 0xFFFF);
    p.m_a = static_cast<uint16_t>(static_cast<uint32_t>(dy) >> 16);
    return p;
}

// Fills the item's destination tile (the argument is the TParallelFuncParam*).
// Instances: CImageTile1, 8, 16, 32 and 64.
template <class TTile>
void LiquifyWorker(void* param);

} // namespace vask
