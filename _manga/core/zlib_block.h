// Deflating and inflating whole memory blocks as bare zlib streams: the
// stream carries no length prefix, whoever stores it records the inflated size.
#pragma once

#include <cstdint>

namespace vask {

class CStringBuffer;

// The most bytes one byte of a zlib stream inflates to: readers refuse data
// that could never fill what a header claims before sizing anything by it.
constexpr int64_t kZlibMaxRatio = 1032;

// Deflates length bytes at the default level (6). compressedLength always receives
// the full stream length; the bytes are copied to destination only when they fit
// capacity (true), otherwise destination is untouched (false). Zero bytes give
// an empty stream.
bool CompressZlib(const void* source, int length, void* destination, int& compressedLength, int capacity);

// Inflates a bare zlib stream into at most capacity bytes. True when the
// stream is sound and fits capacity (copied to destination, inflatedLength its
// length); false for a damaged or truncated stream (inflatedLength 0) or one
// too large, which is told as soon as the output would pass the capacity,
// without inflating the rest (inflatedLength capacity + 1, INT_MAX at most).
// The destination is untouched on false. An empty source is the empty block.
// Bytes after the end of the stream are ignored.
bool UncompressZlib(const void* source, int length, void* destination, int& inflatedLength, int capacity);

// UncompressZlib straight into destination, without its scratch block: the
// same answers, but after false the destination's first capacity bytes are
// undefined, and after true so are those past the inflated length (the
// inflater copies ahead while input remains, such as bytes after the end of
// the stream). For destinations that are cheap to restore, such as a tile
// that was absent.
bool UncompressZlibInto(const void* source, int length, void* destination, int& inflatedLength, int capacity);

// Inflates a bare zlib stream of unknown inflated size and appends the bytes to
// buffer; true when at least one byte came out, else the buffer is unchanged.
bool UncompressZlibToBuffer(const void* source, int length, CStringBuffer& buffer);

} // namespace vask
