// One layer under a free transform: the pixels saved to put it back, the
// working copy that moves (the saved pixels inside the selection) and the
// reduction pyramid of the working copy for reduced previews and for
// shrinking at the commit. Every image is owned by the record.
#pragma once

#include "_manga/image/image_tile.h"
#include "_manga/image/tile_pyramid.h"
#include "_manga/layer/manga_layer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vask {

// A pyramid whose levels 1..10 the record owns; level 0 is the record's
// working copy. TLevel is the type of levels 1..10.
template <class TLevel>
struct TOwnedPyramid {
    TTilePyramid m_pyramid;

    TOwnedPyramid() = default;
    TOwnedPyramid(const TOwnedPyramid&) = delete;
    TOwnedPyramid& operator=(const TOwnedPyramid&) = delete;
    ~TOwnedPyramid() { m_pyramid.FreeLevels<TLevel>(); }

    // Level k of the pyramid, null when absent (level 0 is the working copy).
    template <class TTile>
    TTile* Level(int32_t k) const
    {
        return m_pyramid.GetLevel<TTile>(k);
    }
};

// levels := levels 1..10 of the working copy, 2 x 2 reductions one from the
// next (8-bit levels over a 1-bit copy); level 0 points at work, which must
// outlive levels.
void BuildTransformLevels(CImageTile64* work, std::unique_ptr<TOwnedPyramid<CImageTile64>>& levels);
void BuildTransformLevels(CImageTile32* work, std::unique_ptr<TOwnedPyramid<CImageTile32>>& levels);
void BuildTransformLevels(CImageTile16* work, std::unique_ptr<TOwnedPyramid<CImageTile16>>& levels);
void BuildTransformLevels(CImageTile8* work, std::unique_ptr<TOwnedPyramid<CImageTile8>>& levels);
void BuildTransformLevels(CImageTile1* work, std::unique_ptr<TOwnedPyramid<CImageTile8>>& levels);

struct TTransformLayer {
    // Stack index and id of the layer when the session started; the id
    // finds it again after the stack changed.
    int32_t m_layerIndex = -1;
    int32_t m_layerId = -1;
    // Whether the pixels and the mask were edited (and so copied).
    bool m_pixels = false;
    bool m_mask = false;
    // The layer's bitmap over the session rectangle, unmasked.
    std::unique_ptr<CImageTile64> m_saved64;
    std::unique_ptr<CImageTile32> m_saved32;
    std::unique_ptr<CImageTile16> m_saved16;
    std::unique_ptr<CImageTile8> m_saved8;
    std::unique_ptr<CImageTile1> m_saved1;
    std::unique_ptr<CImageTile16> m_savedMask;
    // Copies of a transformed folder's members and of the folder itself.
    std::vector<std::unique_ptr<CMangaLayer>> m_folderLayers;
    // The saved copy inside the selection (a folder: its composite).
    std::unique_ptr<CImageTile64> m_work64;
    std::unique_ptr<CImageTile32> m_work32;
    std::unique_ptr<CImageTile16> m_work16;
    std::unique_ptr<CImageTile8> m_work8;
    std::unique_ptr<CImageTile1> m_work1;
    std::unique_ptr<CImageTile16> m_workMask;
    // Reductions of the working copies; levels1 holds 8-bit levels.
    std::unique_ptr<TOwnedPyramid<CImageTile64>> m_levels64;
    std::unique_ptr<TOwnedPyramid<CImageTile32>> m_levels32;
    std::unique_ptr<TOwnedPyramid<CImageTile16>> m_levels16;
    std::unique_ptr<TOwnedPyramid<CImageTile8>> m_levels8;
    std::unique_ptr<TOwnedPyramid<CImageTile8>> m_levels1;
    std::unique_ptr<TOwnedPyramid<CImageTile16>> m_levelsMask;
};

} // namespace vask
