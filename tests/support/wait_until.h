#pragma once
// Waits for a state another thread brings about: true as soon as the
// condition holds. The deadline only turns a hang into a failure; the
// tests decide by the state, never by the time taken.
#include <chrono>
#include <thread>

namespace vask {

template <class TCondition>
bool WaitUntil(TCondition condition, std::chrono::seconds deadline = std::chrono::seconds(120))
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

} // namespace vask
