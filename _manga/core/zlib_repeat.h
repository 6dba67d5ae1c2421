// Zlib streams of one unit of bytes repeated, made without a buffer of the
// repetition: flat image tiles are whole tiles of one row.
#pragma once

namespace vask {

// Deflates count copies of the unitLength bytes at unit, as CompressZlib
// would deflate their concatenation (a sound zlib stream of them, copied to
// destination when it fits capacity). False, compressedLength 0, when the
// repetition cannot be coded so (sizes out of range, no memory, a full
// destination): the caller then deflates the whole block.
bool CompressZlibRepeated(const void* unit, int unitLength, int count, void* destination, int& compressedLength,
                          int capacity);

} // namespace vask
