/*
 * Checks which pixels a transform session copies out of the layers, what it cuts from them and
 * whether it can put them back. A test builds a document, marks layers, optionally fills the
 * selection mask and starts the session, which sets a rectangle and one entry per transformed
 * layer or folder. Restore writes the saved pixels back while the session goes on, and End drops
 * the entries. Fingerprints of the document taken before the start and after Restore must match,
 * so a fingerprint has to be taken before the session begins.
 */
#include "_manga/canvas/transform_session.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/image/tile_pyramid.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/select_mask.h"
#include "tests/support/doc_fingerprint.h"
#include "tests/support/layer_stack.h"
#include "tests/support/stroke_canvas.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

const TPixel32 kRed{0xFF0000FFu};

// A canvas whose document is rebuilt from layer specs (all marked unless
// told otherwise); the view's session is the one under test.
class TransformCopiesTest : public ::testing::Test {
protected:
    // A spec gives the layer's id, the id of the folder holding it (-1 for none) and its type,
    // which decides the image it uses: {1, 3, 4} is layer 1 in folder 3 with a 32-bit image.
    void Build(const std::vector<TLayerSpec>& specs, int32_t w = 200, int32_t h = 120)
    {
        BuildSizedDoc(*Doc(), w, h, specs);
        Doc()->SetCurrentLayerKeepMarks(0);
    }
    // Takes stack indices, not the ids in the specs: index 0 is usually id 1 here.
    void Mark(const std::vector<int32_t>& indices) { Doc()->SelectLayers(indices); }
    // Adds to the current selection, so several calls build up a shape that is not a rectangle.
    void Select(int32_t x, int32_t y, int32_t w, int32_t h)
    {
        Doc()->GetCurrentSelectMask()->GetMask().FillRect(x, y, w, h, TPixel8{255});
    }
    CMangaDoc* Doc() const { return c.Doc(); }
    CMangaLayer* Layer(int32_t i) const { return Doc()->GetLayer(i); }
    CTransformSession& Session() const { return *c.View()->GetTransformSession(); }

    TStrokeCanvas c{4};
};

TEST_F(TransformCopiesTest, WithoutASelectionEveryMarkedLayerMovesWholeAndCutEmptiesIt)
{
    Build({{1, -1, 4}, {2, -1, 2}, {3, -1, 4}});
    Layer(0)->m_image32.FillRect(10, 10, 20, 10, kRed);
    Layer(1)->m_image8.FillRect(40, 30, 5, 5, TPixel8{200});
    Layer(2)->m_image32.FillRect(100, 100, 5, 5, kRed);
    Mark({0, 1});
    const std::string before = Fingerprint(*Doc());
    CTransformSession& s = Session();
    s.BeginCommand();
    // The content from (10, 10) to (44, 34), grown by 1 pixel.
    EXPECT_EQ(9.0, s.m_rectX);
    EXPECT_EQ(9.0, s.m_rectY);
    // The content covers columns 10 to 44 and rows 30 to 34 at its far end, so 35 x 25 pixels plus
    // one on either side give 37 x 27.
    EXPECT_EQ(37.0, s.m_rectW);
    EXPECT_EQ(27.0, s.m_rectH);
    ASSERT_EQ(2, s.GetLayerCount());
    EXPECT_EQ(0, s.GetLayerIndex(0));
    EXPECT_EQ(1, s.GetLayerIndex(1));
    EXPECT_EQ(-1, s.FindLayer(2));
    const TTransformLayer& colour = s.GetLayer(0);
    // Copies start at the rectangle's corner (9, 9), so layer pixel (10, 10) is at (1, 1) and (40,
    // 30) at (31, 21).
    EXPECT_EQ(kRed.m_v, colour.m_work32->GetPixel(1, 1).m_v) << "layer pixel (10, 10)";
    EXPECT_EQ(200, s.GetLayer(1).m_work8->GetPixel(31, 21).m_v) << "layer pixel (40, 30)";
    EXPECT_FALSE(Layer(0)->m_image32.HasContent()) << "cut";
    EXPECT_FALSE(Layer(1)->m_image8.HasContent());
    EXPECT_TRUE(Layer(2)->m_image32.HasContent()) << "not marked";
    s.Restore();
    EXPECT_TRUE(s.IsActive()) << "Restore keeps the session";
    EXPECT_EQ(before, Fingerprint(*Doc())) << LineDiff(before, Fingerprint(*Doc()));
    s.End();
    EXPECT_EQ(0, s.GetLayerCount());
}

TEST_F(TransformCopiesTest, TheSelectionDecidesWhatMovesAndAPenLayerMovesItsWholeRectangle)
{
    Build({{1, -1, 4}, {2, -1, 9}, {3, -1, 1}});
    for (int32_t i : {0, 1})
        Layer(i)->m_image32.FillRect(0, 0, 60, 60, kRed);
    Layer(2)->m_image1.FillRect(0, 0, 60, 60, TPixel1{1});
    Mark({0, 1, 2});
    Select(10, 10, 20, 20);
    Select(30, 30, 10, 10); // an L of two squares: (30, 10) is outside it
    CTransformSession& s = Session();
    s.BeginCommand();
    EXPECT_EQ(9.0, s.m_rectX);
    EXPECT_EQ(32.0, s.m_rectW);
    ASSERT_EQ(3, s.GetLayerCount());
    // Copy pixel (u, v) is document (9 + u, 9 + v).
    EXPECT_EQ(kRed.m_v, s.GetLayer(0).m_work32->GetPixel(1, 1).m_v);
    // This is document pixel (34, 10): inside the bounding rectangle of the L but in neither
    // square, so it tells a masked copy from a whole rectangle.
    EXPECT_EQ(0u, s.GetLayer(0).m_work32->GetPixel(25, 1).m_v) << "outside the selection";
    EXPECT_EQ(kRed.m_v, s.GetLayer(1).m_work32->GetPixel(25, 1).m_v) << "the pen layer keeps the rectangle";
    EXPECT_EQ(1, s.GetLayer(2).m_work1->GetPixel(1, 1).m_v);
    EXPECT_EQ(0, s.GetLayer(2).m_work1->GetPixel(25, 1).m_v);
    EXPECT_EQ(kRed.m_v, Layer(0)->m_image32.GetPixel(30, 10).m_v) << "kept: unselected";
    EXPECT_EQ(0u, Layer(0)->m_image32.GetPixel(10, 10).m_v);
    EXPECT_EQ(0u, Layer(1)->m_image32.GetPixel(30, 10).m_v) << "the pen layer's rectangle is cut";
    EXPECT_EQ(kRed.m_v, Layer(1)->m_image32.GetPixel(45, 45).m_v) << "outside the rectangle";
    EXPECT_EQ(1, Layer(2)->m_image1.GetPixel(30, 10).m_v);
    EXPECT_EQ(0, Layer(2)->m_image1.GetPixel(10, 10).m_v);
    s.Restore();
    s.End();
}

TEST_F(TransformCopiesTest, AFolderMarkedWithAMemberIsTakenOnceAndRestoredById)
{
    Build({{1, 3, 4}, {2, 3, 2}, {3, -1, 6}});
    Layer(0)->m_image32.FillRect(5, 5, 10, 10, kRed);
    Layer(1)->m_image8.FillRect(20, 5, 10, 10, TPixel8{255});
    // Index 0 is a member of the folder at index 2. Marking both must give one entry, or the
    // member's pixels would be moved twice; index 1 is unmarked but goes along as a member.
    Mark({0, 2});
    const std::string before = Fingerprint(*Doc());
    CTransformSession& s = Session();
    s.BeginCommand();
    ASSERT_EQ(1, s.GetLayerCount());
    EXPECT_EQ(2, s.GetLayerIndex(0));
    const TTransformLayer& folder = s.GetLayer(0);
    EXPECT_EQ(3u, folder.m_folderLayers.size()) << "both members and the folder";
    EXPECT_EQ(4.0, s.m_rectX);
    EXPECT_EQ(kRed.m_v, folder.m_work32->GetPixel(1, 1).m_v) << "the folder's composite at (5, 5)";
    EXPECT_FALSE(Layer(0)->m_image32.HasContent()) << "members are cut";
    EXPECT_FALSE(Layer(1)->m_image8.HasContent());
    s.Restore();
    EXPECT_EQ(before, Fingerprint(*Doc())) << LineDiff(before, Fingerprint(*Doc()));
    s.End();
}

TEST_F(TransformCopiesTest, WithoutCutTheLayersStayAndSixteenBitLayersAreCopiedToo)
{
    Build({{1, -1, 3}, {2, -1, 5}});
    Layer(0)->m_image16.FillRect(10, 10, 4, 4, TPixel16{40000});
    Layer(1)->m_image64.FillRect(12, 12, 4, 4, TPixel64{100, 200, 300, 65535});
    Mark({0, 1});
    const std::string before = Fingerprint(*Doc());
    CTransformSession& s = Session();
    // The argument says whether to cut. The copies are made either way.
    s.Begin(false);
    EXPECT_EQ(before, Fingerprint(*Doc())) << "Ctrl at the press: nothing cut";
    ASSERT_EQ(2, s.GetLayerCount());
    const TTransformLayer& grey = s.GetLayer(0);
    ASSERT_TRUE(grey.m_work16 && grey.m_levels16);
    EXPECT_EQ(40000, grey.m_work16->GetPixel(1, 1).m_v);
    // Level 1 is half size, so its pixel (1, 1) covers copy pixels 2 to 3, document pixels 11 to
    // 12, well inside the filled square.
    EXPECT_EQ(40000, grey.m_levels16->Level<CImageTile16>(1)->GetPixel(1, 1).m_v);
    ASSERT_TRUE(s.GetLayer(1).m_work64);
    EXPECT_EQ(300, s.GetLayer(1).m_work64->GetPixel(3, 3).m_r);
    s.End();
    // The uncut session left the layers whole, so this second start finds the same content and can
    // be compared with the same fingerprint.
    s.BeginCommand();
    EXPECT_FALSE(Layer(0)->m_image16.HasContent()) << "16-bit layers are cut like the others";
    s.Restore();
    EXPECT_EQ(before, Fingerprint(*Doc())) << LineDiff(before, Fingerprint(*Doc()));
    s.End();
}

TEST_F(TransformCopiesTest, PyramidLevelsOfAThousandAndOneWideCopy)
{
    Build({{1, -1, 2}}, 1024, 16);
    // Columns 1 to 999 are 999 wide; one pixel on either side makes the copy 1001.
    Layer(0)->m_image8.FillRect(1, 1, 999, 4, TPixel8{90});
    Mark({0});
    CTransformSession& s = Session();
    s.BeginCommand();
    ASSERT_EQ(1001.0, s.m_rectW);
    const TTransformLayer& r = s.GetLayer(0);
    // The widths are not plain halves: 250 is followed by 126 and that by 62. Code that needs a
    // level's size has to read it from the level.
    const int32_t widths[] = {1001, 500, 250, 126, 62};
    for (int32_t k = 0; k < 5; ++k)
        EXPECT_EQ(widths[k], r.m_levels8->Level<CImageTile8>(k)->m_width) << k;
    // Level 0 is the working copy itself, not a duplicate, so a change to one is a change to the
    // other.
    EXPECT_EQ(r.m_work8.get(), r.m_levels8->Level<CImageTile8>(0));
    EXPECT_EQ(90, r.m_levels8->Level<CImageTile8>(1)->GetPixel(10, 1).m_v);
    s.End();
}

TEST_F(TransformCopiesTest, MasksAreCopiedNeverCutAndWrittenBackWithoutCountingRevisions)
{
    Build({{1, -1, 4}});
    CMangaLayer& layer = *Layer(0);
    layer.m_image32.FillRect(20, 20, 30, 30, kRed);
    CLayerMask* mask = layer.CreateMask(false);
    mask->m_image.FillRect(0, 0, 200, 120, TPixel16{1000});
    layer.GetProp().m_maskLinked = 1;
    Mark({0});
    Select(25, 25, 10, 10);
    // Read before the start, so the comparison after Restore spans the cut as well as the writing
    // back.
    const uint32_t revision = layer.GetTileRevision();
    const std::string before = Fingerprint(*Doc());
    CTransformSession& s = Session();
    s.BeginCommand();
    const TTransformLayer& r = s.GetLayer(0);
    ASSERT_TRUE(r.m_savedMask && r.m_workMask && r.m_levelsMask);
    // The saved mask ignores the selection, since it is what Restore needs; the working mask is
    // limited to it. The rectangle starts at (24, 24), so working pixel (1, 1) is the selection's
    // first pixel, (25, 25), and (0, 0) lies just outside.
    EXPECT_EQ(1000, r.m_savedMask->GetPixel(0, 0).m_v);
    EXPECT_EQ(1000, r.m_workMask->GetPixel(1, 1).m_v) << "inside the selection";
    EXPECT_EQ(0, r.m_workMask->GetPixel(0, 0).m_v) << "outside it";
    EXPECT_EQ(1000, mask->m_image.GetPixel(30, 30).m_v) << "never cut";
    EXPECT_EQ(0u, layer.m_image32.GetPixel(30, 30).m_v) << "the pixels are";
    s.Restore();
    EXPECT_EQ(before, Fingerprint(*Doc())) << LineDiff(before, Fingerprint(*Doc()));
    EXPECT_EQ(revision, layer.GetTileRevision());
    s.End();
}

// A layer inserted under the transformed one while the session runs moves
// the stack indices: the saved pixels go back to the layer they came from.
TEST_F(TransformCopiesTest, RestoreFindsTheLayerByIdAndSkipsADeletedOne)
{
    Build({{1, -1, 4}, {2, -1, 4}});
    Layer(1)->m_image32.FillRect(10, 10, 5, 5, kRed);
    Mark({1});
    CTransformSession& s = Session();
    s.BeginCommand();
    // With no layer of id 2 left, Restore has no target and must write nothing, not fall back on
    // index 1.
    Layer(1)->SetId(9); // the transformed layer is gone
    s.Restore();
    EXPECT_FALSE(Layer(1)->m_image32.HasContent());
    s.End();
    Layer(1)->SetId(2);
    Layer(1)->m_image32.FillRect(10, 10, 5, 5, kRed);

    s.BeginCommand();
    // This pushes layer 2 from index 1 to index 2 and layer 1 to index 1. A Restore that went by
    // the old index would paint layer 1, hence the checks that indices 0 and 1 stay empty.
    CMangaLayer* inserted = Doc()->InsertLayer(0);
    inserted->Init(4, 200, 120, Doc());
    inserted->SetId(7);
    s.Restore();
    EXPECT_FALSE(Doc()->GetLayer(0)->m_image32.HasContent());
    EXPECT_FALSE(Doc()->GetLayer(1)->m_image32.HasContent());
    EXPECT_EQ(kRed.m_v, Doc()->FindLayerById(2)->m_image32.GetPixel(10, 10).m_v);
    s.End();
}

TEST_F(TransformCopiesTest, StartingThenUndoingCancelsAndLeavesEveryByte)
{
    Build({{1, -1, 4}, {2, -1, 2}});
    Layer(0)->m_image32.FillRect(10, 10, 40, 40, kRed);
    Layer(1)->m_image8.FillRect(30, 30, 40, 40, TPixel8{128});
    // The mask makes the fingerprint cover mask data as well as pixels.
    Layer(1)->CreateMask(true)->m_image.FillRect(30, 30, 20, 20, TPixel16{65535});
    Mark({0, 1});
    Select(20, 20, 30, 30);
    const std::string before = Fingerprint(*Doc());
    CTransformSession& s = Session();
    s.BeginCommand();
    s.SetOffsetX(12.0);
    EXPECT_NE(before, Fingerprint(*Doc()));
    // Setting the offset records no step, so the history still holds only the starting state. Undo
    // then cancels the session, which must restore the cut pixels before it ends.
    c.m_canvas->UndoCommand();
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(before, Fingerprint(*Doc())) << LineDiff(before, Fingerprint(*Doc()));
}

} // namespace
} // namespace vask
