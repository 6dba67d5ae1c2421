// A selection of a document: for every pixel how much of it takes part in an
// edit (0 none .. 255 fully), with ten 2 x 2 reduction levels and a small
// preview. For now the mask is created, sized, measured and freed; the
// selection operations, the level rebuilds and the outline come with the
// selection.
#pragma once

#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/image/tile_pyramid.h"

#include <cstdint>

namespace vask {

class CMangaDoc;

class CSelectMask {
public:
    // An empty 0 x 0 mask with ten 1 x 1 levels and a 1 x 1 preview.
    CSelectMask();
    ~CSelectMask();
    CSelectMask(const CSelectMask&) = delete;
    CSelectMask& operator=(const CSelectMask&) = delete;

    // The preview resized to fit the mask into 50 x 50 / filled with 0.
    void ResizePreview();
    void ClearPreview();
    // 16384 bytes per present tile of the mask and of its levels.
    uint64_t GetMemoryUsage() const;

    CMangaDoc* m_doc; // not owned
    CImageTile8 m_mask;
    // Entry 0 the mask, 1..10 the owned levels.
    TTilePyramid m_levels;
    CImage8 m_preview;
    // 0 empty, 1 rectangle, 2 all, 3 any other shape.
    int32_t m_kind;
};

} // namespace vask
