// Dispatch on a layer's kind to the bitmaps and reduction levels of its depth.
#pragma once

#include "_manga/image/image_tile.h"
#include "_manga/image/tile_pyramid.h"
#include "_manga/layer/manga_layer.h"

namespace vask {

// Calls f with the raster kind's bitmap and its stroke backup (kinds 1..5);
// false for other kinds.
template <class TFunc>
bool WithRasterBitmap(CMangaLayer& layer, TFunc f)
{
    switch (layer.GetKind()) {
    case 1:
        f(layer.m_image1, layer.m_orig1);
        return true;
    case 2:
        f(layer.m_image8, layer.m_orig8);
        return true;
    case 3:
        f(layer.m_image16, layer.m_orig16);
        return true;
    case 4:
        f(layer.m_image32, layer.m_orig32);
        return true;
    case 5:
        f(layer.m_image64, layer.m_orig64);
        return true;
    default:
        return false;
    }
}

// Calls f with the kind's bitmap (kinds 1..5 and 9); false for other kinds.
template <class TLayer, class TFunc>
bool WithKindBitmap(TLayer& layer, TFunc f)
{
    switch (layer.GetKind()) {
    case 1:
        f(layer.m_image1);
        return true;
    case 2:
        f(layer.m_image8);
        return true;
    case 3:
        f(layer.m_image16);
        return true;
    case 4:
    case 9:
        f(layer.m_image32);
        return true;
    case 5:
        f(layer.m_image64);
        return true;
    default:
        return false;
    }
}

// Names a pyramid's base format (its levels are 8-bit for a 1-bit base).
template <class TBase>
struct TPyramidBase {
    typedef TBase TLevel;
};
template <>
struct TPyramidBase<CImageTile1> {
    typedef CImageTile8 TLevel;
};

// The kinds whose bitmap has levels of its own: 1..5 and 9.
inline bool HasKindLevels(const CMangaLayer& layer)
{
    const int32_t kind = layer.GetKind();
    return (kind >= 1 && kind <= 5) || kind == 9;
}

// Calls f(pyramid, TPyramidBase<base format>()) with the levels of the
// kind's bitmap (HasKindLevels), levels 1..through up to date; false for
// other kinds.
template <class TFunc>
bool WithKindLevels(CMangaLayer& layer, TFunc f, int32_t through = TTilePyramid::kLevelCount - 1)
{
    switch (layer.GetKind()) {
    case 1:
        f(layer.GetLevels1(through), TPyramidBase<CImageTile1>());
        return true;
    case 2:
        f(layer.GetLevels8(through), TPyramidBase<CImageTile8>());
        return true;
    case 3:
        f(layer.GetLevels16(through), TPyramidBase<CImageTile16>());
        return true;
    case 4:
    case 9:
        f(layer.GetLevels32(through), TPyramidBase<CImageTile32>());
        return true;
    case 5:
        f(layer.GetLevels64(through), TPyramidBase<CImageTile64>());
        return true;
    default:
        return false;
    }
}

} // namespace vask
