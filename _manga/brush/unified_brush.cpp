/*
 * Resets a unified brush to its defaults, counts its enabled blocks and turns the destination and
 * order values into words and back through two tables indexed by the enum values.
 */
#include "_manga/brush/unified_brush.h"

namespace vask {

namespace {

// The position is the TUnifiedDest value, so a reordered word would rename stored destinations.
const char* const kDestWords[] = {"mono", "color", "layer"};
const char* const kOrderWords[] = {"above", "below"};

} // namespace

TUnifiedBrush::TUnifiedBrush()
{
    Reset();
}

void TUnifiedBrush::Reset()
{
    m_dest = kDestColor;
    m_order = kOrderAbove;
    m_eraser = 0;
    m_eraseThrough = 0;
    m_eraseThroughType = kEraseThroughNone;
    m_triLinear = 1;
    for (int i = 0; i < kUnifiedBlockCount; ++i) {
        m_blocks[i].SetEnabled(i == 0);
        m_blocks[i].Reset();
    }
}

int TUnifiedBrush::CountEnabledBlocks() const
{
    int count = 0;
    for (const TUnifiedTip& block : m_blocks)
        count += block.IsEnabled() ? 1 : 0;
    return count;
}

std::string TUnifiedBrush::GetDestName() const
{
    // An unlisted value such as 7 yields "layer" rather than an index past the three words.
    return m_dest == kDestMono || m_dest == kDestColor ? kDestWords[m_dest] : kDestWords[kDestLayer];
}

void TUnifiedBrush::SetDestFromName(const std::string& name)
{
    SetEnumFromWord(kDestWords, 3, name, m_dest);
}

std::string TUnifiedBrush::GetOrderName() const
{
    return GetEnumWord(kOrderWords, 2, m_order);
}

void TUnifiedBrush::SetOrderFromName(const std::string& name)
{
    SetEnumFromWord(kOrderWords, 2, name, m_order);
}

} // namespace vask
