// A one-bit bitmap with a drawing surface, for drawing with the platform's
// painter (white on black) and taking the result as an engine 1-bit image.
#pragma once

#include "_manga/image/image.h"
#include "platform/dib1_qt.h"

#include <cstdint>

namespace vask {

// The bitmap's rows are bottom-up, GetStride32(width) bytes each, eight
// pixels per byte with the leftmost pixel in the highest bit; palette index 0
// is black and 1 white.
class CDibSection {
public:
    int32_t m_width;
    int32_t m_height;
    // Bits per pixel: 1 once Create1 ran.
    int32_t m_bitCount;
    // The drawing surface that has the bitmap selected.
    CDibDc* m_dc;
    CDibBitmap* m_bitmap;
    // What the surface had selected before.
    CDibBitmap* m_oldObject;
    // The bitmap's pixel memory; null when nothing is allocated.
    uint8_t* m_bits;

    CDibSection();
    ~CDibSection();
    CDibSection(const CDibSection&) = delete;
    CDibSection& operator=(const CDibSection&) = delete;

    // Frees the surface and the bitmap; nothing when none is held.
    void Release();
    // A width x height bitmap cleared to black with a surface drawing into
    // it. The sizes and the bit count are stored even when it fails (false:
    // no bitmap could be made, nothing is held).
    bool Create1(int32_t width, int32_t height);
    // The surface to draw into; null when nothing is held.
    CDibDc* GetDC() const;
    // The drawn bits as a width x height engine image (white becomes ink 1).
    // Without pixel memory the image only takes the size and is cleared.
    void ToImage1(CImage1& image) const;
};

} // namespace vask
