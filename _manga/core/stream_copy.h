// Copies whose stores go past the caches: for pixels written once and not
// read again soon (a frame larger than the caches), so that the written
// lines are neither fetched before they are overwritten nor crowd out what
// the work still reads.
#pragma once

#include <cstddef>

namespace vask {

// Copies bytes bytes. The 64-byte lines of dst the copy covers whole are
// stored past the caches; a partly covered line at either end is written
// through the caches (its other bytes may be another thread's). The stores
// are ordered only by FinishStreaming.
void CopyStreaming(void* dst, const void* src, size_t bytes);
// Orders the streaming stores made so far before every later store of the
// thread, so that a thread that synchronises with it afterwards sees them.
void FinishStreaming();

} // namespace vask
