// The pattern fill's texture operations: the undoable fill of the current
// layer, the preview pyramid and its half-size reduction.
#include "_manga/filter/filter_texture_ops.h"

#include "_manga/canvas/filter_preview.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/image/image_tile.h"
#include "tests/support/painted_filter_doc.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

const TPixel32 kRed{0xFFFF0000u};
const TPixel32 kBlue{0xFF0000FFu};

// Left half red, right half blue.
CImageTile32 TwoColourTexture(int32_t w, int32_t h)
{
    CImageTile32 texture(w, h);
    texture.FillRect(0, 0, w / 2, h, kRed);
    // The right part takes w - w / 2 columns, so an odd width leaves no column unpainted.
    texture.FillRect(w / 2, 0, w - w / 2, h, kBlue);
    return texture;
}

TEST(FilterTextureOps, PyramidLevelsHalveAndStayEven)
{
    const CImageTile32 texture = TwoColourTexture(300, 200);
    TTexturePyramid pyramid{};
    ASSERT_TRUE(BuildTexturePyramid(pyramid, texture));
    // Level 0 is the caller's texture itself and not a copy, so the texture must outlive the
    // pyramid, and freeing may only clear this pointer, not delete the image.
    EXPECT_EQ(&texture, pyramid[0]);
    // Each side is halved and then lowered to an even number: 150 gives 75 and so 74, then 37 and
    // so 36; the height 50 gives 25 and so 24.
    const int32_t sizes[][2] = {{150, 100}, {74, 50}, {36, 24}, {18, 12}, {8, 6}};
    for (int32_t k = 1; k <= 5; ++k) {
        EXPECT_EQ(sizes[k - 1][0], pyramid[k]->m_width) << k;
        EXPECT_EQ(sizes[k - 1][1], pyramid[k]->m_height) << k;
    }
    // The width is 8 at level 5, so five more halvings would reach 0; it is held at 1.
    EXPECT_EQ(1, pyramid[10]->m_width);
    EXPECT_EQ(kRed.m_v, pyramid[1]->GetPixel(10, 10).m_v);
    EXPECT_EQ(kBlue.m_v, pyramid[1]->GetPixel(140, 90).m_v);
    FreeTexturePyramid(pyramid);
    for (const CImageTile32* level : pyramid)
        EXPECT_EQ(nullptr, level);
}

TEST(FilterTextureOps, HalfImageFillsUniformTilesAndWritesNoZeroAverage)
{
    const TPixel32 value{0x80402010u};
    const TPixel32 other{0xFF00FF00u};
    CImageTile32 src(512, 512);
    // Tile (0, 0): present, every pixel equal.
    src.GetTileForWrite(0, 0)->Fill(value);
    // Tile (0, 1): absent with a non-zero value; tile (1, 0): absent zero.
    src.FillTile(0, 1, other);
    // Tile (2, 2): present, transparent pixels of two colours: averages 0.
    for (int32_t y = 256; y < 384; ++y)
        for (int32_t x = 256; x < 384; ++x)
            src.SetPixel(x, y, TPixel32{(x + y) % 2 != 0 ? 0x00FFFFFFu : 0u});
    // Tile (3, 0): a gradient of opaque pixels.
    for (int32_t y = 0; y < 128; ++y)
        for (int32_t x = 384; x < 512; ++x)
            src.SetPixel(x, y, TPixel32{0xFF000000u | static_cast<uint32_t>(x - 384)});

    CImageTile32 dst(256, 256);
    // Leftover content makes sure that areas for which the source gives nothing are really
    // emptied.
    dst.Fill(TPixel32{0x12345678u}); // cleared first
    MakeHalfImage32(dst, src);
    // A source tile of 128 pixels shrinks to a 64 x 64 block, so these are the first and last
    // pixel of the block.
    for (const auto& p : {std::make_pair(0, 0), std::make_pair(63, 63)})
        EXPECT_EQ(value.m_v, dst.GetPixel(p.first, p.second).m_v);
    for (const auto& p : {std::make_pair(0, 64), std::make_pair(63, 127)})
        EXPECT_EQ(other.m_v, dst.GetPixel(p.first, p.second).m_v);
    EXPECT_EQ(0u, dst.GetPixel(64, 0).m_v);
    // Fully transparent pixels must not add their colour: a plain mean of 0x00FFFFFF and 0 would
    // be non-zero and would allocate this tile.
    EXPECT_EQ(nullptr, dst.m_tiles[3]); // tile (1, 1): only zero averages
    EXPECT_EQ(0u, dst.GetPixel(150, 150).m_v);
    // Pixel 194 covers source columns 388 and 389, which hold 4 and 5 in both rows: 18 / 4 is 4.5
    // and becomes 4.
    EXPECT_EQ(0xFF000000u | 4u, dst.GetPixel(194, 0).m_v); // the mean of 4, 5, 4, 5 truncated
}

// A painted 32-bit layer and a 64-bit one; the current layer is chosen per test.
class FilterTextureOpsTest : public ::testing::Test {
protected:
    // Only layer 0 is painted, with a pattern whose colour at any point PaintedColourAt gives for
    // comparison.
    FilterTextureOpsTest() : f(300, 200, {{1, -1, 4}, {2, -1, 5}}) { PaintLayer32(f.Layer(0)); }
    CFilterCanvas f;
};

TEST_F(FilterTextureOpsTest, ApplyFillsTheCurrentLayerInsideTheSelectionAsOneStep)
{
    const CImageTile32 texture = TwoColourTexture(40, 40);
    // Pixel (50, 50) lies inside this square and (150, 150) outside, where the painted colour must
    // survive.
    f.Selection().FillRect(0, 0, 100, 100, TPixel8{255});
    const std::string before = Fingerprint(*f.Doc());
    DoFilterTexture(f.Canvas(), texture, 0.0);
    ASSERT_EQ(1, f.UndoIndex());
    EXPECT_EQ("Fill (Texture)", f.LastCaption());
    const uint32_t inside = f.Layer(0).m_image32.GetPixel(50, 50).m_v;
    // Either texture colour is accepted, so the test does not fix where the pattern starts.
    EXPECT_TRUE(inside == kRed.m_v || inside == kBlue.m_v);
    EXPECT_EQ(PaintedColourAt(150, 150), f.Layer(0).m_image32.GetPixel(150, 150).m_v);
    f.Canvas()->Undo();
    EXPECT_EQ("", LineDiff(before, Fingerprint(*f.Doc())));

    f.Doc()->SetCurrentLayer(1); // 64 bits: nothing
    // Read after the undo above, so it is the index the ignored call has to leave in place.
    const int32_t undoIndex = f.UndoIndex();
    DoFilterTexture(f.Canvas(), texture, 0.5);
    EXPECT_EQ(undoIndex, f.UndoIndex()) << f.LastCaption();
}

TEST_F(FilterTextureOpsTest, PreviewPaintsTheReducedCopyAndLeavesTheDocument)
{
    const CImageTile32 texture = TwoColourTexture(64, 64);
    f.Canvas()->ResizeView(400, 300);
    // Zoom 0.25 picks level 2, which shrinks the 300 x 200 layer and the 64-texel texture by the
    // same factor of 4.
    f.Canvas()->GetView()->GetViewTransform()->SetZoom(0.25);
    const std::string before = Fingerprint(*f.Doc());
    PreviewFilterTexture(f.Canvas(), texture, 0.0);
    const CFilterPreview* preview = f.Canvas()->GetView()->GetFilterPreview();
    // One entry although the document has two layers: the fill previews the current layer only.
    ASSERT_EQ(1, preview->GetCount());
    const CImageTile32* copy = preview->GetEntry(0).m_image32;
    ASSERT_NE(nullptr, copy);
    // The level-2 texture is 16 texels wide: the reduced copy repeats it.
    int32_t red = 0;
    int32_t blue = 0;
    for (int32_t x = 0; x < 64; ++x) {
        const uint32_t v = copy->GetPixel(x, 10).m_v;
        // Each comparison adds 0 or 1. The 64 columns hold four repeats of 8 red and 8 blue
        // texels, so 32 of each leaves no room for a blended colour.
        red += v == kRed.m_v;
        blue += v == kBlue.m_v;
    }
    EXPECT_EQ(32, red) << blue;
    EXPECT_EQ(32, blue);
    EXPECT_EQ("", LineDiff(before, Fingerprint(*f.Doc())));
    EXPECT_EQ(0, f.UndoIndex());
}

// 1/1000 lies between 1/1024 and 1/512 and takes level 9. A zoom of 1/1024 would need level 10,
// which is not offered, so the answer is -1.
TEST(FilterTextureOps, NoPreviewLevelBelowTheLastReduction)
{
    EXPECT_EQ(-1, TViewMipChoice(1.0 / 1024).m_level);
    EXPECT_EQ(9, TViewMipChoice(1.0 / 1000).m_level);
}

} // namespace
} // namespace vask
