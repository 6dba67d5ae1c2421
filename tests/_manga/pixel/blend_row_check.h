// Checks a 32-bit vector blend row of a mode against its one-pixel kernel.
#pragma once

#include "_manga/pixel/blend.h"
#include "_manga/pixel/blend_vector.h"
#include "_manga/pixel/paint_context.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {

// Runs the rows of a mode under one alpha rule on both instruction sets
// (where the processor has them) and expects the kernel's result on every
// pixel.
inline void ExpectRowsMatchKernel(int32_t mode, bool keep, const std::vector<uint32_t>& dst,
                                  const std::vector<uint32_t>& src, uint32_t opacity)
{
    const int32_t index = GetPaintOpForBlendMode(mode, 0) - PAINT_NORMAL;
    std::vector<uint32_t> expected = dst;
    const TBlendFunc32 kernel = GetBlendFunc32(mode, keep);
    for (size_t i = 0; i < expected.size(); ++i)
        kernel(expected[i], src[i], opacity);
    const TVectorRow32 rows[] = {GetVectorRow32Sse2(index, keep), GetVectorRow32Avx2(index, keep)};
    for (int isa = 0; isa < 2; ++isa) {
        if (rows[isa] == nullptr)
            continue;
        std::vector<uint32_t> out = dst;
        ASSERT_EQ(rows[isa](out.data(), src.data(), int32_t(out.size()), opacity), int32_t(out.size()));
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i], expected[i]) << (isa ? "avx2" : "sse2") << " mode " << mode << " keep " << keep
                                           << " opacity " << opacity << std::hex << " src " << src[i] << " dst "
                                           << dst[i];
    }
}

} // namespace vask
