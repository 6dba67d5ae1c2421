/*
 * Answers which keys are held from a private copy of the held list. Publish refills that copy, and
 * until it runs again the queries go on answering from the old one; IsEscDown bypasses it. The
 * named questions reduce to a few primitives that each take the mutex for themselves, and the
 * forms with a tool state also accept the tool's emulated modifier.
 */
#include "_manga/tool/key_query.h"

#include "_manga/core/key_state.h"
#include "_manga/brush/tool_state.h"

#include <algorithm>

namespace vask {

void CKeyQuery::Publish()
{
    // The history is read before the lock is taken: the calling thread is the one that changes it,
    // so the mutex has to guard just m_held.
    const std::vector<int>& held = m_keys->GetHeld();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_held.assign(held.begin(), held.end());
}

bool CKeyQuery::IsHeldOnly(int key) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_held.size() == 1 && m_held[0] == key;
}

bool CKeyQuery::IsHeldSet(std::initializer_list<int> keys) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Equal sizes plus every asked key found means the same set in either order: held 17, 16
    // matches Shift+Ctrl, while 16, 17, 32 already fails on the size.
    if (m_held.size() != keys.size())
        return false;
    for (const int key : keys) {
        if (std::find(m_held.begin(), m_held.end(), key) == m_held.end())
            return false;
    }
    return true;
}

uint32_t CKeyQuery::Emulation(const CToolState* tool)
{
    return tool != nullptr ? tool->GetModifierEmulation() : 0;
}

bool CKeyQuery::IsShift(const CToolState* tool) const
{
    // Emulation counts whatever is held: with Ctrl alone down and emulation 1, both IsShift and
    // IsCtrl are true.
    return IsShiftKey() || Emulation(tool) == 1;
}

bool CKeyQuery::IsCtrl(const CToolState* tool) const
{
    return IsCtrlKey() || Emulation(tool) == 2;
}

bool CKeyQuery::IsShiftCtrl(const CToolState* tool) const
{
    return IsHeldSet({kKeyShift, kKeyCtrl}) || Emulation(tool) == 3;
}

bool CKeyQuery::IsSelectionModifierOnly(const CToolState* tool) const
{
    return IsNoKeyHeld() || IsShift(tool) || IsCtrl(tool) || IsShiftCtrl(tool);
}

bool CKeyQuery::IsNoSelectionModifier(const CToolState* tool) const
{
    return !IsShift(tool) && !IsCtrl(tool) && !IsShiftCtrl(tool);
}

bool CKeyQuery::IsNoKeyHeld() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_held.empty();
}

bool CKeyQuery::IsNoneOrShift() const
{
    // Each half locks on its own. std::mutex is not recursive, so a query must not hold m_mutex
    // while it calls another one.
    return IsNoKeyHeld() || IsShiftKey();
}

bool CKeyQuery::IsSpace() const
{
    return IsHeldOnly(kKeySpace);
}

bool CKeyQuery::IsAlt() const
{
    return IsHeldOnly(kKeyAlt);
}

bool CKeyQuery::IsShiftKey() const
{
    return IsHeldOnly(kKeyShift);
}

bool CKeyQuery::IsCtrlKey() const
{
    return IsHeldOnly(kKeyCtrl);
}

bool CKeyQuery::IsZ() const
{
    return IsHeldOnly(kKeyZ);
}

bool CKeyQuery::IsA() const
{
    return IsHeldOnly(kKeyA);
}

bool CKeyQuery::IsRotateCombo() const
{
    return IsHeldOnly(kKeyNonConvert) || IsHeldSet({kKeySpace, kKeyShift}) || IsHeldSet({kKeySpace, kKeyAlt});
}

bool CKeyQuery::IsAltShift() const
{
    return IsHeldSet({kKeyAlt, kKeyShift});
}

bool CKeyQuery::IsSpaceCtrl() const
{
    return IsHeldSet({kKeySpace, kKeyCtrl});
}

bool CKeyQuery::IsSpaceCtrlAlt() const
{
    return IsHeldSet({kKeySpace, kKeyCtrl, kKeyAlt});
}

bool CKeyQuery::IsAltCtrl() const
{
    return IsHeldSet({kKeyAlt, kKeyCtrl});
}

bool CKeyQuery::IsEscDown() const
{
    return IsKeyDown(kKeyEsc);
}

bool CKeyQuery::IsKeyHeld(int key) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Other keys may be down as well, unlike in the exact queries above.
    return std::find(m_held.begin(), m_held.end(), key) != m_held.end();
}

} // namespace vask
