/*
 * Adds up elapsed time in numbered slots and writes an indented trace of nested steps. Both timers
 * note a start in milliseconds and in fine counter ticks, and add the difference to the slot's
 * totals on stop. The single-table timer is reached through inline checks in the header, while the
 * per-thread one makes its checks in FindCell and sums its rows when read. The trace log is one
 * global object behind the free functions at the end, and stays silent until a file has been
 * opened.
 */
#include "_manga/core/profiling.h"

#include "_manga/core/file.h"
#include "_manga/core/timing.h"

#include <cstdio>
#include <vector>

namespace vask {

namespace {

int NowMs()
{
    return static_cast<int>(static_cast<uint32_t>(GetTimeMs()));
}

// Milliseconds since start, right across a wrap of the 32-bit clock value.
int ElapsedSince(int startMs)
{
    return static_cast<int>(ElapsedMs(static_cast<uint32_t>(startMs), static_cast<uint32_t>(NowMs())));
}

// Totals wrap around like the 32-bit clock instead of overflowing.
int AddWrapping(int total, int amount)
{
    // Unsigned addition wraps by definition, whereas signed overflow would be undefined.
    return static_cast<int>(static_cast<uint32_t>(total) + static_cast<uint32_t>(amount));
}

CThreadProfileTimer g_threadProfileTimer;

// Keeps the names of the open steps as a stack; its depth sets the indent, two spaces a level.
class CTraceLog {
public:
    bool Open(const WString& path)
    {
        // Reopening drops the steps of the earlier log, so the new file starts without indent. If
        // opening fails, m_open is false and later calls write nothing.
        m_file.Close();
        m_steps.clear();
        m_open = m_file.OpenWrite(path);
        return m_open;
    }

    void WriteLine(const std::string& text)
    {
        if (!m_open)
            return;
        const std::string line = text + "\n";
        m_file.Write(line.data(), static_cast<int>(line.size()));
        // Flushing each line keeps the trace complete up to the last step if the program dies.
        std::fflush(m_file.GetHandle());
    }

    void Begin(const std::string& name)
    {
        if (!m_open)
            return;
        // Written before the push, just as End pops before writing, so both lines of a step get
        // the same indent.
        WriteLine(Indent() + "Begin: " + name);
        m_steps.push_back(name);
    }

    void End()
    {
        // An End without an open step is ignored, for instance when its Begin came before the log
        // was opened.
        if (!m_open || m_steps.empty())
            return;
        const std::string name = m_steps.back();
        m_steps.pop_back();
        WriteLine(Indent() + "End: " + name);
    }

private:
    std::string Indent() const { return std::string(2 * m_steps.size(), ' '); }

    CFile m_file;
    bool m_open = false;
    std::vector<std::string> m_steps;
};

CTraceLog g_traceLog;

} // namespace

void CProfileTimer::StartSlot(int slot)
{
    if (!IsSlot(slot))
        return;
    // A new start overwrites the old one, so a slot cannot be nested within itself.
    m_startMs[slot] = NowMs();
    m_startTicks[slot] = GetPerfCounter();
}

void CProfileTimer::StopSlot(int slot)
{
    if (!IsSlot(slot))
        return;
    // The start stays in place, so each Start needs just one Stop; another would add the same span
    // again.
    m_totalMs[slot] = AddWrapping(m_totalMs[slot], ElapsedSince(m_startMs[slot]));
    m_totalTicks[slot] += GetPerfCounter() - m_startTicks[slot];
}

void CProfileTimer::CountSlot(int slot)
{
    if (!IsSlot(slot))
        return;
    m_totalMs[slot] = AddWrapping(m_totalMs[slot], 1);
    m_totalTicks[slot] += 1;
}

int CProfileTimer::GetTime(int slot) const
{
    return IsSlot(slot) ? m_totalMs[slot] : 0;
}

uint64_t CProfileTimer::GetTicks(int slot) const
{
    return IsSlot(slot) ? m_totalTicks[slot] : 0;
}

void CProfileTimer::ResetAll()
{
    ResetRange(0, kSlotCount - 1);
}

// Does not check its bounds: the callers pass constants within 0..90. Start values are kept, so a
// measurement running across a reset still adds its whole span.
void CProfileTimer::ResetRange(int first, int last)
{
    for (int slot = first; slot <= last; ++slot) {
        m_totalMs[slot] = 0;
        m_totalTicks[slot] = 0;
    }
}

// Sets row only on success. Any negative thread number lands in row 0. Switching the timer off
// between Start and Stop drops that measurement.
bool CThreadProfileTimer::FindCell(int thread, int slot, int& row) const
{
    if (m_enabled.load(std::memory_order_relaxed) == 0 || t_profileMuted != 0 || slot < 0 || slot >= kSlotCount ||
        thread >= kThreadCount)
        return false;
    row = thread < 0 ? 0 : thread;
    return true;
}

void CThreadProfileTimer::Start(int thread, int slot)
{
    int row = 0;
    if (!FindCell(thread, slot, row))
        return;
    // Relaxed order is enough, as the cells are independent figures and no other data is published
    // through them.
    m_startMs[row][slot].store(NowMs(), std::memory_order_relaxed);
    m_startTicks[row][slot].store(GetPerfCounter(), std::memory_order_relaxed);
}

void CThreadProfileTimer::Stop(int thread, int slot)
{
    int row = 0;
    if (!FindCell(thread, slot, row))
        return;
    const int elapsed = ElapsedSince(m_startMs[row][slot].load(std::memory_order_relaxed));
    m_totalMs[row][slot].store(AddWrapping(m_totalMs[row][slot].load(std::memory_order_relaxed), elapsed),
                               std::memory_order_relaxed);
    m_totalTicks[row][slot].fetch_add(GetPerfCounter() - m_startTicks[row][slot].load(std::memory_order_relaxed),
                                      std::memory_order_relaxed);
}

// Reads even while the timer is off. Rows that ran in parallel are added, so four workers of 10 ms
// each give 40.
int CThreadProfileTimer::GetTime(int slot) const
{
    if (slot < 0 || slot >= kSlotCount)
        return 0;
    int total = 0;
    for (int row = 0; row < kThreadCount; ++row)
        total = AddWrapping(total, m_totalMs[row][slot].load(std::memory_order_relaxed));
    return total;
}

void CThreadProfileTimer::ResetColumn(int slot)
{
    if (slot < 0 || slot >= kSlotCount)
        return;
    for (int row = 0; row < kThreadCount; ++row) {
        m_totalMs[row][slot].store(0, std::memory_order_relaxed);
        m_totalTicks[row][slot].store(0, std::memory_order_relaxed);
    }
}

void CThreadProfileTimer::ResetAll()
{
    for (int slot = 0; slot < kSlotCount; ++slot)
        ResetColumn(slot);
}

CThreadProfileTimer& GetThreadProfileTimer()
{
    return g_threadProfileTimer;
}

bool OpenTraceLog(const WString& path)
{
    return g_traceLog.Open(path);
}

void WriteTraceLog(const std::string& text)
{
    g_traceLog.WriteLine(text);
}

void TraceBegin(const std::string& name)
{
    g_traceLog.Begin(name);
}

void TraceEnd()
{
    g_traceLog.End();
}

} // namespace vask
