// Reading animated PNG files (the acTL, fcTL and fdAT chunks over PNG): a
// quick probe of size, frame count and play count, the total playing time,
// and a chunk-by-chunk reader that composes each frame onto a canvas with
// the dispose and blend rules and hands the composed frames out one by one.
#pragma once

#include "_manga/core/file.h"
#include "_manga/core/lexical.h"
#include "_manga/core/maths.h"
#include "_manga/core/wstring.h"
#include "_manga/format/png_codec.h"
#include "_manga/image/image.h"

#include <cstdint>
#include <memory>

namespace vask {

// True when the file starts with the PNG signature and an "acTL" chunk is
// found; hands out the IHDR size read before it and the acTL counts.
bool GetApngInfo(const WString& path, uint32_t& width, uint32_t& height, uint32_t& frameCount,
                 uint32_t& playCount);
bool IsApng(const WString& path);
// The sum of every fcTL delay in seconds (a denominator of 0 counts as 100);
// 0 when the file is not an animated PNG.
double GetApngDuration(const WString& path);

// The frame control record, in host order.
struct TApngFrameControl {
    uint32_t m_sequence = 0;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint32_t m_x = 0;
    uint32_t m_y = 0;
    uint16_t m_delayNumerator = 0;
    uint16_t m_delayDenominator = 0;
    uint8_t m_disposeOp = 0;
    uint8_t m_blendOp = 0;
};

class CApngReader {
public:
    // True when the file opened and starts with the signature.
    bool Open(const WString& path);
    // Processes one chunk; when that ends a frame, the composed canvas goes
    // into frame and gotFrame is set. False at "IEND", at the end of the
    // file, and when the file breaks off: a chunk header that cannot be read
    // or whose length passes the end, a header, animation or frame control
    // record shorter than its layout, a canvas or frame side of 0 or above
    // kMaxImageSize, a frame outside the canvas, or a canvas or frame that
    // cannot be held in memory.
    bool ReadChunk(CImage32& frame, bool& gotFrame, int32_t& frameIndex, int32_t& delayNumerator,
                   int32_t& delayDenominator);

    const TPngHeader& GetHeader() const { return m_header; }
    const TApngFrameControl& GetFrameControl() const { return m_frameControl; }

private:
    bool ProcessChunk(int32_t id, uint32_t length);
    bool ReadHeader(uint32_t length);
    bool ReadFrameControl(uint32_t length);
    bool ReadAnimationControl(uint32_t length);
    bool AppendData(uint32_t length);
    bool UpdatePalette(int32_t id, uint32_t length);
    // A copy of the canvas into saved when the frame disposes by restoring,
    // then the collected data decoded at the size.
    bool SaveAndDecode(uint32_t width, uint32_t height, CImage32& saved, CImage32& decoded);
    bool EmitDefaultImage(CImage32& frame);
    bool EmitAnimationFrame(CImage32& frame);
    void Dispose(const CImage32& saved, int32_t width, int32_t height);

    int64_t m_fileLength = 0;
    CFile m_file;
    CStringBuffer m_collector;
    TPngHeader m_header;
    TApngFrameControl m_frameControl;
    uint32_t m_frameCount = 0;
    uint32_t m_playCount = 0;
    CImage32 m_canvas;
    TPngPalette m_palette;
    int32_t m_previousId = -1;
    int32_t m_frameCounter = 0;
    bool m_defaultImage = true;
    CCrc32 m_crc;
    uint32_t m_lastChecksum = 0;
};

constexpr int kMaxApngFrames = 1024;
// The pixels of every frame LoadApngFrames keeps, together: 2^30 (4 GiB).
constexpr int64_t kMaxApngFramePixels = int64_t{1} << 30;

struct TImageList {
    int m_count = 0;
    std::unique_ptr<CImage32> m_images[kMaxApngFrames];
    int m_last = -1;
};

// Appends a copy of every composed frame to the list, the first 1024 and
// while all of them hold at most kMaxApngFramePixels; an interlaced file is
// read whole as one still image by Qt's reader. The result of Open.
bool LoadApngFrames(const WString& path, TImageList& list);

} // namespace vask
