// The picture of the animation playback window: one frame of the current
// document's animation at a time, scaled to fit and centred on a grey
// gradient. Every rendered frame is kept at display size in a cache slot
// keyed by the frame layer's id and edit count, so that after the first loop
// a frame costs one image copy. The view also holds each frame for its
// layer's frame count, moves the playback position on and answers a run of
// resizes once, 250 ms after the last.
#pragma once

#include "_manga/image/image.h"
#include "_manga/image/image_view.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class WidgetCanvas;

namespace vask {
class CMangaDoc;
}

class WidgetOnionFrame : public QWidget
{
    Q_OBJECT

public:
    // A document holds at most 1024 layers, so no frame list is longer.
    static constexpr int kCacheSlots = 1024;
    typedef uint32_t (*TClock)();

    explicit WidgetOnionFrame(QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // Shows the frame at the playback position (area average when high
    // quality, else nearest). Stands aside while the canvas is drawn on,
    // transformed or processed, and waits on a frame changed less than a
    // second ago. With advance, a frame held for its layer's frame count
    // moves the position on: true then.
    bool renderFrame(bool highQuality, bool advance);
    // Every slot back to 1 x 1 and not valid.
    void clearCache();
    // The view image takes the widget's size, the cache empties, repaint.
    void relayout();
    // Relays out when one is pending and its request is 250 ms old or more;
    // playback then restarts at the first frame.
    bool relayoutIfDue();
    // position + 1, back to 0 at the end of the frame list.
    void advance();

    void setPosition(int position) { m_position = position; }
    int position() const { return m_position; }
    int shownFrame() const { return m_shownFrame; }
    void repaintNow() { repaint(); }
    void requestRelayout();
    // A relayout now, whatever the time of the last request.
    void relayoutNow();
    // The slots of frames 0 .. count - 1 are all valid; true for count <= 0.
    bool isCached(int count) const;
    // Bytes held by the slots with more than one pixel.
    uint64_t cacheBytes() const;
    // The frame on display, scaled to fit the view.
    const vask::CImage32& frameImage() const { return m_frameImage; }
    // The frame on display came from the cache.
    bool shownFromCache() const { return m_shownFromCache; }
    // Tests: the millisecond clock (GetTimeMs by default).
    void setClock(TClock clock) { m_clock = clock; }
    uint32_t now() const { return m_clock(); }

public Q_SLOTS:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The left half steps back, the right half forward (paused only).
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct TFrameSlot {
        vask::CImage32 image;
        int32_t layerId = -1;
        uint32_t editCount = 0;
        uint32_t storedAt = 0;
        bool valid = false;
    };

    // The frame image 1 x 1 and transparent: nothing to show.
    void showNothing();
    // Empties the cache once the base layer changed and rests; restarts.
    void watchBaseLayer(const vask::CMangaDoc& doc, int32_t base);
    // Composites and scales the frame into the frame image and its slot.
    void renderIntoSlot(vask::CMangaDoc& doc, const std::vector<int32_t>& frames, int32_t slot, int32_t base,
                        bool highQuality);

    std::vector<TFrameSlot> m_slots;
    bool m_shownFromCache = false;
    WidgetCanvas* m_canvas = nullptr;
    vask::CImageView m_view;
    vask::CImage32 m_frameImage;
    int m_position = 0;
    int m_shownFrame = 0;
    int64_t m_baseEditCount = -1;
    int m_holdCount = 0;
    uint32_t m_relayoutRequested = 0;
    bool m_relayoutPending = true;
    TClock m_clock;
};

// The main window's current canvas; null without one.
WidgetCanvas* currentPlaybackCanvas();
// Frames of the current document's frame list; 1 without a current canvas.
int countPlaybackFrames();
