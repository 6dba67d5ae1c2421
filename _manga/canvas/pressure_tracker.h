// Turns the pressure samples of one pen into presses, moves and releases: a
// sample above 0 while up presses, one not above 0 while down releases, all
// else moves.
#pragma once

#include <cstdint>

namespace vask {

class CPressureTracker {
public:
    enum : int32_t { kPress = 0, kMove = 1, kRelease = 2 };

    // Up again; the state stays.
    void Reset() { m_down = false; }
    // A pressure that is not a number counts as not above 0.
    void Update(double pressure);
    int32_t GetState() const { return m_state; }
    bool IsDown() const { return m_down; }

private:
    bool m_down = false;
    int32_t m_state = kMove;
};

} // namespace vask
