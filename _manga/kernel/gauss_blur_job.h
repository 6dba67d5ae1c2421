// One Gaussian blur of an 8 or 32-bit tiled image packaged as a job that
// owns copies of the image and of the selection, so that the caller's
// images may change or go away between setting it up and running it.
//
// Order: construct, Init8 or Init32, Run (again to blur further),
// GetResult, destroy. GetResult hands the blurred image back with every
// uniform tile folded into a tile value.
#pragma once

#include "_manga/image/image_tile.h"

#include <cstdint>
#include <memory>

namespace vask {

class CGaussBlurJob {
public:
    CGaussBlurJob();
    ~CGaussBlurJob();
    CGaussBlurJob(const CGaussBlurJob&) = delete;
    CGaussBlurJob& operator=(const CGaussBlurJob&) = delete;

    // Copies the image, and the mask when it has an allocated tile (else no
    // selection); the offsets place the image in mask coordinates.
    void Init8(const CImageTile8* mask, int32_t ofsX, int32_t ofsY, const CImageTile8& image);
    void Init32(const CImageTile8* mask, int32_t ofsX, int32_t ofsY, const CImageTile32& image);
    void Run(double sigma);
    // Copies the held image into the destination of the job's depth and
    // optimises it; the other destination is not touched.
    void GetResult(CImageTile8& result8, CImageTile32& result32) const;

private:
    void SetMask(const CImageTile8* mask, int32_t ofsX, int32_t ofsY);

    int32_t m_ofsX;
    int32_t m_ofsY;
    int32_t m_depth;
    std::unique_ptr<CImageTile8> m_mask;
    CImageTile8 m_image8;
    CImageTile32 m_image32;
};

} // namespace vask
