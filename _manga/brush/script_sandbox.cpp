#include "_manga/brush/script_sandbox.h"

#include "_manga/brush/brush_script_host.h"
#include "_manga/brush/script_long_calls.h"
#include "_manga/brush/script_patterns.h"
#include "_manga/brush/script_sort.h"
#include "_manga/brush/script_time_limit.h"

#include <lua.hpp>

#include "_manga/core/maths.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace vask {

namespace {

const char kBinaryChunkMessage[] = "attempt to load a binary chunk";
const char kTimeLimitMessage[] = "script timed out";
const char kBadErrorObject[] = "(error object is not a string)";
const char kEscape = '\x1B';
// Lua 5.1's math.random divides by the C library's RAND_MAX; ours is Rand's.
const int kRandomMax = 32767;

// The hook looks at the deadline every so many instructions; past it, at
// every instruction. A call hook would cost every call of a script as much
// as the call itself: the work an instruction count does not see is counted
// where it is done instead (the allocator, the library functions that work
// long without allocating, the host's drawing functions).
constexpr int kDeadlineHookMask = LUA_MASKCOUNT;

void DeadlineHook(lua_State* state, lua_Debug*)
{
    CheckBrushScriptDeadline(state);
    if (lua_gethookcount(state) != CBrushScriptLimits::kHookInstructions)
        lua_sethook(state, DeadlineHook, kDeadlineHookMask, CBrushScriptLimits::kHookInstructions);
}

bool IsBinaryChunk(const char* text, size_t length)
{
    return length > 0 && text[0] == kEscape;
}

// As the base library's loaders: the function, or nil and the message.
int LoadResult(lua_State* state, int status)
{
    if (status == 0)
        return 1;
    lua_pushnil(state);
    lua_insert(state, -2);
    return 2;
}

// The parser is C work that no hook sees: it gets a chunk in slices of at
// most this many bytes, and the deadline is looked at before each.
constexpr size_t kParseSlice = static_cast<size_t>(64) << 10;

// A chunk for the parser: the text of loadstring, or the pieces of load's
// function (stack slot 1), the current one kept in slot 3.
struct TPieceReader {
    bool m_fromFunction = false;
    bool m_first = true;
    bool m_binary = false;
    const char* m_rest = nullptr;
    size_t m_left = 0;
};

// The next piece of load's function; false at its end or at a binary chunk.
bool FetchPiece(lua_State* state, TPieceReader& reader)
{
    luaL_checkstack(state, 2, "too many nested functions");
    lua_pushvalue(state, 1);
    lua_call(state, 0, 1);
    if (lua_isnil(state, -1))
        return false;
    if (!lua_isstring(state, -1))
        luaL_error(state, "reader function must return a string");
    lua_replace(state, 3);
    reader.m_rest = lua_tolstring(state, 3, &reader.m_left);
    if (reader.m_first && reader.m_left > 0) {
        reader.m_first = false;
        reader.m_binary = IsBinaryChunk(reader.m_rest, reader.m_left);
    }
    return !reader.m_binary;
}

const char* ReadPiece(lua_State* state, void* ud, size_t* size)
{
    TPieceReader& reader = *static_cast<TPieceReader*>(ud);
    *size = 0;
    CheckBrushScriptDeadline(state);
    if (reader.m_binary || (reader.m_left == 0 && (!reader.m_fromFunction || !FetchPiece(state, reader))))
        return nullptr;
    const char* slice = reader.m_rest;
    *size = std::min(reader.m_left, kParseSlice);
    reader.m_rest += *size;
    reader.m_left -= *size;
    return slice;
}

// As luaL_loadbuffer, the text handed to the parser in slices.
int LoadText(lua_State* state, const char* text, size_t length, const char* name)
{
    TPieceReader reader;
    reader.m_rest = text;
    reader.m_left = length;
    return lua_load(state, ReadPiece, &reader, name);
}

int GuardedLoadString(lua_State* state)
{
    size_t length = 0;
    const char* text = luaL_checklstring(state, 1, &length);
    const char* name = luaL_optstring(state, 2, text);
    if (IsBinaryChunk(text, length)) {
        lua_pushnil(state);
        lua_pushstring(state, kBinaryChunkMessage);
        return 2;
    }
    return LoadResult(state, LoadText(state, text, length, name));
}

int GuardedLoad(lua_State* state)
{
    const char* name = luaL_optstring(state, 2, "=(load)");
    luaL_checktype(state, 1, LUA_TFUNCTION);
    lua_settop(state, 3);
    TPieceReader reader;
    reader.m_fromFunction = true;
    const int status = lua_load(state, ReadPiece, &reader, name);
    if (reader.m_binary) {
        lua_pushnil(state);
        lua_pushstring(state, kBinaryChunkMessage);
        return 2;
    }
    return LoadResult(state, status);
}

// The library's string.rep builds its result a byte at a time, merging
// partial strings, and cannot be interrupted: 128 MiB take seconds. This one
// fills a scratch block by doubling copies, and a result that would not fit
// in the memory left (with its scratch block) fails at once.
int FastRep(lua_State* state)
{
    size_t length = 0;
    const char* text = luaL_checklstring(state, 1, &length);
    const lua_Number count = luaL_checknumber(state, 2);
    if (length == 0 || !(count >= 1.0)) {
        lua_pushliteral(state, "");
        return 1;
    }
    const size_t left = CBrushScriptLimits::kMemoryCap - GetBrushScriptLimits(state).GetMemoryUsed();
    if (count > static_cast<lua_Number>(left / 2 / length)) {
        lua_pushliteral(state, "not enough memory");
        return lua_error(state);
    }
    const size_t total = length * static_cast<size_t>(count);
    char* block = static_cast<char*>(lua_newuserdata(state, total));
    std::memcpy(block, text, length);
    for (size_t filled = length; filled < total;) {
        const size_t chunk = std::min(filled, total - filled);
        std::memcpy(block + filled, block, chunk);
        filled += chunk;
    }
    lua_pushlstring(state, block, total);
    return 1;
}

void ReplaceStringRep(lua_State* state)
{
    lua_getfield(state, LUA_GLOBALSINDEX, LUA_STRLIBNAME);
    lua_pushcfunction(state, FastRep);
    lua_setfield(state, -2, "rep");
    lua_pop(state, 1);
}

int32_t CheckScriptInteger(lua_State* state, int index)
{
    return ScriptInteger(luaL_checknumber(state, index));
}

// The library's math.random with the process-wide generator in place of the
// C library's, so that scripts, bs_rand and the brush jitter share one sequence.
int SharedRandom(lua_State* state)
{
    const lua_Number r = static_cast<lua_Number>(Rand() % kRandomMax) / static_cast<lua_Number>(kRandomMax);
    switch (lua_gettop(state)) {
    case 0:
        lua_pushnumber(state, r);
        return 1;
    case 1: {
        const int32_t upper = CheckScriptInteger(state, 1);
        luaL_argcheck(state, 1 <= upper, 1, "interval is empty");
        lua_pushnumber(state, std::floor(r * upper) + 1);
        return 1;
    }
    case 2: {
        const int32_t lower = CheckScriptInteger(state, 1);
        const int32_t upper = CheckScriptInteger(state, 2);
        luaL_argcheck(state, lower <= upper, 2, "interval is empty");
        const lua_Number span = static_cast<lua_Number>(upper) - static_cast<lua_Number>(lower) + 1;
        lua_pushnumber(state, std::floor(r * span) + lower);
        return 1;
    }
    default:
        return luaL_error(state, "wrong number of arguments");
    }
}

int SharedRandomSeed(lua_State* state)
{
    SRand(static_cast<uint32_t>(CheckScriptInteger(state, 1)));
    return 0;
}

void ReplaceMathRandom(lua_State* state)
{
    lua_getfield(state, LUA_GLOBALSINDEX, LUA_MATHLIBNAME);
    lua_pushcfunction(state, SharedRandom);
    lua_setfield(state, -2, "random");
    lua_pushcfunction(state, SharedRandomSeed);
    lua_setfield(state, -2, "randomseed");
    lua_pop(state, 1);
}

void OpenLibrary(lua_State* state, lua_CFunction open, const char* name)
{
    lua_pushcfunction(state, open);
    lua_pushstring(state, name);
    lua_call(state, 1, 0);
}

void SetGlobalFunction(lua_State* state, const char* name, lua_CFunction function)
{
    if (function != nullptr)
        lua_pushcfunction(state, function);
    else
        lua_pushnil(state);
    lua_setfield(state, LUA_GLOBALSINDEX, name);
}

// The debug table becomes one holding only traceback.
void KeepOnlyTraceback(lua_State* state)
{
    lua_getfield(state, LUA_GLOBALSINDEX, LUA_DBLIBNAME);
    lua_getfield(state, -1, "traceback");
    lua_newtable(state);
    lua_insert(state, -2);
    lua_setfield(state, -2, "traceback");
    lua_setfield(state, LUA_GLOBALSINDEX, LUA_DBLIBNAME);
    lua_pop(state, 1);
}

std::string TakeMessage(lua_State* state)
{
    std::string message = lua_isstring(state, -1) ? std::string(lua_tostring(state, -1)) : kBadErrorObject;
    lua_settop(state, 0);
    return message;
}

// The message of a failed run; an allocation refused past the deadline ends
// the run as the time limit does, whatever the script made of it.
std::string TakeRunMessage(lua_State* state, const CBrushScriptLimits& limits)
{
    std::string message = TakeMessage(state);
    return limits.WasRefusedPastDeadline() ? std::string(kTimeLimitMessage) : message;
}

void ReadValue(lua_State* state, int index, TScriptValue& value)
{
    value.m_type = lua_type(state, index);
    value.m_number = lua_tonumber(state, index);
    value.m_truth = lua_toboolean(state, index) != 0;
    if (value.m_type == LUA_TSTRING || value.m_type == LUA_TNUMBER) {
        size_t length = 0;
        const char* text = lua_tolstring(state, index, &length);
        value.m_text.assign(text, length);
    }
}

// Runs inside lua_cpcall: looks the function up, calls it and reads its results.
int CallProtected(lua_State* state)
{
    TScriptCall& call = *static_cast<TScriptCall*>(lua_touserdata(state, 1));
    lua_settop(state, 0);
    lua_getfield(state, LUA_GLOBALSINDEX, call.m_name);
    call.m_isFunction = lua_isfunction(state, -1);
    if (call.m_reportMissing && !call.m_isFunction)
        return 0;
    for (int32_t i = 0; i < call.m_argCount; ++i)
        lua_pushnumber(state, call.m_args[i]);
    lua_call(state, call.m_argCount, call.m_resultCount);
    if (call.m_dropResults) {
        lua_settop(state, 0);
        return 0;
    }
    call.m_results.resize(static_cast<size_t>(call.m_resultCount));
    for (int32_t i = 0; i < call.m_resultCount; ++i)
        ReadValue(state, i + 1, call.m_results[static_cast<size_t>(i)]);
    lua_settop(state, 0);
    return 0;
}

// The registry key of the state's protected caller: made once, so that a
// call allocates no closure.
char g_callerKey;

int OpenSandbox(lua_State* state)
{
    OpenLibrary(state, luaopen_base, "");
    OpenLibrary(state, luaopen_math, LUA_MATHLIBNAME);
    OpenLibrary(state, luaopen_string, LUA_STRLIBNAME);
    ReplaceStringPatterns(state);
    OpenLibrary(state, luaopen_table, LUA_TABLIBNAME);
    OpenLibrary(state, luaopen_debug, LUA_DBLIBNAME);
    SetGlobalFunction(state, "dofile", nullptr);
    SetGlobalFunction(state, "loadfile", nullptr);
    // Lua runs finalizers outside protected calls, where an error would abort.
    SetGlobalFunction(state, "newproxy", nullptr);
    SetGlobalFunction(state, "loadstring", GuardedLoadString);
    SetGlobalFunction(state, "load", GuardedLoad);
    KeepOnlyTraceback(state);
    WatchLongLibraryCalls(state);
    ReplaceStringRep(state);
    ReplaceTableSort(state);
    ReplaceMathRandom(state);
    RegisterBrushScriptApi(state);
    lua_pushlightuserdata(state, &g_callerKey);
    lua_pushcfunction(state, CallProtected);
    lua_rawset(state, LUA_REGISTRYINDEX);
    return 0;
}

} // namespace

// ---- limits ----

namespace {

thread_local int32_t t_scriptTimeLimitMs = 0;
std::atomic<TScriptClock> g_scriptClock{nullptr};

int64_t ReadSteadyClock()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

void SetThreadScriptTimeLimit(int32_t ms)
{
    t_scriptTimeLimitMs = ms;
}

int32_t GetThreadScriptTimeLimit()
{
    return t_scriptTimeLimitMs > 0 ? t_scriptTimeLimitMs : CBrushScriptLimits::kTimeLimitMs;
}

void SetScriptClock(TScriptClock clock)
{
    g_scriptClock.store(clock, std::memory_order_relaxed);
}

int64_t ReadScriptClock()
{
    const TScriptClock clock = g_scriptClock.load(std::memory_order_relaxed);
    return clock != nullptr ? clock() : ReadSteadyClock();
}

int64_t CBrushScriptLimits::GetLimitNs()
{
    return static_cast<int64_t>(GetThreadScriptTimeLimit()) * 1000000;
}

bool CBrushScriptLimits::IsPastDeadline()
{
    if (!m_running)
        return false;
    if (!m_timed) {
        m_timed = true;
        m_runStart = ReadScriptClock();
        m_deadline = m_runStart + std::min(GetLimitNs(), GetLimitNs() * kBudgetLimits - m_spentNs);
    }
    return ReadScriptClock() > m_deadline;
}

bool CBrushScriptLimits::BeginRun()
{
    m_stopped = false;
    m_refusedPastDeadline = false;
    m_stepsToCheck = kStepsPerCheck;
    m_bytesToCheck = kBytesPerCheck;
    if (GetLimitNs() * kBudgetLimits - m_spentNs <= 0) {
        m_stopped = true;
        return false;
    }
    m_running = true;
    m_timed = false;
    return true;
}

void CBrushScriptLimits::EndRun()
{
    m_running = false;
    if (m_timed)
        m_spentNs += ReadScriptClock() - m_runStart;
}

bool CBrushScriptLimits::CountAllocation(size_t bytes)
{
    if (bytes < m_bytesToCheck) {
        m_bytesToCheck -= bytes;
        return false;
    }
    m_bytesToCheck = kBytesPerCheck;
    return true;
}

bool CBrushScriptLimits::CountSteps(size_t steps)
{
    if (steps < m_stepsToCheck) {
        m_stepsToCheck -= steps;
        return false;
    }
    m_stepsToCheck = kStepsPerCheck;
    return true;
}

void* CBrushScriptLimits::Allocate(void* ud, void* block, size_t oldSize, size_t newSize)
{
    CBrushScriptLimits& limits = *static_cast<CBrushScriptLimits*>(ud);
    if (newSize == 0) {
        std::free(block);
        limits.m_memoryUsed -= oldSize;
        return nullptr;
    }
    if (newSize > oldSize && newSize - oldSize > kMemoryCap - limits.m_memoryUsed) {
        limits.m_stopped = true;
        return nullptr;
    }
    // Work that builds strings or tables is in proportion to what it
    // allocates; past the deadline, the allocation fails the run.
    if (newSize > oldSize && limits.CountAllocation(newSize - oldSize) && limits.IsPastDeadline()) {
        limits.m_stopped = true;
        limits.m_refusedPastDeadline = true;
        return nullptr;
    }
    void* grown = std::realloc(block, newSize);
    if (grown == nullptr) {
        limits.m_stopped = true;
        return nullptr;
    }
    limits.m_memoryUsed = limits.m_memoryUsed - oldSize + newSize;
    return grown;
}

void TScriptCall::SetArgs(std::initializer_list<double> args)
{
    m_argCount = 0;
    for (double arg : args) {
        if (m_argCount < kMaxArgs)
            m_args[m_argCount++] = arg;
    }
}

bool TScriptValue::HasText() const
{
    return m_type == LUA_TSTRING || m_type == LUA_TNUMBER;
}

// ---- states ----

CBrushScriptLimits& GetBrushScriptLimits(lua_State* state)
{
    void* ud = nullptr;
    lua_getallocf(state, &ud);
    return *static_cast<CBrushScriptLimits*>(ud);
}

void CountBrushScriptWork(lua_State* state, size_t steps)
{
    void* ud = nullptr;
    if (lua_getallocf(state, &ud) != CBrushScriptLimits::Allocate)
        return;
    if (static_cast<CBrushScriptLimits*>(ud)->CountSteps(steps))
        CheckBrushScriptDeadline(state);
}

void CheckBrushScriptDeadline(lua_State* state)
{
    CBrushScriptLimits& limits = GetBrushScriptLimits(state);
    if (!limits.IsPastDeadline())
        return;
    limits.MarkStopped();
    lua_sethook(state, DeadlineHook, kDeadlineHookMask, 1);
    luaL_error(state, kTimeLimitMessage);
}

lua_State* NewBrushScriptState(CBrushScriptLimits& limits, std::string& error)
{
    lua_State* state = lua_newstate(CBrushScriptLimits::Allocate, &limits);
    if (state == nullptr) {
        error = "not enough memory";
        return nullptr;
    }
    lua_sethook(state, DeadlineHook, kDeadlineHookMask, CBrushScriptLimits::kHookInstructions);
    if (lua_cpcall(state, OpenSandbox, nullptr) != 0) {
        error = TakeMessage(state);
        CloseBrushScriptState(state);
        return nullptr;
    }
    return state;
}

void CloseBrushScriptState(lua_State* state)
{
    if (state == nullptr)
        return;
    lua_sethook(state, nullptr, 0, 0);
    lua_close(state);
}

bool RunBrushScriptText(lua_State* state, const std::string& text, std::string& error)
{
    const char* chunk = text.c_str();
    const size_t length = std::char_traits<char>::length(chunk);
    if (IsBinaryChunk(chunk, length)) {
        error = kBinaryChunkMessage;
        return false;
    }
    // The parse belongs to the run: a long text ends at the deadline too.
    CBrushScriptLimits& limits = GetBrushScriptLimits(state);
    if (!limits.BeginRun()) {
        error = kTimeLimitMessage;
        return false;
    }
    int status = LoadText(state, chunk, length, chunk);
    if (status == 0)
        status = lua_pcall(state, 0, LUA_MULTRET, 0);
    limits.EndRun();
    if (status != 0) {
        error = TakeRunMessage(state, limits);
        return false;
    }
    lua_settop(state, 0);
    return true;
}

TScriptCallResult CallBrushScript(lua_State* state, TScriptCall& call, std::string& error)
{
    call.m_results.clear();
    call.m_isFunction = false;
    CBrushScriptLimits& limits = GetBrushScriptLimits(state);
    if (!limits.BeginRun()) {
        error = kTimeLimitMessage;
        return kScriptFailed;
    }
    lua_settop(state, 0);
    lua_pushlightuserdata(state, &g_callerKey);
    lua_rawget(state, LUA_REGISTRYINDEX);
    lua_pushlightuserdata(state, &call);
    const int status = lua_pcall(state, 1, 0, 0);
    limits.EndRun();
    if (status != 0) {
        call.m_results.clear();
        error = TakeRunMessage(state, limits);
        return kScriptFailed;
    }
    return call.m_isFunction ? kScriptRan : kScriptMissing;
}

} // namespace vask
