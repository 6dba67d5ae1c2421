/*
 * Keeps the state that links a running script to its engine, and wraps the calls into a script.
 * The engine pointer and the values scripts set are held per thread, while the stroke counter and
 * the language code are shared. An engine has to be made current before a script runs, because the
 * host functions find it only through that pointer. ReadBrushScriptParams instead works with a
 * temporary engine and stroke of its own and copies the script's answers into the brush.
 */
#include "_manga/brush/brush_script_host.h"

#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/script_sandbox.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>

namespace vask {

namespace {

// Not owned. Null makes the host functions raise an error, so the pointer must be replaced on this
// thread before its engine is destroyed.
thread_local CBrushEngine* t_currentEngine = nullptr;
thread_local double t_scriptInterval = 0.0;
thread_local int32_t t_scriptMode = 0;
thread_local int32_t t_scriptGuide = 0;
thread_local bool t_scriptPreview = false;
std::atomic<int32_t> g_programStrokes{0};
// Written once on the GUI thread before any script runs.
std::string g_scriptLanguageCode;

} // namespace

void SetCurrentBrushEngine(CBrushEngine* engine)
{
    t_currentEngine = engine;
    t_scriptInterval = 0.0;
    t_scriptMode = 0;
    t_scriptGuide = 0;
}

void MakeBrushEngineCurrent(CBrushEngine* engine)
{
    t_currentEngine = engine;
}

CBrushEngine* GetCurrentBrushEngine()
{
    return t_currentEngine;
}

double GetScriptInterval()
{
    return t_scriptInterval;
}

void SetScriptInterval(double interval)
{
    // Written so that NaN fails the comparison and gives 0.01. A script passing 0 also gets 0.01,
    // and 3 gives 1; the value 0 returns only through SetCurrentBrushEngine.
    t_scriptInterval = interval >= 0.01 ? std::min(interval, 1.0) : 0.01;
}

int32_t GetScriptMode()
{
    return t_scriptMode;
}

void SetScriptMode(int32_t mode)
{
    t_scriptMode = mode;
}

int32_t GetScriptGuide()
{
    return t_scriptGuide;
}

void SetScriptGuide(int32_t value)
{
    t_scriptGuide = value;
}

bool IsScriptPreview()
{
    return t_scriptPreview;
}

void SetScriptPreview(bool on)
{
    t_scriptPreview = on;
}

int32_t GetProgramStrokeCount()
{
    return g_programStrokes.load(std::memory_order_relaxed);
}

void CountProgramStroke()
{
    // Relaxed order is enough, as no other data is published through the counter.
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

int32_t ScriptInteger(double value)
{
    // NaN and out-of-range values must be handled before the cast at the end, which is undefined
    // for them.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT32_MAX))
        return INT32_MAX;
    if (value <= static_cast<double>(INT32_MIN))
        return INT32_MIN;
    const double below = std::floor(value);
    const double fraction = value - below;
    const bool belowIsEven = std::fmod(below, 2.0) == 0.0;
    // 2.5 has the even floor 2 and stays 2; 3.5 has the odd floor 3 and becomes 4; -2.5 has the
    // floor -3 and goes up to -2.
    const bool up = fraction > 0.5 || (fraction == 0.5 && !belowIsEven);
    return static_cast<int32_t>(up ? below + 1.0 : below);
}

int32_t CallBrushScriptLast(lua_State* state, double x, double y, double pressure, std::string& error)
{
    TScriptCall call;
    call.m_name = "last";
    call.SetArgs({x, y, pressure});
    call.m_resultCount = 1;
    call.m_dropResults = true;
    // Lets the caller tell a missing "last" from a failing one. "main" leaves this unset, and its
    // bool turns every outcome but kScriptRan into false.
    call.m_reportMissing = true;
    return CallBrushScript(state, call, error);
}

bool CallBrushScriptMain(lua_State* state, double x, double y, double pressure, std::string& error)
{
    TScriptCall call;
    call.m_name = "main";
    call.SetArgs({x, y, pressure});
    call.m_resultCount = 1;
    call.m_dropResults = true;
    return CallBrushScript(state, call, error) == kScriptRan;
}

namespace {

// Parameter i's name, range and value from "param" + (i + 1); false when the
// call failed or ran out of time or memory (stopped).
bool ReadOneParam(CBrushEngine& engine, CPenStroke& stroke, CBrushInfo& brush, int32_t i, bool applyDefaults)
{
    WString name;
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t value = 0;
    if (!engine.CallParam(stroke, i, name, minimum, maximum, value))
        return false;
    TBrushParams& params = brush.m_params;
    params.m_caption[i] = name;
    params.m_min[i] = minimum;
    params.m_max[i] = maximum;
    // Without the defaults the brush keeps its own value, which ClampParamValues later fits into
    // the new range.
    if (applyDefaults)
        params.m_value[i] = value;
    ++params.m_count;
    return true;
}

void ClampParamValues(TBrushParams& params)
{
    for (int32_t i = 0; i < kMaxBrushParams; ++i)
        params.m_value[i] = std::min(std::max(params.m_value[i], params.m_min[i]), params.m_max[i]);
}

// The reading ends at a call that ran out of time or memory.
bool WasStopped(const CBrushEngine& engine)
{
    return engine.GetScriptLimits().WasStopped();
}

} // namespace

std::string ReadBrushScriptParams(CBrushInfo& brush, bool applyDefaults, bool readName)
{
    if (brush.GetType() != kBrushProgram)
        return std::string();
    brush.m_params.m_count = 0;
    CPenStroke stroke;
    stroke.SetBrush(&brush);
    CBrushEngine engine;
    std::string& error = engine.GetScriptState().m_error;
    std::string result;
    for (int32_t i = 0; i < kMaxBrushParams; ++i) {
        ReadOneParam(engine, stroke, brush, i, applyDefaults);
        // Kept apart from error, which refers to the engine's live message: the calls below may
        // change that, but their failures are returned only when they stopped the reading.
        result = error;
        if (WasStopped(engine))
            return result;
    }
    ClampParamValues(brush.m_params);
    bool useBase = false;
    // The flag is 1 only if the call succeeded and the script answered true.
    brush.m_params.m_useBase = engine.CallUseBase(stroke, useBase) && useBase ? 1 : 0;
    if (WasStopped(engine))
        return error;
    if (applyDefaults) {
        double size = 10.0;
        double ratio = 0.0;
        engine.CallDefaultSize(stroke, size, ratio);
        if (WasStopped(engine))
            return error;
        brush.m_curR = size;
        brush.m_R = size;
        brush.m_minR = ratio;
    }
    WString name;
    // An empty name from the script leaves the brush's name as it is.
    if (readName && engine.CallDefaultName(stroke, name) && !name.empty())
        brush.m_name = name;
    if (WasStopped(engine))
        return error;
    return result;
}

} // namespace vask
