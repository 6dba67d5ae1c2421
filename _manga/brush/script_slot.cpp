/*
 * Hands one Lua state from slot to slot so that a single slot closes it, and keeps the slot's log
 * within a line limit and a byte limit.
 */
#include "_manga/brush/script_slot.h"

#include "_manga/brush/script_sandbox.h"

#include <utility>

namespace vask {

TBrushScriptSlot::TBrushScriptSlot(TBrushScriptSlot&& other) noexcept
    : m_lua(other.m_lua), m_loaded(other.m_loaded), m_bounds(other.m_bounds), m_region(std::move(other.m_region)),
      m_log(std::move(other.m_log)), m_logBytes(other.m_logBytes)
{
    // Otherwise the source's destructor would close the state this slot now holds.
    other.m_lua = nullptr;
    other.m_loaded = 0;
}

TBrushScriptSlot& TBrushScriptSlot::operator=(TBrushScriptSlot&& other) noexcept
{
    if (this != &other) {
        // The target's own state must be closed before its pointer is overwritten, or nothing
        // could close it later.
        Reset();
        m_lua = other.m_lua;
        m_loaded = other.m_loaded;
        m_bounds = other.m_bounds;
        m_region = std::move(other.m_region);
        m_log = std::move(other.m_log);
        m_logBytes = other.m_logBytes;
        other.m_lua = nullptr;
        other.m_loaded = 0;
    }
    return *this;
}

TBrushScriptSlot::~TBrushScriptSlot()
{
    Reset();
}

void TBrushScriptSlot::Reset()
{
    CloseBrushScriptState(m_lua);
    m_lua = nullptr;
    m_loaded = 0;
}

bool TBrushScriptSlot::AppendLog(const char* text, size_t length)
{
    constexpr size_t kLineLimit = 1000000;
    constexpr size_t kByteLimit = static_cast<size_t>(64) << 20;
    // Subtracting keeps a huge length from wrapping the test; with 67108860 bytes logged, 4 more
    // fit and 5 are refused.
    if (m_log.size() >= kLineLimit || length > kByteLimit - m_logBytes)
        return false;
    m_log.emplace_back(text, length);
    m_logBytes += length;
    return true;
}

void TBrushScriptSlot::ClearLog()
{
    m_log.clear();
    m_logBytes = 0;
}

} // namespace vask
