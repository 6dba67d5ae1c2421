// Exact held-key questions for the tools (Ctrl with Shift is not Ctrl).
//
// The keys change on the GUI thread while the canvas event thread asks on
// every pointer event, so the queries never read the key history itself:
// the edit context publishes a copy of the held keys after every change
// (Publish), and the queries read that copy under a small lock.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <vector>

namespace vask {

class CKeyState;
class CToolState;

// Virtual-key numbers the tools ask about.
enum : int {
    kKeyShift = 16,
    kKeyCtrl = 17,
    kKeyAlt = 18,
    kKeyEsc = 27,
    kKeyNonConvert = 29,
    kKeySpace = 32,
    kKeyA = 65,
    kKeyZ = 90,
};

class CKeyQuery {
public:
    // The history is not owned; nothing is held until the first Publish.
    explicit CKeyQuery(const CKeyState* keys) : m_keys(keys) {}

    // Copies the history's held keys for the queries (the thread that
    // changes the history calls it after every change).
    void Publish();

    // ---- with the tool state's modifier emulation (tool may be null: none) ----
    // Exactly Shift, or emulation 1.
    bool IsShift(const CToolState* tool) const;
    // Exactly Ctrl, or emulation 2.
    bool IsCtrl(const CToolState* tool) const;
    // Exactly Shift+Ctrl, or emulation 3.
    bool IsShiftCtrl(const CToolState* tool) const;
    // No key, or one of the three above.
    bool IsSelectionModifierOnly(const CToolState* tool) const;
    // None of the three above.
    bool IsNoSelectionModifier(const CToolState* tool) const;

    // ---- exact sets of held keys ----
    bool IsNoKeyHeld() const;
    bool IsNoneOrShift() const;
    bool IsSpace() const;
    bool IsAlt() const;
    bool IsShiftKey() const;
    bool IsCtrlKey() const;
    bool IsZ() const;
    bool IsA() const;
    // Non-convert, Space+Shift or Space+Alt.
    bool IsRotateCombo() const;
    bool IsAltShift() const;
    bool IsSpaceCtrl() const;
    bool IsSpaceCtrlAlt() const;
    bool IsAltCtrl() const;
    // Esc is down now, asked from the system rather than the history.
    bool IsEscDown() const;

private:
    bool IsHeldOnly(int key) const;
    bool IsHeldSet(std::initializer_list<int> keys) const;
    static uint32_t Emulation(const CToolState* tool);

    const CKeyState* m_keys;
    mutable std::mutex m_mutex;
    std::vector<int> m_held;
};

} // namespace vask
