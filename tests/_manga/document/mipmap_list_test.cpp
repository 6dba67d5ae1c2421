/*
 * Checks a fixed-capacity list of image pyramids and the way one pyramid is built, reduced and
 * copied. An image becomes level 0, and ten further levels are derived from it, each from the
 * level above. The list answers a full state or an index out of range with null, so callers have
 * to test what they get.
 */
#include "_manga/document/mipmap_list.h"
#include "_manga/document/mipmap_pyramid.h"

#include "_manga/image/image.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

TEST(MipmapList, HoldsEightPyramids)
{
    CMipmapList list(nullptr);
    for (int32_t i = 0; i < 8; ++i)
        ASSERT_NE(nullptr, list.Add()) << i;
    EXPECT_EQ(nullptr, list.Add());
    CImage32 image(4, 4);
    EXPECT_EQ(nullptr, list.AddFromImage(image));
    EXPECT_EQ(8, list.GetCount());
    EXPECT_EQ(nullptr, list.GetItem(-1));
    EXPECT_EQ(nullptr, list.GetItem(8));
    EXPECT_NE(nullptr, list.GetItem(7));
    list.Clear();
    EXPECT_EQ(0, list.GetCount());
    EXPECT_EQ(nullptr, list.GetItem(0));
}

TEST(MipmapList, NewPyramidHasTenOneByOneLevels)
{
    TMipmapPyramid pyramid;
    EXPECT_EQ(&pyramid.m_image, pyramid.m_levels.GetLevel<CImageTile32>(0));
    // m_image has to stay the first member for the two addresses to agree. Level 0 is that
    // embedded image, not an allocation of its own.
    EXPECT_EQ(static_cast<void*>(&pyramid), static_cast<void*>(&pyramid.m_image));
    for (int32_t n = 1; n <= 10; ++n) {
        ASSERT_NE(nullptr, pyramid.m_levels.GetLevel<CImageTile32>(n));
        EXPECT_EQ(1, pyramid.m_levels.GetLevel<CImageTile32>(n)->m_width);
    }
    EXPECT_EQ(0, pyramid.m_x);
}

TEST(MipmapList, OnePixelImageFadesDownTheLevels)
{
    CImage32 image(1, 1);
    image.SetPixel(0, 0, TPixel32{0xFF204080u});
    CMipmapList list(nullptr);
    TMipmapPyramid* pyramid = list.AddFromImage(image);
    ASSERT_NE(nullptr, pyramid);
    // A lone pixel fills a quarter of the 2 x 2 block behind the next level, so alpha is divided
    // by four and rounded down: 255, 63, 15, 3, 0. The colour is kept while the source still has
    // alpha, which is why level 4 reads 0x00204080 and level 5 plain 0.
    const uint32_t expected[] = {0x3F204080u, 0x0F204080u, 0x03204080u, 0x00204080u, 0, 0, 0, 0, 0, 0};
    for (int32_t n = 1; n <= 10; ++n) {
        const CImageTile32* level = pyramid->m_levels.GetLevel<CImageTile32>(n);
        EXPECT_EQ(1, level->m_width);
        EXPECT_EQ(expected[n - 1], level->GetPixel(0, 0).m_v) << "level " << n;
    }
}

TEST(MipmapList, BuildKeepsThePositionAndLeavesTransparentChunksUnallocated)
{
    CImage32 image(300, 130);
    image.Fill(TPixel32{0});
    image.SetPixel(200, 129, TPixel32{0xFF0000FFu});
    TMipmapPyramid pyramid;
    pyramid.SetPosition(7, -3);
    pyramid.BuildFromImage(image);
    EXPECT_EQ(7, pyramid.m_x);
    EXPECT_EQ(-3, pyramid.m_y);
    ASSERT_EQ(6, pyramid.m_image.m_tileCount);
    // 300 x 130 makes 3 x 2 tiles, and pixel (200, 129) lies in column 1 of row 1, so its index is
    // 1 * 3 + 1 = 4.
    for (int32_t n = 0; n < 6; ++n)
        EXPECT_EQ(n == 4, pyramid.m_image.m_tiles[n] != nullptr) << n;
    EXPECT_EQ(0xFF0000FFu, pyramid.m_image.GetPixel(200, 129).m_v);
    EXPECT_EQ(0x3F0000FFu, pyramid.m_levels.GetLevel<CImageTile32>(1)->GetPixel(100, 64).m_v);

    TMipmapPyramid copy;
    copy.CopyFrom(pyramid);
    EXPECT_EQ(7, copy.m_x);
    EXPECT_EQ(-3, copy.m_y);
    EXPECT_EQ(0xFF0000FFu, copy.m_image.GetPixel(200, 129).m_v);
    EXPECT_EQ(0x3F0000FFu, copy.m_levels.GetLevel<CImageTile32>(1)->GetPixel(100, 64).m_v);
    EXPECT_EQ(150, copy.m_levels.GetLevel<CImageTile32>(1)->m_width);
}

} // namespace
} // namespace vask
