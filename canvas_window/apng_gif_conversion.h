// Animated GIF files: the RGBA bytes the GIF encoder takes, a GIF written
// beside its target and renamed over it, and the conversion of an animated
// PNG file (a time-lapse recording, for example) into an animated GIF.
#pragma once

#include "_manga/core/file.h"
#include "_manga/core/wstring.h"
#include "_manga/format/gif_encoder.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace vask {
class CImage32;
}

// Width x height x 4 bytes, rows from the top, each pixel R, G, B, A.
std::vector<uint8_t> ImageToRgbaBytes(const vask::CImage32& image);

// An animated GIF written into a new file beside the target; commit renames
// it over the target, so a failed write leaves an existing target as it was.
class GifFileWriter
{
public:
    GifFileWriter() = default;
    // Removes an uncommitted file.
    ~GifFileWriter();
    GifFileWriter(const GifFileWriter&) = delete;
    GifFileWriter& operator=(const GifFileWriter&) = delete;

    // The header; with loop, the block that makes viewers loop forever.
    bool open(const QString& target, int width, int height, bool loop);
    // One frame of the open size shown for delay hundredths of a second.
    bool addFrame(const vask::CImage32& frame, int delay);
    // The trailer, then the rename; false (and no file) when any step failed.
    bool commit();

private:
    vask::CFile m_file;
    vask::CGifEncoder m_encoder;
    vask::WString m_target;
    vask::WString m_temporary;
    bool m_open = false;
    bool m_failed = false;
};

// Converts the animated PNG into a looping GIF. With targetSeconds above 0
// and below sourceSeconds, frames are dropped evenly (the first and the last
// always kept, each kept frame with its own delay) so that about
// targetSeconds / sourceSeconds of them remain. False when the source is no
// animated PNG or the GIF could not be written.
bool ConvertApngToGif(const QString& source, const QString& target, int targetSeconds, double sourceSeconds);

// Shows the source's frame count and length, asks whether to fit it into a
// number of seconds and for the GIF file, then converts. Silent when the
// file is no animated PNG or a dialog is cancelled.
void ConvertApngToGifDialog(const QString& path);
