/*
 * Keeps a 32-bit image together with its chain of halved copies. Both ways of filling the image
 * end in RebuildLevels, which must run after each change of the image, since the levels are
 * derived from it alone.
 */
#include "_manga/document/mipmap_pyramid.h"

#include "_manga/image/blt.h"
#include "_manga/image/image.h"
#include "_manga/image/reduce_tile8.h"

namespace vask {

TMipmapPyramid::TMipmapPyramid() : m_image(0, 0), m_x(0), m_y(0)
{
    // Level 0 points at the member image, so the destructor deletes from level 1 on.
    m_levels.m_levels[0] = &m_image;
    for (int32_t n = 1; n < TTilePyramid::kLevelCount; ++n)
        m_levels.m_levels[n] = new CImageTile32(1, 1);
}

TMipmapPyramid::~TMipmapPyramid()
{
    for (int32_t n = 1; n < TTilePyramid::kLevelCount; ++n)
        delete m_levels.GetLevel<CImageTile32>(n);
}

void TMipmapPyramid::SetPosition(int32_t x, int32_t y)
{
    m_x = x;
    m_y = y;
}

void TMipmapPyramid::CopyFrom(const TMipmapPyramid& source)
{
    m_image.Copy(source.m_image);
    RebuildLevels();
    m_x = source.m_x;
    m_y = source.m_y;
}

void TMipmapPyramid::BuildFromImage(const CImage32& image)
{
    m_image.Resize(image.m_width, image.m_height);
    TPaintContext32 ctx;
    ctx.m_op = PAINT_OR;
    BltWhole(ctx, m_image, 0, 0, image);
    RebuildLevels();
}

void TMipmapPyramid::RebuildLevels()
{
    ResizeMipmapLevels<CImageTile32>(m_levels);
    // Ascending order matters: each level reads the one before it, which must already be rebuilt.
    for (int32_t n = 1; n < TTilePyramid::kLevelCount; ++n)
        Reduce2x(m_levels.GetLevel<CImageTile32>(n), m_levels.GetLevel<CImageTile32>(n - 1));
}

} // namespace vask
