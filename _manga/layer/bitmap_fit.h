// The extent rule of layer bitmaps and masks: the bitmap that holds content
// at a document rectangle covers the document from its offset on, and its
// offsets are 0 or negative multiples of 128, so that its tile grid lies on
// the document's. Computed in 64 bits: content may lie far outside.
#pragma once

#include <cstdint>

namespace vask {

// The largest side of a re-fitted bitmap.
const int64_t kMaxBitmapSide = 65535;

struct TBitmapFit {
    // The content's top-left pixel in the new bitmap.
    int64_t m_posX = 0;
    int64_t m_posY = 0;
    // The new offsets (document position of the bitmap's top-left pixel).
    int64_t m_ofsX = 0;
    int64_t m_ofsY = 0;
    int64_t m_width = 0;
    int64_t m_height = 0;

    // Both sides 1..kMaxBitmapSide and both offsets within int32.
    bool IsValid() const;
};

// The new bitmap for content at document rectangle (x, y, w, h) in a
// docWidth x docHeight document.
TBitmapFit FitBitmapRect(int64_t x, int64_t y, int64_t w, int64_t h, int64_t docWidth, int64_t docHeight);

} // namespace vask

#include "_manga/image/image_tile.h"

#include <functional>

namespace vask {

enum TRefitResult {
    REFIT_EMPTY,   // no content: nothing changed, the caller resets the image
    REFIT_MOVED,   // the content sits at fit's position, fit's size
    REFIT_REFUSED, // the new image cannot be made: image and content as they were
};

// Re-fits image, whose top-left pixel lies at document (ofsX, ofsY), to its
// content moved by (dx, dy): the content is copied aside, resize (w, h)
// resizes (and so empties) image and what goes with it, and the content is
// copied back at fit's position and uniform tiles freed. When the new size
// is refused by the extent rule or not reached, resize restores the old size
// and the content goes back where it was. The caller stores fit's offsets.
// Instances: the five tiled formats.
template <class TTile>
TRefitResult RefitContent(TTile& image, int32_t ofsX, int32_t ofsY, int32_t dx, int32_t dy, int32_t docWidth,
                          int32_t docHeight, const std::function<void(int32_t, int32_t)>& resize, TBitmapFit& fit);

// Replaces image by a width x height image holding its old pixels at
// (x, y), through resize as above; false, with the image and its pixels as
// they were, when the size is not 1..kMaxBitmapSide or cannot be had.
template <class TTile>
bool ReplaceWithCopyAt(TTile& image, int64_t width, int64_t height, int64_t x, int64_t y,
                       const std::function<void(int32_t, int32_t)>& resize);

} // namespace vask
