// The 32-bit bilinear sampler over an axis-aligned grid of positions, a row
// of the grid at a time, as a resize reads its source: the same samples as
// SampleBilinearRow along each row, with the work that the rows share done
// once. Where AVX2 is present and the image is addressed from its pixel
// buffer, the pixel pairs under the grid's columns are picked out of each
// source row once and kept for the following grid rows on the same two
// source rows, and the blocks whose pixels are all opaque are mixed from
// those in 16-bit lanes; every other block, and every sample without AVX2,
// goes through the row sampler.
#pragma once

#include "_manga/image/image.h"
#include "_manga/pixel/pixel.h"

#include <cstdint>
#include <vector>

namespace vask {

class CBilinearGrid32 {
public:
    // The grid's columns are the 16.16 positions x + i dx, i < count, all
    // of them within 0 .. INT32_MAX (dx >= 0). The image must outlive the
    // grid and stay unchanged while it is used.
    CBilinearGrid32(const CImage32& src, int32_t x, int32_t dx, int32_t count);
    // out[i] = SampleBilinear<CImage32> at (x + i dx, y), i < count, for a
    // 16.16 row position y >= 0.
    void SampleRow(int32_t y, TPixel32* out);

private:
    // The pixel pairs of one source row under the grid's columns, in
    // groups of eight columns: for each of the colour channels blue, green
    // and red, eight 32-bit lanes holding the left pixel's byte in the low
    // and the right pixel's in the high half; and per group whether all
    // sixteen pixels are opaque (false for a group reaching past the
    // image's last column), and the groups where not.
    struct TPairRow {
        int32_t m_row = -1;
        std::vector<uint32_t> m_channels;
        std::vector<uint8_t> m_opaque;
        std::vector<int32_t> m_mixed;
    };

    const TPairRow& PairRow(int32_t row, int32_t keep);
    void FillPairRow(TPairRow& pairs, int32_t row) const;
    void SampleGroups(const TPairRow& top, const TPairRow& bottom, int32_t y, TPixel32* out) const;

    const CImage32& m_src;
    int32_t m_x;
    int32_t m_dx;
    int32_t m_count;
    // Whole groups of eight columns handled from the pair rows; 0 where the
    // row sampler takes every sample.
    int32_t m_groups = 0;
    // Per column, its pixel's byte offset in a row and, as two 16-bit
    // halves, the weights' column factors 256 - fx and fx + 1.
    std::vector<int32_t> m_offsets;
    std::vector<uint32_t> m_columnFactors;
    // Per group whose columns lie within eight of its first and whose nine
    // pixels from the first lie inside the image, each column less the
    // first; -1 for the other groups.
    std::vector<int32_t> m_picks;
    TPairRow m_pairs[2];
};

} // namespace vask
