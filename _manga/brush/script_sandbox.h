// The Lua states brush scripts run in. Scripts come from files users share,
// so a state is sandboxed: no file access (no dofile, loadfile, io, os or
// package), no precompiled chunks (the loaders refuse text starting with
// ESC), only "traceback" of the debug library, no userdata finalizers
// (newproxy), a time limit on every run the host starts, a budget for all
// the runs of one stroke, and one memory cap shared by all the states of an
// engine. Hitting a limit is an ordinary Lua
// error, so nothing hangs and nothing aborts.
//
// Every host entry into a state (the top level, a global function) runs in
// protected mode, the lookup and the reading of results included, so a
// script can never raise an error outside a protected call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

struct lua_State;

namespace vask {

// The limits the states of one engine share. One thread uses them at a time.
class CBrushScriptLimits {
public:
    static constexpr size_t kMemoryCap = static_cast<size_t>(256) << 20;
    static constexpr int32_t kTimeLimitMs = 1000;
    // The deadline is looked at after every so many instructions ...
    static constexpr int32_t kHookInstructions = 1000;
    // ... after every so many steps of work the hook does not see (the
    // pattern matcher's, a byte compared or scanned a step; a comparison of
    // the sort; an element a table function moves or visits), counted over
    // the whole run however many calls it takes ...
    static constexpr size_t kStepsPerCheck = 4096;
    // ... and after every so many bytes allocated.
    static constexpr size_t kBytesPerCheck = static_cast<size_t>(1) << 20;
    // The runs of one stroke together get this many time limits; once they
    // are spent, every later run of the stroke fails at once, as a run past
    // its limit does. Each run still ends at its own limit.
    static constexpr int32_t kBudgetLimits = 3;

    CBrushScriptLimits() = default;
    CBrushScriptLimits(const CBrushScriptLimits&) = delete;
    CBrushScriptLimits& operator=(const CBrushScriptLimits&) = delete;

    size_t GetMemoryUsed() const { return m_memoryUsed; }
    // Whether a run that has not ended is past its deadline: the time limit
    // (or what is left of the budget) after the run's first look at it.
    // A run is timed from its first look, which comes within one look's
    // worth of work (the counts above) of its start, so that a call of a
    // script reads the clock only when it does that much work: the limit
    // keeps the resolution of the looks.
    bool IsPastDeadline();
    // Gives the budget back in full: a stroke begins.
    void BeginBudget() { m_spentNs = 0; }
    // Starts a run; false, with the run marked stopped, when the budget is
    // spent.
    bool BeginRun();
    // Ends the run and charges its time from its first look to the budget
    // (nothing for a run that never looked: less than one look's work).
    void EndRun();
    // Counts steps of the run; whether the deadline is due to be looked at.
    bool CountSteps(size_t steps);
    // Counts bytes the run allocates; whether the deadline is due.
    bool CountAllocation(size_t bytes);
    // Whether the last run was refused memory past its deadline.
    bool WasRefusedPastDeadline() const { return m_refusedPastDeadline; }
    // Whether the last run hit the time limit or the memory cap: its state
    // is not to be run again in this stroke.
    bool WasStopped() const { return m_stopped; }
    void MarkStopped() { m_stopped = true; }

    // The Lua allocator; ud is the limits object.
    static void* Allocate(void* ud, void* block, size_t oldSize, size_t newSize);

private:
    // The time limit of the calling thread's runs.
    static int64_t GetLimitNs();

    size_t m_memoryUsed = 0;
    bool m_running = false;
    bool m_stopped = false;
    bool m_refusedPastDeadline = false;
    size_t m_stepsToCheck = kStepsPerCheck;
    size_t m_bytesToCheck = kBytesPerCheck;
    // Whether the run has looked at the deadline, so that its start and
    // deadline below are set.
    bool m_timed = false;
    // Script-clock nanoseconds (ReadScriptClock).
    int64_t m_runStart = 0;
    int64_t m_deadline = 0;
    int64_t m_spentNs = 0;
};

// A result of a script function, read while the call was still protected.
struct TScriptValue {
    int32_t m_type = 0;  // the Lua type (LUA_TNIL ...)
    double m_number = 0.0;  // lua_tonumber
    std::string m_text;     // strings and numbers only
    bool m_truth = false;   // lua_toboolean
    // A string or a number: something a name can be read from.
    bool HasText() const;
};

enum TScriptCallResult : int32_t {
    kScriptMissing = -1,  // the global is not a function (only when asked to tell)
    kScriptFailed = 0,
    kScriptRan = 1,
};

// A call of a global function of a script.
struct TScriptCall {
    static constexpr int32_t kMaxArgs = 3;

    // At most kMaxArgs numbers; more are left out.
    void SetArgs(std::initializer_list<double> args);

    const char* m_name = "";
    double m_args[kMaxArgs] = {};
    int32_t m_argCount = 0;
    int32_t m_resultCount = 0;
    // The results are asked for and dropped, not read (a dab's "main").
    bool m_dropResults = false;
    // A global that is not a function gives kScriptMissing instead of
    // failing like an error inside it.
    bool m_reportMissing = false;
    // Filled by the call: whether the global was a function, and its results.
    bool m_isFunction = false;
    std::vector<TScriptValue> m_results;
};

// A sandboxed state with the base (and coroutine), math, string, table and
// debug libraries, and the host functions registered; math.random and
// math.randomseed draw from and seed the process-wide generator. Null (error
// receives the message) when memory runs out.
lua_State* NewBrushScriptState(CBrushScriptLimits& limits, std::string& error);
// The limits a state made by NewBrushScriptState runs under.
CBrushScriptLimits& GetBrushScriptLimits(lua_State* state);
// Fails the running script with the time-limit error once it is past its
// deadline; every later instruction then fails too, so pcall cannot go on.
void CheckBrushScriptDeadline(lua_State* state);
// Counts steps of work the hook does not see (CountSteps) and looks at the
// deadline when they are due; nothing on a state NewBrushScriptState did
// not make.
void CountBrushScriptWork(lua_State* state, size_t steps);
// Closes a state made by NewBrushScriptState (null: nothing).
void CloseBrushScriptState(lua_State* state);

// Loads the text (up to its first NUL byte; named after the text itself) and
// runs its top level; false with the message in error when either fails.
bool RunBrushScriptText(lua_State* state, const std::string& text, std::string& error);

// Calls the global; on kScriptFailed error receives the message.
TScriptCallResult CallBrushScript(lua_State* state, TScriptCall& call, std::string& error);

} // namespace vask
