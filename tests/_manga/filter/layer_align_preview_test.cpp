// The alignment preview shows the marked layers aligned without moving
// them; OK applies one undoable step, Cancel removes the rectangle.
#include "_manga/canvas/manga_view.h"
#include "_manga/edit/layer_move_ops.h"
#include "_manga/filter/layer_align_preview.h"
#include "_manga/layer/vector_object.h"
#include "_manga/tool/manga_edit.h"
#include "tests/support/doc_fingerprint.h"
#include "tests/support/filter_canvas.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

// Two 32-bit layers: layer 0's content at bitmap x 10 with offset (100, 0),
// so at document x 110; layer 1's at document x 50. A vector layer (2) with
// one object.
class LayerAlignPreviewTest : public ::testing::Test {
protected:
    LayerAlignPreviewTest() : f(400, 300, {{1, -1, 4}, {2, -1, 4}, {3, -1, 7}})
    {
        f.Layer(0).m_image32.FillRect(10, 20, 30, 30, TPixel32{0xFFFF0000u});
        f.Layer(0).SetOfs(100, 0);
        f.Layer(1).m_image32.FillRect(50, 100, 60, 20, TPixel32{0xFF0000FFu});
        f.Doc()->InsertVectorObject(&f.Layer(2), -1)->SetRect(200, 150, 40, 30);
        for (int32_t i = 0; i < 3; ++i)
            f.Layer(i).UpdateAll();
        f.Mark(0, {1});
        f.Canvas()->ResizeView(200, 150);
    }
    int32_t DocLeft(int32_t i) { return f.Layer(i).GetDetailRectInDoc().x; }
    const TRect& AlignRect() { return f.Canvas()->GetView()->GetAlignRect(); }
    CFilterCanvas f;
};

TEST_F(LayerAlignPreviewTest, EachLayerMovesToTheEdgeOfTheUnionInTheDocument)
{
    TRect reference;
    const std::vector<int32_t> triples = ComputeLayerMoveEach(f.Canvas()->GetEdit(), 0, 0, 0, reference);
    EXPECT_EQ(TRect(50, 20, 90, 100), reference);
    EXPECT_EQ((std::vector<int32_t>{0, -60, 0, 1, 0, 0}), triples);
    // Centre on the right edge: each layer's centre goes to x 140.
    EXPECT_EQ((std::vector<int32_t>{0, 15, 0, 1, 60, 0}), ComputeLayerMoveEach(f.Canvas()->GetEdit(), 2, 1, 0, reference));
    // The canvas as reference without a selection; vertical centre.
    EXPECT_EQ((std::vector<int32_t>{0, 0, 115, 1, 0, 40}), ComputeLayerMoveEach(f.Canvas()->GetEdit(), 4, 0, 1, reference));
    EXPECT_EQ(TRect(400, 300), reference);
}

TEST_F(LayerAlignPreviewTest, PreviewThenCancelKeepsPositionsAndUndo)
{
    const std::string before = Fingerprint(*f.Doc());
    PreviewLayerAlign(f.Canvas(), 0, 0, 0);
    EXPECT_EQ(TRect(50, 20, 90, 100), AlignRect());
    EXPECT_EQ("", LineDiff(before, Fingerprint(*f.Doc())));
    EXPECT_FALSE(f.Layer(0).HasPendingMove());
    CancelLayerAlign(f.Canvas());
    EXPECT_TRUE(AlignRect().IsEmpty());
    EXPECT_EQ(0, f.UndoIndex());
    EXPECT_EQ("", LineDiff(before, Fingerprint(*f.Doc())));
}

TEST_F(LayerAlignPreviewTest, OkPushesOneStepAndClearsTheRectangle)
{
    PreviewLayerAlign(f.Canvas(), 0, 0, 0);
    DoLayerAlign(f.Canvas(), 0, 0, 0);
    EXPECT_TRUE(AlignRect().IsEmpty());
    EXPECT_EQ(50, DocLeft(0));
    EXPECT_EQ(50, DocLeft(1));
    ASSERT_EQ(1, f.UndoIndex());
    EXPECT_EQ("Layer Move Each", f.LastCaption());
    // The layer model may fold an offset into the pixels when it moves a
    // layer, so the undo is compared by position.
    f.Canvas()->Undo();
    EXPECT_EQ(110, DocLeft(0));
    EXPECT_EQ(50, DocLeft(1));
    EXPECT_EQ(20, f.Layer(0).GetDetailRectInDoc().y);
}

TEST(LayerAlignTest, NothingToAlignPushesNothing)
{
    // A folder alone is not aligned.
    CFilterCanvas g(64, 64, {{1, -1, 6}});
    g.Mark(0, {});
    DoLayerAlign(g.Canvas(), 0, 0, 0);
    EXPECT_EQ(0, g.UndoIndex());
}

TEST_F(LayerAlignPreviewTest, VectorLayerIsReRenderedUnmovedAfterThePreview)
{
    f.Mark(2, {1});
    const std::string image = PixelPrint(f.Layer(2).m_image32);
    PreviewLayerAlign(f.Canvas(), 0, 0, 0);
    EXPECT_FALSE(f.Layer(2).HasPendingMove());
    EXPECT_EQ(image, PixelPrint(f.Layer(2).m_image32));
    EXPECT_FALSE(AlignRect().IsEmpty());
}

} // namespace
} // namespace vask
