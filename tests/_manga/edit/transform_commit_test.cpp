#include "_manga/edit/transform_commit.h"

#include "_manga/canvas/manga_canvas.h"
#include "_manga/edit/layer_move_ops.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/select_mask.h"
#include "_manga/tool/transform_session.h"
#include "_manga/undo/manga_undo.h"
#include "_manga/undo/undo_apply.h"
#include "tests/support/doc_fingerprint.h"
#include "tests/support/layer_stack.h"
#include "tests/support/stroke_canvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vask {
namespace {

const TPixel32 kRed{0xFF0000FFu};

class TransformCommitTest : public ::testing::Test {
protected:
    void Build(const std::vector<TLayerSpec>& specs, int32_t w = 200, int32_t h = 120)
    {
        BuildSizedDoc(*Doc(), w, h, specs);
        Doc()->SetCurrentLayerKeepMarks(0);
    }
    CMangaDoc* Doc() const { return c.Doc(); }
    CMangaLayer* Layer(int32_t i) const { return Doc()->GetLayer(i); }
    CTransformSession& Session() const { return *c.View()->GetTransformSession(); }
    uint32_t Commit(int32_t filter) { return CommitTransform(c.Edit(), filter, true, nullptr); }

    TStrokeCanvas c{4};
};

TEST_F(TransformCommitTest, IdentityCommitRecordsNothingAndRestores)
{
    Build({{1, -1, 4}});
    Layer(0)->m_image32.FillRect(10, 10, 20, 10, kRed);
    const std::string before = Fingerprint(*Doc());
    const int undoCount = c.Undo()->GetCount();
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
    const std::string before = Fingerprint(*Doc());
    const int undoCount = c.Undo()->GetCount();
    Session().BeginCommand();
    Session().SetOffsetX(30.0);
    Session().SetOffsetY(5.0);
    EXPECT_EQ(291u, Commit(1));
    EXPECT_EQ(undoCount + 1, c.Undo()->GetCount());
    for (int32_t i = 0; i < 2; ++i) {
        const CMangaLayer& layer = *Layer(i);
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
    EXPECT_EQ(0, layer.GetOfsX() % 128);
    EXPECT_EQ(0, layer.GetOfsY() % 128);
    EXPECT_LT(layer.GetOfsX(), 0);
    EXPECT_LT(layer.GetOfsY(), 0);
    // The top-left corner turns about the centre (about (50.5, 30.5)) to
    // about (36.4, -26.8); (40, -12) lies inside the turned picture.
    const int32_t x = 40 - layer.GetOfsX();
    const int32_t y = -12 - layer.GetOfsY();
    EXPECT_EQ(kRed.m_v, layer.m_image32.GetPixel(x, y).m_v);
}

TEST_F(TransformCommitTest, ToolStartedCutMovesTheSelectionAndWithoutCutBothStay)
{
    for (bool cut : {true, false}) {
        Build({{1, -1, 4}});
        Layer(0)->m_image32.FillRect(10, 10, 20, 10, kRed);
        CImageTile8& selection = Doc()->GetCurrentSelectMask()->GetMask();
        selection.Clear();
        selection.FillRect(10, 10, 20, 10, TPixel8{255});
        Session().Begin(cut);
        Session().SetOffsetX(40.0);
        Session().SetOffsetY(30.0);
        EXPECT_EQ(291u, Commit(1));
        const CMangaLayer& layer = *Layer(0);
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
    Session().Begin(false);
    Session().SetOffsetX(60.0);
    EXPECT_EQ(291u, Commit(1));
    EXPECT_EQ(0, mask->m_image.GetPixel(12 - mask->GetOfsX(), 12 - mask->GetOfsY()).m_v) << "cut";
    // The 16-bit writer blends the moved value onto the cleared mask, within one step.
    EXPECT_NEAR(0x8000, mask->m_image.GetPixel(72 - mask->GetOfsX(), 12 - mask->GetOfsY()).m_v, 1) << "moved";
    EXPECT_EQ(0x8000, mask->m_image.GetPixel(50 - mask->GetOfsX(), 50 - mask->GetOfsY()).m_v) << "outside";
}

TEST(TransformCommitHelpersTest, SplitScaleToPowerOfTwo)
{
    const struct {
        double s;
        int32_t level;
        double factor;
        double remainder;
    } cases[] = {{0.8, 0, 1.0, 0.8}, {0.5, 1, 0.5, 1.0}, {0.3, 1, 0.5, 0.6}, {0.2, 2, 0.25, 0.8},
                 {0.0015, 9, 1.0 / 512, 0.768}, {0.0005, -1, 7.0, 7.0}};
    for (const auto& c : cases) {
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
    s.SetMeshSize(2, 2);
    *s.GetMeshPoint(0, 0) = TPointD(-10.0, 5.0);
    *s.GetMeshPoint(1, 0) = TPointD(100.0, 5.0);
    *s.GetMeshPoint(0, 1) = TPointD(0.0, 50.0);
    *s.GetMeshPoint(1, 1) = TPointD(210.5, 50.0);
    int32_t gx = -1;
    int32_t gy = -1;
    GrowLayerForMesh(s, Layer(0), nullptr, gx, gy);
    EXPECT_EQ(128, gx);
    EXPECT_EQ(0, gy);
    EXPECT_EQ(-128, Layer(0)->GetOfsX());
    EXPECT_EQ(200 + 128 + 11, Layer(0)->m_image32.m_width);
    EXPECT_EQ(118.0, s.GetMeshPoint(0, 0)->x);
    OffsetTransformMesh(s, gx, gy);
    EXPECT_EQ(-10.0, s.GetMeshPoint(0, 0)->x);
}

} // namespace
} // namespace vask
