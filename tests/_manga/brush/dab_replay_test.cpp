#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_images.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/brush/stroke_color.h"
#include "tests/support/roller_brush.h"
#include "tests/support/script_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace vask {
namespace {

const int32_t kSide = 256;
// A replay budget no machine runs out of, however loaded or instrumented.
const uint32_t kNoBudgetLimit = std::numeric_limits<uint32_t>::max();

// A 32-bit layer with its working copy and work images, bound as the target.
class DabReplayTest : public ::testing::Test {
protected:
    DabReplayTest() : m_layer(kSide, kSide), m_copy(kSide, kSide)
    {
        m_buffer.Resize(kSide, kSide);
        m_brush.SetSize(12.0, true);
        m_stroke.SetBrush(&m_brush);
        m_stroke.AddSample(TPenSample(30.0, 40.0, 1.0));
        m_stroke.AddSample(TPenSample(200.0, 40.0, 1.0));
        m_color = TStrokeColor(m_brush);
        m_engine.SetTarget32(nullptr, &m_layer, &m_copy, nullptr, &m_buffer, &m_brush);
    }

    // A dab on the stroke at x (script dabs take their place from the stroke).
    TDab MakeDab(double x, double y)
    {
        TDab dab;
        dab.Init(&m_stroke, &m_color);
        dab.m_t = (x - 30.0) / 170.0;
        dab.m_x = x;
        dab.m_y = y;
        dab.m_radius = 6.0;
        dab.m_pressureOpacity = 1.0;
        dab.m_opacity = 1.0;
        return dab;
    }

    bool Painted(int32_t x, int32_t y) const { return m_layer.GetPixel(x, y).m_v != 0; }

    bool Replay(std::vector<TDab>& dabs, int32_t& position, uint32_t budget = kNoBudgetLimit)
    {
        return m_engine.ReplayDabs(dabs, m_stroke, m_color, m_rect, m_region, position, budget);
    }

    CImageTile32 m_layer;
    CImageTile32 m_copy;
    CStrokeBuffer m_buffer;
    CBrushInfo m_brush;
    CPenStroke m_stroke;
    TStrokeColor m_color;
    CBrushEngine m_engine;
    TRect m_rect;
    CDirtyRegion m_region{kSide, kSide, 128};
};

TEST_F(DabReplayTest, ThreeDabsInOneSlice)
{
    m_engine.SetDrawType(kBrushPen);
    std::vector<TDab> dabs = {MakeDab(30, 40), MakeDab(100, 40), MakeDab(200, 40)};
    int32_t position = 0;
    EXPECT_TRUE(Replay(dabs, position));
    EXPECT_EQ(position, 0);
    for (const int32_t x : {30, 100, 200})
        EXPECT_TRUE(Painted(x, 40)) << x;
    EXPECT_FALSE(Painted(65, 40));
    EXPECT_TRUE(m_rect.Contains(30, 40) && m_rect.Contains(200, 40));
    EXPECT_FALSE(m_region.GetBounds().IsEmpty());
    EXPECT_EQ(m_engine.GetLastEnd(), 2);
}

TEST_F(DabReplayTest, NothingHappensOutsideTheList)
{
    m_engine.SetDrawType(kBrushPen);
    std::vector<TDab> dabs = {MakeDab(30, 40), MakeDab(100, 40), MakeDab(200, 40)};
    for (const int32_t start : {3, 4, -1}) {
        int32_t position = start;
        EXPECT_FALSE(Replay(dabs, position));
        EXPECT_EQ(position, start);
    }
    CPenStroke empty;
    empty.SetBrush(&m_brush);
    int32_t position = 0;
    EXPECT_FALSE(m_engine.ReplayDabs(dabs, empty, m_color, m_rect, m_region, position, 1000));
    CPenStroke brushless;
    brushless.AddSample(TPenSample(1.0, 1.0, 1.0));
    EXPECT_FALSE(m_engine.ReplayDabs(dabs, brushless, m_color, m_rect, m_region, position, 1000));
    EXPECT_EQ(position, 0);
    EXPECT_TRUE(m_rect.IsEmpty());
    EXPECT_FALSE(m_layer.HasContent());
}

// Script dabs of a copy without a script slot draw nothing: the slice ends
// there, but what it drew before is applied.
TEST_F(DabReplayTest, DabDrawingNothingEndsTheSliceAndKeepsWhatWasDrawn)
{
    CScriptFolder folder;
    ASSERT_TRUE(folder.Write(u"dot.bs", "function main(x, y, p) bs_ellipse(x, y, 4, 4, 0, 0, 0, 0, 255) end"));
    m_brush.SetTypeProgram();
    m_brush.m_params.m_scriptFile = u"dot.bs";
    m_engine.SetDrawType(kBrushProgram);
    std::vector<TDab> placed;
    ASSERT_TRUE(m_engine.ComputeDabs(placed, m_stroke, m_color, m_region, 0)); // sets up one script slot

    std::vector<TDab> dabs = {MakeDab(30, 40), MakeDab(100, 40), MakeDab(200, 40)};
    dabs[0].m_first = 1;
    dabs[1].m_copyIndex = 1;
    int32_t position = 0;
    EXPECT_TRUE(Replay(dabs, position));
    EXPECT_EQ(position, 2);
    EXPECT_TRUE(Painted(30, 40));
    EXPECT_TRUE(m_rect.Contains(30, 40));
    EXPECT_FALSE(Painted(200, 40));

    EXPECT_TRUE(Replay(dabs, position));
    EXPECT_EQ(position, 0);
    EXPECT_TRUE(Painted(200, 40));
    EXPECT_TRUE(m_rect.Contains(200, 40));
}

// A roller stroke over a 64-bit or 32-bit layer: three tips of different
// colour ramps, repeated, rolled along a wavy line so that the dabs change
// direction and the images change inside dabs.
struct TRollerReplay {
    static constexpr int32_t kRollSide = 512;
    static constexpr int32_t kTipSide = 768;

    TBrushImages images;
    CBrushInfo brush;
    CPenStroke stroke;
    TStrokeColor color;
    CStrokeBuffer buffer;
    CImageTile64 layer64{kRollSide, kRollSide};
    CImageTile64 copy64{kRollSide, kRollSide};
    CImageTile32 layer32{kRollSide, kRollSide};
    CImageTile32 copy32{kRollSide, kRollSide};
    CBrushEngine engine;
    std::vector<TDab> dabs;
    TRect rect;
    CDirtyRegion region{kRollSide, kRollSide, 128};

    explicit TRollerReplay(bool wide)
    {
        // Tips of kTipSide: every dab fills a strip of twice that width, which
        // takes long enough for a zero budget to end most slices after one dab.
        std::vector<CImage32> tips(3);
        for (int32_t i = 0; i < 3; ++i) {
            CImage32& tip = tips[static_cast<size_t>(i)];
            tip.Resize(kTipSide, kTipSide);
            for (int32_t y = 0; y < kTipSide; ++y) {
                for (int32_t x = 0; x < kTipSide; ++x) {
                    const uint32_t ramp = static_cast<uint32_t>(x * 255 / kTipSide);
                    const uint32_t alpha = y < kTipSide / 2 ? 0xFFu : static_cast<uint32_t>(y * 255 / kTipSide);
                    tip.SetPixel(x, y, TPixel32{alpha << 24 | ramp << (8 * i) | static_cast<uint32_t>(y % 200)});
                }
            }
        }
        SetUpRollerBrush(images, brush, tips);
        brush.m_params.m_value[4] = 1; // repeat
        stroke.SetBrush(&brush);
        stroke.AddSample(TPenSample(40.0, 250.0, 1.0));
        stroke.AddSample(TPenSample(470.0, 250.0, 1.0));
        color = TStrokeColor(brush);
        color.m_antiAlias = 0; // the full-size tips at any radius
        buffer.Resize(kRollSide, kRollSide);
        const TPixel32 ground{0x80406080u};
        if (wide) {
            layer64.Fill(ToPixel64(ground));
            copy64.Fill(ToPixel64(ground));
            engine.SetTarget64(nullptr, &layer64, &copy64, nullptr, &buffer, &brush);
        } else {
            layer32.Fill(ground);
            copy32.Fill(ground);
            engine.SetTarget32(nullptr, &layer32, &copy32, nullptr, &buffer, &brush);
        }
        engine.SetDrawType(kBrushRoller);
        // Dabs of radius 20 about 15 pixels apart: each rolls about a third of a tip.
        for (int32_t i = 0; i < 30; ++i) {
            TDab dab;
            dab.Init(&stroke, &color);
            dab.m_t = i / 29.0;
            dab.m_x = 40.0 + 14.5 * i;
            dab.m_y = 250.0 + 60.0 * std::sin(i * 0.4);
            dab.m_radius = 20.0;
            dab.m_opacity = 1.0;
            dab.m_pressureOpacity = 0.9;
            dabs.push_back(dab);
        }
    }

    // Replays the whole list with the budget; the number of dabs each call
    // drew, with the calls that applied an area counted as applied.
    std::vector<int32_t> Replay(uint32_t budget, int32_t& applied)
    {
        std::vector<int32_t> slices;
        int32_t position = 0;
        applied = 0;
        do {
            const int32_t start = position;
            if (engine.ReplayDabs(dabs, stroke, color, rect, region, position, budget))
                ++applied;
            slices.push_back((position == 0 ? static_cast<int32_t>(dabs.size()) : position) - start);
        } while (position != 0);
        return slices;
    }

    bool LayerEquals(const TRollerReplay& other) const
    {
        for (int32_t y = 0; y < kRollSide; ++y) {
            for (int32_t x = 0; x < kRollSide; ++x) {
                const TPixel64 a = layer64.GetPixel(x, y);
                const TPixel64 b = other.layer64.GetPixel(x, y);
                if (layer32.GetPixel(x, y).m_v != other.layer32.GetPixel(x, y).m_v || a.m_r != b.m_r ||
                    a.m_g != b.m_g || a.m_b != b.m_b || a.m_a != b.m_a)
                    return false;
            }
        }
        return true;
    }

    bool Painted() const
    {
        const TPixel64 ground = copy64.GetPixel(0, 0);
        for (int32_t x = 100; x < 400; ++x) {
            if (layer32.GetPixel(x, 250).m_v != copy32.GetPixel(x, 250).m_v || layer64.GetPixel(x, 250).m_r != ground.m_r)
                return true;
        }
        return false;
    }
};

// The roller's first two dabs draw nothing and end their calls; after them
// every slice, down to a single dab, continues the roll where the last one
// stopped, so the layer ends as when the rest is replayed at once. Slices
// of a zero budget end wherever the clock ticks: the sliced replay is
// repeated until one of them holds a single drawn dab.
TEST(DabReplayRollerTest, SlicesPaintWhatOneReplayPaints)
{
    for (const bool wide : {true, false}) {
        TRollerReplay whole(wide);
        int32_t applied = 0;
        EXPECT_EQ(whole.Replay(kNoBudgetLimit, applied), (std::vector<int32_t>{1, 1, 28})) << wide;
        EXPECT_EQ(applied, 1);
        ASSERT_TRUE(whole.Painted()) << wide;

        bool singleDab = false;
        for (int32_t attempt = 0; attempt < 8 && !singleDab; ++attempt) {
            TRollerReplay sliced(wide);
            const std::vector<int32_t> slices = sliced.Replay(0, applied);
            singleDab = std::find(slices.begin() + 2, slices.end(), 1) != slices.end();
            EXPECT_EQ(applied, static_cast<int32_t>(slices.size()) - 2);
            EXPECT_TRUE(sliced.LayerEquals(whole)) << wide << ::testing::PrintToString(slices);
            EXPECT_EQ(sliced.rect, whole.rect);
            EXPECT_EQ(sliced.region.GetBounds(), whole.region.GetBounds());
        }
        EXPECT_TRUE(singleDab) << wide;
    }
}

} // namespace
} // namespace vask
