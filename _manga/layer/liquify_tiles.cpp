/*
 * Each worker call re-renders one destination tile. For every pixel the worker finds a
 * displacement, adds it to the pixel's layer position and lets Sample read the backup there. The
 * target is addressed in tile coordinates but the backup in layer coordinates, since a displaced
 * read may land in another tile.
 */
#include "_manga/layer/liquify_tiles.h"

#include "_manga/core/parallel.h"
#include "_manga/resample/sampler.h"

namespace vask {

namespace {

const int32_t kLiquifyTile = 128;

// The backup's value at a 16.16 position (1 bit: always the nearest pixel).
template <class TTile>
typename TTile::TPixel Sample(const TTile& source, int32_t x, int32_t y, int32_t kind)
{
    typename TTile::TPixel value = TPaintTraits<typename TTile::TPixel>::Zero();
    if (kind == 1) {
        SampleBilinear(source, x, y, &value);
        return value;
    }
    if (kind == 2) {
        SampleBicubic(source, x, y, &value, false);
        return value;
    }
    return source.GetPixel(x >> 16, y >> 16);
}

// Ignores the kind, and keeps the bilinear and bicubic samplers from being instantiated for 1-bit
// pixels.
template <>
TPixel1 Sample<CImageTile1>(const CImageTile1& source, int32_t x, int32_t y, int32_t)
{
    return source.GetPixel(x >> 16, y >> 16);
}

} // namespace

template <class TTile>
void LiquifyWorker(void* param)
{
    const TLiquifyItem<TTile>& item =
        *static_cast<const TLiquifyItem<TTile>*>(static_cast<TParallelFuncParam*>(param)->GetData());
    // Aligned, layer and field tiles coincide, so field pixel (j, i) serves target pixel (j, i):
    // column 3 with offset 256 starts at layer x 128. A null field tile leaves the displacement 0.
    const bool aligned = item.m_fieldImage == nullptr;
    // Layer position of the tile's first pixel, and the document position's distance to it.
    const int32_t bx = aligned ? item.m_col * kLiquifyTile - item.m_ofsX : item.m_col * kLiquifyTile;
    const int32_t by = aligned ? item.m_row * kLiquifyTile - item.m_ofsY : item.m_row * kLiquifyTile;
    for (int32_t i = 0; i < kLiquifyTile; ++i) {
        const TPixel64* field = aligned && item.m_field != nullptr ? item.m_field->PixelPtrConst(0, i) : nullptr;
        for (int32_t j = 0; j < kLiquifyTile; ++j) {
            int32_t dx = 0;
            int32_t dy = 0;
            if (field != nullptr)
                SplitDisplacement(field[j], dx, dy);
            else if (!aligned)
                SplitDisplacement(item.m_fieldImage->GetPixel(bx + j + item.m_ofsX, by + i + item.m_ofsY), dx, dy);
            // Unsigned arithmetic keeps negative positions defined. Pixel 130 with dx -0x8000
            // gives 129.5, which the nearest read floors to 129.
            const int32_t x = static_cast<int32_t>((static_cast<uint32_t>(bx + j) << 16) + static_cast<uint32_t>(dx));
            const int32_t y = static_cast<int32_t>((static_cast<uint32_t>(by + i) << 16) + static_cast<uint32_t>(dy));
            item.m_target->SetPixel(j, i, Sample(*item.m_source, x, y, item.m_kind));
        }
    }
}

template void LiquifyWorker<CImageTile1>(void*);
template void LiquifyWorker<CImageTile8>(void*);
template void LiquifyWorker<CImageTile16>(void*);
template void LiquifyWorker<CImageTile32>(void*);
template void LiquifyWorker<CImageTile64>(void*);

} // namespace vask
