// The bilinear grid sampler: pixel pairs picked out of each source row once,
// blocks of opaque pixels mixed in 16-bit lanes. For such a block the
// sampler's alpha-weighted quotient of a channel is floor(S / 255) of its
// plain weighted sum S (every alpha weight is 255 times the pixel weight)
// and alpha comes out 255, so the lanes give the sampler's bytes exactly.
#include "_manga/resample/sampler_grid.h"

#include "_manga/core/cpu_features.h"
#include "_manga/resample/sampler.h"
#include "_manga/resample/sampler_avx2.h"

#include <cstddef>

namespace vask {

namespace {

// The 16.16 position of column i of a grid starting at x with step dx.
int32_t GridColumn(int32_t x, int32_t dx, int32_t i)
{
    return static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(i) * static_cast<uint32_t>(dx));
}

#if defined(VASK_SAMPLER_AVX2)

// The channels of eight pixel pairs (left, right) as a pair row keeps them,
// and whether all sixteen pixels are opaque.
VASK_AVX2 inline bool SplitPairs8(__m256i left, __m256i right, uint32_t* channels)
{
    const __m256i low = _mm256_set1_epi32(0xFF);
    const __m256i high = _mm256_set1_epi32(0xFF0000);
    __m256i* lanes = reinterpret_cast<__m256i*>(channels);
    _mm256_storeu_si256(lanes, _mm256_or_si256(_mm256_and_si256(left, low),
                                               _mm256_and_si256(_mm256_slli_epi32(right, 16), high)));
    _mm256_storeu_si256(lanes + 1, _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(left, 8), low),
                                                   _mm256_and_si256(_mm256_slli_epi32(right, 8), high)));
    _mm256_storeu_si256(lanes + 2, _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(left, 16), low),
                                                   _mm256_and_si256(right, high)));
    const __m256i alpha = _mm256_srli_epi32(_mm256_and_si256(left, right), 24);
    return _mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, low)) == -1;
}

// SplitPairs8 of the pairs at the byte offsets from row. A group whose
// columns lie within eight of its first (picks: each column less the first)
// takes its pairs out of two unaligned loads of the nine pixels from the
// first; the others load pair by pair.
VASK_AVX2 bool SplitRowPairs8(const uint8_t* row, const int32_t* offsets, const int32_t* picks, uint32_t* channels)
{
    __m256i left;
    __m256i right;
    if (picks != nullptr) {
        const __m256i lanes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(picks));
        const uint8_t* first = row + offsets[0];
        left = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(first)), lanes);
        right = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(first + 4)), lanes);
    } else {
        LoadPairs(row, offsets, left, right);
    }
    return SplitPairs8(left, right, channels);
}

// Channel k of eight blocks weighted by the upper and the lower pixels' weights.
VASK_AVX2 inline __m256i PairSum(const uint32_t* top, const uint32_t* bottom, int k, __m256i upper, __m256i lower)
{
    const __m256i* topLanes = reinterpret_cast<const __m256i*>(top) + k;
    const __m256i* bottomLanes = reinterpret_cast<const __m256i*>(bottom) + k;
    return _mm256_add_epi32(_mm256_madd_epi16(_mm256_loadu_si256(topLanes), upper),
                            _mm256_madd_epi16(_mm256_loadu_si256(bottomLanes), lower));
}

// Eight samples of opaque blocks from their pair rows: the weights of
// GetBilinearWeights8 from the columns' factors and the row's fraction
// (rowRest = 255 - fy, rowFraction = fy in every 16-bit lane), each channel
// summed by pairs and divided by 255 as the sampler does.
VASK_AVX2 inline void MixOpaquePairs8(const uint32_t* top, const uint32_t* bottom, const uint32_t* factors,
                                      __m256i rowRest, __m256i rowFraction, TPixel32* out)
{
    const __m256i columnFactors = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(factors));
    // (256 - fx) (255 - fy) >> 8 and (fx + 1) (255 - fy) >> 8 stay below
    // 2^16, so the 16-bit products are exact.
    const __m256i upper = _mm256_srli_epi16(_mm256_mullo_epi16(columnFactors, rowRest), 8);
    const __m256i lowerLeft =
        _mm256_and_si256(_mm256_srli_epi16(_mm256_mullo_epi16(columnFactors, rowFraction), 8),
                         _mm256_set1_epi32(0xFFFF));
    const __m256i upperSum = _mm256_madd_epi16(upper, _mm256_set1_epi16(1));
    const __m256i lowerRight = _mm256_sub_epi32(_mm256_sub_epi32(_mm256_set1_epi32(255), upperSum), lowerLeft);
    const __m256i lower = _mm256_or_si256(lowerLeft, _mm256_slli_epi32(lowerRight, 16));
    // floor(S / 255) = ((S + 1) x 257) >> 16 for S up to 255 x 255.
    const __m256i one = _mm256_set1_epi16(1);
    const __m256i scale = _mm256_set1_epi16(257);
    const __m256i blueGreenSums =
        _mm256_packus_epi32(PairSum(top, bottom, 0, upper, lower), PairSum(top, bottom, 1, upper, lower));
    const __m256i redSum = PairSum(top, bottom, 2, upper, lower);
    const __m256i blueGreen = _mm256_mulhi_epu16(_mm256_add_epi16(blueGreenSums, one), scale);
    const __m256i red = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_packus_epi32(redSum, redSum), one), scale);
    // Each 128-bit half holds four pixels as bytes b0..b3 g0..g3 r0..r3 r0..r3.
    const __m256i order = _mm256_setr_epi8(0, 4, 8, -1, 1, 5, 9, -1, 2, 6, 10, -1, 3, 7, 11, -1, 0, 4, 8, -1, 1, 5,
                                           9, -1, 2, 6, 10, -1, 3, 7, 11, -1);
    const __m256i pixels = _mm256_shuffle_epi8(_mm256_packus_epi16(blueGreen, red), order);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_or_si256(pixels, _mm256_set1_epi32(static_cast<int32_t>(0xFF000000u))));
}

// The groups of eight samples whose blocks in both pair rows are opaque, at
// the row fraction fy; the other groups are left as they are.
VASK_AVX2 void MixOpaqueGroups(const uint32_t* top, const uint32_t* bottom, const uint8_t* topOpaque,
                               const uint8_t* bottomOpaque, const uint32_t* factors, int32_t groups, int32_t fy,
                               TPixel32* out)
{
    const __m256i rowRest = _mm256_set1_epi16(static_cast<int16_t>(255 - fy));
    const __m256i rowFraction = _mm256_set1_epi16(static_cast<int16_t>(fy));
    for (int32_t g = 0; g < groups; ++g, top += 24, bottom += 24, factors += 8, out += 8) {
        if (topOpaque[g] != 0 && bottomOpaque[g] != 0)
            MixOpaquePairs8(top, bottom, factors, rowRest, rowFraction, out);
    }
}

#endif

} // namespace

CBilinearGrid32::CBilinearGrid32(const CImage32& src, int32_t x, int32_t dx, int32_t count)
    : m_src(src), m_x(x), m_dx(dx), m_count(count)
{
#if defined(VASK_SAMPLER_AVX2)
    if (!CpuHasAvx2() || !GathersReach(src) || src.m_width < 2 || src.m_height < 2 || count < 8)
        return;
    m_groups = count / 8;
    const int32_t columns = m_groups * 8;
    m_offsets.resize(static_cast<size_t>(columns));
    m_columnFactors.resize(static_cast<size_t>(columns));
    for (int32_t i = 0; i < columns; ++i) {
        const uint32_t position = static_cast<uint32_t>(GridColumn(x, dx, i));
        const uint32_t fx = (position >> 8) & 255;
        m_offsets[static_cast<size_t>(i)] = static_cast<int32_t>(position >> 16) * 4;
        m_columnFactors[static_cast<size_t>(i)] = (256 - fx) | ((fx + 1) << 16);
    }
    m_picks.assign(static_cast<size_t>(columns), -1);
    for (int32_t g = 0; g < m_groups; ++g) {
        const int32_t* offsets = &m_offsets[static_cast<size_t>(g) * 8];
        const int32_t first = offsets[0] / 4;
        if (offsets[7] / 4 - first > 7 || first + 8 > src.m_width - 1)
            continue;
        for (int32_t i = 0; i < 8; ++i)
            m_picks[static_cast<size_t>(g) * 8 + static_cast<size_t>(i)] = offsets[i] / 4 - first;
    }
#endif
}

void CBilinearGrid32::SampleRow(int32_t y, TPixel32* out)
{
    const int32_t iy = y >> 16;
    if (m_groups == 0 || iy + 1 >= m_src.m_height) {
        SampleBilinearRow(m_src, m_x, y, m_dx, 0, m_count, out);
        return;
    }
    const TPairRow& top = PairRow(iy, iy + 1);
    const TPairRow& bottom = PairRow(iy + 1, iy);
    SampleGroups(top, bottom, y, out);
    const int32_t done = m_groups * 8;
    if (done < m_count)
        SampleBilinearRow(m_src, GridColumn(m_x, m_dx, done), y, m_dx, 0, m_count - done, out + done);
}

// The pair row of the source row, filled into the slot that does not hold
// the row keep when no slot holds it yet.
const CBilinearGrid32::TPairRow& CBilinearGrid32::PairRow(int32_t row, int32_t keep)
{
    for (const TPairRow& pairs : m_pairs) {
        if (pairs.m_row == row)
            return pairs;
    }
    TPairRow& slot = m_pairs[0].m_row == keep ? m_pairs[1] : m_pairs[0];
    FillPairRow(slot, row);
    return slot;
}

void CBilinearGrid32::FillPairRow(TPairRow& pairs, int32_t row) const
{
#if defined(VASK_SAMPLER_AVX2)
    pairs.m_row = row;
    pairs.m_channels.resize(static_cast<size_t>(m_groups) * 24);
    pairs.m_opaque.resize(static_cast<size_t>(m_groups));
    pairs.m_mixed.clear();
    const uint8_t* line = m_src.m_pixels + static_cast<ptrdiff_t>(row) * m_src.m_stride;
    const int32_t lastPair = (m_src.m_width - 2) * 4;
    for (int32_t g = 0; g < m_groups; ++g) {
        const int32_t* offsets = &m_offsets[static_cast<size_t>(g) * 8];
        // The columns grow along the group: its last pair is its rightmost.
        const int32_t* picks = &m_picks[static_cast<size_t>(g) * 8];
        const bool opaque = offsets[7] <= lastPair && SplitRowPairs8(line, offsets, picks[0] >= 0 ? picks : nullptr,
                                                                     &pairs.m_channels[static_cast<size_t>(g) * 24]);
        pairs.m_opaque[static_cast<size_t>(g)] = opaque ? 1 : 0;
        if (!opaque)
            pairs.m_mixed.push_back(g);
    }
#else
    (void)pairs;
    (void)row;
#endif
}

void CBilinearGrid32::SampleGroups(const TPairRow& top, const TPairRow& bottom, int32_t y, TPixel32* out) const
{
#if defined(VASK_SAMPLER_AVX2)
    MixOpaqueGroups(top.m_channels.data(), bottom.m_channels.data(), top.m_opaque.data(), bottom.m_opaque.data(),
                    m_columnFactors.data(), m_groups, (y >> 8) & 255, out);
#endif
    // The groups that are not opaque in the top row, then those that are
    // not in the bottom row only.
    for (const int32_t g : top.m_mixed)
        SampleBilinearRow(m_src, GridColumn(m_x, m_dx, g * 8), y, m_dx, 0, 8, out + g * 8);
    for (const int32_t g : bottom.m_mixed) {
        if (top.m_opaque[static_cast<size_t>(g)] != 0)
            SampleBilinearRow(m_src, GridColumn(m_x, m_dx, g * 8), y, m_dx, 0, 8, out + g * 8);
    }
}

} // namespace vask
