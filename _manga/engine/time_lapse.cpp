/*
 * Turns canvas snapshots into the frames of an animated PNG. Tick calls Capture, which checks
 * whether a frame is due, renders a snapshot, lets ComposeFrame scale it into the frame image and
 * hands that to WriteFrame. Two earlier pictures are kept: the last snapshot, to skip unchanged
 * canvases before any scaling, and the last written frame, to find the changed rectangle. Each
 * stage adds its milliseconds to a counter for the end report. Finish closes the file and is also
 * run by the destructor.
 */
#include "_manga/engine/time_lapse.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/engine/offscreen_render.h"
#include "_manga/core/file.h"
#include "_manga/core/rect.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/timing.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image_draw.h"
#include "_manga/resample/resize.h"
#include "_manga/tool/manga_edit.h"

#include <algorithm>
#include <atomic>
#include <string>

namespace vask {

namespace {

constexpr int32_t kMaxFrameSize = 2048;
constexpr uint32_t kSurround = 0xFF202020u;

// Shared by all recorders. Relaxed order is enough because no other data is published along with
// the pointer.
std::atomic<CTimeLapse::TClock> s_clock{nullptr};

WString Number(int64_t value)
{
    return Utf8ToWString(std::to_string(value));
}

} // namespace

void CTimeLapse::SetClock(TClock clock)
{
    s_clock.store(clock, std::memory_order_relaxed);
}

uint32_t CTimeLapse::Now()
{
    // Loaded once, so the pointer tested for null is the one that gets called.
    const TClock clock = s_clock.load(std::memory_order_relaxed);
    return clock != nullptr ? clock() : static_cast<uint32_t>(GetTimeMs());
}

CTimeLapse::CTimeLapse() = default;

CTimeLapse::~CTimeLapse()
{
    Finish();
}

bool CTimeLapse::Open(const WString& path, int32_t width, int32_t height, uint32_t fps, bool mirror,
                      bool selection, bool drafts)
{
    // At least 1, because Capture divides by this value.
    m_fps = std::max<uint32_t>(fps, 1);
    m_recording = m_writer.Open(path, static_cast<int32_t>(m_fps), 0) ? 1 : 0;
    m_path = path;
    m_mirror = mirror ? 1 : 0;
    m_selection = selection ? 1 : 0;
    m_drafts = drafts ? 1 : 0;
    m_frameWidth = std::clamp(width, 1, kMaxFrameSize);
    m_frameHeight = std::clamp(height, 1, kMaxFrameSize);
    // Shrunk to one pixel so that pictures of an earlier recording are not carried over into this
    // one.
    m_previousSnapshot.Resize(1, 1);
    m_previousFrame.Resize(1, 1);
    m_frame.Resize(m_frameWidth, m_frameHeight);
    m_renderTime = 0;
    m_scaleTime = 0;
    m_differenceTime = 0;
    m_writeTime = 0;
    return m_recording != 0;
}

bool CTimeLapse::Capture(CMangaCanvas& canvas, int32_t delay)
{
    CMangaView* view = canvas.GetView();
    CMangaDoc* doc = canvas.GetDoc();
    if (!m_recording || view == nullptr || doc == nullptr)
        return false;
    const uint32_t now = Now();
    // While a canvas of the document, this one or another view, draws or
    // has pen events queued, the document belongs to that stroke: the
    // snapshot would read it (and bring its waiting levels up to date)
    // under the canvas thread writing it.
    if (!IsTransformIdle(view->GetTransformSession()) || canvas.GetHolder()->IsAnyCanvasDrawing() ||
        ElapsedMs(m_lastFrameTime, now) < 1000 / m_fps)
        return false;
    TRenderOptions options;
    options.m_background = GetRenderBackground(*doc);
    options.m_mirror = m_mirror;
    options.m_selection = m_selection;
    options.m_drafts = m_drafts;
    // Rendered for a box twice the frame size in each direction, which leaves the area filter real
    // detail to average when scaling down.
    const CImage32& snapshot = canvas.RenderSnapshot(2 * m_frameWidth, 2 * m_frameHeight, options, true);
    m_renderTime += ElapsedMs(now, Now());
    // The time of the last frame stays untouched here, so the next tick may try again at once.
    if (snapshot.Equals(m_previousSnapshot))
        return false;
    ComposeFrame(snapshot);
    // Remembered even if nothing gets written below. A change too small to survive scaling is then
    // not scaled and compared again at every tick.
    m_previousSnapshot.Copy(snapshot);
    if (!WriteFrame(delay)) {
        // The file took no more (a full disk): the recording ends with the
        // frames it holds.
        if (m_writer.HasWriteFailed())
            Finish();
        return false;
    }
    // The time from the start of the capture, so the work of rendering and writing does not
    // lengthen the spacing between frames.
    m_lastFrameTime = now;
    m_previousFrame.Copy(m_frame);
    return true;
}

void CTimeLapse::ComposeFrame(const CImage32& snapshot)
{
    const uint32_t start = Now();
    const TRect fit = GetFitAspectRect(m_frameWidth, m_frameHeight, snapshot.GetWidth(), snapshot.GetHeight());
    // A very long, thin picture can be fitted to a side of 0, so each side is held at 1 or more.
    CImage32 scaled(std::max(fit.w, 1), std::max(fit.h, 1));
    Resize(scaled, snapshot, RESIZE_AREA, nullptr);
    // The whole frame is repainted, so nothing of the previous picture shows beside one of another
    // shape.
    m_frame.Fill(TPixel32{kSurround});
    // Centres the picture: in a 640 x 480 frame, a fit of 480 x 480 lands at x = 320 - 240 = 80
    // and y = 0.
    m_frame.CopyAt(m_frameWidth / 2 - fit.w / 2, m_frameHeight / 2 - fit.h / 2, scaled);
    m_scaleTime += ElapsedMs(start, Now());
}

bool CTimeLapse::WriteFrame(int32_t delay)
{
    // The first frame has no predecessor to compare with, as the previous frame is still the
    // single pixel set by Open.
    if (m_writer.GetFramesWritten() == 0) {
        const uint32_t start = Now();
        const bool written = m_writer.AddFullFrame(m_frame, delay);
        m_writeTime += ElapsedMs(start, Now());
        return written;
    }
    const uint32_t compareStart = Now();
    const TRect changed = GetDiffRect(m_frame, m_previousFrame);
    m_differenceTime += ElapsedMs(compareStart, Now());
    // A snapshot change that scaling hid leaves nothing to write: a frame
    // control without data would make the file invalid.
    if (changed.IsEmpty())
        return false;
    const uint32_t start = Now();
    const bool written = m_writer.AddFrame(m_frame, changed, delay);
    m_writeTime += ElapsedMs(start, Now());
    return written;
}

bool CTimeLapse::Tick(CMangaCanvas& canvas, WString* log)
{
    const uint32_t start = Now();
    // A skipped or failed capture leaves the log string as the caller passed it.
    if (!Capture(canvas, 1))
        return false;
    if (log != nullptr)
        *log = u"Timelapse " + Number(ElapsedMs(start, Now())) + u" [ms] " + Number(GetFileSize()) + u" [bytes]";
    return true;
}

void CTimeLapse::Finish()
{
    if (!m_recording)
        return;
    // Without a written frame the frame image holds no picture to repeat.
    if (m_writer.GetFramesWritten() > 0)
        m_writer.AddFullFrame(m_frame, static_cast<int32_t>(m_fps));
    m_writer.Finish();
    // Cleared so that a later call, such as the one from the destructor, returns at the top.
    m_recording = 0;
}

WString CTimeLapse::GetEndReport() const
{
    return u"Time-lapse End Cache: " + Number(m_renderTime) + u" Stretch: " + Number(m_scaleTime) + u" Diff: " +
           Number(m_differenceTime) + u" Add: " + Number(m_writeTime);
}

int64_t CTimeLapse::GetFileSize() const
{
    return GetFileLength(m_path);
}

} // namespace vask
