// Filter previews: the level and scale the zoom chooses, kernels run on the
// copies of every target layer, and ending a preview leaves the document
// and the undo stack alone.
#include "_manga/canvas/filter_preview.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/kernel/filter_context.h"
#include "_manga/filter/filter_frame.h"
#include "_manga/filter/filter_previews.h"
#include "_manga/tool/manga_edit.h"
#include "tests/support/doc_fingerprint.h"
#include "tests/support/filter_canvas.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

const TPixel32 kMark{0xFF00C000u};

// This kernel ignores the selection and fills its whole rectangle, so any pixel of a copy can be
// probed. It is set for 32-bit images only, the depth of both fixture layers.
TFilterKernels MarkKernels()
{
    TFilterKernels k;
    k.m_kernel32 = [](const TFilterContext& ctx, CImageTile32& image) {
        // Clipping to the image it is given keeps the fill inside a copy, which may be smaller
        // than the layer.
        const TRect r = ClipWorkRect(ctx.m_rect, image.m_width, image.m_height);
        image.FillRect(r.x, r.y, r.w, r.h, kMark);
    };
    return k;
}

// A 1024 x 512 document of two marked 32-bit layers in a 400 x 300 view.
class FilterPreviewsTest : public ::testing::Test {
protected:
    FilterPreviewsTest() : f(1024, 512, {{1, -1, 4}, {2, -1, 4}})
    {
        // The view gets its size and a zoom of 1.0 first, because a preview picks its level from
        // the zoom. At 1.0 the copies have the full size, so the tests can probe them with
        // document coordinates. Marking layer 1 beside the current layer 0 gives two targets.
        f.Canvas()->ResizeView(400, 300);
        f.Canvas()->GetView()->GetViewTransform()->SetZoom(1.0);
        f.Mark(0, {1});
    }
    // Asks the view each time, so a test holds no pointer of its own across starting and ending a
    // preview.
    CFilterPreview* Preview() { return f.Canvas()->GetView()->GetFilterPreview(); }
    CFilterCanvas f;
};

TEST_F(FilterPreviewsTest, ZoomChoosesLevelAndScale)
{
    struct TRow {
        double zoom;
        double scale;
        int32_t bufferWidth; // the level's width: 1024 >> level
    };
    // The chosen level is the smallest one not below the zoom. Zoom 0.3 lies between 1/4 and 1/2
    // and takes level 1, 1024 >> 1 = 512 pixels wide; 0.25 meets level 2 exactly. The scales are
    // powers of two, so they compare exactly.
    for (const TRow& row : {TRow{1.0, 1.0, 1024}, TRow{0.3, 0.5, 512}, TRow{0.25, 0.25, 256}}) {
        f.Canvas()->GetView()->GetViewTransform()->SetZoom(row.zoom);
        EXPECT_EQ(row.scale, StartTargetLayerPreview(f.Canvas())) << row.zoom;
        ASSERT_EQ(2, Preview()->GetCount());
        const CImageTile32* buffer = Preview()->GetEntry(0).m_image32;
        ASSERT_NE(nullptr, buffer) << row.zoom;
        EXPECT_EQ(row.bufferWidth, buffer->m_width) << row.zoom;
    }
    // Below every level (the view's zoom steps stop above it).
    const TViewMipChoice none(1.0 / 1024);
    // With no level to use, the scale is still 1.0 and not 0, so callers have to look at the level
    // to tell this case apart.
    EXPECT_EQ(-1, none.m_level);
    EXPECT_EQ(1.0, none.m_levelScale);
}

TEST_F(FilterPreviewsTest, EveryTargetLayerIsPreviewedAndCancelLeavesTheDocument)
{
    const std::string before = Fingerprint(*f.Doc());
    // Tool mode 1 lasts from here until the preview is ended, which has to bring back mode 0.
    StartFilterPreviewMode(f.Canvas(), nullptr);
    EXPECT_EQ(1u, f.Canvas()->GetEdit()->GetToolMode());
    StartTargetLayerPreview(f.Canvas());
    RunFilterPreviewKernels(f.Canvas(), MarkKernels());
    ASSERT_EQ(2, Preview()->GetCount());
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(i, Preview()->GetLayerIndex(i));
        EXPECT_EQ(kMark.m_v, Preview()->GetEntry(i).m_image32->GetPixel(512, 256).m_v) << i;
    }
    // An index past the last entry answers -1.
    EXPECT_EQ(-1, Preview()->GetLayerIndex(2));
    RefreshFilterPreview(f.Canvas());
    EndFilterPreview(f.Canvas());
    EXPECT_FALSE(Preview()->IsActive());
    EXPECT_EQ(0u, f.Canvas()->GetEdit()->GetToolMode());
    EXPECT_EQ(0, f.UndoIndex());
    EXPECT_EQ("", LineDiff(before, Fingerprint(*f.Doc())));
}

TEST_F(FilterPreviewsTest, ResetShowsTheCurrentLayerUnfiltered)
{
    StartTargetLayerPreview(f.Canvas());
    RunFilterPreviewKernels(f.Canvas(), MarkKernels());
    // The reset drops the two filtered copies and leaves one entry for the current layer, whose
    // pixel is 0 again like the unpainted layer itself.
    ResetFilterPreview(f.Canvas());
    ASSERT_EQ(1, Preview()->GetCount());
    EXPECT_EQ(0, Preview()->GetLayerIndex(0));
    EXPECT_EQ(0u, Preview()->GetEntry(0).m_image32->GetPixel(512, 256).m_v);
    EndFilterPreviewKeepMode(f.Canvas());
    EXPECT_FALSE(Preview()->IsActive());
}

TEST_F(FilterPreviewsTest, TargetsAreColourOnlyWhenEveryOneIs)
{
    EXPECT_TRUE(AreFilterTargetsColor(f.Canvas()));
    // One 8-bit target beside a 32-bit one is enough to make the answer false.
    CFilterCanvas g(64, 64, {{1, -1, 4}, {2, -1, 2}});
    g.Mark(0, {1});
    EXPECT_FALSE(AreFilterTargetsColor(g.Canvas()));
}

TEST_F(FilterPreviewsTest, SubstituteRebuildsTheCachesFromTheImageOfTheBitmapSize)
{
    CImageTile32 substitute(1024, 512);
    substitute.Fill(kMark);
    CImageTile32 wrongSize(10, 10);
    const std::string pixels = PixelPrint(f.Layer(0).m_image32);
    // An image that does not match the bitmap size must be ignored, so the cache still shows the
    // layer's own empty pixels.
    ShowLayerSubstitute(f.Canvas(), 0, nullptr, &wrongSize);
    EXPECT_EQ(0u, f.Layer(0).GetRenderImage32(1)->GetPixel(5, 5).m_v);
    ShowLayerSubstitute(f.Canvas(), 0, nullptr, &substitute);
    // Only the reduced render image takes the substitute's colour; the layer's pixels are compared
    // with their earlier print next.
    EXPECT_EQ(kMark.m_v, f.Layer(0).GetRenderImage32(1)->GetPixel(5, 5).m_v);
    EXPECT_EQ(pixels, PixelPrint(f.Layer(0).m_image32));
}

} // namespace
} // namespace vask
