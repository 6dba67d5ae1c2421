// Picks the vector rows of the tiled dabs: the best instruction set the
// processor has, or the one a comparison of the paths forces.
#include "_manga/raster/dab_vector.h"

#include "_manga/pixel/blend.h"

#include <atomic>
#include <cstring>

namespace vask {

namespace {

// Grey rows run widest first; the narrower one paints what the wider
// leaves of a short row.
struct TDabRows {
    TDabGreyRow8 m_lerp[2] = {};
    TDabGreyRow8 m_maximum[2] = {};
    TVectorDabAlphaRow64 m_over64 = nullptr;
};

TDabRows MakeDabRows(TDabVectorPath path)
{
    TDabRows rows;
    const bool avx2 = (path == DAB_VECTOR_BEST || path == DAB_VECTOR_AVX2) && GetDabLerpRow8Avx2() != nullptr;
    if (avx2) {
        rows.m_lerp[0] = GetDabLerpRow8Avx2();
        rows.m_maximum[0] = GetDabMaxRow8Avx2();
        rows.m_over64 = GetVectorDabAlphaRow64Avx2();
    }
    if (path != DAB_VECTOR_SCALAR) {
        rows.m_lerp[avx2 ? 1 : 0] = GetDabLerpRow8Sse2();
        rows.m_maximum[avx2 ? 1 : 0] = GetDabMaxRow8Sse2();
    }
    if (path == DAB_VECTOR_SSE2 || (path == DAB_VECTOR_BEST && rows.m_over64 == nullptr))
        rows.m_over64 = GetVectorDabAlphaRow64Sse2();
    return rows;
}

std::atomic<int> s_dabVectorPath{DAB_VECTOR_BEST};

const TDabRows& GetDabRows()
{
    static const TDabRows s_rows[] = {MakeDabRows(DAB_VECTOR_BEST), MakeDabRows(DAB_VECTOR_SCALAR),
                                      MakeDabRows(DAB_VECTOR_SSE2), MakeDabRows(DAB_VECTOR_AVX2)};
    return s_rows[s_dabVectorPath.load(std::memory_order_relaxed)];
}

} // namespace

void SetDabVectorPath(TDabVectorPath path)
{
    s_dabVectorPath.store(path, std::memory_order_relaxed);
}

TDabVectorPath GetDabVectorPath()
{
    return static_cast<TDabVectorPath>(s_dabVectorPath.load(std::memory_order_relaxed));
}

int32_t PaintDabGreyRow8(uint8_t* dst, const uint8_t* alphas, int32_t count, uint32_t value, bool maximum)
{
    const TDabRows& rows = GetDabRows();
    int32_t done = 0;
    for (TDabGreyRow8 row : maximum ? rows.m_maximum : rows.m_lerp) {
        if (row != nullptr)
            done += row(dst + done, alphas + done, count - done, value);
    }
    return done;
}

void BlendDabOverAlphaRow64(TPixel64* dst, const double* alphas, int32_t count, uint64_t colour)
{
    const TVectorDabAlphaRow64 row = GetDabRows().m_over64;
    int32_t i = row != nullptr ? row(dst, alphas, count, colour) : 0;
    // The pixels past the groups run as one group of a padded copy whose
    // padding is skipped.
    constexpr int32_t kGroup = 4;
    if (row != nullptr && i < count && count - i <= kGroup) {
        // Copied lane by lane: a library copy costs more than these few pixels.
        TPixel64 pixels[kGroup];
        double padded[kGroup];
        for (int32_t k = 0; k < kGroup; ++k) {
            pixels[k] = i + k < count ? dst[i + k] : dst[i];
            padded[k] = i + k < count ? alphas[i + k] : kDabSkip64;
        }
        if (row(pixels, padded, kGroup, colour) == kGroup) {
            for (int32_t k = 0; k < kGroup; ++k) {
                if (i + k < count)
                    dst[i + k] = pixels[k];
            }
            return;
        }
    }
    for (; i < count; ++i) {
        if (alphas[i] == kDabSkip64)
            continue;
        uint64_t pixel;
        std::memcpy(&pixel, &dst[i], sizeof pixel);
        BlendDabOver64(pixel, colour, static_cast<uint32_t>(alphas[i]));
        std::memcpy(static_cast<void*>(&dst[i]), &pixel, sizeof pixel);
    }
}

} // namespace vask
