// The members of the formats with whole-byte pixel records, 8 to 64 bits
// (CImageRecords).
#include "_manga/image/image.h"

#include "_manga/pixel/value_kernels.h"

namespace vask {

namespace {

// Overloads on the pixel type let the one template body below pick the kernel of its format at
// compile time.
TPixel8 Average2x2(const TPixel8* p, int32_t stride)
{
    return Average2x2Value8(p, stride);
}

TPixel16 Average2x2(const TPixel16* p, int32_t stride)
{
    return Average2x2Value16(p, stride);
}

TPixel32 Average2x2(const TPixel32* p, int32_t stride)
{
    return Average2x2Pixel32(p, stride);
}

TPixel64 Average2x2(const TPixel64* p, int32_t stride)
{
    return Average2x2Pixel64(p, stride);
}

} // namespace

template <class TImage, class TPixel>
TPixel CImageRecords<TImage, TPixel>::GetAverage2x2Checked(int32_t x, int32_t y) const
{
    // The block also covers x + 1 and y + 1, so the last column and row give zero: at width 4, x =
    // 2 passes and x = 3 does not.
    if (x < 0 || y < 0 || x >= this->m_width - 1 || y >= this->m_height - 1)
        return TPaintTraits<TPixel>::Zero();
    return GetAverage2x2(x, y);
}

template <class TImage, class TPixel>
TPixel CImageRecords<TImage, TPixel>::GetAverage2x2(int32_t x, int32_t y) const
{
    // No bounds check here; the row distance is m_width, counted in pixels.
    return Average2x2(this->AtUnchecked(x, y), this->m_width);
}

template <class TImage, class TPixel>
bool CImageRecords<TImage, TPixel>::BlendAll(TPixel v, uint32_t o)
{
    // The cast reaches the format's own BlendRect without a virtual call.
    return static_cast<TImage&>(*this).BlendRect(0, 0, this->m_width, this->m_height, v, o);
}

// The template bodies are visible only here, so a further format needs its own instantiation to
// link.
template class CImageRecords<CImage8, TPixel8>;
template class CImageRecords<CImage16, TPixel16>;
template class CImageRecords<CImage32, TPixel32>;
template class CImageRecords<CImage64, TPixel64>;

} // namespace vask
