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
    // second seconds, written out to the file at once. The first frame also
    // writes the header with the whole image's size (callers give it whole:
    // it is the default image too). False when the writer is not open or
    // finished, or, writing nothing, when the rectangle is empty or leaves
    // the image or its rows cannot be packed; false too when the file could
    // not take the frame (a full disk), after which no frame is written.
    bool AddFrame(const CImage32& image, const TRect& rect, int32_t delay);
    bool AddFullFrame(const CImage32& image, int32_t delay);
    // Cuts off what a frame the file could not take left, then, with frames
    // written whole: the end chunk, then the animation control (frame count,
    // play count) at its reserved place. Closes the file; the open flag
    // stays, so a second call writes nothing.
    void Finish();

    bool IsOpen() const { return m_open; }
    // A frame, the end, the seek back or the close failed since Open, or the
    // file was removed from its path meanwhile.
    bool HasWriteFailed() const { return m_writeError != 0 || m_file.IsWriteFailed(); }
    // The error number of the first of those failures (-1 when the failed
    // call told none); 0 without one.
    int GetWriteError() const { return m_writeError; }
    const WString& GetPath() const { return m_path; }
    int32_t GetFramesWritten() const { return m_framesWritten; }

private:
    void WriteHeader(const CImage32& image);
    void WriteFrameControl(const TRect& rect, int32_t delay);
    void WriteFrameData(const uint8_t* data, int length);
    // Keeps errno as the write error unless one is kept already.
    void NoteWriteError();
    // Whether the path still leads to the file written (errno ENOENT when
    // not: the frames go nowhere the user can find them).
    bool IsAtItsPath();

    bool m_open = false;
    WString m_path;
    int32_t m_framesPerSecond = 24;
    int32_t m_playCount = 0;
    CFile m_file;
    CCrc32 m_crc;
    int32_t m_framesWritten = 0;
    // The file's length up to the end of the last frame written whole.
    int64_t m_completeLength = 0;
    int m_writeError = 0;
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
