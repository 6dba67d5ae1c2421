/*
 * A null entry in the row table makes GetRow call ReadBand, which copies that band's missing rows
 * out of the tiles; pointers handed out stay valid until the destructor frees them.
 */
#include "_manga/edit/row_cache8.h"

#include "_manga/image/image_tile.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace vask {

// The trailing () nulls the table, where null marks a row not read yet.
TRowCache8::TRowCache8(const CImageTile8& image)
    : m_image(image), m_height(std::max(image.m_height, 0)), m_rowBytes(image.m_tilesX * CImageTile8::kTileSize),
      m_rows(new uint8_t*[static_cast<size_t>(m_height)]()),
      m_fallback(new uint8_t[static_cast<size_t>(std::max(image.m_width, 1))]())
{
}

TRowCache8::~TRowCache8()
{
    for (int32_t y = 0; y < m_height; ++y)
        delete[] m_rows[y];
    delete[] m_rows;
    delete[] m_fallback;
}

int32_t TRowCache8::GetWidth() const
{
    return m_image.m_width;
}

const uint8_t* TRowCache8::GetRow(int32_t y, bool)
{
    if (y < 0 || y >= m_height)
        return nullptr;
    if (m_rows[y] == nullptr)
        ReadBand(y / kBandRows);
    return m_rows[y] != nullptr ? m_rows[y] : m_fallback;
}

void TRowCache8::ReadBand(int32_t band)
{
    // The last band may be short: at height 150, row 130 falls in band 2, rows 128 to 149.
    const int32_t end = std::min(m_height, (band + 1) * kBandRows);
    for (int32_t y = band * kBandRows; y < end; ++y) {
        if (m_rows[y] != nullptr)
            continue;
        uint8_t* row = new (std::nothrow) uint8_t[static_cast<size_t>(m_rowBytes)];
        // The entry stays null, so a later GetRow for this row tries again.
        if (row == nullptr)
            continue;
        TPixel8* line = reinterpret_cast<TPixel8*>(row);
        if (m_image.LoadRow(line, 0, y, m_image.m_width) == nullptr)
            std::memset(row, 0, static_cast<size_t>(m_rowBytes));
        m_rows[y] = row;
    }
}

} // namespace vask
