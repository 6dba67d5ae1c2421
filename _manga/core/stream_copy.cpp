/*
 * Copies memory with SSE2 streaming stores where the target has them, and with plain memcpy
 * otherwise. FinishStreaming belongs after the last copy, before other threads are told that the
 * data is ready.
 */
#include "_manga/core/stream_copy.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vask {

namespace {

const size_t kLine = 64;

} // namespace

void CopyStreaming(void* dst, const void* src, size_t bytes)
{
    uint8_t* d = static_cast<uint8_t*>(dst);
    const uint8_t* s = static_cast<const uint8_t*>(src);
#if defined(__SSE2__)
    // Bytes up to the next line boundary: an address 48 past one gives 16, an aligned one 0. The
    // streaming stores below need an aligned destination, while the source may have any alignment.
    const size_t head = (kLine - (reinterpret_cast<uintptr_t>(d) & (kLine - 1))) & (kLine - 1);
    if (bytes < head + kLine) {
        std::memcpy(d, s, bytes);
        return;
    }
    std::memcpy(d, s, head);
    d += head;
    s += head;
    bytes -= head;
    for (; bytes >= kLine; bytes -= kLine, d += kLine, s += kLine) {
        const __m128i* from = reinterpret_cast<const __m128i*>(s);
        __m128i* to = reinterpret_cast<__m128i*>(d);
        _mm_stream_si128(to, _mm_loadu_si128(from));
        _mm_stream_si128(to + 1, _mm_loadu_si128(from + 1));
        _mm_stream_si128(to + 2, _mm_loadu_si128(from + 2));
        _mm_stream_si128(to + 3, _mm_loadu_si128(from + 3));
    }
#endif
    std::memcpy(d, s, bytes);
}

void FinishStreaming()
{
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

} // namespace vask
