// Picks the vector rows of the tiled dabs: the best instruction set the
// processor has, or the one a comparison of the paths forces.
#include "_manga/raster/dab_vector.h"

#include "_manga/pixel/blend.h"

#include <atomic>
#include <cstring>

namespace vask {

namespace {

struct TDabRows {
    TDabGreyRow8 m_lerp = nullptr;
    TDabGreyRow8 m_maximum = nullptr;
    TVectorDabAlphaRow64 m_over64 = nullptr;
};

TDabRows MakeDabRows(TDabVectorPath path)
{
    TDabRows rows;
    if (path == DAB_VECTOR_BEST || path == DAB_VECTOR_AVX2) {
        rows.m_lerp = GetDabLerpRow8Avx2();
        rows.m_maximum = GetDabMaxRow8Avx2();
        rows.m_over64 = GetVectorDabAlphaRow64Avx2();
    }
    if (path == DAB_VECTOR_SSE2 || (path == DAB_VECTOR_BEST && rows.m_lerp == nullptr)) {
        rows.m_lerp = GetDabLerpRow8Sse2();
        rows.m_maximum = GetDabMaxRow8Sse2();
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

TDabGreyRow8 GetDabGreyRow8(bool maximum)
{
    const TDabRows& rows = GetDabRows();
    return maximum ? rows.m_maximum : rows.m_lerp;
}

void BlendDabOverAlphaRow64(TPixel64* dst, const double* alphas, int32_t count, uint64_t colour)
{
    const TVectorDabAlphaRow64 row = GetDabRows().m_over64;
    for (int32_t i = row != nullptr ? row(dst, alphas, count, colour) : 0; i < count; ++i) {
        if (alphas[i] == kDabSkip64)
            continue;
        uint64_t pixel;
        std::memcpy(&pixel, &dst[i], sizeof pixel);
        BlendDabOver64(pixel, colour, static_cast<uint32_t>(alphas[i]));
        std::memcpy(static_cast<void*>(&dst[i]), &pixel, sizeof pixel);
    }
}

} // namespace vask
