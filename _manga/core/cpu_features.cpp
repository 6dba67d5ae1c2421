/*
 * The first query asks the processor for its vector instruction sets and keeps the answer in a
 * function-local static, which later queries read.
 */
#include "_manga/core/cpu_features.h"

namespace vask {

namespace {

struct TCpuFeatures {
    bool m_avx2 = false;
    bool m_fma = false;

    // Both flags stay false unless the build targets x86-64 with GCC-style builtins.
    TCpuFeatures()
    {
#if defined(__x86_64__) && defined(__GNUC__)
        __builtin_cpu_init();
        m_avx2 = __builtin_cpu_supports("avx2") != 0;
        m_fma = __builtin_cpu_supports("fma") != 0;
#endif
    }
};

const TCpuFeatures& Features()
{
    static const TCpuFeatures s_features;
    return s_features;
}

} // namespace

bool CpuHasAvx2()
{
    return Features().m_avx2;
}

bool CpuHasAvx2Fma()
{
    return Features().m_avx2 && Features().m_fma;
}

} // namespace vask
