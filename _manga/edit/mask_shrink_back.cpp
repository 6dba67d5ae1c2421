// The one-sided shrink of 8-bit and 1-bit masks: one sweep from the bottom
// row up, each row shrunk along x and then folded into the column state of
// the rows below it. Rows are unpacked to one byte a pixel (1-bit: set bits
// 255) and only chunks that changed are written back, so untouched tiles
// stay absent.
#include "_manga/edit/mask_passes.h"

#include <cstring>
#include <vector>

namespace vask {

namespace {

const uint8_t kInside = 255;

// Load and store of unpacked rows of a tiled image.
template <class TTile>
class CUnpackedRows;

template <>
class CUnpackedRows<CImageTile8> {
public:
    explicit CUnpackedRows(CImageTile8& image) : m_image(image), m_raw(image.m_tilesX * 128) {}
    void Load(int32_t y, uint8_t* row)
    {
        m_image.LoadRow(m_raw.data(), 0, y, m_image.m_width);
        std::memcpy(row, m_raw.data(), m_raw.size());
    }
    void StoreChunk(int32_t y, int32_t col, const uint8_t* row)
    {
        std::memcpy(m_raw.data() + col * 128, row + col * 128, 128);
        m_image.StoreRow(m_raw.data(), col * 128, y, 128);
    }

private:
    CImageTile8& m_image;
    std::vector<TPixel8> m_raw;
};

template <>
class CUnpackedRows<CImageTile1> {
public:
    explicit CUnpackedRows(CImageTile1& image) : m_image(image), m_raw(image.m_tilesX * 16) {}
    void Load(int32_t y, uint8_t* row)
    {
        m_image.LoadRow(m_raw.data(), 0, y, m_image.m_width);
        for (size_t x = 0; x < m_raw.size() * 8; ++x)
            row[x] = (m_raw[x >> 3] >> (x & 7)) & 1 ? kInside : 0;
    }
    void StoreChunk(int32_t y, int32_t col, const uint8_t* row)
    {
        for (int32_t i = 0; i < 16; ++i) {
            uint8_t bits = 0;
            for (int32_t b = 0; b < 8; ++b)
                bits |= static_cast<uint8_t>((row[col * 128 + i * 8 + b] == kInside ? 1 : 0) << b);
            m_raw[col * 16 + i] = bits;
        }
        m_image.StoreRow(m_raw.data(), col * 128, y, 128);
    }

private:
    CImageTile1& m_image;
    std::vector<uint8_t> m_raw;
};

// Every 255 pixel takes the value of the nearest other value at most radius
// pixels to its right.
void ShrinkRowBack(uint8_t* row, int32_t width, int32_t radius)
{
    int64_t nextX = INT64_MAX / 2;
    uint8_t nextValue = kInside;
    for (int32_t x = width - 1; x >= 0; --x) {
        if (row[x] != kInside) {
            nextX = x;
            nextValue = row[x];
        } else if (nextX - x <= radius) {
            row[x] = nextValue;
        }
    }
}

// The same along the columns, with the nearest other value of the rows
// below kept per column.
class CColumnState {
public:
    CColumnState(int32_t width, int32_t radius)
        : m_radius(radius), m_nextY(width, INT64_MAX / 2), m_nextValue(width, kInside)
    {
    }
    void Apply(uint8_t* row, int32_t y)
    {
        for (size_t x = 0; x < m_nextY.size(); ++x) {
            if (row[x] != kInside) {
                m_nextY[x] = y;
                m_nextValue[x] = row[x];
            } else if (m_nextY[x] - y <= m_radius) {
                row[x] = m_nextValue[x];
            }
        }
    }

private:
    int64_t m_radius;
    std::vector<int64_t> m_nextY;
    std::vector<uint8_t> m_nextValue;
};

template <class TTile>
bool ShrinkBack(TTile& mask, int32_t radius)
{
    if (radius <= 0 || mask.m_width <= 0 || mask.m_height <= 0)
        return true;
    const size_t rowBytes = static_cast<size_t>(mask.m_tilesX) * 128;
    CUnpackedRows<TTile> rows(mask);
    std::vector<uint8_t> before(rowBytes);
    std::vector<uint8_t> after(rowBytes);
    CColumnState columns(mask.m_width, radius);
    for (int32_t y = mask.m_height - 1; y >= 0; --y) {
        rows.Load(y, before.data());
        after = before;
        ShrinkRowBack(after.data(), mask.m_width, radius);
        columns.Apply(after.data(), y);
        for (int32_t col = 0; col < mask.m_tilesX; ++col) {
            if (std::memcmp(before.data() + col * 128, after.data() + col * 128, 128) != 0)
                rows.StoreChunk(y, col, after.data());
        }
    }
    return true;
}

} // namespace

bool ShrinkMaskBack8(CImageTile8& mask, int32_t radius)
{
    return ShrinkBack(mask, radius);
}

bool ShrinkMaskBack1(CImageTile1& mask, int32_t radius)
{
    return ShrinkBack(mask, radius);
}

} // namespace vask
