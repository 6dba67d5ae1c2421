/*
 * Transforms layers, masks, pen strokes and selections through a session and checks the committed
 * document. The usual path is to build a layer stack, paint known blocks, begin the session, set
 * offsets, angle, scale, corners or mesh points, and then commit. A commit may grow a layer and
 * give it a negative offset, so pixels are looked up at document coordinates minus the layer's
 * offset. Fingerprints taken before the session begins show whether an undo, or a commit without a
 * change, gives the document back. Two tests call the scale and mesh helpers directly.
 */
#include "_manga/edit/transform_commit.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/edit/layer_move_ops.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/select_mask.h"
#include "_manga/canvas/free_transform.h"
#include "_manga/canvas/transform_session.h"
#include "_manga/undo/manga_undo.h"
#include "_manga/undo/undo_apply.h"
#include "tests/support/doc_fingerprint.h"
#include "tests/support/layer_stack.h"
#include "tests/support/pen_layer.h"
#include "tests/support/stroke_canvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vask {
namespace {

// The top byte is the alpha, so a full pixel of this colour reads as 255 in Ink.
const TPixel32 kRed{0xFF0000FFu};

class TransformCommitTest : public ::testing::Test {
protected:
    // Gives the document a new layer stack and makes layer 0 current. Tests that loop over cases
    // call it again in each round, so pointers to layers must be fetched after it.
    void Build(const std::vector<TLayerSpec>& specs, int32_t w = 200, int32_t h = 120)
    {
        BuildSizedDoc(*Doc(), w, h, specs);
        Doc()->SetCurrentLayerKeepMarks(0);
    }
    CMangaDoc* Doc() const { return c.Doc(); }
    CMangaLayer* Layer(int32_t i) const { return Doc()->GetLayer(i); }
    CTransformSession& Session() const { return *c.View()->GetTransformSession(); }
    // Ends the session through the edit context. The tests take a result of 0 as nothing committed
    // and 291 as a committed transform.
    uint32_t Commit(int32_t filter, bool includeHidden = true)
    {
        return CommitTransform(c.Edit(), filter, includeHidden, nullptr);
    }
    // Adds a fully selected rectangle and does not clear what was selected before.
    void Select(int32_t x, int32_t y, int32_t w, int32_t h)
    {
        Doc()->GetCurrentSelectMask()->GetMask().FillRect(x, y, w, h, TPixel8{255});
    }
    // Alpha of a 32-bit layer or value of an 8-bit one at document (x, y).
    static uint32_t Ink(const CMangaLayer& layer, int32_t x, int32_t y)
    {
        x -= layer.GetOfsX();
        y -= layer.GetOfsY();
        // A kind other than 4 is read from the 8-bit image, so this suits layers of kind 4 and 2
        // and not the 1-bit ones.
        return layer.GetKind() == 4 ? layer.m_image32.GetPixel(x, y).m_v >> 24 : layer.m_image8.GetPixel(x, y).m_v;
    }

    TStrokeCanvas c{4};
};

TEST_F(TransformCommitTest, IdentityCommitRecordsNothingAndRestores)
{
    Build({{1, -1, 4}});
    Layer(0)->m_image32.FillRect(10, 10, 20, 10, kRed);
    const std::string before = Fingerprint(*Doc());
    const int undoCount = c.Undo()->GetCount();
    // The session begins and is committed with no value set. It must end, add no undo step and
    // leave the document with the same fingerprint.
    Session().BeginCommand();
    EXPECT_EQ(0u, Commit(1));
    EXPECT_FALSE(Session().IsActive());
    EXPECT_EQ(undoCount, c.Undo()->GetCount());
    EXPECT_EQ(before, Fingerprint(*Doc())) << LineDiff(before, Fingerprint(*Doc()));
}

TEST_F(TransformCommitTest, MoveCommitsOneUndoStepThatGivesThePixelsBack)
{
    Build({{1, -1, 4}, {2, -1, 1}});
    Layer(0)->m_image32.FillRect(10, 10, 20, 10, kRed);
    Layer(1)->m_image1.FillRect(10, 10, 20, 10, TPixel1{1});
    Doc()->SelectLayers({0, 1});
    // Taken before the session begins, so the comparison after the undo also covers whatever the
    // session's start changes.
    const std::string before = Fingerprint(*Doc());
    const int undoCount = c.Undo()->GetCount();
    Session().BeginCommand();
    Session().SetOffsetX(30.0);
    Session().SetOffsetY(5.0);
    EXPECT_EQ(291u, Commit(1));
    // Two layers moved, yet a single step is added, so one undo must bring both back.
    EXPECT_EQ(undoCount + 1, c.Undo()->GetCount());
    for (int32_t i = 0; i < 2; ++i) {
        const CMangaLayer& layer = *Layer(i);
        // The block at 10..29 by 10..19 moves by (30, 5) to 40..59 by 15..24. (45, 18) is
        // therefore inside the new place, while (12, 12) is covered by the old place alone.
        const int32_t x = 45 - layer.GetOfsX();
        const int32_t y = 18 - layer.GetOfsY();
        EXPECT_NE(0u, layer.GetKind() == 4 ? layer.m_image32.GetPixel(x, y).m_v >> 24 : layer.m_image1.GetPixel(x, y).m_v)
            << "moved, layer " << i;
        EXPECT_EQ(0u, layer.GetKind() == 4 ? layer.m_image32.GetPixel(12 - layer.GetOfsX(), 12 - layer.GetOfsY()).m_v
                                           : layer.m_image1.GetPixel(12 - layer.GetOfsX(), 12 - layer.GetOfsY()).m_v)
            << "cut, layer " << i;
    }
    UndoStep(Doc(), c.View(), c.Undo(), nullptr);
    EXPECT_EQ(before, Fingerprint(*Doc())) << LineDiff(before, Fingerprint(*Doc()));
}

TEST_F(TransformCommitTest, RotationPastTheTopLeftGrowsByTilesAndKeepsEveryPixel)
{
    Build({{1, -1, 4}});
    Layer(0)->m_image32.FillRect(0, 0, 100, 60, kRed);
    Session().BeginCommand();
    Session().SetAngle(M_PI / 4);
    EXPECT_EQ(291u, Commit(0));
    const CMangaLayer& layer = *Layer(0);
    // Growth to the left and top goes by whole 128-pixel tiles, so both offsets are negative
    // multiples of 128.
    EXPECT_EQ(0, layer.GetOfsX() % 128);
    EXPECT_EQ(0, layer.GetOfsY() % 128);
    EXPECT_LT(layer.GetOfsX(), 0);
    EXPECT_LT(layer.GetOfsY(), 0);
    // The top-left corner turns about the centre (about (50.5, 30.5)) to
    // about (36.4, -26.8); (40, -12) lies inside the turned picture.
    const int32_t x = 40 - layer.GetOfsX();
    const int32_t y = -12 - layer.GetOfsY();
    // Turned back by 45 degrees, (40, -12) comes from about (13, 8), well inside the 100 x 60
    // block, so the full colour is expected.
    EXPECT_EQ(kRed.m_v, layer.m_image32.GetPixel(x, y).m_v);
}

TEST_F(TransformCommitTest, ToolStartedCutMovesTheSelectionAndWithoutCutBothStay)
{
    for (bool cut : {true, false}) {
        Build({{1, -1, 4}});
        Layer(0)->m_image32.FillRect(10, 10, 20, 10, kRed);
        CImageTile8& selection = Doc()->GetCurrentSelectMask()->GetMask();
        // Each round must start from this one rectangle; a selection left by the round before
        // would take part in the transform too.
        selection.Clear();
        selection.FillRect(10, 10, 20, 10, TPixel8{255});
        // With cut, the pixels leave their old place and the selection travels with them. Without
        // it, a copy is placed and both the source pixels and the selection stay.
        Session().Begin(cut);
        Session().SetOffsetX(40.0);
        Session().SetOffsetY(30.0);
        EXPECT_EQ(291u, Commit(1));
        const CMangaLayer& layer = *Layer(0);
        // The block moves by (40, 30) to 50..69 by 40..49, which holds (55, 45). (12, 12) lies in
        // the old place alone.
        EXPECT_EQ(kRed.m_v, layer.m_image32.GetPixel(55 - layer.GetOfsX(), 45 - layer.GetOfsY()).m_v) << cut;
        EXPECT_EQ(cut ? 0u : kRed.m_v, layer.m_image32.GetPixel(12 - layer.GetOfsX(), 12 - layer.GetOfsY()).m_v)
            << cut;
        EXPECT_EQ(cut ? 255 : 0, selection.GetPixel(55, 45).m_v) << cut;
        EXPECT_EQ(cut ? 0 : 255, selection.GetPixel(12, 12).m_v) << cut;
    }
}

TEST_F(TransformCommitTest, AnEditedMaskIsClearedUnderTheMovingPixelsEvenWithoutCut)
{
    Build({{1, -1, 4}});
    Layer(0)->m_image32.FillRect(10, 10, 20, 10, kRed);
    CLayerMask* mask = Layer(0)->CreateMask(true);
    ASSERT_NE(nullptr, mask);
    mask->m_image.FillRect(0, 0, 100, 100, TPixel16{0x8000});
    CImageTile8& selection = Doc()->GetCurrentSelectMask()->GetMask();
    selection.FillRect(10, 10, 20, 10, TPixel8{255});
    // Begun without cut, where a layer's own pixels would stay. The mask is expected to be emptied
    // under the selection all the same.
    Session().Begin(false);
    Session().SetOffsetX(60.0);
    EXPECT_EQ(291u, Commit(1));
    EXPECT_EQ(0, mask->m_image.GetPixel(12 - mask->GetOfsX(), 12 - mask->GetOfsY()).m_v) << "cut";
    // The 16-bit writer blends the moved value onto the cleared mask, within one step.
    EXPECT_NEAR(0x8000, mask->m_image.GetPixel(72 - mask->GetOfsX(), 12 - mask->GetOfsY()).m_v, 1) << "moved";
    // (50, 50) is outside both the source 10..29 and the target 70..89, so its value must not
    // change at all.
    EXPECT_EQ(0x8000, mask->m_image.GetPixel(50 - mask->GetOfsX(), 50 - mask->GetOfsY()).m_v) << "outside";
}

TEST(TransformCommitHelpersTest, SplitScaleToPowerOfTwo)
{
    // The scale is split so that s = factor * remainder, with factor = 1 / 2^level and the
    // remainder above 0.5 and at most 1. For 0.3 this gives level 1 and 0.5 * 0.6; for 0.0015 it
    // gives level 9 and 0.0015 * 512 = 0.768. 0.5 itself already goes to level 1.
    const struct {
        double s;
        int32_t level;
        double factor;
        double remainder;
    } cases[] = {{0.8, 0, 1.0, 0.8}, {0.5, 1, 0.5, 1.0}, {0.3, 1, 0.5, 0.6}, {0.2, 2, 0.25, 0.8},
                 {0.0015, 9, 1.0 / 512, 0.768}, {0.0005, -1, 7.0, 7.0}};
    for (const auto& c : cases) {
        // Both outputs start at 7.0 so that the last case can show they are untouched when the
        // result is -1: 0.0005 * 512 is 0.256, still too small at level 9.
        double factor = 7.0;
        double remainder = 7.0;
        EXPECT_EQ(c.level, SplitScaleToPowerOfTwo(c.s, factor, remainder)) << c.s;
        EXPECT_DOUBLE_EQ(c.factor, factor) << c.s;
        EXPECT_NEAR(c.remainder, remainder, 1e-12) << c.s;
    }
}

TEST_F(TransformCommitTest, MeshPointLeftOfTheLayerGrowsItByATile)
{
    Build({{1, -1, 4}});
    CTransformSession& s = Session();
    // No session is begun here: the mesh points are set by hand, and the helper reads them
    // together with the layer.
    s.SetMeshSize(2, 2);
    *s.GetMeshPoint(0, 0) = TPointD(-10.0, 5.0);
    *s.GetMeshPoint(1, 0) = TPointD(100.0, 5.0);
    *s.GetMeshPoint(0, 1) = TPointD(0.0, 50.0);
    *s.GetMeshPoint(1, 1) = TPointD(210.5, 50.0);
    // Starting from -1 shows that both growth amounts are written, including the 0 for y, where
    // the mesh stays inside the layer's height.
    int32_t gx = -1;
    int32_t gy = -1;
    GrowLayerForMesh(s, Layer(0), nullptr, gx, gy);
    EXPECT_EQ(128, gx);
    EXPECT_EQ(0, gy);
    EXPECT_EQ(-128, Layer(0)->GetOfsX());
    // The left side grows by a whole tile for the point at -10, the right side just by the 11
    // pixels that 210.5 needs beyond 200.
    EXPECT_EQ(200 + 128 + 11, Layer(0)->m_image32.m_width);
    // The helper also shifts the mesh into the grown layer's coordinates, -10 + 128 = 118.
    // OffsetTransformMesh takes the same amounts off again.
    EXPECT_EQ(118.0, s.GetMeshPoint(0, 0)->x);
    OffsetTransformMesh(s, gx, gy);
    EXPECT_EQ(-10.0, s.GetMeshPoint(0, 0)->x);
}

// Folder 3 holds a 32-bit layer and an 8-bit layer; the folder has a mask,
// edited together with its pixels.
class FolderCommitTest : public TransformCommitTest {
protected:
    void SetUp() override
    {
        // A layer spec is id, parent id and kind, with -1 for no parent. The folder is therefore
        // layer index 2 with id 3, and both members name 3 as their parent.
        Build({{1, 3, 4}, {2, 3, 2}, {3, -1, 6}});
        Layer(0)->m_image32.FillRect(10, 10, 20, 10, kRed);
        Layer(1)->m_image8.FillRect(10, 30, 20, 10, TPixel8{255});
        CLayerMask* mask = Layer(2)->CreateMask(true);
        Layer(2)->GetProp().m_maskLinked = 1;
        // The mask's rows 10..39 span the blocks of both members, so one selection can cut through
        // the mask and the two layers alike.
        mask->m_image.FillRect(10, 10, 20, 30, TPixel16{0x4000});
        // The folder alone is selected; its members have to join the session through it.
        Doc()->SelectLayers({2});
    }
};

TEST_F(FolderCommitTest, SelectedPixelsOfEveryMemberMoveAndUndoGivesAllBack)
{
    // The selection takes the left half of both members' blocks.
    Select(10, 10, 10, 30);
    const std::string before = Fingerprint(*Doc());
    Session().BeginCommand();
    // Columns 10..19 go to 195..204, past the document's width of 200, which forces the members to
    // grow to the right.
    Session().SetOffsetX(185.0);
    Session().SetOffsetY(-5.0);
    EXPECT_EQ(291u, Commit(1));
    for (int32_t i = 0; i < 2; ++i) {
        const CMangaLayer& member = *Layer(i);
        const int32_t top = i == 0 ? 10 : 30;
        // (197, top - 3) comes from (12, top + 2) by the offset (185, -5), so the same source
        // point is checked as moved here and as cut below.
        EXPECT_EQ(255u, Ink(member, 197, top - 3)) << "moved, member " << i;
        EXPECT_EQ(0u, Ink(member, 12, top + 2)) << "cut, member " << i;
        EXPECT_EQ(255u, Ink(member, 25, top + 2)) << "unselected stays, member " << i;
        EXPECT_EQ(0u, Ink(member, 185, top + 2)) << "unselected does not move, member " << i;
        EXPECT_GT(member.GetOfsX() + member.GetWidth(), 200) << "grown past the right edge, member " << i;
    }
    const CLayerMask& mask = *Layer(2)->GetMask();
    // The 16-bit writer blends the moved value onto the cleared mask, within one step.
    EXPECT_NEAR(0x4000, mask.m_image.GetPixel(197 - mask.GetOfsX(), 20 - mask.GetOfsY()).m_v, 1) << "moved";
    EXPECT_EQ(0, mask.m_image.GetPixel(12 - mask.GetOfsX(), 20 - mask.GetOfsY()).m_v);
    UndoStep(Doc(), c.View(), c.Undo(), nullptr);
    EXPECT_EQ(before, Fingerprint(*Doc())) << LineDiff(before, Fingerprint(*Doc()));
}

TEST_F(FolderCommitTest, AHiddenMemberStaysUnlessHiddenLayersAreIncluded)
{
    for (bool includeHidden : {false, true}) {
        // Rebuilds the folder because the round before has moved its pixels; the test framework
        // itself calls SetUp just once per test.
        SetUp();
        Layer(1)->SetVisible(false);
        Session().BeginCommand();
        Session().SetOffsetX(100.0);
        EXPECT_EQ(291u, Commit(1, includeHidden));
        // The hidden member's block starts at 10..29 by 30..39. (12, 32) shows whether it stayed,
        // and (112, 32) whether it moved by 100.
        EXPECT_EQ(includeHidden ? 0u : 255u, Ink(*Layer(1), 12, 32)) << includeHidden;
        EXPECT_EQ(includeHidden ? 255u : 0u, Ink(*Layer(1), 112, 32)) << includeHidden;
        EXPECT_EQ(255u, Ink(*Layer(0), 112, 12)) << "the visible member moves, " << includeHidden;
    }
}

TEST_F(FolderCommitTest, AMemberAddedDuringTheSessionGetsNoPixels)
{
    Session().BeginCommand();
    // Inserting at index 0 pushes both members up by one while the session is running. A commit
    // that matched layers by their old index would put pixels into the wrong layer.
    CMangaLayer* added = Doc()->InsertLayer(0);
    added->Init(4, 200, 120, Doc());
    added->SetId(9);
    added->SetParentId(3);
    // Must follow the new id and parent id, since the parent indices are worked out from them.
    Doc()->UpdateParentIndices();
    Session().SetOffsetX(100.0);
    EXPECT_EQ(291u, Commit(1));
    EXPECT_FALSE(Layer(0)->m_image32.HasContent());
    EXPECT_EQ(255u, Ink(*Layer(1), 112, 12));
    EXPECT_EQ(255u, Ink(*Layer(2), 112, 32));
}

TEST_F(TransformCommitTest, PenStrokesFollowFreeAndCornerModesAndStayUnderAMesh)
{
    // The free move takes the first sample from (20, 20) to (70, 25), and the corner move adds 140
    // to its x. In mesh mode the strokes are expected to stay at (20, 20).
    const struct {
        int32_t mode;
        double x;
        double y;
    } cases[] = {{0, 70.0, 25.0}, {1, 160.0, 20.0}, {2, 20.0, 20.0}};
    for (const auto& k : cases) {
        Build({{1, -1, 9}});
        AddPenStroke(Layer(0)->GetStrokes(), {{20, 20}, {60, 40}});
        Layer(0)->RerenderPen();
        TRect changed;
        // A step may stop before the strokes are finished, so it is repeated until it reports
        // done. The session then starts from the complete picture.
        for (bool done = false; !done;)
            Layer(0)->RenderPenStep(*Doc()->GetWorkingCopy32(), 1000, changed, done);
        CTransformSession& s = Session();
        if (k.mode == 0) {
            s.BeginCommand();
            s.SetOffsetX(50.0);
            s.SetOffsetY(5.0);
        } else if (k.mode == 1) {
            s.BeginCorner();
            // Moving the four corners by the same amount makes a plain shift, so the expected
            // stroke position can be written down directly.
            for (int32_t i = 0; i < 4; ++i)
                s.GetCorner(i)->x += 140.0;
        } else {
            s.BeginMesh();
            s.GetMeshPoint(1, 1)->x += 30.0;
        }
        // Without this check, the mesh case could pass merely because nothing had been
        // transformed.
        ASSERT_TRUE(s.IsTransformed()) << k.mode;
        EXPECT_EQ(291u, Commit(1));
        const TPenSample& first = Layer(0)->GetStrokes().m_items[0].m_samples.GetSamples()[0];
        EXPECT_NEAR(k.x, first.m_x, 1e-9) << k.mode;
        EXPECT_NEAR(k.y, first.m_y, 1e-9) << k.mode;
    }
}

TEST_F(TransformCommitTest, PenStrokesInsideATransformedFolderMoveWithIt)
{
    Build({{1, 2, 9}, {2, -1, 6}});
    AddPenStroke(Layer(0)->GetStrokes(), {{20, 20}, {60, 40}});
    // Pixels are painted directly around the stroke's area instead of being rendered, which gives
    // the member something to move.
    Layer(0)->m_image32.FillRect(18, 18, 44, 24, kRed);
    Doc()->SelectLayers({1});
    Session().BeginCommand();
    Session().SetOffsetX(50.0);
    Session().SetOffsetY(5.0);
    EXPECT_EQ(291u, Commit(1));
    const TPenSample& first = Layer(0)->GetStrokes().m_items[0].m_samples.GetSamples()[0];
    EXPECT_EQ(70.0, first.m_x);
    EXPECT_EQ(25.0, first.m_y);
}

TEST_F(TransformCommitTest, AOneBitLayerResamplesNearestWhileOthersKeepTheFilter)
{
    Build({{1, -1, 1}, {2, -1, 2}});
    // A fine diagonal pattern, one pixel in three, makes nearest and bilinear sampling give
    // different results.
    for (int32_t y = 10; y < 40; ++y)
        for (int32_t x = 10; x < 40; ++x)
            if ((x + y) % 3 == 0) {
                Layer(0)->m_image1.SetPixel(x, y, TPixel1{1});
                Layer(1)->m_image8.SetPixel(x, y, TPixel8{255});
            }
    Doc()->SelectLayers({0, 1});
    Session().BeginCommand();
    Session().SetScaleX(1.7);
    Session().SetScaleY(1.3);
    Session().SetAngle(0.3);
    // The session's source image and centre are copied before the commit ends the session; the
    // reference images below are made from them.
    const CImageTile1 work(*Session().GetLayer(0).m_work1);
    const double cx = Session().m_rectX + Session().m_rectW * 0.5;
    const double cy = Session().m_rectY + Session().m_rectH * 0.5;
    EXPECT_EQ(291u, Commit(1));
    CImageTile1 nearest(200, 120);
    CImageTile1 bilinear(200, 120);
    TTransformParam params;
    params.m_color = TPixel32{0xFF000000u};
    params.m_opacity = 255;
    // The first call uses the parameters' default interpolation, which stands for nearest.
    // Bilinear is set just for the second image.
    ApplyFreeTransform(params, nearest, work, cx, cy, 0.3, 1.7, 1.3, false, false, nullptr);
    params.m_interpolation = INTERPOLATION_BILINEAR;
    ApplyFreeTransform(params, bilinear, work, cx, cy, 0.3, 1.7, 1.3, false, false, nullptr);
    const CMangaLayer& bits = *Layer(0);
    int32_t nearestMisses = 0;
    int32_t bilinearMisses = 0;
    for (int32_t y = 0; y < 120; ++y)
        for (int32_t x = 0; x < 200; ++x) {
            const uint8_t v = bits.m_image1.GetPixel(x - bits.GetOfsX(), y - bits.GetOfsY()).m_v;
            nearestMisses += v != nearest.GetPixel(x, y).m_v;
            bilinearMisses += v != bilinear.GetPixel(x, y).m_v;
        }
    EXPECT_EQ(0, nearestMisses);
    // Shows that the pattern tells the two filters apart; otherwise zero misses against the
    // nearest image would prove nothing.
    EXPECT_GT(bilinearMisses, 0);
    int32_t partial = 0;
    const CMangaLayer& grey = *Layer(1);
    // The source held just 0 and 255, so a value in between can come only from filtering.
    for (int32_t y = 0; y < grey.m_image8.m_height; ++y)
        for (int32_t x = 0; x < grey.m_image8.m_width; ++x)
            partial += grey.m_image8.GetPixel(x, y).m_v % 255 != 0;
    EXPECT_GT(partial, 0) << "the 8-bit layer is filtered";
}

} // namespace
} // namespace vask
