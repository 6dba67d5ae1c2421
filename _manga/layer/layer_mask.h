// The layer mask: a 16-bit grey image over a layer in document space (0
// hides nothing, 65535 hides the pixel), with its own offset, ten half-size
// reduction levels and a thumbnail. A layer owns at most one.
#pragma once

#include "_manga/core/rect.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/image/tile_pyramid.h"

#include <cstdint>
#include <vector>

namespace vask {

class CMangaDoc;

class CLayerMask {
public:
    // Enabled, offsets 0, no owner, an empty mask image, ten empty levels and
    // a null level base.
    CLayerMask();
    ~CLayerMask();
    CLayerMask(const CLayerMask&) = delete;
    CLayerMask& operator=(const CLayerMask&) = delete;

    bool IsEnabled() const { return m_enabled != 0; }

    int32_t GetOfsX() const { return m_ofsX; }
    int32_t GetOfsY() const { return m_ofsY; }
    void SetOfs(int32_t x, int32_t y)
    {
        m_ofsX = x;
        m_ofsY = y;
    }
    bool IsOfsZero() const { return m_ofsX == 0 && m_ofsY == 0; }
    // Both offsets multiples of 128 (zero included).
    bool IsOfsTileAligned() const;

    int32_t GetWidth() const { return m_image.m_width; }
    int32_t GetHeight() const { return m_image.m_height; }
    // Resizes (and so empties) the mask image, then its levels.
    void SetSize(int32_t w, int32_t h);
    // Sizes the ten levels from the mask image (emptying them).
    void ResizeLevels();
    // Empties the mask image and the ten levels (revisions counted while counting is on).
    void Clear();
    // Fills the thumbnail with 0.
    void ClearThumb();

    // The mask fitted into the settings' thumbnail square (T x T, aspect
    // kept), read from the first level that still covers it by area
    // resampling; all 0 for an empty source. Nothing for a null target.
    void RenderThumb(CImage16* target) const;
    // RenderThumb into the own thumbnail.
    void UpdateThumb();
    // Levels 1..10 from the mask image afresh, uniform tiles freed, then the thumbnail.
    void UpdateReductions();
    // The same inside a rectangle of mask-image coordinates (zero values written).
    void UpdateReductionsRect(const TRect& rect);
    void UpdateReductionsRect(int32_t x, int32_t y, int32_t w, int32_t h);
    // The other mask's image, reductions, enabled flag and offsets.
    void CopyFrom(const CLayerMask& other);
    // Grows the image by the margins, content at (left, top); offsets kept
    // (the caller moves them). Nothing for four zero margins or a size that
    // cannot be made.
    void Expand(int32_t top, int32_t bottom, int32_t left, int32_t right);

    // The levels with the mask image as level 0, whether or not the base is set.
    TTilePyramid GetImagePyramid() const;

    CMangaDoc* m_doc; // not owned
    uint8_t m_enabled;
    int32_t m_ofsX;
    int32_t m_ofsY;
    CImageTile16 m_image;
    // Entry 0 the level base (null until the layer sets it to m_image), 1..10 owned.
    TTilePyramid m_levels;
    CImage16 m_thumb;
    // Handed to the layer's finalised stream when the mask is deleted.
    std::vector<int64_t> m_stream;
};

} // namespace vask
