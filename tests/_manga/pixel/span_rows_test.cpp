// The rectangle painters (PaintSpanRows*) paint every row exactly as the
// pair's span painter paints it through CallSpanFunc, with the span position
// counted up per row: for the normal painters that take a rectangle in one
// go and for the ops that run row by row, over strides wider than the rows
// and a source stride of 0 (one row painted again and again).
#include "_manga/pixel/paint_context.h"

#include "_manga/pixel/dab_falloff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace vask {
namespace {

uint32_t RowsPick16(std::mt19937& rng)
{
    static const uint32_t kEdges[] = {0, 1, 255, 256, 257, 32768, 65280, 65534, 65535};
    return rng() % 2 ? kEdges[rng() % (sizeof(kEdges) / sizeof(kEdges[0]))] : rng() & 0xFFFF;
}

// Alphas in runs of three that are transparent, opaque or mixed, so that
// every row of a rectangle meets all three.
uint32_t RowsAlpha16(std::mt19937& rng, int32_t i)
{
    const int32_t run = (i / 3) % 3;
    return run == 0 ? 0 : run == 1 ? 65535 : RowsPick16(rng);
}

TPixel64 RowsPixel64(std::mt19937& rng, int32_t i)
{
    TPixel64 p;
    p.m_b = static_cast<uint16_t>(RowsPick16(rng));
    p.m_g = static_cast<uint16_t>(RowsPick16(rng));
    p.m_r = static_cast<uint16_t>(RowsPick16(rng));
    p.m_a = static_cast<uint16_t>(RowsAlpha16(rng, i));
    return p;
}

TPixel32 RowsPixel32(std::mt19937& rng, int32_t i)
{
    const uint32_t a = RowsAlpha16(rng, i) >> 8;
    return TPixel32{a << 24 | (rng() & 0xFFFFFF)};
}

TPixel8 RowsCoverage(std::mt19937& rng, int32_t i)
{
    const int32_t run = (i / 2) % 3;
    return TPixel8{static_cast<uint8_t>(run == 0 ? 0 : run == 1 ? 255 : rng() & 0xFF)};
}

// The rectangle shapes: widths around the painters' groups of four and
// eight, heights, and the padding of the destination and source rows (a
// source padding of -1 repeats the first source row).
struct TRowsShape {
    int32_t count;
    int32_t rows;
    int32_t dstPad;
    int32_t srcPad;
};

std::vector<TRowsShape> RowsShapes()
{
    std::vector<TRowsShape> shapes;
    for (int32_t count : {0, 1, 3, 4, 7, 8, 9, 15, 16, 17, 26, 33})
        for (int32_t rows : {1, 2, 5})
            for (int32_t srcPad : {0, 5, -1})
                shapes.push_back({count, rows, 3, srcPad});
    return shapes;
}

// Paints the shape through paintRows and through the span painter row by
// row on copies of one destination image, and expects the same bytes.
template <class TCtx, class TFunc, class TSrc, class TDst, class TRowsFunc, class TCall, class TMakeSrc,
          class TMakeDst>
void ExpectRowsMatchSpans(const TCtx& ctx, TFunc painter, TRowsFunc paintRows, TCall callSpan, TMakeSrc makeSrc,
                          TMakeDst makeDst, uint32_t seed)
{
    std::mt19937 rng(seed);
    for (const TRowsShape& shape : RowsShapes()) {
        const int32_t dstWidth = shape.count + shape.dstPad;
        const int32_t srcWidth = shape.count + std::max(shape.srcPad, 0);
        std::vector<TDst> dst(static_cast<size_t>(dstWidth) * shape.rows + 1);
        std::vector<TSrc> src(static_cast<size_t>(srcWidth) * shape.rows + 1);
        for (size_t i = 0; i < dst.size(); ++i)
            dst[i] = makeDst(rng, static_cast<int32_t>(i));
        for (size_t i = 0; i < src.size(); ++i)
            src[i] = makeSrc(rng, static_cast<int32_t>(i));
        const ptrdiff_t dstStride = static_cast<ptrdiff_t>(dstWidth * sizeof(TDst));
        const ptrdiff_t srcStride = shape.srcPad < 0 ? 0 : static_cast<ptrdiff_t>(srcWidth * sizeof(TSrc));
        std::vector<TDst> expected = dst;
        TCtx rowCtx = ctx;
        for (int32_t r = 0; r < shape.rows; ++r, ++rowCtx.m_spanY) {
            const TSrc* srcRow = shape.srcPad < 0 ? src.data() : src.data() + r * srcWidth;
            callSpan(rowCtx, painter, srcRow + 1, 0, expected.data() + r * dstWidth + 1, 0, shape.count);
        }
        std::vector<TDst> out = dst;
        paintRows(ctx, painter, src.data() + 1, srcStride, out.data() + 1, dstStride, shape.count, shape.rows);
        ASSERT_EQ(std::memcmp(out.data(), expected.data(), out.size() * sizeof(TDst)), 0)
            << "op " << ctx.m_op << " gamma " << ctx.m_gamma << " opacity " << uint32_t(ctx.m_opacity) << " count "
            << shape.count << " rows " << shape.rows << " source pad " << shape.srcPad;
    }
}

std::vector<int32_t> RowsOps()
{
    return {PAINT_NORMAL, PAINT_PROTECT_NORMAL, PAINT_ADD, PAINT_PROTECT_MUL, PAINT_HUE, PAINT_ERASE, PAINT_COPY};
}

TEST(SpanRows, EightToSixtyFourRectanglesPaintAsRowByRow)
{
    // A profile centred on row 2, so that rows differ by their span position.
    CDabFalloff profile;
    profile.m_centerCol = 6;
    profile.m_centerRow = 2;
    profile.m_radiusInt = 5;
    profile.m_radiusSq = 25;
    profile.m_table = static_cast<int32_t*>(std::malloc(32 * sizeof(int32_t)));
    for (int32_t k = 0; k < 32; ++k)
        profile.m_table[k] = 65535 - k * 2000;
    uint32_t seed = 1;
    for (int32_t op : RowsOps()) {
        for (uint32_t colourAlpha : {65535u, 40000u}) {
            for (uint32_t opacity : {65535u, 65534u, 30000u, 1u}) {
                for (int32_t variant = 0; variant < 3; ++variant) {
                    TPaintContext64 ctx(op);
                    ctx.m_color = TPixel64{1000, 40000, 65535, static_cast<uint16_t>(colourAlpha)};
                    ctx.m_opacity = static_cast<uint16_t>(opacity);
                    ctx.m_gamma = variant == 1;
                    ctx.m_profile = variant == 2 ? &profile : nullptr;
                    ctx.m_spanX = 1;
                    ctx.m_spanY = 0;
                    ExpectRowsMatchSpans<TPaintContext64, TSpanFunc8To64, TPixel8, TPixel64>(
                        ctx, GetSpanFunc8To64(ctx), PaintSpanRows8To64, CallSpanFunc8To64, RowsCoverage,
                        RowsPixel64, seed++);
                }
            }
        }
    }
}

TEST(SpanRows, SixtyFourToThirtyTwoRectanglesPaintAsRowByRow)
{
    uint32_t seed = 1;
    for (int32_t op : RowsOps()) {
        for (uint32_t opacity : {255u, 254u, 128u, 1u}) {
            for (bool gamma : {false, true}) {
                TPaintContext32 ctx(op);
                ctx.m_opacity = static_cast<uint8_t>(opacity);
                ctx.m_gamma = gamma;
                ExpectRowsMatchSpans<TPaintContext32, TSpanFunc64To32, TPixel64, TPixel32>(
                    ctx, GetSpanFunc64To32(ctx), PaintSpanRows64To32, CallSpanFunc64To32, RowsPixel64, RowsPixel32,
                    seed++);
            }
        }
    }
}

TEST(SpanRows, NullRowsAndPaintersPaintNothing)
{
    TPaintContext64 ctx64(PAINT_NORMAL);
    std::vector<TPixel64> dst64(4, TPixel64{1, 2, 3, 4});
    const std::vector<TPixel8> src8(4, TPixel8{255});
    PaintSpanRows8To64(ctx64, nullptr, src8.data(), 0, dst64.data(), 0, 4, 1);
    PaintSpanRows8To64(ctx64, GetSpanFunc8To64(ctx64), nullptr, 0, dst64.data(), 0, 4, 1);
    for (const TPixel64& p : dst64)
        EXPECT_EQ(p.m_a, 4);
    TPaintContext32 ctx32(PAINT_NORMAL);
    std::vector<TPixel32> dst32(4, TPixel32{0x01020304u});
    const std::vector<TPixel64> src64(4, TPixel64{65535, 65535, 65535, 65535});
    PaintSpanRows64To32(ctx32, nullptr, src64.data(), 0, dst32.data(), 0, 4, 1);
    PaintSpanRows64To32(ctx32, GetSpanFunc64To32(ctx32), nullptr, 0, dst32.data(), 0, 4, 1);
    for (const TPixel32& p : dst32)
        EXPECT_EQ(p.m_v, 0x01020304u);
}

} // namespace
} // namespace vask
