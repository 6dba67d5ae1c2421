/*
 * Turns 32-bit or palette-indexed frames into GIF blocks written straight to the file given to
 * Open. AddFrame fills a split tree with the frame's pixels, takes leaf means as palette entries,
 * maps pixels through that same tree and hands the indices to WriteFrame, which LZW-codes them;
 * AddIndexedFrame skips the tree. Both paths share m_frame, the picture as last coded, which is
 * compared with the new frame and updated in place. Open must come first and Close last, because
 * Close writes the trailer and patches the screen size. Earlier bytes are changed through WriteAt,
 * which returns to the end afterwards.
 */
#include "_manga/format/gif_encoder.h"

#include "_manga/core/file.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace vask {

namespace {

constexpr uint8_t kLeafFlag = 0x80;
constexpr uint8_t kChannelMask = 0x03;
constexpr int32_t kMaxGifSide = 65535;
// GIF codes are at most 12 bits wide, so 0..4095.
constexpr int32_t kLzwCodes = 4096;
// Packed bytes of the graphic control extension: leave in place or restore
// to background, each with the transparency flag.
constexpr uint8_t kDisposeLeave = 0x05;
constexpr uint8_t kDisposeRestore = 0x09;

typedef TGifQuantizer::TNode TGifNode;
typedef TGifQuantizer::THeapEntry TGifHeapEntry;

bool IsGifSide(int32_t side)
{
    // The header and the image descriptor hold each side in 16 bits.
    return side > 0 && side <= kMaxGifSide;
}

bool IsGifDepth(int32_t depth)
{
    // A table has 1 << depth entries, so depth 8 fills the 256 entries of TGifPalette, and size
    // fields store depth - 1 in three bits.
    return depth >= 1 && depth <= 8;
}

int32_t ColorDistance(int32_t r, int32_t g, int32_t b, const uint8_t* entry)
{
    // Squared distance with weights 2, 4 and 3 for R, G and B: a difference of 10 costs 200 in
    // red, 400 in green and 300 in blue. The largest result is 9 * 255 * 255 = 585225.
    // SearchNode's pruning relies on 2 being the smallest weight.
    const int32_t dr = r - entry[0];
    const int32_t dg = g - entry[1];
    const int32_t db = b - entry[2];
    return 2 * dr * dr + 4 * dg * dg + 3 * db * db;
}

bool SameColor(const uint8_t* a, const uint8_t* b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

void StoreLittle16(uint8_t* p, int32_t value)
{
    // Low byte first, so 500 (0x01F4) becomes F4 01. Bits above the sixteenth are dropped.
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

// ---- the quantiser's heap of leaves, largest score on top ----

void PushHeap(TGifQuantizer& q, TGifHeapEntry entry)
{
    // The children of slot k are 2k and 2k + 1. The new entry climbs while its parent scores less,
    // so slot 1 holds the largest score.
    int32_t pos = ++q.m_heapSize;
    q.m_heap[pos] = entry;
    while (pos > 1 && q.m_heap[pos / 2].m_score < q.m_heap[pos].m_score) {
        std::swap(q.m_heap[pos / 2], q.m_heap[pos]);
        pos /= 2;
    }
}

void PopHeap(TGifQuantizer& q)
{
    // Needs a heap that is not empty. The last entry fills the hole at the top and sinks, swapping
    // with its larger child until neither child beats it.
    q.m_heap[1] = q.m_heap[q.m_heapSize--];
    int32_t pos = 1;
    for (;;) {
        int32_t child = 2 * pos;
        if (child > q.m_heapSize)
            break;
        if (child + 1 <= q.m_heapSize && q.m_heap[child + 1].m_score > q.m_heap[child].m_score)
            ++child;
        if (q.m_heap[child].m_score <= q.m_heap[pos].m_score)
            break;
        std::swap(q.m_heap[child], q.m_heap[pos]);
        pos = child;
    }
}

// A leaf over the pixels [first, end), scored by its widest channel range
// times its pixel count and pushed onto the heap.
int32_t AddNode(TGifQuantizer& q, const uint8_t* pixels, int32_t first, int32_t end)
{
    // Numbers are handed out in call order, so the first node after a reset is 0, the root where
    // FindGifColor starts.
    const int32_t number = q.m_nodeCount++;
    TGifNode& node = q.m_nodes[number];
    node = TGifNode();
    node.m_first = first;
    node.m_end = end;
    // An empty range happens when no pixel changed. Its score of 0 keeps MakeGifPalette from
    // splitting it.
    if (end <= first) {
        node.m_flags = kLeafFlag | 1;
        node.m_score = (first - end) * 255;
    } else {
        uint8_t lo[3] = {255, 255, 255};
        uint8_t hi[3] = {0, 0, 0};
        for (int32_t i = first; i < end; ++i) {
            for (int32_t c = 0; c < 3; ++c) {
                lo[c] = std::min(lo[c], pixels[4 * static_cast<size_t>(i) + c]);
                hi[c] = std::max(hi[c], pixels[4 * static_cast<size_t>(i) + c]);
            }
        }
        const int32_t range[3] = {hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]};
        // Picks the channel with the widest range. Red must beat both others and blue must beat
        // green, so ranges 9, 9, 4 give green and 9, 4, 9 give blue.
        const int32_t channel = range[0] > range[1] && range[0] > range[2] ? 0 : (range[2] > range[1] ? 2 : 1);
        node.m_flags = static_cast<uint8_t>(kLeafFlag | channel);
        // A leaf of one colour has range 0 and so score 0, while a large or varied leaf is split
        // sooner: range 40 over 100 pixels scores 4000.
        node.m_score = std::max({range[0], range[1], range[2]}) * (end - first);
    }
    PushHeap(q, TGifHeapEntry{node.m_score, number});
    return number;
}

uint8_t ChannelAt(const uint8_t* pixels, int32_t i, int32_t channel)
{
    return pixels[4 * static_cast<size_t>(i) + channel];
}

void SwapPixels(uint8_t* pixels, int32_t a, int32_t b)
{
    std::swap_ranges(pixels + 4 * static_cast<size_t>(a), pixels + 4 * static_cast<size_t>(a) + 4,
                     pixels + 4 * static_cast<size_t>(b));
}

// Orders the node's pixels about the median of its channel; hands out the
// split position and value.
void FindMedianSplit(uint8_t* pixels, const TGifNode& node, int32_t channel, int32_t& position, int32_t& value)
{
    // Quickselect: only the part holding the middle position is partitioned again. On return the
    // pixels before position are below value in this channel and the rest are at or above it,
    // which is the rule SearchNode descends by. The range must hold two different values in the
    // channel, as a score above 0 ensures, so both sides get pixels.
    const int32_t first = node.m_first;
    const int32_t end = node.m_end;
    const int32_t target = first + (end - first) / 2;
    int32_t lo = first;
    int32_t hi = end;
    while (lo < hi - 1) {
        // The middle pixel becomes the pivot and waits at lo, where it starts the equal run.
        SwapPixels(pixels, lo, lo + (hi - lo) / 2);
        const uint8_t pivot = ChannelAt(pixels, lo, channel);
        // Below the pivot [lo, l), equal [l, h), above [h, hi).
        int32_t l = lo;
        int32_t h = hi;
        // A pixel swapped in from the top has not been looked at yet, so i stays put in that case.
        for (int32_t i = lo + 1; i < h;) {
            const uint8_t v = ChannelAt(pixels, i, channel);
            if (v < pivot)
                SwapPixels(pixels, l++, i++);
            else if (v > pivot)
                SwapPixels(pixels, i, --h);
            else
                ++i;
        }
        if (target < l) {
            hi = l;
        } else if (target >= h) {
            lo = h;
        } else {
            // The median falls in a run of equal values, which must not be cut. The nearer end of
            // the run is taken unless that would leave a side empty. For 1 2 2 2 3 the target is
            // 2, l is 1 and h is 4, so the split is at position 1 with value 2, giving {1} and {2
            // 2 2 3}.
            const bool atLow = (l > first && target - l <= h - target) || h == end;
            position = atLow ? l : h;
            // Cutting after the run puts the pivot value itself on the left, so the right side
            // starts at pivot + 1.
            value = atLow ? pivot : pivot + 1;
            return;
        }
    }
    // One candidate is left: pixels before it are smaller and those after it are larger.
    position = target;
    value = ChannelAt(pixels, target, channel);
}

void SplitNode(TGifQuantizer& q, uint8_t* pixels, int32_t number)
{
    // The caller has already popped this node from the heap. The two children are pushed by
    // AddNode, so a split raises the leaf count by one.
    const int32_t channel = q.m_nodes[number].m_flags & kChannelMask;
    int32_t position = 0;
    int32_t value = 0;
    FindMedianSplit(pixels, q.m_nodes[number], channel, position, value);
    const int32_t first = q.m_nodes[number].m_first;
    const int32_t end = q.m_nodes[number].m_end;
    const int32_t left = AddNode(q, pixels, first, position);
    const int32_t right = AddNode(q, pixels, position, end);
    TGifNode& node = q.m_nodes[number];
    // Writing the channel without the leaf flag turns the node into an inner one.
    node.m_flags = static_cast<uint8_t>(channel);
    node.m_split = static_cast<uint8_t>(value);
    node.m_left = static_cast<uint16_t>(left);
    node.m_right = static_cast<uint16_t>(right);
}

void SetLeafColors(TGifQuantizer& q, const uint8_t* pixels)
{
    // Entries without a leaf stay black, including entry 0 and the entry of an empty leaf.
    std::memset(q.m_palette.m_entries, 0, sizeof q.m_palette.m_entries);
    for (int32_t k = 1; k <= q.m_heapSize; ++k) {
        TGifNode& node = q.m_nodes[q.m_heap[k].m_node];
        // The heap's array order becomes the palette order. It starts at 1, which leaves index 0
        // free for transparency.
        node.m_index = static_cast<uint8_t>(k);
        const int64_t count = node.m_end - node.m_first;
        for (int32_t c = 0; c < 3 && count > 0; ++c) {
            int64_t sum = 0;
            for (int32_t i = node.m_first; i < node.m_end; ++i)
                sum += ChannelAt(pixels, i, c);
            // Mean rounded to nearest: values 10 and 11 give (21 + 1) / 2 = 11. A mean stays
            // within its leaf's range, so it keeps to its side of each split above it.
            q.m_palette.m_entries[k][c] = static_cast<uint8_t>((sum + count / 2) / count);
        }
    }
}

void SearchNode(const TGifQuantizer& q, int32_t number, const int32_t* color, int32_t& best, int32_t& bestIndex)
{
    const TGifNode& node = q.m_nodes[number];
    if (node.m_flags & kLeafFlag) {
        const int32_t d = ColorDistance(color[0], color[1], color[2], q.m_palette.m_entries[node.m_index]);
        if (d < best) {
            best = d;
            bestIndex = node.m_index;
        }
        return;
    }
    const int32_t v = color[node.m_flags & kChannelMask];
    const int32_t s = node.m_split;
    // The side holding the colour is searched first to get a small best early. The other side is
    // visited only if its nearest possible value could still win.
    if (v >= s) {
        SearchNode(q, node.m_right, color, best, bestIndex);
        // Left values are at most s - 1, hence the + 1. With s = 100 and v = 103 the gap is 4, so
        // the left side costs at least 2 * 16 = 32 and is skipped once best is 32 or less.
        if (2 * (v - s + 1) * (v - s + 1) < best)
            SearchNode(q, node.m_left, color, best, bestIndex);
    } else {
        SearchNode(q, node.m_left, color, best, bestIndex);
        // The right side starts at s itself, so the gap is s - v without the extra 1.
        if (2 * (s - v) * (s - v) < best)
            SearchNode(q, node.m_right, color, best, bestIndex);
    }
}

// Codes packed least significant bit first into sub-blocks of 255 bytes.
class CGifBitWriter {
public:
    explicit CGifBitWriter(CFile& file) : m_file(file) {}

    void Put(int32_t code, int32_t bits)
    {
        // Fewer than 8 bits wait here between calls, so a 12-bit code needs at most 19 of the 32.
        // Putting 256 in 9 bits emits byte 00 and keeps a single 1 bit; putting 5 in 9 bits next
        // emits 0B.
        m_bits |= static_cast<uint32_t>(code) << m_count;
        m_count += bits;
        while (m_count >= 8) {
            PutByte(static_cast<uint8_t>(m_bits));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    // The last partial byte and sub-block, then the block terminator.
    void Finish()
    {
        // The unused high bits of the last byte are zero.
        if (m_count > 0)
            PutByte(static_cast<uint8_t>(m_bits));
        m_bits = 0;
        m_count = 0;
        if (m_length > 0)
            WriteBlock();
        // A sub-block of length 0 ends the image data.
        const uint8_t terminator = 0;
        m_file.Write(&terminator, 1);
    }

private:
    void PutByte(uint8_t byte)
    {
        // Slot 0 is kept for the length byte, so the data starts at slot 1.
        m_block[1 + m_length++] = byte;
        // One length byte can count no more than 255, so a full block goes out at once.
        if (m_length == 255)
            WriteBlock();
    }
    void WriteBlock()
    {
        m_block[0] = static_cast<uint8_t>(m_length);
        m_file.Write(m_block, 1 + m_length);
        m_length = 0;
    }

    CFile& m_file;
    uint32_t m_bits = 0;
    int32_t m_count = 0;
    uint8_t m_block[256] = {};
    int32_t m_length = 0;
};

void WriteLzw(CFile& file, const uint8_t* indices, size_t count, int32_t depth)
{
    // Codes below clear stand for the indices themselves. Depth 8 gives clear 256, end 257 and 258
    // as the first string code. count must be at least 1, as the final Put needs a current string.
    const int32_t clear = 1 << depth;
    const int32_t endCode = clear + 1;
    // Holds, for a string's code and the index that follows it, the code of the longer string. 0
    // can mean "none" because new codes start above endCode.
    std::vector<uint16_t> table(static_cast<size_t>(kLzwCodes) * 256, 0);
    int32_t codeSize = depth + 1;
    int32_t last = clear + 1;
    int32_t current = -1;
    CGifBitWriter writer(file);
    writer.Put(clear, codeSize);
    for (size_t i = 0; i < count; ++i) {
        const int32_t index = indices[i];
        if (current >= 0) {
            uint16_t& next = table[static_cast<size_t>(current) * 256 + index];
            // The longer string is known, so keep extending it and emit nothing yet. At depth 8,
            // indices 5 5 5 emit 5, define 258 as "5 5", then emit 258.
            if (next != 0) {
                current = next;
                continue;
            }
            writer.Put(current, codeSize);
            next = static_cast<uint16_t>(++last);
            // The code just defined may be used by the next Put, so the width grows as soon as it
            // no longer fits: defining 512 moves from 9 to 10 bits.
            if (last >= (1 << codeSize))
                ++codeSize;
            // The code space is used up. The clear code still goes out at the old width, then both
            // sides start again with an empty table.
            if (last == kLzwCodes - 1) {
                writer.Put(clear, codeSize);
                std::fill(table.begin(), table.end(), 0);
                codeSize = depth + 1;
                last = clear + 1;
            }
        }
        // The index that did not fit the old string begins the next one.
        current = index;
    }
    writer.Put(current, codeSize);
    writer.Put(clear, codeSize);
    // The clear code before it has reset the width to depth + 1.
    writer.Put(endCode, depth + 1);
    writer.Finish();
}

} // namespace

void MakeGifPalette(TGifQuantizer& quantizer, const uint8_t* pixels, int32_t width, int32_t height,
                    const uint8_t* previous, int32_t depth, uint8_t* sorted)
{
    // sorted needs room for width * height pixels of 4 bytes, since without a previous frame all
    // of them are copied.
    const size_t total = static_cast<size_t>(width) * static_cast<size_t>(height);
    size_t n = 0;
    for (size_t i = 0; i < total; ++i) {
        if (previous == nullptr || !SameColor(pixels + 4 * i, previous + 4 * i))
            std::memcpy(sorted + 4 * n++, pixels + 4 * i, 4);
    }
    quantizer.m_nodeCount = 0;
    quantizer.m_heapSize = 0;
    quantizer.m_palette.m_depth = depth;
    AddNode(quantizer, sorted, 0, static_cast<int32_t>(n));
    // One entry is reserved for transparency, so depth 8 stops at 255 leaves. That takes 509
    // nodes, within the 512 of m_nodes.
    while (quantizer.m_heapSize < (1 << depth) - 1) {
        const TGifHeapEntry top = quantizer.m_heap[1];
        // With the largest score at 0, no leaf has two colours left to separate, so the palette
        // ends up smaller than allowed.
        if (top.m_score <= 0)
            break;
        PopHeap(quantizer);
        SplitNode(quantizer, sorted, top.m_node);
    }
    SetLeafColors(quantizer, sorted);
}

int32_t FindGifColor(const TGifQuantizer& quantizer, int32_t r, int32_t g, int32_t b)
{
    const int32_t color[3] = {r, g, b};
    // Above the largest possible distance of 585225, so the first leaf reached is accepted and the
    // result is at least 1.
    int32_t best = 1000000;
    int32_t bestIndex = 0;
    SearchNode(quantizer, 0, color, best, bestIndex);
    return bestIndex;
}

bool CGifEncoder::Open(CFile* file, int32_t width, int32_t height, int32_t loop, int32_t fullFrames,
                       const TGifPalette* globalPalette)
{
    if (file == nullptr || !IsGifSide(width) || !IsGifSide(height) ||
        (globalPalette != nullptr && !IsGifDepth(globalPalette->m_depth)))
        return false;
    // Nothing is written and m_file is not set until this succeeds, so after a refusal the file is
    // still the caller's to close.
    m_frame.reset(new (std::nothrow) uint8_t[static_cast<size_t>(width) * static_cast<size_t>(height) * 4]());
    if (!m_frame)
        return false;
    m_file = file;
    m_firstFrame = true;
    m_differencing = fullFrames == 0;
    // A private copy, so the caller's palette need not outlive this call.
    m_globalPalette.reset(globalPalette != nullptr ? new TGifPalette(*globalPalette) : nullptr);
    m_largestWidth = m_width = width;
    m_largestHeight = m_height = height;
    m_sizeChanged = false;
    m_controlPosition = -1;
    m_seekFailed = false;
    uint8_t header[13] = {'G', 'I', 'F', '8', '9', 'a'};
    StoreLittle16(header + 6, width);
    StoreLittle16(header + 8, height);
    // The high bits announce a global table and the low three hold its depth - 1: depth 8 gives
    // F7. Without a palette the size bits are 0, meaning two entries, which is why a black pair
    // follows.
    header[10] = static_cast<uint8_t>(0xF0 | (globalPalette != nullptr ? globalPalette->m_depth - 1 : 0));
    m_file->Write(header, sizeof header);
    if (globalPalette != nullptr) {
        WriteColorTable(*globalPalette);
    } else {
        const uint8_t blackPair[6] = {};
        m_file->Write(blackPair, sizeof blackPair);
    }
    if (loop != 0) {
        // The repeat count inside is 0, which viewers take as endless; loop itself only decides
        // whether the block is written.
        const uint8_t looping[19] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P',
                                     'E',  '2',  '.',  '0', 0x03, 0x01, 0x00, 0x00, 0x00};
        m_file->Write(looping, sizeof looping);
    }
    return true;
}

bool CGifEncoder::AddFrame(const uint8_t* pixels, int32_t width, int32_t height, int32_t delay, int32_t depth,
                           bool dither)
{
    if (m_file == nullptr || !IsGifDepth(depth) || !IsGifSide(width) || !IsGifSide(height) ||
        static_cast<int64_t>(width) * height > INT32_MAX)
        return false;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // These buffers come before UpdateGifFrameSize, so a failed allocation here leaves the
    // encoder's state and the file as they were.
    std::unique_ptr<TGifQuantizer> quantizer(new (std::nothrow) TGifQuantizer);
    std::unique_ptr<uint8_t[]> sorted(new (std::nothrow) uint8_t[4 * count]);
    std::unique_ptr<uint8_t[]> indices(new (std::nothrow) uint8_t[count]);
    if (!quantizer || !sorted || !indices)
        return false;
    UpdateGifFrameSize(width, height);
    if (!m_frame)
        return false;
    const uint8_t* previous = TakePreviousFrame();
    // Must run before MapColors, which overwrites the frame that previous points to. Dithering can
    // shift an unchanged pixel to another colour, so then the palette covers the whole frame.
    MakeGifPalette(*quantizer, pixels, width, height, dither ? nullptr : previous, depth, sorted.get());
    MapColors(pixels, previous, *quantizer, dither, indices.get());
    // SetLastDelay and UpdateGifFrameSize patch the control block at this position, so it is taken
    // right before WriteFrame.
    m_controlPosition = m_file->GetPosition();
    WriteFrame(indices.get(), delay, quantizer->m_palette, true);
    return true;
}

bool CGifEncoder::AddIndexedFrame(const uint8_t* indices, int32_t width, int32_t height, int32_t delay,
                                  const TGifPalette* palette)
{
    if (m_file == nullptr || (palette == nullptr && !m_globalPalette) || !IsGifSide(width) || !IsGifSide(height))
        return false;
    const TGifPalette* global = m_globalPalette.get();
    // A palette equal to the global one saves the local table. The comparison covers the used
    // entries with their spare bytes, and the depth is checked before it serves as a shift.
    const bool useGlobal =
        palette == nullptr ||
        (global != nullptr && palette->m_depth == global->m_depth && IsGifDepth(palette->m_depth) &&
         std::memcmp(palette->m_entries, global->m_entries, 4 * (size_t{1} << palette->m_depth)) == 0);
    const TGifPalette& used = useGlobal ? *global : *palette;
    if (!IsGifDepth(used.m_depth))
        return false;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::unique_ptr<uint8_t[]> coded(new (std::nothrow) uint8_t[count]);
    if (!coded)
        return false;
    UpdateGifFrameSize(width, height);
    if (!m_frame)
        return false;
    const uint8_t* previous = TakePreviousFrame();
    // Index 0 is the transparent slot: the colour it stood for comes from
    // the nearest other entry.
    int32_t zeroStandIn = 1;
    int32_t best = INT32_MAX;
    for (int32_t k = 1; k < (1 << used.m_depth); ++k) {
        const uint8_t* zero = used.m_entries[0];
        const int32_t d = ColorDistance(zero[0], zero[1], zero[2], used.m_entries[k]);
        if (d < best) {
            best = d;
            zeroStandIn = k;
        }
    }
    for (size_t i = 0; i < count; ++i) {
        int32_t index = indices[i];
        if (m_differencing && index == 0)
            index = zeroStandIn;
        uint8_t* stored = m_frame.get() + 4 * i;
        // The same colour is already on the canvas, so the pixel becomes transparent and the
        // stored colour needs no update.
        if (previous != nullptr && SameColor(used.m_entries[index], stored)) {
            index = 0;
        } else {
            std::memcpy(stored, used.m_entries[index], 3);
        }
        stored[3] = static_cast<uint8_t>(index);
        coded[i] = static_cast<uint8_t>(index);
    }
    m_controlPosition = m_file->GetPosition();
    WriteFrame(coded.get(), delay, used, !useGlobal);
    return true;
}

void CGifEncoder::SetLastDelay(int32_t delay)
{
    // The position is -1 until a frame has been written.
    if (m_file == nullptr || m_controlPosition < 0)
        return;
    uint8_t bytes[2];
    StoreLittle16(bytes, delay);
    // Offset 4 skips the three introducer bytes and the packed byte.
    WriteAt(m_controlPosition + 4, bytes, 2);
}

bool CGifEncoder::Close()
{
    if (m_file == nullptr)
        return false;
    const uint8_t trailer = 0x3B;
    m_file->Write(&trailer, 1);
    // The header was written with the size given to Open. Width and height sit at offset 6, after
    // the six signature bytes.
    if (m_sizeChanged) {
        uint8_t size[4];
        StoreLittle16(size, m_largestWidth);
        StoreLittle16(size + 2, m_largestHeight);
        WriteAt(6, size, 4);
    }
    m_file->Close();
    // Asked after closing, so that a failure of the close itself counts too.
    const bool ok = !m_file->IsWriteFailed() && !m_seekFailed;
    m_file = nullptr;
    m_frame.reset();
    m_globalPalette.reset();
    return ok;
}

void CGifEncoder::UpdateGifFrameSize(int32_t width, int32_t height)
{
    if (width == m_width && height == m_height)
        return;
    // A smaller frame would leave the edges of the last one visible, so that one is changed to
    // restore to background. Going from 100x80 to 90x120 counts, as the width shrank.
    if ((width < m_width || height < m_height) && m_controlPosition >= 0)
        WriteAt(m_controlPosition + 3, &kDisposeRestore, 1);
    m_width = width;
    m_height = height;
    m_largestWidth = std::max(m_largestWidth, width);
    m_largestHeight = std::max(m_largestHeight, height);
    // If this fails, m_frame stays null and further frames of the same size are refused too.
    m_frame.reset(new (std::nothrow) uint8_t[static_cast<size_t>(width) * static_cast<size_t>(height) * 4]());
    // The new buffer holds no coded picture yet, so the next frame must be coded whole.
    m_firstFrame = true;
    m_sizeChanged = true;
}

const uint8_t* CGifEncoder::TakePreviousFrame()
{
    // Call once per frame, after the size update: it also clears the first-frame flag. The result
    // points into m_frame, so it changes while the new frame is mapped.
    const uint8_t* previous = m_firstFrame || !m_differencing ? nullptr : m_frame.get();
    m_firstFrame = false;
    return previous;
}

void CGifEncoder::MapColors(const uint8_t* pixels, const uint8_t* previous, const TGifQuantizer& quantizer,
                            bool dither, uint8_t* indices)
{
    const size_t count = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    const uint8_t(*entries)[4] = quantizer.m_palette.m_entries;
    std::vector<int32_t> error(dither ? 3 * count : 0, 0);
    const size_t width = static_cast<size_t>(m_width);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* pixel = pixels + 4 * i;
        uint8_t* stored = m_frame.get() + 4 * i;
        // Values carry 8 fraction bits, so diffused error is not lost to rounding: 100 is 25600,
        // and an error of 200 gives (25800 + 127) / 256 = 101.
        int32_t value[3] = {pixel[0] * 256, pixel[1] * 256, pixel[2] * 256};
        uint8_t color[3] = {pixel[0], pixel[1], pixel[2]};
        if (dither) {
            for (int32_t c = 0; c < 3; ++c) {
                value[c] += std::min(std::max(error[3 * i + c], -65536), 65536);
                color[c] = static_cast<uint8_t>(std::min(std::max((value[c] + 127) / 256, 0), 255));
            }
        }
        // Compared after dithering. A pixel left unchanged passes no error on to its neighbours.
        if (previous != nullptr && SameColor(color, stored)) {
            stored[3] = 0;
            indices[i] = 0;
            continue;
        }
        const int32_t index = FindGifColor(quantizer, color[0], color[1], color[2]);
        // Stores the palette colour, not the source colour, because that is what the next frame
        // will be drawn over.
        std::memcpy(stored, entries[index], 3);
        stored[3] = static_cast<uint8_t>(index);
        indices[i] = static_cast<uint8_t>(index);
        if (!dither)
            continue;
        const size_t targets[4] = {i + 1, i + width - 1, i + width, i + width + 1};
        for (int32_t c = 0; c < 3; ++c) {
            const int32_t e = value[c] - entries[index][c] * 256;
            // Shares for the right, lower left, lower and lower right pixels: an error of 160
            // gives 60, 30, 40 and 10.
            const int32_t shares[4] = {6 * e / 16, 3 * e / 16, e / 4, e / 16};
            for (int32_t t = 0; t < 4; ++t) {
                // Shares that would land past the last pixel are dropped.
                if (targets[t] < count)
                    error[3 * targets[t] + c] += shares[t];
            }
        }
    }
}

void CGifEncoder::WriteFrame(const uint8_t* indices, int32_t delay, const TGifPalette& palette, bool localTable)
{
    // Differencing needs the old picture left in place, as index 0 lets it show through. The
    // transparent index, byte 6, stays 0.
    uint8_t control[8] = {0x21, 0xF9, 0x04, m_differencing ? kDisposeLeave : kDisposeRestore};
    StoreLittle16(control + 4, delay);
    m_file->Write(control, sizeof control);
    uint8_t descriptor[10] = {0x2C};
    StoreLittle16(descriptor + 5, m_width);
    StoreLittle16(descriptor + 7, m_height);
    // The top bit announces a local table: depth 8 gives 87. With 0 the decoder uses the global
    // table. Left and top stay 0, so frames start in the corner.
    descriptor[9] = localTable ? static_cast<uint8_t>(0x80 | (palette.m_depth - 1)) : 0;
    m_file->Write(descriptor, sizeof descriptor);
    if (localTable)
        WriteColorTable(palette);
    const uint8_t minimumCodeSize = static_cast<uint8_t>(palette.m_depth);
    m_file->Write(&minimumCodeSize, 1);
    WriteLzw(*m_file, indices, static_cast<size_t>(m_width) * static_cast<size_t>(m_height), palette.m_depth);
}

void CGifEncoder::WriteColorTable(const TGifPalette& palette)
{
    // The length must match the size bits written before it: depth 8 gives 256 * 3 = 768 bytes.
    const int32_t entries = 1 << palette.m_depth;
    std::vector<uint8_t> table(3 * static_cast<size_t>(entries), 0);
    for (int32_t k = 1; k < entries; ++k)
        std::memcpy(table.data() + 3 * k, palette.m_entries[k], 3);
    m_file->Write(table.data(), static_cast<int>(table.size()));
}

void CGifEncoder::WriteAt(int64_t position, const void* bytes, int length)
{
    // Skip is relative, so the step back is negative. A failed seek is remembered for Close to
    // report, as this method returns nothing.
    const int64_t end = m_file->GetPosition();
    if (!m_file->Skip(position - end)) {
        m_seekFailed = true;
        return;
    }
    m_file->Write(bytes, length);
    // Back to the old end, so the next block is appended and does not overwrite frames.
    if (!m_file->Skip(end - m_file->GetPosition()))
        m_seekFailed = true;
}

} // namespace vask
