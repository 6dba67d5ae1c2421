// What the brush-script sandbox costs.
//
// "main_calls": one dab of a one-pixel script ("main" sets the pixel under
// the pen) through the program dab renderer, against the same "main" called
// on a plain state (luaL_newstate, the same libraries and host functions, no
// memory cap, no time limit, no protected lookup). The renderer also
// evaluates the stroke at every dab, which the peer skips, so the ratio is
// the sandbox's cost with that work on top.
//
// "two_calls": "main" of two library calls (math.floor, bs_pixel_set)
// called through the sandbox, against the same on a plain state; per call
// of "main".
//
// "lua_calls": a "main" whose loop calls a small Lua function 1000 times,
// through the sandbox against a plain state; per call of the small function.
//
// "prepare_324": the 324 script states of a stroke with the most symmetry
// copies, each created and running the script's main chunk, against as many
// plain states with the same libraries and host functions loading the same
// text.
#include "_manga/brush/brush_dab.h"
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/dab_renderer.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/brush/stroke_color.h"
#include "_manga/pixel/global_options.h"
#include "_manga/core/text_encoding.h"
#include "_manga/brush/brush_script_host.h"
#include "_manga/brush/script_sandbox.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vask;

const char kOnePixelScript[] = "function main(x, y, p)\n"
                               "  bs_pixel_set(x, y, 0, 0, 0, 255)\n"
                               "  return 1\n"
                               "end\n";
const char kTwoCallsScript[] = "local floor = math.floor\n"
                                "function main(x, y, p)\n"
                                "  bs_pixel_set(floor(x), y, 0, 0, 0, 255)\n"
                                "end\n";
const char kLuaCallsScript[] = "local function step(s) return s + 1 end\n"
                               "function main(x, y, p)\n"
                               "  local s = 0\n"
                               "  for i = 1, 1000 do s = step(s) end\n"
                               "  return s\n"
                               "end\n";
constexpr int kLuaCallsPerMain = 1000;
constexpr int kSymmetryCopies = 324;

// A script folder holding the one-pixel script, for the engine's brush.
class CScriptFile {
public:
    CScriptFile()
    {
        const std::string folder = m_dir.path().toStdString() + "/";
        SetBrushScriptFolder(Utf8ToWString(folder));
        QFile file(QString::fromStdString(folder + "pixel.bs"));
        if (file.open(QIODevice::WriteOnly))
            file.write(kOnePixelScript);
    }
    ~CScriptFile() { SetBrushScriptFolder(u""); }

private:
    QTemporaryDir m_dir;
};

// A plain state with the libraries brush scripts get and the host functions.
lua_State* NewPlainState()
{
    lua_State* state = luaL_newstate();
    const lua_CFunction openers[] = {luaopen_base, luaopen_math, luaopen_string, luaopen_table, luaopen_debug};
    for (lua_CFunction open : openers) {
        lua_pushcfunction(state, open);
        lua_call(state, 0, 0);
    }
    RegisterBrushScriptApi(state);
    return state;
}

struct TStage {
    TStage() : m_layer(256, 256), m_copy(256, 256)
    {
        m_brush.SetTypeProgram();
        m_brush.m_params.m_scriptFile = u"pixel.bs";
        m_stroke.SetBrush(&m_brush);
        m_stroke.AddSample(TPenSample(20.0, 20.0, 1.0));
        m_stroke.AddSample(TPenSample(200.0, 120.0, 1.0));
        m_buffer.Resize(256, 256);
        m_engine.SetTarget32(nullptr, &m_layer, &m_copy, nullptr, &m_buffer, &m_brush);
        m_engine.SetDrawType(kBrushProgram);
    }

    CScriptFile m_file;
    CBrushInfo m_brush;
    CPenStroke m_stroke;
    CStrokeBuffer m_buffer;
    CImageTile32 m_layer;
    CImageTile32 m_copy;
    CBrushEngine m_engine;
};

void MainCallsVask(benchmark::State& state)
{
    TStage stage;
    TStrokeColor color(stage.m_brush);
    TDab dab;
    dab.Init(&stage.m_stroke, &color);
    dab.m_x = 40.0;
    dab.m_y = 30.0;
    dab.m_radius = 2.0;
    dab.m_t = 0.25;
    dab.m_first = 1;
    uint8_t drawn = 0;
    RenderDabProgram(&stage.m_engine, &dab, &drawn);
    dab.m_first = 0;
    for (auto _ : state) {
        RenderDabProgram(&stage.m_engine, &dab, &drawn);
        benchmark::DoNotOptimize(drawn);
    }
    if (!stage.m_engine.GetScriptState().m_error.empty())
        state.SkipWithError(stage.m_engine.GetScriptState().m_error.c_str());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// "main"(40, 30, 1) on a plain state; false, with the benchmark skipped,
// when it failed.
bool CallPlainMain(lua_State* lua, benchmark::State& state)
{
    lua_getfield(lua, LUA_GLOBALSINDEX, "main");
    lua_pushnumber(lua, 40.0);
    lua_pushnumber(lua, 30.0);
    lua_pushnumber(lua, 1.0);
    if (lua_pcall(lua, 3, 1, 0) != 0) {
        state.SkipWithError(lua_tostring(lua, -1));
        return false;
    }
    lua_pop(lua, 1);
    return true;
}

void MainCallsPlain(benchmark::State& state)
{
    TStage stage;
    stage.m_engine.PrepareScript(stage.m_stroke);
    lua_State* lua = NewPlainState();
    luaL_loadstring(lua, kOnePixelScript);
    lua_pcall(lua, 0, 0, 0);
    TBrushScriptSlot& slot = stage.m_engine.GetScriptSlot(0);
    for (auto _ : state) {
        MakeBrushEngineCurrent(&stage.m_engine);
        slot.m_bounds.Clear();
        if (!CallPlainMain(lua, state))
            break;
    }
    lua_close(lua);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// "main"(40, 30, 1) of the text, called through the sandbox.
void CallMainVask(benchmark::State& state, const char* text, int64_t callsPerMain)
{
    TStage stage;
    stage.m_engine.PrepareScript(stage.m_stroke);
    MakeBrushEngineCurrent(&stage.m_engine);
    CBrushScriptLimits limits;
    std::string error;
    lua_State* lua = NewBrushScriptState(limits, error);
    if (lua == nullptr || !RunBrushScriptText(lua, text, error)) {
        state.SkipWithError(error.c_str());
        CloseBrushScriptState(lua);
        return;
    }
    for (auto _ : state) {
        if (!CallBrushScriptMain(lua, 40.0, 30.0, 1.0, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    CloseBrushScriptState(lua);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * callsPerMain);
}

// The same on a plain state.
void CallMainPlain(benchmark::State& state, const char* text, int64_t callsPerMain)
{
    TStage stage;
    stage.m_engine.PrepareScript(stage.m_stroke);
    MakeBrushEngineCurrent(&stage.m_engine);
    lua_State* lua = NewPlainState();
    luaL_loadstring(lua, text);
    lua_pcall(lua, 0, 0, 0);
    for (auto _ : state) {
        if (!CallPlainMain(lua, state))
            break;
    }
    lua_close(lua);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * callsPerMain);
}

void Prepare324Vask(benchmark::State& state)
{
    CBrushScriptLimits limits;
    std::vector<lua_State*> states(kSymmetryCopies, nullptr);
    for (auto _ : state) {
        std::string error;
        for (lua_State*& lua : states) {
            lua = NewBrushScriptState(limits, error);
            RunBrushScriptText(lua, kOnePixelScript, error);
        }
        state.PauseTiming();
        for (lua_State*& lua : states)
            CloseBrushScriptState(lua);
        state.ResumeTiming();
    }
}

void Prepare324Plain(benchmark::State& state)
{
    std::vector<lua_State*> states(kSymmetryCopies, nullptr);
    for (auto _ : state) {
        for (lua_State*& lua : states) {
            lua = NewPlainState();
            luaL_loadstring(lua, kOnePixelScript);
            lua_pcall(lua, 0, LUA_MULTRET, 0);
        }
        state.PauseTiming();
        for (lua_State*& lua : states)
            lua_close(lua);
        state.ResumeTiming();
    }
}

BENCHMARK(MainCallsVask)->Name("main_calls/vask");
BENCHMARK(MainCallsPlain)->Name("main_calls/plain");
BENCHMARK_CAPTURE(CallMainVask, two_calls, kTwoCallsScript, 1)->Name("two_calls/vask");
BENCHMARK_CAPTURE(CallMainPlain, two_calls, kTwoCallsScript, 1)->Name("two_calls/plain");
BENCHMARK_CAPTURE(CallMainVask, lua_calls, kLuaCallsScript, kLuaCallsPerMain)->Name("lua_calls/vask");
BENCHMARK_CAPTURE(CallMainPlain, lua_calls, kLuaCallsScript, kLuaCallsPerMain)->Name("lua_calls/plain");
BENCHMARK(Prepare324Vask)->Name("prepare_324/vask")->Unit(benchmark::kMillisecond);
BENCHMARK(Prepare324Plain)->Name("prepare_324/plain")->Unit(benchmark::kMillisecond);

} // namespace
