// Deflating and inflating whole memory blocks as bare zlib streams: the
// stream carries no length prefix, whoever stores it records the inflated size.
#pragma once

namespace vask {

class CStringBuffer;

// Deflates length bytes at the default level. compressedLength always receives
// the full stream length; the bytes are copied to destination only when they fit
// capacity (true), otherwise destination is untouched (false). Zero bytes give
// an empty stream.
bool CompressZlib(const void* source, int length, void* destination, int& compressedLength, int capacity);

// Inflates a bare zlib stream; capacity doubles as the expected size.
// inflatedLength always receives the full inflated length. True when the stream
// is sound and fits capacity (copied to destination); false for a damaged or
// truncated stream (inflatedLength 0) or one too large (destination untouched).
// An empty source is the empty block.
bool UncompressZlib(const void* source, int length, void* destination, int& inflatedLength, int capacity);

// Inflates a bare zlib stream of unknown inflated size and appends the bytes to
// buffer; true when at least one byte came out, else the buffer is unchanged.
bool UncompressZlibToBuffer(const void* source, int length, CStringBuffer& buffer);

} // namespace vask
