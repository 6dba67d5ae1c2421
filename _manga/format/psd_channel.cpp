/*
 * Converts channel samples between 8-bit planes or tiled images and the bytes of a PSD file, raw,
 * PackBits-packed or zlib-deflated. On the way out, a writer supplies a row callback to
 * WriteChannelRows, which writes the rows raw or packed; packed rows follow a table of row lengths
 * that is written first as zeros and patched once the lengths are known. On the way in, PackBits
 * rows are bounded by that table and zip rows come through CPsdRowInflater, both handed to a sink
 * row by row. The StorePsdPlane functions then merge each decoded plane into the byte of the
 * 32-bit pixel that its channel id selects. Multi-byte values in the file are big-endian, so the
 * row counts are swapped on reading and on patching.
 */
#include "_manga/format/psd_channel.h"

#include "_manga/core/file.h"
#include "_manga/core/maths.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <memory>

namespace vask {

namespace {

// Longest packet of the row encoder. A PackBits header can express 128 bytes, so at 125 the
// headers run from -124 to 124 and cannot become -128, which stands for no data.
constexpr int32_t kMaxPacket = 125;
constexpr int32_t kFillRun = 120;

// Counters of one packet walk.
struct TPackBitsWalk {
    // File bytes taken, headers included; this is what a row count from the table is compared
    // with.
    int64_t m_consumed = 0;
    // Bytes the packets expand to, including those dropped for lack of room, so that an overlong
    // row shows up in the totals.
    int64_t m_produced = 0;
};

// Reads one packet; its bytes go to destination up to room bytes (none when
// destination is null), the rest is dropped while still counted. False when
// the file cannot supply the packet.
bool ReadPacket(CFile& file, uint8_t* destination, int64_t room, TPackBitsWalk& walk)
{
    int8_t header = 0;
    if (!file.Read(&header, 1))
        return false;
    ++walk.m_consumed;
    // A header of -128 is a no-op: one byte consumed, nothing produced.
    if (header == -128)
        return true;
    if (destination == nullptr)
        room = 0;
    room = std::max<int64_t>(room, 0);
    if (header >= 0) {
        // A header of 0 to 127 announces header + 1 literal bytes, so 2 means that three bytes
        // follow.
        const int64_t count = header + 1;
        const int64_t stored = std::min(count, room);
        if (stored > 0 && !file.Read(destination, static_cast<int>(stored)))
            return false;
        // The literals that found no room must still be passed, or the next packet header would be
        // read from the middle of this one.
        if (count > stored && !file.Skip(count - stored))
            return false;
        walk.m_consumed += count;
        walk.m_produced += count;
        return true;
    }
    uint8_t value = 0;
    if (!file.Read(&value, 1))
        return false;
    ++walk.m_consumed;
    // A negative header repeats one byte 1 - header times: -4 gives 5 copies from 2 consumed
    // bytes.
    const int64_t count = 1 - header;
    const int64_t stored = std::min(count, room);
    if (stored > 0)
        std::memset(destination, value, static_cast<size_t>(stored));
    walk.m_produced += count;
    return true;
}

// Packets into the block from its start until at least count bytes came out.
bool DecodeCount(CFile& file, uint8_t* block, int64_t capacity, int64_t count)
{
    TPackBitsWalk walk;
    do {
        // Clamping the offset to the capacity keeps the pointer within the block, or at its end,
        // once more has been produced than fits; the room passed along is then 0 or less and
        // nothing is stored.
        uint8_t* destination = block != nullptr ? block + std::min(walk.m_produced, capacity) : nullptr;
        if (!ReadPacket(file, destination, capacity - walk.m_produced, walk))
            return false;
    } while (walk.m_produced < count);
    // A last packet that runs past count makes the result false, though its bytes have already
    // been read.
    return walk.m_produced == count;
}

// The header is passed as a signed number and stored as its two's complement byte, so -124 becomes
// 0x84.
void EmitPacket(std::vector<uint8_t>& output, int32_t header, const uint8_t* bytes, int32_t count)
{
    output.push_back(static_cast<uint8_t>(header));
    output.insert(output.end(), bytes, bytes + count);
}

// One row of a channel: its bytes for the row encoder, or a fill value for
// the fill encoder.
struct TChannelRow {
    std::vector<uint8_t> m_bytes;
    bool m_isFill = false;
    uint8_t m_fillValue = 0;
};

// Called once per row, from 0 upwards, with the same TChannelRow each time; a source therefore has
// to set m_isFill for each row, as the value of the previous row is still there.
typedef std::function<void(int32_t row, int32_t width, TChannelRow& out)> TRowSource;

bool WriteBytes(CFile& file, const uint8_t* bytes, size_t count)
{
    return count == 0 || file.Write(bytes, static_cast<int>(count));
}

// The result is the size of the rows worked out from the dimensions, not a count of bytes
// confirmed by the file.
int64_t WriteRawRows(CFile& file, int32_t width, int32_t height, const TRowSource& source)
{
    TChannelRow row;
    for (int32_t j = 0; j < height; ++j) {
        source(j, width, row);
        if (row.m_isFill)
            row.m_bytes.assign(static_cast<size_t>(width), row.m_fillValue);
        WriteBytes(file, row.m_bytes.data(), row.m_bytes.size());
    }
    return static_cast<int64_t>(width) * height;
}

int64_t WritePackedRows(CFile& file, int32_t width, int32_t height, const TRowSource& source)
{
    const int64_t tablePosition = file.GetPosition();
    std::vector<uint16_t> counts(static_cast<size_t>(height), 0);
    // Holds the place of the row length table, two bytes per row, because the packed sizes are
    // known only after encoding.
    WriteBytes(file, reinterpret_cast<const uint8_t*>(counts.data()), counts.size() * 2);
    // The table counts towards the channel's size: 10 rows packed to 6 bytes each give 20 + 60 =
    // 80.
    int64_t total = 2 * static_cast<int64_t>(height);
    TChannelRow row;
    std::vector<uint8_t> packed;
    for (int32_t j = 0; j < height; ++j) {
        source(j, width, row);
        packed.clear();
        if (row.m_isFill)
            PackBitsEncodeFill(width, row.m_fillValue, packed);
        else
            PackBitsEncodeRow(row.m_bytes, packed);
        WriteBytes(file, packed.data(), packed.size());
        counts[static_cast<size_t>(j)] = static_cast<uint16_t>(packed.size());
        total += static_cast<int64_t>(packed.size());
    }
    // The patch has to follow the last row, since it returns the file to the position it had on
    // entry, which is then the end of the channel.
    if (height > 0)
        PatchPsdRowCounts(file, tablePosition, counts);
    return total;
}

int64_t WriteChannelRows(CFile& file, bool compressed, int32_t width, int32_t height, const TRowSource& source)
{
    // Negative sizes are treated as 0, which keeps the conversions to size_t below from turning
    // them into huge allocations.
    width = std::max(width, 0);
    height = std::max(height, 0);
    return compressed ? WritePackedRows(file, width, height, source) : WriteRawRows(file, width, height, source);
}

void SetFill(TChannelRow& out, uint8_t value)
{
    out.m_isFill = true;
    out.m_fillValue = value;
}

// Row y of the tiled image through its row buffer 0, mapped sample by sample;
// columns outside the image give outside.
template <class TTile, class TMap>
void LoadMappedRow(const TTile& image, int32_t x, int32_t y, int32_t width, uint8_t outside, TMap map,
                   TChannelRow& out)
{
    out.m_isFill = false;
    out.m_bytes.assign(static_cast<size_t>(width), outside);
    const typename TTile::TRow* buffer = image.LoadRow(image.RowPtr(-1, y), x, y, width);
    if (buffer == nullptr)
        return;
    // The part of the row that overlaps the image. With x = -3, width 10 and an image 5 wide,
    // first is 3 and last is 8, so entries 3 to 7 take columns 0 to 4 and the rest keep the
    // outside value. The subtraction is done in 64 bits because a negative x could overflow 32.
    const int32_t first = std::max(0, -x);
    const int32_t last = static_cast<int32_t>(std::min<int64_t>(width, static_cast<int64_t>(image.m_width) - x));
    // The buffer is indexed by image column, not from the start of the requested span, hence x +
    // i.
    for (int32_t i = first; i < last; ++i)
        out.m_bytes[static_cast<size_t>(i)] = map(buffer[x + i]);
}

uint8_t ColourByte(uint32_t colour, int32_t channel)
{
    static const int32_t kShift[3] = {16, 8, 0};
    return channel >= 0 && channel < 3 ? static_cast<uint8_t>(colour >> kShift[channel]) : 0;
}

// Byte of a 32-bit pixel for channel 0 red, 1 green, 2 blue, 3 alpha.
int32_t PixelShift(int32_t channel)
{
    static const int32_t kShift[4] = {16, 8, 0, 24};
    // Out-of-range channels are clamped: below 0 reads as red, above 3 as alpha.
    return kShift[std::min(std::max(channel, 0), 3)];
}

uint32_t SetPixelByte(uint32_t pixel, int32_t shift, uint8_t value)
{
    // Clears the one byte at shift and puts value there, leaving the other three as they were.
    return (pixel & ~(0xFFu << shift)) | (static_cast<uint32_t>(value) << shift);
}

// The shift of the pixel byte a plane id goes to, -1 for none.
int32_t RgbShift(uint16_t id)
{
    switch (id) {
    case 0: return 16;
    case 1: return 8;
    case 2: return 0;
    case 0xFFFF: return 24;
    default: return -1;
    }
}

// Four inks fill the whole 32-bit pixel, with id 0 in the top byte where RGB pixels keep alpha.
// That leaves no place for an alpha plane, so id 0xFFFF has no shift here and goes to a separate
// image.
int32_t CmykShift(uint16_t id)
{
    switch (id) {
    case 0: return 24;
    case 1: return 8;
    case 2: return 0;
    case 3: return 16;
    default: return -1;
    }
}

// Whether a row of one sample leaves every tile of target row at unchanged:
// each absent, of a value that set keeps.
template <class TSet>
bool IsRowUnchanged(const CImageTile32& target, int32_t at, const uint8_t* samples, int32_t columns, TSet set)
{
    // Comparing the samples with themselves moved by one byte is equal only when all of them are
    // the same, so samples[0] can then speak for the whole row.
    if (columns <= 0 || at < 0 || at >= target.m_height ||
        (columns > 1 && std::memcmp(samples, samples + 1, static_cast<size_t>(columns - 1)) != 0))
        return false;
    const int32_t base = (at >> CImageTile32::kTileShift) * target.m_tilesX;
    for (int32_t col = 0; col < target.m_tilesX; ++col) {
        const uint32_t value = target.m_uniform[base + col].m_v;
        // An absent tile has the single value in m_uniform for all its pixels, so one call of set
        // per tile decides. A tile with pixels of its own counts as changed without being looked
        // at.
        if (target.m_tiles[base + col] != nullptr || set(value, samples[0]) != value)
            return false;
    }
    return true;
}

// Rewrites row by row the target's pixels from row top on with set(pixel,
// sample); rows that change nothing (plain areas of a large layer) are passed.
template <class TSet>
void StoreRows(CImageTile32& target, const CImage8& plane, int32_t top, TSet set)
{
    const int32_t columns = std::min(plane.m_width, target.m_width);
    for (int32_t y = 0; y < plane.m_height; ++y) {
        const int32_t at = top + y;
        // The shortcut needs a plane that covers the full target width, as IsRowUnchanged judges
        // whole tiles across the row.
        if (columns == target.m_width &&
            IsRowUnchanged(target, at, plane.m_pixels + static_cast<ptrdiff_t>(y) * plane.m_stride, columns, set))
            continue;
        // The entire target row is loaded and stored, so columns to the right of a narrower plane
        // come back with the values they had.
        TPixel32* row = target.LoadRow(target.RowPtr(-1, at), 0, at, target.m_width);
        if (row == nullptr)
            continue;
        const uint8_t* samples = plane.m_pixels + static_cast<ptrdiff_t>(y) * plane.m_stride;
        for (int32_t x = 0; x < columns; ++x)
            row[x].m_v = set(row[x].m_v, samples[x]);
        target.StoreRow(row, 0, at, target.m_width);
    }
}

// The bytes of a zip channel read a block at a time.
constexpr int64_t kInflateBlock = 1 << 16;

} // namespace

// Overwrites bytes at an absolute position and then returns to where the file stood, so a writer
// can go on appending. It rewinds first because Skip moves relative to the current position.
void PatchPsdBytes(CFile& file, int64_t position, const void* bytes, int count)
{
    const int64_t end = file.GetPosition();
    file.Rewind();
    file.Skip(position);
    if (count > 0)
        file.Write(bytes, count);
    file.Rewind();
    file.Skip(end);
}

void PatchPsdRowCounts(CFile& file, int64_t position, const std::vector<uint16_t>& counts)
{
    // Swaps a copy, so the caller's counts stay in host order.
    std::vector<uint16_t> table(counts);
    for (uint16_t& value : table)
        Swap16If(&value, IsLittleEndianHost());
    PatchPsdBytes(file, position, table.data(), static_cast<int>(table.size() * 2));
}

bool IsLittleEndianHost()
{
    // Fixed rather than tested, so each Swap16If call given this result swaps.
    return true;
}

bool IsPsdSignature(const void* bytes)
{
    return std::memcmp(bytes, "8BIM", 4) == 0;
}

// Appends to output without clearing it; WritePackedRows clears the buffer between rows.
bool PackBitsEncodeRow(const std::vector<uint8_t>& input, std::vector<uint8_t>& output)
{
    const size_t n = input.size();
    const uint8_t* b = input.data();
    size_t q = 0;
    while (q < n) {
        // A single last byte becomes a literal of one; handling it first also keeps the look at
        // b[q + 1] inside the input.
        if (q + 1 == n) {
            EmitPacket(output, 0, b + q, 1);
            break;
        }
        // The first pair decides whether the packet is a run or literals, and the packet grows
        // while later pairs are of the same kind. A B C C C gives the literal A B C, as the first
        // C still differs from B, then a run of two C: 02 A B C FF C.
        const bool run = b[q + 1] == b[q];
        size_t i = q + 1;
        while (i < n && i - q < static_cast<size_t>(kMaxPacket) && (b[i] == b[i - 1]) == run)
            ++i;
        const int32_t count = static_cast<int32_t>(i - q);
        if (run)
            EmitPacket(output, 1 - count, b + q, 1);
        else
            EmitPacket(output, count - 1, b + q, count);
        q = i;
    }
    return true;
}

bool PackBitsEncodeFill(int64_t count, uint8_t value, std::vector<uint8_t>& output)
{
    // Full runs of 120 and then the rest: a count of 250 gives two packets with header -119 and
    // one with header -9, 6 bytes in all. A rest of 1 gets header 0, which is a literal of one
    // byte.
    for (int64_t k = 0; k < count / kFillRun; ++k)
        EmitPacket(output, 1 - kFillRun, &value, 1);
    const int32_t rest = static_cast<int32_t>(count % kFillRun);
    if (count > 0 && rest != 0)
        EmitPacket(output, 1 - rest, &value, 1);
    return true;
}

bool PackBitsDecodePlane(CFile& file, CImage8& plane, int64_t expectedTotal, const std::vector<uint16_t>& rowCounts,
                         int32_t channelIndex)
{
    return PackBitsDecodeRows(file, plane, plane.m_height, expectedTotal, rowCounts, channelIndex,
                              [](int32_t) { return true; });
}

bool PackBitsDecodeRows(CFile& file, CImage8& rows, int32_t height, int64_t expectedTotal,
                        const std::vector<uint16_t>& rowCounts, int32_t channelIndex, const TPsdRowSink& sink)
{
    if (height <= 0 || channelIndex < 0 || rows.m_height <= 0)
        return false;
    // The table lists the rows of all channels one channel after another, so with height 4 channel
    // 2 uses entries 8 to 11.
    const size_t first = static_cast<size_t>(channelIndex) * static_cast<size_t>(height);
    if (first + static_cast<size_t>(height) > rowCounts.size() || rows.m_pixels == nullptr)
        return false;
    bool exact = false;
    int64_t produced = 0;
    for (int32_t y = 0; y < height; ++y) {
        // The image serves as a ring of rows: when it is lower than height, row y overwrites row y
        // - m_height, so the sink must be done with a row before its place comes round again.
        uint8_t* row = rows.m_pixels + static_cast<ptrdiff_t>(y % rows.m_height) * rows.m_stride;
        const int64_t rowBytes = rowCounts[first + static_cast<size_t>(y)];
        TPackBitsWalk walk;
        // The table's byte count ends a row, not its width. Output beyond the width is dropped,
        // yet still counted in m_produced.
        while (walk.m_consumed < rowBytes) {
            const int64_t at = std::min<int64_t>(walk.m_produced, rows.m_width);
            if (!ReadPacket(file, row + at, rows.m_width - at, walk))
                return false;
        }
        // Only the last row is checked for ending exactly on its byte count.
        if (y == height - 1)
            exact = walk.m_consumed == rowBytes;
        produced += walk.m_produced;
        if (!sink(y))
            return false;
    }
    // The sink has seen the rows by now, so a false result here comes after their delivery.
    return exact && produced == expectedTotal;
}

// Zlib state kept out of the header. The stream starts zeroed because inflateInit reads its
// allocator and input fields; m_ready records whether there is a stream to end, and m_block has to
// stay in place while next_in points into it.
struct CPsdRowInflater::TState {
    z_stream m_stream{};
    bool m_ready = false;
    bool m_ended = false;
    std::vector<uint8_t> m_block;
};

CPsdRowInflater::CPsdRowInflater(const CFile& file, int64_t position, int64_t stored, bool predicted)
    : m_file(file), m_next(position), m_left(stored), m_predicted(predicted), m_state(new TState)
{
    // A failed start is not reported here; it makes Fill, and so any read of at least one row,
    // return false.
    m_state->m_ready = inflateInit(&m_state->m_stream) == Z_OK;
}

CPsdRowInflater::~CPsdRowInflater()
{
    if (m_state->m_ready)
        inflateEnd(&m_state->m_stream);
}

bool CPsdRowInflater::ReadRows(CImage8& rows, int32_t count)
{
    const int64_t width = rows.m_width;
    if (rows.m_pixels == nullptr || width <= 0 || count < 0 || count > rows.m_height)
        return false;
    // Rows that lie back to back inflate in one call.
    const bool packed = rows.m_stride == width && width * count <= INT_MAX;
    if (packed && count > 0 && !Fill(rows.m_pixels, static_cast<uint32_t>(width * count)))
        return false;
    for (int32_t y = 0; y < count; ++y) {
        uint8_t* samples = rows.m_pixels + static_cast<ptrdiff_t>(y) * rows.m_stride;
        if (!packed && !Fill(samples, static_cast<uint32_t>(width)))
            return false;
        // Undoes horizontal prediction, where each sample is stored as the difference from its
        // left neighbour modulo 256: 10, 5, 255 becomes 10, 15, 14. The sum starts afresh in each
        // row and must run left to right.
        for (int64_t x = 1; m_predicted && x < width; ++x)
            samples[x] = static_cast<uint8_t>(samples[x] + samples[x - 1]);
    }
    return true;
}

bool CPsdRowInflater::Fill(uint8_t* out, uint32_t count)
{
    TState& state = *m_state;
    state.m_stream.next_out = out;
    state.m_stream.avail_out = count;
    while (state.m_ready && state.m_stream.avail_out > 0 && !state.m_ended) {
        // New input is fetched only when zlib has used up the block, because Refill overwrites the
        // bytes next_in points to.
        if (state.m_stream.avail_in == 0 && !Refill())
            return false;
        const int result = inflate(&state.m_stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END)
            state.m_ended = true;
        else if (result != Z_OK)
            return false;
    }
    // A stream that ends before count bytes came out gives false.
    return state.m_ready && state.m_stream.avail_out == 0;
}

bool CPsdRowInflater::Finish()
{
    uint8_t extra = 0;
    // The last row can be complete before zlib has read the end of the stream and its checksum.
    // Asking for one more byte makes it go on: getting a byte means the data is longer than the
    // rows, while reaching the end fails the Fill but sets m_ended, which is the good case.
    if (!m_state->m_ended && Fill(&extra, 1))
        return false;
    return m_state->m_ended;
}

bool CPsdRowInflater::Refill()
{
    std::vector<uint8_t>& block = m_state->m_block;
    // At most 64 KiB at a time and never past the channel's stored bytes: 150000 bytes arrive as
    // 65536, 65536 and 18928.
    const int64_t take = std::min(m_left, kInflateBlock);
    block.resize(static_cast<size_t>(kInflateBlock));
    if (take <= 0 || !m_file.ReadAt(m_next, block.data(), static_cast<int>(take)))
        return false;
    m_next += take;
    m_left -= take;
    m_state->m_stream.next_in = block.data();
    m_state->m_stream.avail_in = static_cast<uInt>(take);
    return true;
}

bool InflatePsdRows(CFile& file, int64_t stored, bool predicted, CImage8& row, int32_t height,
                    const TPsdRowSink& sink)
{
    if (stored <= 0 || row.m_pixels == nullptr || row.m_width <= 0 || row.m_width > INT_MAX / 2)
        return false;
    CPsdRowInflater inflater(file, file.GetPosition(), stored, predicted);
    // The same row image is refilled for each y, so the sink has to use or copy the samples before
    // it returns.
    for (int32_t y = 0; y < height; ++y)
        if (!inflater.ReadRows(row, 1) || !sink(y))
            return false;
    // The inflater reads by absolute position, so the file itself is moved past the channel here,
    // by the stored size whatever length the zlib stream had.
    return inflater.Finish() && file.Skip(stored);
}

bool PackBitsDecode(CFile& file, CImage8& plane, int64_t count)
{
    // The plane is filled as one block of stride times height, with packets free to cross row
    // ends. Without pixels the capacity is 0 and the data is only walked over, as in PackBitsSkip.
    const int64_t capacity = plane.m_pixels != nullptr ? static_cast<int64_t>(plane.m_stride) * plane.m_height : 0;
    return DecodeCount(file, plane.m_pixels, capacity, count);
}

bool PackBitsSkip(CFile& file, int64_t count)
{
    return DecodeCount(file, nullptr, 0, count);
}

int64_t GetPsdChannelEnd(const std::vector<uint16_t>& rowCounts, int32_t channelIndex, int32_t height, int64_t start)
{
    const int64_t first = static_cast<int64_t>(channelIndex) * height;
    // A channel whose rows are not all in the table gives -1. Otherwise its row lengths are added
    // to start: counts 10, 12, 7, 9 with height 2, channel 1 and start 100 give 116.
    if (channelIndex < 0 || height < 0 || first + height > static_cast<int64_t>(rowCounts.size()))
        return -1;
    int64_t end = start;
    for (int64_t k = first; k < first + height; ++k)
        end += rowCounts[static_cast<size_t>(k)];
    return end;
}

bool ReadPsdRowCounts(CFile& file, std::vector<uint16_t>& table, int64_t count)
{
    table.clear();
    if (count <= 0)
        return true;
    // The table grows as values arrive, so a count beyond the file's bytes
    // allocates no more than the file holds.
    table.reserve(static_cast<size_t>(std::min<int64_t>(count, 1 << 16)));
    for (int64_t k = 0; k < count; ++k) {
        uint16_t value = 0;
        if (!file.Read(&value, 2)) {
            // A short read leaves an empty table rather than a partial one.
            table.clear();
            return false;
        }
        table.push_back(*static_cast<uint16_t*>(Swap16If(&value, IsLittleEndianHost())));
    }
    return true;
}

int64_t WritePsdChannel32(CFile& file, const CImageTile32& image, int32_t channel, bool compressed, int32_t x,
                          int32_t y, int32_t width, int32_t height)
{
    const int32_t shift = PixelShift(channel);
    return WriteChannelRows(file, compressed, width, height, [&](int32_t j, int32_t w, TChannelRow& out) {
        const int32_t row = y + j;
        // Rows above or below the image are written as zeros, the same value LoadMappedRow gives
        // for columns outside it.
        if (row < 0 || row >= image.m_height) {
            SetFill(out, 0);
            return;
        }
        LoadMappedRow(image, x, row, w, 0, [shift](TPixel32 p) { return static_cast<uint8_t>(p.m_v >> shift); },
                      out);
    });
}

int64_t WritePsdChannel8(CFile& file, const CImageTile8& image, uint32_t colour, int32_t channel, bool compressed,
                         int32_t x, int32_t y, int32_t width, int32_t height)
{
    return WriteChannelRows(file, compressed, width, height, [&](int32_t j, int32_t w, TChannelRow& out) {
        // The image supplies only the alpha, channel 3. The colour is the same for all pixels, so
        // the other channels are plain fills that take a few bytes per row when packed.
        if (channel != 3) {
            SetFill(out, ColourByte(colour, channel));
            return;
        }
        LoadMappedRow(image, x, y + j, w, 0, [](TPixel8 p) { return p.m_v; }, out);
    });
}

int64_t WritePsdChannel1(CFile& file, const CImageTile1& image, uint32_t colour, int32_t channel, bool compressed,
                         int32_t x, int32_t y, int32_t width, int32_t height)
{
    return WriteChannelRows(file, compressed, width, height, [&](int32_t j, int32_t w, TChannelRow& out) {
        if (channel != 3) {
            SetFill(out, ColourByte(colour, channel));
            return;
        }
        out.m_isFill = false;
        out.m_bytes.resize(static_cast<size_t>(w));
        // Each one-bit pixel widens to a full alpha byte, 255 when set and 0 when not.
        for (int32_t i = 0; i < w; ++i)
            out.m_bytes[static_cast<size_t>(i)] = image.GetPixel(x + i, y + j).m_v != 0 ? 255 : 0;
    });
}

int64_t WritePsdMaskChannel(CFile& file, const CImageTile8& image, bool compressed, int32_t x, int32_t y,
                            int32_t width, int32_t height)
{
    return WriteChannelRows(file, compressed, width, height, [&](int32_t j, int32_t w, TChannelRow& out) {
        // The mask is stored inverted, so a pixel of 0 is written as 255, and columns outside the
        // image get 255 to match.
        LoadMappedRow(image, x, y + j, w, 255, [](TPixel8 p) { return static_cast<uint8_t>(255 - p.m_v); }, out);
    });
}

void StorePsdPlaneCmyk(CImageTile32& target, CImageTile8& alphaTarget, const CImage8& plane, uint16_t channelId,
                       int32_t top)
{
    const int32_t columns = std::min(plane.m_width, alphaTarget.m_width);
    const int32_t shift = CmykShift(channelId);
    // The loop runs only for the alpha plane, whose samples go to alphaTarget. The StoreRows call
    // below then has shift -1 and leaves the colour pixels with their values.
    for (int32_t y = 0; y < plane.m_height && channelId == 0xFFFF; ++y) {
        const uint8_t* samples = plane.m_pixels + static_cast<ptrdiff_t>(y) * plane.m_stride;
        const int32_t at = top + y;
        TPixel8* alpha = alphaTarget.LoadRow(alphaTarget.RowPtr(-1, at), 0, at, alphaTarget.m_width);
        if (alpha != nullptr) {
            for (int32_t x = 0; x < columns; ++x)
                alpha[x].m_v = samples[x];
            alphaTarget.StoreRow(alpha, 0, at, alphaTarget.m_width);
        }
    }
    StoreRows(target, plane, top, [shift](uint32_t pixel, uint8_t sample) {
        return shift < 0 ? pixel : SetPixelByte(pixel, shift, sample);
    });
}

void StorePsdPlaneRgb(CImageTile32& target, const CImage8& plane, uint16_t channelId, int32_t top)
{
    // This id leaves before any row is loaded; other ids without a shift still pass through
    // StoreRows, with each pixel keeping its value.
    if (channelId == 0xFFFE)
        return;
    const int32_t shift = RgbShift(channelId);
    StoreRows(target, plane, top, [shift](uint32_t pixel, uint8_t sample) {
        return shift < 0 ? pixel : SetPixelByte(pixel, shift, sample);
    });
}

void StorePsdPlaneGreyAlpha(CImageTile32& target, const CImage8& plane, uint16_t channelId, int32_t top)
{
    StoreRows(target, plane, top, [channelId](uint32_t pixel, uint8_t sample) {
        if (channelId == 0xFFFF)
            return SetPixelByte(pixel, 24, sample);
        if (channelId != 0)
            return pixel;
        const uint32_t grey = sample;
        // The grey sample goes to red, green and blue while alpha is kept, so the grey and alpha
        // planes can arrive in either order.
        return (pixel & 0xFF000000u) | grey << 16 | grey << 8 | grey;
    });
}

void StorePsdPlaneGrey(CImageTile32& target, const CImage8& plane, int32_t top)
{
    StoreRows(target, plane, top, [](uint32_t, uint8_t sample) {
        const uint32_t grey = sample;
        // The old pixel is ignored and alpha forced to 255: sample 0x80 gives 0xFF808080.
        return 0xFF000000u | grey << 16 | grey << 8 | grey;
    });
}

void StorePsdPlaneIndexed(CImageTile32& target, const CImage8& plane, uint16_t channelId, const uint8_t* palette,
                          int32_t top)
{
    if (channelId == 0xFFFF)
        StoreRows(target, plane, top, [](uint32_t pixel, uint8_t sample) { return SetPixelByte(pixel, 24, sample); });
    // Also ends the call for the alpha plane stored just above, whose samples are not palette
    // indices.
    if (channelId != 0)
        return;
    // The palette is planar, 256 reds, then 256 greens, then 256 blues, so it must hold 768 bytes.
    // Alpha is kept from the pixel.
    StoreRows(target, plane, top, [palette](uint32_t pixel, uint8_t index) {
        return (pixel & 0xFF000000u) | static_cast<uint32_t>(palette[index]) << 16 |
               static_cast<uint32_t>(palette[256 + index]) << 8 | palette[512 + index];
    });
}

// Recovers the colour of a pixel that was blended over white, where stored = colour * alpha / 255
// + (255 - alpha).
uint32_t RemovePsdWhiteMatte(uint32_t pixel)
{
    const int32_t alpha = static_cast<int32_t>(pixel >> 24);
    // Opaque pixels contain no white and pass unchanged. Fully transparent ones have no colour to
    // recover and become 0, which also keeps the division below from a zero alpha.
    if (alpha == 255 || alpha == 0)
        return alpha == 0 ? 0 : pixel;
    uint32_t out = pixel & 0xFF000000u;
    for (int32_t shift = 0; shift < 24; shift += 8) {
        const int32_t stored = static_cast<int32_t>(pixel >> shift & 0xFF);
        // With alpha 128, a stored 191 gives (191 - 127) * 255 / 128 = 127. A stored 100 is darker
        // than the white share alone allows and would go negative, so it is clamped to 0.
        const int32_t colour = std::min(std::max((stored - (255 - alpha)) * 255 / alpha, 0), 255);
        out |= static_cast<uint32_t>(colour) << shift;
    }
    return out;
}

} // namespace vask
