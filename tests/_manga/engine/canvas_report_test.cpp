/*
 * Checks the text of the bench and memory reports by putting known numbers in and comparing whole
 * strings, so spacing, separators and rounding are part of what is tested. The timing reports read
 * one process-wide profile timer by slot number, which the tests fill through SetSlot before
 * asking for lines. Because that timer outlives a test, the fixture clears it on both sides of
 * every test that uses it. The brush and memory reports also read a canvas, so their fixture adds
 * an engine and a small document.
 */
#include "_manga/engine/canvas_report.h"

#include "_manga/brush/brush_dab.h"
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_info.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_tile_cache.h"
#include "_manga/core/profiling.h"
#include "_manga/core/text_encoding.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/undo/manga_undo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vask {
namespace {

// Sets a slot's milliseconds and count to n (counting adds 1 to both).
void SetSlot(int slot, int n)
{
    // This adds to what the slot already holds, so the result equals n only if the slot was zero,
    // as it is after the fixture's reset. With n = 0 the slot is left untouched.
    for (int k = 0; k < n; ++k)
        GetProfileTimer().Count(slot);
}

std::string Utf8(const WString& text)
{
    return WStringToUtf8(text);
}

class CanvasReport : public ::testing::Test {
protected:
    CanvasReport()
    {
        GetProfileTimer().ResetAll();
        GetThreadProfileTimer().ResetAll();
        GetProfileTimer().SetEnabled(true);
    }
    // The timer is shared by the whole process, so counts or an enabled state left here would leak
    // into later tests.
    ~CanvasReport() override
    {
        GetProfileTimer().ResetAll();
        GetProfileTimer().SetEnabled(false);
    }
};

TEST(FormatByteSize, UnitsChangeAtOneThousandAndOneMillion)
{
    // Units are powers of ten, and kilobytes are cut, not rounded: 1999 gives 1 KB and 999999
    // stays at 999 KB instead of reaching 1.0 MB. The last case does not fit in 32 bits and shows
    // that megabytes are the largest unit.
    const struct {
        int64_t size;
        const char* text;
    } cases[] = {{0, "0 B"},         {999, "999 B"},         {1000, "1 KB"},       {1999, "1 KB"},
                 {999999, "999 KB"}, {1000000, "1.0 MB"},    {1250000, "1.2 MB"},  {3000000000LL, "3000.0 MB"}};
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(FormatByteSize(c.size)), c.text) << c.size;
}

TEST_F(CanvasReport, ViewTotalLeavesOutTheMipCounters)
{
    // Slot n holds n, so each number in the line names the slot it came from. All ten add up to
    // 55; leaving out rm1, rm2 and rm count (4 + 5 + 6) gives the expected 40.
    for (int slot = 1; slot <= 10; ++slot)
        SetSlot(slot, slot);
    const TReportLines lines = GetViewBenchLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Utf8(lines[0]), "UV: rsz tmp 1,  ruler 2,  raster mip 3,  rm1 4,  rm2 5,  rm count 6,  draw mip 7,  "
                              "draw line 8,  blt rot 9,  post 10,  [Total] 40 ms");
    EXPECT_EQ(Utf8(lines[1]), "DL: onion 0,  clip buffer 0,  folder init 0,  create clip 0,  blt rect 0,  trans 0,  "
                              "blt over 0,  blt folder 0,  blt clip 0");
    ResetProfileTimers();
    EXPECT_EQ(Utf8(GetViewBenchLines()[0]).substr(0, 16), "UV: rsz tmp 0,  ");
}

TEST_F(CanvasReport, FillPolygonAndOneLineReports)
{
    // Slots 44 to 52 receive 1 to 9, which sum to the 45 of the total line.
    for (int slot = 44; slot <= 52; ++slot)
        SetSlot(slot, slot - 43);
    const TReportLines fill = GetFillBenchLines();
    ASSERT_EQ(fill.size(), 3u);
    EXPECT_EQ(Utf8(fill[0]), "Total: 45");
    EXPECT_EQ(Utf8(fill[1]), "pre 1,  rast 2,  ext 3,  shr 4");
    EXPECT_EQ(Utf8(fill[2]), ",  fld 5,  shr 6,  fld 7,  bank 8,  fill 9");
    SetSlot(66, 2);
    SetSlot(69, 3);
    SetSlot(74, 4);
    const TReportLines polygon = GetPolygonBenchLines();
    EXPECT_EQ(Utf8(polygon[0]), "poly 2,  cut 0,  closed 0");
    EXPECT_EQ(Utf8(polygon[1]), "mono 3,  pre 0,  bucket 0,  bucket times 0,  bucket2 0,  bucket2 times 4");
    SetSlot(81, 5);
    EXPECT_EQ(Utf8(GetLayerBenchLines()[0]), "LA: copy 5,  work 0,  parent 0,  through 0,  bound 0,  onion 0");
    SetSlot(65, 1);
    EXPECT_EQ(Utf8(GetTransformBenchLines()[0]), "restore 0,  undo 0,  cut 0,  trans 0,  move 0,  edit 1");
    SetSlot(75, 6);
    EXPECT_EQ(Utf8(GetEditDrawBenchLines()[0]), "draw 6,  undo 0,  cut 0,  blt 0,  opt 0,  edit 0");

    // Slots 65, 74, 75 and 81 were filled above. Slot 65 borders the polygon slots that start at
    // 66, so its surviving count also shows that no reset reaches too far.
    ResetFillProfileTimers();
    ResetPolygonProfileTimers();
    ResetLayerProfileTimers();
    ResetEditDrawProfileTimers();
    EXPECT_EQ(Utf8(GetFillBenchLines()[0]), "Total: 0");
    EXPECT_EQ(GetProfileTimer().GetTime(74), 0);
    EXPECT_EQ(GetProfileTimer().GetTime(81), 0);
    EXPECT_EQ(GetProfileTimer().GetTime(75), 0);
    // The transform slots have no reset of their own.
    EXPECT_EQ(GetProfileTimer().GetTime(65), 1);
}

class CanvasBrushReport : public CanvasReport {
protected:
    CanvasBrushReport() { m_canvas.GetDoc()->Reset(64, 48, 4); }

    // The engine must be declared before the canvas, which takes its raw pointer: members are
    // built in this order and destroyed in reverse.
    std::unique_ptr<CMangaEngine> m_engine = std::make_unique<CMangaEngine>();
    CMangaCanvas m_canvas{m_engine.get()};
};

TEST_F(CanvasBrushReport, IdleStrokeHasNoTimingLineAndAnEmptyStepLine)
{
    const TReportLines lines = GetBrushBenchLines(m_canvas);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Utf8(lines[0]), "");
    EXPECT_EQ(Utf8(lines[1]), "input vertex 0 -> fragment 0");
    EXPECT_EQ(Utf8(lines[2]), "frag len: 0.00 frag len 2: 0.00 scat sum: 0.00000");
}

// The fragment count and lengths come from the first dab list of the brush
// engine the canvas's strokes draw with.
TEST_F(CanvasBrushReport, FragmentsComeFromTheBrushEnginesFirstDabList)
{
    std::vector<TDab> dabs(3);
    // The steps between the points are 5 (a 3-4-5 triangle) and 6, giving the first length of
    // 11.00. The second length sums m_distance instead: 0.25 + 0.5 + 0.75 = 1.50.
    const double points[3][2] = {{0, 0}, {3, 4}, {3, 10}};
    for (size_t i = 0; i < dabs.size(); ++i) {
        dabs[i].m_x = points[i][0];
        dabs[i].m_y = points[i][1];
        dabs[i].m_distance = 0.25 * static_cast<double>(i + 1);
    }
    m_canvas.GetEdit()->GetBrushEngine().AppendDabs(0, dabs);
    const TReportLines lines = GetBrushBenchLines(m_canvas);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Utf8(lines[1]), "input vertex 0 -> fragment 3");
    EXPECT_EQ(Utf8(lines[2]), "frag len: 11.00 frag len 2: 1.50 scat sum: 0.00000");
    m_canvas.GetEdit()->GetBrushEngine().ClearDabList(0);
}

// The scatter sum adds the totals of the tip blocks of the brush the last
// stroke drew with and is written truncated.
TEST_F(CanvasBrushReport, ScatterSumAddsTheTipBlocksTotals)
{
    m_canvas.GetEdit()->TakeStrokeBrush();
    CBrushInfo* brush = m_canvas.GetEdit()->GetStroke().GetBrush();
    ASSERT_NE(brush, nullptr);
    // 12.75 + 3.5 = 16.25, printed as 16.00000. Block 1 is skipped so that the sum has to go past
    // a block without a total of its own.
    brush->m_unified.m_blocks[0].m_scatterTotal = 12.75;
    brush->m_unified.m_blocks[2].m_scatterTotal = 3.5;
    EXPECT_EQ(Utf8(GetBrushBenchLines(m_canvas)[2]), "frag len: 0.00 frag len 2: 0.00 scat sum: 16.00000");
}

TEST_F(CanvasBrushReport, TimingPercentagesStepsAndDabCounts)
{
    // The shares are taken of draw + mm + close = 6 and cut to whole percents, so 1 of 6 gives 16
    // and 2 of 6 gives 33. Slot 17 is not in that sum. The mbd shares are taken of mbd_all = 8, so
    // mbd_rot is 12.5, shown as 12.
    SetSlot(11, 3);
    SetSlot(12, 1);
    SetSlot(15, 2);
    SetSlot(17, 4);
    SetSlot(23, 8);
    SetSlot(24, 4);
    SetSlot(26, 1);
    SetSlot(33, 2);
    const TReportLines lines = GetBrushBenchLines(m_canvas);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], u"draw 3 [50 %], \u3000mm 1 [16 %], \u3000view 0 [0 %], \u3000ht 0 [0 %], \u3000close 2 [33 %]");
    EXPECT_EQ(lines[1], u"mb_draw 4, \u3000");
    // Steps at zero, such as mbd_resize, are left out here but still appear in the percentage
    // line.
    EXPECT_EQ(lines[2], u"mbd_all 8, \u3000mbd_float 4, \u3000mbd_rot 1, \u3000mbd_draw_times 2");
    EXPECT_EQ(Utf8(lines[3]), "mbd_float 50%,  mbd_resize 0%,  mbd_rot 12%,  mbd_blt 0%,  mbd_ave 0%,  mbd_tex 0%,  "
                              "mbd_poly 0%,  mbd_circle 0%,  mbd_stretch 0%,  ");

    ResetBrushProfileTimers();
    for (int slot : {11, 12, 15, 17, 23, 24, 26, 33})
        EXPECT_EQ(GetProfileTimer().GetTicks(slot), 0u) << slot;
}

TEST_F(CanvasBrushReport, LayerEffectNamesTheWorkingCopy)
{
    CMangaDoc* doc = m_canvas.GetDoc();
    // The effect on the current layer turns the mm label into mm+wc and brings in the wc line.
    // Slot 35 holds 7 yet draw still shows 100 %, so the wc steps do not count towards the total.
    doc->GetLayer(doc->GetCurrentIndex())->GetEffect().SetEffect(1);
    SetSlot(11, 1);
    SetSlot(35, 7);
    const TReportLines lines = GetBrushBenchLines(m_canvas);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].substr(0, 23), u"draw 1 [100 %], \u3000mm+wc ");
    EXPECT_EQ(lines[3], u"wc_get 0, \u3000wc_ext 7, \u3000wc_cpy 0, \u3000wc_apl 0, \u3000wc_upd 0");
}

TEST_F(CanvasBrushReport, MemoryTextAndLayerLines)
{
    const WString text = GetCanvasMemoryText(m_canvas);
    EXPECT_EQ(text.substr(0, 4), u"[L] ");
    EXPECT_NE(text.find(u"  [V] "), WString::npos);
    // The display tile cache's figures in whole megabytes: 64 KB a slot.
    const CViewTileCache& cache = *m_canvas.GetView()->GetTileCache();
    // Sixteen slots of 64 KB make one megabyte, hence the division; both figures drop the
    // fraction.
    const WString figures = u"  [VC] " + Utf8ToWString(std::to_string(static_cast<int64_t>(cache.GetUsedMemoryMB()))) +
                            u"/" + Utf8ToWString(std::to_string(cache.GetSlotCount() / 16)) + u" MB  [U] 0 B";
    EXPECT_NE(text.find(figures), WString::npos) << Utf8(text);
    CMangaDoc* doc = m_canvas.GetDoc();
    doc->GetLayer(0)->SetName(u"Paper");
    const TReportLines lines = GetCanvasMemoryLines(m_canvas);
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0], u"* Layer *");
    EXPECT_EQ(lines[1], u"");
    EXPECT_EQ(lines[2], u" [0] Paper - " + FormatByteSize(static_cast<int64_t>(doc->GetLayer(0)->GetMemoryUsage())));
    // A heading and a blank line come first, then one line per layer, so the total sits at 2 plus
    // the layer count.
    EXPECT_EQ(lines[2 + doc->GetLayerCount()].substr(0, 9), u" [Total] ");
    EXPECT_EQ(lines.back(), u"");
    // With nothing to undo, the closing blank line directly follows this heading.
    EXPECT_EQ(lines[lines.size() - 2], u"* Undo/Redo *");
}

} // namespace
} // namespace vask
