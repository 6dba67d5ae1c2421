// The string library's pattern functions as brush scripts get them. The
// library's own matcher runs in C, where the instruction hook never looks at
// the deadline, and recurses once per optional or repeated item: a short
// pattern can keep it busy for hours, a long one overflows the stack. These
// take the same patterns and give the same results, but every function looks
// at the run's deadline when called, the matcher counts its steps (a set or
// a back-reference by the bytes it compares) in the run's limits and looks
// at the deadline every so many, however many calls share them, its
// recursion is capped, and patterns and subjects have fixed upper lengths.
// Passing a bound is an ordinary Lua error of the script.
#pragma once

#include <cstddef>
#include <cstdint>

struct lua_State;

namespace vask {

constexpr size_t kMaxScriptPattern = 4096;
constexpr size_t kMaxScriptPatternSubject = static_cast<size_t>(16) << 20;
// Nested matcher calls: one per optional, repeated or captured item.
constexpr int32_t kMaxScriptMatchDepth = 200;

// Replaces find, match, gmatch, gsub (and the old name gfind) of the state's
// string table, which string values also use as methods.
void ReplaceStringPatterns(lua_State* state);

} // namespace vask
