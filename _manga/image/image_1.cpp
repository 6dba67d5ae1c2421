// CImage1: the members only one bit per pixel has (eight pixels a byte, the
// leftmost pixel of a byte in its lowest bit). Painting, blits and copies
// live in image_paint.cpp.
#include "_manga/image/image.h"

#include "_manga/core/bitmask.h"
#include "_manga/image/blit_clip.h"

#include <cstring>

namespace vask {

namespace {

// Set pixels among pixel bit and the one above it in the same byte.
int32_t PairCount(uint8_t byte, int32_t bit)
{
    // With an even x both pixels of the pair lie in one byte, so one byte per row is enough.
    return GetBitMaskTable()[kBitCount2 + ((byte >> bit) & 3)];
}

uint8_t CoverageOf(uint8_t top, uint8_t bottom, int32_t bit)
{
    if (top == 0 && bottom == 0)
        return 0;
    if (top == 0xFF && bottom == 0xFF)
        return 255;
    const int32_t n = PairCount(top, bit) + PairCount(bottom, bit);
    // Four set pixels would give 256, which wraps to 0 in a byte, hence the 255. Top 0x03 and
    // bottom 0x01 at bit 0 count 2 + 1 and give 192.
    return n == 4 ? 255 : static_cast<uint8_t>(n * 64);
}

} // namespace

uint8_t* CImage1::PixelPtrAndBit(int32_t x, int32_t y, int32_t& bit)
{
    // Set even when the result is null, so callers must test the pointer, not the bit.
    bit = x & 7;
    return PixelPtr(x, y);
}

const uint8_t* CImage1::PixelPtrAndBitConst(int32_t x, int32_t y, int32_t& bit) const
{
    bit = x & 7;
    return PixelPtrConst(x, y);
}

uint8_t* CImage1::GetRow(int32_t y)
{
    return PixelPtr(0, y);
}

const uint8_t* CImage1::GetRowConst(int32_t y) const
{
    return PixelPtrConst(0, y);
}

// ---- per pixel ----

void CImage1::BlendPixelOpaque(int32_t x, int32_t y, TPixel1 v, uint32_t)
{
    // The opacity plays no part: v is stored even at 0.
    SetPixel(x, y, v);
}

void CImage1::MaxPixel(int32_t x, int32_t y, TPixel1 v)
{
    int32_t bit = 0;
    uint8_t* p = PixelPtrAndBit(x, y, bit);
    if (p != nullptr && (v.m_v & 1) != 0)
        *p = static_cast<uint8_t>(*p | (1u << bit));
}

void CImage1::MinPixel(int32_t x, int32_t y, TPixel1 v)
{
    int32_t bit = 0;
    uint8_t* p = PixelPtrAndBit(x, y, bit);
    if (p != nullptr && (v.m_v & 1) == 0)
        *p = static_cast<uint8_t>(*p & ~(1u << bit));
}

void CImage1::BlendPixel(int32_t x, int32_t y, TPixel1 v, uint32_t o)
{
    if (o >= 128)
        SetPixel(x, y, v);
}

uint8_t CImage1::GetCoverage2x2(int32_t x, int32_t y) const
{
    if (static_cast<uint32_t>(x) >= static_cast<uint32_t>(m_width))
        return 0;
    const uint8_t* top = PixelPtrConst(x, y);
    // Below the last row counts as blank, so two set pixels there give at most 128.
    const uint8_t* bottom = y < m_height - 1 ? PixelPtrConst(x, y + 1) : nullptr;
    // x + 1 is not tested against the width: in an image 5 wide, x = 4 also counts spare bit 5.
    return CoverageOf(top != nullptr ? *top : 0, bottom != nullptr ? *bottom : 0, x & 7);
}

// Row y + 1 must exist too, and the rows must lie in m_pixels, which is read directly.
uint8_t CImage1::GetCoverage2x2Unchecked(int32_t x, int32_t y) const
{
    const uint8_t* top = m_pixels + static_cast<ptrdiff_t>(y) * m_stride + (x >> 3);
    return CoverageOf(top[0], top[m_stride], x & 7);
}

void CImage1::SetByte(int32_t x, int32_t y, uint8_t b)
{
    // Replaces all eight pixels: x = 13 writes pixels 8 to 15.
    if (uint8_t* p = PixelPtr(x, y))
        *p = b;
}

uint8_t CImage1::GetByte(int32_t x, int32_t y) const
{
    const uint8_t* p = PixelPtrConst(x, y);
    return p != nullptr ? *p : 0;
}

// ---- whole buffer, spare bits included ----

void CImage1::Fill(bool v)
{
    // The TPixel1 selects the inherited overload; a bare bool would call this one again.
    Fill(TPixel1{static_cast<uint8_t>(v ? 1 : 0)});
}

bool CImage1::FillRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel1 bit)
{
    TRect rect(x, y, w, h);
    if (!ClipRectToSize(m_width, m_height, rect))
        return false;
    // GetRow is not tested for null here, so the loop relies on the clipping above.
    for (int32_t row = rect.y; row < rect.y + rect.h; ++row)
        FillBitRow(GetRow(row), rect.x, rect.w, bit.m_v & 1, kBitOpCopy);
    return true;
}

bool CImage1::Equals(const CImage1& other) const
{
    // The sizes come first so that memcmp never runs past the smaller buffer. At width 5, bytes
    // 0x1F and 0xFF show the same pixels yet compare unequal.
    return m_width == other.m_width && m_height == other.m_height &&
           std::memcmp(m_pixels, other.m_pixels, static_cast<size_t>(m_stride) * static_cast<size_t>(m_height)) == 0;
}

} // namespace vask
