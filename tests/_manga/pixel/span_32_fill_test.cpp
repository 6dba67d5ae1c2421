#include "_manga/pixel/blend.h"
#include "_manga/pixel/paint_context.h"
#include "_manga/pixel/pixel_math.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vask {
namespace {

// What a normal fill makes of one pixel: the colour over a transparent pixel
// (its alpha scaled by the opacity below full), the keep-alpha kernel over an
// opaque one, the source-over kernel over the rest.
uint32_t NormalFillPixel(uint32_t d, uint32_t c, uint32_t o)
{
    const uint32_t a = d >> 24;
    if (a == 0)
        return o == 255 ? c : (c & 0x00FFFFFFu) | (Div255((c >> 24) * o) << 24);
    if (a == 255)
        BlendNormalProtect32(d, c, o);
    else
        BlendNormal32(d, c, o);
    return d;
}

// A row whose groups of four are all opaque, all transparent, opaque and
// transparent mixed, and with alphas between, over extreme channels and
// random pixels.
std::vector<uint32_t> FillTestRow()
{
    const uint32_t channels[] = {0x000000u, 0xFFFFFFu, 0x00FF00u, 0xFF00FFu, 0x7F807Fu, 0x010203u};
    std::vector<uint32_t> row;
    for (uint32_t c : channels)
        for (uint32_t a : {255u, 255u, 255u, 255u, 0u, 0u, 0u, 0u, 255u, 0u, 255u, 0u, 1u, 127u, 128u, 254u})
            row.push_back((a << 24) | c);
    uint32_t state = 7;
    for (int32_t k = 0; k < 150; ++k) {
        state = state * 1103515245u + 12345u;
        const uint32_t kind = (k / 4) % 3;
        row.push_back(kind == 0 ? (state | 0xFF000000u) : kind == 1 ? (state & 0x00FFFFFFu) : state);
    }
    return row;
}

// Normal fills give each pixel what the kernels give, for colours of every
// alpha at every opacity, over rows long enough for vector groups, started
// off a group boundary and ending in a tail; pixels outside the span stay.
TEST(Span32Fill, NormalFillBlendsAsTheKernels)
{
    const std::vector<uint32_t> row = FillTestRow();
    const int32_t first = 1;
    const int32_t count = static_cast<int32_t>(row.size()) - 3;
    uint32_t state = 11;
    std::vector<TPixel32> dst(row.size());
    for (uint32_t alpha = 0; alpha <= 255; ++alpha) {
        state = state * 1103515245u + 12345u;
        const uint32_t colour = (alpha << 24) | ((alpha & 1) ? (state >> 8) : (alpha * 0x010101u));
        for (uint32_t o = 0; o <= 255; ++o) {
            for (size_t i = 0; i < row.size(); ++i)
                dst[i].m_v = row[i];
            TPaintContext32 ctx(PAINT_NORMAL);
            ctx.m_opacity = static_cast<uint8_t>(o);
            ctx.m_color = TPixel32{colour};
            FillSpan32(ctx, dst.data(), first, count);
            for (size_t i = 0; i < row.size(); ++i) {
                const bool inside = i >= size_t(first) && i < size_t(first + count);
                const uint32_t expected = inside ? NormalFillPixel(row[i], colour, o) : row[i];
                ASSERT_EQ(dst[i].m_v, expected) << std::hex << "pixel " << row[i] << " colour " << colour
                                                << std::dec << " opacity " << o << " at " << i;
            }
        }
    }
}

} // namespace
} // namespace vask
