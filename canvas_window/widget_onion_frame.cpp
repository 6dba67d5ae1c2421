/*
 * Turns a playback position into a finished picture, rendering an animation frame once and copying
 * it from its slot for as long as the frame's layer stays unedited. renderFrame picks the frame
 * and fills m_frameImage, directly or through renderIntoSlot, but asks for no repaint; paintEvent
 * just draws what m_frameImage holds. Slot images are scaled to m_view, whose size changes in
 * relayout alone, so a relayout also empties the cache and has to come before the first useful
 * render. A resize merely notes a request, which waits until relayoutIfDue is called.
 */
#include "canvas_window/widget_onion_frame.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/core/rect.h"
#include "_manga/core/timing.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/compositor_drivers.h"
#include "_manga/document/manga_anime.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/raster/line_draw.h"
#include "_manga/resample/resize.h"
#include "host/debug_log.h"
#include "canvas_window/dialog_onion_play.h"
#include "host/window_host.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// A frame changed this recently is still being drawn on.
const uint32_t kRestingMs = 1000;
const uint32_t kRelayoutDelayMs = 250;
const uint32_t kOpaqueWhite = 0xFFFFFFFFu;
const uint32_t kBorderColour = 0xFF000000u;
const uint8_t kBorderOpacity = 64;
const int32_t kOverColour = 5;

// Keeps the low 32 bits of the clock, which wrap after about 49.7 days, so times here are compared
// through ElapsedMs and not with each other.
uint32_t timeNow()
{
    return static_cast<uint32_t>(vask::GetTimeMs());
}

// Pen or mouse down, a free transform, or a long operation under way.
bool isCanvasBusy(WidgetCanvas* canvas)
{
    CWindowHost* window = windowHost();
    return canvas->mangaCanvas()->IsMouseDown() || canvas->mangaCanvas()->IsTransforming() ||
           (window != nullptr && window->widgetCentral()->isProcessing());
}

} // namespace

WidgetCanvas* currentPlaybackCanvas()
{
    CWindowHost* window = windowHost();
    return window != nullptr ? window->currentCanvas() : nullptr;
}

// A canvas with an empty frame list gives 0, so the result is no divisor without a check.
int countPlaybackFrames()
{
    WidgetCanvas* canvas = currentPlaybackCanvas();
    if (canvas == nullptr)
        return 1;
    int32_t base = 0;
    return static_cast<int>(canvas->mangaCanvas()->GetDoc()->GetAnime()->GetFrameLayers(base).size());
}

// m_relayoutPending starts true with a request time of 0, so the first relayoutIfDue sizes the
// view even before a resize, once the clock reads 250 or more.
WidgetOnionFrame::WidgetOnionFrame(QWidget* parent)
    : QWidget(parent), m_slots(kCacheSlots), m_clock(timeNow)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    clearCache();
}

QSize WidgetOnionFrame::sizeHint() const
{
    return QSize(vask::ScaleUI(512), vask::ScaleUI(512));
}

void WidgetOnionFrame::showNothing()
{
    m_frameImage.Resize(1, 1);
    m_frameImage.Fill(vask::TPixel32{0});
}

// The result tells whether the position moved, not whether a picture was made: a busy canvas, a
// resting wait and a plain redraw all give false. On the first two the previous picture stays in
// m_frameImage.
bool WidgetOnionFrame::renderFrame(bool highQuality, bool advancing)
{
    WidgetCanvas* canvas = currentPlaybackCanvas();
    if (canvas == nullptr) {
        showNothing();
        m_canvas = nullptr;
        return false;
    }
    // The slot key names no document, so a slot filled from another canvas could match by chance.
    // The position is kept, as the modulo below brings it into range.
    if (canvas != m_canvas) {
        clearCache();
        m_canvas = canvas;
    }
    if (isCanvasBusy(canvas))
        return false;
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    int32_t base = 0;
    const std::vector<int32_t> frames = doc->GetAnime()->GetFrameLayers(base);
    // Runs before the slot is worked out, because it may set the position back to 0.
    watchBaseLayer(*doc, base);
    if (frames.empty()) {
        showNothing();
        return false;
    }
    const int count = static_cast<int>(frames.size());
    // Brings a position on either side of the list into range: with 5 frames, -1 gives slot 4 and
    // 7 gives slot 2.
    const int slot = (m_position % count + count) % count;
    m_shownFrame = slot;
    const vask::CMangaLayer* layer = doc->GetLayer(frames[static_cast<size_t>(slot)]);
    const int32_t layerId = layer != nullptr ? layer->GetId() : 0;
    const uint32_t editCount = layer != nullptr ? layer->GetEditCount() : 0;
    const uint32_t modifiedAt = layer != nullptr ? layer->GetModifiedTime() : 0;
    m_shownFromCache = false;
    if (vask::ElapsedMs(modifiedAt, now()) < kRestingMs)
        return false;
    TFrameSlot& cached = m_slots[static_cast<size_t>(slot)];
    // highQuality is not part of the key, so it matters only when the frame is rendered anew. The
    // valid flag is needed because a missing layer has the key 0, 0.
    if (cached.valid && cached.layerId == layerId && cached.editCount == editCount) {
        m_frameImage.Copy(cached.image);
        m_shownFromCache = true;
    } else {
        renderIntoSlot(*doc, frames, slot, base, highQuality);
    }
    if (layer == nullptr || !advancing)
        return false;
    // With a frame count of 3 the first two calls return false and the third moves on; a count of
    // 0 or 1 moves on at every call.
    if (++m_holdCount < layer->GetFrameNum())
        return false;
    m_holdCount = 0;
    advance();
    return true;
}

void WidgetOnionFrame::watchBaseLayer(const vask::CMangaDoc& doc, int32_t base)
{
    if (!doc.GetAnime()->IsBaseLayer())
        return;
    const vask::CMangaLayer* layer = doc.GetLayer(base);
    if (layer == nullptr || layer->GetEditCount() == m_baseEditCount ||
        vask::ElapsedMs(layer->GetModifiedTime(), now()) <= kRestingMs)
        return;
    // clearCache sets m_baseEditCount to -1, so the new count must be stored after it; the other
    // way round, a resting base layer would empty the cache on every call.
    clearCache();
    m_baseEditCount = layer->GetEditCount();
    m_position = 0;
}

// Composites at document size, then scales to the largest fit in m_view. The slot receives the
// picture with background and border already in it, so a hit needs no further drawing.
void WidgetOnionFrame::renderIntoSlot(vask::CMangaDoc& doc, const std::vector<int32_t>& frames, int32_t slot,
                                      int32_t base, bool highQuality)
{
    const uint32_t renderStart = now();
    vask::CImageTile32 composite(doc.GetWidth(), doc.GetHeight());
    vask::RenderAnimationFrame(composite, doc, frames, slot, base);
    const uint32_t rasterMs = vask::ElapsedMs(renderStart, now());

    const vask::TRect fit = vask::GetFitAspectRect(m_view.GetWidth(), m_view.GetHeight(), doc.GetWidth(),
                                                   doc.GetHeight());
    m_frameImage.Resize(fit.w, fit.h);
    const uint32_t stretchStart = now();
    vask::Resize<vask::CImage32, vask::CImageTile32>(m_frameImage, composite, 0, 0, m_frameImage.GetWidth(),
                                                     m_frameImage.GetHeight(),
                                                     highQuality ? vask::RESIZE_AREA : vask::RESIZE_NEAREST,
                                                     nullptr);
    const uint32_t stretchMs = vask::ElapsedMs(stretchStart, now());
    // The background is applied after scaling, to display-sized pixels only, and before the
    // border, which has to lie on top. Documents with a checkered background play on white.
    m_frameImage.PixelOperation(kOverColour, doc.IsCheckerBG() ? kOpaqueWhite : doc.GetBackgroundColor());

    const int32_t right = m_frameImage.GetWidth() - 1 > 0 ? m_frameImage.GetWidth() - 1 : 1;
    const int32_t bottom = m_frameImage.GetHeight() - 1 >= 1 ? m_frameImage.GetHeight() - 1 : 1;
    const vask::TPixel32 border{kBorderColour};
    vask::DrawLine<vask::CImage32>(m_frameImage, 0, 0, right, 0, border, kBorderOpacity);
    vask::DrawLine<vask::CImage32>(m_frameImage, 0, bottom, right, bottom, border, kBorderOpacity);
    // The side lines leave out the corners, which the translucent top and bottom lines have
    // already covered; drawn twice, they would come out darker. At 400 x 300 the sides run from 1
    // to 298.
    vask::DrawLine<vask::CImage32>(m_frameImage, 0, 1, 0, bottom - 1, border, kBorderOpacity);
    vask::DrawLine<vask::CImage32>(m_frameImage, right, 1, right, bottom - 1, border, kBorderOpacity);

    TFrameSlot& stored = m_slots[static_cast<size_t>(slot)];
    const vask::CMangaLayer* layer = doc.GetLayer(frames[static_cast<size_t>(slot)]);
    stored.image.Copy(m_frameImage);
    stored.layerId = layer != nullptr ? layer->GetId() : 0;
    stored.editCount = layer != nullptr ? layer->GetEditCount() : 0;
    stored.storedAt = now();
    stored.valid = true;
    benchLog(QStringLiteral("Cached [%1] Raster %2 ms, Stretch %3 ms").arg(slot).arg(rasterMs).arg(stretchMs));
}

void WidgetOnionFrame::advance()
{
    ++m_position;
    if (m_position >= countPlaybackFrames())
        m_position = 0;
}

// Shrinking the images releases their pixels, while the slots themselves stay, so indexing by
// frame remains valid.
void WidgetOnionFrame::clearCache()
{
    for (TFrameSlot& slot : m_slots) {
        slot.image.Resize(1, 1);
        slot.layerId = -1;
        slot.editCount = 0;
        slot.valid = false;
    }
    m_shownFromCache = false;
    m_baseEditCount = -1;
}

// Tells that the slots were filled, not that they match the layers' present edit counts;
// renderFrame checks that.
bool WidgetOnionFrame::isCached(int count) const
{
    for (int i = 0; i < count && i < kCacheSlots; ++i) {
        if (!m_slots[static_cast<size_t>(i)].valid)
            return false;
    }
    return true;
}

// The sum needs 64 bits: 1024 slots of 1024 x 1024 four-byte pixels already come to 4 GiB.
uint64_t WidgetOnionFrame::cacheBytes() const
{
    uint64_t bytes = 0;
    for (const TFrameSlot& slot : m_slots) {
        if (slot.image.GetPixelCount() > 1)
            bytes += slot.image.GetPixelBytes();
    }
    return bytes;
}

// Each request restarts the wait: with requests at 1000, 1100 and 1200 ms the relayout falls due
// at 1450.
void WidgetOnionFrame::requestRelayout()
{
    m_relayoutPending = true;
    m_relayoutRequested = now();
}

void WidgetOnionFrame::relayoutNow()
{
    m_relayoutPending = true;
    // A request time of 0 makes the elapsed time the whole clock reading, which passes the delay
    // check.
    m_relayoutRequested = 0;
    relayoutIfDue();
}

bool WidgetOnionFrame::relayoutIfDue()
{
    if (!m_relayoutPending || vask::ElapsedMs(m_relayoutRequested, now()) < kRelayoutDelayMs)
        return false;
    relayout();
    m_position = 0;
    m_shownFrame = 0;
    m_holdCount = 0;
    m_relayoutPending = false;
    m_relayoutRequested = now();
    return true;
}

void WidgetOnionFrame::relayout()
{
    m_view.Resize(width(), height());
    clearCache();
    // Draws the old m_frameImage, centred in the new view, until the next renderFrame makes one of
    // the right size.
    repaintNow();
}

void WidgetOnionFrame::paintEvent(QPaintEvent*)
{
    m_view.FillGradientV(vask::TPixel32{0xFFFFFFFFu}, vask::TPixel32{0xFF808080u});
    const int32_t x = m_view.GetWidth() / 2 - m_frameImage.GetWidth() / 2;
    const int32_t y = m_view.GetHeight() / 2 - m_frameImage.GetHeight() / 2;
    m_view.BltAll(vask::TPaintContext32(vask::PAINT_PROTECT_NORMAL), x, y, m_frameImage);
    QPainter painter(this);
    m_view.DrawAt(&painter, 0, 0);
}

void WidgetOnionFrame::resizeEvent(QResizeEvent*)
{
    requestRelayout();
}

void WidgetOnionFrame::mousePressEvent(QMouseEvent* event)
{
    auto* window = qobject_cast<DialogOnionPlay*>(this->window());
    if (window == nullptr)
        return;
    // At a width of 401 the split is at 200: a click at 199.4 steps back, one at 199.6 rounds to
    // 200 and steps forward.
    if (qRound(event->localPos().x()) < width() / 2)
        window->prevFrame();
    else
        window->nextFrame();
}
