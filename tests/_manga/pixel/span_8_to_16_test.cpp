#include "_manga/pixel/paint_context.h"

#include "_manga/pixel/dab_falloff.h"
#include "_manga/image/image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace vask {
namespace {

TPaintContext16 Ctx(int32_t op, uint32_t colour, uint32_t opacity = 65535)
{
    TPaintContext16 ctx;
    ctx.m_op = op;
    ctx.m_color = TPixel16{static_cast<uint16_t>(colour)};
    ctx.m_opacity = static_cast<uint16_t>(opacity);
    return ctx;
}

uint32_t Paint(const TPaintContext16& ctx, uint32_t d, uint8_t s)
{
    const TPixel16 dst{static_cast<uint16_t>(d)};
    const TPixel8 src{s};
    return PaintPixel8To16(ctx, &dst, &src).m_v;
}

struct TCase {
    int32_t op;
    uint32_t opacity;
    uint8_t s;
    uint32_t d;
    uint32_t expected;
};

TEST(Span8To16, Ops)
{
    const TCase cases[] = {
        // store, also the default: s * 256, full at 255, every pixel
        {0, 1, 254, 7, 65024},
        {0, 1, 255, 7, 65535},
        {0, 1, 0, 7, 0},
        {3, 1, 254, 7, 65024},
        {71, 1, 254, 7, 65024},
        // normal: lerp16 by the coverage
        {4, 65535, 128, 1000, 30615},
        {28, 65535, 128, 1000, 30615},
        {28, 30000, 128, 1000, 14556},
        {28, 65535, 0, 1000, 1000},
        // subtract: the opacity is not used
        {7, 1, 100, 30000, 4300},
        {7, 1, 200, 30000, 0},
        // paint where different: equal values skipped, s = 0 mixes with weight 0
        {56, 65535, 128, 60000, 60000},
        {56, 65535, 128, 1000, 30615},
        {56, 30000, 128, 1000, 14556},
        {56, 65535, 0, 1000, 1000},
        // maximum: only raises
        {58, 65535, 128, 62000, 62000},
        {58, 65535, 128, 1000, 30615},
        // subtract inverse: s = 255 leaves, s = 0 clears
        {59, 1, 255, 30000, 30000},
        {59, 1, 0, 30000, 0},
        {59, 1, 200, 60000, 45865},
        // erase by amount
        {60, 1, 128, 40000, 19922},
        {60, 1, 255, 40000, 0},
    };
    for (const TCase& t : cases)
        EXPECT_EQ(Paint(Ctx(t.op, 60000, t.opacity), t.d, t.s), t.expected) << "op " << t.op << " s " << int(t.s);
}

TEST(Span8To16, TextureOrderAroundTheOpacity)
{
    // Mode 1 subtracts (255 - 155) * 257 = 25700 before or after the opacity.
    CImage8 tex(1, 1);
    tex.SetPixel(0, 0, TPixel8{155});
    TPaintContext16 ctx = Ctx(28, 65535, 32768);
    ctx.m_texture = &tex;
    EXPECT_EQ(Paint(ctx, 0, 255), 19917u);
    ctx.m_textureFirst = false;
    EXPECT_EQ(Paint(ctx, 0, 255), 7068u);
    // Subtract and erase by amount take the texture whatever the order.
    ctx.m_op = 7;
    EXPECT_EQ(Paint(ctx, 50000, 255), 10165u);
    ctx.m_op = 60;
    EXPECT_EQ(Paint(ctx, 50000, 255), 19608u);
}

TEST(Span8To16, ProfileLimitsNormalAndMaximum)
{
    CDabFalloff profile;
    profile.m_centerCol = 0;
    profile.m_centerRow = 0;
    profile.m_radiusInt = 1;
    profile.m_radiusSq = 1;
    profile.m_table = static_cast<int32_t*>(std::malloc(8 * sizeof(int32_t)));
    for (int32_t k = 0; k < 8; ++k)
        profile.m_table[k] = 32768;
    for (int32_t op : {28, 58}) {
        TPaintContext16 ctx = Ctx(op, 65535);
        ctx.m_profile = &profile;
        std::vector<TPixel16> row(2, TPixel16{0});
        const TPixel8 src[2] = {TPixel8{255}, TPixel8{255}};
        PaintSpan8To16(ctx, src, 0, row.data(), 0, 2);
        EXPECT_EQ(row[0].m_v, 32768) << op; // centre: half the table scale
        EXPECT_EQ(row[1].m_v, 0) << op;     // at the radius: nothing
    }
}

} // namespace
} // namespace vask
