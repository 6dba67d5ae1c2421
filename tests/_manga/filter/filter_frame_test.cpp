// The undoable filter frame, run with a marking kernel of the test's own:
// which layers and images it reaches, the work rectangle it hands on, the
// undo record and the end step.
#include "_manga/kernel/filter_context.h"
#include "_manga/filter/filter_frame.h"
#include "_manga/layer/layer_mask.h"
#include "tests/support/doc_fingerprint.h"
#include "tests/support/filter_canvas.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

// Values that a freshly made layer or mask does not hold, so finding one proves that the kernel
// wrote there.
const TPixel32 kMark32{0xFF00C000u};
const TPixel8 kMark8{77};
const TPixel16 kMarkMask{0x1234};

// Writes value into every selected pixel of the clipped work rectangle and
// keeps the rectangle it was given.
template <class TTiled>
std::function<void(const TFilterContext&, TTiled&)> MarkKernel(typename TTiled::TPixel value, TRect* seen)
{
    // The returned kernel holds only the pointer to the rectangle, so the caller's variable has to
    // outlive the run. When several images are filtered, the last one leaves its rectangle there.
    return [value, seen](const TFilterContext& ctx, TTiled& image) {
        if (seen != nullptr)
            *seen = ctx.m_rect;
        // The rectangle is recorded above before it is clipped, so tests see what the frame handed
        // on. Clipping is needed because a layer offset can push it outside the image: (118, -5,
        // 128, 128) on a 300 x 200 image leaves rows 0 to 122.
        const TRect r = ClipWorkRect(ctx.m_rect, image.m_width, image.m_height);
        for (int32_t y = r.y; y < r.y + r.h; ++y)
            for (int32_t x = r.x; x < r.x + r.w; ++x)
                if (ctx.GetSelection(x, y) != 0)
                    image.SetPixel(x, y, value);
    };
}

// Only 32-bit and 8-bit images get a kernel. The tests rely on the gap: a 16-bit grey layer or an
// edited mask finds none unless the test adds it.
TFilterKernels PixelKernels(TRect* seen = nullptr)
{
    TFilterKernels k;
    k.m_kernel32 = MarkKernel<CImageTile32>(kMark32, seen);
    k.m_kernel8 = MarkKernel<CImageTile8>(kMark8, seen);
    return k;
}

// Undo gives back the document as it was before, redo as the operation left it.
void ExpectUndoRedo(CFilterCanvas& f, const std::string& before)
{
    // The state after the operation must be read before the undo, as it is what redo is compared
    // with. Undo is called once, so the whole operation has to be a single step.
    const std::string after = Fingerprint(*f.Doc());
    f.Canvas()->Undo();
    EXPECT_EQ("", LineDiff(before, Fingerprint(*f.Doc())));
    f.Canvas()->Redo();
    EXPECT_EQ("", LineDiff(after, Fingerprint(*f.Doc())));
}

// A 300 x 200 document: a 32-bit layer (0), an 8-bit layer (1), a 16-bit
// grey layer (2).
class FilterFrameTest : public ::testing::Test {
protected:
    // The third number of each layer sets its depth: 4 is 32-bit, 2 is 8-bit, 3 is 16-bit grey.
    // Layer 0 is the current layer until a test chooses another.
    FilterFrameTest() : f(300, 200, {{1, -1, 4}, {2, -1, 2}, {3, -1, 3}}) {}
    CFilterCanvas f;
};

TEST_F(FilterFrameTest, WithoutSelectionTheWholeBitmapIsFiltered)
{
    // The second pass fills the whole selection with 255 and must give the same result as no
    // selection at all: the full bitmap as work rectangle and both far corners written.
    for (bool uniformSelection : {false, true}) {
        CFilterCanvas g(300, 200, {{1, -1, 4}});
        if (uniformSelection)
            g.Selection().Fill(TPixel8{255}); // tile values only: no selection
        TRect seen;
        RunTargetLayerFilter(g.Canvas(), "Filter (Test)", PixelKernels(&seen), nullptr);
        EXPECT_EQ(TRect(300, 200), seen) << uniformSelection;
        EXPECT_EQ(kMark32.m_v, g.Layer(0).m_image32.GetPixel(0, 0).m_v);
        EXPECT_EQ(kMark32.m_v, g.Layer(0).m_image32.GetPixel(299, 199).m_v);
    }
}

TEST_F(FilterFrameTest, SelectionLimitsWorkToTheTilesItTouches)
{
    // The selected pixels 130 to 134 by 10 to 14 lie in one tile, which spans 128 to 255 across
    // and 0 to 127 down. Less the layer offset (10, 5), that tile starts at (118, -5).
    f.Selection().FillRect(130, 10, 5, 5, TPixel8{255});
    f.Layer(0).SetOfs(10, 5);
    TRect seen;
    RunTargetLayerFilter(f.Canvas(), "Filter (Test)", PixelKernels(&seen), nullptr);
    // Tile (1, 0) of the selection, moved into the layer's coordinates.
    EXPECT_EQ(TRect(118, -5, 128, 128), seen);
    // Layer pixel (x, y) lies at document (x + 10, y + 5).
    EXPECT_EQ(kMark32.m_v, f.Layer(0).m_image32.GetPixel(120, 5).m_v);
    // The last selected pixel, document (134, 14), is (124, 9) in the layer. The pixels just left
    // and right of the selection lie within the work rectangle and must still be spared by the
    // selection test.
    EXPECT_EQ(kMark32.m_v, f.Layer(0).m_image32.GetPixel(124, 9).m_v);
    EXPECT_NE(kMark32.m_v, f.Layer(0).m_image32.GetPixel(119, 5).m_v);
    EXPECT_NE(kMark32.m_v, f.Layer(0).m_image32.GetPixel(125, 5).m_v);
    EXPECT_NE(kMark32.m_v, f.Layer(0).m_image32.GetPixel(10, 5).m_v);
}

TEST_F(FilterFrameTest, EditedMaskTakesTheMaskKernelUnderFormAAndThePixelsUnderFormB)
{
    // One case: whether a mask kernel is supplied, which of the two forms runs, and which of the
    // two images may differ afterwards.
    struct TRow {
        bool withMaskKernel;
        bool imageForm;
        bool pixelsChange;
        bool maskChanges;
    };
    // The layer form follows the edit target: it writes the mask if there is a mask kernel and
    // otherwise nothing, never falling back to the pixels. The image form writes the pixels even
    // though a mask is edited and a mask kernel is at hand.
    for (const TRow& row : {TRow{true, false, false, true}, TRow{false, false, false, false},
                            TRow{true, true, true, false}}) {
        CFilterCanvas g(300, 200, {{1, -1, 4}});
        g.Layer(0).CreateMask(true);
        // Without this the rows would prove nothing, since the layer form would have the pixels as
        // its target.
        ASSERT_TRUE(g.Layer(0).IsEditingMask());
        const std::string pixels = PixelPrint(g.Layer(0).m_image32);
        const std::string mask = PixelPrint(g.Layer(0).GetMask()->m_image);
        TFilterKernels k = PixelKernels();
        if (row.withMaskKernel)
            k.m_kernelMask = MarkKernel<CImageTile16>(kMarkMask, nullptr);
        if (row.imageForm)
            RunTargetImageFilter(g.Canvas(), "Filter (Test)", k, nullptr);
        else
            RunTargetLayerFilter(g.Canvas(), "Filter (Test)", k, nullptr);
        EXPECT_EQ(row.pixelsChange, pixels != PixelPrint(g.Layer(0).m_image32));
        EXPECT_EQ(row.maskChanges, mask != PixelPrint(g.Layer(0).GetMask()->m_image));
        // Holds for the middle row too: a target layer was found, so a step is pushed although
        // neither image changed.
        EXPECT_EQ(1, g.UndoIndex());
    }
}

TEST_F(FilterFrameTest, EachDepthGetsItsKernelAndOneUndoRestoresAll)
{
    // Layer 0 is current and layers 1 and 2 are marked, so all three are targets of one run.
    f.Mark(0, {1, 2});
    const std::string before = Fingerprint(*f.Doc());
    const std::string grey = PixelPrint(f.Layer(2).m_image16);
    RunTargetLayerFilter(f.Canvas(), "Filter (Test)", PixelKernels(), nullptr);
    EXPECT_EQ(kMark32.m_v, f.Layer(0).m_image32.GetPixel(5, 5).m_v);
    EXPECT_EQ(kMark8.m_v, f.Layer(1).m_image8.GetPixel(5, 5).m_v);
    // The grey layer is a target without a kernel: it is passed over and does not stop the others.
    EXPECT_EQ(grey, PixelPrint(f.Layer(2).m_image16));
    EXPECT_EQ(1, f.UndoIndex());
    EXPECT_EQ("Filter (Test)", f.LastCaption());
    // The target forms store a layer record, while the current-layer form below stores a rectangle
    // record.
    EXPECT_EQ(UNDO_LAYER_INDEX, f.Undo()->GetRecord(0)->kind);
    ExpectUndoRedo(f, before);
}

TEST_F(FilterFrameTest, EmptyTargetListPushesNothing)
{
    // The hidden layer is the current one and nothing else is marked, which leaves no target. Both
    // forms have to return before pushing a step.
    f.Layer(0).SetVisible(false);
    const std::string before = Fingerprint(*f.Doc());
    RunTargetLayerFilter(f.Canvas(), "Filter (Test)", PixelKernels(), nullptr);
    RunTargetImageFilter(f.Canvas(), "Filter (Test)", PixelKernels(), nullptr);
    EXPECT_EQ(0, f.UndoIndex());
    EXPECT_EQ(before, Fingerprint(*f.Doc()));
}

TEST_F(FilterFrameTest, CurrentLayerFormChangesTheCurrentLayerOnlyWithARectangleRecord)
{
    // Layer 0 is marked but not current, so it must stay as it is: this form ignores the marks.
    f.Mark(1, {0});
    f.Selection().FillRect(10, 10, 5, 5, TPixel8{255});
    const std::string before = Fingerprint(*f.Doc());
    const std::string other = PixelPrint(f.Layer(0).m_image32);
    RunCurrentLayerFilter(f.Canvas(), "Filter (Current)", PixelKernels(), nullptr);
    EXPECT_EQ(other, PixelPrint(f.Layer(0).m_image32));
    EXPECT_EQ(kMark8.m_v, f.Layer(1).m_image8.GetPixel(12, 12).m_v);
    // Pixel (20, 20) shares its tile with the selected square 10 to 14 but lies outside it, so it
    // keeps its 0.
    EXPECT_EQ(0, f.Layer(1).m_image8.GetPixel(20, 20).m_v);
    ASSERT_EQ(1, f.UndoIndex());
    const TUndoRecord& record = *f.Undo()->GetRecord(0);
    EXPECT_EQ(UNDO_RECT_8, record.kind);
    EXPECT_EQ("Filter (Current)", record.caption);
    ExpectUndoRedo(f, before);
}

TEST_F(FilterFrameTest, CurrentLayerFormWithoutLayerOrKernelPushesNothing)
{
    f.Doc()->SetCurrentLayer(2); // 16-bit grey: no kernel of that kind
    RunCurrentLayerFilter(f.Canvas(), "Filter (Current)", PixelKernels(), nullptr);
    EXPECT_EQ(0, f.UndoIndex());
    // A document with no layers at all has no current layer, and the run must end without a step.
    CFilterCanvas empty(64, 64, {});
    RunCurrentLayerFilter(empty.Canvas(), "Filter (Current)", PixelKernels(), nullptr);
    EXPECT_EQ(0, empty.UndoIndex());
}

TEST_F(FilterFrameTest, KeptRevisionsAdvanceByExactlyOne)
{
    for (bool keep : {true, false}) {
        CFilterCanvas g(300, 200, {{1, -1, 4}});
        g.Layer(0).m_image32.FillRect(0, 0, 10, 10, TPixel32{0xFF102030u});
        // Read after painting, so that the change made by the test itself is not counted.
        const uint32_t before = g.Layer(0).GetTileRevision();
        TFilterKernels k = PixelKernels();
        // With the flag set, the whole run advances the revision by one; without it, by more than
        // one.
        k.m_keepRevisions = keep;
        RunTargetLayerFilter(g.Canvas(), "Filter (Test)", k, nullptr);
        if (keep)
            EXPECT_EQ(before + 1, g.Layer(0).GetTileRevision());
        else
            EXPECT_GT(g.Layer(0).GetTileRevision(), before + 1);
    }
}

TEST_F(FilterFrameTest, EndStepLeavesNoAllocatedUniformTile)
{
    // Whole tiles (256 x 256): the kernel makes every tile of both layers uniform.
    CFilterCanvas g(256, 256, {{1, -1, 4}, {2, -1, 2}});
    // Both layers become targets, one for each pixel kernel.
    g.Mark(0, {1});
    RunTargetLayerFilter(g.Canvas(), "Filter (Test)", PixelKernels(), nullptr);
    // A 256 x 256 image has four tiles of 128 x 128. A null tile is not lost content: its single
    // colour is kept as a value, which is why the pixel reads after the loops still find the mark.
    for (int32_t n = 0; n < 4; ++n) {
        EXPECT_EQ(nullptr, g.Layer(0).m_image32.m_tiles[n]) << n;
        EXPECT_EQ(nullptr, g.Layer(1).m_image8.m_tiles[n]) << n;
    }
    EXPECT_EQ(kMark8.m_v, g.Layer(1).m_image8.GetPixel(255, 255).m_v);
    // The current-layer form too, over tiles made present beforehand.
    g.Doc()->SetCurrentLayer(0);
    // Allocates the tiles first, so null pointers afterwards can only come from the end step
    // giving them up.
    g.Layer(0).m_image32.PrepareTiles(0, 0, 256, 256);
    RunCurrentLayerFilter(g.Canvas(), "Filter (Current)", PixelKernels(), nullptr);
    for (int32_t n = 0; n < 4; ++n)
        EXPECT_EQ(nullptr, g.Layer(0).m_image32.m_tiles[n]) << n;
    EXPECT_EQ(kMark32.m_v, g.Layer(0).m_image32.GetPixel(255, 255).m_v);
}

} // namespace
} // namespace vask
