// One image pyramid of a document's mipmap list: a 32-bit tiled image with
// its ten reduced levels and its position in the document.
#pragma once

#include "_manga/image/image_tile.h"
#include "_manga/image/tile_pyramid.h"

#include <cstdint>

namespace vask {

struct TMipmapPyramid {
    // The full-size image; first member, so a pointer to the pyramid is a
    // pointer to it.
    CImageTile32 m_image;
    // Entry 0 is m_image; entries 1..10 are owned and never null while the
    // pyramid lives, sized from m_image by the level rule (GetPyramidLevelSize).
    TTilePyramid m_levels;
    int32_t m_x;
    int32_t m_y;

    // An empty image with ten 1 x 1 levels, at (0, 0).
    TMipmapPyramid();
    ~TMipmapPyramid();
    TMipmapPyramid(const TMipmapPyramid&) = delete;
    TMipmapPyramid& operator=(const TMipmapPyramid&) = delete;

    void SetPosition(int32_t x, int32_t y);
    // This becomes a copy of the source's image and position; the levels are
    // rebuilt from the copied image, the source's levels are not read.
    void CopyFrom(const TMipmapPyramid& source);
    // The image's pixels ORed onto a cleared image of its size (fully
    // transparent 128-pixel row chunks allocate no tiles), then every level
    // rebuilt; the position is kept.
    void BuildFromImage(const CImage32& image);

private:
    // Sizes and empties levels 1..10, then reduces each from the one above.
    void RebuildLevels();
};

} // namespace vask
