/*
 * Checks the layout of a comic page: its lengths in pixels, centimetres or inches, its fit to a
 * canvas, and the crop marks computed and drawn around it. A length is turned into pixels with its
 * unit and a dpi value, then the page is centred on the canvas and the marks start at the trim and
 * bleed edges. DrawCropMarks is checked with the same page as GetCropMarks, so both share the
 * worked numbers. Many cases rely on the default guide, whose values the last test fixes.
 */
#include "_manga/document/comic_guide.h"

#include "_manga/document/manga_doc.h"
#include "_manga/raster/line_draw.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

const uint32_t kBlack = 0xFF000000;

// Only full, opaque black counts, so a pixel that is merely darkened by blending does not pass.
bool IsBlack(const CImageTile32& image, int32_t x, int32_t y)
{
    return image.GetPixel(x, y).m_v == kBlack;
}

TEST(ComicGuideTest, FitsThePageToTheCanvas)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    doc.SetSizeValues(2480, 3508);
    doc.SetDpi(300);
    TComicGuide guide;
    guide.m_outerWidthUnit = 0;
    guide.m_spread = 1;
    guide.FitToDocument(doc);
    // 2480 pixels at 300 dpi are 20.997 cm, and a bleed of 0.3 cm on both sides leaves 20.397. The
    // inner frame is smaller by 15 percent of the outer width in both directions: 3.060 cm, so the
    // height is 29.101 - 3.060 = 26.041.
    EXPECT_NEAR(20.397, guide.m_outerWidth, 5e-4);
    EXPECT_NEAR(29.101, guide.m_outerHeight, 5e-4);
    EXPECT_NEAR(17.337, guide.m_innerWidth, 1e-3);
    EXPECT_NEAR(26.041, guide.m_innerHeight, 1e-3);
    EXPECT_EQ(1, guide.m_outerWidthUnit);
    EXPECT_EQ(1, guide.m_innerHeightUnit);
    EXPECT_EQ(1, guide.m_spread);
    // The fit uses the document's 300 dpi but does not store it: the guide keeps its own value, as
    // it keeps the spread. The units do change, to centimetres.
    EXPECT_EQ(600, guide.m_dpi);

    // 50 pixels are 0.423 cm, less than the two bleeds of 0.6 cm together, so the width is held at
    // 0.1 and not negative. The inner width is then 0.1 - 0.015 = 0.085.
    doc.SetSizeValues(50, 3508);
    guide.FitToDocument(doc);
    EXPECT_DOUBLE_EQ(0.1, guide.m_outerWidth);
    EXPECT_NEAR(0.085, guide.m_innerWidth, 1e-12);
}

TEST(ComicGuideTest, PixelLengthsByUnitAndRoundedBleedSizes)
{
    TComicGuide guide;
    EXPECT_NEAR(10.0 * 254 / 2.54, guide.GetOuterWidthPx(254), 1e-9);
    guide.m_innerWidthUnit = 2;
    EXPECT_NEAR(5.0 * 300, guide.GetInnerWidthPx(300), 1e-9);
    // With no bleed and pixel units the value reaches the rounding unchanged. Halves go away from
    // zero, so -2.5 gives -3.
    guide.m_bleed = 0.0;
    guide.m_outerWidthUnit = 0;
    guide.m_outerHeightUnit = 0;
    const struct {
        double pixels;
        int32_t rounded;
    } cases[] = {{99.5, 100}, {-2.5, -3}, {99.4, 99}, {0.0, 0}};
    for (const auto& c : cases) {
        guide.m_outerWidth = c.pixels;
        guide.m_outerHeight = c.pixels;
        EXPECT_EQ(c.rounded, guide.GetOuterWidthWithBleedPx(600)) << c.pixels;
        EXPECT_EQ(c.rounded, guide.GetOuterHeightWithBleedPx(600)) << c.pixels;
    }
    // 90 pixels and a bleed of 0.0127 cm = 3 pixels at 600 dpi each side.
    guide.m_outerWidth = 90.0;
    guide.m_bleed = 0.0127;
    EXPECT_EQ(96, guide.GetOuterWidthWithBleedPx(600));
}

TEST(ComicGuideTest, CropMarkCountsAndPlaces)
{
    TComicGuide guide;  // 10 x 10 cm page, bleed 0.3 cm
    // At 254 dpi one centimetre is 100 pixels.
    std::vector<TCropMark> marks = guide.GetCropMarks(254, 2000, 2000);
    ASSERT_EQ(20u, marks.size());
    // Top-left corner: the top mark at the bleed limit runs 2 cm up, the left mark 2 cm left.
    EXPECT_NEAR(470, marks[0].x1, 1e-9);
    EXPECT_NEAR(470, marks[0].y1, 1e-9);
    EXPECT_NEAR(470, marks[0].x2, 1e-9);
    EXPECT_NEAR(270, marks[0].y2, 1e-9);
    EXPECT_NEAR(500, marks[1].x1, 1e-9);
    EXPECT_NEAR(270, marks[2].x2, 1e-9);
    EXPECT_NEAR(470, marks[2].y2, 1e-9);
    // The last mark: right of the page centre row.
    EXPECT_NEAR(1530, marks[19].x1, 1e-9);
    EXPECT_NEAR(1730, marks[19].x2, 1e-9);
    EXPECT_NEAR(1000, marks[19].y1, 1e-9);

    // A spread adds four marks, and a spine with a width adds four more. The spine of 1 cm is 100
    // pixels around the centre at 1500, so its edges are at 1550 and 1450.
    guide.m_spread = 1;
    EXPECT_EQ(24u, guide.GetCropMarks(254, 3000, 2000).size());
    guide.m_spineWidth = 1.0;
    marks = guide.GetCropMarks(254, 3000, 2000);
    ASSERT_EQ(28u, marks.size());
    EXPECT_NEAR(1550, marks[2].x1, 1e-9);
    EXPECT_NEAR(1450, marks[4].x1, 1e-9);
    // Left page outer bleed limit: 1500 - 50 - 1000 - 30.
    EXPECT_NEAR(420, marks[6].x1, 1e-9);
}

TEST(ComicGuideTest, CropMarksAreDrawnTwoPixelsWide)
{
    TComicGuide guide;
    CImageTile32 image(2000, 2000);
    guide.DrawCropMarks(image, 254);
    // The top-left top mark from (470, 470) up to (470, 270), doubled to its right.
    EXPECT_TRUE(IsBlack(image, 470, 300));
    EXPECT_TRUE(IsBlack(image, 471, 300));
    EXPECT_FALSE(IsBlack(image, 472, 300));
    // The mark ends at y = 270, so ten pixels further up nothing may be drawn.
    EXPECT_FALSE(IsBlack(image, 470, 260));
    // The left mark at y = 500 from (470, 500) left, doubled below.
    EXPECT_TRUE(IsBlack(image, 300, 500));
    EXPECT_TRUE(IsBlack(image, 300, 501));
    EXPECT_FALSE(IsBlack(image, 300, 502));
    // Nothing inside the page.
    EXPECT_FALSE(IsBlack(image, 1000, 1000));
}

TEST(ComicGuideTest, DrawLine2AddsTheSecondLineBelowOrRight)
{
    CImageTile32 image(40, 40);
    // A steep line gets its second line on the right, and both end points are included.
    DrawLine2(image, 10, 10, 10, 20, kBlack, 255);
    for (int32_t y = 10; y <= 20; ++y) {
        EXPECT_TRUE(IsBlack(image, 10, y)) << y;
        EXPECT_TRUE(IsBlack(image, 11, y)) << y;
    }
    EXPECT_FALSE(IsBlack(image, 12, 15));
    EXPECT_FALSE(IsBlack(image, 10, 21));

    CImageTile32 flat(40, 40);
    // This line is wider than high, so its second line goes below. The pixel at (10, 12) shows
    // that the thickness is still two at the start.
    DrawLine2(flat, 10, 10, 20, 11, kBlack, 255);
    EXPECT_TRUE(IsBlack(flat, 10, 10));
    EXPECT_TRUE(IsBlack(flat, 10, 11));
    EXPECT_TRUE(IsBlack(flat, 20, 11));
    EXPECT_TRUE(IsBlack(flat, 20, 12));
    EXPECT_FALSE(IsBlack(flat, 10, 12));
}

TEST(ComicGuideTest, UnitNamesAndGuideDefaults)
{
    // Unknown numbers and names both fall back to pixels, and names must match in case, so "CM" is
    // read as 0.
    const struct {
        int32_t unit;
        const char* name;
    } names[] = {{0, "px"}, {1, "cm"}, {2, "inch"}, {7, "px"}, {-1, "px"}};
    for (const auto& n : names)
        EXPECT_EQ(n.name, GetComicUnitName(n.unit)) << n.unit;
    const struct {
        const char* name;
        int32_t unit;
    } reads[] = {{"inch", 2}, {"cm", 1}, {"px", 0}, {"CM", 0}, {"", 0}, {"mm", 0}};
    for (const auto& r : reads)
        EXPECT_EQ(r.unit, GetComicUnitFromName(r.name)) << r.name;

    const TGuide guide;
    EXPECT_EQ(0, guide.m_direction);
    EXPECT_EQ(0.0, guide.m_position);
    EXPECT_EQ(0xFF00E0E0u, guide.m_color);
    // The page size and bleed here are the basis of the numbers in the crop mark tests, so
    // changing a default shifts those too.
    const TComicGuide comic;
    EXPECT_EQ(0.3, comic.m_bleed);
    EXPECT_EQ(5.0, comic.m_innerHeight);
    EXPECT_EQ(10.0, comic.m_outerHeight);
    EXPECT_EQ(600, comic.m_dpi);
}

} // namespace
} // namespace vask
