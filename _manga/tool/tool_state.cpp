/*
 * Keeps the tool kind a valid index into the sub-kind array.
 */
#include "_manga/tool/tool_state.h"

namespace vask {

void CToolState::SetKind(int32_t kind)
{
    if (kind >= 0 && kind < kKindCount)
        m_kind = kind;
}

} // namespace vask
