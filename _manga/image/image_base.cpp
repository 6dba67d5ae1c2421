/*
 * Obtains and returns the pixel memory of images and keeps their geometry in step with it.
 * AllocatePixels computes the byte count, asks ImageMalloc or ImageMallocZeroed for a block and
 * only then sets the geometry; FreePixels hands the block to the pool. Blocks come from an
 * installed allocator if there is one, else from the pool, else from the C heap. A failed
 * allocation sets a process-wide flag and leaves the image as a single pixel stored inside the
 * object.
 */
#include "_manga/image/image.h"

#include "_manga/image/blit_clip.h"
#include "_manga/image/image_block_pool.h"
#include "_manga/core/maths.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace vask {

namespace {

// Written from worker threads that allocate tiles and row buffers.
std::atomic<bool> g_imageAllocFailed{false};
// Null selects the pool and the C heap. Blocks from an installed allocator are still released
// through ReleaseImageBlock, so they must be ones that std::free accepts.
std::atomic<TImageAllocator> g_imageAllocator{nullptr};

void NoteImageAllocFailure()
{
    // Relaxed order is enough because the flag publishes no other data. Once set, it stays set.
    g_imageAllocFailed.store(true, std::memory_order_relaxed);
}

// Stride and byte count of a w x h image; false when they do not fit (the
// stride is a signed 32-bit field).
bool GetImageBytes(int32_t w, int32_t h, int32_t bitsPerPixel, size_t& stride, size_t& bytes)
{
    // Rounds up to whole bytes, so a 1-bit row of 10 pixels takes (10 + 7) / 8 = 2. The operands
    // are widened first so that the product is not formed in 32 bits.
    stride = (static_cast<size_t>(w) * static_cast<size_t>(bitsPerPixel) + 7) / 8;
    if (stride > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        return false;
    return !__builtin_mul_overflow(stride, static_cast<size_t>(h), &bytes);
}

} // namespace

void* ImageMalloc(size_t size)
{
    const TImageAllocator allocator = g_imageAllocator.load(std::memory_order_relaxed);
    void* block = nullptr;
    if (allocator != nullptr) {
        block = allocator(size);
    } else {
        block = TakePooledImageBlock(size, false);
        if (block == nullptr)
            block = std::malloc(size);
    }
    if (block == nullptr)
        NoteImageAllocFailure();
    return block;
}

void* ImageMallocZeroed(size_t size)
{
    const TImageAllocator allocator = g_imageAllocator.load(std::memory_order_relaxed);
    void* block = nullptr;
    if (allocator != nullptr) {
        block = allocator(size);
        // An installed allocator promises nothing about the contents, so the block is cleared
        // here; the pool and calloc deliver zeroed memory themselves.
        if (block != nullptr)
            std::memset(block, 0, size);
    } else {
        block = TakePooledImageBlock(size, true);
        if (block == nullptr)
            block = std::calloc(1, size);
    }
    if (block == nullptr)
        NoteImageAllocFailure();
    return block;
}

bool ImageAllocFailed()
{
    return g_imageAllocFailed.load(std::memory_order_relaxed);
}

void SetImageAllocator(TImageAllocator allocator)
{
    g_imageAllocator.store(allocator, std::memory_order_relaxed);
}

void ClampToPositiveSize(int32_t& w, int32_t& h)
{
    if (w <= 0)
        w = 1;
    if (h <= 0)
        h = 1;
}

CImageBase::CImageBase()
    : m_width(0), m_height(0), m_stride(0), m_isPow2(false), m_pixels(nullptr), m_inlinePixel{}
{
}

// Ignores whether the size fits, so callers must have established that, as AllocatePixels does. It
// touches no pixel memory.
void CImageBase::SetGeometry(int32_t w, int32_t h, int32_t bitsPerPixel)
{
    size_t stride = 0;
    size_t bytes = 0;
    GetImageBytes(w, h, bitsPerPixel, stride, bytes);
    m_width = w;
    m_height = h;
    m_stride = static_cast<int32_t>(stride);
    // Both sides must be powers of two, since PixelWrapOf masks both coordinates on this one flag.
    m_isPow2 = IsPowerOfTwo(static_cast<uint32_t>(w)) && IsPowerOfTwo(static_cast<uint32_t>(h));
}

bool CImageBase::IntersectsRect(int32_t x, int32_t y, int32_t w, int32_t h) const
{
    TRect rect(x, y, w, h);
    return ClipRectToSize(m_width, m_height, rect);
}

// Column offsets are scaled by stride / width, which serves any pixel depth. The rectangle is not
// clipped here, so x and y must not be negative.
void CImageBase::PrefetchRectForWrite(int32_t x, int32_t y, int32_t w, int32_t h) const
{
    constexpr size_t kLine = 64;
    if (w <= 0 || h <= 0 || m_width <= 0)
        return;
    const size_t stride = static_cast<size_t>(m_stride);
    const size_t width = static_cast<size_t>(m_width);
    // The bytes of columns x .. x + w - 1 in each row, from the line holding the first.
    const size_t first = static_cast<size_t>(x) * stride / width / kLine * kLine;
    // Rounded up to include a partly covered last byte. For a 100-pixel row of 400 bytes, x = 20
    // and w = 10 give first = 64 and end = 120: one line.
    const size_t end = (static_cast<size_t>(x + w) * stride + width - 1) / width;
    const uint8_t* row = m_pixels + static_cast<size_t>(y) * stride;
    for (int32_t k = 0; k < h; ++k, row += stride) {
        for (size_t offset = first; offset < end; offset += kLine)
            __builtin_prefetch(row + offset, 1, 3);
    }
}

void CImageBase::FreePixels()
{
    // The inline pixel is part of the object and must not reach the heap. The size passed for a
    // real block follows from the geometry, so free before changing it.
    if (m_pixels != m_inlinePixel)
        ReleaseImageBlock(m_pixels, static_cast<size_t>(GetPixelBytes()));
    m_pixels = nullptr;
}

// Overwrites m_pixels without releasing it, so an earlier block has to be freed first. On failure
// the image is a valid 1 x 1, not the requested size; callers must check the result or the
// dimensions.
bool CImageBase::AllocatePixels(int32_t w, int32_t h, int32_t bitsPerPixel, bool zeroed)
{
    size_t stride = 0;
    size_t bytes = 0;
    void* block = nullptr;
    if (GetImageBytes(w, h, bitsPerPixel, stride, bytes))
        block = zeroed ? ImageMallocZeroed(bytes) : ImageMalloc(bytes);
    else
        NoteImageAllocFailure();
    if (block == nullptr) {
        m_pixels = m_inlinePixel;
        SetGeometry(1, 1, bitsPerPixel);
        return false;
    }
    m_pixels = static_cast<uint8_t*>(block);
    SetGeometry(w, h, bitsPerPixel);
    return true;
}

// Gives the byte that holds the pixel. At 1 bit per pixel, x = 13 lands in byte 1 of the row, and
// choosing the bit is left to the caller.
uint8_t* CImageBase::CheckedAddress(int32_t x, int32_t y, int32_t bitsPerPixel) const
{
    if (m_pixels == nullptr || !IsInside(x, y))
        return nullptr;
    return m_pixels + static_cast<size_t>(y) * static_cast<size_t>(m_stride) +
           ((static_cast<size_t>(x) * static_cast<size_t>(bitsPerPixel)) >> 3);
}

} // namespace vask
