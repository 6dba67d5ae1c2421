// Freed pixel blocks of the tile sizes, kept for the next tile.
//
// A 128 x 128 tile of 8, 16, 32 or 64 bits is 16, 32, 64 or 128 KiB; the C
// heap hands blocks of that size back to the system when they are freed (the
// largest are mapped one by one), so every new tile would fault its pages in
// afresh. Released blocks of those sizes wait here instead, up to
// kImageBlockPoolBytes in all; beyond that they go back to the heap. The
// pooled blocks are plain heap blocks: whoever takes one may free it.
// Thread-safe.
#pragma once

#include <cstddef>

namespace vask {

constexpr size_t kImageBlockPoolBytes = size_t(32) << 20;

// A pooled block of exactly bytes bytes (contents undefined), or null.
void* TakePooledImageBlock(size_t bytes);
// Keeps a heap block of bytes bytes for reuse, or frees it; null is ignored.
void ReleaseImageBlock(void* block, size_t bytes);
// Bytes waiting in the pool.
size_t GetPooledImageBytes();

} // namespace vask
