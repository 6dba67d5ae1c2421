/*
 * Covers how a layer's bitmap, offset, mask and backups change together when content is moved,
 * expanded, cropped or fitted to the page. FitBitmapRect is checked first on bare numbers, and the
 * later tests meet the same results through the layer: offsets are zero or negative multiples of
 * 128, and the bitmap reaches at least to the page's far edge. A document position is a bitmap
 * position plus the layer's offset, and most checks convert between the two. Refused operations
 * must leave size, offset and pixels as they were.
 */
#include "_manga/layer/manga_layer.h"

#include "_manga/document/manga_doc.h"
#include "_manga/layer/bitmap_fit.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_settings.h"
#include "tests/support/rect_print.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

const TPixel32 kRed{0xFFFF0000u};

class LayerGeometry : public ::testing::Test {
protected:
    LayerGeometry() : m_doc(nullptr, nullptr, nullptr, &m_settings) { m_doc.SetSizeValues(1000, 1000); }

    // A layer of the kind over the whole document, filled with a marker
    // pixel at (x, y) document position when the kind has pixels.
    void Fill32(CMangaLayer& layer)
    {
        layer.Init(4, 1000, 1000, &m_doc);
        layer.m_image32.FillRect(0, 0, 1000, 1000, kRed);
    }

    CMangaSettings m_settings;
    CMangaDoc m_doc;
};

TEST_F(LayerGeometry, ExtentRuleAlignsOffsetsToTiles)
{
    struct TCase {
        int64_t x, w;
        int64_t ofs, pos, size;
    };
    // For x -10 the offset drops to the next multiple of 128, -128, and the content starts at -10
    // + 128 = 118. The width is the larger of 118 + 1000 = 1118 and the page edge at 1000 + 128 =
    // 1128. A positive x keeps offset 0 and widens to the right, 300 + 1000 = 1300. An x of -256
    // is already aligned and stays, while -129 goes on to -256 with position 127.
    const TCase cases[] = {
        {-10, 1000, -128, 118, 1128}, {300, 1000, 0, 300, 1300}, {0, 10, 0, 0, 1000},
        {-256, 100, -256, 0, 1256},   {-129, 10, -256, 127, 1256},
    };
    for (const TCase& c : cases) {
        const TBitmapFit fit = FitBitmapRect(c.x, 0, c.w, 10, 1000, 1000);
        EXPECT_EQ(c.ofs, fit.m_ofsX) << c.x;
        EXPECT_EQ(c.pos, fit.m_posX) << c.x;
        EXPECT_EQ(c.size, fit.m_width) << c.x;
        EXPECT_TRUE(fit.IsValid());
    }
    // The low 32 bits of this x are zero, so narrowing it before the range check would turn it
    // into a valid position 0.
    EXPECT_FALSE(FitBitmapRect(int64_t(3) << 32, 0, 10, 10, 1000, 1000).IsValid());
}

TEST_F(LayerGeometry, MovingContentReFitsTheBitmap)
{
    CMangaLayer layer;
    Fill32(layer);
    layer.MovePixels(-10, 0);
    EXPECT_EQ(-128, layer.GetOfsX());
    EXPECT_EQ(0, layer.GetOfsY());
    EXPECT_EQ(1128, layer.GetWidth());
    EXPECT_EQ(TRect(118, 0, 1000, 1000), layer.m_image32.GetContentBounds());
    EXPECT_EQ(1128, layer.m_orig32.m_width); // the backups follow

    CMangaLayer right;
    Fill32(right);
    right.MovePixels(300, 0);
    EXPECT_EQ(0, right.GetOfsX());
    EXPECT_EQ(1300, right.GetWidth());
    EXPECT_EQ(TRect(300, 0, 1000, 1000), right.m_image32.GetContentBounds());

    // Moving back by (0, 0) re-fits a layer whose content lies inside.
    CMangaLayer inside;
    // At offset -256 a width of 1256 covers document x -256 to 1000. The content at bitmap x 300
    // is at document x 44, inside the page, so the re-fit can drop the extra columns on the left
    // and the pixel is then found at 44.
    inside.Init(4, 1256, 1000, &m_doc);
    inside.SetOfs(-256, 0);
    inside.m_image32.FillRect(300, 10, 20, 20, kRed);
    inside.Move(0, 0);
    EXPECT_TRUE(inside.IsOfsZero());
    EXPECT_EQ(1000, inside.GetWidth());
    EXPECT_EQ(kRed.m_v, inside.m_image32.GetPixel(44, 10).m_v);
}

TEST_F(LayerGeometry, EmptyLayersTakeTheDocumentSize)
{
    // With nothing drawn there is no content to keep, so the move by (-40, 77) has no effect on
    // the extent: old size and offset are replaced by the page's 1000 x 1000 at zero.
    for (int32_t kind : {1, 2, 3, 4, 5}) {
        CMangaLayer layer;
        layer.Init(kind, 1256, 700, &m_doc);
        layer.SetOfs(-256, 0);
        layer.MovePixels(-40, 77);
        EXPECT_EQ(1000, layer.GetWidth()) << kind;
        EXPECT_EQ(1000, layer.GetHeight()) << kind;
        EXPECT_TRUE(layer.IsOfsZero()) << kind;
    }
}

TEST_F(LayerGeometry, EveryRasterKindMovesItsContent)
{
    for (int32_t kind : {1, 2, 3, 5}) {
        CMangaLayer layer;
        layer.Init(kind, 1000, 1000, &m_doc);
        // All four bitmaps are written whatever the kind, and the switch below reads back just the
        // one that belongs to it. The pixel ends at x 5 - 20 + 128 = 113 and y 6 + 3 = 9.
        layer.m_image1.SetPixel(5, 6, TPixel1{1});
        layer.m_image8.SetPixel(5, 6, TPixel8{9});
        layer.m_image16.SetPixel(5, 6, TPixel16{900});
        layer.m_image64.SetPixel(5, 6, TPixel64{1, 2, 3, 4});
        layer.MovePixels(-20, 3);
        EXPECT_EQ(-128, layer.GetOfsX()) << kind;
        EXPECT_EQ(1128, layer.GetWidth()) << kind;
        switch (kind) {
        case 1: EXPECT_EQ(1, layer.m_image1.GetPixel(113, 9).m_v); break;
        case 2: EXPECT_EQ(9, layer.m_image8.GetPixel(113, 9).m_v); break;
        case 3: EXPECT_EQ(900, layer.m_image16.GetPixel(113, 9).m_v); break;
        default: EXPECT_EQ(4, layer.m_image64.GetPixel(113, 9).m_a); break;
        }
    }
}

TEST_F(LayerGeometry, AMoveBeyondTheLargestBitmapChangesNothing)
{
    CMangaLayer layer;
    layer.Init(4, 1000, 1000, &m_doc);
    layer.m_image32.SetPixel(10, 20, kRed);
    layer.MovePixels(70000, 0);
    // From an offset this low the page's right edge would be more than 2147483647 pixels away, so
    // the extent has to be computed in more than 32 bits for the refusal to work.
    layer.MovePixels(-2147483647, 0);
    EXPECT_EQ(1000, layer.GetWidth());
    EXPECT_TRUE(layer.IsOfsZero());
    EXPECT_EQ(kRed.m_v, layer.m_image32.GetPixel(10, 20).m_v);
    EXPECT_EQ(TRect(10, 20, 1, 1), layer.m_image32.GetContentBounds());
}

TEST_F(LayerGeometry, TextLayersMoveOnlyTheirTextOffset)
{
    CMangaLayer layer;
    // The 50 x 40 bitmap is smaller than the page on purpose: a re-fit would enlarge it to 1000 x
    // 1000, and the width check would notice.
    layer.Init(8, 50, 40, &m_doc);
    layer.MovePixels(7, -3);
    EXPECT_EQ(7, layer.GetText().GetOfsX());
    EXPECT_EQ(-3, layer.GetText().GetOfsY());
    EXPECT_TRUE(layer.IsOfsZero());
    EXPECT_EQ(50, layer.GetWidth());
}

TEST_F(LayerGeometry, ExpandCanvasGrowsBitmapAndBackup)
{
    CMangaLayer layer;
    layer.Init(2, 300, 200, &m_doc);
    // Adding nothing reports false, so a caller can tell that no new bitmap was made.
    EXPECT_FALSE(layer.ExpandCanvas(0, 0, 0, 0));
    EXPECT_EQ(300, layer.GetWidth());
    layer.m_image8.SetPixel(0, 0, TPixel8{50});
    // The arguments run top, bottom, left, right. Width becomes 256 + 300 + 4 = 560 and height 128
    // + 200 + 2 = 330, and the old pixel (0, 0) is found at (256, 128). The offset stays zero, so
    // the content shifts within the document.
    EXPECT_TRUE(layer.ExpandCanvas(128, 2, 256, 4));
    EXPECT_EQ(560, layer.GetWidth());
    EXPECT_EQ(330, layer.GetHeight());
    EXPECT_EQ(560, layer.m_orig8.m_width);
    EXPECT_EQ(50, layer.m_image8.GetPixel(256, 128).m_v);
    EXPECT_TRUE(layer.IsOfsZero());
    // An expansion past the size limit returns false and must keep the 560 already reached.
    EXPECT_FALSE(layer.ExpandCanvas(0, 0, 70000, 0));
    EXPECT_EQ(560, layer.GetWidth());
}

TEST_F(LayerGeometry, CropWithResizeKeepsThePixelsAtTheirDocumentPlace)
{
    for (int32_t kind : {3, 4}) {
        CMangaLayer layer;
        layer.Init(kind, 1128, 1000, &m_doc);
        layer.SetOfs(-128, 0);
        // Document pixel (100, 50) is bitmap pixel (228, 50).
        layer.m_image32.SetPixel(228, 50, kRed);
        layer.m_image16.SetPixel(228, 50, TPixel16{1234});
        // The mask has another size and offset than the bitmap. Document pixel (100, 50) is
        // therefore mask pixel (100, 50) but bitmap pixel (228, 50), and the crop has to convert
        // the rectangle separately for each.
        layer.CreateMaskSized(1000, 1000, false);
        layer.GetMask()->m_image.SetPixel(100, 50, TPixel16{777});
        layer.Crop(TRect(100, 50, 400, 300), true);
        EXPECT_EQ(400, layer.GetWidth()) << kind;
        EXPECT_EQ(300, layer.GetHeight()) << kind;
        EXPECT_TRUE(layer.IsOfsZero());
        if (kind == 4)
            EXPECT_EQ(kRed.m_v, layer.m_image32.GetPixel(0, 0).m_v);
        else
            EXPECT_EQ(1234, layer.m_image16.GetPixel(0, 0).m_v);
        EXPECT_EQ(400, layer.GetMask()->GetWidth());
        EXPECT_EQ(777, layer.GetMask()->m_image.GetPixel(0, 0).m_v);
        EXPECT_TRUE(layer.GetMask()->IsOfsZero());
        // The 32-bit backup takes the new size for kind 3 as well, not just for the kind that
        // draws in 32 bits.
        EXPECT_EQ(400, layer.m_orig32.m_width);
    }
}

TEST_F(LayerGeometry, CropWithoutResizeKeepsPixelsAndMaskAligned)
{
    CMangaLayer layer;
    Fill32(layer);
    layer.CreateMask(true); // the mask is the edit target
    // Mask and bitmap are filled over the same area, so equal content bounds after the crop prove
    // that both were cut and shifted alike.
    layer.GetMask()->m_image.FillRect(0, 0, 1000, 1000, TPixel16{65535});
    const uint32_t revision = layer.GetTileRevision();
    layer.Crop(TRect(10, 0, 500, 500), false);
    // The crop's left edge, document x 10, becomes the page origin, a shift by -10 that alignment
    // turns into offset -128.
    EXPECT_EQ(-128, layer.GetOfsX());
    EXPECT_EQ(layer.GetOfsX(), layer.GetMask()->GetOfsX());
    EXPECT_EQ(layer.m_image32.GetContentBounds(), layer.GetMask()->m_image.GetContentBounds());
    // The revision has to rise even though the mask is the edit target, since the layer's own
    // pixels changed too.
    EXPECT_GT(layer.GetTileRevision(), revision);
    EXPECT_TRUE(layer.IsModified());
}

TEST_F(LayerGeometry, FitToCanvasLeavesAFittingLayerAlone)
{
    CMangaLayer layer;
    Fill32(layer);
    const uint32_t revision = layer.GetTileRevision();
    layer.FitToCanvas(1000, 1000);
    // An unchanged revision shows that the tiles were neither rebuilt nor rewritten when the layer
    // already fits.
    EXPECT_EQ(revision, layer.GetTileRevision());
    // An unaligned offset is set directly, which leaves the pixels in place. The fit then lowers
    // it to -128 and moves the pixels to 118, so their document position, 118 - 128 = -10, does
    // not change.
    layer.SetOfs(-10, 0);
    layer.FitToCanvas(1000, 1000);
    EXPECT_EQ(-128, layer.GetOfsX());
    EXPECT_EQ(TRect(118, 0, 1000, 1000), layer.m_image32.GetContentBounds());
}

} // namespace
} // namespace vask
