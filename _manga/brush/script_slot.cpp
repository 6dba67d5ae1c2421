#include "_manga/brush/script_slot.h"

#include "_manga/script/script_sandbox.h"

#include <utility>

namespace vask {

TBrushScriptSlot::TBrushScriptSlot(TBrushScriptSlot&& other) noexcept
    : m_lua(other.m_lua), m_loaded(other.m_loaded), m_bounds(other.m_bounds), m_region(std::move(other.m_region)),
      m_log(std::move(other.m_log))
{
    other.m_lua = nullptr;
    other.m_loaded = 0;
}

TBrushScriptSlot& TBrushScriptSlot::operator=(TBrushScriptSlot&& other) noexcept
{
    if (this != &other) {
        Reset();
        m_lua = other.m_lua;
        m_loaded = other.m_loaded;
        m_bounds = other.m_bounds;
        m_region = std::move(other.m_region);
        m_log = std::move(other.m_log);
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

} // namespace vask
