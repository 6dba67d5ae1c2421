// Growing lists of pixel positions, as the scanline flood fills keep their
// seed points, optionally with one flag bit per point.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace vask {

typedef std::vector<std::pair<int, int>> TPointList;

// Bits packed 32 to a word, filled from bit 0 upward; a new word starts
// after bit 31 of the last one.
struct TBitList {
    std::vector<uint32_t> m_words;
    int64_t m_count = 0;

    bool Get(int64_t index) const;
};

// Appends (x, y).
void PushPoint(TPointList& list, int x, int y);

// Appends (x, y) to the list and the bit to the bit list.
void PushPointBit(TPointList& list, int x, int y, TBitList& bits, bool bit);

} // namespace vask
