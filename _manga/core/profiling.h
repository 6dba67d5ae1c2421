// Process-wide profiling timers that stay silent until a debug or benchmark
// window switches them on, and the start-up trace log.
#pragma once

#include "_manga/core/wstring.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace vask {

// Nonzero while this thread works aside from the operations the timers
// measure (CProfileMute).
inline thread_local int t_profileMuted = 0;

// Keeps every profiling timer silent on this thread for its scope: work done
// beside the measured operations, such as a brush's sample stroke drawn on
// the window thread while a canvas thread draws the same engine code, adds
// nothing to their totals and writes no slot the other thread owns. Nests.
class CProfileMute {
public:
    CProfileMute() { ++t_profileMuted; }
    ~CProfileMute() { --t_profileMuted; }
    CProfileMute(const CProfileMute&) = delete;
    CProfileMute& operator=(const CProfileMute&) = delete;
};

// 91 measuring slots, each adding up milliseconds and fine counter ticks (or,
// with Count, events). Slots outside 0..90 are ignored and read as 0. Not
// locked: a slot belongs to the thread that runs the measured operation.
class CProfileTimer {
public:
    static constexpr int kSlotCount = 91;

    // Constant-initialised, so the global table is ready before any code runs.
    constexpr CProfileTimer()
        : m_enabled(0), m_startMs{}, m_totalMs{}, m_startTicks{}, m_totalTicks{}
    {
    }

    bool IsEnabled() const { return m_enabled != 0; }
    void SetEnabled(bool on) { m_enabled = on ? 1 : 0; }

    // Inline, so that a silent timer costs a test and a branch at each call.
    void Start(int slot)
    {
        if (m_enabled != 0 && t_profileMuted == 0)
            StartSlot(slot);
    }
    // Adds the time since the slot's last Start.
    void Stop(int slot)
    {
        if (m_enabled != 0 && t_profileMuted == 0)
            StopSlot(slot);
    }
    // Adds 1 to both totals.
    void Count(int slot)
    {
        if (m_enabled != 0 && t_profileMuted == 0)
            CountSlot(slot);
    }

    int GetTime(int slot) const;
    uint64_t GetTicks(int slot) const;

    void ResetAll();
    // The groups that one report prints and resets together.
    void ResetGroup0() { ResetRange(0, 10); }
    void ResetGroup1() { ResetRange(11, 15); }
    void ResetGroup2() { ResetRange(16, 22); }
    void ResetGroup3() { ResetRange(23, 33); }
    void ResetGroup4() { ResetRange(34, 38); }
    void ResetGroup5() { ResetRange(39, 40); }
    void ResetGroup6() { ResetRange(41, 43); }
    void ResetGroup7() { ResetRange(44, 52); }
    void ResetGroup8() { ResetRange(53, 59); }
    void ResetGroup9() { ResetRange(60, 65); }
    void ResetGroup10() { ResetRange(66, 68); }
    void ResetGroup11() { ResetRange(69, 74); }
    void ResetGroup12() { ResetRange(75, 80); }
    void ResetGroup13() { ResetRange(81, 86); }
    void ResetGroup14() { ResetRange(87, 90); }

private:
    static bool IsSlot(int slot) { return slot >= 0 && slot < kSlotCount; }
    void StartSlot(int slot);
    void StopSlot(int slot);
    void CountSlot(int slot);
    void ResetRange(int first, int last);

    int m_enabled;
    int m_startMs[kSlotCount];
    int m_totalMs[kSlotCount];
    uint64_t m_startTicks[kSlotCount];
    uint64_t m_totalTicks[kSlotCount];
};

// 9 measuring slots for each of the 16 worker slots of the parallel-for; each
// task uses only its own row. Thread -1 (the calling thread) uses row 0;
// other threads outside 0..15 are ignored. Every calling thread shares row 0
// (the window thread's renders and a canvas thread's alike) and a report
// reads the totals while workers add to them, so each cell is an atomic
// word: two threads timing one cell at once blur its figure, never the
// program.
class CThreadProfileTimer {
public:
    static constexpr int kThreadCount = 16;
    static constexpr int kSlotCount = 9;

    // The one table is a global: zero before any code runs.
    CThreadProfileTimer() = default;

    void SetEnabled(bool on) { m_enabled.store(on ? 1 : 0, std::memory_order_relaxed); }

    void Start(int thread, int slot);
    void Stop(int thread, int slot);
    // The milliseconds of the slot summed over all threads.
    int GetTime(int slot) const;

    void ResetColumn(int slot);
    void ResetAll();

private:
    bool FindCell(int thread, int slot, int& row) const;

    std::atomic<int> m_enabled{0};
    std::atomic<int> m_startMs[kThreadCount][kSlotCount] = {};
    std::atomic<int> m_totalMs[kThreadCount][kSlotCount] = {};
    std::atomic<uint64_t> m_startTicks[kThreadCount][kSlotCount] = {};
    std::atomic<uint64_t> m_totalTicks[kThreadCount][kSlotCount] = {};
};

// Inline: the timer is constant-initialised, so reaching it needs no guard.
inline CProfileTimer& GetProfileTimer()
{
    static CProfileTimer timer;
    return timer;
}

// Runs step timed in the profiling slot.
template <class TStep>
void TimeStep(int slot, TStep step)
{
    CProfileTimer& timer = GetProfileTimer();
    timer.Start(slot);
    step();
    timer.Stop(slot);
}
CThreadProfileTimer& GetThreadProfileTimer();

// The start-up trace: a text file of indented "Begin: " and "End: " lines
// around each step. Until it is opened every trace call writes nothing. GUI
// thread only.
bool OpenTraceLog(const WString& path);
// The text and a line feed, flushed at once.
void WriteTraceLog(const std::string& text);
void TraceBegin(const std::string& name);
// Closes the newest open step.
void TraceEnd();

} // namespace vask
