// Members that several formats have, each written once here.
#include "_manga/image/image.h"

#include "_manga/core/maths.h"

#include <algorithm>

namespace vask {

namespace {

// Repeats the image endlessly in both directions. For power-of-two sizes a mask replaces the
// division and also handles negative coordinates: with width 8, x = -1 gives 7 and x = 9 gives 1.
template <class TImage>
typename TImage::TPixel PixelWrapOf(const TImage& image, int32_t x, int32_t y)
{
    if (image.m_isPow2)
        return image.GetPixel(x & (image.m_width - 1), y & (image.m_height - 1));
    return image.GetPixel(PositiveMod(x, image.m_width), PositiveMod(y, image.m_height));
}

// The edges are not treated alike: a negative coordinate gives the zero pixel, while one past the
// right or bottom edge is pulled back to it.
template <class TImage>
typename TImage::TPixel Average2x2ClampedOf(const TImage& image, int32_t x, int32_t y)
{
    if (x < 0 || y < 0)
        return TPaintTraits<typename TImage::TPixel>::Zero();
    // The average needs a right and a lower neighbour. In a 10 x 10 image, (9, 3) therefore
    // returns that single pixel, and (12, 3) returns the same one.
    if (x < image.m_width - 1 && y < image.m_height - 1)
        return image.GetAverage2x2(x, y);
    return image.GetPixel(std::min(x, image.m_width - 1), std::min(y, image.m_height - 1));
}

// The first digit of each output is the step in x, the second the step in y. Nothing is clamped
// here; GetPixel decides what a position outside the image yields.
template <class TImage, class TPixel>
void Get2x2Of(const TImage& image, int32_t x, int32_t y, TPixel& d00, TPixel& d10, TPixel& d01, TPixel& d11)
{
    d00 = image.GetPixel(x, y);
    d10 = image.GetPixel(x + 1, y);
    d01 = image.GetPixel(x, y + 1);
    d11 = image.GetPixel(x + 1, y + 1);
}

// For callers that need only the answer; the common value is dropped.
template <class TImage>
bool IsUniformOf(const TImage& image)
{
    typename TImage::TPixel value;
    return image.IsUniform(value);
}

} // namespace

TPixel1 CImage1::GetPixelWrap(int32_t x, int32_t y) const { return PixelWrapOf(*this, x, y); }
TPixel8 CImage8::GetPixelWrap(int32_t x, int32_t y) const { return PixelWrapOf(*this, x, y); }
TPixel32 CImage32::GetPixelWrap(int32_t x, int32_t y) const { return PixelWrapOf(*this, x, y); }

TPixel8 CImage8::GetAverage2x2Clamped(int32_t x, int32_t y) const { return Average2x2ClampedOf(*this, x, y); }
TPixel32 CImage32::GetAverage2x2Clamped(int32_t x, int32_t y) const { return Average2x2ClampedOf(*this, x, y); }

void CImage8::Get2x2(int32_t x, int32_t y, TPixel8& d00, TPixel8& d10, TPixel8& d01, TPixel8& d11) const
{
    Get2x2Of(*this, x, y, d00, d10, d01, d11);
}

void CImage32::Get2x2(int32_t x, int32_t y, TPixel32& d00, TPixel32& d10, TPixel32& d01, TPixel32& d11) const
{
    Get2x2Of(*this, x, y, d00, d10, d01, d11);
}

bool CImage1::IsUniform() const { return IsUniformOf(*this); }
bool CImage8::IsUniform() const { return IsUniformOf(*this); }

// Clear means filled with value 0, so a uniform image of another value is not clear.
bool CImage1::IsClear() const { return IsFilledWith(TPixel1{0}); }
bool CImage8::IsClear() const { return IsFilledWith(TPixel8{0}); }

} // namespace vask
