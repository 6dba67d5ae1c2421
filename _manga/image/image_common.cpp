// Members whose body is the same for every flat format.
#include "_manga/image/image.h"

#include <cstring>

namespace vask {

namespace {

template <class TPixel>
bool SamePixel(const TPixel& a, const TPixel& b)
{
    return std::memcmp(&a, &b, sizeof(TPixel)) == 0;
}

template <class TImage>
bool UniformOf(const TImage& image, typename TImage::TPixel& out)
{
    out = image.GetPixel(0, 0);
    return image.IsFilledWith(out);
}

// Whether the corners of the main diagonals differ (a cheap "not uniform").
template <class TImage>
bool CornersDifferOf(const TImage& image)
{
    const int32_t r = image.m_width - 1;
    const int32_t b = image.m_height - 1;
    if (r < 1 || b < 1)
        return false;
    if (!SamePixel(image.GetPixel(0, 0), image.GetPixel(r, b)))
        return true;
    return !SamePixel(image.GetPixel(r, 0), image.GetPixel(0, b));
}

} // namespace

bool CImage1::IsUniform(TPixel1& out) const { return UniformOf(*this, out); }
bool CImage8::IsUniform(TPixel8& out) const { return UniformOf(*this, out); }
bool CImage16::IsUniform(TPixel16& out) const { return UniformOf(*this, out); }
bool CImage32::IsUniform(TPixel32& out) const { return UniformOf(*this, out); }
bool CImage64::IsUniform(TPixel64& out) const { return UniformOf(*this, out); }

bool CImage1::CornersDiffer() const { return CornersDifferOf(*this); }
bool CImage8::CornersDiffer() const { return CornersDifferOf(*this); }
bool CImage16::CornersDiffer() const { return CornersDifferOf(*this); }
bool CImage32::CornersDiffer() const { return CornersDifferOf(*this); }
bool CImage64::CornersDiffer() const { return CornersDifferOf(*this); }

} // namespace vask
