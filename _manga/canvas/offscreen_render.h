// Rendering a whole document away from any view: the merged picture scaled
// into an image of any size (thumbnails of saved projects), and the
// power-of-two reduction that fits a document into a size (snapshots).
#pragma once

#include <cstdint>

namespace vask {

class CImage32;
class CMangaDoc;
class CMangaView;

// The options of an offscreen composite.
struct TRenderOptions {
    // ARGB the image is filled with first (the flattening colour of a
    // transparent background).
    uint32_t m_background = 0xFFFFFFFFu;
    // Draw the selection tint over the result.
    uint8_t m_selection = 0;
    // Include layers marked as draft.
    uint8_t m_drafts = 0;
    // Flip the result left to right when the view is mirrored.
    uint8_t m_mirror = 0;
};

// The document composited on its background and sampled (nearest pixel)
// into the image at the image's size; the image keeps its size. Only the
// sampled rows are composited, one at a time.
void RenderDocumentImage(CMangaDoc& doc, CImage32& image);

// The view's document at the largest scale of 1, 1/2, 1/4 ... at which it
// fits into maxWidth x maxHeight (reported in scale); the image resized to
// the scaled size when both sides are above 1, else left as it was. The
// composite itself comes with the offscreen renders: only the scale and the
// size are made yet.
void RenderFitImage(CMangaView* view, CImage32& image, int32_t maxWidth, int32_t maxHeight,
                    const TRenderOptions& options, double& scale);

} // namespace vask
