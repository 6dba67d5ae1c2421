// The edge-by-edge rows on AVX2, four lines a vector, chosen at run time.
// Everything after the target switch below is compiled for AVX2 (without
// fused multiply-add, which would round the crossings differently) and
// reached only through GetEdgeRowAdderAvx2 on processors that have it.
#include "_manga/raster/coverage_sweep.h"

#include "_manga/core/cpu_features.h"

#if defined(__x86_64__) && defined(__GNUC__)

#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

// The row template takes the instruction set of the switch above.
#include "_manga/raster/coverage_sweep_ops.h"

namespace vask {

namespace {

// The row's lines with the offset of TEdgeList::XAtScanline, four a vector.
class CSweepLinesAvx2 : public TSweepBounds<CSweepLinesAvx2> {
public:
    CSweepLinesAvx2(int32_t y, const double* steps, int32_t subRows)
    {
        const __m256d row = _mm256_set1_pd(y);
        const __m256d offset = _mm256_set1_pd(TEdgeList::kScanlineOffset);
        for (int32_t g = 0; 4 * g < subRows; ++g)
            m_quads[g] = _mm256_add_pd(_mm256_add_pd(row, _mm256_loadu_pd(steps + 4 * g)), offset);
        alignas(32) double last[4];
        _mm256_store_pd(last, m_quads[subRows / 4 - 1]);
        m_top = _mm256_cvtsd_f64(m_quads[0]);
        m_bottom = last[3];
    }

    // The crossings as CCrossingOrder::Collect computes them.
    template <int32_t G>
    void Cross(const CCrossingOrder::TOrderedEdge& e, TEdgeCrossings& out) const
    {
        const __m256d topX = _mm256_set1_pd(e.m_topX);
        const __m256d topY = _mm256_set1_pd(e.m_topY);
        const __m256d slope = _mm256_set1_pd(e.m_inverseSlope);
        const __m256d scale = _mm256_set1_pd(255.0);
        #pragma GCC unroll 4
        for (int32_t g = 0; g < G; ++g) {
            const __m256d x = _mm256_add_pd(topX, _mm256_mul_pd(slope, _mm256_sub_pd(m_quads[g], topY)));
            const __m128i pixels = _mm256_cvttpd_epi32(x);
            out.m_pixels[g] = pixels;
            out.m_weights[g] = _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_sub_pd(x, _mm256_cvtepi32_pd(pixels)), scale));
        }
    }

private:
    __m256d m_quads[kSweepGroups];
};

} // namespace

TEdgeRowAdder GetEdgeRowAdderAvx2()
{
    return CpuHasAvx2() ? TEdgeRowSweep<CSweepLinesAvx2>::Add : nullptr;
}

} // namespace vask

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#else

#include "_manga/raster/coverage_sweep_ops.h"

namespace vask {

TEdgeRowAdder GetEdgeRowAdderAvx2() { return nullptr; }

} // namespace vask

#endif
