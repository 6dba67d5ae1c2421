#include "_manga/script/brush_script_host.h"

#include <atomic>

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

void CloseBrushScriptState(lua_State*)
{
}

int32_t CallBrushScriptLast(lua_State*, double, double, double, std::string&)
{
    return -1;
}

bool CallBrushScriptMain(lua_State*, double, double, double, std::string& error)
{
    error = "attempt to call a nil value";
    return false;
}

std::string ReadBrushScriptParams(CBrushInfo&, bool, bool)
{
    return std::string();
}

} // namespace vask
