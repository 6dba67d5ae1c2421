/*
 * Appends pixel positions to a list and, for callers that want it, one packed flag per point, so
 * point i and bit i match when both lists grow together.
 */
#include "_manga/raster/point_list.h"

#include <cstddef>

namespace vask {

bool TBitList::Get(int64_t index) const
{
    // Out of range reads as false; index 37 reads bit 5 of word 1.
    if (index < 0 || index >= m_count)
        return false;
    return (m_words[static_cast<size_t>(index >> 5)] >> (index & 31)) & 1u;
}

void PushPoint(TPointList& list, int x, int y)
{
    list.emplace_back(x, y);
}

void PushPointBit(TPointList& list, int x, int y, TBitList& bits, bool bit)
{
    PushPoint(list, x, y);
    const int32_t shift = static_cast<int32_t>(bits.m_count & 31);
    if (shift == 0)
        bits.m_words.push_back(0);
    if (bit)
        bits.m_words.back() |= 1u << shift;
    ++bits.m_count;
}

} // namespace vask
