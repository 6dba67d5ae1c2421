// Flat rows of an 8-bit tiled image, read once per 64-row band and kept
// until the cache is destroyed: a fill reads each source pixel from a plain
// row instead of through the tile grid.
#pragma once

#include "_manga/image/image_fwd.h"

#include <cstdint>

namespace vask {

class TRowCache8 {
public:
    static constexpr int32_t kBandRows = 64;

    // The image must outlive the cache and stay unchanged while it is used.
    explicit TRowCache8(const CImageTile8& image);
    TRowCache8(const TRowCache8&) = delete;
    TRowCache8& operator=(const TRowCache8&) = delete;
    ~TRowCache8();

    int32_t GetWidth() const;
    int32_t GetHeight() const { return m_height; }
    // Row y (tiles across x 128 bytes), reading its whole band on first use;
    // null outside the image, the zero-filled fallback row when a row buffer
    // cannot be allocated. The flag has no effect.
    const uint8_t* GetRow(int32_t y, bool flag = false);

private:
    void ReadBand(int32_t band);

    const CImageTile8& m_image;
    int32_t m_height;
    int32_t m_rowBytes;
    uint8_t** m_rows;
    uint8_t* m_fallback;
};

} // namespace vask
