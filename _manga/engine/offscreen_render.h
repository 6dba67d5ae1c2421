// Rendering a document, or one of its layers, into an image of the caller's
// choosing instead of a view's display tiles: the merged document at any
// size, a fitted snapshot at a power-of-two reduction, layer images and
// thumbnails, and the navigator panel's picture with the frame of the
// visible area. All build on one offscreen composite in plain document
// scale, which can be split into horizontal strips rendered in parallel.
//
// Threads: the GUI thread; the document must not change during a call.
#pragma once

#include <cstdint>

class QPainter;

namespace vask {

class CImage32;
class CImageView;
class CMangaCanvas;
class CMangaDoc;
class CMangaView;

// The options of one offscreen composite.
struct TRenderOptions {
    // Filled in first; with a transparent (checkerboard) background, the
    // colour the result is flattened onto at the end.
    uint32_t m_background = 0xFFFFFFFF;
    // Draw the selection tint over the result.
    uint8_t m_selection = 0;
    // Include layers marked as draft.
    uint8_t m_drafts = 0;
    // RenderFitImage flips its result when the caller's view is mirrored.
    uint8_t m_mirror = 0;
};

// The paper colour, or for a transparent background the mean of the
// settings' two checker colours (per channel (a + b) / 2, alpha of the
// first; the dark pair for a dark checkerboard).
uint32_t GetRenderBackground(const CMangaDoc& doc);

// The document at zoom (clamped like a view's; callers give powers of two)
// into the target: document point (x, y) lands on (z x, z y + rowOffset).
// Worker -1 is the calling thread. False when the view has no document.
bool RenderDocumentView(CMangaView& view, CImage32& target, double zoom, const TRenderOptions& options,
                        int32_t worker, int32_t rowOffset);
// The same in one horizontal strip per parallel-for thread (at most 16);
// the strips equal a single-thread render byte for byte.
void RenderDocumentStrips(CMangaView& view, CImage32& target, double zoom, const TRenderOptions& options);
// RenderDocumentView on the calling thread, row offset 0.
bool RenderNavigatorImage(CMangaView& view, CImage32& target, double zoom, const TRenderOptions& options);
// The merged document area-resampled to exactly the image's size, white
// under a transparent background; the document's navigator images and
// reduction scale are as before afterwards.
void RenderDocumentImage(CMangaDoc& doc, CImage32& image);
// The document at the largest of 1, 1/2, 1/4 .. at which it fits into
// maxWidth x maxHeight (reported in scale), the image resized to that size;
// the image stays as it was when that size is 1 or less on either axis.
void RenderFitImage(CMangaView& view, CImage32& image, int32_t maxWidth, int32_t maxHeight,
                    const TRenderOptions& options, double& scale);
// 1 when the document fits into width x height, else the power-of-two
// scale one step above the first that fits.
double GetFitReductionScale(const CMangaView& view, int32_t width, int32_t height);
// One layer (a folder with its contents, composited as the folder does) at
// zoom into the image at the image's own size, on the fill colour.
void RenderLayerImage(CMangaView& view, CImage32& image, int32_t layerIndex, double zoom, uint32_t fill);
// One layer on white, area-resampled into the whole image.
void RenderLayerThumbnail(CMangaView& view, CImage32& image, int32_t layerIndex);
// The reduction image into the thumbnail image: area-resampled when the
// thumbnail has fewer than 102,401 pixels or quality is set, else a plain
// scaled copy.
void ScaleNaviImage(CImage32& thumbnail, const CImage32& reduction, bool quality);

// The navigator panel's picture: the document's thumbnail with the frame of
// the view's visible area, and navigation by pointer.
class CNaviRenderer {
public:
    CNaviRenderer();
    ~CNaviRenderer();
    CNaviRenderer(const CNaviRenderer&) = delete;
    CNaviRenderer& operator=(const CNaviRenderer&) = delete;

    // Sizes the picture and, with a view, the document's navigator images;
    // composites again only when the reduction scale, the stamp or the view
    // changed or force is set, then rescales into the thumbnail.
    void Render(CMangaView* view, int32_t width, int32_t height, bool quality, uint32_t stamp, bool force);
    // The thumbnail and the visible-area frame, drawn onto the painter;
    // nothing at all while the document is busy.
    void Paint(QPainter* painter, CMangaView* view);
    // Button 1 scrolls to the pointer, 2 and 4 (or 1 with Ctrl and Space
    // held) zoom by dragging about the point the view showed at the press.
    void Press(CMangaCanvas* canvas, int32_t x, int32_t y, int32_t button);
    void Drag(CMangaCanvas* canvas, int32_t x, int32_t y, int32_t button);
    void Release(CMangaCanvas* canvas);

    void GetThumbOffset(const CMangaView* view, int32_t& x, int32_t& y) const;
    void NaviToCanvas(const CMangaView* view, int32_t x, int32_t y, double& docX, double& docY) const;

    CImageView* GetDisplay() const { return m_display; }
    bool IsPressed() const { return m_pressed != 0; }

private:
    void DrawVisibleFrame(CMangaView& view);

    CImageView* m_display;
    int32_t m_anchorX = 0;
    int32_t m_anchorY = 0;
    int32_t m_lastX = 0;
    int32_t m_lastY = 0;
    int32_t m_pointerX = 0;
    int32_t m_pointerY = 0;
    uint8_t m_pressed = 0;
    CMangaView* m_lastView = nullptr; // not owned
    // No composite has this scale, so the first Render composites.
    double m_lastScale = 0.9;
    uint32_t m_lastStamp = 0;
};

} // namespace vask
