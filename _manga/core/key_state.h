// Held keys and key taps for the canvas tools, and the display names of keys.
// Key codes are virtual-key codes (8 Backspace, 16 Shift, 17 Ctrl, 18 Alt,
// 29 no-conversion, 32 Space, 'A'..'Z', '0'..'9', 112.. F1.., ...).
#pragma once

#include "_manga/core/wstring.h"

#include <cstdint>
#include <vector>

namespace vask {

// True while the key is held, asked from the system at this moment.
bool IsKeyDown(int virtualKey);
// True when none of the letters, digits, editing keys, modifiers, arrows,
// numeric + and -, no-conversion, Page Up, Page Down or F1..F10 is held.
bool IsNoKeyDown();

// One key press or release of a CKeyState history.
struct TKeyEvent {
    int m_key = 0;
    bool m_down = false;
    uint32_t m_time = 0;  // low 32 bits of GetTimeMs
};

// A ring of the newest 64 key events, each with the keys held after it, fed
// from the key events of a canvas.
class CKeyState {
public:
    static constexpr int kSlotCount = 64;
    // The millisecond clock that stamps the events.
    typedef uint32_t (*TClock)();

    // Stamps events with GetTimeMs unless another clock is given.
    explicit CKeyState(TClock clock = nullptr);
    // Stamps the following events with another clock (null: GetTimeMs).
    void SetClock(TClock clock);

    // False (nothing recorded) for a key that is already held: auto-repeat.
    bool KeyDown(int key);
    // False (nothing recorded) for a key that is not held.
    bool KeyUp(int key);
    // Forgets every held key; the events stay.
    void Clear();

    bool IsNoKeyHeld() const;
    // The held keys are exactly the given ones, in any order.
    bool IsHeldSet(const std::vector<int>& keys) const;
    bool IsHeldOnly(int key) const;
    // True when the newest event released key and the one before pressed it;
    // the time between them is then written to duration (milliseconds).
    bool WasTapped(int key, uint32_t& duration) const;

    int GetPos() const { return m_pos; }
    // slot 0..63
    const TKeyEvent& GetEvent(int slot) const { return m_events[slot]; }
    // The keys held after the newest event, in the order they were pressed.
    const std::vector<int>& GetHeld() const { return m_held[NewestSlot(1)]; }

private:
    int NewestSlot(int age) const { return (m_pos - age + kSlotCount) % kSlotCount; }
    bool IsHeld(int key) const;
    void Record(int key, bool down, const std::vector<int>& held);

    TClock m_clock;
    int m_pos = 0;
    std::vector<int> m_held[kSlotCount];
    TKeyEvent m_events[kSlotCount];
};

// The display name of a key for the hint of held keys; empty for letters,
// digits and keys without a name.
WString GetKeyName(int virtualKey);

// Hooks of the main window's key events and activation changes. The key state
// is always read from the system or a CKeyState, so they do nothing.
void NoOperation();
void KeyDownHook(int key);
void KeyUpHook(int key);

} // namespace vask
