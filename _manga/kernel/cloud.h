// The cloud and sand generators: the work rectangle of a filter context is
// filled with a random, smoothly varying pattern from the background colour
// (the pattern's lowest value) to the foreground colour (its highest), painted
// into a 32-bit or 8-bit tiled layer image through the selection. Two
// generators: gradient noise (TCloudParam) and a lattice of random values
// interpolated over several levels (TCloudLatticeParam); the cloud settings
// give soft blotches, the sand settings fine grain.
//
// The work rectangle is used as it is (pixels outside the image are skipped)
// and the pattern is anchored at its top-left corner. Each call seeds the
// engine's generator with m_seed and draws on the calling thread.
//
// Writes per pixel: without a mask the colour is stored (32 bits with protect
// alpha: blended at 255 only where the pixel is not transparent, its alpha
// kept); with a mask it is blended at the selection value (32 bits with
// protect alpha keeps the pixel's alpha: the gradient-noise generator skips
// transparent pixels, the lattice generator recolours them as well). 8-bit
// images ignore protect alpha. The 8-bit forms take the low bytes of the two
// values.
#pragma once

#include "_manga/kernel/filter_context.h"
#include "_manga/image/image_tile.h"
#include "_manga/pixel/pixel.h"

#include <cstdint>

namespace vask {

// Settings of the gradient-noise generator.
struct TCloudParam {
    int32_t m_octaves;
    double m_persistence;
    uint32_t m_seed;
    bool m_protectAlpha;

    // 6 octaves, persistence 0.6, seed 0, protect alpha off.
    TCloudParam();
    // 6 octaves, persistence 0.6.
    void SetCloud();
    // 8 octaves, persistence 1.
    void SetSand();
};

// Settings of the lattice generator.
struct TCloudLatticeParam {
    int32_t m_seed;
    bool m_bicubic;
    bool m_protectAlpha;
    float m_persistence;
    int32_t m_octaves;

    // Seed 0, bilinear, protect alpha off, persistence 0.5, 6 octaves.
    TCloudLatticeParam();
    // Persistence 0.5, 6 octaves.
    void SetCloud();
    // Persistence 1, 8 octaves.
    void SetSand();
};

// False (nothing changed) when a side of the work rectangle is 0 or less or
// the work buffer cannot be allocated; else true.
bool FilterCloud32(const TFilterContext& ctx, CImageTile32& image, TPixel32 fore, TPixel32 back,
                   const TCloudParam& param);
bool FilterCloud8(const TFilterContext& ctx, CImageTile8& image, uint32_t fore, uint32_t back,
                  const TCloudParam& param);
// The same; a lattice image that cannot be allocated also gives false.
bool FilterCloudLattice32(const TFilterContext& ctx, CImageTile32& image, TPixel32 fore, TPixel32 back,
                          const TCloudLatticeParam& param);
bool FilterCloudLattice8(const TFilterContext& ctx, CImageTile8& image, uint32_t fore, uint32_t back,
                         const TCloudLatticeParam& param);

// The lattice size the first level is based on, for a power of two n: 512
// from 512 up, 128 below 256, else 256.
int32_t CloudLatticeBaseSize(int32_t n);

} // namespace vask
