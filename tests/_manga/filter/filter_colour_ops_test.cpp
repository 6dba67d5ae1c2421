// test-labels: threads
// test-program: own
// (Its own program: the noise table test of the threads program must be the
// first user of the table in its process, and these operations use it.)
// The colour adjustment operations against their kernels: which kernel each
// depth gets with which arguments, the undo caption, the edit-target test
// and the layers reached; then the tone tables.
#include "_manga/filter/filter_colour_ops.h"

#include "_manga/canvas/filter_preview.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/kernel/colour_filters.h"
#include "_manga/kernel/filter_context.h"
#include "_manga/filter/filter_frame.h"
#include "_manga/kernel/hue_filters.h"
#include "_manga/kernel/mono_filters.h"
#include "_manga/kernel/tone_filters.h"
#include "_manga/gradient/gradient.h"
#include "_manga/layer/layer_mask.h"
#include "tests/support/painted_filter_doc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace vask {
namespace {

// The Level and LineExt rows hand this one set both to the operation and to the expected kernels,
// so any difference in the result comes from the operation and not from the numbers.
const TLevelParam kLevel{0.1, 0.5, 0.8, 0.2, 0.9, 1.4};
// The three non-zero values all differ, so a mix-up between them would change the result.
const TColorBalanceParam kBalance{40, 0, 30, 0, 20, 0};

CGradient TwoColours()
{
    CGradient gradient;
    gradient.Init(u"test", 0, 0);
    gradient.AddColorStop(0xFF2040A0u, 1.0, GRADIENT_CURVE_LINEAR, 0.0);
    gradient.AddColorStop(0xFFF0C010u, 1.0, GRADIENT_CURVE_LINEAR, 1.0);
    return gradient;
}

// A curve of 65536 entries bending the values upwards.
std::vector<double> BentCurve(double power)
{
    std::vector<double> curve(kToneCurveSize);
    // The index is scaled to 0..1, raised to the power and scaled back, so the ends stay fixed at
    // 0 and 65535. Entry 16384 becomes about 32768 with power 0.5 and about 4096 with power 2.0: a
    // power below 1 lifts the middle of the curve, one above 1 lowers it.
    for (int32_t i = 0; i < kToneCurveSize; ++i)
        curve[static_cast<size_t>(i)] = 65535.0 * std::pow(i / 65535.0, power);
    return curve;
}

// Each curve has its own power, so a curve that reaches the wrong channel shows in the pixels.
// They live at namespace scope, which lets the lambdas of the table use them without a capture.
const std::vector<double> kMaster = BentCurve(0.5);
const std::vector<double> kRed = BentCurve(0.7);
const std::vector<double> kGreen = BentCurve(1.3);
const std::vector<double> kBlue = BentCurve(2.0);

// Each row pairs a call of the operation with the kernels it is expected to run, written out with
// the arguments they should receive. A kernel member left unset says that the operation has no
// kernel for that depth, so adding a depth to an operation means adding it to its row too. The
// outcome at the end of a row tells what should change while a layer's mask is the edit target.
std::vector<TFilterOpRow> ColourOpTable()
{
    // Must be static: the GradMap row keeps a pointer to the gradient, and the rows run only after
    // this function has returned.
    static const CGradient s_gradient = TwoColours();
    const CGradient* gradient = &s_gradient;
    std::vector<TFilterOpRow> rows;
    // The layer index defaults to -1, and only the GradMap row passes one. The kernels arrive by
    // value and are moved on, so each row owns its set after the local k of its block is gone.
    auto add = [&rows](const char* name, std::function<void(CMangaCanvas*)> run, const char* caption,
                       TFilterKernels k, TEditOutcome edited, int32_t current = -1) {
        rows.push_back({name, std::move(run), caption, std::move(k), edited, current});
    };
    {
        TFilterKernels k;
        k.m_kernel64 = [](const TFilterContext& c, CImageTile64& i) { FilterNegaPosi64(c, i); };
        k.m_kernel32 = [](const TFilterContext& c, CImageTile32& i) { FilterNegaPosi32(c, i); };
        k.m_kernel8 = [](const TFilterContext& c, CImageTile8& i) { FilterNegaPosi8(c, i); };
        // The only row with a 1-bit kernel.
        k.m_kernel1 = [](const TFilterContext& c, CImageTile1& i) { FilterNegaPosi1(c, i); };
        add("NegaPosi", [](CMangaCanvas* c) { DoFilterNegaPosi(c, nullptr); }, "Filter (NegaPosi)", k, MASK_CHANGES);
    }
    {
        TFilterKernels k;
        // The level count 4 has to reach the kernel of each depth unchanged.
        k.m_kernel64 = [](const TFilterContext& c, CImageTile64& i) { FilterPoster64(c, i, 4); };
        k.m_kernel32 = [](const TFilterContext& c, CImageTile32& i) { FilterPoster32(c, i, 4); };
        k.m_kernel8 = [](const TFilterContext& c, CImageTile8& i) { FilterPoster8(c, i, 4); };
        add("Poster", [](CMangaCanvas* c) { DoFilterPoster(c, 4, nullptr); }, "Filter (Poster)", k, PIXELS_CHANGE);
    }
    {
        TFilterKernels k;
        k.m_kernel64 = [](const TFilterContext& c, CImageTile64& i) { FilterMonoY64(c, i); };
        k.m_kernel32 = [](const TFilterContext& c, CImageTile32& i) { FilterMonoY32(c, i); };
        // The mode number picks the kernel pair and the caption: 0 gives the Y kernels, 1 the RGB
        // kernels of the next row.
        add("Mono/Y", [](CMangaCanvas* c) { DoFilterMono(c, 0, nullptr); }, "Filter (Mono/Y)", k, PIXELS_CHANGE);
    }
    {
        TFilterKernels k;
        k.m_kernel64 = [](const TFilterContext& c, CImageTile64& i) { FilterMonoRGB64(c, i); };
        k.m_kernel32 = [](const TFilterContext& c, CImageTile32& i) { FilterMonoRGB32(c, i); };
        add("Mono/RGB", [](CMangaCanvas* c) { DoFilterMono(c, 1, nullptr); }, "Filter (Mono/RGB)", k,
            PIXELS_CHANGE);
    }
    // A mode other than 0 and 1 has to be ignored, so the row expects no kernel and no change. The
    // empty caption alone does not say this: the ToneCurve and ChannelOp rows have one as well and
    // do change pixels.
    add("Mono/other", [](CMangaCanvas* c) { DoFilterMono(c, 2, nullptr); }, "", TFilterKernels(), NOTHING_CHANGES);
    {
        TFilterKernels k;
        // The operation takes a single set of parameters while the colour kernels take three, so
        // the same set is repeated. The 8-bit kernel takes it once.
        k.m_kernel64 = [](const TFilterContext& c, CImageTile64& i) { FilterLevel64(c, i, kLevel, kLevel, kLevel); };
        k.m_kernel32 = [](const TFilterContext& c, CImageTile32& i) { FilterLevel32(c, i, kLevel, kLevel, kLevel); };
        k.m_kernel8 = [](const TFilterContext& c, CImageTile8& i) { FilterLevel8(c, i, kLevel); };
        add("Level", [](CMangaCanvas* c) { DoFilterLevel(c, kLevel, nullptr); }, "Filter (Level)", k, MASK_CHANGES);
    }
    {
        TFilterKernels k;
        k.m_kernel64 = [](const TFilterContext& c, CImageTile64& i) { FilterBrightness64(c, i, 20, 10); };
        k.m_kernel32 = [](const TFilterContext& c, CImageTile32& i) { FilterBrightness32(c, i, 20, 10); };
        // The 8-bit kernel gets the first amount with its sign turned, 20 becoming -20, while the
        // second amount stays 10. The colour kernels take both as given.
        k.m_kernel8 = [](const TFilterContext& c, CImageTile8& i) { FilterBrightness8(c, i, -20, 10); };
        add("Brightness", [](CMangaCanvas* c) { DoFilterBrightness(c, 20, 10, nullptr); },
            "Filter (Brightness/Contrast)", k, NOTHING_CHANGES);
    }
    {
        TFilterKernels k;
        // Unlike in the Level row, the colour kernels take the parameters once, and there is no
        // 8-bit kernel.
        k.m_kernel64 = [](const TFilterContext& c, CImageTile64& i) { FilterLineExt64(c, i, kLevel); };
        k.m_kernel32 = [](const TFilterContext& c, CImageTile32& i) { FilterLineExt32(c, i, kLevel); };
        add("LineExt", [](CMangaCanvas* c) { DoFilterLineExt(c, kLevel, nullptr); }, "Filter (LineExt)", k,
            PIXELS_CHANGE);
    }
    {
        TFilterKernels k;
        // The operation takes percentages and the kernel takes factors in the other order: of 30,
        // 120, 90 the last becomes 0.9 and comes second, the middle one becomes 1.2 and comes
        // third. Unequal values are needed here, or a lost swap would go unnoticed.
        k.m_kernel64 = [](const TFilterContext& c, CImageTile64& i) { FilterHLS64(c, i, 30, 0.9, 1.2); };
        k.m_kernel32 = [](const TFilterContext& c, CImageTile32& i) { FilterHLS32(c, i, 30, 0.9, 1.2); };
        add("HLS", [](CMangaCanvas* c) { DoFilterHLS(c, 30, 120, 90, nullptr); }, "Filter (HLS)", k, PIXELS_CHANGE);
    }
    {
        TFilterKernels k;
        // The same swap and scaling as for HLS: 40, 130, 80 becomes 40, 0.8, 1.3.
        k.m_kernel64 = [](const TFilterContext& c, CImageTile64& i) { FilterHLS2_64(c, i, 40, 0.8, 1.3); };
        k.m_kernel32 = [](const TFilterContext& c, CImageTile32& i) { FilterHLS2_32(c, i, 40, 0.8, 1.3); };
        add("HLS2", [](CMangaCanvas* c) { DoFilterHLS2(c, 40, 130, 80, nullptr); }, "Filter (HLS2)", k,
            PIXELS_CHANGE);
    }
    {
        TFilterKernels k;
        // These arguments are passed on as they are, with neither scaling nor swap.
        k.m_kernel64 = [](const TFilterContext& c, CImageTile64& i) { FilterHCL64(c, i, 50.f, 0.25f, -0.5f); };
        k.m_kernel32 = [](const TFilterContext& c, CImageTile32& i) { FilterHCL32(c, i, 50.f, 0.25f, -0.5f); };
        add("HCL", [](CMangaCanvas* c) { DoFilterHCL(c, 50.f, 0.25f, -0.5f, nullptr); }, "Filter (HCL)", k,
            PIXELS_CHANGE);
    }
    {
        TFilterKernels k;
        // Percentages again, but here the order is kept: 150 and 70 become 1.5 and 0.7.
        k.m_kernel64 = [](const TFilterContext& c, CImageTile64& i) { FilterHSV64(c, i, 60, 1.5, 0.7); };
        k.m_kernel32 = [](const TFilterContext& c, CImageTile32& i) { FilterHSV32(c, i, 60, 1.5, 0.7); };
        add("HSV", [](CMangaCanvas* c) { DoFilterHSV(c, 60, 150, 70, nullptr); }, "Filter (HSV)", k, PIXELS_CHANGE);
    }
    {
        // The 32- and 8-bit kernels take every 256th curve entry / 256.
        TFilterKernels k;
        // The 64-bit kernel reads the full curves of the three channels. The master curve is not
        // among its arguments.
        k.m_kernel64 = [](const TFilterContext& c, CImageTile64& i) {
            FilterToneCurve64(c, i, kRed.data(), kGreen.data(), kBlue.data());
        };
        k.m_kernel32 = [](const TFilterContext& c, CImageTile32& i) {
            double r[256], g[256], b[256];
            // Entries are picked, not averaged. For j = 128 the blue curve is read at 32768, where
            // it holds about 16384, and the table gets about 64.
            for (int32_t j = 0; j < 256; ++j) {
                r[j] = kRed[static_cast<size_t>(j) * 256] / 256;
                g[j] = kGreen[static_cast<size_t>(j) * 256] / 256;
                b[j] = kBlue[static_cast<size_t>(j) * 256] / 256;
            }
            FilterToneCurve32(c, i, r, g, b);
        };
        // The 8-bit kernel is the only one of this row that gets the master curve, and it gets no
        // channel curve.
        k.m_kernel8 = [](const TFilterContext& c, CImageTile8& i) {
            double m[256];
            for (int32_t j = 0; j < 256; ++j)
                m[j] = kMaster[static_cast<size_t>(j) * 256] / 256;
            FilterToneCurve8(c, i, m);
        };
        add("ToneCurve",
            [](CMangaCanvas* c) {
                DoFilterToneCurve(c, kMaster.data(), kRed.data(), kGreen.data(), kBlue.data(), nullptr);
            },
            "", k, PIXELS_CHANGE);
    }
    {
        // Static, because the lambdas below read these tables without a capture and run after the
        // function has returned.
        static double master[256], red[256], green[256], blue[256];
        // Four different shapes, so that exchanged tables show: master inverts, red halves, green
        // rises to 255 at j = 170 and is held there, blue is constant.
        for (int32_t j = 0; j < 256; ++j) {
            master[j] = 255 - j;
            red[j] = j / 2.0;
            green[j] = std::min(255.0, j * 1.5);
            blue[j] = 128;
        }
        TFilterKernels k;
        // The caller's 256-entry tables reach the kernels unscaled, and this form expects no
        // 64-bit kernel.
        k.m_kernel32 = [](const TFilterContext& c, CImageTile32& i) { FilterToneCurve32(c, i, red, green, blue); };
        k.m_kernel8 = [](const TFilterContext& c, CImageTile8& i) { FilterToneCurve8(c, i, master); };
        add("ToneCurveTables",
            [](CMangaCanvas* c) { DoFilterToneCurveTables(c, master, red, green, blue, nullptr); }, "", k,
            PIXELS_CHANGE);
    }
    {
        TFilterKernels k;
        // Four different numbers, so a changed order of the arguments would be noticed.
        k.m_kernel64 = [](const TFilterContext& c, CImageTile64& i) { FilterChannelOp64(c, i, 0, 3, 1, 2); };
        k.m_kernel32 = [](const TFilterContext& c, CImageTile32& i) { FilterChannelOp32(c, i, 0, 3, 1, 2); };
        add("ChannelOp", [](CMangaCanvas* c) { DoFilterChannelOp(c, 0, 3, 1, 2); }, "", k, PIXELS_CHANGE);
    }
    {
        TFilterKernels k;
        // The only row with nothing but a 32-bit kernel.
        k.m_kernel32 = [](const TFilterContext& c, CImageTile32& i) { FilterBalance32(c, i, kBalance); };
        add("Balance", [](CMangaCanvas* c) { DoFilterBalance(c, kBalance, nullptr); }, "Filter (Balance)", k,
            PIXELS_CHANGE);
    }
    {
        // The current layer (64 bits) only; the default brush colours.
        TFilterKernels k;
        // Opaque black and opaque white are not part of the call below: the operation has to find
        // the two colours itself. The captured pointer stays valid because the gradient is static.
        k.m_kernel64 = [gradient](const TFilterContext& c, CImageTile64& i) {
            FilterGradMap64(c, i, *gradient, 0xFF000000u, 0xFFFFFFFFu);
        };
        // The trailing 0 makes layer 0 the current layer of this row.
        add("GradMap", [gradient](CMangaCanvas* c) { DoFilterGradMap(c, *gradient, nullptr); }, "Filter (GradMap)",
            k, PIXELS_CHANGE, 0);
    }
    return rows;
}

TEST(FilterColourOps, OperationTable)
{
    for (const TFilterOpRow& row : ColourOpTable())
        ExpectFilterOperation(row);
}

// With the identity curve the expected table is simply its own index: entry 200 reads 51200 and
// 51200 / 256 is 200. Dividing whole numbers by a power of two is exact here, so the doubles can
// be compared for equality.
TEST(FilterColourOps, ToneTableTakesEvery256thEntryScaledDown)
{
    std::vector<double> identity(kToneCurveSize);
    for (int32_t i = 0; i < kToneCurveSize; ++i)
        identity[static_cast<size_t>(i)] = i;
    double table[kToneTableSize];
    MakeToneTable(table, identity.data());
    for (int32_t j = 0; j < kToneTableSize; ++j)
        EXPECT_EQ(j, table[j]) << j;
}

// The preview has to change its own copy of a layer while the document and the undo stack stay as
// they were.
TEST(FilterColourOps, PreviewRunsTheKernelsOnTheCopiesOnly)
{
    CPaintedFilterDoc d;
    CFilterCanvas& f = d.f;
    f.Canvas()->ResizeView(200, 150);
    // Taken before the preview starts, since it is the reference for the untouched document at the
    // end.
    const std::string before = Fingerprint(*f.Doc());
    PreviewFilterBrightness(f.Canvas(), 40, 0);
    const CFilterPreview* preview = f.Canvas()->GetView()->GetFilterPreview();
    // Fatal checks, because the lines below index into the entries and read through the image
    // pointer.
    ASSERT_EQ(4, preview->GetCount());
    ASSERT_NE(nullptr, preview->GetEntry(1).m_image32);
    EXPECT_NE(PixelPrint(f.Layer(1).m_image32), PixelPrint(*preview->GetEntry(1).m_image32));
    EXPECT_EQ("", LineDiff(before, Fingerprint(*f.Doc())));
    EXPECT_EQ(0, f.UndoIndex());
}

} // namespace
} // namespace vask
