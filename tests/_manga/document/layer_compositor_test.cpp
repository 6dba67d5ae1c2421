/*
 * Renders single 128-row bands of small documents and checks how layers combine: clip groups, mask
 * and stencil layers, folders, layer masks, blend modes, halftones and forced colours. Many tests
 * compare two renders that must agree, such as a 32-bit band with a 64-bit one, a shifted tile
 * with the full band, or absent tiles with filled ones. A band's row 0 is document row band x 128,
 * and the shift is added to document columns, so -128 brings column 128 to the left edge. Tests
 * that need the layers' own alpha set the background to 0, as the default is opaque white.
 */
#include "_manga/document/layer_compositor.h"

#include "_manga/document/manga_doc.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/vector_object.h"
#include "_manga/pixel/blend.h"
#include "tests/support/layer_stack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vask {
namespace {

const uint32_t kBandRed = 0xFFFF0000u;
const uint32_t kBandBlue = 0xFF0000FFu;
const uint32_t kBandBlack = 0xFF000000u;
const uint32_t kBandWhite = 0xFFFFFFFFu;

CImage32 RenderBand32(CMangaDoc& doc, int32_t band, int32_t width = 128, int32_t xShift = 0)
{
    CImage32 image(width, 128);
    TRenderParam param;
    doc.GetCompositor()->RenderBand(&image, nullptr, &param, band, xShift);
    return image;
}

// Sizes are compared first, so the loops never read outside the second image.
bool SamePixels(const CImage32& a, const CImage32& b)
{
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
        return false;
    for (int32_t y = 0; y < a.GetHeight(); ++y)
        for (int32_t x = 0; x < a.GetWidth(); ++x)
            if (a.GetPixel(x, y).m_v != b.GetPixel(x, y).m_v)
                return false;
    return true;
}

TEST(LayerCompositor, EmptyStackGivesTheBackgroundAtBothDepths)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    doc.Clear(128, 128);
    CImage32 band32(128, 128);
    CImage64 band64(128, 128);
    TRenderParam param;
    param.m_background = 0x80112233u;
    doc.GetCompositor()->RenderBand(&band32, &band64, &param, 0, 0);
    EXPECT_TRUE(band32.IsFilledWith(TPixel32{0x80112233u}));
    const TPixel64 p = band64.GetPixel(127, 127);
    // An 8-bit channel widens to 16 bits by the factor 257, which repeats the byte: 0x80 becomes
    // 0x8080 and 0xFF becomes 0xFFFF.
    EXPECT_EQ(p.m_a, 0x80 * 257);
    EXPECT_EQ(p.m_r, 0x11 * 257);
    EXPECT_EQ(p.m_g, 0x22 * 257);
    EXPECT_EQ(p.m_b, 0x33 * 257);
}

TEST(LayerCompositor, ThreadIndexOutsideTheSlotsRendersNothing)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 128, 128, {{1, -1, 4}});
    CImage32 band(128, 128);
    band.Fill(TPixel32{0x12345678u});
    TRenderParam param;
    // These indices must leave the band exactly as it was, whereas 15 is the highest one that
    // renders. The empty layer then shows white, which also proves that a render replaces the
    // image's old pixels instead of drawing over them.
    for (int32_t thread : {-2, 16}) {
        doc.GetCompositor()->RenderBand(&band, nullptr, &param, 0, 0, thread);
        EXPECT_TRUE(band.IsFilledWith(TPixel32{0x12345678u})) << thread;
    }
    doc.GetCompositor()->RenderBand(&band, nullptr, &param, 0, 0, 15);
    EXPECT_TRUE(band.IsFilledWith(TPixel32{kBandWhite}));
}

// Bottom to top: base red in columns 0..63, clip1 blue everywhere, clip2.
class ClipGroup : public ::testing::Test {
protected:
    // Layer 2 clips too but has no pixels, so the group looks the same with or without it until a
    // test draws on it.
    ClipGroup() : m_doc(nullptr, nullptr, nullptr, nullptr)
    {
        BuildSizedDoc(m_doc, 128, 128, {{1, -1, 4}, {2, -1, 4}, {3, -1, 4}});
        FillLayerRect32(*m_doc.GetLayer(0), 0, 0, 64, 128, kBandRed);
        FillLayerRect32(*m_doc.GetLayer(1), 0, 0, 128, 128, kBandBlue);
        m_doc.GetLayer(1)->SetClipping(true);
        m_doc.GetLayer(2)->SetClipping(true);
    }
    CMangaDoc m_doc;
};

TEST_F(ClipGroup, HiddenTopClippingLayerKeepsItsGroup)
{
    // Hiding the last layer of the group must not stop the group from being drawn: blue still
    // shows where the base has pixels, and column 100, outside the base, stays white.
    m_doc.GetLayer(2)->SetVisible(false);
    const CImage32 band = RenderBand32(m_doc, 0);
    EXPECT_EQ(band.GetPixel(10, 10).m_v, kBandBlue);
    EXPECT_EQ(band.GetPixel(100, 10).m_v, kBandWhite);
}

TEST_F(ClipGroup, HiddenBaseDrawsNothing)
{
    // The clipping layers are still visible, but without a drawn base they have nothing to be cut
    // to, so the blue must vanish too.
    m_doc.GetLayer(0)->SetVisible(false);
    EXPECT_TRUE(RenderBand32(m_doc, 0).IsFilledWith(TPixel32{kBandWhite}));
}

TEST_F(ClipGroup, ClippingLayerWithoutBaseDrawsNothing)
{
    // Now the lowest layer clips as well, so the stack has no base at all.
    m_doc.GetLayer(0)->SetClipping(true);
    EXPECT_TRUE(RenderBand32(m_doc, 0).IsFilledWith(TPixel32{kBandWhite}));
}

TEST_F(ClipGroup, MaskLayerErasesTheGroup)
{
    // Layer 2 leaves the clip group and becomes a mask over it. Its black columns 0 to 31 erase
    // base and clipping layer together, which lets the white background through, and column 40
    // keeps its blue.
    m_doc.GetLayer(2)->SetClipping(false);
    m_doc.GetLayer(2)->SetMasking(true);
    FillLayerRect32(*m_doc.GetLayer(2), 0, 0, 32, 128, kBandBlack);
    const CImage32 band = RenderBand32(m_doc, 0);
    EXPECT_EQ(band.GetPixel(10, 10).m_v, kBandWhite);
    EXPECT_EQ(band.GetPixel(40, 10).m_v, kBandBlue);
}

// A 32-bit mask or stencil layer erases its group alike in both bands: the
// 64-bit band, reduced to its high bytes, is the 32-bit band; the pixels a
// mask leaves empty (a stencil: full) leave the group.
TEST_F(ClipGroup, MaskLayerErasesAlikeAtBothDepths)
{
    m_doc.GetLayer(2)->SetClipping(false);
    m_doc.GetLayer(2)->SetMasking(true);
    // Four stripes of 16 columns with alpha 0, 85, 170 and 255, so that partial erasing is
    // compared as well as the two extremes.
    for (int32_t i = 0; i < 4; ++i)
        FillLayerRect32(*m_doc.GetLayer(2), i * 16, 0, 16, 128, uint32_t(i * 85) << 24);
    // The loop number holds two choices: test / 2 is the type (0 mask, 1 stencil) and test % 2 the
    // opacity (255 or 200). Test 3, for example, is a stencil at 200.
    for (int32_t test = 0; test < 4; ++test) {
        const int32_t opacity = test % 2 == 0 ? 255 : 200;
        m_doc.GetLayer(2)->SetMaskingType(test / 2);
        m_doc.GetLayer(2)->SetAlpha(static_cast<uint8_t>(opacity));
        CImage32 band32(128, 128);
        CImage64 band64(128, 128);
        TRenderParam param;
        m_doc.GetCompositor()->RenderBand(&band32, &band64, &param, 0, 0);
        // Column 5 lies in the stripe with alpha 0, which a mask leaves alone, and column 53 in
        // the one with alpha 255, which a stencil leaves alone. That must hold at opacity 200 too.
        EXPECT_EQ(band32.GetPixel(test < 2 ? 5 : 53, 5).m_v, kBandBlue) << test;
        for (int32_t x = 0; x < 128; ++x) {
            const TPixel64 p = band64.GetPixel(x, 7);
            const uint32_t high = uint32_t(p.m_a >> 8) << 24 | uint32_t(p.m_r >> 8) << 16 |
                                  uint32_t(p.m_g >> 8) << 8 | uint32_t(p.m_b >> 8);
            ASSERT_EQ(high, band32.GetPixel(x, 7).m_v) << test << " " << x;
        }
    }
}

// The base's clip image holds the band of the pass that started the group;
// a group whose base is left out of a pass (here: outside the rendered
// folder) draws nothing rather than another pass's pixels.
TEST(LayerCompositor, ClipGroupHoldsOnlyTheBandItsBaseStarted)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    // Base B red; isolated clipping folder C holding isolated folder F with a blue layer.
    BuildSizedDoc(doc, 128, 256, {{1, -1, 4}, {4, 3, 4}, {3, 2, 6}, {2, -1, 6}});
    FillLayerRect32(*doc.GetLayer(0), 0, 0, 64, 256, kBandRed);
    FillLayerRect32(*doc.GetLayer(1), 32, 0, 64, 256, kBandBlue);
    doc.GetLayer(2)->SetMode(1);
    doc.GetLayer(3)->SetMode(1);
    doc.GetLayer(3)->SetClipping(true);
    doc.UpdatePassThroughChains(false);
    CImage32 band(128, 128);
    TRenderParam param;
    doc.GetCompositor()->RenderBand(&band, nullptr, &param, 1, 0);
    // Red covers columns 0 to 63 and blue 32 to 95, so column 40 has both and shows the clipped
    // blue, while column 10 has only the base.
    EXPECT_EQ(band.GetPixel(40, 0).m_v, kBandBlue);
    EXPECT_EQ(band.GetPixel(10, 0).m_v, kBandRed);
    // The rectangle is in document coordinates: band 1 starts at row 128.
    const TRect* held = doc.GetLayer(0)->GetClipRect(-1);
    EXPECT_EQ(held->x, 0);
    EXPECT_EQ(held->y, 128);
    EXPECT_EQ(held->w, 128);
    EXPECT_EQ(held->h, 128);
    // On a transparent background even a faint leftover of the first pass would show.
    param.m_background = 0;
    // Only folder F, id 3, is rendered now. Its parent C clips to base B, but B is outside this
    // folder and starts no group in this pass, so the blue must not appear either.
    param.m_folderId = 3;
    doc.GetCompositor()->RenderBand(&band, nullptr, &param, 1, 0);
    EXPECT_TRUE(band.IsFilledWith(TPixel32{0}));
    EXPECT_TRUE(doc.GetLayer(0)->GetClipRect(0)->IsEmpty());
}

// One black layer at opacity 128 at the top level: what a folder at 128 must give.
CImage32 HalfBlackReference()
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 128, 128, {{1, -1, 4}});
    FillLayerRect32(*doc.GetLayer(0), 0, 0, 128, 128, kBandBlack);
    doc.GetLayer(0)->SetAlpha(128);
    return RenderBand32(doc, 0);
}

TEST(LayerCompositor, PassThroughFolderScalesItsLayersOpacity)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 128, 128, {{1, 9, 4}, {9, -1, 6}});
    FillLayerRect32(*doc.GetLayer(0), 0, 0, 128, 128, kBandBlack);
    doc.GetLayer(1)->SetMode(0);
    // The folder has no surface of its own in this mode. Its 128 is applied to the opaque layer
    // inside, which must then match a top-level layer at 128 to the last bit.
    doc.GetLayer(1)->SetAlpha(128);
    const CImage32 band = RenderBand32(doc, 0);
    EXPECT_TRUE(SamePixels(band, HalfBlackReference()));
    // Guards against two plain white bands passing as equal.
    EXPECT_NE(band.GetPixel(0, 0).m_v, kBandWhite);
}

TEST(LayerCompositor, IsolatedFolderDrawsItsContentsAsOneSurface)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 128, 128, {{1, 9, 4}, {2, 9, 4}, {9, -1, 6}});
    FillLayerRect32(*doc.GetLayer(0), 0, 0, 128, 128, kBandBlack);
    FillLayerRect32(*doc.GetLayer(1), 0, 0, 128, 128, kBandBlack);
    doc.GetLayer(2)->SetMode(1);
    // The two black layers merge into one opaque surface before the 128 is applied, once, leaving
    // white at about 127. Applying it to each layer in turn would darken the band twice, to about
    // 63.
    doc.GetLayer(2)->SetAlpha(128);
    EXPECT_TRUE(SamePixels(RenderBand32(doc, 0), HalfBlackReference()));

    doc.GetLayer(2)->SetVisible(false);
    EXPECT_TRUE(RenderBand32(doc, 0).IsFilledWith(TPixel32{kBandWhite}));
}

TEST(LayerCompositor, AddWithLumiIsAdd2)
{
    auto render = [](int32_t mode, bool lumi) {
        CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
        BuildSizedDoc(doc, 128, 128, {{1, -1, 4}, {2, -1, 4}});
        // Half-covered sums that saturate: add mixes toward the clipped sum, add2 adds the weighted source.
        FillLayerRect32(*doc.GetLayer(0), 0, 0, 128, 128, 0xFFC0C0C0u);
        // 192 + 128 clips to 255. Add goes half of the way there, to about 224, while add2 adds
        // half of 128 and reaches 256, clipped to 255. With smaller values the two modes could
        // give the same result.
        FillLayerRect32(*doc.GetLayer(1), 0, 0, 128, 128, 0x80808080u);
        doc.GetLayer(1)->SetMode(mode);
        doc.GetLayer(1)->GetProp().m_lumi = lumi ? 1 : 0;
        CImage32 band(128, 128);
        TRenderParam param;
        param.m_background = 0;
        doc.GetCompositor()->RenderBand(&band, nullptr, &param, 0, 0);
        return band;
    };
    EXPECT_TRUE(SamePixels(render(3, true), render(4, false)));
    // Without the flag the two modes differ, so the equality above is the flag's doing.
    EXPECT_FALSE(SamePixels(render(3, false), render(4, false)));
}

TEST(LayerCompositor, GreyLayerDrawsItsHalftoneDotsUnlessAsked)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 128, 128, {{1, -1, 2}});
    CMangaLayer& grey = *doc.GetLayer(0);
    // With a halftone type set, the layer is drawn from its one-bit dots instead of its grey
    // values. Each image gets a pixel at a place of its own, so the band tells which one was read,
    // and m_noHalftone swaps the outcome.
    grey.GetProp().m_halftoneType = 1;
    grey.m_image1.SetPixel(5, 5, TPixel1{1});
    grey.m_image8.SetPixel(9, 9, TPixel8{255});
    CImage32 band(128, 128);
    TRenderParam param;
    doc.GetCompositor()->RenderBand(&band, nullptr, &param, 0, 0);
    EXPECT_EQ(band.GetPixel(5, 5).m_v, kBandBlack);
    EXPECT_EQ(band.GetPixel(9, 9).m_v, kBandWhite);

    param.m_noHalftone = 1;
    doc.GetCompositor()->RenderBand(&band, nullptr, &param, 0, 0);
    EXPECT_EQ(band.GetPixel(5, 5).m_v, kBandWhite);
    EXPECT_EQ(band.GetPixel(9, 9).m_v, kBandBlack);
}

TEST(LayerCompositor, SixteenBitGreyDrawsAsTheHighBytes)
{
    auto render = [](int32_t kind) {
        CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
        BuildSizedDoc(doc, 256, 256, {{1, -1, kind}});
        CMangaLayer& grey = *doc.GetLayer(0);
        // Row offset 130 puts layer row i at row i + 2 of band 1, so the pixel with i = 20 is
        // found at (23, 22).
        grey.SetOfs(3, 130);
        for (int32_t i = 0; i < 40; ++i) {
            // The low byte is full on purpose: if it were rounded into the value instead of
            // dropped, the band would differ from the 8-bit one. The largest high byte is 39 x 6 =
            // 234, so nothing overflows.
            if (kind == 3)
                grey.m_image16.SetPixel(i, i, TPixel16{static_cast<uint16_t>((i * 6) << 8 | 0xFF)});
            else
                grey.m_image8.SetPixel(i, i, TPixel8{static_cast<uint8_t>(i * 6)});
        }
        return RenderBand32(doc, 1, 256);
    };
    const CImage32 deep = render(3);
    EXPECT_TRUE(SamePixels(deep, render(2)));
    EXPECT_NE(deep.GetPixel(3 + 20, 20 + 2).m_v, kBandWhite);
}

// A shifted 128 x 128 band is that part of the full-width band, masks and
// vector layers included.
TEST(LayerCompositor, ShiftedTileEqualsThePartOfTheFullBand)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 384, 256, {{1, 9, 4}, {2, 9, 4}, {9, -1, 6}, {3, -1, 4}, {4, -1, 7}});
    FillLayerRect32(*doc.GetLayer(0), 100, 100, 200, 100, kBandRed);
    FillLayerRect32(*doc.GetLayer(1), 150, 120, 200, 100, 0xC00000FFu);
    doc.GetLayer(1)->SetMode(2);
    doc.GetLayer(2)->SetMode(0);
    doc.GetLayer(2)->SetAlpha(200);
    FillLayerRect32(*doc.GetLayer(3), 0, 140, 384, 20, 0x8000FF00u);
    doc.GetLayer(3)->SetOfs(7, -3);
    // Masks go on the first layer and on the folder, in one column per row that steps right and
    // starts again after nine rows: 130 to 138 for the layer, 170 to 178 for the folder. A mask
    // read without the shift would then miss in the tile.
    for (int32_t i : {0, 2}) {
        CMangaLayer& layer = *doc.GetLayer(i);
        layer.CreateMask();
        for (int32_t y = 0; y < 256; ++y)
            layer.GetMask()->m_image.SetPixel(130 + i * 20 + (y % 9), y, TPixel16{0xFFFF});
    }
    doc.GetLayer(4)->SetAa(1);
    // The smoothed rectangle runs from x = 120.5 to 220.8, across the tile's left edge at 128, and
    // its fractional sides give partly covered pixels that must not change with the shift.
    doc.InsertVectorObject(doc.GetLayer(4), 0)->SetRect(120.5, 170.25, 100.3, 40.6);
    doc.UpdatePassThroughChains(false);
    const CImage32 full = RenderBand32(doc, 1, 384);
    const CImage32 tile = RenderBand32(doc, 1, 128, -128);
    for (int32_t y = 0; y < 128; ++y)
        for (int32_t x = 0; x < 128; ++x)
            ASSERT_EQ(tile.GetPixel(x, y).m_v, full.GetPixel(x + 128, y).m_v) << x << "," << y;
    // Row 135: the layer's mask clears column 130, the folder's column 170.
    EXPECT_EQ(full.GetPixel(130, 7).m_v, kBandWhite);
    EXPECT_EQ(full.GetPixel(170, 7).m_v, kBandWhite);
    // One column further right neither mask has a set pixel in this row, so the red shows again.
    EXPECT_NE(full.GetPixel(131, 7).m_v, kBandWhite);
    EXPECT_NE(full.GetPixel(171, 7).m_v, kBandWhite);
}

// The layer mask's high byte q thins the alpha: 255 - (t + (t >> 8)) >> 8
// with t = q x 255 + 1; the low byte plays no part.
TEST(LayerCompositor, LayerMaskThinsByItsHighByte)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 128, 128, {{1, -1, 4}});
    FillLayerRect32(*doc.GetLayer(0), 0, 0, 4, 1, kBandRed);
    doc.GetLayer(0)->CreateMask();
    // The first value has a zero high byte and a full low one, so it must change nothing. For
    // 0x40FF, q = 64 gives t = 16321, t + 63 = 16384, 16384 >> 8 = 64 and an alpha of 255 - 64 =
    // 0xBF.
    const uint16_t masks[] = {0x00FF, 0x01FF, 0x40FF, 0xFF00};
    for (int32_t x = 0; x < 4; ++x)
        doc.GetLayer(0)->GetMask()->m_image.SetPixel(x, 0, TPixel16{masks[x]});
    TRenderParam param;
    param.m_background = 0;
    CImage32 band(128, 128);
    doc.GetCompositor()->RenderBand(&band, nullptr, &param, 0, 0);
    EXPECT_EQ(band.GetPixel(0, 0).m_v, kBandRed);
    EXPECT_EQ(band.GetPixel(1, 0).m_v, 0xFEFF0000u);
    EXPECT_EQ(band.GetPixel(2, 0).m_v, 0xBFFF0000u);
    // Only the alpha is compared, as the colour of a fully transparent pixel does not matter here.
    EXPECT_EQ(band.GetPixel(3, 0).m_v >> 24, 0u);
}

// Absent tiles of a layer are left out of the draw; an image whose every
// tile is present (the absent ones filled with their values) must give the
// same band in every mode and route, from 32-bit, grey and one-bit layers,
// at both depths.
template <class TTiled>
void MakeEveryTilePresent(TTiled& image)
{
    // GetTileForWrite is called only for its side effect of creating the tile, and the pointer it
    // returns is dropped.
    for (int32_t row = 0; row < image.m_tilesY; ++row)
        for (int32_t column = 0; column < image.m_tilesX; ++column)
            image.GetTileForWrite(column, row);
}

bool SamePixels64(const CImage64& a, const CImage64& b)
{
    // Compares row by row, 8 bytes for the four 16-bit channels of a pixel, so bytes past the
    // width play no part. Sizes are not checked here: both images must have the same one.
    for (int32_t y = 0; y < a.GetHeight(); ++y)
        if (std::memcmp(a.RowPtrConst(0, y, 0), b.RowPtrConst(0, y, 0), size_t(a.GetWidth()) * 8) != 0)
            return false;
    return true;
}

TEST(LayerCompositor, AbsentTilesDrawAsTheirValues)
{
    for (int32_t kind : {4, 2, 1}) {
        CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
        BuildSizedDoc(doc, 512, 384, {{1, -1, 4}, {2, -1, kind}});
        CMangaLayer& layer = *doc.GetLayer(1);
        for (int32_t y = 0; y < 384; ++y) {
            for (int32_t x = 0; x < 512; ++x) {
                // The multiplication and the shift bind tighter than the |, so the scrambled
                // number fills the 24 colour bits and the alpha stays 0xFF. This gives the blend
                // modes a varied, opaque backdrop.
                doc.GetLayer(0)->m_image32.SetPixel(
                    x, y, TPixel32{0xFF000000u | static_cast<uint32_t>(x * 131 + y * 7919) * 2654435761u >> 8});
                // Only tiles (1, 1) and (3, 1) get pixels. The others stay absent, so the draw
                // meets changes between present and absent tiles.
                if ((x >> 7) % 2 == 0 || (y >> 7) != 1)
                    continue;
                const uint32_t v = static_cast<uint32_t>(x * 31 + y * 17) * 2246822519u;
                // The same noise goes into the three images, and the layer's kind decides which of
                // them is drawn.
                layer.m_image32.SetPixel(x, y, TPixel32{v});
                layer.m_image8.SetPixel(x, y, TPixel8{static_cast<uint8_t>(v >> 24)});
                layer.m_image1.SetPixel(x, y, TPixel1{static_cast<uint8_t>(v >> 31)});
            }
        }
        // A tile with one uniform value but no pixels of its own, the second form of absent tile.
        // At row offset -21 it starts at document row 235 and so fills the last 21 rows of band 1.
        layer.m_image32.FillTile(2, 2, TPixel32{0x80FF8040u});
        layer.m_image8.FillTile(2, 2, TPixel8{0x80});
        layer.SetColor(0xFF3060C0u);
        // Neither this offset nor the shift of -3 is a multiple of 128, so layer tiles and band
        // edges do not line up.
        layer.SetOfs(37, -21);
        // Route 0 draws normally at opacity 200, 1 as a clipping layer, 2 as a mask and 3 as a
        // stencil, the last three at full opacity.
        for (int32_t route = 0; route < 4; ++route) {
            for (int32_t mode = BLEND_NORMAL; mode < BLEND_MODE_COUNT; ++mode) {
                layer.SetMode(mode);
                layer.SetAlpha(route == 0 ? 200 : 255);
                layer.SetClipping(route == 1);
                layer.SetMasking(route >= 2);
                layer.SetMaskingType(route == 3 ? 1 : 0);
                const auto render = [&doc](CImage32& band32, CImage64& band64) {
                    TRenderParam param;
                    doc.GetCompositor()->RenderBand(&band32, &band64, &param, 1, -3);
                };
                CImage32 left32(500, 128);
                CImage64 left64(500, 128);
                render(left32, left64);
                // The images are saved before their tiles are filled in and put back after the
                // second render. Otherwise, from the next mode on, both renders would see present
                // tiles and the comparison would prove nothing.
                CImageTile32 saved32(layer.m_image32);
                CImageTile8 saved8(layer.m_image8);
                CImageTile1 saved1(layer.m_image1);
                MakeEveryTilePresent(layer.m_image32);
                MakeEveryTilePresent(layer.m_image8);
                MakeEveryTilePresent(layer.m_image1);
                CImage32 whole32(500, 128);
                CImage64 whole64(500, 128);
                render(whole32, whole64);
                layer.m_image32.Copy(saved32);
                layer.m_image8.Copy(saved8);
                layer.m_image1.Copy(saved1);
                ASSERT_TRUE(SamePixels(left32, whole32)) << kind << " " << route << " " << mode;
                ASSERT_TRUE(SamePixels64(left64, whole64)) << kind << " " << route << " " << mode;
            }
        }
    }
}

// A layer shifted left ends at its own right edge, whether its last tile
// column is a uniform value or a present tile, both of which hold that
// value past the edge too.
TEST(LayerCompositor, ShiftedLayerEndsAtItsEdgeTile)
{
    const uint32_t green = 0xFF00FF00u;
    for (bool present : {false, true}) {
        CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
        BuildSizedDoc(doc, 300, 128, {{1, -1, 4}});
        CMangaLayer& layer = *doc.GetLayer(0);
        // A 300-wide image has three tile columns, and the last one uses 44 of its 128 columns.
        // FillTile sets the value for the whole tile, so green also lies beyond the image's edge.
        layer.m_image32.FillTile(2, 0, TPixel32{green});
        if (present)
            layer.m_image32.GetTileForWrite(2, 0);
        // Layer columns 256 to 299 land on 156 to 199. Column 200 would be green if the draw ran
        // on into the rest of the tile.
        layer.SetOfs(-100, 0);
        const CImage32 band = RenderBand32(doc, 0, 300);
        for (int32_t y : {0, 127}) {
            EXPECT_EQ(band.GetPixel(155, y).m_v, kBandWhite) << present;
            EXPECT_EQ(band.GetPixel(156, y).m_v, green) << present;
            EXPECT_EQ(band.GetPixel(199, y).m_v, green) << present;
            EXPECT_EQ(band.GetPixel(200, y).m_v, kBandWhite) << present;
        }
    }
}

TEST(LayerCompositor, ForcedColoursOfGreyLayers)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 128, 128, {{1, -1, 2}});
    doc.GetLayer(0)->SetColor(0xFFE0C0A0u);
    doc.GetLayer(0)->m_image8.SetPixel(3, 3, TPixel8{255});
    // Forcing mono turns this light colour white, and forcing black wins whether mono is set or
    // not. The grey value 255 gives full coverage, so the pixel is exactly the chosen colour, and
    // the transparent background cannot be mistaken for the white.
    const struct {
        uint8_t mono;
        uint8_t black;
        uint32_t expected;
    } cases[] = {{0, 0, 0xFFE0C0A0u}, {1, 0, kBandWhite}, {1, 1, kBandBlack}, {0, 1, kBandBlack}};
    for (const auto& c : cases) {
        TRenderParam param;
        param.m_background = 0;
        param.m_forceMono = c.mono;
        param.m_forceBlack = c.black;
        CImage32 band(128, 128);
        doc.GetCompositor()->RenderBand(&band, nullptr, &param, 0, 0);
        EXPECT_EQ(band.GetPixel(3, 3).m_v, c.expected) << int(c.mono) << int(c.black);
    }
}

TEST(LayerCompositor, FlatImagesAtBothDepthsHoldEveryBand)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 130, 300, {{1, -1, 4}});
    // The very last pixel: it lies in the third band, which has 44 rows, and in the second tile
    // column, which has two pixels. Images that are no multiple of 128 must still be filled to the
    // corner.
    FillLayerRect32(*doc.GetLayer(0), 129, 299, 1, 1, kBandRed);
    TRenderParam param;
    CImage32 image32(130, 300);
    CImage64 image64(130, 300);
    EXPECT_EQ(doc.GetCompositor()->RenderImage32(image32, &param, nullptr), 1);
    EXPECT_EQ(doc.GetCompositor()->RenderImage64(image64, &param, nullptr), 1);
    EXPECT_EQ(image32.GetPixel(129, 299).m_v, kBandRed);
    EXPECT_EQ(image32.GetPixel(0, 0).m_v, kBandWhite);
    EXPECT_EQ(image64.GetPixel(129, 299).m_r, 0xFFFF);
    EXPECT_EQ(image64.GetPixel(129, 299).m_g, 0);
}

TEST(LayerCompositor, BandsOfBothDepthsHoldVectorLayers)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 256, 256, {{1, -1, 7}});
    CVectorObject* object = doc.InsertVectorObject(doc.GetLayer(0), 0);
    // Stops the test here on null, since the next line uses the pointer.
    ASSERT_NE(object, nullptr);
    object->SetRect(140, 150, 20, 10);
    TRenderParam param;
    param.m_background = 0;
    CImage32 band32(128, 128);
    CImage64 band64(128, 128);
    // Band 1 with shift -128 takes 128 from both coordinates, so the rectangle covers columns 12
    // to 31 and rows 22 to 31. Pixel (15, 25) is inside it and (5, 5) outside.
    doc.GetCompositor()->RenderBand(&band32, &band64, &param, 1, -128);
    EXPECT_NE(band32.GetPixel(15, 25).m_v, 0u);
    EXPECT_EQ(band64.GetPixel(15, 25).m_a, (band32.GetPixel(15, 25).m_v >> 24) * 257);
    EXPECT_EQ(band32.GetPixel(5, 5).m_v, 0u);
}

} // namespace
} // namespace vask
