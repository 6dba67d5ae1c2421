/*
 * Runs Lua text and functions in sandboxed brush script states and checks what scripts can reach,
 * how long they run and how much memory they hold. Text is run first to define globals, then
 * CallBrushScript looks a function up by name, passes numbers and reads back the results. States
 * made from one CBrushScriptLimits share its memory count, so the limits have to outlive them. A
 * failed run gives its reason as a message, which the tests compare whole or in part.
 */
#include "_manga/script/brush_script_host.h"
#include "_manga/script/script_sandbox.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace vask {
namespace {

struct TStateCloser {
    // States made by NewBrushScriptState are released through the matching close function, which
    // this deleter runs at the end of a scope.
    void operator()(lua_State* state) const { CloseBrushScriptState(state); }
};
using TStatePtr = std::unique_ptr<lua_State, TStateCloser>;

// A fresh sandboxed state of its own limits.
class ScriptSandboxTest : public ::testing::Test {
protected:
    TStatePtr NewState()
    {
        // The limits belong to the fixture, so they outlive a state held in a test body.
        std::string error;
        TStatePtr state(NewBrushScriptState(m_limits, error));
        EXPECT_NE(state, nullptr) << error;
        return state;
    }
    // Runs the text in a fresh state; the error message, empty when it ran.
    std::string Run(const std::string& text)
    {
        TStatePtr state = NewState();
        std::string error;
        const bool ran = RunBrushScriptText(state.get(), text, error);
        // Success and an empty message have to agree, since the callers judge a run by the message
        // alone.
        EXPECT_EQ(ran, error.empty()) << error;
        return error;
    }

    CBrushScriptLimits m_limits;
};

TEST_F(ScriptSandboxTest, OrdinaryScriptsRun)
{
    // The length 2893 is 9 x 1 + 90 x 2 + 900 x 3 + 4 digits. The reader given to load hands over
    // two pieces, and the nil from the emptied table ends the chunk.
    EXPECT_EQ(Run("local t = {} for i = 1, 1000 do t[#t + 1] = string.format('%d', i) end\n"
                  "assert(table.concat(t):len() == 2893)\n"
                  "assert(math.floor(2.5) == 2 and coroutine.wrap(function() return 7 end)() == 7)\n"
                  "assert(loadstring('return 1 + 1')() == 2)\n"
                  "local parts = {'return ', '40 + 2'}\n"
                  "assert(load(function() return table.remove(parts, 1) end)() == 42)\n"
                  "assert(type(debug.traceback()) == 'string')"),
              "");
}

TEST_F(ScriptSandboxTest, FileAccessDebugHooksAndFinalizersAreGone)
{
    EXPECT_EQ(Run("assert(dofile == nil and loadfile == nil and newproxy == nil)\n"
                  "assert(io == nil and os == nil and package == nil and require == nil)\n"
                  "for name in pairs(debug) do assert(name == 'traceback', name) end"),
              "");
    // This is Lua's own message for calling nil, so the name is truly absent and not replaced by a
    // function that refuses.
    EXPECT_NE(Run("dofile('/etc/passwd')").find("attempt to call global 'dofile'"), std::string::npos);
    EXPECT_NE(Run("debug.sethook(function() end, '', 1)").find("attempt to call field 'sethook'"),
              std::string::npos);
}

TEST_F(ScriptSandboxTest, PrecompiledChunksAreRefused)
{
    // string.dump still works, so the refusal has to come on loading. The second chunk is cut
    // after three bytes, inside Lua's four-byte signature, so a check of the first piece alone
    // would miss it.
    EXPECT_EQ(Run("local f, message = loadstring(string.dump(function() return 1 end))\n"
                  "assert(f == nil and message == 'attempt to load a binary chunk')\n"
                  "local code = string.dump(function() return 1 end)\n"
                  "local pieces = {code:sub(1, 3), code:sub(4)}\n"
                  "local g, m = load(function() return table.remove(pieces, 1) end)\n"
                  "assert(g == nil and m == 'attempt to load a binary chunk')"),
              "");
    EXPECT_NE(Run("assert(loadstring(string.dump(function() end)))").find("binary chunk"), std::string::npos);

    // The script text itself.
    TStatePtr state = NewState();
    std::string error;
    // The second string is built with an explicit length, because a plain literal would end at its
    // first zero byte.
    EXPECT_FALSE(RunBrushScriptText(state.get(), std::string("\x1BLua\x51") + std::string(40, '\0'), error));
    EXPECT_EQ(error, "attempt to load a binary chunk");
}

TEST_F(ScriptSandboxTest, EndlessLoopsEndAtTheDeadline)
{
    const std::string message = "script timed out";
    EXPECT_NE(Run("while true do end").find(message), std::string::npos);
    // Catching the error does not keep the script alive.
    EXPECT_NE(Run("while true do pcall(function() while true do end end) end").find(message), std::string::npos);
    // A coroutine is a lua_State of its own, so the deadline has to reach it as well as the main
    // state.
    EXPECT_NE(Run("coroutine.wrap(function() while true do end end)()").find(message), std::string::npos);

    // A later run of the same state has its own second.
    TStatePtr state = NewState();
    std::string error;
    // Running this text just defines the functions and returns at once. The loop starts with the
    // call to main, and last then shows that a timed-out state can still be used.
    ASSERT_TRUE(RunBrushScriptText(state.get(), "function main() while true do end end function last() end", error));
    TScriptCall loop;
    loop.m_name = "main";
    EXPECT_EQ(CallBrushScript(state.get(), loop, error), kScriptFailed);
    EXPECT_NE(error.find(message), std::string::npos);
    TScriptCall quick;
    quick.m_name = "last";
    EXPECT_EQ(CallBrushScript(state.get(), quick, error), kScriptRan);
}

TEST_F(ScriptSandboxTest, MemoryIsCappedForAllStatesTogether)
{
    EXPECT_EQ(Run("local s = string.rep('x', 2^30)"), "not enough memory");
    // The method form has to meet the same limit as string.rep. Two bytes times 2^27 + 1 is two
    // bytes over 256 MiB.
    EXPECT_EQ(Run("local s = ('xy'):rep(2^27 + 1)"), "not enough memory");
    // An empty string repeated 2^40 times must be answered at once, a count of 2.9 is cut to 2,
    // and counts of 0 or below give an empty string.
    EXPECT_EQ(Run("assert(string.rep('ab', 3) == 'ababab' and string.rep('', 2^40) == '')\n"
                  "assert(('xyz'):rep(2.9) == 'xyzxyz' and ('x'):rep(0) == '' and ('x'):rep(-1) == '')\n"
                  "assert(#string.rep('abc', 2^20 + 1) == 3 * (2^20 + 1))"),
              "");
    // Each Run above closed its state, so nothing may remain counted, even after a refused
    // allocation.
    EXPECT_EQ(m_limits.GetMemoryUsed(), 0u);

    TStatePtr first = NewState();
    const size_t one = m_limits.GetMemoryUsed();
    EXPECT_GT(one, 0u);
    TStatePtr second = NewState();
    // Two new states cost the same, which shows that both are charged to one count.
    EXPECT_EQ(m_limits.GetMemoryUsed(), 2 * one);
    std::string error;
    // 100 MiB held by the first state (and its scratch block) leave too little for the second.
    const std::string hold = "big = string.rep('x', 100 * 2^20)";
    ASSERT_TRUE(RunBrushScriptText(first.get(), hold, error)) << error;
    EXPECT_FALSE(RunBrushScriptText(second.get(), hold, error));
    EXPECT_NE(error.find("not enough memory"), std::string::npos);
    first.reset();
    second.reset();
    EXPECT_EQ(m_limits.GetMemoryUsed(), 0u);
}

TEST_F(ScriptSandboxTest, CallsReadTheirResultsAndReportMissingFunctions)
{
    TStatePtr state = NewState();
    std::string error;
    ASSERT_TRUE(RunBrushScriptText(state.get(),
                                   "function f(a, b) return a + b, 'n', nil, {} end\n"
                                   "function bad() error({}) end\n"
                                   "setmetatable(_G, {__index = function(t, k) error('no ' .. k) end})",
                                   error));
    TScriptCall call;
    call.m_name = "f";
    call.SetArgs({2.0, 0.5});
    // One more than f returns: the fifth result is filled with nil and reads as false.
    call.m_resultCount = 5;
    ASSERT_EQ(CallBrushScript(state.get(), call, error), kScriptRan);
    ASSERT_EQ(call.m_results.size(), 5u);
    EXPECT_EQ(call.m_results[0].m_number, 2.5);
    EXPECT_EQ(call.m_results[0].m_text, "2.5");
    EXPECT_EQ(call.m_results[1].m_text, "n");
    EXPECT_TRUE(call.m_results[1].HasText());
    EXPECT_FALSE(call.m_results[2].HasText());
    EXPECT_FALSE(call.m_results[2].m_truth);
    // A table has no text but is true, unlike the nil before it, which has no text and is false.
    EXPECT_FALSE(call.m_results[3].HasText());
    EXPECT_TRUE(call.m_results[3].m_truth);
    EXPECT_FALSE(call.m_results[4].m_truth);

    TScriptCall bad;
    bad.m_name = "bad";
    EXPECT_EQ(CallBrushScript(state.get(), bad, error), kScriptFailed);
    // A table raised as an error carries no message, so a fixed text stands in for it.
    EXPECT_EQ(error, "(error object is not a string)");

    // The lookup itself runs protected: the metatable's error is an ordinary failure.
    TScriptCall missing;
    missing.m_name = "last";
    missing.m_reportMissing = true;
    EXPECT_EQ(CallBrushScript(state.get(), missing, error), kScriptFailed);
    EXPECT_NE(error.find("no last"), std::string::npos);
    // With the metatable gone, last is a number and not a function. That counts as missing while
    // m_reportMissing is set; without it the call is tried and fails with Lua's own message.
    ASSERT_TRUE(RunBrushScriptText(state.get(), "setmetatable(_G, nil) last = 5", error));
    EXPECT_EQ(CallBrushScript(state.get(), missing, error), kScriptMissing);
    missing.m_reportMissing = false;
    EXPECT_EQ(CallBrushScript(state.get(), missing, error), kScriptFailed);
    EXPECT_NE(error.find("attempt to call a number value"), std::string::npos);
}

TEST(ScriptIntegerTest, NearestTiesToEvenSaturated)
{
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Values beyond the int32_t
    // range stop at its ends, where a plain cast would be undefined, and NaN gives 0. 2147483646.5
    // is a tie just inside the upper end.
    const struct {
        double value;
        int32_t expected;
    } cases[] = {{2.5, 2},
                 {3.5, 4},
                 {-2.5, -2},
                 {-3.5, -4},
                 {0.4999, 0},
                 {-0.5, 0},
                 {1.5, 2},
                 {7.0, 7},
                 {-7.6, -8},
                 {2147483646.5, 2147483646},
                 {1e300, INT32_MAX},
                 {-1e300, INT32_MIN},
                 {std::numeric_limits<double>::infinity(), INT32_MAX},
                 {std::nan(""), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ScriptInteger(c.value), c.expected) << c.value;
}

} // namespace
} // namespace vask
