// Picks the vector rows of the tiled dabs: the best instruction set the
// processor has, or the one a comparison of the paths forces.
#include "_manga/raster/dab_vector.h"

#include <atomic>

namespace vask {

namespace {

struct TDabGreyRows {
    TDabGreyRow8 m_lerp = nullptr;
    TDabGreyRow8 m_maximum = nullptr;
};

TDabGreyRows MakeDabGreyRows(TDabVectorPath path)
{
    TDabGreyRows rows;
    if (path == DAB_VECTOR_BEST || path == DAB_VECTOR_AVX2) {
        rows.m_lerp = GetDabLerpRow8Avx2();
        rows.m_maximum = GetDabMaxRow8Avx2();
    }
    if (path == DAB_VECTOR_SSE2 || (path == DAB_VECTOR_BEST && rows.m_lerp == nullptr)) {
        rows.m_lerp = GetDabLerpRow8Sse2();
        rows.m_maximum = GetDabMaxRow8Sse2();
    }
    return rows;
}

const TDabGreyRows& GetDabGreyRows(TDabVectorPath path)
{
    static const TDabGreyRows s_rows[] = {MakeDabGreyRows(DAB_VECTOR_BEST), MakeDabGreyRows(DAB_VECTOR_SCALAR),
                                          MakeDabGreyRows(DAB_VECTOR_SSE2), MakeDabGreyRows(DAB_VECTOR_AVX2)};
    return s_rows[path];
}

std::atomic<int> s_dabVectorPath{DAB_VECTOR_BEST};

} // namespace

void SetDabVectorPath(TDabVectorPath path)
{
    s_dabVectorPath.store(path, std::memory_order_relaxed);
}

TDabGreyRow8 GetDabGreyRow8(bool maximum)
{
    const TDabGreyRows& rows = GetDabGreyRows(static_cast<TDabVectorPath>(s_dabVectorPath.load(std::memory_order_relaxed)));
    return maximum ? rows.m_maximum : rows.m_lerp;
}

} // namespace vask
