/*
 * Drives a brush engine through its public calls and checks the state they leave behind: dab
 * lists, the end of the last span, per-copy counters, dirty areas and bound targets. Drawing takes
 * a stroke of samples with a brush and places dabs in one list per tip. The end of the last span
 * decides whether the next incremental call continues the stroke or begins a new one. UpdateArea
 * then turns the dirty region of a draw into a rectangle and adds it to the dirty state of the
 * whole stroke. Most tests bind no target, so drawing places dabs but reports no painted area.
 */
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/brush/stroke_color.h"
#include "_manga/pixel/global_options.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vask {
namespace {

// A stroke of count samples along x, 10 pixels apart, drawn with brush.
void FillStroke(CPenStroke& stroke, CBrushInfo& brush, int count, bool curve)
{
    stroke.Clear();
    stroke.SetBrush(&brush);
    stroke.m_curve = curve;
    // Sample i lies at x = 20 + 10 * i, so sample 1 is at 30 and sample 5 at 70. The tests below
    // recognise by these positions which sample a dab came from.
    for (int i = 0; i < count; ++i)
        stroke.AddSample(TPenSample(20.0 + 10.0 * i, 30.0, 1.0));
}

std::vector<TDab> MakeDabs(const std::vector<TPointD>& centres)
{
    std::vector<TDab> dabs;
    for (const TPointD& p : centres) {
        TDab dab;
        dab.m_x = p.x;
        dab.m_y = p.y;
        // A fixed distance makes the sum easy to foretell: four dabs give 4 * 2.5 = 10.
        dab.m_distance = 2.5;
        dabs.push_back(dab);
    }
    return dabs;
}

// Holds the global brush-dirty switch for one scope and turns it off at the end, even when an
// ASSERT leaves the test early. It sets false rather than the earlier value, so an inner scope
// would also end the effect of an outer one.
class CBrushDirtyScope {
public:
    explicit CBrushDirtyScope(bool on) { SetBrushDirty(on); }
    ~CBrushDirtyScope() { SetBrushDirty(false); }
};

// One row of the span table: count samples in the stroke, of which those from start on are new,
// and the expected span from first up to but not including end.
struct TSpanCase {
    int count;
    int start;
    bool curve;
    int first;
    int end;
};

TEST(BrushEngineTest, IncrementalSpanLagsBehindThePenTip)
{
    // With new samples, the span is their range moved back by 3 for a curve and by 2 for a
    // straight line: 10 samples, new from 7, give 4 to 7. The start is not clamped, hence the -1.
    // When start has reached or passed count, the span is 0 to 1.
    const TSpanCase cases[] = {
        {3, 2, true, -1, 0},  // a curve segment waits for the samples after it
        {3, 2, false, 0, 1},  // a straight one for one sample
        {10, 7, true, 4, 7},
        {3, 3, true, 0, 1},   // nothing new: a fresh start
        {2, 5, false, 0, 1},
    };
    CBrushInfo brush;
    for (const TSpanCase& c : cases) {
        CPenStroke stroke;
        FillStroke(stroke, brush, c.count, c.curve);
        // No row expects 99, so an output that was never written shows up as a mismatch.
        int32_t first = 99;
        int32_t end = 99;
        CBrushEngine::GetIncrementalSpan(stroke, c.start, first, end);
        EXPECT_EQ(first, c.first) << c.count << " " << c.start;
        EXPECT_EQ(end, c.end) << c.count << " " << c.start;
    }
}

TEST(BrushEngineTest, DrawCallsJoinIntoOneStrokeOrBeginAnew)
{
    CBrushInfo brush;
    CPenStroke stroke;
    TStrokeColor color;
    CBrushEngine engine;
    engine.SetDrawType(kBrushPen);
    TRect rect;
    CDirtyRegion region(512, 512, 128);

    CPenStroke empty;
    empty.SetBrush(&brush);
    // A stroke without samples, like one without a brush further down, is refused before the
    // engine notes any end, so a later draw has nothing to continue.
    EXPECT_FALSE(engine.DrawStroke(empty, color, rect, region));
    EXPECT_EQ(engine.GetLastEnd(), CBrushEngine::kNoSample);
    CPenStroke brushless;
    brushless.AddSample(TPenSample(1.0, 1.0, 1.0));
    EXPECT_FALSE(engine.DrawStroke(brushless, color, rect, region));
    EXPECT_FALSE(engine.DrawStrokeIncremental(brushless, color, 0, rect, region));
    EXPECT_EQ(engine.GetLastEnd(), CBrushEngine::kNoSample);

    FillStroke(stroke, brush, 5, false);
    // False does not mean that the stroke was ignored: the end moves to 5 and the first-dab flag
    // drops. The rectangle stays empty.
    EXPECT_FALSE(engine.DrawStroke(stroke, color, rect, region));
    EXPECT_EQ(engine.GetLastEnd(), 5);
    EXPECT_FALSE(engine.IsFirstDab(0)); // placed, though nothing renders yet
    EXPECT_EQ(engine.GetTipStart(0).x, 20.0);
    EXPECT_TRUE(rect.IsEmpty());

    // A span starting at the previous end continues: the dab lists stay and
    // the span's dabs, from its first sample on, join them.
    engine.ClearDabList(0);
    // Two dabs at positions the stroke never passes through serve as markers: if they survive the
    // next draw, it continued the stroke.
    engine.AppendDabs(0, MakeDabs({{1, 1}, {4, 5}}));
    for (int i = 5; i < 8; ++i)
        stroke.AddSample(TPenSample(20.0 + 10.0 * i, 30.0, 1.0));
    // Eight straight samples, new from 7, give the span 5 to 6. Its start equals the last end, 5,
    // and this is what makes the call a continuation.
    EXPECT_FALSE(engine.DrawStrokeIncremental(stroke, color, 7, rect, region));
    EXPECT_EQ(engine.GetLastEnd(), 6);
    ASSERT_GT(engine.GetDabList(0).size(), 3u);
    EXPECT_EQ(engine.GetDabList(0)[1].m_x, 4.0);
    // The first dab after the two markers is at sample 5, x = 20 + 50 = 70.
    EXPECT_EQ(engine.GetDabList(0)[2].m_x, 70.0);

    // No new sample: the span 0 .. 1 begins a new stroke and empties the lists.
    EXPECT_FALSE(engine.DrawStrokeIncremental(stroke, color, 8, rect, region));
    EXPECT_EQ(engine.GetLastEnd(), 1);
    ASSERT_FALSE(engine.GetDabList(0).empty());
    EXPECT_EQ(engine.GetDabList(0)[0].m_x, 20.0);
    // The end of the span is exclusive: the dabs stop before sample 1 at x = 30.
    EXPECT_LT(engine.GetDabList(0).back().m_x, 30.0);

    // DrawStroke always begins anew and leaves the end at the sample count.
    engine.AppendDabs(0, MakeDabs({{1, 1}}));
    EXPECT_FALSE(engine.DrawStroke(stroke, color, rect, region));
    // A full draw ends at the sample count, 8, and not two samples behind it as the incremental
    // draw did.
    EXPECT_EQ(engine.GetLastEnd(), 8);
    EXPECT_EQ(engine.GetDabList(0)[0].m_x, 20.0);
}

TEST(BrushEngineTest, SymmetryCopiesSizePerCopyState)
{
    CBrushInfo brush;
    CPenStroke stroke;
    FillStroke(stroke, brush, 3, true);
    TStrokeColor color;
    TRect rect;
    CDirtyRegion region(256, 256, 128);
    CBrushEngine engine;

    CSymmetryRuler four;
    four.m_mode = kSymmetryRotation;
    four.m_divisions = 4;
    engine.SetSymmetry(four);
    engine.SetDrawType(kBrushWatercolor);
    // The per-copy state is read after a draw, not straight after SetSymmetry. The return value is
    // not needed here.
    engine.DrawStroke(stroke, color, rect, region);
    EXPECT_EQ(engine.GetScriptSlotCount(), 4);
    EXPECT_EQ(engine.GetPickupCount(), 4);
    // Every copy counts the same dabs.
    for (int tip = 0; tip < CBrushEngine::kTipCount; ++tip) {
        const std::vector<int32_t> counters = engine.GetDabCounters(tip);
        ASSERT_EQ(counters.size(), 4u);
        // Compares all four counters with the first one. The check for a count above 0 further
        // down keeps four untouched zeros from passing as agreement.
        EXPECT_EQ(counters, std::vector<int32_t>(4, counters[0]));
    }
    EXPECT_GT(engine.GetDabCounters(0)[0], 0);
    EXPECT_FALSE(engine.IsSingleCopy());

    engine.SetDrawType(kBrushUnified);
    engine.DrawStroke(stroke, color, rect, region);
    for (int tip = 0; tip < CBrushEngine::kTipCount; ++tip)
        EXPECT_EQ(engine.GetTrailCount(tip), 4);

    // A default ruler has symmetry off, so the next draw shrinks the state from four copies back
    // to one.
    engine.SetSymmetry(CSymmetryRuler());
    engine.DrawStroke(stroke, color, rect, region);
    EXPECT_EQ(engine.GetScriptSlotCount(), 1);
    EXPECT_EQ(engine.GetDabCounters(0).size(), 1u);
    EXPECT_TRUE(engine.IsSingleCopy());

    CSymmetryRuler ruler;
    engine.GetSymmetry(ruler);
    EXPECT_EQ(ruler.m_mode, kSymmetryOff);
    ruler.m_mode = kSymmetryRotation;
    ruler.m_divisions = 4;
    ruler.m_mirrored = 1;
    // Four rotations, each with its mirror image: 4 * 2 = 8.
    EXPECT_EQ(ruler.GetCopyCount(), 8);
    ruler.m_mode = kSymmetryTiling;
    ruler.m_tilesX = 1;
    ruler.m_tilesY = 2;
    EXPECT_EQ(ruler.GetCopyCount(), 12);
    ruler.m_mode = kSymmetryMirror;
    // Mirroring gives 2 copies whatever the divisions, tile counts and mirrored flag still hold
    // from the steps above.
    EXPECT_EQ(ruler.GetCopyCount(), 2);
}

TEST(BrushEngineTest, StrokeBeginFixesTipColours)
{
    CBrushInfo brush;
    // The three blocks take their colour from different sources: the stroke's foreground, the
    // stroke's background and the block's own value. Block n supplies the colour of tip n.
    brush.m_unified.m_blocks[0].SetStrokeColor(kColorFore);
    brush.m_unified.m_blocks[1].SetStrokeColor(kColorBg);
    brush.m_unified.m_blocks[2].SetStrokeColor(kColorSpec);
    brush.m_unified.m_blocks[2].m_strokeColorSpec = 0xFF00FF00u;
    CPenStroke stroke;
    FillStroke(stroke, brush, 2, false);
    TStrokeColor color;
    color.m_fore = 0xFFFF0000u;
    color.m_back = 0xFF0000FFu;
    TRect rect;
    CDirtyRegion region(256, 256, 128);
    CBrushEngine engine;
    engine.DrawStroke(stroke, color, rect, region);
    // Tip colours have 16 bits per channel, so 0xFF in the 32 bit colour becomes 0xFFFF.
    EXPECT_EQ(engine.GetTipColor(0).m_r, 0xFFFF);
    EXPECT_EQ(engine.GetTipColor(0).m_b, 0);
    EXPECT_EQ(engine.GetTipColor(1).m_b, 0xFFFF);
    EXPECT_EQ(engine.GetTipColor(1).m_r, 0);
    EXPECT_EQ(engine.GetTipColor(2).m_g, 0xFFFF);
    EXPECT_EQ(engine.GetTipColor(2).m_a, 0xFFFF);
}

struct TDepthCase {
    int32_t type;
    int32_t depth;
    bool allowed;
};

TEST(BrushEngineTest, CanDrawOnDepth)
{
    // A type can be allowed at one depth and refused at another: kBrushBlur is refused at 1 and 16
    // but allowed at 8.
    const TDepthCase cases[] = {
        {kBrushWatercolor, 1, false}, {kBrushBlur, 1, false},     {kBrushScatterMix, 1, false},
        {kBrushPen, 1, true},         {kBrushBitmap, 1, true},    {kBrushBlur, 16, false},
        {kBrushUnified, 16, true},    {kBrushEdge2, 16, true},    {kBrushDot, 16, false},
        {kBrushBlur, 8, true},        {kBrushLiquify, 64, true},  {kBrushMix, 0, true},
    };
    for (const TDepthCase& c : cases)
        EXPECT_EQ(CBrushEngine::CanDrawOnDepth(c.type, c.depth), c.allowed) << c.type << " on " << c.depth;
}

// Two adjacent marked cells in the top row and one far below.
CDirtyRegion MakeSparseRegion()
{
    CDirtyRegion region(1024, 1024, 128);
    // With 128 pixel cells the marks fall in cells (0, 0), (1, 0) and (4, 3). The last one spans
    // 600 to 609 by 500 to 509 and so stays within a single cell.
    region.AddRectXYWH(0, 0, 10, 10);
    region.AddRectXYWH(128, 0, 10, 10);
    region.AddRectXYWH(600, 500, 10, 10);
    return region;
}

TEST(BrushEngineTest, AreaUpdateChoosesRectangleRowsOrCells)
{
    CBrushEngine engine;
    engine.SetDrawType(kBrushPen);
    const CDirtyRegion sparse = MakeSparseRegion();
    const TRect bounds = sparse.GetBounds();
    // The list is filled afresh: what it held before goes.
    std::vector<TRect> list(5, TRect(1, 2, 3, 4));
    // Returns a copy of the list, so a result can be kept while the next call refills the shared
    // one.
    const auto areaRects = [&](const CDirtyRegion& region, const TRect& rect) {
        engine.GetAreaRects(region, rect, list);
        return list;
    };
    {
        CBrushDirtyScope off(false);
        // With the switch off, a pen gets one rectangle for everything. A program brush gets the
        // split into rows even then, as the next check shows.
        EXPECT_EQ(areaRects(sparse, bounds).size(), 1u);
        engine.SetDrawType(kBrushProgram);
        EXPECT_EQ(areaRects(sparse, bounds).size(), 2u);
        engine.SetDrawType(kBrushPen);
    }
    // Declared after the block above has closed, because the end of that scope sets the switch to
    // false.
    CBrushDirtyScope on(true);
    const std::vector<TRect> rows = areaRects(sparse, bounds);
    ASSERT_EQ(rows.size(), 2u);
    // The neighbours in the top row are joined into one rectangle from 0 to 138, while the distant
    // cell keeps its own.
    EXPECT_EQ(rows[0], TRect(0, 0, 138, 10));
    EXPECT_EQ(rows[1], TRect(600, 500, 10, 10));

    CDirtyRegion dense(1024, 1024, 128);
    // A single marked cell has nothing to split, so one rectangle remains with or without
    // symmetry.
    dense.AddRectXYWH(0, 0, 100, 100);
    EXPECT_EQ(areaRects(dense, dense.GetBounds()).size(), 1u);

    CSymmetryRuler mirror;
    mirror.m_mode = kSymmetryMirror;
    engine.SetSymmetry(mirror);
    // Under symmetry the cells are listed one by one, so the two neighbours are no longer joined:
    // 3 instead of 2.
    EXPECT_EQ(areaRects(sparse, bounds).size(), 3u);
    EXPECT_EQ(areaRects(dense, dense.GetBounds()).size(), 1u);
}

TEST(BrushEngineTest, AreaUpdateGrowsTheStrokeDirtyState)
{
    CBrushEngine engine;
    engine.SetDrawType(kBrushPen);
    CBrushInfo brush;
    TStrokeColor color;
    TRect rect;
    CDirtyRegion region(1024, 1024, 128);
    // An empty region returns false and leaves the stroke's dirty bounds empty.
    EXPECT_FALSE(engine.UpdateArea(&brush, &color, rect, region));
    EXPECT_TRUE(engine.GetDirtyBounds().IsEmpty());

    region.AddRectXYWH(10, 20, 30, 40);
    EXPECT_TRUE(engine.UpdateArea(&brush, &color, rect, region));
    EXPECT_EQ(rect, TRect(10, 20, 30, 40));
    EXPECT_EQ(engine.GetDirtyBounds(), TRect(10, 20, 30, 40));

    engine.SetDrawType(kBrushProgram);
    CDirtyRegion second(1024, 1024, 128);
    // Preparation sizes the slot's region to the target.
    engine.GetScriptSlot(0).m_region.Init(1024, 1024, 128, true);
    engine.AddScriptRect(TRect(300, 300, 5, 5));
    // The pixel widens the script's area from 300 to 304 up to 310, which makes it 11 x 5.
    engine.AddScriptPixel(310, 300);
    EXPECT_TRUE(engine.UpdateArea(&brush, &color, rect, second));
    // The rectangle handed back is the script's area grown by 2 on every side: 11 + 4 = 15 wide
    // and 5 + 4 = 9 high. The caller's region, checked next, gets the area without that margin.
    EXPECT_EQ(rect, TRect(298, 298, 15, 9));
    EXPECT_EQ(second.GetBounds(), TRect(300, 300, 11, 5));
    // The slot's area has been moved into the caller's region and emptied, so the next update does
    // not report it again.
    EXPECT_TRUE(engine.GetScriptSlot(0).m_region.IsEmpty());
    // The union of both updates: the right edge is 298 + 15 = 313 and the bottom 298 + 9 = 307,
    // less the origin (10, 20), which gives 303 x 287.
    EXPECT_EQ(engine.GetDirtyBounds(), TRect(10, 20, 303, 287));
    // The stroke's region takes the caller's size when a stroke begins; until
    // then it is one 128 x 128 cell.
    EXPECT_EQ(engine.GetDirtyRegion().GetBounds(), TRect(10, 20, 30, 40));

    engine.ClearDirty();
    EXPECT_TRUE(engine.GetDirtyBounds().IsEmpty());
    EXPECT_TRUE(engine.GetDirtyRegion().IsEmpty());
}

TEST(BrushEngineTest, DabListQueries)
{
    CBrushEngine engine;
    // An empty list has no nearest dab and gives -1, so a caller must test the index before using
    // it.
    EXPECT_EQ(engine.FindNearestDab(0, 0, 0), -1);
    engine.AppendDabs(1, MakeDabs({{0, 0}}));
    EXPECT_EQ(engine.FindNearestDab(1, 50, 50), 0);
    EXPECT_EQ(engine.GetStrokeLength(1), 0.0);
    // A single dab gives 0 although its own distance is 2.5. With four dabs the sum below is 10,
    // which includes the first one.
    EXPECT_EQ(engine.GetDabDistanceSum(1), 0.0);
    engine.AppendDabs(1, MakeDabs({{3, 4}, {3, 10}, {3, 4}}));
    // The steps are (0, 0) to (3, 4) = 5, then 6 up and 6 back. The way back counts in full: this
    // is path length, not the distance between the ends.
    EXPECT_DOUBLE_EQ(engine.GetStrokeLength(1), 5.0 + 6.0 + 6.0);
    EXPECT_DOUBLE_EQ(engine.GetDabDistanceSum(1), 10.0);
    // Dabs 1 and 3 are both at (3, 4), 1 away from the point, and the lower index wins.
    EXPECT_EQ(engine.FindNearestDab(1, 3, 5), 1);  // the earliest of two equal ones
    EXPECT_EQ(engine.FindNearestDab(1, 3, 9), 2);
    EXPECT_TRUE(engine.GetDabList(3).empty());
    engine.ClearDabList(1);
    EXPECT_TRUE(engine.GetDabList(1).empty());
}

TEST(BrushEngineTest, ComputeDabsBeginsAndHandsBackTheWholeList)
{
    CBrushInfo brush;
    CPenStroke stroke;
    TStrokeColor color;
    CDirtyRegion region(256, 256, 128);
    CBrushEngine engine;
    std::vector<TDab> list = MakeDabs({{1, 1}});
    stroke.SetBrush(&brush);
    // Without samples the call fails and leaves the caller's list as it was, with its one dab.
    EXPECT_FALSE(engine.ComputeDabs(list, stroke, color, region, 0));
    EXPECT_EQ(list.size(), 1u);
    FillStroke(stroke, brush, 4, true);
    engine.AppendDabs(0, MakeDabs({{1, 1}, {2, 2}}));
    EXPECT_TRUE(engine.ComputeDabs(list, stroke, color, region, 0));
    // The begin dropped the two dabs; the list is the block's whole dab list.
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.size(), engine.GetDabList(0).size());
    EXPECT_EQ(list[0].m_x, 20.0);
    EXPECT_EQ(list[0].m_radius, 0.5);
    // The end is the sample count, as after DrawStroke, even though the stroke is a curve.
    EXPECT_EQ(engine.GetLastEnd(), 4);
}

TEST(BrushEngineTest, TargetsBindOneKindAtATime)
{
    CBrushEngine engine;
    // With no target bound, the size reads as 1 x 1 rather than 0.
    EXPECT_EQ(engine.GetTargetWidth(), 1);
    EXPECT_EQ(engine.GetTargetHeight(), 1);
    CImageTile32 layer32(300, 200);
    CImageTile32 copy32(300, 200);
    CImageTile8 layer8(50, 60);
    CImageTile8 mask(300, 200);
    CStrokeBuffer buffer;
    engine.SetTarget32(nullptr, &layer32, &copy32, &mask, &buffer, nullptr);
    EXPECT_EQ(engine.GetTargetKind(), kTarget32);
    EXPECT_EQ(engine.GetTargetWidth(), 300);
    EXPECT_EQ(engine.GetTarget().m_copy32, &copy32);
    EXPECT_EQ(engine.GetTarget().m_buffer, &buffer);
    // Binding an 8 bit layer drops the 32 bit one, so no pointer of the earlier target stays
    // behind. The mask goes too, because this call passes null for it.
    engine.SetTarget8(nullptr, &layer8, nullptr, nullptr, &buffer, nullptr);
    EXPECT_EQ(engine.GetTargetKind(), kTarget8);
    EXPECT_EQ(engine.GetTargetHeight(), 60);
    EXPECT_EQ(engine.GetTarget().m_layer32, nullptr);
    EXPECT_EQ(engine.GetTarget().m_mask, nullptr);
}

TEST(BrushEngineTest, EndStrokeWithoutLoadedScriptRunsNothing)
{
    CBrushInfo brush;
    brush.SetTypeProgram();
    CPenStroke stroke;
    FillStroke(stroke, brush, 2, false);
    TStrokeColor color(brush);
    CBrushEngine engine;
    engine.SetDrawType(kBrushProgram);
    // No script is loaded, so the result is false, yet the script state has been filled from the
    // brush by then, as the two checks below show.
    EXPECT_FALSE(engine.EndStroke(stroke, color, 1.0, 2.0, 3.0));
    EXPECT_EQ(engine.GetScriptState().m_widthMax, brush.GetSizeAt(brush.GetSize(), 1.0));
    EXPECT_EQ(engine.GetScriptState().m_opacity, brush.m_alpha);
}

TEST(BrushEngineTest, DestructionClearsOnlyItsOwnCurrentEngine)
{
    auto first = std::make_unique<CBrushEngine>();
    // Registers the engine globally without giving up ownership. The engine destroyed on the next
    // line is not the registered one, so the pointer must survive it.
    SetCurrentBrushEngine(first.get());
    { CBrushEngine other; }
    EXPECT_EQ(GetCurrentBrushEngine(), first.get());
    // Destroying the registered engine has to reset the global pointer, or it would point to freed
    // memory.
    first.reset();
    EXPECT_EQ(GetCurrentBrushEngine(), nullptr);
}

TEST(BrushEngineTest, ConstructionValues)
{
    CBrushEngine engine;
    EXPECT_EQ(engine.GetDrawType(), 21);
    EXPECT_EQ(engine.GetCanvasWidth(), 100);
    EXPECT_EQ(engine.GetCanvasDpi(), 600);
    EXPECT_EQ(engine.GetViewZoom(), 1.0);
    EXPECT_EQ(engine.GetScriptSlotCount(), 1);
    // The same value as kNoSample: a new engine has no span that could be continued.
    EXPECT_EQ(engine.GetLastEnd(), 999999);
    EXPECT_TRUE(engine.IsFirstDab(2));
    // The flags start out set for the tips. Passing 0 clears them, as if the first dab had already
    // been placed.
    engine.SetFirstDabFlags(0);
    EXPECT_FALSE(engine.IsFirstDab(2));
    engine.SetDrawType(kBrushFinger);
    EXPECT_TRUE(engine.IsBlendingType());
    engine.SetDrawType(kBrushAir);
    EXPECT_FALSE(engine.IsBlendingType());
}

} // namespace
} // namespace vask
