// Writes animated GIF89a files from 32-bit frames: each frame gets its own
// palette of at most 2^depth - 1 colours from a median-cut quantiser, pixels
// map to it through a nearest-colour search in the split tree (optionally
// with error diffusion), pixels unchanged since the previous frame become
// the transparent index 0, and the indices are LZW-coded.
#pragma once

#include <cstdint>
#include <memory>

namespace vask {

class CFile;

// Depth 1..8 and 256 entries R, G, B, spare. Entry 0 is the transparent
// slot, always written as black.
struct TGifPalette {
    int32_t m_depth = 8;
    uint8_t m_entries[256][4] = {};
};

// The per-frame palette builder: a split tree over the frame's pixels whose
// leaves are the palette entries 1, 2 ...
struct TGifQuantizer {
    struct TNode {
        // Leaf flag 0x80, split channel 0 R, 1 G, 2 B in the low bits.
        uint8_t m_flags = 0;
        uint8_t m_index = 0;
        uint8_t m_split = 0;
        uint16_t m_left = 0;
        uint16_t m_right = 0;
        int32_t m_first = 0;
        int32_t m_end = 0;
        int64_t m_score = 0;
    };
    struct THeapEntry {
        int64_t m_score;
        int32_t m_node;
    };

    int32_t m_nodeCount = 0;
    TNode m_nodes[512];
    TGifPalette m_palette;
    // 1-based.
    THeapEntry m_heap[257] = {};
    int32_t m_heapSize = 0;
};

// Builds the palette of depth 1..8 from width x height R, G, B, A pixels:
// only the pixels whose colour differs from the previous frame's (R, G, B
// and index per pixel) when one is given. sorted receives the pixels the
// tree was built over, reordered.
void MakeGifPalette(TGifQuantizer& quantizer, const uint8_t* pixels, int32_t width, int32_t height,
                    const uint8_t* previous, int32_t depth, uint8_t* sorted);
// The palette index of the entry nearest to the colour.
int32_t FindGifColor(const TGifQuantizer& quantizer, int32_t r, int32_t g, int32_t b);

class CGifEncoder {
public:
    CGifEncoder() = default;
    CGifEncoder(const CGifEncoder&) = delete;
    CGifEncoder& operator=(const CGifEncoder&) = delete;

    // Takes the open file (closed by Close) and writes the header, the
    // looping extension when loop is not 0. fullFrames not 0 codes every
    // pixel of every frame. False for a null file, a side outside 1..65535
    // or a global palette whose depth is outside 1..8.
    bool Open(CFile* file, int32_t width, int32_t height, int32_t loop, int32_t fullFrames,
              const TGifPalette* globalPalette);
    // One frame of R, G, B, A pixels (alpha ignored) with a local colour
    // table; delay in hundredths of a second. False when no file is open, for
    // a depth outside 1..8, for a side outside 1..65535, for more than
    // 2^31 - 1 pixels and when the frame's buffers cannot be allocated.
    bool AddFrame(const uint8_t* pixels, int32_t width, int32_t height, int32_t delay, int32_t depth, bool dither);
    // One frame of palette indices; the global palette when palette is null
    // or equal to it. False when no file is open, with neither palette, or
    // for a side outside 1..65535.
    bool AddIndexedFrame(const uint8_t* indices, int32_t width, int32_t height, int32_t delay,
                         const TGifPalette* palette);
    // Rewrites the delay of the last frame written.
    void SetLastDelay(int32_t delay);
    // The trailer, the screen size when frames grew, then the file is closed
    // and the buffers released. False when no file was open or when a write
    // or the close failed.
    bool Close();

private:
    void UpdateGifFrameSize(int32_t width, int32_t height);
    const uint8_t* TakePreviousFrame();
    void WriteFrame(const uint8_t* indices, int32_t delay, const TGifPalette& palette, bool localTable);
    void WriteColorTable(const TGifPalette& palette);
    void WriteAt(int64_t position, const void* bytes, int length);
    void MapColors(const uint8_t* pixels, const uint8_t* previous, const TGifQuantizer& quantizer, bool dither,
                   uint8_t* indices);

    CFile* m_file = nullptr;
    std::unique_ptr<uint8_t[]> m_frame;
    bool m_firstFrame = true;
    bool m_differencing = true;
    std::unique_ptr<TGifPalette> m_globalPalette;
    int32_t m_largestWidth = 0;
    int32_t m_largestHeight = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    bool m_sizeChanged = false;
    int64_t m_controlPosition = -1;
    // A seek back to rewrite a field failed.
    bool m_seekFailed = false;
};

} // namespace vask
