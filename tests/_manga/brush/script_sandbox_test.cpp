#include "_manga/brush/brush_script_host.h"
#include "_manga/brush/script_sandbox.h"
#include "_manga/brush/script_time_limit.h"
#include "tests/support/script_clock.h"

#include <gtest/gtest.h>

#include <ctime>
#include <lua.hpp>

#include <chrono>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace vask {
namespace {

struct TStateCloser {
    void operator()(lua_State* state) const { CloseBrushScriptState(state); }
};
using TStatePtr = std::unique_ptr<lua_State, TStateCloser>;

// The processor time this thread has spent, in milliseconds: a run's own
// work, which a busy machine's other work does not lengthen.
int64_t ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// A fresh sandboxed state of its own limits, with the budget of a stroke
// afresh.
class ScriptSandboxTest : public ::testing::Test {
protected:
    TStatePtr NewState()
    {
        m_limits.BeginBudget();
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
        EXPECT_EQ(ran, error.empty()) << error;
        return error;
    }

    CBrushScriptLimits m_limits;
};

TEST_F(ScriptSandboxTest, OrdinaryScriptsRun)
{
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
    EXPECT_NE(Run("dofile('/etc/passwd')").find("attempt to call global 'dofile'"), std::string::npos);
    EXPECT_NE(Run("debug.sethook(function() end, '', 1)").find("attempt to call field 'sethook'"),
              std::string::npos);
}

TEST_F(ScriptSandboxTest, PrecompiledChunksAreRefused)
{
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
    EXPECT_FALSE(RunBrushScriptText(state.get(), std::string("\x1BLua\x51") + std::string(40, '\0'), error));
    EXPECT_EQ(error, "attempt to load a binary chunk");
}

TEST_F(ScriptSandboxTest, EndlessLoopsEndAtTheDeadline)
{
    const std::string message = "script timed out";
    EXPECT_NE(Run("while true do end").find(message), std::string::npos);
    // Catching the error does not keep the script alive.
    EXPECT_NE(Run("while true do pcall(function() while true do end end) end").find(message), std::string::npos);
    EXPECT_NE(Run("coroutine.wrap(function() while true do end end)()").find(message), std::string::npos);

    // A later run of the same state has its own second.
    TStatePtr state = NewState();
    std::string error;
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
    // Memory alone: under a clock that stands still no run meets its
    // deadline, however slowly it fills its memory.
    const CSteppingScriptClock stoppedClock(0);
    EXPECT_EQ(Run("local s = string.rep('x', 2^30)"), "not enough memory");
    EXPECT_EQ(Run("local s = ('xy'):rep(2^27 + 1)"), "not enough memory");
    EXPECT_EQ(Run("assert(string.rep('ab', 3) == 'ababab' and string.rep('', 2^40) == '')\n"
                  "assert(('xyz'):rep(2.9) == 'xyzxyz' and ('x'):rep(0) == '' and ('x'):rep(-1) == '')\n"
                  "assert(#string.rep('abc', 2^20 + 1) == 3 * (2^20 + 1))"),
              "");
    EXPECT_EQ(m_limits.GetMemoryUsed(), 0u);

    TStatePtr first = NewState();
    const size_t one = m_limits.GetMemoryUsed();
    EXPECT_GT(one, 0u);
    TStatePtr second = NewState();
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
    call.m_resultCount = 5;
    ASSERT_EQ(CallBrushScript(state.get(), call, error), kScriptRan);
    ASSERT_EQ(call.m_results.size(), 5u);
    EXPECT_EQ(call.m_results[0].m_number, 2.5);
    EXPECT_EQ(call.m_results[0].m_text, "2.5");
    EXPECT_EQ(call.m_results[1].m_text, "n");
    EXPECT_TRUE(call.m_results[1].HasText());
    EXPECT_FALSE(call.m_results[2].HasText());
    EXPECT_FALSE(call.m_results[2].m_truth);
    EXPECT_FALSE(call.m_results[3].HasText());
    EXPECT_TRUE(call.m_results[3].m_truth);
    EXPECT_FALSE(call.m_results[4].m_truth);

    TScriptCall bad;
    bad.m_name = "bad";
    EXPECT_EQ(CallBrushScript(state.get(), bad, error), kScriptFailed);
    EXPECT_EQ(error, "(error object is not a string)");

    // The lookup itself runs protected: the metatable's error is an ordinary failure.
    TScriptCall missing;
    missing.m_name = "last";
    missing.m_reportMissing = true;
    EXPECT_EQ(CallBrushScript(state.get(), missing, error), kScriptFailed);
    EXPECT_NE(error.find("no last"), std::string::npos);
    ASSERT_TRUE(RunBrushScriptText(state.get(), "setmetatable(_G, nil) last = 5", error));
    EXPECT_EQ(CallBrushScript(state.get(), missing, error), kScriptMissing);
    missing.m_reportMissing = false;
    EXPECT_EQ(CallBrushScript(state.get(), missing, error), kScriptFailed);
    EXPECT_NE(error.find("attempt to call a number value"), std::string::npos);
}

// Each expression's results (or error) as text, through "probe".
const char kProbeScript[] = "function probe(text)\n"
                            "  local r = {pcall(loadstring('return ' .. text))}\n"
                            "  for i = 1, table.maxn(r) do r[i] = type(r[i]) .. ':' .. tostring(r[i]) end\n"
                            "  return table.concat(r, '|')\n"
                            "end";

std::string ProbeLibrary(lua_State* state, const char* expression)
{
    lua_getfield(state, LUA_GLOBALSINDEX, "probe");
    lua_pushstring(state, expression);
    if (lua_pcall(state, 1, 1, 0) != 0)
        return "failed";
    const std::string text = lua_tostring(state, -1);
    lua_pop(state, 1);
    return text;
}

// The sandbox's pattern functions against the library's own, in a plain state.
TEST_F(ScriptSandboxTest, PatternFunctionsGiveTheLibrarysResults)
{
    const char* const expressions[] = {
        "string.find('hello world', 'o w')",
        "string.find('hello world', 'l+')",
        "string.find('hello', 'l', -2)",
        "string.find('hello', '', 10)",
        "string.find('abc', 'b', 100)",
        "string.find('abc', 'c', -100)",
        "string.find('a.b+c', '.', 1, true)",
        "string.find('a.b+c', '+', 1, true)",
        "string.find('a.b+c', 'b+c', 1, true)",
        "string.find('[x]', '[%]]')",
        "string.find('abc', '[^%a]')",
        "string.find('aaa', 'a-b')",
        "string.find('abc', '[a-')",
        "string.find('key = value', '(%w+)%s*=%s*(%w+)')",
        "('hello world'):match('^(%w+)')",
        "string.match('  trim me  ', '^%s*(.-)%s*$')",
        "string.match('THE (quick) fox', '%((%a+)%)')",
        "string.match('f(a(b)c)d', '%b()')",
        "string.match('[[x]]', '%[(%b[])%]')",
        "string.match('THE (quick) fox', '%f[%a]%a+', 5)",
        "string.match('hello', '()ll()')",
        "string.match('abcabc', '(abc)%1')",
        "string.find('xaab', '(a)%1(b?)')",
        "string.find('aa', '()a%1')",
        "string.gsub('a1b22c', '[%d]+', '#')",
        "string.match('2024-01-02', '^(%d+)-(%d+)-(%d+)$')",
        "string.match('x$y', '$y')",
        "string.match('aaab', 'a-b')",
        "string.match('ab\\0c', '%z(.)')",
        "string.match('AbC9_', '^[%u%l]+%d?[_%p]$')",
        "string.match('x', '%')",
        "string.match('x', '(x')",
        "string.match('x', 'x)')",
        "string.match('x', '%1')",
        "string.match('x', '%b')",
        "string.match('x', '%fx')",
        "string.gsub('hello world', 'o', '0')",
        "string.gsub('hello world', '(%w+)', '<%1>')",
        "string.gsub('abc', '%w', '%0%0%%')",
        "string.gsub('abc', '', '-')",
        "string.gsub('hello world', '%w+', {hello = 'HI', world = false})",
        "string.gsub('hello world', '%w+', function(w) return #w end)",
        "string.gsub('hello world', '(h)(e)', function(a, b) return b .. a end)",
        "string.gsub('abc', '^a', 'x')",
        "string.gsub('aaa', 'a', 'b', 2)",
        "string.gsub('abc', 'b', true)",
        "string.gsub('abc', '(b)', '%2')",
        "string.gsub('abc', 'b', {b = {}})",
        "(function() local t = {} for k, v in string.gmatch('a=1, b=2', '(%w+)=(%w+)') do "
        "t[#t + 1] = k .. v end return table.concat(t, ',') end)()",
        "(function() local n = 0 for w in ('abc'):gmatch('') do n = n + 1 end return n end)()",
        "(function() local t = {} for p in string.gfind('a1b22', '()%d+') do t[#t + 1] = p end "
        "return table.concat(t, ',') end)()",
        "(function() local t = {5, 2, 8, 1, 9, 3} table.sort(t) return table.concat(t, ',') end)()",
        "(function() local t = {'b', 'a', 'c'} table.sort(t, nil) return table.concat(t, ',') end)()",
        "(function() local t = {5, 2, 8} table.sort(t, function(a, b) return a > b end) "
        "return table.concat(t, ',') end)()",
        "pcall(table.sort, {3, 'x', 1})",
        "pcall(table.sort, {3, 2, 1}, 5)",
        "pcall(table.sort)",
        "pcall(function() table.sort({}, {}) end)",
        "pcall(table.sort, {3, 1, 2, 5, 4, 7, 6, 9, 8}, function() return true end)",
        "pcall(function() table.sort({3, 1, 2, 5, 4, 7, 6, 9, 8}, function() return true end) end)",
        "(function() local t = {5, 3, 5, 1, 5, 2, 4, 5} table.sort(t, function(a, b) return a % 3 < b % 3 end) "
        "return table.concat(t, ',') end)()",
        "pcall(function() local t = {} for i = 1, 50 do t[i] = (i * 37) % 11 end "
        "table.sort(t, function(a, b) return a <= b end) return table.concat(t, ',') end)",
        "(function() local t = {} for i = 1, 200 do t[i] = (i * 7919) % 211 end table.sort(t) "
        "return table.concat(t, ',') end)()",
        "pcall(function() local m = {__lt = function() return true end} local t = {} "
        "for i = 1, 5 do t[i] = setmetatable({}, m) end table.sort(t) end)",
        "pcall(function() table.insert(nil, 1) end)",
        "pcall(function() table.insert({}, 1, 2, 3) end)",
        "(function() local t = {1, 2, 3} table.insert(t, 2, 9) return table.remove(t, 1), table.concat(t, ',') end)()",
        "pcall(function() table.concat({1, {}, 3}) end)",
        "pcall(function() table.foreachi({1, 2}, 5) end)",
        "table.maxn({1, 2, [10] = 3, x = 4})",
        "pcall(function() next({}, 'nope') end)",
        "pcall(function() return tonumber('z', 99) end)",
        "tonumber('  0x1F  '), tonumber('ff', 16), tonumber('1e2x')",
        "pcall(function() return string.sub() end)",
        "('hello'):sub(-3), ('hello'):sub(2, -2), ('hello'):sub(0), ('hello'):sub(10), ('hello'):sub(-100, 2)",
        "pcall(function() return string.format('%d', 'x') end)",
        "string.format('%5.1f|%s|%q', 3.14159, 'ab', 'a\\nb'), ('AbC'):lower(), ('AbC'):upper(), ('abc'):reverse()",
        "collectgarbage('count') > 0",
        "pcall(function() collectgarbage('nope') end)",
        "(select(2, xpcall(function() error('deep') end, debug.traceback))):match('^(.-error.\\n[^\\n]*)')",
        "(function() local s table.sort({2, 1}, function(a, b) s = s or debug.traceback() return a < b end) "
        "return s:match('^(.-sort.\\n[^\\n]*)') end)()",
    };
    lua_State* library = luaL_newstate();
    ASSERT_NE(library, nullptr);
    luaL_openlibs(library);
    ASSERT_EQ(luaL_dostring(library, kProbeScript), 0);
    TStatePtr state = NewState();
    std::string error;
    ASSERT_TRUE(RunBrushScriptText(state.get(), kProbeScript, error)) << error;
    for (const char* expression : expressions) {
        lua_pushstring(state.get(), expression);
        lua_setfield(state.get(), LUA_GLOBALSINDEX, "expression");
        ASSERT_TRUE(RunBrushScriptText(state.get(), "probed = probe(expression)", error)) << error;
        lua_getfield(state.get(), LUA_GLOBALSINDEX, "probed");
        const std::string sandboxed = lua_tostring(state.get(), -1);
        lua_pop(state.get(), 1);
        EXPECT_EQ(sandboxed, ProbeLibrary(library, expression)) << expression;
    }
    EXPECT_EQ(ProbeLibrary(library, expressions[0]), "boolean:true|number:5|number:7");
    lua_close(library);
}

// Patterns that backtrack for hours in the library's matcher end at the
// deadline with the script's error, whether the script catches it or not.
TEST_F(ScriptSandboxTest, SlowPatternsEndAtTheDeadline)
{
    SetThreadScriptTimeLimit(200);
    const char* const scripts[] = {
        "local s = string.rep('a', 100)\n"
        "return string.find(s, string.rep('a?', 100) .. string.rep('a', 100) .. 'b')",
        "string.find(string.rep('a', 30), string.rep('a*', 30) .. 'b')",
        "string.match(string.rep('a', 30), '(' .. string.rep('a-', 30) .. 'b)')",
        "string.gsub(string.rep('a', 40), string.rep('a*', 40) .. 'b', '')",
        "for m in string.gmatch(string.rep('a', 30), string.rep('.*', 30) .. 'b') do end",
        "while true do pcall(string.find, string.rep('a', 30), string.rep('a*', 30) .. 'b') end",
        "string.find(string.rep('a', 2^24), string.rep('a', 4000) .. 'b', 1, true)",
    };
    for (const char* script : scripts)
        EXPECT_NE(Run(script).find("script timed out"), std::string::npos) << script;
    SetThreadScriptTimeLimit(0);
}

// Work that the instruction count does not see adds up within the run, and
// the script still ends near its deadline: pattern calls that each stay
// under the matcher's check interval, but scan a long bracket set at every
// byte or compare long back-references; library functions that work long in
// C between two instructions (a copy of a long string, a shift of a long
// table), called in a loop.
TEST_F(ScriptSandboxTest, WorkInLibraryCallsEndsNearTheDeadline)
{
    constexpr int32_t kLimitMs = 200;
    const char* const scripts[] = {
        "local s, set = string.rep('a', 4000), '[' .. string.rep('b', 4094) .. ']'\n"
        "for i = 1, 600 do string.find(s, set) end",
        "local s, p = string.rep('a', 900 * 2001) .. 'x', '(a-)' .. string.rep('%1', 2000) .. 'x'\n"
        "for i = 1, 300 do string.find(s, p) end",
        "local s = string.rep('a', 2^22) while true do local u = s:upper() end",
        "local s = string.rep('a', 2^22) while true do local r = s:reverse() end",
        "local t = {} for i = 1, 2^20 do t[i] = 'x' end while true do local c = table.concat(t) end",
        "local t = {} for i = 1, 2^20 do t[i] = i end while true do table.insert(t, 1, 0) table.remove(t, 1) end",
    };
    SetThreadScriptTimeLimit(kLimitMs);
    for (const char* script : scripts) {
        const int64_t start = ThreadCpuMs();
        const std::string error = Run(script);
        const int64_t ms = ThreadCpuMs() - start;
        EXPECT_NE(error.find("script timed out"), std::string::npos) << script;
        EXPECT_LT(ms, 3 * kLimitMs) << script;
    }
    SetThreadScriptTimeLimit(0);
}

// Work that the instruction count does not see is counted where it is done,
// so that a loop of such calls looks at the deadline at (nearly) every
// call: the script clock moves a millisecond at every look, and a run of
// 50 ms gets through about 50 of them. Without the counting it would get
// through a look's worth of instructions (a hundred and more calls) each.
TEST_F(ScriptSandboxTest, WorkTheHookDoesNotSeeIsCountedWhereItIsDone)
{
    const struct {
        const char* data;
        const char* body;
    } cases[] = {
        {"s = string.rep('a', 2^20)", "local u = s:upper()"},
        {"s = string.rep('a', 2^20)", "local r = s:reverse()"},
        {"s = string.rep('a', 2^20)", "local c = s:sub(2)"},
        {"s = string.rep('a', 2^20)", "local f = string.format('%s', s)"},
        {"s = string.rep('a', 2^20)", "local c = s .. n"},
        {"t = {string.rep('a', 2^19), string.rep('b', 2^19)}", "local c = table.concat(t)"},
        {"t = {} for i = 1, 2^16 do t[i] = i end", "table.insert(t, 1, 0) table.remove(t, 1)"},
        {"t = {} for i = 1, 2^16 do t[i] = i end", "local m = table.maxn(t)"},
        {"t = {} for i = 1, 2^16 do t[i] = i end", "table.foreachi(t, math.randomseed)"},
        {"t = {} for i = 1, 2^16 do t[i] = i end", "table.foreach(t, math.randomseed)"},
        {"t = {} for i = 1, 2^16 do t[i] = i end for i = 1, 2^16 - 1 do t[i] = nil end", "local k = next(t)"},
        {"t = {} for i = 1, 2^14 do t[i] = {} end", "collectgarbage()"},
        {"s = string.rep(' ', 2^20) .. '1'", "local v = tonumber(s)"},
        {"t = {} for i = 1, 2^12 do t[i] = (i * 7919) % 4099 end", "table.sort(t)"},
    };
    constexpr int32_t kLimitMs = 50;
    CSteppingScriptClock clock(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        TStatePtr state = NewState();
        std::string error;
        ASSERT_TRUE(RunBrushScriptText(state.get(), c.data, error)) << error;
        m_limits.BeginBudget();
        SetThreadScriptTimeLimit(kLimitMs);
        const std::string loop = std::string("n = 0 while true do n = n + 1 ") + c.body + " end";
        EXPECT_FALSE(RunBrushScriptText(state.get(), loop, error));
        SetThreadScriptTimeLimit(0);
        EXPECT_NE(error.find("script timed out"), std::string::npos) << error;
        lua_getfield(state.get(), LUA_GLOBALSINDEX, "n");
        EXPECT_LE(lua_tointeger(state.get(), -1), kLimitMs + 2);
        lua_pop(state.get(), 1);
    }
    // Loops without calls and recursion end at the limit, a look every so
    // many instructions.
    for (const char* script : {"while true do end", "local function f(k) if k > 0 then f(k - 1) end end "
                                                    "while true do f(100) end"}) {
        SCOPED_TRACE(script);
        SetThreadScriptTimeLimit(kLimitMs);
        const int64_t start = clock.GetElapsedMs();
        EXPECT_NE(Run(script).find("script timed out"), std::string::npos);
        SetThreadScriptTimeLimit(0);
        EXPECT_LE(clock.GetElapsedMs() - start, kLimitMs + 3);
    }
}

// A run is timed from its first look at the deadline, so calls shorter than
// a look's work read no clock: a thousand calls of a small "main" move the
// script clock (a millisecond a reading) only at the few looks that the
// instruction count, carried from call to call, brings about, not twice a
// call.
TEST_F(ScriptSandboxTest, ShortCallsReadTheClockOnlyAtLooks)
{
    constexpr int32_t kCalls = 1000;
    CSteppingScriptClock clock(1);
    TStatePtr state = NewState();
    std::string error;
    ASSERT_TRUE(RunBrushScriptText(state.get(), "function main(x) return math.floor(x) end", error)) << error;
    TScriptCall call;
    call.m_name = "main";
    call.SetArgs({1.5});
    const int64_t start = clock.GetElapsedMs();
    for (int32_t i = 0; i < kCalls; ++i)
        ASSERT_EQ(CallBrushScript(state.get(), call, error), kScriptRan) << error;
    EXPECT_LT(clock.GetElapsedMs() - start, kCalls / 10);
}

// Single library calls that work long in C on data an earlier run made: the
// sort without an order function, the parser of a long chunk (given to
// loadstring, or to load in one piece). Each still ends near its deadline.
TEST_F(ScriptSandboxTest, LongSingleCallsEndNearTheDeadline)
{
    constexpr int32_t kLimitMs = 200;
    const struct {
        const char* data;
        const char* call;
    } cases[] = {
        {"t = {} for i = 1, 2^22 do t[i] = (i * 7919) % 1000003 end", "table.sort(t)"},
        {"src = string.rep('x = {1, 2, 3, 4, 5, 6, 7} ', 2^21)", "local f, m = loadstring(src) assert(f, m)"},
        {"src = string.rep('x = {1, 2, 3, 4, 5, 6, 7} ', 2^21)",
         "local given local f, m = load(function() if not given then given = true return src end end)\n"
         "assert(f, m)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        TStatePtr state = NewState();
        std::string error;
        {
            // The data is made under a clock that stands still, whole on
            // however slow a machine.
            const CSteppingScriptClock stoppedClock(0);
            ASSERT_TRUE(RunBrushScriptText(state.get(), c.data, error)) << error;
        }
        SetThreadScriptTimeLimit(kLimitMs);
        const int64_t start = ThreadCpuMs();
        EXPECT_FALSE(RunBrushScriptText(state.get(), c.call, error));
        const int64_t ms = ThreadCpuMs() - start;
        SetThreadScriptTimeLimit(0);
        EXPECT_NE(error.find("script timed out"), std::string::npos) << error;
        EXPECT_LT(ms, 3 * kLimitMs);
    }
}

// A long script file is parsed within its run's time limit too.
TEST_F(ScriptSandboxTest, ALongScriptTextEndsNearTheDeadline)
{
    constexpr int32_t kLimitMs = 200;
    std::string text;
    for (int32_t i = 0; i < (1 << 21); ++i)
        text += "x = {1, 2, 3, 4, 5, 6, 7} ";
    TStatePtr state = NewState();
    std::string error;
    SetThreadScriptTimeLimit(kLimitMs);
    const int64_t start = ThreadCpuMs();
    EXPECT_FALSE(RunBrushScriptText(state.get(), text, error));
    const int64_t ms = ThreadCpuMs() - start;
    SetThreadScriptTimeLimit(0);
    EXPECT_NE(error.find("script timed out"), std::string::npos) << error.substr(0, 200);
    EXPECT_LT(ms, 3 * kLimitMs);
    EXPECT_TRUE(m_limits.WasStopped());
}

// Patterns that would nest the matcher too deeply, and patterns and subjects
// beyond their bounds, fail the call; the script may catch it.
TEST_F(ScriptSandboxTest, DeepPatternsFailCleanly)
{
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"string.find(string.rep('a', 1000), string.rep('a?', 1000))", "pattern too complex"},
        {"string.match('x', string.rep('(', 32) .. 'x' .. string.rep(')', 32) .. '()')", "too many captures"},
        {"string.find(string.rep('a', 100000), string.rep('a?', 100000))", "pattern too long"},
        {"string.gsub(string.rep('a', 2^24 + 1), 'b', '')", "string too long for a pattern"},
    };
    for (const auto& c : cases)
        EXPECT_NE(Run(c.script).find(c.message), std::string::npos) << c.script;
    EXPECT_EQ(Run("local ok, e = pcall(string.find, string.rep('a', 300), string.rep('a?', 300))\n"
                  "assert(not ok and e:find('pattern too complex'))\n"
                  "assert(string.find('ab', 'b') == 2)"),
              "");
}

// table.sort reads as the library's: the error of an order function that is
// not one names the script's line, and a traceback inside an order function
// shows the order function, the sort and its caller, with nothing between.
TEST_F(ScriptSandboxTest, SortErrorsAndTracebacksReadAsTheLibrarys)
{
    EXPECT_EQ(Run("table.sort({3, 1, 2, 5, 4, 7, 6, 9, 8}, function() return true end)"),
              "[string \"table.sort({3, 1, 2, 5, 4, 7, 6, 9, 8}, fun...\"]:1: invalid order function for sorting");
    TStatePtr state = NewState();
    std::string error;
    ASSERT_TRUE(RunBrushScriptText(state.get(),
                                   "function f()\n"
                                   "  local s\n"
                                   "  table.sort({2, 1}, function(a, b) s = s or debug.traceback() return a < b end)\n"
                                   "  return s\n"
                                   "end",
                                   error));
    TScriptCall call;
    call.m_name = "f";
    call.m_resultCount = 1;
    ASSERT_EQ(CallBrushScript(state.get(), call, error), kScriptRan) << error;
    EXPECT_EQ(call.m_results[0].m_text, "stack traceback:\n"
                                        "\t[string \"function f()...\"]:3: in function <[string \"function f()...\"]:3>\n"
                                        "\t[C]: in function 'sort'\n"
                                        "\t[string \"function f()...\"]:3: in function <[string \"function f()...\"]:1>\n"
                                        "\t[C]: ?");
}

TEST(ScriptIntegerTest, NearestTiesToEvenSaturated)
{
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
