// test-labels: threads
// test-program: own
// (Its own program: the noise table test of the threads program must be the
// first user of the table in its process, and these operations use it.)
// The blur, noise and generator operations against their kernels: kernel
// and arguments per depth, caption, edit-target test and the layers
// reached; the lengths the previews scale; the cloud generators.
#include "_manga/filter/filter_blur_ops.h"

#include "_manga/canvas/filter_preview.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/kernel/colour_filters.h"
#include "_manga/filter/filter_frame.h"
#include "_manga/filter/filter_previews.h"
#include "_manga/kernel/gauss_blur.h"
#include "_manga/kernel/gauss_blur_grey.h"
#include "_manga/kernel/lens_blur.h"
#include "_manga/kernel/mosaic.h"
#include "_manga/kernel/motion_blur.h"
#include "_manga/kernel/noise.h"
#include "_manga/kernel/swirl.h"
#include "_manga/kernel/unsharp_mask.h"
#include "_manga/layer/layer_mask.h"
#include "tests/support/painted_filter_doc.h"
#include "tests/support/progress_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace vask {
namespace {

// Declared without a body: only the 64-bit version below is defined, and using another image type
// would fail to link.
template <class TTiled>
void LensBlurExpected(const TFilterContext& c, TTiled& image);

template <>
void LensBlurExpected<CImageTile64>(const TFilterContext& c, CImageTile64& image)
{
    CLensBlur job;
    // The radius 3 and the 2.0 must match the arguments of DoFilterLensBlur in the table's
    // LensBlur row.
    job.Init64(c, image, 3, 2.0);
    // The blur works in portions, so it is stepped until it reports that it is done, and only then
    // is the output read.
    while (!job.IsDone())
        job.Step(100);
    // The job keeps its result in an image of its own, while a table kernel has to leave it in the
    // image it was given.
    image.Copy(job.GetOutput64());
}

// Each row holds an operation as the program calls it and, for each depth listed, the kernel call
// that should give the same pixels. Changing an argument on one side means changing it on the
// other. The last field is -1 in the rows with kernels for several depths, and 0, 1 or 2 in those
// with a single kernel.
std::vector<TFilterOpRow> BlurOpTable()
{
    std::vector<TFilterOpRow> rows;
    {
        // Every row has a block and a kernel set of its own, so a depth left out is really empty
        // and does not keep the previous row's kernel.
        TFilterKernels k;
        k.m_kernel64 = [](const TFilterContext& c, CImageTile64& i) { FilterGauss64(&c, i, 3.0); };
        k.m_kernel32 = [](const TFilterContext& c, CImageTile32& i) { FilterGauss32(&c, i, 3.0); };
        k.m_kernel8 = [](const TFilterContext& c, CImageTile8& i) { FilterGauss8(&c, i, 3.0); };
        rows.push_back({"Gauss", [](CMangaCanvas* c) { DoFilterGauss(c, 3.0, nullptr); }, "Filter (Gauss)", k,
                        MASK_CHANGES, -1});
    }
    {
        TFilterKernels k;
        k.m_kernel64 = [](const TFilterContext& c, CImageTile64& i) { FilterUnsharpMask64(c, i, 2.0, 80); };
        k.m_kernel32 = [](const TFilterContext& c, CImageTile32& i) { FilterUnsharpMask32(c, i, 2.0, 80); };
        k.m_kernel8 = [](const TFilterContext& c, CImageTile8& i) { FilterUnsharpMask8(c, i, 2.0, 80); };
        rows.push_back({"UnsharpMask", [](CMangaCanvas* c) { DoFilterUnsharpMask(c, 2.0, 80, nullptr); },
                        "Filter (UnsharpMask)", k, NOTHING_CHANGES, -1});
    }
    {
        TFilterKernels k;
        k.m_kernel64 = [](const TFilterContext& c, CImageTile64& i) { FilterNoise64(c, i, 0.3, 0); };
        k.m_kernel32 = [](const TFilterContext& c, CImageTile32& i) { FilterNoise32(c, i, 0.3, 0); };
        // The 8-bit and 1-bit kernels take no last argument, so the operation's final 0 matters to
        // the colour depths alone. This is the only row with a 1-bit kernel.
        k.m_kernel8 = [](const TFilterContext& c, CImageTile8& i) { FilterNoise8(c, i, 0.3); };
        k.m_kernel1 = [](const TFilterContext& c, CImageTile1& i) { FilterNoise1(c, i, 0.3); };
        rows.push_back({"Noise", [](CMangaCanvas* c) { DoFilterNoise(c, 0.3, 0); }, "Filter (Noise)", k,
                        MASK_CHANGES, -1});
    }
    {
        TFilterKernels k;
        k.m_kernel32 = [](const TFilterContext& c, CImageTile32& i) { FilterSwirl32(c, i, 1.0); };
        k.m_kernel8 = [](const TFilterContext& c, CImageTile8& i) { FilterSwirl8(c, i, 1.0); };
        rows.push_back({"Swirl", [](CMangaCanvas* c) { DoFilterSwirl(c, 1.0); }, "Filter (Swirl)", k,
                        PIXELS_CHANGE, -1});
    }
    {
        TFilterKernels k;
        k.m_kernel64 = [](const TFilterContext& c, CImageTile64& i) {
            // The kernel reads from one image and writes to another. The copy keeps the pixels it
            // reads unchanged while the image is being overwritten.
            const CImageTile64 source(i);
            FilterChromaticAb64(c, i, source, 5, 3);
        };
        k.m_kernel32 = [](const TFilterContext& c, CImageTile32& i) {
            const CImageTile32 source(i);
            FilterChromaticAb32(c, i, source, 5, 3);
        };
        rows.push_back({"ChromaticAb", [](CMangaCanvas* c) { DoFilterChromaticAb(c, 5, 3); },
                        "Filter (ChromaticAb)", k, PIXELS_CHANGE, -1});
    }
    {
        // A cell width of 0 applies as 1.
        TFilterKernels k;
        // The source comes before the destination here, the reverse of the chromatic kernels
        // above. The 1 is the width the operation should make of its 0, while the height of 4
        // passes through unchanged.
        k.m_kernel64 = [](const TFilterContext& c, CImageTile64& i) {
            const CImageTile64 source(i);
            FilterMosaic64(c, source, i, 1, 4, false);
        };
        k.m_kernel32 = [](const TFilterContext& c, CImageTile32& i) {
            const CImageTile32 source(i);
            FilterMosaic32(c, source, i, 1, 4, false);
        };
        k.m_kernel8 = [](const TFilterContext& c, CImageTile8& i) {
            const CImageTile8 source(i);
            FilterMosaic8(c, source, i, 1, 4, false);
        };
        rows.push_back({"Mosaic", [](CMangaCanvas* c) { DoFilterMosaic(c, 0, 4, 0); }, "Filter (Mosaic)", k,
                        MASK_CHANGES, -1});
    }
    {
        // A distance below 1 applies as 1.
        TFilterKernels k;
        // The operation gets 0.2 and the kernel 1.0, which is the raised distance; the 0.5 is the
        // same on both sides.
        k.m_kernel32 = [](const TFilterContext& c, CImageTile32& i) { FilterMotionBlur32(c, i, 1.0, 0.5); };
        rows.push_back({"MotionBlur", [](CMangaCanvas* c) { DoFilterMotionBlur(c, 0.2, 0.5, nullptr); },
                        "Filter (Motion Blur)", k, PIXELS_CHANGE, 1});
    }
    {
        TFilterKernels k;
        // A distance of 6.0 is above the minimum and reaches the kernel as it is.
        k.m_kernel8 = [](const TFilterContext& c, CImageTile8& i) { FilterMotionBlur8(c, i, 6.0, 0.5); };
        rows.push_back({"MotionBlur8", [](CMangaCanvas* c) { DoFilterMotionBlur(c, 6.0, 0.5, nullptr); },
                        "Filter (Motion Blur)", k, PIXELS_CHANGE, 2});
    }
    {
        TFilterKernels k;
        k.m_kernel64 = [](const TFilterContext& c, CImageTile64& i) { LensBlurExpected(c, i); };
        rows.push_back({"LensBlur", [](CMangaCanvas* c) { DoFilterLensBlur(c, 3, 2.0, nullptr); },
                        "Filter (Lens Blur)", k, PIXELS_CHANGE, 0});
    }
    return rows;
}

TEST(FilterBlurOps, OperationTable)
{
    for (const TFilterOpRow& row : BlurOpTable())
        ExpectFilterOperation(row);
}

// The painted document in a 400 x 300 view at a zoom.
class FilterBlurPreviewTest : public ::testing::Test {
protected:
    // Call this before a preview is started: the zoom decides which reduced level of the layers
    // the preview copies.
    void Zoom(double zoom)
    {
        d.f.Canvas()->ResizeView(400, 300);
        d.f.Canvas()->GetView()->GetViewTransform()->SetZoom(zoom);
    }
    CFilterPreview* Preview() { return d.f.Canvas()->GetView()->GetFilterPreview(); }
    // The unfiltered preview copy of the 32-bit layer and its context.
    CImageTile32 Unfiltered32(TFilterContext& context)
    {
        // The preview must be started first, since its entries hold the copies that are read
        // below. Entry 1 belongs to layer 1, the same layer the context is made for.
        StartTargetLayerPreview(d.f.Canvas());
        d.f.Canvas()->GetView()->GetFilterTarget(&d.f.Layer(1), context);
        // Returned by value, so a test can filter it without touching the preview's own image.
        return CImageTile32(*Preview()->GetEntry(1).m_image32);
    }
    CPaintedFilterDoc d;
};

TEST_F(FilterBlurPreviewTest, GaussPreviewScalesTheRadius)
{
    Zoom(0.25);
    TFilterContext context;
    // Taken before the preview under test runs, because that one writes its result into the same
    // entry.
    CImageTile32 expected = Unfiltered32(context);
    ASSERT_EQ(50, expected.m_width); // level 2
    // Level 2 is a quarter of the full size, so the radius of 10 becomes 10 * 0.25 = 2.5.
    FilterGauss32(&context, expected, 2.5);
    PreviewFilterGauss(d.f.Canvas(), 10.0);
    EXPECT_EQ(PixelPrint(expected), PixelPrint(*Preview()->GetEntry(1).m_image32));
    // A preview must not record an undo step.
    EXPECT_EQ(0, d.f.UndoIndex());
}

TEST_F(FilterBlurPreviewTest, ChromaticPreviewScalesAndTruncatesTheShifts)
{
    Zoom(0.3);
    TFilterContext context;
    CImageTile32 expected = Unfiltered32(context);
    ASSERT_EQ(100, expected.m_width); // level 1
    const CImageTile32 source(expected);
    // The scale is that of the level, 0.5, and not the zoom of 0.3: 5 * 0.5 = 2.5 is cut to 2 and
    // 3 * 0.5 = 1.5 to 1. With 0.3 the shifts would be 1 and 0.
    FilterChromaticAb32(context, expected, source, 2, 1);
    PreviewFilterChromaticAb(d.f.Canvas(), 5, 3);
    EXPECT_EQ(PixelPrint(expected), PixelPrint(*Preview()->GetEntry(1).m_image32));
}

TEST(FilterBlurOps, PreviewCellsAreScaledTruncatedAndAtLeastOne)
{
    struct TRow {
        int32_t side;
        double scale;
        int32_t cell;
    };
    // 7 * 0.5 = 3.5 is cut to 3, not rounded to 4. 3 * 0.25 = 0.75 would be cut to 0 and is raised
    // to 1, as are sides of 0 and below.
    for (const TRow& row : {TRow{3, 0.25, 1}, TRow{10, 0.5, 5}, TRow{7, 0.5, 3}, TRow{3, 1.0, 3}, TRow{0, 1.0, 1},
                            TRow{-4, 1.0, 1}})
        EXPECT_EQ(row.cell, ScalePreviewCell(row.side, row.scale)) << row.side << " " << row.scale;
}

TEST(FilterBlurOps, CloudDrawsOnColourAndInkLayersAndAdvancesTheRevisionOfEveryKind)
{
    struct TRow {
        int32_t kind;
        int32_t mode;
        bool draws;
        const char* caption;
    };
    // Even modes are captioned Cloud and odd ones Sand. Kinds 4 and 2 are the 32-bit and 8-bit
    // layers that get drawn on; kinds 5 and 1, 64-bit and 1-bit, must keep their pixels.
    for (const TRow& row : {TRow{4, 0, true, "Filter (Cloud)"}, TRow{4, 1, true, "Filter (Sand)"},
                            TRow{2, 2, true, "Filter (Cloud)"}, TRow{2, 3, true, "Filter (Sand)"},
                            TRow{5, 0, false, ""}, TRow{1, 1, false, ""}}) {
        // Puts kind and mode into one number for the failure text: kind 4 with mode 1 shows as 41.
        SCOPED_TRACE(row.kind * 10 + row.mode);
        CFilterCanvas f(300, 200, {{1, -1, row.kind}});
        // Done before the first fingerprint, so that the reset itself cannot pass for a change
        // made by the filter.
        f.Doc()->GetBrushEnv()->ResetColors();
        const std::string before = Fingerprint(*f.Doc());
        const uint32_t revision = f.Layer(0).GetTileRevision();
        DoFilterCloud(f.Canvas(), row.mode, nullptr);
        EXPECT_EQ(row.draws, before != Fingerprint(*f.Doc()));
        // Holds for the refused kinds as well, so a higher revision does not prove that pixels
        // changed.
        EXPECT_EQ(revision + 1, f.Layer(0).GetTileRevision());
        EXPECT_EQ(row.draws ? 1 : 0, f.UndoIndex());
        // Without drawing there is no undo step, and so no caption to compare.
        if (row.draws) {
            EXPECT_EQ(row.caption, f.LastCaption());
        }
    }
}

TEST(FilterBlurOps, TwoCloudsDiffer)
{
    CFilterCanvas f(300, 200, {{1, -1, 4}});
    DoFilterCloud(f.Canvas(), 0, nullptr);
    const std::string first = PixelPrint(f.Layer(0).m_image32);
    // Brings back the empty layer, so both runs start from the same pixels.
    f.Canvas()->Undo();
    // Keeps the two runs out of the same millisecond, so that a pattern depending on the time
    // cannot come out twice.
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    DoFilterCloud(f.Canvas(), 0, nullptr);
    EXPECT_NE(first, PixelPrint(f.Layer(0).m_image32));
}

TEST(FilterBlurOps, CancelledLensBlurLeavesThePixels)
{
    CFilterCanvas f(300, 200, {{1, -1, 4}});
    // On an empty layer a finished blur could look the same as a cancelled one, so the layer needs
    // content first.
    PaintLayer32(f.Layer(0));
    const std::string pixels = PixelPrint(f.Layer(0).m_image32);
    // The cancel is delivered at the first report, even one made in the
    // program's first tenth of a second.
    CEveryProgressReportDue due;
    // Returning false from the progress callback is what asks the operation to stop.
    DoFilterLensBlur(f.Canvas(), 4, 2.0, [](TProgressInfo) { return false; });
    EXPECT_EQ(pixels, PixelPrint(f.Layer(0).m_image32));
}

} // namespace
} // namespace vask
