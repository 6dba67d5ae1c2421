// Row-coded image data: the rows of a tiled image, each as its row index
// (unsigned 32-bit little-endian) followed by R bytes of pixels from x = 0,
// in increasing row order, with no header, count or terminator. R is the
// width rounded up to 64 pixels times the pixel size (1 bit: an eighth of a
// byte); pixels are laid out as the flat images hold them. The rows of a
// tile row whose tiles are all absent with the default value are left out.
// One instance per tiled format (CImageTile1, 8, 16, 32, 64).
#pragma once

#include <cstdint>
#include <cstddef>

namespace vask {

class CMemStream;

// Bytes of pixels in one record of an image of this width.
template <class TTile>
int64_t GetTileRowBytes(int32_t width);

// Appends the image's rows through its row buffer 0. False only when the
// row buffer cannot be had or the stream cannot grow (its error flag is set).
template <class TTile>
bool WriteTileRows(const TTile& image, CMemStream& stream);

// Stores the records into the image, already sized by the caller; rows
// outside the image are ignored. True, with the image optimised, when the
// last record ends exactly at the end of the payload; false at the first
// record that does not fit, with the rows before it kept (the tile rows the
// records moved past optimised, the others as they are). Pixels
// of the last tile column beyond the record's R bytes are stored as 0.
template <class TTile>
bool ReadTileRows(TTile& image, const uint8_t* data, int64_t size);

// ReadTileRows over records that come in pieces of any size, as an entry
// inflated piece by piece gives them. A tile row is optimised as soon as a
// record moves past it, so that an image of flat areas never holds more
// than a tile row of flat tiles while it is read.
template <class TTile>
class CTileRowsReader {
public:
    explicit CTileRowsReader(TTile& image);
    CTileRowsReader(const CTileRowsReader&) = delete;
    CTileRowsReader& operator=(const CTileRowsReader&) = delete;

    void Feed(const uint8_t* data, int64_t size);
    // ReadTileRows's answer for everything fed.
    bool Finish();

private:
    void StoreRecord();

    TTile& m_image;
    uint8_t* m_row;
    int64_t m_rowBytes;
    size_t m_bufferBytes;
    // The record being gathered: its row index, then its pixels in m_row.
    uint8_t m_index[4];
    int64_t m_filled = 0;
    bool m_stored = false;
    int32_t m_tileRow = -1;
};

} // namespace vask
