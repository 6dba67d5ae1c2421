// The texture fill: a texture painted repeatedly (or once) into a layer
// bitmap inside an area and through the selection, turned, scaled, offset,
// recoloured by a hue shift and at an opacity. One fill per texture depth:
// 32-bit colour, 8-bit ink coverage and 1-bit ink; each writes a 32-bit, an
// 8-bit or a 1-bit destination (pass the one to fill, the others null). The
// work is one item per 128 x 128 destination tile of the area, run with
// ParallelFor; every tile the items write is created before they start.
//
// Layer pixel (X, Y) maps to the texture position (16.16 fixed point, held in
// 64 bits) origin + X x column step + Y x row step: the layer is turned by
// m_angle around the pivot, scaled by 1 / m_scale, and the pivot lands on the
// texture centre. A texture side of 0 counts as 1. A scale of 0 or less, or
// one that is not finite, paints nothing.
#pragma once

#include "_manga/core/progress.h"
#include "_manga/core/rect.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"

#include <cstdint>
#include <vector>

namespace vask {

class CMonoDither;

struct TTextureParam {
    uint32_t m_opacity;       // 0..255, on top of the selection value
    double m_hueShift;        // degrees added to every texel's hue; 0 = no recolouring
    double m_zoom;            // factor on the texture offset, and on the pivot when below 1
    int32_t m_ofsX;           // layer pixel (x, y) is governed by selection pixel
    int32_t m_ofsY;           //   (x + m_ofsX, y + m_ofsY)
    int32_t m_texOfsX;        // texture offset in texture pixels, turned with the texture
    int32_t m_texOfsY;
    double m_scale;           // layer pixels per texture pixel
    double m_angle;           // radians
    bool m_rotated;           // bilinear sampling instead of the nearest texel (not for 1-bit textures)
    bool m_tile;              // repeat the texture; false paints one copy centred on the pivot
    int32_t m_pivotX;         // the layer point that maps to the texture centre
    int32_t m_pivotY;
    bool m_protectAlpha;      // 32-bit destinations keep their alpha
    bool m_binarize;          // 8-bit destinations: ink and opacity become 0 or 255 at 128
    bool m_darknessToAlpha;   // 32-bit textures: a texel becomes black with alpha by its darkness
    TProgressFunc m_progress; // of the parallel run; may be null

    // Opacity 255, no hue shift, zoom and scale 1, no offsets or pivot,
    // angle 0, nearest texel, tiled, the three switches off, no progress.
    TTextureParam();
};

// One work item: one destination tile.
struct TTextureTile {
    int64_t m_stepXCol;       // 16.16 texture steps per column and per row,
    int64_t m_stepYCol;       //   and the position of layer pixel (0, 0)
    int64_t m_originX;
    int64_t m_originY;
    int64_t m_stepXRow;
    int64_t m_stepYRow;
    int32_t m_texOfsX;        // already turned
    int32_t m_texOfsY;
    CImage32* m_dst32;        // the destination tiles; the ones not filled are null
    CImage8* m_dst8;
    CImage1* m_dst1;
    const CImageTile8* m_mask;
    int32_t m_texW;
    int32_t m_texH;
    int32_t m_tileX;          // the tile's origin in the layer
    int32_t m_tileY;
    const CMonoDither* m_dither;
    const TTextureParam* m_param;
    const CImageTile32* m_texture32; // the texture of the fill's depth; the others null
    const CImageTile8* m_texture8;
    const CImageTile1* m_texture1;
    bool m_hueShiftPerPixel;  // recolour each painted texel
};

void FillTexture32(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const TRect& area,
                   const CImageTile8* mask, const CImageTile32& texture, const TTextureParam& param,
                   const CMonoDither& dither);
void FillTexture8(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const TRect& area,
                  const CImageTile8* mask, const CImageTile8& texture, const TTextureParam& param,
                  const CMonoDither& dither);
void FillTexture1(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const TRect& area,
                  const CImageTile8* mask, const CImageTile1& texture, const TTextureParam& param,
                  const CMonoDither& dither);

// The mapping of the parameters for a texture of the given size: the turned
// texture offset, the 16.16 position of layer pixel (0, 0) and the steps per
// column and per row (conversions held at their range).
void CalcTextureMapping(const TTextureParam& param, double texW, double texH, int32_t& texOfsX, int32_t& texOfsY,
                        int64_t& originX, int64_t& originY, int64_t& stepXCol, int64_t& stepYCol,
                        int64_t& stepXRow, int64_t& stepYRow);

// dst becomes the texture with m_hueShift added to every texel's hue (alpha
// kept); false (dst untouched) when the texture has more than 65535 pixels.
bool RecolorTexture(CImageTile32& dst, const CImageTile32& texture, const TTextureParam& param);
// RecolorTexture when m_hueShift is not 0, else false.
bool RecolorTextureIfShifted(CImageTile32& dst, const CImageTile32& texture, const TTextureParam& param);
// Whether a texture of w x h would be recoloured texel by texel while painting.
bool IsTextureTooLargeToRecolor(int32_t w, int32_t h, const TTextureParam& param);

// The tile workers (a TParallelFuncParam whose data is a TTextureTile) and
// their parallel runs over a list of items.
void FillTextureTile32(void* param);
void FillTextureTile8(void* param);
void FillTextureTile1(void* param);
void RunFillTexture32(const std::vector<TTextureTile>& items, TProgressFunc progress);
void RunFillTexture8(const std::vector<TTextureTile>& items, TProgressFunc progress);
void RunFillTexture1(const std::vector<TTextureTile>& items, TProgressFunc progress);

} // namespace vask
