// A 32-bit image whose buffer outlives smaller sizes: Resize keeps the block
// it holds whenever the new size fits in it and allocates only to grow, so
// that an image resized every frame (the canvas view's work image while the
// zoom changes) faults its pages in once. The pixels keep no meaning across
// a resize; the block is released with the image.
#pragma once

#include "_manga/image/image.h"

#include <cstdint>

namespace vask {

class CReusableImage32 : public CImage32 {
public:
    CReusableImage32(int32_t w, int32_t h);
    ~CReusableImage32() override;
    CReusableImage32(const CReusableImage32&) = delete;
    CReusableImage32& operator=(const CReusableImage32&) = delete;

    // Releases the block; the image is 0 x 0 until the next Resize.
    void Free() override;
    bool Resize(int32_t w, int32_t h) override;
    // Bytes of the block held (at least GetPixelBytes).
    uint64_t GetBlockBytes() const;

private:
    // Gives the image the geometry its block was allocated with, so that
    // freeing it releases the block's true size.
    void RestoreBlockGeometry();

    uint8_t* m_block = nullptr; // the buffer Resize allocated last; null for none
    int32_t m_blockW = 0;
    int32_t m_blockH = 0;
};

} // namespace vask
