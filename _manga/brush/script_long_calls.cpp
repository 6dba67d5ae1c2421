#include "_manga/brush/script_long_calls.h"

#include "_manga/brush/script_sandbox.h"

#include <lua.hpp>

#include <algorithm>
#include <cstddef>

namespace vask {

namespace {

// The library function a watched function stands for (none of them has
// upvalues of its own).
constexpr int kLibraryFunction = 1;

// Steps that always make the deadline due.
constexpr size_t kLookNow = CBrushScriptLimits::kStepsPerCheck;

typedef size_t (*TWorkEstimate)(lua_State*);

size_t LengthOf(lua_State* state, int index)
{
    return static_cast<size_t>(lua_objlen(state, index));
}

// table.insert(t, pos, v) moves the elements from pos on (with two
// arguments it appends), table.remove(t, pos) those after pos (without pos
// it takes the last): a call of kArgs arguments or more gives the position.
template <int kArgs>
size_t ShiftWork(lua_State* state)
{
    if (lua_gettop(state) < kArgs)
        return 1;
    const lua_Integer pos = lua_tointeger(state, 2);
    const lua_Integer count = static_cast<lua_Integer>(LengthOf(state, 1));
    return 1 + static_cast<size_t>(std::max<lua_Integer>(count - pos, 0));
}

// table.foreachi visits the elements 1 .. #t.
size_t LengthWork(lua_State* state)
{
    return 1 + LengthOf(state, 1);
}

// A function of a string's bytes (tonumber, string.upper, lower, reverse):
// its result may be a string that exists already, found without allocating.
size_t TextWork(lua_State* state)
{
    return 1 + (lua_type(state, 1) == LUA_TSTRING ? LengthOf(state, 1) : 0);
}

// string.sub(s, i, j) copies (or finds) the slice.
size_t SliceWork(lua_State* state)
{
    if (lua_type(state, 1) != LUA_TSTRING)
        return 1;
    const lua_Integer length = static_cast<lua_Integer>(LengthOf(state, 1));
    lua_Integer first = lua_isnumber(state, 2) ? lua_tointeger(state, 2) : 1;
    lua_Integer last = lua_isnumber(state, 3) ? lua_tointeger(state, 3) : -1;
    first = first < 0 ? std::max<lua_Integer>(length + first + 1, 1) : std::max<lua_Integer>(first, 1);
    last = last < 0 ? length + last + 1 : std::min(last, length);
    return 1 + static_cast<size_t>(std::max<lua_Integer>(last - first + 1, 0));
}

// string.format copies its format and its string arguments.
size_t FormatWork(lua_State* state)
{
    size_t bytes = 1;
    for (int i = 1, count = lua_gettop(state); i <= count; ++i) {
        if (lua_type(state, i) == LUA_TSTRING)
            bytes += LengthOf(state, i);
    }
    return bytes;
}

// Work no argument tells: a walk over a whole table (table.maxn,
// table.foreach), the bytes of a table's strings (table.concat), a scan past
// empty slots (next), a full collection, a traceback of a deep stack, the
// dump of a long function.
size_t UnknownWork(lua_State*)
{
    return kLookNow;
}

template <TWorkEstimate kEstimate>
int WatchedCall(lua_State* state)
{
    CountBrushScriptWork(state, kEstimate(state));
    return lua_tocfunction(state, lua_upvalueindex(kLibraryFunction))(state);
}

struct TWatchedFunction {
    const char* m_table;  // null: a global
    const char* m_name;
    lua_CFunction m_watch;
};

const TWatchedFunction kWatchedFunctions[] = {
    {LUA_TABLIBNAME, "insert", WatchedCall<ShiftWork<3>>},
    {LUA_TABLIBNAME, "remove", WatchedCall<ShiftWork<2>>},
    {LUA_TABLIBNAME, "foreachi", WatchedCall<LengthWork>},
    {LUA_TABLIBNAME, "foreach", WatchedCall<UnknownWork>},
    {LUA_TABLIBNAME, "maxn", WatchedCall<UnknownWork>},
    {LUA_TABLIBNAME, "concat", WatchedCall<UnknownWork>},
    {LUA_STRLIBNAME, "upper", WatchedCall<TextWork>},
    {LUA_STRLIBNAME, "lower", WatchedCall<TextWork>},
    {LUA_STRLIBNAME, "reverse", WatchedCall<TextWork>},
    {LUA_STRLIBNAME, "sub", WatchedCall<SliceWork>},
    {LUA_STRLIBNAME, "format", WatchedCall<FormatWork>},
    {LUA_STRLIBNAME, "dump", WatchedCall<UnknownWork>},
    {LUA_DBLIBNAME, "traceback", WatchedCall<UnknownWork>},
    {nullptr, "next", WatchedCall<UnknownWork>},
    {nullptr, "collectgarbage", WatchedCall<UnknownWork>},
    {nullptr, "tonumber", WatchedCall<TextWork>},
};

} // namespace

void WatchLongLibraryCalls(lua_State* state)
{
    for (const TWatchedFunction& entry : kWatchedFunctions) {
        if (entry.m_table != nullptr)
            lua_getfield(state, LUA_GLOBALSINDEX, entry.m_table);
        else
            lua_pushvalue(state, LUA_GLOBALSINDEX);
        lua_getfield(state, -1, entry.m_name);
        lua_pushcclosure(state, entry.m_watch, 1);
        lua_setfield(state, -2, entry.m_name);
        lua_pop(state, 1);
    }
}

} // namespace vask
