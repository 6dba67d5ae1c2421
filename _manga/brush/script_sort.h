// The table library's sort as brush scripts get it. The library's own sort
// compares in C when it is given no order function, where the instruction
// hook never looks at the deadline: a long table takes seconds. This one is
// the same algorithm, so the order, the errors and their positions, and the
// frames a traceback shows are the library's, but it counts every comparison
// as a step of work in the run's limits and looks at the deadline every so
// many.
#pragma once

struct lua_State;

namespace vask {

// Replaces sort of the state's table library.
void ReplaceTableSort(lua_State* state);

} // namespace vask
