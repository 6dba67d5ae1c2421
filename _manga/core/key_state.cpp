#include "_manga/core/key_state.h"

#include "_manga/core/lexical.h"
#include "_manga/core/timing.h"

#include "platform/key_state_qt.h"

#include <algorithm>

namespace vask {

namespace {

// The keys IsNoKeyDown scans besides letters and digits.
const int kScannedKeys[] = {8, 9, 12, 13, 16, 17, 18, 27, 29, 32, 33, 34, 37, 38, 39, 40, 45, 46, 107, 109};
constexpr int kVkF1 = 112;
constexpr int kVkF10 = 121;

uint32_t ClockMs()
{
    return static_cast<uint32_t>(GetTimeMs());
}

bool Contains(const std::vector<int>& keys, int key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

} // namespace

bool IsKeyDown(int virtualKey)
{
    return IsVirtualKeyHeld(virtualKey);
}

bool IsNoKeyDown()
{
    for (int key = 'A'; key <= 'Z'; ++key) {
        if (IsKeyDown(key))
            return false;
    }
    for (int key = '0'; key <= '9'; ++key) {
        if (IsKeyDown(key))
            return false;
    }
    for (int key = kVkF1; key <= kVkF10; ++key) {
        if (IsKeyDown(key))
            return false;
    }
    for (int key : kScannedKeys) {
        if (IsKeyDown(key))
            return false;
    }
    return true;
}

CKeyState::CKeyState(TClock clock)
    : m_clock(clock ? clock : ClockMs)
{
}

void CKeyState::SetClock(TClock clock)
{
    m_clock = clock ? clock : ClockMs;
}

bool CKeyState::KeyDown(int key)
{
    if (IsHeld(key))
        return false;
    std::vector<int> held = GetHeld();
    held.push_back(key);
    Record(key, true, held);
    return true;
}

bool CKeyState::KeyUp(int key)
{
    if (!IsHeld(key))
        return false;
    std::vector<int> held = GetHeld();
    held.erase(std::find(held.begin(), held.end(), key));
    Record(key, false, held);
    return true;
}

void CKeyState::Clear()
{
    m_pos = 0;
    for (std::vector<int>& held : m_held)
        held.clear();
}

bool CKeyState::IsNoKeyHeld() const
{
    return GetHeld().empty();
}

bool CKeyState::IsHeldSet(const std::vector<int>& keys) const
{
    const std::vector<int>& held = GetHeld();
    if (held.size() != keys.size())
        return false;
    return std::all_of(held.begin(), held.end(), [&keys](int key) { return Contains(keys, key); });
}

bool CKeyState::IsHeldOnly(int key) const
{
    return IsHeldSet({key});
}

bool CKeyState::WasTapped(int key, uint32_t& duration) const
{
    const TKeyEvent& release = m_events[NewestSlot(1)];
    const TKeyEvent& press = m_events[NewestSlot(2)];
    if (release.m_key != key || release.m_down || press.m_key != key || !press.m_down)
        return false;
    duration = release.m_time - press.m_time;
    return true;
}

bool CKeyState::IsHeld(int key) const
{
    return Contains(GetHeld(), key);
}

void CKeyState::Record(int key, bool down, const std::vector<int>& held)
{
    m_events[m_pos] = TKeyEvent{key, down, m_clock()};
    m_held[m_pos] = held;
    m_pos = (m_pos + 1) % kSlotCount;
}

WString GetKeyName(int virtualKey)
{
    static const struct {
        int m_key;
        const char16_t* m_name;
    } kNames[] = {
        {8, u"BackSpace"}, {9, u"Tab"},       {13, u"Enter"},     {16, u"Shift"},  {17, u"Ctrl"},
        {18, u"Alt"},      {27, u"Esc"},      {29, u"\u7121\u5909\u63db"},         {32, u"Space"},
        {33, u"PageUp"},   {34, u"PageDown"}, {35, u"End"},       {36, u"Home"},   {37, u"Left"},
        {38, u"Up"},       {39, u"Right"},    {40, u"Down"},      {45, u"Insert"}, {46, u"Delete"},
        {107, u"+"},       {109, u"-"},
    };
    if (virtualKey >= 96 && virtualKey <= 105)
        return u"Num" + IntToWStr(virtualKey - 96);
    if (virtualKey >= 112 && virtualKey <= 135)
        return u"F" + IntToWStr(virtualKey - 111);
    for (const auto& entry : kNames) {
        if (entry.m_key == virtualKey)
            return entry.m_name;
    }
    return WString();
}

void NoOperation()
{
}

void KeyDownHook(int)
{
}

void KeyUpHook(int)
{
}

} // namespace vask
