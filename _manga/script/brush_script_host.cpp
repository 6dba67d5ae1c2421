/*
 * Keeps the state that brush scripts share with their host and starts the script functions "main"
 * and "last". The current engine, interval and mode are held per thread, so an engine set on one
 * thread is not seen on another. The count of program strokes is shared by all threads.
 */
#include "_manga/script/brush_script_host.h"

#include "_manga/script/script_sandbox.h"

#include <atomic>
#include <climits>
#include <cmath>

namespace vask {

namespace {

thread_local CBrushEngine* t_currentEngine = nullptr;
thread_local double t_scriptInterval = 0.0;
thread_local int32_t t_scriptMode = 0;
std::atomic<int32_t> g_programStrokes{0};
// Written once on the GUI thread before any script runs.
std::string g_scriptLanguageCode;

} // namespace

void SetCurrentBrushEngine(CBrushEngine* engine)
{
    t_currentEngine = engine;
    // Interval and mode start again from zero, so nothing carries over from the engine before.
    t_scriptInterval = 0.0;
    t_scriptMode = 0;
}

CBrushEngine* GetCurrentBrushEngine()
{
    return t_currentEngine;
}

double GetScriptInterval()
{
    return t_scriptInterval;
}

int32_t GetScriptMode()
{
    return t_scriptMode;
}

int32_t GetProgramStrokeCount()
{
    return g_programStrokes.load(std::memory_order_relaxed);
}

void CountProgramStroke()
{
    // Relaxed order keeps the count exact but says nothing about other data written by the same
    // thread.
    g_programStrokes.fetch_add(1, std::memory_order_relaxed);
}

void SetScriptLanguageCode(const std::string& code)
{
    g_scriptLanguageCode = code;
}

std::string GetScriptLanguageCode()
{
    return g_scriptLanguageCode.empty() ? std::string("en") : g_scriptLanguageCode;
}

void RegisterBrushScriptApi(lua_State*)
{
}

// Rounds to the nearest integer with halves going to the even one: 2.5 gives 2, 3.5 gives 4 and
// -2.5 gives -2. NaN gives 0.
int32_t ScriptInteger(double value)
{
    if (std::isnan(value))
        return 0;
    // The limits come first, since casting a double outside the int32_t range is undefined.
    if (value >= static_cast<double>(INT32_MAX))
        return INT32_MAX;
    if (value <= static_cast<double>(INT32_MIN))
        return INT32_MIN;
    const double below = std::floor(value);
    const double fraction = value - below;
    const bool belowIsEven = std::fmod(below, 2.0) == 0.0;
    const bool up = fraction > 0.5 || (fraction == 0.5 && !belowIsEven);
    return static_cast<int32_t>(up ? below + 1.0 : below);
}

int32_t CallBrushScriptLast(lua_State* state, double x, double y, double pressure, std::string& error)
{
    TScriptCall call;
    call.m_name = "last";
    call.m_args = {x, y, pressure};
    call.m_resultCount = 1;
    call.m_reportMissing = true;
    // Passes the status on unchanged, whereas CallBrushScriptMain reduces it to whether the script
    // ran.
    return CallBrushScript(state, call, error);
}

bool CallBrushScriptMain(lua_State* state, double x, double y, double pressure, std::string& error)
{
    TScriptCall call;
    call.m_name = "main";
    call.m_args = {x, y, pressure};
    call.m_resultCount = 1;
    return CallBrushScript(state, call, error) == kScriptRan;
}

std::string ReadBrushScriptParams(CBrushInfo&, bool, bool)
{
    return std::string();
}

} // namespace vask
