// The storage a vector holds, for the memory counts of the undo history and
// the debug report: its capacity times the size of one element.
#pragma once

#include <cstdint>
#include <vector>

namespace vask {

template <class T>
uint64_t GetVectorBytes(const std::vector<T>& items)
{
    return static_cast<uint64_t>(items.capacity()) * sizeof(T);
}

} // namespace vask
