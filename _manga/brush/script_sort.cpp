#include "_manga/brush/script_sort.h"

#include "_manga/brush/script_sandbox.h"

#include <lua.hpp>

namespace vask {

namespace {

// The table being sorted is stack slot 1, the order function (or nil) slot 2.
constexpr int kSortedTable = 1;
constexpr int kOrderFunction = 2;

// Whether the value at a is less than the one at b (negative stack indices).
bool SortsBefore(lua_State* state, int a, int b)
{
    CountBrushScriptWork(state, 1);
    if (lua_isnil(state, kOrderFunction))
        return lua_lessthan(state, a, b) != 0;
    lua_pushvalue(state, kOrderFunction);
    lua_pushvalue(state, a - 1);
    lua_pushvalue(state, b - 2);
    lua_call(state, 2, 1);
    const bool before = lua_toboolean(state, -1) != 0;
    lua_pop(state, 1);
    return before;
}

// Stores the top two values at i (the top) and j.
void SetSortedPair(lua_State* state, int i, int j)
{
    lua_rawseti(state, kSortedTable, i);
    lua_rawseti(state, kSortedTable, j);
}

void FailOrder(lua_State* state)
{
    luaL_error(state, "invalid order function for sorting");
}

// Sorts a[lo], a[(lo + hi) / 2] and a[hi]; false when no more than three
// elements were to be sorted.
bool SortEndsAndMiddle(lua_State* state, int lo, int hi)
{
    lua_rawgeti(state, kSortedTable, lo);
    lua_rawgeti(state, kSortedTable, hi);
    if (SortsBefore(state, -1, -2))
        SetSortedPair(state, lo, hi);
    else
        lua_pop(state, 2);
    if (hi - lo == 1)
        return false;
    const int middle = (lo + hi) / 2;
    lua_rawgeti(state, kSortedTable, middle);
    lua_rawgeti(state, kSortedTable, lo);
    if (SortsBefore(state, -2, -1)) {
        SetSortedPair(state, middle, lo);
    } else {
        lua_pop(state, 1);
        lua_rawgeti(state, kSortedTable, hi);
        if (SortsBefore(state, -1, -2))
            SetSortedPair(state, middle, hi);
        else
            lua_pop(state, 2);
    }
    return hi - lo != 2;
}

// Partitions a[lo..hi] around its middle element, which SortEndsAndMiddle
// put between the ends; the pivot's final index.
int Partition(lua_State* state, int lo, int hi)
{
    const int middle = (lo + hi) / 2;
    lua_rawgeti(state, kSortedTable, middle);
    lua_pushvalue(state, -1);
    lua_rawgeti(state, kSortedTable, hi - 1);
    SetSortedPair(state, middle, hi - 1);
    // a[lo] <= pivot == a[hi - 1] <= a[hi]: only lo + 1 .. hi - 2 remain.
    int i = lo;
    int j = hi - 1;
    for (;;) {
        while (lua_rawgeti(state, kSortedTable, ++i), SortsBefore(state, -1, -2)) {
            if (i > hi)
                FailOrder(state);
            lua_pop(state, 1);
        }
        while (lua_rawgeti(state, kSortedTable, --j), SortsBefore(state, -3, -1)) {
            if (j < lo)
                FailOrder(state);
            lua_pop(state, 1);
        }
        if (j < i) {
            lua_pop(state, 3);
            break;
        }
        SetSortedPair(state, i, j);
    }
    lua_rawgeti(state, kSortedTable, hi - 1);
    lua_rawgeti(state, kSortedTable, i);
    SetSortedPair(state, hi - 1, i);
    return i;
}

// Sorts a[lo..hi]: the smaller side recursively, the larger in the loop.
void SortRange(lua_State* state, int lo, int hi)
{
    while (lo < hi) {
        if (!SortEndsAndMiddle(state, lo, hi))
            return;
        const int pivot = Partition(state, lo, hi);
        if (pivot - lo < hi - pivot) {
            SortRange(state, lo, pivot - 1);
            lo = pivot + 1;
        } else {
            SortRange(state, pivot + 1, hi);
            hi = pivot - 1;
        }
    }
}

int ScriptSort(lua_State* state)
{
    luaL_checktype(state, kSortedTable, LUA_TTABLE);
    const int count = static_cast<int>(lua_objlen(state, kSortedTable));
    luaL_checkstack(state, 40, "");
    if (!lua_isnoneornil(state, kOrderFunction))
        luaL_checktype(state, kOrderFunction, LUA_TFUNCTION);
    lua_settop(state, kOrderFunction);
    SortRange(state, 1, count);
    return 0;
}

} // namespace

void ReplaceTableSort(lua_State* state)
{
    lua_getfield(state, LUA_GLOBALSINDEX, LUA_TABLIBNAME);
    lua_pushcfunction(state, ScriptSort);
    lua_setfield(state, -2, "sort");
    lua_pop(state, 1);
}

} // namespace vask
