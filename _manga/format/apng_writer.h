// Writes 8-bit RGBA animated PNG files frame by frame: the signature, then on
// the first frame the header and a reserved animation-control chunk, per
// frame a frame-control chunk and its deflated rows (the first frame as the
// default image's IDAT chunks, later ones as fdAT chunks), and on Finish the
// end chunk and the filled-in animation control.
#pragma once

#include "_manga/core/file.h"
#include "_manga/core/maths.h"
#include "_manga/core/rect.h"
#include "_manga/core/wstring.h"

#include <cstdint>

namespace vask {

class CImage32;

class CApngWriter {
public:
    // Not open, 24 frames per second, play count 0, counters 0.
    CApngWriter() = default;
    // Finish, then the file is closed.
    ~CApngWriter();
    CApngWriter(const CApngWriter&) = delete;
    CApngWriter& operator=(const CApngWriter&) = delete;

    // The defaults again, path and file untouched.
    void Reset();
    // Resets the counters, keeps the three values, creates or truncates the
    // file and writes the signature out; open (and true) when that write
    // reached the file (errno tells why not).
    bool Open(const WString& path, int32_t framesPerSecond, int32_t playCount);
    // One frame showing the rectangle of the image for delay / frames per
    // second seconds. The first frame also writes the header with the whole
    // image's size (callers give it whole: it is the default image too).
    // False when the writer is not open, or, writing nothing, when the
    // rectangle is empty or leaves the image or its rows cannot be packed.
    bool AddFrame(const CImage32& image, const TRect& rect, int32_t delay);
    bool AddFullFrame(const CImage32& image, int32_t delay);
    // With frames written: the end chunk, then the animation control (frame
    // count, play count) at its reserved place. Closes the file; the open
    // flag stays, so a second call writes nothing.
    void Finish();

    bool IsOpen() const { return m_open; }
    // A write, the seek back or the close failed since Open.
    bool HasWriteFailed() const { return m_file.IsWriteFailed(); }
    const WString& GetPath() const { return m_path; }
    int32_t GetFramesWritten() const { return m_framesWritten; }

private:
    void WriteHeader(const CImage32& image);
    void WriteFrameControl(const TRect& rect, int32_t delay);
    void WriteFrameData(const uint8_t* data, int length);

    bool m_open = false;
    WString m_path;
    int32_t m_framesPerSecond = 24;
    int32_t m_playCount = 0;
    CFile m_file;
    CCrc32 m_crc;
    int32_t m_framesWritten = 0;
    // Shared by the fcTL and fdAT chunks.
    int32_t m_sequence = 0;
    int64_t m_animationControlPosition = 0;
};

// Writes a still image as a one-frame animation (1 frame per second, play
// count 0, delay 1) into a new file beside the target, forced to the disk and
// read back through the probe, then renamed over the target. True only when
// every step succeeded; the target is left as it was otherwise.
bool SavePng(const WString& path, const CImage32& image);

} // namespace vask
