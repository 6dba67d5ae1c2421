#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/brush/stroke_color.h"
#include "tests/support/script_folder.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

const int32_t kSide = 256;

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

    bool Replay(std::vector<TDab>& dabs, int32_t& position, uint32_t budget = 10000)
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

} // namespace
} // namespace vask
