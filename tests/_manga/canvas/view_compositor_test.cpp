/*
 * Renders single view tiles of small documents and compares chosen pixels with the colours
 * expected from the layer stack. A test builds its layers through the fixture, paints them
 * directly, then calls Render, which goes straight to the view's compositor and so needs no view
 * update. The cases cover the document's edge, the checkerboard, clipping, folders, masks, reduced
 * levels and the transform preview. Two tests leave the fixture's document aside and check the
 * onion fade and the selection tint by value.
 */
#include "_manga/canvas/view_compositor.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/canvas/transform_session.h"
#include "tests/support/transform_record.h"
#include "tests/support/layer_stack.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

// Colours are packed as alpha, red, green, blue from the high byte down; these three are opaque.
const uint32_t kPaperWhite = 0xFFFFFFFFu;
const uint32_t kClipRed = 0xFFFF0000u;
const uint32_t kBaseBlue = 0xFF0000FFu;

class ViewCompositorTest : public ::testing::Test {
protected:
    void Build(const std::vector<TLayerSpec>& specs, int32_t w = 1000, int32_t h = 500)
    {
        // With the checkerboard off, transparent places read as plain white, which the tests use
        // to mean that nothing was drawn there. The topmost layer becomes the current one.
        BuildSizedDoc(m_doc, w, h, specs);
        m_doc.SetCheckerBG(false);
        m_doc.SetCurrentLayerKeepMarks(m_doc.GetLayerCount() - 1);
    }

    // Renders the tile whose top left is document point (x, y) and returns its pixel (px, py). The
    // tile stays 128 pixels wide, so at level 1 it spans 256 document pixels, and px counts
    // reduced pixels while x does not. The fill beforehand is a colour that no test expects, so a
    // pixel the compositor skipped cannot pass by keeping an earlier result.
    uint32_t Render(int32_t x, int32_t y, int32_t px, int32_t py, int32_t level = 0)
    {
        const double scale = 1.0 / (1 << level);
        const int32_t span = 128 << level;
        m_tile.Fill(TPixel32{0x12345678u});
        m_view.GetCompositor()->RenderTileEdge(&m_tile, TRect(x, y, span, span), level, scale, -1);
        return m_tile.GetPixel(px, py).m_v;
    }

    // The order matters: the document holds the address of m_env and the view that of m_doc, so
    // each must be built before its user and destroyed after it.
    TDocEnv m_env;
    CMangaDoc m_doc{&m_env};
    CMangaView m_view{&m_doc};
    CImage32 m_tile{128, 128};
};

TEST_F(ViewCompositorTest, TilesBeyondTheDocumentShowTheSurround)
{
    Build({{1, -1, 4}});
    const uint32_t surround = m_env.m_settings.m_outsideColor;
    // 1000 mod 128 = 104; 500 mod 128 = 116.
    EXPECT_EQ(kPaperWhite, Render(896, 384, 103, 115));
    EXPECT_EQ(surround, Render(896, 384, 104, 0));
    EXPECT_EQ(surround, Render(896, 384, 0, 116));
    EXPECT_EQ(kPaperWhite, Render(768, 0, 127, 127));
    // At level 1: trunc(0.5 * 1000) mod 128 = 116.
    EXPECT_EQ(kPaperWhite, Render(768, 0, 115, 0, 1));
    // The tile at 768 starts at reduced column 384, and 500 - 384 = 116 is the first column past
    // the document.
    EXPECT_EQ(surround, Render(768, 0, 116, 0, 1));
}

TEST_F(ViewCompositorTest, TransparencyShowsACheckerboardFixedToTheDocument)
{
    Build({{1, -1, 4}});
    m_doc.SetCheckerBG(true);
    const CMangaSettings& s = m_env.m_settings;
    // Squares are 8 pixels wide: column 7 is still in the first, column 8 in the next, and (8, 8)
    // is back to the first colour.
    EXPECT_EQ(s.m_checkerLight1, Render(128, 0, 7, 0));
    EXPECT_EQ(s.m_checkerLight2, Render(128, 0, 8, 0));
    EXPECT_EQ(s.m_checkerLight1, Render(128, 0, 8, 8));
    m_doc.SetCheckerDark(true);
    EXPECT_EQ(s.m_checkerDark1, Render(0, 0, 0, 0));
    EXPECT_EQ(s.m_checkerDark2, Render(0, 0, 0, 8));
}

TEST_F(ViewCompositorTest, ClippingFollowsItsBase)
{
    Build({{1, -1, 4}, {2, -1, 4}});
    // The base covers columns 0 to 9 only, so the clipped red shows at x = 5 and is cut away at x
    // = 50. Hiding the base later takes the red away as well.
    FillLayerRect32(*m_doc.GetLayer(0), 0, 0, 10, 128, kBaseBlue);
    FillLayerRect32(*m_doc.GetLayer(1), 0, 0, 128, 128, kClipRed);
    m_doc.GetLayer(1)->SetClipping(true);
    EXPECT_EQ(kClipRed, Render(0, 0, 5, 5));
    EXPECT_EQ(kPaperWhite, Render(0, 0, 50, 5));
    m_doc.GetLayer(0)->SetVisible(false);
    EXPECT_EQ(kPaperWhite, Render(0, 0, 5, 5));
    // Showing only the active layer: the clipping layer draws as an ordinary one.
    m_doc.GetLayer(0)->SetVisible(true);
    m_doc.SetShowActiveLayerOnly(true);
    EXPECT_EQ(kClipRed, Render(0, 0, 50, 5));
    m_doc.SetCurrentLayerKeepMarks(0);
    EXPECT_EQ(kBaseBlue, Render(0, 0, 5, 5));
    EXPECT_EQ(kPaperWhite, Render(0, 0, 50, 5));
}

TEST_F(ViewCompositorTest, FoldersAndMasks)
{
    // An isolated folder (normal mode) holding a hidden layer contributes nothing.
    Build({{2, 1, 4}, {1, -1, 6}, {3, -1, 4}});
    m_doc.GetLayer(1)->SetMode(1);
    FillLayerRect32(*m_doc.GetLayer(0), 0, 0, 128, 128, kClipRed);
    EXPECT_EQ(kClipRed, Render(0, 0, 3, 3));
    m_doc.GetLayer(0)->SetVisible(false);
    EXPECT_EQ(kPaperWhite, Render(0, 0, 3, 3));
    // A layer mask hides what it covers.
    m_doc.GetLayer(0)->SetVisible(true);
    // A new mask made this way hides nothing, and 0xFFFF hides a pixel in full: (3, 3) turns to
    // paper while its neighbour (4, 3) stays red.
    m_doc.GetLayer(0)->CreateMask(false);
    m_doc.GetLayer(0)->GetMask()->m_image.SetPixel(3, 3, TPixel16{0xFFFF});
    EXPECT_EQ(kPaperWhite, Render(0, 0, 3, 3));
    EXPECT_EQ(kClipRed, Render(0, 0, 4, 3));
}

TEST_F(ViewCompositorTest, FolderMasksFollowTheTileOrigin)
{
    Build({{2, 1, 4}, {1, -1, 6}, {3, -1, 4}}, 512, 256);
    m_doc.GetLayer(1)->SetMode(1);
    FillLayerRect32(*m_doc.GetLayer(0), 0, 0, 512, 256, kClipRed);
    m_doc.GetLayer(1)->CreateMask(false);
    // Document x 300 is pixel 44 of the tile at 256. A mask read from the tile's own corner
    // instead of the document's would miss it.
    m_doc.GetLayer(1)->GetMask()->m_image.SetPixel(300, 10, TPixel16{0xFFFF});
    EXPECT_EQ(kPaperWhite, Render(256, 0, 44, 10));
    EXPECT_EQ(kClipRed, Render(256, 0, 45, 10));
    // At level 1 the masked pixel halves with the mask's reduction.
    m_doc.GetLayer(1)->GetMask()->m_image.FillRect(256, 0, 64, 64, TPixel16{0xFFFF});
    // Level 1 draws from reduced copies, so the mask's and the layer's are rebuilt before
    // rendering. Masked columns 256 to 319 become tile pixels 0 to 31, which hides pixel 10 and
    // leaves pixel 40.
    m_doc.GetLayer(1)->GetMask()->UpdateReductionsRect(0, 0, 512, 256);
    m_doc.GetLayer(0)->UpdateAll();
    EXPECT_EQ(kPaperWhite, Render(256, 0, 10, 10, 1));
    EXPECT_EQ(kClipRed, Render(256, 0, 40, 10, 1));
}

TEST_F(ViewCompositorTest, ReducedLevelsAndGreyLayers)
{
    Build({{1, -1, 4}, {2, -1, 3}});
    FillLayerRect32(*m_doc.GetLayer(0), 256, 0, 256, 256, kClipRed);
    m_doc.GetLayer(0)->UpdateAll();
    // Level 1: document x 256 lands on tile pixel 128 - 0 of the tile at 256.
    EXPECT_EQ(kClipRed, Render(256, 0, 0, 0, 1));
    // Tile pixel 127 stands for document columns 254 and 255, the last ones before the red.
    EXPECT_EQ(kPaperWhite, Render(0, 0, 127, 0, 1));
    // A 16-bit grey layer draws by its high bytes, in its colour.
    m_doc.GetLayer(1)->m_image16.SetPixel(600, 10, TPixel16{0xFF00});
    // 600 - 512 = 88. The high byte of 0xFF00 is 0xFF, full strength, which gives opaque black.
    EXPECT_EQ(0xFF000000u, Render(512, 0, 88, 10));
}

TEST_F(ViewCompositorTest, OnionFramesFade)
{
    EXPECT_EQ(35, FadeOnionOpacity(64));
    // This starts from the result above, so repeated fading runs 64, 35, 19.
    EXPECT_EQ(19, FadeOnionOpacity(35));
}

TEST_F(ViewCompositorTest, SelectionTintContexts)
{
    CMangaSettings settings;
    TPaintContext<TPixel32> ctx;
    SetSelectionTint(ctx, settings, true, false);
    EXPECT_EQ(PAINT_PROTECT_OUTSIDE, ctx.m_op);
    EXPECT_EQ(0xff77abd3u, ctx.m_color.m_v);
    EXPECT_EQ(128, ctx.m_opacity);
    // The context is reused, so this call has to replace the operation, colour and opacity set by
    // the first.
    SetSelectionTint(ctx, settings, false, true);
    EXPECT_EQ(PAINT_PROTECT_NORMAL, ctx.m_op);
    EXPECT_EQ(0xffff0000u, ctx.m_color.m_v);
    EXPECT_EQ(96, ctx.m_opacity);
}

// The free-transform preview draws the session's copy where the transform puts it.
TEST_F(ViewCompositorTest, TransformPreviewFreeCornerAndMesh)
{
    Build({{1, -1, 4}});
    CTransformSession& s = *m_view.GetTransformSession();
    AddTransformRecord32(s, 0, 0, 20, 20, kClipRed);
    // The 20 x 20 rectangle at (10, 10) moved by 40 covers x 50 to 69, so (60, 20) is inside it
    // and the old place shows paper.
    s.m_rectX = 10;
    s.m_rectY = 10;
    s.m_rectW = 20;
    s.m_rectH = 20;
    s.m_moveX = 40;
    EXPECT_EQ(kClipRed, Render(0, 0, 60, 20));
    EXPECT_EQ(kPaperWhite, Render(0, 0, 20, 20));
    s.m_mode = TRANSFORM_CORNER;
    // Corners go round the shape from the top left. m_moveX is still 40 but does not shift them:
    // the red is found at (110, 60), the middle of the corners as given.
    s.m_corners[0] = TPointD(100, 50);
    s.m_corners[1] = TPointD(120, 50);
    s.m_corners[2] = TPointD(120, 70);
    s.m_corners[3] = TPointD(100, 70);
    EXPECT_EQ(kClipRed, Render(0, 0, 110, 60));
    EXPECT_EQ(kPaperWhite, Render(0, 0, 60, 20));
    s.m_mode = TRANSFORM_MESH;
    s.m_meshColumns = 2;
    s.m_meshRows = 2;
    // Mesh points go row by row, unlike the corners above, so the third is the bottom left. Two
    // columns and two rows of points enclose a single cell, with its middle at (15, 105).
    s.m_mesh = {TPointD(0, 90), TPointD(30, 90), TPointD(0, 120), TPointD(30, 120)};
    m_view.GetCompositor()->PrepareTransformPreview(0);
    EXPECT_FALSE(m_view.GetCompositor()->GetImageMeshQuads().empty());
    EXPECT_EQ(kClipRed, Render(0, 0, 15, 105));
    EXPECT_EQ(kPaperWhite, Render(0, 0, 110, 60));
    s.End();
}

} // namespace
} // namespace vask
