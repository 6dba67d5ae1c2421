/*
 * Tests the commands that fold layers together: Merge Down, Merge Folder, Merge Selected and
 * Cancel Folder. Many cases compose the page, run the command, compose again and compare, so the
 * rule under test is that the picture stays the same while the stack shrinks. Others set single
 * pixels and read them back from the merged layer, or check its id, place, parent and flags. The
 * two broad tests run the same check over the lower and upper kinds, clipping, masking and opacity
 * that MergeCases supplies. Kinds 5, 4, 3, 2 and 1 are the 64-, 32-, 16-, 8- and 1-bit layers, and
 * 6 is a folder.
 */
#include "_manga/document/manga_doc.h"

#include "_manga/document/layer_compositor.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/material_list.h"
#include "tests/support/layer_stack.h"
#include "tests/support/merge_page.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>


namespace vask {
namespace {

// Pixels are laid out alpha, red, green, blue from the top byte down, so both colours are fully
// opaque.
const uint32_t kMergeBlue = 0xFF0000FFu;
const uint32_t kMergeBlack = 0xFF000000u;

// Two layers, the lower of kind lower and the upper of kind upper, 64 x 64,
// the upper one current.
void BuildPair(CMangaDoc& doc, int32_t lower, int32_t upper)
{
    BuildSizedDoc(doc, 64, 64, {{1, -1, lower}, {2, -1, upper}});
    // Mode 1 on both layers keeps blend modes out of the result, so the tests see just the effect
    // under test.
    doc.GetLayer(0)->SetMode(1);
    doc.GetLayer(1)->SetMode(1);
    doc.SetCurrentLayer(1);
    // Building the pair may count as a change. Clearing the flag here lets a later IsModified
    // check speak for the merge alone.
    doc.ClearModified();
}

TEST(MangaDocMerge, TextIsRasterisedAtItsOffset)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 100, 80, {{1, -1, 4}, {2, -1, 8}});
    CMangaLayer& text = *doc.GetLayer(1);
    // The text image is 10 x 10 with its own offset. Pixel (2, 3) lies on the page at (42, 28),
    // and less the lower layer's offset (10, 5) that is (32, 23), where it must land.
    text.m_image32.Resize(10, 10);
    text.m_image32.SetPixel(2, 3, TPixel32{kMergeBlue});
    text.GetText().SetOfs(40, 25);
    doc.GetLayer(0)->SetOfs(10, 5);
    doc.MergeDown(1);
    ASSERT_EQ(1, doc.GetLayerCount());
    EXPECT_EQ(kMergeBlue, doc.GetLayer(0)->m_image32.GetPixel(32, 23).m_v);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(0, doc.GetCurrentIndex());
}

// A panel whose tiles an undo step or a cancelled drag dropped still merges
// its border into the lower layer.
TEST(MangaDocMerge, DroppedPanelTilesMergeTheirBorder)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildPair(doc, 4, 4);
    CMaterialList& list = doc.GetLayer(1)->GetMaterials();
    TMaterialParam frame;
    frame.SetFrameRect(10, 10, 50, 50, 3);
    frame.m_frameColor = TPixel32{kMergeBlue};
    list.Add(frame, true, true);
    // With the tiles dropped, the merge has to draw the panel again from its parameters. Pixel
    // (11, 30) lies on the 3-wide border, and (30, 30) lies inside the frame and stays empty.
    list.ClearTiles();
    doc.MergeDown(1);
    ASSERT_EQ(1, doc.GetLayerCount());
    EXPECT_EQ(kMergeBlue, doc.GetLayer(0)->m_image32.GetPixel(11, 30).m_v);
    EXPECT_EQ(0u, doc.GetLayer(0)->m_image32.GetPixel(30, 30).m_v);
}

TEST(MangaDocMerge, ColourOntoGreyByDarknessAndOntoOneBitByOr)
{
    CMangaDoc grey(nullptr, nullptr, nullptr, nullptr);
    BuildPair(grey, 2, 4);
    // An 8-bit layer stores darkness, so opaque black becomes 255, and opaque white becomes 0
    // although it covers the pixel.
    grey.GetLayer(1)->m_image32.SetPixel(3, 3, TPixel32{kMergeBlack});
    grey.GetLayer(1)->m_image32.SetPixel(4, 3, TPixel32{0xFFFFFFFFu});
    grey.MergeDown(1);
    ASSERT_EQ(1, grey.GetLayerCount());
    EXPECT_EQ(255, grey.GetLayer(0)->m_image8.GetPixel(3, 3).m_v);
    EXPECT_EQ(0, grey.GetLayer(0)->m_image8.GetPixel(4, 3).m_v);

    CMangaDoc bits(nullptr, nullptr, nullptr, nullptr);
    BuildPair(bits, 1, 4);
    // This bit has nothing above it and must survive the merge; the black pixel at (5, 5) is added
    // to it.
    bits.GetLayer(0)->m_image1.SetPixel(1, 1, TPixel1{1});
    bits.GetLayer(1)->m_image32.SetPixel(5, 5, TPixel32{kMergeBlack});
    bits.MergeDown(1);
    ASSERT_EQ(1, bits.GetLayerCount());
    EXPECT_EQ(1, bits.GetLayer(0)->m_image1.GetPixel(1, 1).m_v);
    EXPECT_EQ(1, bits.GetLayer(0)->m_image1.GetPixel(5, 5).m_v);
    EXPECT_EQ(0, bits.GetLayer(0)->m_image1.GetPixel(6, 5).m_v);
}

// A clipping layer keeps the lower layer's alpha unless the lower layer
// clips too: then it blends plainly.
TEST(MangaDocMerge, ClippingOntoClippingBlendsPlainly)
{
    for (const bool lowerClips : {false, true}) {
        CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
        BuildPair(doc, 4, 4);
        doc.GetLayer(0)->SetClipping(lowerClips);
        doc.GetLayer(1)->SetClipping(true);
        // The lower layer is empty, so its alpha at (7, 7) is 0. A clip to it removes the blue
        // pixel, and a plain blend keeps it.
        doc.GetLayer(1)->m_image32.SetPixel(7, 7, TPixel32{kMergeBlue});
        doc.MergeDown(1);
        EXPECT_EQ(lowerClips ? kMergeBlue : 0u, doc.GetLayer(0)->m_image32.GetPixel(7, 7).m_v) << lowerClips;
    }
}

// A clipping colour layer merged down onto every depth shows what the two
// showed before: its ink where the base has ink, nothing where it has none.
TEST(MangaDocMerge, AClippingLayerKeepsItsClipOnEveryDepth)
{
    for (const int32_t lowerKind : {5, 4, 2, 1}) {
        SCOPED_TRACE(lowerKind);
        CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
        BuildPair(doc, lowerKind, 4);
        CMangaLayer& lower = *doc.GetLayer(0);
        // The base covers x 0..19 and the upper ink x 10..39, with an alpha of 0xDF so that
        // partial cover is tested too. The columns compared at the end are base alone (5), both
        // (15), clipped ink (30) and bare page (50).
        const TRect base(0, 0, 20, 64);
        if (lowerKind == 5)
            Paint(lower.m_image64, base, TPixel64{0, 0, 0, 0xFFFF});
        else if (lowerKind == 4)
            Paint(lower.m_image32, base, TPixel32{kMergeBlack});
        else if (lowerKind == 2)
            Paint(lower.m_image8, base, TPixel8{255});
        else
            Paint(lower.m_image1, base, TPixel1{1});
        lower.UpdateAll();
        CMangaLayer& upper = *doc.GetLayer(1);
        upper.SetClipping(true);
        Paint(upper.m_image32, TRect(10, 0, 30, 64), TPixel32{0xDF000000u});
        upper.UpdateAll();
        // Taken before the merge, since MergeDown changes the lower layer in place and removes the
        // upper one.
        const CImage32 before = ComposePage32(doc);
        // The clip hides the upper layer's ink outside the base: the background shows.
        ASSERT_EQ(before.GetPixel(50, 5).m_v, before.GetPixel(30, 5).m_v);
        doc.MergeDown(1);
        ASSERT_EQ(1, doc.GetLayerCount());
        const CImage32 after = ComposePage32(doc);
        for (const int32_t x : {5, 15, 30, 50})
            EXPECT_EQ(before.GetPixel(x, 5).m_v, after.GetPixel(x, 5).m_v) << x;
    }
}

// Ink of a 64-, 32-, 8- or 1-bit layer at (x, y), as a coverage 0..255.
uint32_t InkOf(const CMangaLayer& layer, int32_t x, int32_t y)
{
    // The top byte of the 16-bit alpha puts full cover at 255, the same as for the other depths.
    // Colour layers report alpha and grey layers their stored value; whatever matches none of the
    // kinds above is read as 1-bit.
    if (layer.IsKind64())
        return layer.m_image64.GetPixel(x, y).m_a >> 8;
    if (layer.IsKind32())
        return layer.m_image32.GetPixel(x, y).m_v >> 24;
    if (layer.IsKind8())
        return layer.m_image8.GetPixel(x, y).m_v;
    return layer.m_image1.GetPixel(x, y).m_v != 0 ? 255u : 0u;
}

// Masking type 0 erases where the upper layer has pixels, type 1 where it
// has none, onto every depth that takes merged pixels.
TEST(MangaDocMerge, MaskLayersEraseTheLowerLayer)
{
    for (const int32_t lowerKind : {5, 4, 2, 1}) {
        for (const int32_t type : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "kind " << lowerKind << " type " << type);
            CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
            BuildPair(doc, lowerKind, 4);
            CMangaLayer& lower = *doc.GetLayer(0);
            // The lower layer gets a strip of ink ten pixels wide in its own format. The upper one
            // has a single pixel at (2, 0), so x 2 stands for "upper has a pixel" and x 5 for
            // "upper has none".
            if (lowerKind == 5)
                Paint(lower.m_image64, TRect(0, 0, 10, 1), TPixel64{0xFFFF, 0, 0, 0xFFFF});
            else if (lowerKind == 4)
                FillLayerRect32(lower, 0, 0, 10, 1, kMergeBlue);
            else if (lowerKind == 2)
                Paint(lower.m_image8, TRect(0, 0, 10, 1), TPixel8{255});
            else
                Paint(lower.m_image1, TRect(0, 0, 10, 1), TPixel1{1});
            doc.GetLayer(1)->SetMasking(true);
            doc.GetLayer(1)->SetMaskingType(type);
            doc.GetLayer(1)->m_image32.SetPixel(2, 0, TPixel32{kMergeBlack});
            doc.MergeDown(1);
            // Type 0 clears x 2 and keeps x 5; type 1 does the opposite.
            EXPECT_EQ(type == 0 ? 0u : 255u, InkOf(*doc.GetLayer(0), 2, 0));
            EXPECT_EQ(type == 0 ? 255u : 0u, InkOf(*doc.GetLayer(0), 5, 0));
        }
    }
}

TEST(MangaDocMerge, UpperMaskGivesTheLowerLayerAMask)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildPair(doc, 4, 4);
    // The lower layer has no mask to begin with, so the merge must create one and carry the values
    // over. It must not switch the layer into mask editing.
    CLayerMask* mask = doc.GetLayer(1)->CreateMask(false);
    mask->m_image.SetPixel(3, 3, TPixel16{0xFFFF});
    doc.MergeDown(1);
    const CMangaLayer& lower = *doc.GetLayer(0);
    ASSERT_TRUE(lower.HasMask());
    EXPECT_FALSE(lower.IsEditingMask());
    EXPECT_EQ(0xFFFF, lower.GetMask()->m_image.GetPixel(3, 3).m_v);
    EXPECT_EQ(0, lower.GetMask()->m_image.GetPixel(4, 3).m_v);
}

TEST(MangaDocMerge, SixteenBitGreyMergesThroughItsConversion)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildPair(doc, 4, 3);
    // A 16-bit grey layer holds amounts of one colour. Full value 0xFFFF in black therefore
    // arrives in the 32-bit layer as opaque black.
    doc.GetLayer(1)->SetColor(kMergeBlack);
    doc.GetLayer(1)->m_image16.SetPixel(4, 4, TPixel16{0xFFFF});
    doc.MergeDown(1);
    ASSERT_EQ(1, doc.GetLayerCount());
    EXPECT_EQ(kMergeBlack, doc.GetLayer(0)->m_image32.GetPixel(4, 4).m_v);
}

// ---- Merge Down over every depth pair ----

// The page before and after a merge, composed in 8 and in 16 bits per channel.
void ExpectTheSamePage(const CImage32& before, const CImage64& before64, CMangaDoc& doc)
{
    // PageDifference gives an empty string when the pages match within the tolerance, here 1, and
    // its text shows up in the failure message otherwise. The second check does the same in 16
    // bits per channel.
    EXPECT_EQ("", PageDifference(before, ComposePage32(doc), 1));
    EXPECT_EQ("", PageDifference(before64, ComposePage64(doc), 1)) << "16 bits per channel";
}

// Whatever the depths, partial ink, clipping, masking and opacity, the merged
// layer shows what the two layers showed, within one step of rounding.
TEST(MangaDocMerge, MergeDownKeepsThePageOnEveryDepthPair)
{
    // Kind 3 is absent from the lower kinds, because Merge Down refuses a 16-bit grey layer as its
    // target.
    for (const TMergeCase& c : MergeCases({5, 4, 2, 1})) {
        SCOPED_TRACE(Describe(c));
        CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
        BuildPair(doc, c.lower, c.upper);
        InkMergePair(doc, *doc.GetLayer(0), *doc.GetLayer(1), c);
        const CImage32 before = ComposePage32(doc);
        const CImage64 before64 = ComposePage64(doc);
        doc.MergeDown(1);
        ASSERT_EQ(1, doc.GetLayerCount());
        ExpectTheSamePage(before, before64, doc);
    }
}

// Merge Folder and Merge Selected over the same pairs (and a 16-bit grey
// layer below): the new layer shows what the folded layers showed.
TEST(MangaDocMerge, FolderAndSelectedMergesKeepThePageOnEveryDepthPair)
{
    // Kind 3 can be the lower layer here, since these merges compose into a new layer and do not
    // write into the old one.
    for (const TMergeCase& c : MergeCases({5, 4, 3, 2, 1})) {
        SCOPED_TRACE(Describe(c));
        CMangaDoc folder(nullptr, nullptr, nullptr, nullptr);
        BuildSizedDoc(folder, 64, 64, {{1, 3, c.lower}, {2, 3, c.upper}, {3, -1, 6}});
        // The folder gets mode 1 as well, so it is a normal folder and not a pass-through one.
        for (int32_t i = 0; i < 3; ++i)
            folder.GetLayer(i)->SetMode(1);
        InkMergePair(folder, *folder.GetLayer(0), *folder.GetLayer(1), c);
        folder.SetCurrentLayer(2);
        const CImage32 before = ComposePage32(folder);
        const CImage64 before64 = ComposePage64(folder);
        folder.MergeFolder();
        ASSERT_EQ(1, folder.GetLayerCount());
        ExpectTheSamePage(before, before64, folder);

        CMangaDoc marked(nullptr, nullptr, nullptr, nullptr);
        BuildPair(marked, c.lower, c.upper);
        InkMergePair(marked, *marked.GetLayer(0), *marked.GetLayer(1), c);
        // BuildPair left layer 1 current and marked, so adding layer 0 selects both.
        marked.SelectLayers({0});
        marked.MergeSelected();
        ASSERT_EQ(1, marked.GetLayerCount());
        // The page is compared with the one taken from the folder document: the same pair must
        // look alike with and without a normal folder around it.
        ExpectTheSamePage(before, before64, marked);
    }
}

// Index 0 has nothing below it; a lower layer that takes no pixels would
// lose the upper layer's: neither changes anything.
TEST(MangaDocMerge, RefusedPairsChangeNothing)
{
    // Lower kind and merge index. Index 0 has no lower layer and 5 is outside the list; kinds 3, 9
    // and 10 take no merged pixels.
    const struct {
        int32_t lower;
        int32_t index;
    } cases[] = {{4, 0}, {3, 1}, {9, 1}, {10, 1}, {4, 5}};
    for (const auto& c : cases) {
        CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
        BuildPair(doc, c.lower, 4);
        doc.GetLayer(1)->m_image32.SetPixel(1, 1, TPixel32{kMergeBlue});
        doc.MergeDown(c.index);
        EXPECT_EQ(2, doc.GetLayerCount()) << c.lower << " " << c.index;
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(kMergeBlue, doc.GetLayer(1)->m_image32.GetPixel(1, 1).m_v);
    }
}

// ---- Merge Folder ----

TEST(MangaDocMerge, FolderBecomesOneLayerWithItsLooks)
{
    // A pass-through folder has no blend mode that a single layer could use, so mode 0 turns into
    // 1, while mode 2 is kept.
    const struct {
        int32_t mode;
        bool visible;
        int32_t expectedMode;
    } cases[] = {{0, true, 1}, {2, false, 2}};
    for (const auto& c : cases) {
        CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
        BuildSizedDoc(doc, 64, 64, {{1, 2, 4}, {2, -1, 6}});
        doc.GetLayer(0)->SetMode(1);
        doc.GetLayer(0)->m_image32.SetPixel(9, 9, TPixel32{kMergeBlue});
        CMangaLayer& folder = *doc.GetLayer(1);
        folder.SetMode(c.mode);
        // Hiding the folder does not empty the merge: the blue pixel must still be there, in a
        // layer that is hidden in its place.
        folder.SetVisible(c.visible);
        folder.SetName(u"Inks");
        doc.SetCurrentLayer(1);
        doc.MergeFolder();
        ASSERT_EQ(1, doc.GetLayerCount()) << c.mode;
        const CMangaLayer& merged = *doc.GetLayer(0);
        EXPECT_EQ(4, merged.GetKind());
        EXPECT_EQ(c.expectedMode, merged.GetMode());
        EXPECT_EQ(c.visible, merged.IsVisible());
        EXPECT_EQ(u"Inks", merged.GetName());
        EXPECT_TRUE(merged.IsTopLevel());
        EXPECT_EQ(kMergeBlue, merged.m_image32.GetPixel(9, 9).m_v);
    }
}

// A folder at half opacity, locked, merged into one layer: the page shows
// what it showed, and the layer keeps the lock.
TEST(MangaDocMerge, AMergedFolderKeepsItsOpacityAndLock)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 64, 64, {{1, 2, 4}, {2, -1, 6}});
    doc.GetLayer(0)->SetMode(1);
    FillLayerRect32(*doc.GetLayer(0), 8, 8, 20, 20, kMergeBlack);
    CMangaLayer& folder = *doc.GetLayer(1);
    folder.SetMode(1);
    folder.SetAlpha(128);
    folder.SetLocked(true);
    doc.SetCurrentLayer(1);
    const CImage32 before = ComposePage32(doc);
    // Makes sure the half opacity is visible on the page before the merge. Without it, the
    // comparison below would also pass if the opacity had never been applied.
    ASSERT_NE(before.GetPixel(10, 10).m_v, kMergeBlack);
    doc.MergeFolder();
    ASSERT_EQ(1, doc.GetLayerCount());
    const CImage32 after = ComposePage32(doc);
    // Column 10 lies in the filled square, 5 and 40 on either side of it.
    for (const int32_t x : {5, 10, 40})
        EXPECT_EQ(before.GetPixel(x, 10).m_v, after.GetPixel(x, 10).m_v) << x;
    EXPECT_TRUE(doc.GetLayer(0)->IsLocked());
}

TEST(MangaDocMerge, MergeFolderOnALayerDoesNothing)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildPair(doc, 4, 4);
    // The current layer is a plain one of kind 4, so there is no folder to merge.
    doc.MergeFolder();
    EXPECT_EQ(2, doc.GetLayerCount());
}

// ---- Merge Selected ----

TEST(MangaDocMerge, SelectedSingleFolderKeepsItsFlags)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    // One selected folder counts as a merge, as its two children come with it. The result takes
    // the folder's place above layer 9, so it ends at index 1.
    BuildSizedDoc(doc, 64, 64, {{9, -1, 4}, {1, 3, 4}, {2, 3, 4}, {3, -1, 6}});
    doc.GetLayer(1)->m_image32.SetPixel(1, 1, TPixel32{kMergeBlue});
    doc.GetLayer(2)->m_image32.SetPixel(2, 2, TPixel32{kMergeBlack});
    CMangaLayer& folder = *doc.GetLayer(3);
    folder.SetMode(0);
    folder.SetVisible(false);
    folder.SetLocked(true);
    doc.SetCurrentLayer(3);
    doc.MergeSelected();
    ASSERT_EQ(2, doc.GetLayerCount());
    const CMangaLayer& merged = *doc.GetLayer(1);
    EXPECT_EQ(1, doc.GetCurrentIndex());
    EXPECT_FALSE(merged.IsVisible());
    EXPECT_TRUE(merged.IsLocked());
    EXPECT_TRUE(merged.IsTopLevel());
    EXPECT_EQ(kMergeBlue, merged.m_image32.GetPixel(1, 1).m_v);
    EXPECT_EQ(kMergeBlack, merged.m_image32.GetPixel(2, 2).m_v);
    // The new layer gets the largest id plus one, 9 + 1, and not the folder's old id 3.
    EXPECT_EQ(10, merged.GetId());
}

TEST(MangaDocMerge, SelectedAtTheBottomStayAtTheBottom)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 64, 64, {{1, -1, 4}, {2, -1, 4}, {3, -1, 4}});
    doc.GetLayer(0)->m_image32.SetPixel(1, 1, TPixel32{kMergeBlue});
    doc.SetCurrentLayer(0);
    // Layers 0 and 1 are now selected. Their result goes to index 0 below the untouched layer 3,
    // with id 4.
    doc.SelectLayers({1});
    doc.MergeSelected();
    ASSERT_EQ(2, doc.GetLayerCount());
    EXPECT_EQ(0, doc.GetCurrentIndex());
    EXPECT_EQ(4, doc.GetLayer(0)->GetId());
    EXPECT_EQ(kMergeBlue, doc.GetLayer(0)->m_image32.GetPixel(1, 1).m_v);
    EXPECT_EQ(3, doc.GetLayer(1)->GetId());
}

TEST(MangaDocMerge, SelectedBesideAFolderBelowStayOutOfIt)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 64, 64, {{1, 2, 4}, {2, -1, 6}, {3, -1, 4}, {4, -1, 4}});
    // The open folder lies directly below the selected pair. The merged layer must land above it
    // at index 2 with no parent, and the folder must keep its own child.
    doc.GetLayer(1)->SetFolderOpen(true);
    doc.SetCurrentLayer(2);
    doc.SelectLayers({3});
    doc.MergeSelected();
    ASSERT_EQ(3, doc.GetLayerCount());
    EXPECT_EQ(2, doc.GetCurrentIndex());
    EXPECT_TRUE(doc.GetLayer(2)->IsTopLevel());
    EXPECT_EQ(2, doc.GetLayer(0)->GetParentId());
    EXPECT_TRUE(doc.GetLayer(1)->IsFolder());
}

// A 16-bit-per-channel document composes the selected layers in 16 bits; a
// folder of its own blend mode elsewhere in the stack is passed over.
TEST(MangaDocMerge, SelectedMergeInSixteenBitsBesideAFolder)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 64, 64, {{1, 2, 5}, {2, -1, 6}, {3, -1, 5}, {4, -1, 5}});
    // Depth mode 1 makes the document work in 16 bits per channel, so the merged layer must come
    // out as a 64-bit one.
    doc.SetDepthMode(1);
    for (int32_t i = 0; i < 4; ++i)
        doc.GetLayer(i)->SetMode(1);
    PutInk(*doc.GetLayer(0), 4, 4, 0x102030u, 255);
    // Two partly transparent inks on the same pixel make the blending itself part of the
    // comparison; the ink in the folder at (4, 4) checks that the rest of the page is untouched.
    PutInk(*doc.GetLayer(2), 5, 5, 0x2050C0u, 200);
    PutInk(*doc.GetLayer(3), 5, 5, 0xC03010u, 100);
    const CImage32 before = ComposePage32(doc);
    doc.SetCurrentLayer(3);
    doc.SelectLayers({2});
    doc.MergeSelected();
    ASSERT_EQ(3, doc.GetLayerCount());
    EXPECT_TRUE(doc.GetLayer(2)->IsKind64());
    EXPECT_EQ("", PageDifference(before, ComposePage32(doc), 1));
}

TEST(MangaDocMerge, OneSelectedLayerIsNoMerge)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildPair(doc, 4, 4);
    // BuildPair marks the upper layer alone, and a single plain layer has nothing to be merged
    // with.
    doc.MergeSelected();
    EXPECT_EQ(2, doc.GetLayerCount());
}

// ---- Cancel Folder ----

TEST(MangaDocMerge, CancelFolderLiftsDirectChildrenOnly)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    // Folder 10 holds folder 20, which holds folder 30 and layer 1; layer 2 sits in folder 30.
    // Cancelling 20 gives its direct children the parent 10, while layer 2 keeps its parent 30.
    BuildSizedDoc(doc, 64, 64, {{2, 30, 4}, {30, 20, 6}, {1, 20, 4}, {20, 10, 6}, {10, -1, 6}});
    EXPECT_EQ(0, doc.CancelFolder(3));
    ASSERT_EQ(4, doc.GetLayerCount());
    EXPECT_EQ(30, doc.GetLayer(0)->GetParentId());
    EXPECT_EQ(10, doc.GetLayer(1)->GetParentId());
    EXPECT_EQ(10, doc.GetLayer(2)->GetParentId());
    EXPECT_EQ(10, doc.GetLayer(3)->GetId());
    // Folder 10 drops from index 4 to 3 once the layer below it is gone, and it is the current
    // one.
    EXPECT_EQ(3, doc.GetCurrentIndex());
    // The return value is 0 here as well, although a plain layer can't be cancelled, so the layer
    // count is what shows that nothing happened.
    EXPECT_EQ(0, doc.CancelFolder(0));
    EXPECT_EQ(4, doc.GetLayerCount());
}

} // namespace
} // namespace vask
