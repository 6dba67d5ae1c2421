/*
 * Sums heap use by string and vector capacity, since reserved but unused room takes memory too,
 * plus the struct's own size.
 */
#include "_manga/document/doc_values.h"

namespace vask {

uint64_t TDocValues::GetMemoryUsage() const
{
    uint64_t bytes = sizeof(TDocValues) + name.capacity() * sizeof(char16_t) + guides.capacity() * sizeof(TGuide) +
                     savedSnaps.capacity() * sizeof(TSavedSnap);
    for (const TSavedSnap& snap : savedSnaps)
        bytes += snap.m_name.capacity() * sizeof(char16_t) + snap.m_curve.capacity() * sizeof(TPointD);
    return bytes;
}

} // namespace vask
