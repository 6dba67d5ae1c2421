#pragma once
// A script clock for a test: every reading of the brush-script limits moves
// it on by a fixed step, so that a script's time passes by what it does and
// not by the speed of the machine. Put in while the object lives.
#include "_manga/brush/script_sandbox.h"
#include "_manga/brush/script_time_limit.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace vask {

class CSteppingScriptClock {
public:
    explicit CSteppingScriptClock(int64_t stepMs)
    {
        s_stepNs = stepMs * 1000000;
        s_nowNs = 0;
        SetScriptClock(Read);
    }
    ~CSteppingScriptClock() { SetScriptClock(nullptr); }
    CSteppingScriptClock(const CSteppingScriptClock&) = delete;
    CSteppingScriptClock& operator=(const CSteppingScriptClock&) = delete;

    // The script time passed since the clock was put in.
    int64_t GetElapsedMs() const { return s_nowNs.load() / 1000000; }
    // The budget of one stroke at the standard time limit.
    static int64_t GetBudgetMs()
    {
        return static_cast<int64_t>(CBrushScriptLimits::kTimeLimitMs) * CBrushScriptLimits::kBudgetLimits;
    }

    // A script whose "main" counts its runs in "runs", sets the pixel (runs, 5)
    // and spins for two deadline checks: well under the time limit at a step
    // of 100 ms.
    static std::string SpinningMain()
    {
        return "runs = 0\n"
               "function main(x, y, p)\n"
               "  runs = runs + 1\n"
               "  bs_pixel_set(runs, 5, 0, 0, 0, 255)\n"
               "  for i = 1, " +
               std::to_string(2 * CBrushScriptLimits::kHookInstructions) +
               " do end\n"
               "end\n";
    }

private:
    static int64_t Read() { return s_nowNs.fetch_add(s_stepNs) + s_stepNs; }

    static inline std::atomic<int64_t> s_nowNs{0};
    static inline std::atomic<int64_t> s_stepNs{0};
};

} // namespace vask
