// The coverage fill into the current layer by depth: the result and undo
// rectangles, the selection applied to the coverage, erasing, protect-alpha,
// folding, the mask with its working copy, and the halftone form.
#include "_manga/edit/coverage_fill.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/layer_mask.h"
#include "tests/support/filter_canvas.h"
#include "tests/support/thread_setting.h"
#include "tests/support/tile_count.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

const TPixel32 kBlack{0xFF000000u};
const TPixel32 kWhite{0xFFFFFFFFu};
const TPixel32 kRed{0xFFFF0000u};

// One layer of the kind in a 300 x 200 document.
struct TFillFixture {
    explicit TFillFixture(int32_t kind) : f(300, 200, {{1, -1, kind}}), coverage(300, 200) {}
    CMangaLayer& Layer() { return f.Layer(0); }
    CFilterCanvas f;
    CImageTile8 coverage;
};

TEST(CoverageFillTest, WithoutSelectionTheResultIsTheCoverageBoundsMinusTheEditOffset)
{
    TFillFixture t(4);
    t.Layer().SetOfs(10, -5);
    t.coverage.FillRect(20, 30, 40, 10, TPixel8{255});
    const int before = t.f.UndoIndex();
    TRect result;
    const TRect returned = FillCoverage32(result, kRed, t.coverage, t.f.Doc(), t.f.Undo(), "Fill (Bucket)");
    EXPECT_EQ(TRect(10, 35, 40, 10), result);
    EXPECT_EQ(result, returned);
    EXPECT_EQ(before + 1, t.f.UndoIndex());
    EXPECT_EQ(result, t.f.Undo()->GetRecord(before)->rect);
    EXPECT_EQ("Fill (Bucket)", t.f.LastCaption());
    EXPECT_EQ(kRed.m_v, t.Layer().m_image32.GetPixel(10, 35).m_v);
    EXPECT_EQ(0u, t.Layer().m_image32.GetPixel(9, 35).m_v);
}

TEST(CoverageFillTest, WithoutALayerOfTheKindNothingIsPushed)
{
    TFillFixture t(2);
    t.coverage.FillRect(20, 30, 40, 10, TPixel8{255});
    const int before = t.f.UndoIndex();
    TRect result(1, 2, 3, 4);
    EXPECT_TRUE(FillCoverage32(result, kRed, t.coverage, t.f.Doc(), t.f.Undo(), "").IsEmpty());
    EXPECT_TRUE(FillCoverage1(result, kRed, t.coverage, t.f.Doc(), t.f.Undo(), "").IsEmpty());
    EXPECT_TRUE(FillCoverageMask(result, kRed, t.coverage, t.f.Doc(), t.f.Undo(), "").IsEmpty());
    EXPECT_TRUE(result.IsEmpty());
    EXPECT_EQ(before, t.f.UndoIndex());
    CFilterCanvas empty(100, 100, {});
    EXPECT_TRUE(FillCoverage8(result, kRed, t.coverage, empty.Doc(), empty.Undo(), "").IsEmpty());
}

TEST(CoverageFillTest, HalfSelectionHalvesFullCoverageAndDropsTheRest)
{
    // Coverage 255 at x = 50, 127 at x = 51; selection 128 over both.
    for (int32_t kind : {2, 1}) {
        TFillFixture t(kind);
        t.coverage.FillRect(50, 40, 1, 1, TPixel8{255});
        t.coverage.FillRect(51, 40, 1, 1, TPixel8{127});
        t.f.Selection().FillRect(40, 30, 20, 20, TPixel8{128});
        TRect result;
        if (kind == 2) {
            FillCoverage8(result, kBlack, t.coverage, t.f.Doc(), t.f.Undo(), "");
            EXPECT_EQ(128, t.Layer().m_image8.GetPixel(50, 40).m_v);
            EXPECT_EQ(0, t.Layer().m_image8.GetPixel(51, 40).m_v);
        } else {
            FillCoverage1(result, kBlack, t.coverage, t.f.Doc(), t.f.Undo(), "");
            EXPECT_EQ(1, t.Layer().m_image1.GetPixel(50, 40).m_v);
            EXPECT_EQ(0, t.Layer().m_image1.GetPixel(51, 40).m_v);
        }
        EXPECT_EQ(128, t.coverage.GetPixel(50, 40).m_v);
        EXPECT_EQ(0, t.coverage.GetPixel(51, 40).m_v);
        EXPECT_EQ(TRect(50, 40, 2, 1), result);
    }
}

TEST(CoverageFillTest, TheResultIsCutToTheSelectionTiles)
{
    TFillFixture t(4);
    t.coverage.FillRect(0, 0, 300, 200, TPixel8{255});
    t.f.Selection().FillRect(130, 10, 5, 5, TPixel8{255});
    TRect result;
    FillCoverage32(result, kRed, t.coverage, t.f.Doc(), t.f.Undo(), "");
    EXPECT_EQ(TRect(128, 0, 128, 128), result);
    EXPECT_EQ(kRed.m_v, t.Layer().m_image32.GetPixel(132, 12).m_v);
    EXPECT_EQ(0u, t.Layer().m_image32.GetPixel(129, 12).m_v);
}

TEST(CoverageFillTest, ColourZeroErasesEveryDepth)
{
    for (int32_t kind : {5, 4, 2, 1}) {
        TFillFixture t(kind);
        CMangaLayer& layer = t.Layer();
        layer.m_image64.FillRect(0, 0, 300, 200, TPixel64{1, 2, 3, 0xFFFF});
        layer.m_image32.FillRect(0, 0, 300, 200, kRed);
        layer.m_image8.FillRect(0, 0, 300, 200, TPixel8{200});
        layer.m_image1.FillRect(0, 0, 300, 200, TPixel1{1});
        t.coverage.FillRect(10, 10, 5, 5, TPixel8{255});
        t.coverage.FillRect(20, 10, 5, 5, TPixel8{100});
        TRect result;
        const TPixel32 erase{0};
        if (kind == 5) {
            FillCoverage64(result, erase, t.coverage, t.f.Doc(), t.f.Undo(), "");
            EXPECT_EQ(0, layer.m_image64.GetPixel(12, 12).m_a);
            EXPECT_LT(layer.m_image64.GetPixel(22, 12).m_a, 0xFFFF);
            EXPECT_EQ(0xFFFF, layer.m_image64.GetPixel(32, 12).m_a);
        } else if (kind == 4) {
            FillCoverage32(result, erase, t.coverage, t.f.Doc(), t.f.Undo(), "");
            EXPECT_EQ(0u, layer.m_image32.GetPixel(12, 12).m_v);
            EXPECT_EQ(155u, layer.m_image32.GetPixel(22, 12).m_v >> 24);
        } else if (kind == 2) {
            FillCoverage8(result, erase, t.coverage, t.f.Doc(), t.f.Undo(), "");
            EXPECT_EQ(0, layer.m_image8.GetPixel(12, 12).m_v);
            EXPECT_EQ(100, layer.m_image8.GetPixel(22, 12).m_v);
        } else {
            FillCoverage1(result, erase, t.coverage, t.f.Doc(), t.f.Undo(), "");
            EXPECT_EQ(0, layer.m_image1.GetPixel(12, 12).m_v);
            EXPECT_EQ(1, layer.m_image1.GetPixel(22, 12).m_v); // below 128
        }
        EXPECT_EQ(TRect(10, 10, 15, 5), result) << kind;
    }
}

TEST(CoverageFillTest, LightColoursClearOneBitLayersDarkOnesSet)
{
    TFillFixture t(1);
    t.Layer().m_image1.FillRect(0, 0, 10, 10, TPixel1{1});
    t.coverage.FillRect(0, 0, 20, 1, TPixel8{255});
    TRect result;
    FillCoverage1(result, kWhite, t.coverage, t.f.Doc(), t.f.Undo(), "");
    EXPECT_EQ(0, t.Layer().m_image1.GetPixel(5, 0).m_v);
    EXPECT_EQ(1, t.Layer().m_image1.GetPixel(5, 1).m_v);
    FillCoverage1(result, kRed, t.coverage, t.f.Doc(), t.f.Undo(), ""); // luminance 76
    EXPECT_EQ(1, t.Layer().m_image1.GetPixel(15, 0).m_v);
}

TEST(CoverageFillTest, ProtectAlphaKeepsTransparentPixelsTransparent)
{
    for (bool threads : {false, true}) {
        CThreadSetting setting(threads ? 4 : 1);
        TFillFixture t(4);
        t.Layer().GetProp().m_protectAlpha = 1;
        t.Layer().m_image32.FillRect(0, 0, 10, 10, kBlack);
        t.coverage.FillRect(0, 0, 20, 20, TPixel8{255});
        TRect result;
        FillCoverage32(result, kRed, t.coverage, t.f.Doc(), t.f.Undo(), "");
        EXPECT_EQ(kRed.m_v, t.Layer().m_image32.GetPixel(5, 5).m_v);
        EXPECT_EQ(0u, t.Layer().m_image32.GetPixel(15, 15).m_v);
    }
}

TEST(CoverageFillTest, ATileMadeOneColourFolds)
{
    TFillFixture t(4);
    t.Layer().m_image32.FillRect(0, 0, 128, 128, kBlack);
    t.Layer().m_image32.FillRect(0, 0, 1, 1, kRed);
    ASSERT_EQ(1, CountPresentTiles(t.Layer().m_image32));
    const uint32_t edits = t.Layer().m_image32.m_revisions[0].m_edit;
    t.coverage.FillRect(0, 0, 128, 128, TPixel8{255});
    TRect result;
    FillCoverage32(result, kRed, t.coverage, t.f.Doc(), t.f.Undo(), "");
    EXPECT_EQ(0, CountPresentTiles(t.Layer().m_image32));
    EXPECT_EQ(kRed.m_v, t.Layer().m_image32.m_uniform[0].m_v);
    EXPECT_LT(edits, t.Layer().m_image32.m_revisions[0].m_edit);
}

TEST(CoverageFillTest, TheMaskTakesInkAndTheWorkingCopyFollows)
{
    TFillFixture t(4);
    t.Layer().CreateMask(true);
    CLayerMask& mask = *t.Layer().GetMask();
    t.f.Doc()->GetWorkingCopy16()->Resize(mask.GetWidth(), mask.GetHeight());
    t.coverage.FillRect(10, 10, 5, 5, TPixel8{255});
    TRect result;
    const int before = t.f.UndoIndex();
    FillCoverageMask(result, TPixel32{0xFF404040u}, t.coverage, t.f.Doc(), t.f.Undo(), "Fill Mask (Bucket)");
    EXPECT_EQ(before + 1, t.f.UndoIndex());
    EXPECT_EQ(TRect(10, 10, 5, 5), result);
    const uint16_t ink = (255 - 0x40) * 257;
    EXPECT_EQ(ink, mask.m_image.GetPixel(12, 12).m_v);
    EXPECT_EQ(ink, t.f.Doc()->GetWorkingCopy16()->GetPixel(12, 12).m_v);
    FillCoverageMask(result, TPixel32{0}, t.coverage, t.f.Doc(), t.f.Undo(), "");
    EXPECT_EQ(0, mask.m_image.GetPixel(12, 12).m_v);
    EXPECT_EQ(0, t.f.Doc()->GetWorkingCopy16()->GetPixel(12, 12).m_v);
}

// The set pixels of a 112 x 112 block of a 1-bit image.
int32_t CountInk(const CImageTile1& image, int32_t x0, int32_t y0)
{
    int32_t count = 0;
    for (int32_t y = y0; y < y0 + 112; ++y)
        for (int32_t x = x0; x < x0 + 112; ++x)
            count += image.GetPixel(x, y).m_v;
    return count;
}

TEST(CoverageFillTest, HalftoneInkPerGreyLevel)
{
    const int32_t levels[] = {0, 1, 64, 127, 128, 192, 254, 255};
    const int32_t ink[] = {0, 44, 3116, 6210, 6272, 9388, 12416, 12544};
    for (int i = 0; i < 8; ++i) {
        for (int32_t offset : {0, -128}) {
            TFillFixture t(1);
            t.Layer().SetOfs(offset, offset / 2);
            t.coverage.Fill(TPixel8{static_cast<uint8_t>(levels[i])});
            TRect result;
            FillCoverage1Halftone(result, kBlack, t.coverage, 60, 600, t.f.Doc(), t.f.Undo(), "");
            // Layer pixel (x, y) shows document pixel (x + offset, y + offset / 2).
            const int32_t x = -offset;
            const int32_t y = -offset / 2;
            EXPECT_EQ(ink[i], CountInk(t.Layer().m_image1, x, y)) << levels[i] << " " << offset;
            EXPECT_EQ(ink[i], CountInk(t.Layer().m_image1, x + 37, y + 21)) << levels[i] << " " << offset;
            EXPECT_NEAR(levels[i] / 255.0, ink[i] / 12544.0, 0.008);
        }
    }
}

TEST(CoverageFillTest, HalftoneWithAScreenBelowOneLinePaintsNothing)
{
    TFillFixture t(1);
    t.coverage.Fill(TPixel8{128});
    const int before = t.f.UndoIndex();
    TRect result;
    EXPECT_TRUE(FillCoverage1Halftone(result, kBlack, t.coverage, 0, 600, t.f.Doc(), t.f.Undo(), "").IsEmpty());
    EXPECT_EQ(before, t.f.UndoIndex());
    EXPECT_EQ(0, CountPresentTiles(t.Layer().m_image1));
}

TEST(CoverageFillTest, HalftoneInsideASelectionOnlyWhereItReachesHalf)
{
    TFillFixture t(1);
    t.coverage.Fill(TPixel8{255});
    t.f.Selection().FillRect(0, 0, 20, 20, TPixel8{128});
    t.f.Selection().FillRect(20, 0, 20, 20, TPixel8{127});
    TRect result;
    FillCoverage1Halftone(result, kBlack, t.coverage, 60, 600, t.f.Doc(), t.f.Undo(), "");
    EXPECT_EQ(TRect(0, 0, 128, 128), result);
    EXPECT_EQ(1, t.Layer().m_image1.GetPixel(5, 5).m_v);
    EXPECT_EQ(0, t.Layer().m_image1.GetPixel(25, 5).m_v);
    EXPECT_EQ(0, t.Layer().m_image1.GetPixel(5, 25).m_v);
}

} // namespace
} // namespace vask
