// One-bit device-independent bitmaps and the memory drawing surfaces that
// draw into them, on Qt's raster painter.
//
// A bitmap's pixel memory is rows of whole 4-byte units, eight pixels per
// byte with the leftmost pixel in the highest bit, the value of a pixel being
// its palette index. A positive height in the bitmap's header lays the rows
// out bottom-up (the first row in memory is the bottom row), a negative one
// top-down. A drawing surface paints into the bitmap selected into it with a
// QPainter whose coordinates are image coordinates (x to the right, y
// downwards) whatever the row order; each painted colour becomes the nearer
// of the two palette colours. The painter writes straight into the pixel
// memory, so the bits can be read as soon as a drawing call returns.
#pragma once

#include <cstdint>

class QPainter;

namespace vask {

// The bitmap header as a bitmap file stores it (40 bytes, little-endian).
struct TDibHeader {
    uint32_t m_size;
    int32_t m_width;
    // Positive: bottom-up rows; negative: top-down rows.
    int32_t m_height;
    uint16_t m_planes;
    uint16_t m_bitCount;
    uint32_t m_compression;
    uint32_t m_imageSize;
    int32_t m_xPixelsPerMetre;
    int32_t m_yPixelsPerMetre;
    uint32_t m_coloursUsed;
    uint32_t m_coloursImportant;
};
static_assert(sizeof(TDibHeader) == 40, "the bitmap header has 40 bytes");

// Uncompressed rows (the only compression the bitmaps here know).
const uint32_t DIB_UNCOMPRESSED = 0;

// One palette colour: blue, green, red, reserved.
struct TDibPaletteEntry {
    uint8_t m_blue;
    uint8_t m_green;
    uint8_t m_red;
    uint8_t m_reserved;
};

// A 1-bit bitmap's header followed by its two palette entries.
struct TDibInfo1 {
    TDibHeader m_header;
    TDibPaletteEntry m_palette[2];
};

class CDibBitmap;
class CDibDc;

// Creates the bitmap the info describes (header size 40, 1 plane, 1 bit per
// pixel, uncompressed, width above 0, height not 0, rows of at most 2^31 - 1
// bytes in all) with its pixel memory cleared to 0; bits receives the pixel
// memory. Null, with bits null, when the info is refused or memory runs out.
CDibBitmap* CreateDibSection1(const TDibInfo1& info, uint8_t*& bits);
// Frees a bitmap and its pixel memory; null is ignored. A bitmap selected
// into a surface is refused (false) and stays valid.
bool DeleteDibBitmap(CDibBitmap* bitmap);

// A drawing surface without a bitmap; null when it cannot be made.
CDibDc* CreateMemoryDc();
// Selects a bitmap (null: none) into the surface and returns the one it had
// before (null: none). A bitmap can be selected into one surface at a time:
// a bitmap already selected elsewhere changes nothing and gives null.
CDibBitmap* SelectDibBitmap(CDibDc* dc, CDibBitmap* bitmap);
// Frees the surface, which lets go of its bitmap (the bitmap stays); null is ignored.
void DeleteMemoryDc(CDibDc* dc);
// The painter that draws into the selected bitmap; null without a bitmap.
// It stays valid until the next selection or the surface's deletion.
QPainter* GetDcPainter(CDibDc* dc);

} // namespace vask
