// CImage8: the members only the one 8-bit channel has (ink density, masks,
// textures). Painting, blits and copies live in image_paint.cpp.
#include "_manga/image/image.h"

#include "_manga/image/blit_clip.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

// The values run without gaps, because IsValueOp checks only the two ends of the range; a new
// operation has to keep it contiguous and move the upper end.
enum TValueOp : int32_t {
    kValueAnd = 0,
    kValueOr = 1,
    kValueXor = 2,
    kValueNot = 3,
    kValueTopBit = 4,
};

bool IsValueOp(int32_t kind)
{
    return kind >= kValueAnd && kind <= kValueTopBit;
}

// Expects a kind that IsValueOp accepts: the default branch would treat any other number as
// kValueTopBit. v plays no part in kValueNot and kValueTopBit.
void ApplyValueOp(TPixel8* p, int32_t count, int32_t kind, uint8_t v)
{
    for (int32_t i = 0; i < count; ++i) {
        uint8_t& d = p[i].m_v;
        switch (kind) {
        case kValueAnd: d = static_cast<uint8_t>(d & v); break;
        case kValueOr: d = static_cast<uint8_t>(d | v); break;
        case kValueXor: d = static_cast<uint8_t>(d ^ v); break;
        case kValueNot: d = static_cast<uint8_t>(~d); break;
        // Leaves 1 or 0, not 255 or 0: 200 becomes 1 and 127 becomes 0.
        default: d = static_cast<uint8_t>(d >> 7); break;
        }
    }
}

} // namespace

// ---- per pixel ----

void CImage8::BlendPixelOpaque(int32_t x, int32_t y, TPixel8 v, uint32_t o)
{
    TPixel8* d = PixelPtr(x, y);
    if (d == nullptr)
        return;
    // Full opacity stores v directly; otherwise the weighted mean is truncated. With v 200 over
    // 100 at o 64 it is (12800 + 19100) / 255 = 125.
    if (o == 255)
        *d = v;
    else
        d->m_v = static_cast<uint8_t>((v.m_v * o + d->m_v * (255 - o)) / 255);
}

// ---- whole image ----

bool CImage8::PixelOperationRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind, uint8_t v)
{
    TRect rect(x, y, w, h);
    if (!ClipRectToSize(m_width, m_height, rect))
        return false;
    // An unknown kind changes nothing but still returns true; false means only that clipping left
    // no pixels.
    if (!IsValueOp(kind))
        return true;
    for (int32_t row = rect.y; row < rect.y + rect.h; ++row)
        ApplyValueOp(PixelPtr(rect.x, row), rect.w, kind, v);
    return true;
}

void CImage8::PixelOperation(int32_t kind, uint8_t v)
{
    PixelOperationRect(0, 0, m_width, m_height, kind, v);
}

void CImage8::FlipHorizontal()
{
    for (int32_t y = 0; y < m_height; ++y) {
        uint8_t* row = m_pixels + static_cast<size_t>(y) * m_stride;
        std::reverse(row, row + m_width);
    }
}

void CImage8::FlipVertical()
{
    // The rows meet in the middle: with height 5, rows 0 and 4 then 1 and 3 swap, and row 2 stays.
    // Heights 0 and 1 swap nothing.
    for (int32_t top = 0, bottom = m_height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = m_pixels + static_cast<size_t>(top) * m_stride;
        std::swap_ranges(a, a + m_width, m_pixels + static_cast<size_t>(bottom) * m_stride);
    }
}

void CImage8::GetMinMax(uint8_t& min, uint8_t& max) const
{
    // Seeding from the first pixel requires an image that holds at least one. The loop then reads
    // the pixels as one run, which works because an 8-bit stride equals the width.
    min = max = m_pixels[0];
    const size_t n = GetPixelCount();
    for (size_t i = 1; i < n; ++i) {
        min = std::min(min, m_pixels[i]);
        max = std::max(max, m_pixels[i]);
    }
}

// Products are truncated and capped at 255 before the cast, since converting a larger double to
// uint8_t is undefined. With f = 1.5, 101 becomes 151 and 200 becomes 255. A NaN factor fails the
// test f > 0 and also scales to 0.
void CImage8::Scale(double f)
{
    // A negative factor would make negative values; it scales to 0.
    const double factor = f > 0 ? f : 0;
    const size_t n = GetPixelCount();
    for (size_t i = 0; i < n; ++i)
        m_pixels[i] = static_cast<uint8_t>(std::min(255.0, std::trunc(factor * m_pixels[i])));
}

} // namespace vask
