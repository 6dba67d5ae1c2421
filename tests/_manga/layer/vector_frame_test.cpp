#include "_manga/layer/vector_object.h"

#include "_manga/document/manga_doc.h"
#include "_manga/layer/guide_lines.h"
#include "_manga/layer/manga_settings.h"
#include "tests/support/painted_pixels.h"
#include "tests/support/rect_print.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

const uint32_t kFrameBlue = 0xFF0000FFu;

// Frames and comic guides in a document of the given size and resolution.
class VectorFrame : public ::testing::Test {
protected:
    VectorFrame() : m_doc(nullptr, nullptr, nullptr, &m_settings), m_target(1000, 800)
    {
        SetDocument(1000, 800, 600);
        m_object.m_doc = &m_doc;
        m_object.m_prop.m_color = kFrameBlue;
    }

    void SetDocument(int32_t w, int32_t h, int32_t dpi)
    {
        m_doc.SetSizeValues(w, h);
        m_doc.SetDpi(dpi);
        m_target.Resize(w, h);
    }

    const CImageTile32& Draw(const TVectorRenderParam& param)
    {
        m_target.Clear();
        m_object.RenderWithOutline(m_target, param, 0);
        return m_target;
    }
    const CImageTile32& Draw() { return Draw(TVectorRenderParam()); }

    CMangaSettings m_settings;
    CMangaDoc m_doc;
    CVectorObject m_object;
    CImageTile32 m_target;
};

TEST_F(VectorFrame, RectangularFrameIsABandInsideTheSquare)
{
    m_object.SetRectFrame(0, 0, 100, 100, 10);
    m_object.m_prop.m_aa = true;
    TVectorRenderParam param;
    param.m_aaMode = 1;
    const CImageTile32& target = Draw(param);
    const TPaintedPixels painted = CountPainted(target);
    EXPECT_EQ(TRect(0, 0, 100, 100), painted.m_bounds);
    EXPECT_EQ(100 * 100 - 80 * 80, painted.m_count);
    EXPECT_EQ(0, painted.m_partial);
    EXPECT_EQ(kFrameBlue, target.GetPixel(9, 50).m_v);
    EXPECT_EQ(0u, target.GetPixel(10, 50).m_v);
    EXPECT_EQ(kFrameBlue, target.GetPixel(50, 90).m_v);
    EXPECT_EQ(0u, target.GetPixel(50, 89).m_v);
    ASSERT_EQ(2u, m_object.m_outline.m_contours.size());
    EXPECT_EQ(9u, m_object.m_outline.m_handles.size());
    // At a fractional scale the band is still not anti-aliased.
    param.m_scaleX = 0.7;
    param.m_scaleY = 0.7;
    EXPECT_EQ(0, CountPainted(Draw(param)).m_partial);
}

TEST_F(VectorFrame, OnlyFiveVertexFramesHonourAntiAliasing)
{
    const std::vector<TPointD> square = {{10.5, 10.5}, {90.5, 10.5}, {90.5, 90.5}, {10.5, 90.5}};
    const std::vector<TPointD> pentagon = {{10, 10}, {90, 10}, {95, 50}, {90, 90}, {10, 90}};
    m_object.m_prop.m_aa = true;
    m_object.SetFrame(square, 5);
    EXPECT_EQ(0, CountPainted(Draw()).m_partial);
    EXPECT_EQ(5u, m_object.m_outline.m_handles.size());
    m_object.SetFrame(pentagon, 5);
    EXPECT_GT(CountPainted(Draw()).m_partial, 0);
    m_object.m_prop.m_aa = false;
    EXPECT_EQ(0, CountPainted(Draw()).m_partial);
}

TEST_F(VectorFrame, FrameWithoutVerticesDrawsNothing)
{
    m_object.SetFrame({}, 5);
    TVectorRenderParam param;
    param.m_frameHighlight = true;
    param.m_highlightVertex = 0;
    EXPECT_EQ(0, CountPainted(Draw(param)).m_count);
    EXPECT_TRUE(m_object.m_outline.m_contours.empty());
}

// Gutter 2 mm x 6 mm at 600 dpi: trunc(47.2) + 1 and trunc(141.7) + 1 pixels.
TEST_F(VectorFrame, HighlightShowsTheGutterArea)
{
    m_object.SetRectFrame(300, 300, 100, 100, 4);
    TVectorRenderParam param;
    param.m_frameHighlight = true;
    const CImageTile32& target = Draw(param);
    const uint32_t gutter = target.GetPixel(252, 350).m_v;
    EXPECT_EQ(48u, gutter >> 24);
    EXPECT_EQ(0xFF0000u, gutter & 0xFFFFFFu);
    EXPECT_EQ(0u, target.GetPixel(251, 350).m_v);
    EXPECT_EQ(gutter, target.GetPixel(447, 350).m_v);
    EXPECT_EQ(0u, target.GetPixel(448, 350).m_v);
    EXPECT_EQ(gutter, target.GetPixel(350, 158).m_v);
    EXPECT_EQ(0u, target.GetPixel(350, 157).m_v);
    EXPECT_EQ(gutter, target.GetPixel(350, 541).m_v);
    EXPECT_EQ(0u, target.GetPixel(350, 542).m_v);
    // Guide lines run across the whole target.
    EXPECT_EQ(128u, target.GetPixel(299, 5).m_v >> 24);
    EXPECT_EQ(128u, target.GetPixel(990, 399).m_v >> 24);

    // Pixel gutters are used as they are.
    m_settings.m_frameUnit = 1;
    const CImageTile32& pixels = Draw(param);
    EXPECT_EQ(gutter, pixels.GetPixel(298, 350).m_v);
    EXPECT_EQ(0u, pixels.GetPixel(297, 350).m_v);
}

TEST_F(VectorFrame, HighlightOfAPolygonFrameMarksItsVertex)
{
    m_object.SetFrame({{100, 100}, {300, 100}, {320, 300}, {100, 300}}, 4);
    TVectorRenderParam param;
    param.m_frameHighlight = true;
    param.m_highlightVertex = 2;
    const CImageTile32& target = Draw(param);
    EXPECT_NE(0u, target.GetPixel(320, 700).m_v);
    EXPECT_NE(0u, target.GetPixel(321, 700).m_v);
    EXPECT_NE(0u, target.GetPixel(900, 301).m_v);
    // The grown polygon reaches beyond the frame's left edge by the gutter.
    EXPECT_EQ(48u, target.GetPixel(60, 200).m_v >> 24);
    EXPECT_EQ(0u, target.GetPixel(40, 200).m_v);
}

TEST(GuideLines, ThickLinesAreParallelOnePixelLines)
{
    CImageTile32 target(20, 20);
    DrawGuideLineH2(target, 2, 5, 8, 5, TPixel32{kFrameBlue}, 255);
    DrawGuideLineV3(target, 15, 2, 15, 8, TPixel32{kFrameBlue}, 255);
    EXPECT_EQ(kFrameBlue, target.GetPixel(4, 4).m_v);
    EXPECT_EQ(kFrameBlue, target.GetPixel(4, 5).m_v);
    EXPECT_EQ(0u, target.GetPixel(4, 6).m_v);
    for (int32_t x : {14, 15, 16})
        EXPECT_EQ(kFrameBlue, target.GetPixel(x, 4).m_v) << x;
    EXPECT_EQ(0u, target.GetPixel(13, 4).m_v);
    EXPECT_EQ(0u, target.GetPixel(17, 4).m_v);
}

// B4 pages at 100 dpi: finished 1012 x 1433 pixels, bleed 20.
class ComicGuide : public VectorFrame {
protected:
    ComicGuide()
    {
        SetDocument(2400, 1600, 100);
        m_object.SetComic(u"page");
    }
};

TEST_F(ComicGuide, WithoutDecorationsOnlyBlackCropMarks)
{
    TVectorRenderParam param;
    param.m_noDecorations = true;
    const CImageTile32& target = Draw(param);
    int32_t black = 0;
    for (int32_t y = 0; y < target.m_height; ++y) {
        for (int32_t x = 0; x < target.m_width; ++x) {
            const uint32_t v = target.GetPixel(x, y).m_v;
            ASSERT_TRUE(v == 0 || v == 0xFF000000u) << x << "," << y;
            black += v != 0 ? 1 : 0;
        }
    }
    EXPECT_GT(black, 0);
    // The top-left bleed corner (694 - 20, 84 - 20) carries marks pointing up and left.
    EXPECT_EQ(0xFF000000u, target.GetPixel(674, 50).m_v);
    EXPECT_EQ(0xFF000000u, target.GetPixel(640, 64).m_v);
    EXPECT_EQ(0u, target.GetPixel(674, 70).m_v);

    param.m_noDecorations = false;
    const CImageTile32& decorated = Draw(param);
    EXPECT_NE(0u, decorated.GetPixel(782, 400).m_v);
    EXPECT_NE(0u, decorated.GetPixel(694, 400).m_v);
}

TEST_F(ComicGuide, SpreadWithoutOffsetPutsThePagesEdgeToEdge)
{
    m_object.m_prop.m_paper.m_open = true;
    m_object.m_prop.m_paper.m_openOffset = 0.0;
    const CImageTile32& target = Draw();
    // The finished edges of both pages meet at the document's centre line.
    EXPECT_NE(0u, target.GetPixel(1199, 1000).m_v);
    EXPECT_NE(0u, target.GetPixel(188, 1000).m_v);
    EXPECT_NE(0u, target.GetPixel(2210, 1000).m_v);
    EXPECT_EQ(0u, target.GetPixel(1000, 1000).m_v);

    m_object.m_prop.m_paper.m_openOffset = 1.0;
    EXPECT_EQ(0u, Draw().GetPixel(1199, 1000).m_v);
}

} // namespace
} // namespace vask
