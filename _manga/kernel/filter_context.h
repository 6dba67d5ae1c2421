// The record every tiled filter kernel receives: where to report progress,
// which selection limits the effect, where the image lies in the selection's
// coordinates and which rectangle of the image to work on; and the helpers
// every kernel uses to read it.
//
// Image pixel (x, y) is governed by mask pixel (x + m_ofsX, y + m_ofsY). The
// work rectangle is stored unclipped; kernels clip it to their image. A
// present mask always has at least one allocated tile. Kernels only read the
// record and never free what it points to.
#pragma once

#include "_manga/core/progress.h"
#include "_manga/core/rect.h"
#include "_manga/image/image_tile.h"

#include <cstdint>

namespace vask {

struct TFilterContext {
    TProgressFunc m_progress;   // null: no reports
    const CImageTile8* m_mask;  // borrowed selection (0 = unselected .. 255); null = none
    int32_t m_ofsX;
    int32_t m_ofsY;
    TRect m_rect;               // work rectangle in image coordinates

    // No callback, no mask, offsets 0, the all-zero rectangle.
    TFilterContext();

    // Fills every member for filtering a tiled image at (ofsX, ofsY) of the
    // mask: the mask counts only when it has an allocated tile, and then the
    // work rectangle is its tile bounds (tiles present or of non-zero value)
    // moved into image coordinates; otherwise the whole image.
    template <class TTiled>
    void Init(const TTiled& image, int32_t ofsX, int32_t ofsY, const CImageTile8* mask, TProgressFunc progress);
    void Init64(const CImageTile64& image, int32_t ofsX, int32_t ofsY, const CImageTile8* mask,
                TProgressFunc progress);
    void Init32(const CImageTile32& image, int32_t ofsX, int32_t ofsY, const CImageTile8* mask,
                TProgressFunc progress);
    void Init8(const CImageTile8& image, int32_t ofsX, int32_t ofsY, const CImageTile8* mask,
               TProgressFunc progress);
    // The whole image (tiled or flat) as work rectangle; mask and offsets stay.
    template <class TImage>
    void InitWhole(const TImage& image, TProgressFunc progress);
    // The work rectangle becomes its intersection with rect.
    void ClipRect(const TRect& rect);

    // The selection value of image pixel (x, y): 255 without a mask, 0
    // outside the mask, else the mask pixel (an absent tile's uniform value).
    uint8_t GetSelection(int32_t x, int32_t y) const;
};

// Whether a mask counts as a selection: it has an allocated tile (uniform
// values alone do not count).
bool HasAllocatedTile(const CImageTile8& mask);

// The work rectangle clipped to a w x h image: the all-zero rectangle when
// nothing is left on either axis.
TRect ClipWorkRect(const TRect& rect, int32_t w, int32_t h);

// The tile range covering a rectangle: first column and row (x / 128 and
// y / 128, truncating towards zero) and two tiles more than the size needs
// on each axis. Positions outside an image's grid are for the caller to skip.
void GetTileSpan(const TRect& rect, int32_t& col, int32_t& row, int32_t& cols, int32_t& rows);

} // namespace vask
