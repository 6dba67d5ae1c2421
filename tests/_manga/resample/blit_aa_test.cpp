// The sub-pixel blits: the opacity each pixel receives, clipping of
// positions off the destination, and the rotated form's placement.
#include "_manga/resample/blit_aa.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

// Records the opacities the blit hands to its blend, writes nothing.
std::vector<uint32_t> g_opacities;
// Gets no context argument, so it can only report through the file-wide vector. The vector has to
// be cleared before each blit, or the opacities of an earlier one stay in front of the new ones.
void RecordOpacity(uint32_t&, uint32_t, uint32_t opacity)
{
    g_opacities.push_back(opacity);
}

CImage32 Filled32(int32_t w, int32_t h, uint32_t colour)
{
    CImage32 image;
    image.Resize(w, h);
    image.Fill(TPixel32{colour});
    return image;
}

CImage8 Filled8(int32_t w, int32_t h, uint8_t value)
{
    CImage8 image;
    image.Resize(w, h);
    image.Fill(TPixel8{value});
    return image;
}

// The opacities a 1 x 1 8-bit source of the value, placed on whole pixels,
// gives at the context's opacity; the source's neighbours outside give
// nothing, so one pixel is painted.
std::vector<uint32_t> OpacitiesOf(uint8_t value, TPaintContext32& ctx)
{
    CImage32 dst = Filled32(4, 4, 0xFFFFFFFF);
    const CImage8 src = Filled8(1, 1, value);
    g_opacities.clear();
    BltRectAA(dst, src, 1.0, 1.0, ctx, RecordOpacity);
    return g_opacities;
}

TEST(BltRectAATest, EightBitCoverageScalesTheOpacity)
{
    TPaintContext32 ctx(PAINT_COPY);
    // An opaque source pixel hands on the context's opacity unchanged, 64. A source value of 0
    // never reaches the blend, which is why the next check expects an empty list and not a single
    // 0.
    ctx.m_opacity = 64;
    EXPECT_EQ(OpacitiesOf(255, ctx), std::vector<uint32_t>{64});
    EXPECT_TRUE(OpacitiesOf(0, ctx).empty());
    ctx.m_opacity = 255;
    // At full context opacity the source value itself comes through: 128 * 255 / 255 = 128.
    EXPECT_EQ(OpacitiesOf(128, ctx), std::vector<uint32_t>{128});
}

TEST(BltRectAATest, TextureModeOneKeepsOrRemovesTheOpacity)
{
    // The texture value t removes opacity as far as the strength lets it. White keeps all 200,
    // black at strength 255 leaves nothing to paint, and black at strength 0 has no effect, so 200
    // returns.
    const struct {
        uint8_t t;
        int32_t strength;
        std::vector<uint32_t> expected;
    } cases[] = {
        {255, 255, {200}},
        {0, 255, {}},
        {0, 0, {200}},
    };
    for (const auto& c : cases) {
        const CImage8 texture = Filled8(2, 2, c.t);
        TPaintContext32 ctx(PAINT_COPY);
        ctx.m_opacity = 200;
        ctx.m_texture = &texture;
        ctx.m_textureMode = 1;
        ctx.m_textureStrength = c.strength;
        EXPECT_EQ(OpacitiesOf(255, ctx), c.expected) << int(c.t) << " " << c.strength;
    }
}

TEST(BltRectAATest, NegativeAndFractionalPositionsAreClippedAndSoftened)
{
    CImage32 dst = Filled32(8, 8, 0xFFFFFFFF);
    const CImage32 src = Filled32(4, 4, 0xFFFF0000);
    TPaintContext32 ctx(PAINT_COPY);
    // The 4 x 4 source covers x from -1.5 to 2.5 and y from 0.5 to 4.5. Pixel (2, 1) is covered by
    // half, and pixel (2, 0) by half in each direction, so a quarter.
    EXPECT_TRUE(BltRectAA(dst, src, -1.5, 0.5, ctx, BlendNormal32));
    EXPECT_EQ(dst.GetPixel(0, 1).m_v, 0xFFFF0000u);  // inside the source
    EXPECT_EQ(dst.GetPixel(3, 1).m_v, 0xFFFFFFFFu);  // past its right edge
    EXPECT_EQ(dst.GetPixel(0, 5).m_v, 0xFFFFFFFFu);  // below it
    const uint32_t edge = dst.GetPixel(2, 1).m_v;     // half a pixel over the edge
    const uint32_t corner = dst.GetPixel(2, 0).m_v;   // a quarter
    // Red is 255 in both the source and the white background, so blending cannot change it. Blue
    // falls from 255 towards 0 as coverage grows, so the quarter-covered corner must keep more
    // blue than the edge.
    EXPECT_EQ(edge >> 16 & 255, 255u);
    EXPECT_GT(edge & 255, 0u);
    EXPECT_LT(edge & 255, 255u);
    EXPECT_GT(corner & 255, edge & 255);
    EXPECT_LT(corner & 255, 255u);

    // From -5.5 the source ends at x = -1.5, and from 8.0 it starts just past the last column, 7.
    // With no pixel to paint the blit returns false.
    EXPECT_FALSE(BltRectAA(dst, src, -5.5, 0.0, ctx, BlendNormal32));
    EXPECT_FALSE(BltRectAA(dst, src, 8.0, 0.0, ctx, BlendNormal32));
}

TEST(BltRectRotAATest, UnturnedAtScaleOneMatchesTheShiftedBlit)
{
    CImage32 src = Filled32(4, 4, 0xFF0000FF);
    // One odd pixel away from the centre makes a turned, mirrored or shifted result differ from
    // the plain blit.
    src.SetPixel(1, 2, TPixel32{0xFFFFFFFF});
    TPaintContext32 ctx(PAINT_COPY);
    CImage32 shifted = Filled32(10, 10, 0xFF808080);
    CImage32 turned = Filled32(10, 10, 0xFF808080);
    ASSERT_TRUE(BltRectAA(shifted, src, 2.0, 3.0, ctx, BlendNormal32));
    TBltRotAA place;
    // The rotated form is placed by the source's centre, the shifted one by its top-left corner: 2
    // + 4 / 2 = 4 and 3 + 4 / 2 = 5.
    place.m_x = 4.0;
    place.m_y = 5.0;
    ASSERT_TRUE(BltRectRotAA(turned, src, nullptr, place, ctx, BlendNormal32));
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x)
            EXPECT_EQ(turned.GetPixel(x, y).m_v, shifted.GetPixel(x, y).m_v) << x << "," << y;

    place.m_scale = 0.0;
    EXPECT_FALSE(BltRectRotAA(turned, src, nullptr, place, ctx, BlendNormal32));
}

TEST(BltRectRotAATest, FlipMirrorsAndTheMaskScalesTheOpacity)
{
    CImage32 src = Filled32(4, 4, 0xFF0000FF);
    src.SetPixel(0, 0, TPixel32{0xFFFFFFFF});
    TPaintContext32 ctx(PAINT_COPY);
    TBltRotAA place;
    place.m_x = 2.0;
    place.m_y = 2.0;
    // Mirrors left to right about the centre, so the white pixel of column 0 lands in column 3 of
    // the same row.
    place.m_flip = 1;
    CImage32 dst = Filled32(4, 4, 0xFF000000);
    ASSERT_TRUE(BltRectRotAA(dst, src, nullptr, place, ctx, BlendNormal32));
    EXPECT_EQ(dst.GetPixel(3, 0).m_v, 0xFFFFFFFFu);
    EXPECT_EQ(dst.GetPixel(0, 0).m_v, 0xFF0000FFu);

    CImageTile8 mask(4, 4);
    mask.Fill(TPixel8{128});
    place.m_flip = 0;
    place.m_mask = &mask;
    // The mask run starts from an empty list, and the blend now only records, so dst keeps the
    // pixels of the flipped blit.
    g_opacities.clear();
    BltRectRotAA(dst, src, nullptr, place, ctx, RecordOpacity);
    ASSERT_EQ(g_opacities.size(), 16u);
    EXPECT_EQ(g_opacities, std::vector<uint32_t>(16, 128u));
}

} // namespace
} // namespace vask
