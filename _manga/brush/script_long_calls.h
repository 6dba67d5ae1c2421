// Library functions brush scripts get that can work long in C where neither
// the instruction hook nor the allocator sees the time pass (a shift of a
// long table, a walk over one, a scan of a sparse one, a full collection, a
// traceback of a deep stack, a long string made again: Lua finds an equal
// string without allocating). Each becomes a
// function that counts its work in the run's limits first, by an estimate
// from its arguments or as a look at the deadline, and then runs the
// library's function in its own frame: its results, its errors with their
// positions and the frames a traceback shows stay the library's.
#pragma once

struct lua_State;

namespace vask {

// Replaces those functions of the state's base, string, table and debug
// tables.
void WatchLongLibraryCalls(lua_State* state);

} // namespace vask
