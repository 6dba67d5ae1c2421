#pragma once
// The photo-like test picture of the filter benchmarks (smooth opaque colour
// fields with grain, side x side pixels, rows top to bottom) and the loading
// of such pixels into a tiled image.
#include <cstdint>
#include <cstring>
#include <vector>

namespace bench_support {

std::vector<uint32_t> MakePhotoPixels(int32_t side);

template <class TTiled, class TPixel>
void LoadTiledRows(TTiled& image, const TPixel* px)
{
    for (int32_t y = 0; y < image.m_height; ++y) {
        typename TTiled::TRow* row = image.RowPtr(-1, y);
        std::memcpy(row, px + size_t(y) * image.m_width, size_t(image.m_width) * sizeof(TPixel));
        image.StoreRow(row, 0, y, image.m_width);
    }
}

} // namespace bench_support
