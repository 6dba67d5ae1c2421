/*
 * Renders a one-layer blue page through RenderRasterized and checks the size and chosen pixels of
 * the result. The request object carries the settings in and the images out, with the output mode
 * deciding which image is filled. Tests cover added margins, fitting to the guide frame, cropping
 * to a selection and the grey and mono outputs. A last test copies print settings between two
 * documents.
 */
#include "_manga/edit/rasterized_render.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/document/comic_guide.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"
#include "tests/support/layer_stack.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

// Alpha is the top byte, which is why the checks below shift by 24 to read it.
const uint32_t kBlue = 0xFF0000FFu;

// The members depend on their order: each is built from the address of an earlier one, env, doc,
// view and undo before edit, and they are destroyed in reverse. Moving one up would hand out
// pointers to objects not yet built.
struct TRenderDoc {
    TRenderDoc(int32_t w, int32_t h)
    {
        BuildSizedDoc(m_doc, w, h, {{1, -1, 4}});
        m_doc.SetCurrentLayer(0);
        FillLayerRect32(*m_doc.GetLayer(0), 0, 0, w, h, kBlue);
        m_doc.SetDpi(600);
    }
    CImageTile8& Selection() { return m_doc.GetCurrentSelectMask()->GetMask(); }

    TDocEnv m_env;
    CMangaDoc m_doc{&m_env};
    CMangaView m_view{&m_doc};
    CMangaUndo m_undo{&m_doc};
    CMangaEdit m_edit{&m_view, &m_undo, m_doc.GetBrushEnv(), nullptr};
};

TEST(RasterizedRenderTest, CropMarkMarginAt600Dpi)
{
    TRenderDoc d(300, 200);
    TRasterizeRequest request;
    request.m_marginMode = TRasterizeRequest::kMarginCropMarks;
    RenderRasterized(&d.m_edit, request);
    // The margin is added on both sides: 300 + 944 = 1244 wide and 200 + 944 = 1144 high. Page
    // pixel (150, 100) therefore moves to (622, 572).
    EXPECT_EQ(request.m_out32.m_width, 300 + 2 * 472);
    EXPECT_EQ(request.m_out32.m_height, 200 + 2 * 472);
    EXPECT_EQ(request.m_out32.GetPixel(472 + 150, 472 + 100).m_v, kBlue);
}

// 1000 x 800 fitted to a 900 x 900 frame: 50 columns cut each side, 50
// empty rows added above and below.
TEST(RasterizedRenderTest, FitToTheComicGuideFrame)
{
    // 900 pixels at 600 dpi are 3.81 cm. The tiny addition keeps rounding error from putting the
    // converted size just below 900, where rounding down would give 899.
    const double cm900 = 900 * 2.54 / 600 + 1e-9;
    struct {
        int32_t mode;
        bool spread;
        int32_t width;
        int32_t height;
    } cases[] = {{2, false, 900, 900}, {3, false, 900, 900}, {2, true, 1000, 800}, {3, true, 1000, 800}};
    for (const auto& k : cases) {
        TRenderDoc d(1000, 800);
        TComicGuide& guide = d.m_doc.GetComicGuide();
        guide.m_spread = k.spread ? 1 : 0;
        // All four sizes are equal, so modes 2 and 3 must give the same frame whichever of them
        // they use.
        guide.m_outerWidth = guide.m_outerHeight = guide.m_innerWidth = guide.m_innerHeight = cm900;
        // A red marker at the first column that survives the cut: x = 50 - 50 = 0 and y = 0 + 50 =
        // 50 in the output.
        d.m_doc.GetLayer(0)->m_image32.SetPixel(50, 0, TPixel32{0xFFFF0000u});
        TRasterizeRequest request;
        request.m_marginMode = k.mode;
        RenderRasterized(&d.m_edit, request);
        ASSERT_EQ(request.m_out32.m_width, k.width);
        ASSERT_EQ(request.m_out32.m_height, k.height);
        if (!k.spread) {
            EXPECT_EQ(request.m_out32.GetPixel(0, 50).m_v, 0xFFFF0000u);
            EXPECT_EQ(request.m_out32.GetPixel(0, 49).m_v >> 24, 0u);
            // The last page row, 799, lands on 849, so row 850 is the first empty one below the
            // page.
            EXPECT_EQ(request.m_out32.GetPixel(899, 849).m_v, kBlue);
            EXPECT_EQ(request.m_out32.GetPixel(899, 850).m_v >> 24, 0u);
        }
    }
}

TEST(RasterizedRenderTest, SelectionLimitsTheRenderAndIgnoresTheMargin)
{
    for (int32_t mode : {0, 5}) {
        TRenderDoc d(300, 200);
        d.Selection().Resize(300, 200);
        d.Selection().FillRect(10, 20, 30, 40, TPixel8{255});
        // Lowers the first selected column to 100, so partial selection must show up as alpha 100
        // in output column 0 while column 1 stays opaque.
        d.Selection().FillRect(10, 20, 1, 40, TPixel8{100});
        TRasterizeRequest request;
        request.m_outputMode = mode;
        // Set on purpose although a selection exists: the output must be 30 x 40, with no margin
        // added.
        request.m_marginMode = TRasterizeRequest::kMarginCropMarks;
        RenderRasterized(&d.m_edit, request);
        if (mode == 5) {
            ASSERT_EQ(request.m_out64->m_width, 30);
            EXPECT_EQ(request.m_out64->GetPixel(5, 5).m_a, 0xFFFF);
            // In mode 5 the result is in the 64-bit image, and the 32-bit one must end up with no
            // size.
            EXPECT_EQ(request.m_out32.m_width, 0);
        } else {
            ASSERT_EQ(request.m_out32.m_width, 30);
            ASSERT_EQ(request.m_out32.m_height, 40);
            EXPECT_EQ(request.m_out32.GetPixel(0, 0).m_v >> 24, 100u);
            EXPECT_EQ(request.m_out32.GetPixel(1, 0).m_v, kBlue);
        }
    }
}

TEST(RasterizedRenderTest, GreyAndMonoOutputsEmptyTheColourImage)
{
    for (int32_t mode : {2, 1}) {
        TRenderDoc d(200, 100);
        TRasterizeRequest request;
        request.m_outputMode = mode;
        RenderRasterized(&d.m_edit, request);
        // The colour image must hold nothing once the result has been converted, whichever of the
        // two modes ran.
        EXPECT_FALSE(request.m_out32.HasContent());
        if (mode == 2) {
            EXPECT_EQ(request.m_out8.m_width, 200);
            EXPECT_GT(request.m_out8.GetPixel(5, 5).m_v, 0);
        } else {
            EXPECT_EQ(request.m_out1.m_width, 200);
            EXPECT_NE(request.m_out1.GetPixel(5, 5).m_v, 0);
        }
    }
}

TEST(RasterizedRenderTest, PrintSettingsCopiedWithAHiddenGuide)
{
    TRenderDoc source(100, 100);
    // Differs from the 600 that the constructor gives both documents, so a copy that did nothing
    // would be noticed.
    source.m_doc.SetDpi(350);
    source.m_doc.GetComicGuide().m_visible = 1;
    source.m_doc.GetComicGuide().m_outerWidth = 18.2;
    TRenderDoc target(50, 50);
    CopyDocumentPrintSettings(&source.m_edit, &target.m_doc);
    EXPECT_EQ(target.m_doc.GetDpi(), 350);
    EXPECT_EQ(target.m_doc.GetComicGuide().m_outerWidth, 18.2);
    // The one setting not carried over: the source guide is visible, yet the target's must be
    // hidden.
    EXPECT_EQ(target.m_doc.GetComicGuide().m_visible, 0);
}

} // namespace
} // namespace vask
