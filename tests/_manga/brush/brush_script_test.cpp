/*
 * Runs short Lua scripts through the brush engine and checks what comes back: the values of the
 * description functions, the host state set up before a run, the outcome of dabs and stroke ends,
 * and what a failed or overlong script leaves behind. The fixture writes the script text into a
 * folder of its own, under the name the brush refers to, and the engine finds the script through
 * the stroke's brush. Tests swap the text between calls and then look at the engine's slot, script
 * state and error text. The time tests put a stepping clock in place, so a deadline is reached by
 * counting looks at the clock and not by waiting.
 */
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/dab_renderer.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/brush/stroke_color.h"
#include "_manga/brush/brush_script_host.h"
#include "_manga/brush/script_time_limit.h"
#include "tests/support/script_clock.h"
#include "tests/support/script_folder.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

namespace vask {
namespace {

// A program brush whose script file lives in a private script folder.
class BrushScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_brush.SetTypeProgram();
        m_brush.m_params.m_scriptFile = u"test.bs";
        // The stroke refers to this brush and not to a snapshot of it: tests change m_scriptFile
        // later without setting the brush again, and the next call uses the new name.
        m_stroke.SetBrush(&m_brush);
        m_stroke.AddSample(TPenSample(20.0, 20.0, 1.0));
    }
    // A failed write is recorded as a fatal failure, but ASSERT_TRUE only returns from this
    // helper. The calling test goes on after it.
    void UseScript(const std::string& text) { ASSERT_TRUE(m_folder.Write(u"test.bs", text)); }
    // The engine bound to a 64 x 64 8-bit layer, and the first program dab
    // of the stroke at (20, 20).
    TDab FirstDabOnSmallLayer(TStrokeColor& color)
    {
        // The buffer gets the size of both images before the engine is bound to the three of them.
        m_buffer.Resize(64, 64);
        m_engine.SetTarget8(nullptr, &m_layer, &m_copy, nullptr, &m_buffer, &m_brush);
        m_engine.SetDrawType(kBrushProgram);
        TDab dab;
        // The dab is handed the addresses of the stroke and the colour. The colour comes from the
        // caller because one local to this helper would be gone by the time the dab is rendered.
        dab.Init(&m_stroke, &color);
        dab.m_x = 20.0;
        dab.m_y = 20.0;
        dab.m_radius = 4.0;
        // A first dab makes the renderer prepare the script, so a test can write a new text and
        // render this same dab again. With 0 the slot is used as it stands.
        dab.m_first = 1;
        return dab;
    }
    // Returns a reference into the engine's state, so each use shows the text as it is after the
    // latest run.
    const std::string& Error() { return m_engine.GetScriptState().m_error; }

    // Members are destroyed in reverse order of declaration. The engine comes last and so goes
    // first, while the images, the buffer and the brush it was given by address still exist.
    CScriptFolder m_folder;
    CBrushInfo m_brush;
    CPenStroke m_stroke;
    CStrokeBuffer m_buffer;
    CImageTile8 m_layer{64, 64};
    CImageTile8 m_copy{64, 64};
    CBrushEngine m_engine;
};

TEST_F(BrushScriptTest, ParameterRangesAreOrderedAndClamped)
{
    // The two ends are put in order first (80, 20 gives 20, 80). Then the lower end is only raised
    // to 0 and the upper only cut to 100, so 150, 200 comes out as 150, 100. The value itself is
    // not held to the range: 400 stays 400. Halves go to the even neighbour (2.5 to 2, 3.5 to 4,
    // -2.5 to -2), a numeric string counts as its number, and the NaN of 0/0 becomes 0.
    const struct {
        const char* results;
        int32_t minimum, maximum, value;
    } cases[] = {
        {"80, 20, 50", 20, 80, 50},
        {"-5, 300, 400", 0, 100, 400},
        {"150, 200, 160", 150, 100, 160},
        {"2.5, 3.5, -2.5", 2, 4, -2},
        {"'7', 1e300, 0/0", 7, 100, 0},
    };
    for (const auto& c : cases) {
        UseScript(std::string("function param2() return 'Größe', ") + c.results + " end");
        WString name;
        // No case expects -1, so an output that was not written would show up.
        int32_t minimum = -1, maximum = -1, value = -1;
        // The engine counts parameters from 0 and the script from 1: index 1 calls param2.
        ASSERT_TRUE(m_engine.CallParam(m_stroke, 1, name, minimum, maximum, value)) << c.results;
        // The script hands over bytes and the engine returns wide text, so the two letters outside
        // ASCII check the conversion.
        EXPECT_EQ(name, u"Größe");
        EXPECT_EQ(minimum, c.minimum) << c.results;
        EXPECT_EQ(maximum, c.maximum) << c.results;
        EXPECT_EQ(value, c.value) << c.results;
    }
}

TEST_F(BrushScriptTest, ParameterFunctionsByIndex)
{
    UseScript("function param1() return 'one', 0, 10, 5 end\n"
              "function param10() return 10, 0, 10, 5 end\n"
              "function param3() return {}, 0, 10, 5 end\n"
              "function param4() error('broken') end");
    WString name;
    int32_t minimum = 0, maximum = 0, value = 0;
    // Index 9 calls param10. Its name is the number 10, which is accepted and turned into text.
    EXPECT_TRUE(m_engine.CallParam(m_stroke, 9, name, minimum, maximum, value));
    EXPECT_EQ(name, u"10");
    // An index as far out as 42 falls back to param1, while index 4 below fails because the script
    // has no param5.
    EXPECT_TRUE(m_engine.CallParam(m_stroke, 42, name, minimum, maximum, value));
    EXPECT_EQ(name, u"one");
    // A name that is neither string nor number, an error, a missing function.
    name = u"kept";
    EXPECT_FALSE(m_engine.CallParam(m_stroke, 2, name, minimum, maximum, value));
    EXPECT_FALSE(m_engine.CallParam(m_stroke, 3, name, minimum, maximum, value));
    EXPECT_FALSE(m_engine.CallParam(m_stroke, 4, name, minimum, maximum, value));
    // A failed call leaves the caller's name alone. The message is not recorded either: even after
    // error('broken') the error text is empty.
    EXPECT_EQ(name, u"kept");
    EXPECT_EQ(Error(), "");
}

TEST_F(BrushScriptTest, DescriptionCalls)
{
    UseScript("function default_size() return 5000, 1.5 end\n"
              "function default_name() return 'Tinte \\226\\156\\146' end\n"
              "function use_base() return 0 end");
    double size = 0.0, ratio = 0.5;
    ASSERT_TRUE(m_engine.CallDefaultSize(m_stroke, size, ratio));
    // The size is held between 0.1 and 2000 and the ratio between 0 and 1, so 5000 and 1.5 end at
    // the upper limits, and 0.01 and -1 further down at the lower ones.
    EXPECT_EQ(size, 2000.0);
    EXPECT_EQ(ratio, 1.0);
    WString name;
    ASSERT_TRUE(m_engine.CallDefaultName(m_stroke, name));
    // The doubled backslashes reach Lua as decimal escapes for three UTF-8 bytes, which come back
    // as the single character U+2712.
    EXPECT_EQ(name, u"Tinte \u2712");
    bool useBase = false;
    ASSERT_TRUE(m_engine.CallUseBase(m_stroke, useBase));
    // The script returned 0, which is true in Lua: only nil and false count as false.
    EXPECT_TRUE(useBase);

    UseScript("function default_size() return 0.01, -1 end\n"
              "function use_base() return nil end\n"
              "function default_name() return nil end");
    ASSERT_TRUE(m_engine.CallDefaultSize(m_stroke, size, ratio));
    EXPECT_EQ(size, 0.1);
    EXPECT_EQ(ratio, 0.0);
    ASSERT_TRUE(m_engine.CallUseBase(m_stroke, useBase));
    EXPECT_FALSE(useBase);
    EXPECT_FALSE(m_engine.CallDefaultName(m_stroke, name));

    // 0/0 is NaN, which fails ordinary comparisons with a limit. The call still succeeds and
    // yields the lower limits.
    UseScript("function default_size() return 0/0, 0/0 end");
    ASSERT_TRUE(m_engine.CallDefaultSize(m_stroke, size, ratio));
    EXPECT_EQ(size, 0.1);
    EXPECT_EQ(ratio, 0.0);
}

TEST_F(BrushScriptTest, EveryCallRunsAFreshStateAndReleasesIt)
{
    // The top level sets runs to 1 and param1 raises it to 2 before returning it as the maximum.
    // If the state survived the first round, the second would go on from 2 and return 4.
    UseScript("runs = (runs or 0) + 1\n"
              "function param1() runs = runs + 1 return 'n', 0, runs, 0 end");
    WString name;
    int32_t minimum = 0, maximum = 0, value = 0;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(m_engine.CallParam(m_stroke, 0, name, minimum, maximum, value));
        EXPECT_EQ(maximum, 2);
        // A description call closes its Lua state and withdraws the current engine before it
        // returns, unlike PrepareScript, which leaves both in place.
        EXPECT_EQ(m_engine.GetScriptSlot(0).m_lua, nullptr);
        EXPECT_EQ(m_engine.GetScriptSlot(0).m_loaded, 0);
        EXPECT_EQ(GetCurrentBrushEngine(), nullptr);
    }
    // Zero shows that closing the states gave back all the memory that had been counted.
    EXPECT_EQ(m_engine.GetScriptLimits().GetMemoryUsed(), 0u);
}

TEST_F(BrushScriptTest, LoadFailuresLeaveTheSlotUnloaded)
{
    // A top-level error.
    UseScript("undefined_function()\nfunction main() end");
    m_engine.PrepareScript(m_stroke);
    // The state is opened before the text runs, so it exists even though the text failed. Whether
    // the script can be used is told by m_loaded, not by the pointer.
    EXPECT_NE(m_engine.GetScriptSlot(0).m_lua, nullptr);
    EXPECT_EQ(m_engine.GetScriptSlot(0).m_loaded, 0);
    EXPECT_NE(Error().find("attempt to call global 'undefined_function'"), std::string::npos);
    EXPECT_EQ(GetCurrentBrushEngine(), &m_engine);
    EXPECT_FALSE(m_engine.CallMain(m_stroke));

    // A syntax error.
    UseScript("function main() end end");
    // CallMain prepares the script itself, so the new text is read without a PrepareScript in
    // between.
    EXPECT_FALSE(m_engine.CallMain(m_stroke));
    EXPECT_NE(Error().find("'<eof>' expected near 'end'"), std::string::npos);

    // A missing file loads as empty text; "main" then fails.
    m_brush.m_params.m_scriptFile = u"missing.bs";
    m_engine.PrepareScript(m_stroke);
    EXPECT_EQ(m_engine.GetScriptSlot(0).m_loaded, 1);
    // The syntax error of the call before is gone, since a preparation starts with an empty error
    // text.
    EXPECT_EQ(Error(), "");
    EXPECT_FALSE(m_engine.CallMain(m_stroke));
    EXPECT_NE(Error().find("attempt to call a nil value"), std::string::npos);

    // No file name: not loaded, no error.
    m_brush.m_params.m_scriptFile.clear();
    m_engine.PrepareScript(m_stroke);
    EXPECT_EQ(m_engine.GetScriptSlot(0).m_loaded, 0);
    EXPECT_EQ(Error(), "");
}

TEST_F(BrushScriptTest, ScriptNamesResolveInTheScriptFolder)
{
    UseScript("function main() end");
    EXPECT_TRUE(m_engine.CallMain(m_stroke));
    // Only the file name counts while the folder is set.
    m_brush.m_params.m_scriptFile = u"/elsewhere/test.bs";
    EXPECT_TRUE(m_engine.CallMain(m_stroke));
    // Backslashes count as separators too: everything up to the last one is dropped, steps upward
    // included, and test.bs is found in the script folder.
    m_brush.m_params.m_scriptFile = u"..\\..\\test.bs";
    EXPECT_TRUE(m_engine.CallMain(m_stroke));
    // While the folder is empty a name is used as it stands.
    m_brush.m_params.m_scriptFile = m_folder.GetFolder() + u"test.bs";
    SetBrushScriptFolder(u"");
    EXPECT_TRUE(m_engine.CallMain(m_stroke));
    m_brush.m_params.m_scriptFile = u"test.bs";
    // Without a folder the bare name finds no file. As with missing.bs above, that loads as empty
    // text, and the call fails for lack of a "main".
    EXPECT_FALSE(m_engine.CallMain(m_stroke));
}

TEST_F(BrushScriptTest, PreparationSetsHostValuesAndScriptImages)
{
    for (int32_t i = 0; i < kMaxBrushParams; ++i)
        m_brush.m_params.m_value[i] = 10 * i;
    CStrokeBuffer buffer;
    buffer.Resize(300, 200);
    CImageTile32 layer(300, 200);
    CImageTile32 copy(300, 200);
    CImageTile8 mask(300, 200);
    m_engine.SetTarget32(nullptr, &layer, &copy, &mask, &buffer, &m_brush);
    // Stands for a value left over from an earlier run. The preparation must set it back to 1.
    m_engine.GetScriptState().m_width = 7.0;
    UseScript("function main() end");
    m_engine.PrepareScript(m_stroke);
    // A reference into the engine, so the checks after later calls see the changed state without
    // fetching it again.
    const TBrushScriptState& state = m_engine.GetScriptState();
    EXPECT_EQ(state.m_width, 1.0);
    EXPECT_EQ(state.m_widthMin, 0.5);
    EXPECT_EQ(state.m_params[9], 90);
    ASSERT_NE(state.m_image32, nullptr);
    EXPECT_EQ(state.m_image32->m_width, 300);
    // The script image follows the depth of the target: a 32-bit layer gets the 32-bit image only,
    // in the layer's size.
    EXPECT_EQ(state.m_image8, nullptr);
    ASSERT_NE(state.m_coverage8, nullptr);
    EXPECT_EQ(state.m_coverage8->m_height, 200);
    EXPECT_EQ(m_engine.GetScriptSlot(0).m_region.GetWidth(), 300);

    m_engine.DestroyScriptSlots();
    // Destroying the slots drops the script image and the current engine but keeps the coverage
    // image.
    EXPECT_EQ(state.m_image32, nullptr);
    EXPECT_NE(state.m_coverage8, nullptr);
    EXPECT_EQ(GetCurrentBrushEngine(), nullptr);

    // An 8-bit target without a selection wants the mask image only when erasing.
    CImageTile8 layer8(300, 200);
    CImageTile8 copy8(300, 200);
    m_engine.SetTarget8(nullptr, &layer8, &copy8, nullptr, &buffer, &m_brush);
    m_engine.PrepareScript(m_stroke);
    EXPECT_EQ(state.m_image8, nullptr);
    m_engine.SetEraseMode(1);
    m_engine.PrepareScript(m_stroke);
    EXPECT_NE(state.m_image8, nullptr);
}

TEST_F(BrushScriptTest, ProgramDabsRunMain)
{
    TStrokeColor color(m_brush);
    TDab dab = FirstDabOnSmallLayer(color);

    // A valid script draws; the first dab covers at least its own pixel.
    UseScript("function main(x, y, p) assert(x == 20 and y == 20 and p == 1) end");
    uint8_t drawn = 0;
    RenderDabProgram(&m_engine, &dab, &drawn);
    EXPECT_EQ(drawn, 1);
    // The script checks its own arguments. A wrong one would fail its assert and leave a message,
    // so the empty text proves that position and pressure reached "main".
    EXPECT_EQ(Error(), "");
    EXPECT_EQ(dab.m_rect, TRect(20, 20, 1, 1));

    // A failing "main" leaves its message and still reports the dab drawn.
    UseScript("function main() error('dab failed') end");
    drawn = 0;
    RenderDabProgram(&m_engine, &dab, &drawn);
    EXPECT_EQ(drawn, 1);
    EXPECT_NE(Error().find("dab failed"), std::string::npos);

    // An endless "main" fails at the deadline, and its slot is not run again
    // in this stroke.
    UseScript("function main() while true do end end");
    RenderDabProgram(&m_engine, &dab, &drawn);
    EXPECT_NE(Error().find("script timed out"), std::string::npos);
    EXPECT_EQ(m_engine.GetScriptSlot(0).m_loaded, 0);
    // A later dab of the stroke does not prepare the script again, so the slot unloaded by the
    // timeout stays out of use and drawn keeps its 0. A first dab would load the text afresh.
    dab.m_first = 0;
    drawn = 0;
    RenderDabProgram(&m_engine, &dab, &drawn);
    EXPECT_EQ(drawn, 0);
}

TEST_F(BrushScriptTest, EndStrokeRunsLastOfLoadedSlots)
{
    TStrokeColor color(m_brush);
    m_engine.SetDrawType(kBrushProgram);
    UseScript("function last(x, y, p) assert(x == 1 and y == 2 and p == 1) end");
    // No dab was rendered before, so the stroke end has to get the script loaded itself.
    EXPECT_TRUE(m_engine.EndStroke(m_stroke, color, 1.0, 2.0, 3.0));

    // A failing "last" still counts and is not recorded.
    UseScript("function last() error('not recorded') end");
    // The result says that a "last" was there to run, not that it ended well.
    EXPECT_TRUE(m_engine.EndStroke(m_stroke, color, 1.0, 2.0, 3.0));
    EXPECT_EQ(Error(), "");

    // Here "last" is a number, which cannot be called, so the stroke end reports no run.
    UseScript("last = 1");
    EXPECT_FALSE(m_engine.EndStroke(m_stroke, color, 1.0, 2.0, 3.0));
}

// The runs of a stroke share one budget: once the dabs' "main" spent it, the
// stroke end's "last" does not run, and the next stroke has a budget of its
// own. Reading a script's description, whose top level runs again for every
// call, ends within one budget too.
TEST_F(BrushScriptTest, AStrokesRunsAndADescriptionsCallsShareOneBudget)
{
    UseScript(CSteppingScriptClock::SpinningMain() + "function last() end");
    CStrokeBuffer buffer;
    buffer.Resize(256, 256);
    CImageTile8 layer(256, 256);
    CImageTile8 copy(256, 256);
    m_engine.SetTarget8(nullptr, &layer, &copy, nullptr, &buffer, &m_brush);
    m_engine.SetDrawType(kBrushProgram);
    m_stroke.Clear();
    m_stroke.SetBrush(&m_brush);
    // Nine samples zigzag from x 20 to 220 with y going between 100 and 140, inside the 256 x 256
    // layer.
    for (int i = 0; i <= 8; ++i)
        m_stroke.AddSample(TPenSample(20.0 + 25.0 * i, 100.0 + 40.0 * (i % 2), 1.0));
    TStrokeColor color(m_brush);
    // Leaves the time limit of one run as slack above the budget.
    const int64_t bound = CSteppingScriptClock::GetBudgetMs() + CBrushScriptLimits::kTimeLimitMs;
    for (int stroke = 0; stroke < 2; ++stroke) {
        // Each stroke gets a new clock, so the elapsed time below belongs to that stroke alone.
        CSteppingScriptClock clock(100);
        TRect rect;
        CDirtyRegion region(256, 256, 128);
        m_engine.DrawStroke(m_stroke, color, rect, region);
        EXPECT_NE(Error().find("script timed out"), std::string::npos) << stroke;
        EXPECT_EQ(m_engine.GetScriptSlot(0).m_loaded, 0);
        EXPECT_FALSE(m_engine.EndStroke(m_stroke, color, 1.0, 2.0, 1.0));
        // Without this lower bound, a stroke that gave up at once would also pass the check of the
        // upper one.
        EXPECT_GT(clock.GetElapsedMs(), CSteppingScriptClock::GetBudgetMs() / 2) << stroke;
        EXPECT_LE(clock.GetElapsedMs(), bound) << stroke;
    }

    // Each turn of the empty loop costs at least one Lua instruction, so the top level alone runs
    // long enough to reach the hook that looks at the clock.
    UseScript("for i = 1, " + std::to_string(2 * CBrushScriptLimits::kHookInstructions) +
              " do end\n"
              "function param1() return 'a', 0, 10, 5 end\n"
              "function param2() return 'b', 0, 10, 5 end\n"
              "function default_size() return 20, 0.5 end");
    CSteppingScriptClock clock(100);
    EXPECT_NE(ReadBrushScriptParams(m_brush, true, true).find("script timed out"), std::string::npos);
    EXPECT_LE(clock.GetElapsedMs(), bound);
}

// The host functions that draw look at the deadline when called: a loop of
// them gets through about one a look (the script clock moves a millisecond
// at every look), not a look's worth of instructions.
TEST_F(BrushScriptTest, DrawingFunctionsLookAtTheDeadline)
{
    UseScript("n = 0 function main() while true do n = n + 1 bs_fill(0, 0, 0, 255) end end");
    TStrokeColor color(m_brush);
    TDab dab = FirstDabOnSmallLayer(color);
    constexpr int32_t kLimitMs = 50;
    CSteppingScriptClock clock(1);
    SetThreadScriptTimeLimit(kLimitMs);
    uint8_t drawn = 0;
    RenderDabProgram(&m_engine, &dab, &drawn);
    // Set back before the checks, since a failed ASSERT_NE leaves the test early and the short
    // limit would stay on this thread.
    SetThreadScriptTimeLimit(0);
    EXPECT_NE(Error().find("script timed out"), std::string::npos);
    // The state stays open after a timeout, so the script's global n can still be read from it.
    lua_State* state = m_engine.GetScriptSlot(0).m_lua;
    ASSERT_NE(state, nullptr);
    lua_getfield(state, LUA_GLOBALSINDEX, "n");
    EXPECT_GE(lua_tointeger(state, -1), 1);
    // At one look a call and one millisecond a look, the 50 ms are used up after about 50 rounds.
    // Two more are allowed as slack.
    EXPECT_LE(lua_tointeger(state, -1), kLimitMs + 2);
    // Takes off the value pushed by lua_getfield, so the stack is left as it was found.
    lua_pop(state, 1);
}

TEST_F(BrushScriptTest, SymmetryCopiesKeepTheirOwnGlobals)
{
    // Each copy's state counts the dabs of its copy.
    UseScript("n = 0 function main() n = n + 1 end function count() return n end");
    CStrokeBuffer buffer;
    buffer.Resize(256, 256);
    CImageTile8 layer(256, 256);
    CImageTile8 copy(256, 256);
    m_engine.SetTarget8(nullptr, &layer, &copy, nullptr, &buffer, &m_brush);
    m_engine.SetDrawType(kBrushProgram);
    CSymmetryRuler four;
    // A rotation with four divisions draws four copies of each dab, and each copy has a slot and
    // Lua state of its own.
    four.m_mode = kSymmetryRotation;
    four.m_divisions = 4;
    m_engine.SetSymmetry(four);
    m_stroke.Clear();
    m_stroke.SetBrush(&m_brush);
    for (int i = 0; i < 3; ++i)
        m_stroke.AddSample(TPenSample(100.0 + 10.0 * i, 100.0, 1.0));
    TStrokeColor color(m_brush);
    TRect rect;
    CDirtyRegion region(256, 256, 128);
    m_engine.DrawStroke(m_stroke, color, rect, region);
    ASSERT_EQ(m_engine.GetScriptSlotCount(), 4);
    const std::vector<int32_t> counters = m_engine.GetDabCounters(0);
    ASSERT_EQ(counters.size(), 4u);
    // A state loaded anew for each dab would also count 1, so only a stroke of several dabs shows
    // that the globals last.
    ASSERT_GT(counters[0], 1);
    for (int32_t k = 0; k < 4; ++k) {
        ASSERT_EQ(m_engine.GetScriptSlot(k).m_loaded, 1);
        TScriptCall count;
        count.m_name = "count";
        count.m_resultCount = 1;
        std::string error;
        // Calls straight into the slot's Lua state. Going through an engine call that prepares the
        // script would run the top level again and set n back to 0.
        ASSERT_EQ(CallBrushScript(m_engine.GetScriptSlot(k).m_lua, count, error), kScriptRan) << error;
        EXPECT_EQ(count.m_results[0].m_number, counters[k]) << k;
    }
}

} // namespace
} // namespace vask
