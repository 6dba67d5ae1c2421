/*
 * Copies one tip block's texture settings into a dab's mask record or a paint context. Texture,
 * operation and strength come from the brush's block and the offset from the engine, both looked
 * up with the same block index.
 */
#include "_manga/brush/dab_mask_texture.h"

#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_info.h"
#include "_manga/raster/dab.h"

namespace vask {

// The block index goes straight into m_blocks, so the caller must pass a valid one. The mask is
// taken by pointer, without copying its pixels here.
void TDabMask::FromBrush(const CBrushInfo& brush, int32_t block, CImageTile8* mask, int32_t maskX, int32_t maskY,
                         const CBrushEngine& engine)
{
    const TUnifiedTip& tip = brush.m_unified.m_blocks[block];
    m_mask = mask;
    m_offsetX = maskX;
    m_offsetY = maskY;
    m_texture = tip.GetDabTexture();
    m_textureMode = tip.GetTextureOp();
    m_textureStrength = tip.GetTextureStrength8();
    m_textureOffsetX = engine.GetTexOffsetX(block);
    m_textureOffsetY = engine.GetTexOffsetY(block);
}

void TDabMask::FromBrush(const CBrushInfo& brush, int32_t block, CImageTile8* mask, const CBrushEngine& engine)
{
    FromBrush(brush, block, mask, 0, 0, engine);
}

// Writes the five texture fields alone and leaves the rest of the context as the caller set it.
// The strength is read once, so a later change needs another call.
template <class TPixel>
void SetContextTexture(TPaintContext<TPixel>& ctx, const CBrushInfo& brush, int32_t block, const CBrushEngine& engine)
{
    const TUnifiedTip& tip = brush.m_unified.m_blocks[block];
    ctx.m_texture = tip.GetDabTexture();
    ctx.m_textureMode = tip.GetTextureOp();
    ctx.m_textureStrength = tip.GetTextureStrength8();
    ctx.m_textureX = engine.GetTexOffsetX(block);
    ctx.m_textureY = engine.GetTexOffsetY(block);
}

// The template's body is visible in this source file alone, so another pixel depth needs an
// instantiation here as well as its extern line in the header, or its callers fail to link.
template void SetContextTexture<TPixel8>(TPaintContext8&, const CBrushInfo&, int32_t, const CBrushEngine&);
template void SetContextTexture<TPixel16>(TPaintContext16&, const CBrushInfo&, int32_t, const CBrushEngine&);
template void SetContextTexture<TPixel32>(TPaintContext32&, const CBrushInfo&, int32_t, const CBrushEngine&);
template void SetContextTexture<TPixel64>(TPaintContext64&, const CBrushInfo&, int32_t, const CBrushEngine&);

} // namespace vask
