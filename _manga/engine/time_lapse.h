// Records the progress of a painting as an animated PNG: at every tick of the
// canvas window's timer a snapshot of the merged document is fitted into a
// fixed frame on a dark surround and appended, whole for the first frame of
// a file and as the changed rectangle for every later one.
//
// Threads: the GUI thread; no frame is taken while any canvas of the
// document draws or has pen events queued.
#pragma once

#include "_manga/core/wstring.h"
#include "_manga/format/apng_writer.h"
#include "_manga/image/image.h"

#include <cstdint>

namespace vask {

class CMangaCanvas;

class CTimeLapse {
public:
    // Not recording, one frame per second.
    CTimeLapse();
    // Finishes an open recording.
    ~CTimeLapse();
    CTimeLapse(const CTimeLapse&) = delete;
    CTimeLapse& operator=(const CTimeLapse&) = delete;

    // The millisecond clock of every recorder's frame spacing and timings
    // (GetTimeMs unless replaced; null restores it).
    typedef uint32_t (*TClock)();
    static void SetClock(TClock clock);
    // That clock's time now.
    static uint32_t Now();

    // Starts a recording into the file (frames of width x height, each
    // clamped to 1..2048, at fps frames per second). Records, and answers
    // true, only when the file could be created.
    bool Open(const WString& path, int32_t width, int32_t height, uint32_t fps, bool mirror, bool selection,
              bool drafts);
    // Appends a frame showing the canvas for delay / fps seconds when one is
    // due (1000 / fps ms since the last), no free transform runs, no canvas
    // of the document draws (CMangaDocHolder::IsAnyCanvasDrawing) and the
    // picture changed; true when a frame was written. A frame the file
    // cannot take (a full disk) finishes the recording with the frames
    // before it; the writer's HasWriteFailed and GetWriteError tell so.
    bool Capture(CMangaCanvas& canvas, int32_t delay);
    // Capture with delay 1; for a written frame the log line "Timelapse <ms>
    // [ms] <file size> [bytes]" goes to log when given.
    bool Tick(CMangaCanvas& canvas, WString* log);
    // The last frame once more, whole, for one second; then the file is
    // completed. Again without effect.
    void Finish();
    // "Time-lapse End" and the milliseconds spent rendering, scaling,
    // comparing and writing since the recording opened.
    WString GetEndReport() const;
    // Bytes of the file at the path; 0 when there is none.
    int64_t GetFileSize() const;

    bool IsRecording() const { return m_recording != 0; }
    const WString& GetPath() const { return m_path; }
    const CImage32& GetFrame() const { return m_frame; }
    const CApngWriter& GetWriter() const { return m_writer; }

private:
    // The snapshot fitted and centred on the surround in the frame.
    void ComposeFrame(const CImage32& snapshot);
    // Whole for the first frame of the file, else the changed rectangle;
    // false when nothing changed or the file did not take it.
    bool WriteFrame(int32_t delay);

    CApngWriter m_writer;
    WString m_path;
    uint8_t m_recording = 0;
    CImage32 m_frame;
    CImage32 m_previousFrame;
    CImage32 m_previousSnapshot;
    uint32_t m_lastFrameTime = 0;
    int32_t m_frameWidth = 1;
    int32_t m_frameHeight = 1;
    uint32_t m_fps = 1;
    uint8_t m_mirror = 0;
    uint8_t m_selection = 0;
    uint8_t m_drafts = 0;
    uint32_t m_renderTime = 0;
    uint32_t m_scaleTime = 0;
    uint32_t m_differenceTime = 0;
    uint32_t m_writeTime = 0;
};

} // namespace vask
