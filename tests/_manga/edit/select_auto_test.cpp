// The wand's click on a small document: the region it finds on each
// reference, the combine modes, extend, anti-aliasing and the calls that
// find nothing.
#include "_manga/edit/select_auto.h"

#include "_manga/brush/brush_env.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"
#include "tests/support/layer_stack.h"
#include "tests/support/tile_count.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

const uint32_t kWhite = 0xFFFFFFFFu;

// 300 x 200: a white background layer with a red square at (40, 40, 40, 40).
struct TWandFixture {
    // BuildSizedDoc has to run first, as it creates the layers painted below. Layer 0 must be one
    // with 32-bit pixels, the third value 4 in the specs.
    explicit TWandFixture(const std::vector<TLayerSpec>& specs = {{1, -1, 4}})
    {
        BuildSizedDoc(m_doc, 300, 200, specs);
        FillLayerRect32(*m_doc.GetLayer(0), 0, 0, 300, 200, kWhite);
        FillLayerRect32(*m_doc.GetLayer(0), 40, 40, 40, 40, kInk.m_v);
    }
    CImageTile8& Mask() { return m_doc.GetCurrentSelectMask()->GetMask(); }
    CBrushEnv& Env() { return m_env.m_brushEnv; }
    int32_t Records() const { return m_undo.m_index; }
    // Records are read at m_index - 1, the newest one, so this and LastRect need at least one
    // record.
    std::string LastCaption() { return m_undo.GetRecord(m_undo.m_index - 1)->caption; }
    TRect LastRect() { return m_undo.GetRecord(m_undo.m_index - 1)->rect; }
    void Click(int32_t x, int32_t y, TSelectMode mode, int32_t extend = 0)
    {
        SelectAuto(&m_edit, x, y, mode, extend, nullptr);
    }

    // The order of these members matters: each one takes the address of members above it, and they
    // are destroyed in reverse, so no member outlives one it points to.
    TDocEnv m_env;
    CMangaDoc m_doc{&m_env};
    CMangaView m_view{&m_doc};
    CMangaUndo m_undo{&m_doc};
    CMangaEdit m_edit{&m_view, &m_undo, &m_env.m_brushEnv, nullptr};
};

// Whether the mask is 255 exactly inside rect and 0 elsewhere.
::testing::AssertionResult IsExactly(const CImageTile8& mask, const TRect& rect)
{
    for (int32_t y = 0; y < mask.m_height; ++y)
        for (int32_t x = 0; x < mask.m_width; ++x) {
            // The right and bottom ends are exclusive: a rectangle at 40 with width 40 covers
            // 40..79.
            const bool inside = x >= rect.x && x < rect.x + rect.w && y >= rect.y && y < rect.y + rect.h;
            if (mask.GetPixel(x, y).m_v != (inside ? 255 : 0))
                return ::testing::AssertionFailure() << "at " << x << "," << y << ": " << int(mask.GetPixel(x, y).m_v);
        }
    return ::testing::AssertionSuccess();
}

TEST(SelectAuto, LowTolerancesSelectTheFourConnectedRegionOfTheColour)
{
    // Both tolerances must give the same region, since for colour pixels 1 still means an exact
    // match.
    for (int32_t tolerance : {0, 1}) {
        TWandFixture f;
        CMangaLayer& layer = *f.m_doc.GetLayer(0);
        FillLayerRect32(layer, 80, 80, 20, 20, kInk.m_v);        // touches the square at a corner only
        FillLayerRect32(layer, 40, 79, 1, 1, 0xFF0000FEu);       // one level off
        f.Env().m_wandThre = tolerance;
        // Starts from a full selection, so the replace has to clear what lies outside the region
        // as well as set what lies inside.
        f.Mask().Fill(TPixel8{255});
        f.Click(60, 60, SELECT_REPLACE);
        // The square has 1600 pixels and one is off colour, leaving 1599. The patch at (80, 80)
        // meets (79, 79) only diagonally, which does not connect them.
        EXPECT_EQ(40 * 40 - 1, CountNonZeroPixels(f.Mask())) << tolerance;
        EXPECT_EQ(0, f.Mask().GetPixel(40, 79).m_v);
        EXPECT_EQ(0, f.Mask().GetPixel(80, 80).m_v);
        EXPECT_EQ(255, f.Mask().GetPixel(79, 79).m_v);
        EXPECT_EQ(3, f.m_doc.GetCurrentSelectMask()->GetKind());
        EXPECT_EQ("Select (Auto)", f.LastCaption());
        // A replace can change any pixel of the old selection, so its undo record covers the whole
        // canvas and not just the region.
        EXPECT_EQ(TRect(0, 0, 300, 200), f.LastRect());
        EXPECT_FALSE(f.m_edit.IsBusy());
    }
}

TEST(SelectAuto, TheSelectionEdgeStopsAnAddInsideIt)
{
    TWandFixture f;
    // Columns 0..19 are as white as the canvas beyond them, so by colour alone the click at (10,
    // 10) would run on to the right.
    f.Mask().FillRect(0, 0, 20, 200, TPixel8{255});
    f.Click(10, 10, SELECT_ADD);
    EXPECT_TRUE(IsExactly(f.Mask(), TRect(0, 0, 20, 200)));
    EXPECT_EQ("Select (+Auto)", f.LastCaption());
    EXPECT_EQ(TRect(0, 0, 128, 200), f.LastRect());  // the region's tile bounds

    f.Click(200, 10, SELECT_ADD);  // outside: everything but the square and the selection
    // The click finds the white outside the strip, and the add joins it to the strip already
    // selected. Only the 1600 pixels of the square stay out, which leaves 58400.
    EXPECT_EQ(300 * 200 - 40 * 40, CountNonZeroPixels(f.Mask()));
}

TEST(SelectAuto, IntersectWithTheCurrentLayerZeroesOnlyUnderTheLayer)
{
    TWandFixture f({{1, -1, 4}, {2, -1, 2}});
    CMangaLayer& top = *f.m_doc.GetLayer(1);
    // The layer is 200 x 150 at offset (100, 50), so the 50 painted columns lie at canvas columns
    // 100..149. The click at (110, 60) is layer pixel (10, 10), inside them.
    top.Init(2, 200, 150, &f.m_doc);
    top.SetOfs(100, 50);
    top.m_image8.FillRect(0, 0, 50, 150, TPixel8{9});
    ASSERT_TRUE(f.m_doc.SetCurrentLayer(1));
    // Value 1 makes the current layer the reference, which is why layer 1 had to be made current
    // first.
    f.Env().m_wandOption1 = 1;
    f.Mask().Fill(TPixel8{255});
    f.Click(110, 60, SELECT_INTERSECT);
    EXPECT_EQ("Select (&Auto)", f.LastCaption());
    // The layer covers (100, 50) .. (299, 199); its far tiles hold nothing of the region.
    const struct {
        int32_t x, y;
        uint8_t expected;
    } points[] = {{100, 50, 255}, {149, 199, 255}, {150, 50, 0}, {299, 199, 0}, {99, 50, 255}, {150, 49, 255},
                  {0, 0, 255}};
    // Under the layer only the painted columns survive, so (150, 50) drops to 0. Just outside it,
    // (99, 50) and (150, 49) keep 255, although an intersect over the whole canvas would clear
    // them.
    for (const auto& p : points)
        EXPECT_EQ(p.expected, f.Mask().GetPixel(p.x, p.y).m_v) << p.x << "," << p.y;
}

TEST(SelectAuto, ExtendGrowsOrShrinksTheRegion)
{
    const struct {
        int32_t x, y, extend;
        TRect expected;
    } cases[] = {
        {60, 60, 2, TRect(38, 38, 44, 44)},
        {60, 60, -1, TRect(41, 41, 38, 38)},
    };
    for (const auto& c : cases) {
        TWandFixture f;
        // The square spans 40..79. Growing by 2 gives 38..81, 44 pixels wide; shrinking by 1 gives
        // 41..78, 38 wide.
        f.Click(c.x, c.y, SELECT_REPLACE, c.extend);
        EXPECT_TRUE(IsExactly(f.Mask(), c.expected)) << c.extend;
    }
    // Shrinking a region that covers the canvas pulls it off the canvas edge too.
    TWandFixture plain;
    // Painting the square white leaves one colour, so the region is the whole canvas and has no
    // inner border to shrink from.
    FillLayerRect32(*plain.m_doc.GetLayer(0), 40, 40, 40, 40, kWhite);
    plain.Click(5, 5, SELECT_REPLACE, -1);
    EXPECT_TRUE(IsExactly(plain.Mask(), TRect(1, 1, 298, 198)));
}

TEST(SelectAuto, ReferenceLayersAloneAndVisibilityRestored)
{
    TWandFixture f({{1, -1, 4}, {2, -1, 4}});
    FillLayerRect32(*f.m_doc.GetLayer(1), 200, 100, 30, 30, kInk.m_v);
    // Value 2 takes the layers marked as reference in place of the whole stack or the current
    // layer.
    f.Env().m_wandOption1 = 2;
    // No reference layer: the composite is the empty background.
    f.Click(60, 60, SELECT_REPLACE);
    EXPECT_EQ(300 * 200, CountNonZeroPixels(f.Mask()));
    // The click composites a subset of the layers, and both must still be visible when it returns.
    EXPECT_TRUE(f.m_doc.GetLayer(0)->IsVisible());
    EXPECT_TRUE(f.m_doc.GetLayer(1)->IsVisible());

    // The upper layer as the reference: its square alone bounds the region.
    f.m_doc.GetLayer(1)->SetReference(true);
    // (60, 60) is on the red square of layer 0, which is not a reference and so has no say. The
    // region is the empty area round the upper square: 60000 - 900 = 59100 pixels.
    f.Click(60, 60, SELECT_REPLACE);
    EXPECT_EQ(300 * 200 - 30 * 30, CountNonZeroPixels(f.Mask()));
    EXPECT_EQ(0, f.Mask().GetPixel(200, 100).m_v);
    EXPECT_TRUE(f.m_doc.GetLayer(0)->IsVisible());
}

TEST(SelectAuto, SubtractWithoutOverlapRecordsOnceAndChangesNothing)
{
    TWandFixture f;
    // Columns 200..249 and rows 100..149, away from the red square that the first click finds.
    f.Mask().FillRect(200, 100, 50, 50, TPixel8{255});
    const int32_t before = f.Records();
    f.Click(60, 60, SELECT_SUBTRACT);
    // A region that was found is recorded even when the subtract changes no pixel; only a click
    // that finds nothing leaves the undo list alone.
    EXPECT_EQ(before + 1, f.Records());
    EXPECT_EQ("Select (-Auto)", f.LastCaption());
    EXPECT_TRUE(IsExactly(f.Mask(), TRect(200, 100, 50, 50)));

    // The point lies inside the selected block, and the region found there contains all of it, so
    // nothing stays selected.
    f.Click(210, 110, SELECT_SUBTRACT);  // the white around: the selection goes
    EXPECT_FALSE(f.Mask().HasContent());
}

TEST(SelectAuto, AntiAliasSoftensOnlyOutsideTheRegion)
{
    TWandFixture f;
    f.Env().m_wandAA = true;
    f.Click(60, 60, SELECT_REPLACE);
    // Pixels inside the region keep the full 255, so softening can only add partial values outside
    // it.
    EXPECT_EQ(255, f.Mask().GetPixel(40, 40).m_v);
    EXPECT_EQ(0, f.Mask().GetPixel(39, 39).m_v);  // the outside corner
    // The pixel directly above the top side. Only a partial value is asked for, not an exact one,
    // while the diagonal corner pixel gets nothing.
    const uint8_t side = f.Mask().GetPixel(60, 39).m_v;
    EXPECT_GT(side, 0);
    EXPECT_LT(side, 255);
}

TEST(SelectAuto, GapClosingFindsTheRegionOnTheCanvasAndOnTheLayer)
{
    for (int32_t reference : {0, 1}) {
        TWandFixture f;
        f.Env().m_wandOption1 = reference;
        // The square has no gaps to close, so the setting must leave its outline exact. The single
        // layer covers the canvas and is the current one, so both references give the same answer.
        f.Env().m_wandGap = 4;
        f.Click(60, 60, SELECT_REPLACE);
        EXPECT_TRUE(IsExactly(f.Mask(), TRect(40, 40, 40, 40))) << reference;
        EXPECT_EQ("Select (Auto)", f.LastCaption());
    }
}

TEST(SelectAuto, CallsThatFindNothingLeaveNoRecord)
{
    // Column 300 and row 250 are past the last column and row. The busy case uses a point that
    // would otherwise find the square, so the flag alone makes it fail.
    const struct {
        const char* name;
        int32_t x, y, reference, gap;
        bool busy;
    } cases[] = {
        {"outside the canvas", 300, 10, 0, 0, false},
        {"outside, reference layers", -1, 10, 2, 0, false},
        {"outside the layer", 10, 250, 1, 0, false},
        {"busy", 60, 60, 0, 0, true},
    };
    for (const auto& c : cases) {
        TWandFixture f({{1, -1, 4}, {2, -1, 4}});
        // The clicks are replaces, so one that went ahead would wipe this small selection.
        f.Mask().FillRect(0, 0, 10, 10, TPixel8{255});
        f.Env().m_wandOption1 = c.reference;
        f.Env().m_wandGap = c.gap;
        f.m_edit.SetBusy(c.busy);
        const int32_t before = f.Records();
        f.Click(c.x, c.y, SELECT_REPLACE);
        EXPECT_EQ(before, f.Records()) << c.name;
        EXPECT_TRUE(IsExactly(f.Mask(), TRect(0, 0, 10, 10))) << c.name;
        // A click turned away because the edit is busy must leave the flag set, as it belongs to
        // whoever set it; the other clicks must not leave it on.
        EXPECT_EQ(c.busy, f.m_edit.IsBusy()) << c.name;
        EXPECT_TRUE(f.m_doc.GetLayer(0)->IsVisible() && f.m_doc.GetLayer(1)->IsVisible()) << c.name;
    }

    // With a layer of kind 8 as the reference, even a point on the canvas finds no region and
    // leaves no record.
    TWandFixture text({{1, -1, 4}, {2, -1, 8}});
    ASSERT_TRUE(text.m_doc.SetCurrentLayer(1));
    text.Env().m_wandOption1 = 1;
    const int32_t before = text.Records();
    text.Click(60, 60, SELECT_REPLACE);
    EXPECT_EQ(before, text.Records());
}

} // namespace
} // namespace vask
