// The members of the four-channel formats with alpha, 32 and 64 bits
// (CImageColour): the alpha-aware writes and reads.
#include "_manga/image/image.h"

#include "_manga/pixel/blend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vask {

namespace {

// The blend kernels see a 32-bit pixel as its word and a 64-bit one as
// B | G << 16 | R << 32 | A << 48.
uint32_t Pack(TPixel32 p)
{
    return p.m_v;
}

uint64_t Pack(TPixel64 p)
{
    return p.m_b | (static_cast<uint64_t>(p.m_g) << 16) | (static_cast<uint64_t>(p.m_r) << 32) |
           (static_cast<uint64_t>(p.m_a) << 48);
}

void Unpack(uint32_t v, TPixel32& p)
{
    p.m_v = v;
}

void Unpack(uint64_t v, TPixel64& p)
{
    p = TPixel64{static_cast<uint16_t>(v), static_cast<uint16_t>(v >> 16), static_cast<uint16_t>(v >> 32),
                 static_cast<uint16_t>(v >> 48)};
}

uint32_t AlphaOf(TPixel32 p)
{
    return p.m_v >> 24;
}

uint32_t AlphaOf(TPixel64 p)
{
    return p.m_a;
}

// The packed colour bits below the alpha.
template <class TPixel>
constexpr decltype(Pack(TPixel())) kColourBits = (decltype(Pack(TPixel()))(1) << (sizeof(TPixel) * 6)) - 1;

// The keep-alpha normal blend of each format.
TBlendFunc32 NormalProtectKernel(TPixel32)
{
    return BlendNormalProtect32;
}

TBlendFunc64 NormalProtectKernel(TPixel64)
{
    return BlendNormalProtect64;
}

// Whether the row holds a pixel that ClearTransparent would change: alpha 0
// with some colour. Whole rows are read without early exits so that the
// loop vectorises.
template <class TPixel>
bool RowHasUncleared(const TPixel* row, int32_t count)
{
    uint32_t found = 0;
    for (int32_t i = 0; i < count; ++i)
        found |= static_cast<uint32_t>(Pack(row[i]) - 1u < kColourBits<TPixel>);
    return found != 0;
}

// Every transparent pixel of the row to zero.
template <class TPixel>
void ClearTransparentRow(TPixel* row, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        if (AlphaOf(row[i]) == 0)
            row[i] = TPaintTraits<TPixel>::Zero();
    }
}

#if defined(__SSE2__)
// The 32-bit forms four pixels at a time (the compiler leaves the plain
// loops scalar); the last count mod 4 pixels go through the plain forms.
__m128i TransparentLanes(__m128i pixels)
{
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    return _mm_cmpeq_epi32(_mm_and_si128(pixels, alpha), _mm_setzero_si128());
}

bool RowHasUncleared(const TPixel32* row, int32_t count)
{
    __m128i found = _mm_setzero_si128();
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        const __m128i blank = _mm_cmpeq_epi32(pixels, _mm_setzero_si128());
        found = _mm_or_si128(found, _mm_andnot_si128(blank, TransparentLanes(pixels)));
    }
    return _mm_movemask_epi8(found) != 0 || RowHasUncleared<TPixel32>(row + i, count - i);
}

void ClearTransparentRow(TPixel32* row, int32_t count)
{
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i* lanes = reinterpret_cast<__m128i*>(row + i);
        const __m128i pixels = _mm_loadu_si128(lanes);
        _mm_storeu_si128(lanes, _mm_andnot_si128(TransparentLanes(pixels), pixels));
    }
    ClearTransparentRow<TPixel32>(row + i, count - i);
}
#endif

} // namespace

// ---- per pixel ----

template <class TImage, class TPixel>
void CImageColour<TImage, TPixel>::ApplyKernel(TBlendFunc kernel, TPixel* d, TPixel v, uint32_t o)
{
    auto value = Pack(*d);
    kernel(value, Pack(v), o);
    Unpack(value, *d);
}

template <class TImage, class TPixel>
void CImageColour<TImage, TPixel>::BlendPixelOpaque(int32_t x, int32_t y, TPixel v, uint32_t o)
{
    if (TPixel* d = this->At(x, y))
        ApplyKernel(NormalProtectKernel(TPixel()), d, v, o);
}

template <class TImage, class TPixel>
void CImageColour<TImage, TPixel>::BlendPixelInside(int32_t x, int32_t y, TPixel v, uint32_t o)
{
    TPixel* d = this->At(x, y);
    if (d != nullptr && AlphaOf(*d) != 0)
        ApplyKernel(NormalProtectKernel(TPixel()), d, v, o);
}

template <class TImage, class TPixel>
void CImageColour<TImage, TPixel>::BlendPixelWith(TBlendFunc kernel, int32_t x, int32_t y, TPixel v, uint32_t o)
{
    if (TPixel* d = this->At(x, y))
        ApplyKernel(kernel, d, v, o);
}

template <class TImage, class TPixel>
TPixel CImageColour<TImage, TPixel>::GetVisiblePixel(int32_t x, int32_t y) const
{
    const TPixel d = this->GetPixel(x, y);
    return AlphaOf(d) != 0 ? d : TPaintTraits<TPixel>::Zero();
}

// ---- whole image ----

template <class TImage, class TPixel>
void CImageColour<TImage, TPixel>::ClearTransparent()
{
    for (int32_t y = 0; y < this->m_height; ++y) {
        TPixel* row = this->RowPtr(-1, y);
        if (RowHasUncleared(row, this->m_width))
            ClearTransparentRow(row, this->m_width);
    }
}

template class CImageColour<CImage32, TPixel32>;
template class CImageColour<CImage64, TPixel64>;

} // namespace vask
