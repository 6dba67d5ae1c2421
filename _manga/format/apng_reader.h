// Reading animated PNG files (the acTL, fcTL and fdAT chunks over PNG): the
// chunk order rules and checksums checked over the whole file, a probe of
// size, frame count and play count, the total playing time, and a
// chunk-by-chunk reader that composes each frame onto a canvas with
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
#include <vector>

namespace vask {

// Why a file is refused as a PNG: kApngSound for a file that reads.
enum TApngError : int32_t {
    kApngSound = 0,
    kApngNotPng = 1,          // missing, unreadable or without the signature
    kApngBadHeader = 2,       // no IHDR first, a second IHDR, or one of another length, a side of 0 or above
                              // kMaxImageSize, or a layout the PNG standard does not define
    kApngBadChecksum = 3,     // a critical chunk's checksum does not match
    kApngBadPalette = 4,      // PLTE in a grey image, repeated, after the data, or of an invalid length in a
                              // palette image; no PLTE before a palette image's data
    kApngBadImageData = 5,    // no IDAT, or IDAT chunks split by other chunks
    kApngUnknownCritical = 6, // a critical chunk of a type PNG does not define
};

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
constexpr int kApngFrameControlSize = 26;
// The fcTL data (at least kApngFrameControlSize bytes).
void LoadApngFrameControl(const uint8_t* data, TApngFrameControl& control);

// The order and numbering rules of PNG and animated PNG, fed every chunk of
// a file in order. The file is refused (an error) for the faults of
// TApngError; chunks out of place that PNG lets a reader pass over are left
// out (an ancillary chunk whose checksum does not match, tRNS after the
// data, of a second time or before PLTE, acTL after the data). An animation
// fault (a second acTL, an acTL of 0 frames, fcTL or fdAT before acTL or of
// a wrong length, a sequence number out of turn, a frame of another size
// than the image before the data, one that leaves the canvas or of a dispose
// or blend op PNG does not define, fdAT before the data or split by other
// chunks, a frame without data) makes the file a still image.
class CApngChunkRules {
public:
    // The id the reader acts on (GetPngChunkId), -1 for a chunk to pass
    // over, 2 ("IEND") once the file is refused.
    int32_t Take(const TPngChunk& chunk, const uint8_t* data);
    // At the end of the file (IEND or the last whole chunk): refuses a file
    // without header or data; settles whether it is animated.
    void Finish();

    int32_t GetError() const { return m_error; }
    // False once the file cannot be a sound animation: refused, with an
    // animation fault, or image data without an acTL before it.
    bool MayBeAnimated() const
    {
        return m_error == kApngSound && !m_animationFault && (m_animation || !m_seenData);
    }
    // After Finish: a sound animation whose acTL counts the fcTL chunks found.
    bool IsAnimated() const { return m_animated; }
    const TPngHeader& GetHeader() const { return m_header; }
    uint32_t GetFrameCount() const { return m_frames; }
    uint32_t GetPlayCount() const { return m_playCount; }
    // The sum of the fcTL delays in seconds (a denominator of 0 counts as 100).
    double GetSeconds() const { return m_seconds; }

private:
    int32_t Refuse(int32_t error);
    int32_t FaultAnimation();
    int32_t TakeHeader(const TPngChunk& chunk, const uint8_t* data);
    int32_t TakePalette(const TPngChunk& chunk);
    int32_t TakeImageData();
    int32_t TakeTransparency();
    int32_t TakeAnimationControl(const TPngChunk& chunk, const uint8_t* data);
    int32_t TakeFrameControl(const TPngChunk& chunk, const uint8_t* data);
    int32_t TakeFrameData(const TPngChunk& chunk, const uint8_t* data);
    bool IsFrameInCanvas(const TApngFrameControl& control) const;

    TPngHeader m_header;
    int32_t m_error = kApngSound;
    int64_t m_chunks = 0;
    bool m_seenPalette = false;
    bool m_seenTransparency = false;
    bool m_seenData = false;   // an IDAT
    bool m_inData = false;     // the last chunk was IDAT
    bool m_dataEnded = false;  // a chunk followed the IDAT run
    bool m_animation = false;  // an acTL before the data
    bool m_animationFault = false;
    bool m_animated = false;
    bool m_inFrameData = false;    // the last chunk was fdAT
    bool m_frameHasData = true;    // the last fcTL's frame has its data
    bool m_frameAfterData = false; // the last fcTL came after the IDAT run
    uint32_t m_expectedFrames = 0;
    uint32_t m_playCount = 0;
    uint32_t m_frames = 0;
    uint32_t m_sequence = 0;
    double m_seconds = 0;
};

// True when the file is a PNG file that reads and a sound animation: its
// acTL comes before the image data and counts the frames the file holds.
// Hands out the IHDR size and the acTL counts.
bool GetApngInfo(const WString& path, uint32_t& width, uint32_t& height, uint32_t& frameCount,
                 uint32_t& playCount);
bool IsApng(const WString& path);
// The sum of every fcTL delay in seconds (a denominator of 0 counts as 100);
// 0 when the file is not an animated PNG.
double GetApngDuration(const WString& path);

class CApngReader {
public:
    // True when the file opened, starts with the signature and a walk over
    // all of its chunks (CApngChunkRules) did not refuse it; GetError tells
    // why it was. A file that is not a sound animation reads as a still image:
    // the IDAT image alone. A default image outside the animation comes out
    // first, as a frame of its own; the animation starts on transparent black.
    bool Open(const WString& path);
    // Processes one chunk; when that or the end of the file ends a frame, the
    // composed canvas goes into frame and gotFrame is set. False at "IEND" and
    // after the last chunk that can be read whole, and when a header, frame
    // control record or frame cannot be held in memory or leaves the canvas.
    bool ReadChunk(CImage32& frame, bool& gotFrame, int32_t& frameIndex, int32_t& delayNumerator,
                   int32_t& delayDenominator);

    int32_t GetError() const { return m_error; }
    const TPngHeader& GetHeader() const { return m_header; }
    const TApngFrameControl& GetFrameControl() const { return m_frameControl; }

private:
    int32_t NextChunk();
    bool ProcessChunk(int32_t id);
    bool ReadHeader();
    void ReadFrameControl();
    void ReadAnimationControl();
    // The chunk's data past offset, to the collector.
    bool AppendData(uint32_t offset);
    void UpdatePalette(int32_t id);
    // A copy of the canvas into saved when the frame disposes by restoring,
    // then the collected data decoded at the size.
    bool SaveAndDecode(uint32_t width, uint32_t height, CImage32& saved, CImage32& decoded);
    bool EmitDefaultImage(CImage32& frame);
    bool EmitAnimationFrame(CImage32& frame);
    // The current frame's dispose op; "previous" on the first frame counts
    // as "background".
    uint8_t GetDisposeOp() const;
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
    CApngChunkRules m_rules;
    std::vector<uint8_t> m_data;
    TPngChunk m_chunk;
    int32_t m_error = kApngNotPng;
    bool m_animated = false;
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
// read whole as one still image by Qt's reader (its default image, in 32-bit
// colour). The result of Open: nothing is appended to a refused file.
bool LoadApngFrames(const WString& path, TImageList& list);

} // namespace vask
