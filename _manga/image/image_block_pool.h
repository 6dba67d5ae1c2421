// Freed pixel blocks of the tile sizes, kept for the next tile.
//
// A 128 x 128 tile of 8, 16, 32 or 64 bits is 16, 32, 64 or 128 KiB; the C
// heap hands blocks of that size back to the system when they are freed (the
// largest are mapped one by one), so every new tile would fault its pages in
// afresh. Released blocks of those sizes wait here instead, up to
// kImageBlockPoolBytes in all; a block released into a full pool goes in
// all the same and the oldest waiting blocks, of any size, go back to the
// heap, so that the pool holds the sizes in use now. The pooled blocks are
// plain heap blocks: whoever takes one may free it.
// A block that enters a pool with room for it is cleared to zero then, so
// that a new tile of value 0 (the common case) needs no clearing in the
// event that creates it; tiles are released where a stroke or an edit
// starts afresh, away from the pen's events. A block that enters a full pool
// is not: it comes with hundreds of others (a document closed, a layer's
// tiles let go by an undo) that push each other out again, and it is
// cleared only if it is taken for a tile that needs it. Thread-safe.
#pragma once

#include <cstddef>

namespace vask {

constexpr size_t kImageBlockPoolBytes = size_t(32) << 20;

// A pooled block of exactly bytes bytes, every byte 0 when zeroed (else
// holding anything), or null.
void* TakePooledImageBlock(size_t bytes, bool zeroed);
// Keeps a heap block of a pooled size for reuse, cleared when the pool has
// room for it, else freeing the oldest waiting blocks to make room; frees a
// block of any other size; null is ignored.
void ReleaseImageBlock(void* block, size_t bytes);
// Bytes waiting in the pool.
size_t GetPooledImageBytes();

} // namespace vask
