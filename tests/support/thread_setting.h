#pragma once
// Runs a test section with a given worker-thread count (1: multi-threading
// off) and restores both settings when it ends.
#include "_manga/core/parallel.h"

namespace vask {

class CThreadSetting {
public:
    explicit CThreadSetting(int threads) : m_threads(GetThreadCount()), m_multi(IsMultiThread())
    {
        SetMultiThread(threads > 1);
        SetThreadCount(threads);
    }
    ~CThreadSetting()
    {
        SetThreadCount(m_threads);
        SetMultiThread(m_multi);
    }
    CThreadSetting(const CThreadSetting&) = delete;
    CThreadSetting& operator=(const CThreadSetting&) = delete;

private:
    int m_threads;
    bool m_multi;
};

} // namespace vask
