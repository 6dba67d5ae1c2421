// PSD channel image data: the PackBits codec for single rows, the row
// decoders of PackBits and zip channels, the readers of row byte-count
// tables, the channel writers that turn one channel of a tiled image into
// channel data, and the plane stores that put decoded channel planes back
// into tiled images.
//
// A PackBits stream is a sequence of packets, each a signed header byte n and
// its data: n 0..127 is followed by n + 1 literal bytes, n -1..-127 by one byte
// repeated 1 - n times, and n = -128 carries nothing. The encoder packs at most
// 125 bytes per packet; the fill encoder uses runs of 120.
//
// Channel indexes of the writers: 0 red, 1 green, 2 blue, 3 transparency.
// Channel ids of the plane stores are the file's ids as unsigned 16-bit values:
// 0, 1, 2, 3, 0xFFFF (transparency) and 0xFFFE (user mask).
#pragma once

#include "_manga/image/image_fwd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vask {

class CFile;

// Always true on the supported hosts; the byte-order flag of the PSD code.
bool IsLittleEndianHost();
// True when the 4 bytes are "8BIM".
bool IsPsdSignature(const void* bytes);

// ---- codec ----

// The most bytes one PackBits packet of two bytes produces.
constexpr int64_t kPackBitsMaxRatio = 64;

// Appends the PackBits form of the whole input; an empty input appends nothing.
bool PackBitsEncodeRow(const std::vector<uint8_t>& input, std::vector<uint8_t>& output);
// Appends the PackBits form of count copies of value.
bool PackBitsEncodeFill(int64_t count, uint8_t value, std::vector<uint8_t>& output);
// Decodes every row of the plane, row y taking its byte count from entry
// channelIndex * height + y of the table. True only when the last row ends
// exactly on its count and the rows produced exactly expectedTotal bytes; a
// table too short for the plane, or a failed read, gives false.
bool PackBitsDecodePlane(CFile& file, CImage8& plane, int64_t expectedTotal, const std::vector<uint16_t>& rowCounts,
                         int32_t channelIndex);
// What a row decoder does with row y once it stands in its row buffer; false
// stops the decoding, which then gives false.
typedef std::function<bool(int32_t y)> TPsdRowSink;
// PackBitsDecodePlane over height rows that the plane need not hold: row y
// is decoded into row y modulo the plane's height and handed to sink. A
// plane of one row decodes a channel of any size in the memory of one row.
bool PackBitsDecodeRows(CFile& file, CImage8& rows, int32_t height, int64_t expectedTotal,
                        const std::vector<uint16_t>& rowCounts, int32_t channelIndex, const TPsdRowSink& sink);
// The stored bytes of a zip channel, one zlib stream at a position of the
// file, inflated rows at a time; predicted rows hold each sample as its
// difference from the one before. The stored bytes are read a block at a
// time at their offsets, never moving the file, so a channel of any size
// inflates in the memory of the rows asked for, and inflaters on several
// threads share one open file. One inflater is used by one thread at a time.
class CPsdRowInflater {
public:
    CPsdRowInflater(const CFile& file, int64_t position, int64_t stored, bool predicted);
    ~CPsdRowInflater();
    CPsdRowInflater(const CPsdRowInflater&) = delete;
    CPsdRowInflater& operator=(const CPsdRowInflater&) = delete;

    // Fills the first count rows of the plane, each of the plane's width;
    // false when the stream ends, is damaged or its bytes run out first.
    bool ReadRows(CImage8& rows, int32_t count);
    // True when the stream ends here, with nothing more to inflate, whatever
    // follows the stream's end inside the stored bytes.
    bool Finish();

private:
    bool Fill(uint8_t* out, uint32_t count);
    bool Refill();

    const CFile& m_file;
    int64_t m_next;
    int64_t m_left;
    bool m_predicted;
    struct TState;
    std::unique_ptr<TState> m_state;
};
// Inflates a zip channel of stored bytes at the file's position into the
// one-row plane row after row, each handed to sink. True when the stream
// inflates to exactly height rows of the plane's width and ends there; the
// file then stands after the stored bytes.
bool InflatePsdRows(CFile& file, int64_t stored, bool predicted, CImage8& row, int32_t height,
                    const TPsdRowSink& sink);
// Decodes packets into the plane's pixels from its first byte until at least
// count bytes are produced (at least one packet); true when exactly count
// bytes were produced. Bytes past the plane's end are dropped.
bool PackBitsDecode(CFile& file, CImage8& plane, int64_t count);
// The walk of PackBitsDecode without storing anything.
bool PackBitsSkip(CFile& file, int64_t count);
// Where channel channelIndex's PackBits rows end by the row-count table when
// they start at start; -1 when the table is too short. Writers may end rows
// with no-op packets that a walk by produced bytes leaves unread, so
// sequential readers move on from there.
int64_t GetPsdChannelEnd(const std::vector<uint16_t>& rowCounts, int32_t channelIndex, int32_t height, int64_t start);
// Clears the table and reads count big-endian u16 values into it; false when
// they cannot be read.
bool ReadPsdRowCounts(CFile& file, std::vector<uint16_t>& table, int64_t count);

// ---- lengths known after the data ----

// Writes count bytes at position, then returns to where the file was.
void PatchPsdBytes(CFile& file, int64_t position, const void* bytes, int count);
// The table of 16-bit counts, big-endian, at position; then back.
void PatchPsdRowCounts(CFile& file, int64_t position, const std::vector<uint16_t>& counts);

// ---- channel writers ----
// Each writes height rows of width samples of the rectangle (in the source's
// own coordinates), raw or as a row-count table and PackBits rows, and returns
// the bytes written without the 2-byte compression field.

int64_t WritePsdChannel32(CFile& file, const CImageTile32& image, int32_t channel, bool compressed, int32_t x,
                          int32_t y, int32_t width, int32_t height);
// Channels 0..2 are the layer colour's (0xAARRGGBB) red, green or blue byte.
int64_t WritePsdChannel8(CFile& file, const CImageTile8& image, uint32_t colour, int32_t channel, bool compressed,
                         int32_t x, int32_t y, int32_t width, int32_t height);
int64_t WritePsdChannel1(CFile& file, const CImageTile1& image, uint32_t colour, int32_t channel, bool compressed,
                         int32_t x, int32_t y, int32_t width, int32_t height);
// 255 minus the mask value.
int64_t WritePsdMaskChannel(CFile& file, const CImageTile8& image, bool compressed, int32_t x, int32_t y,
                            int32_t width, int32_t height);

// ---- plane stores: plane rows from 0 go to the target's rows from top,
// plane columns from 0 to the target's ----

// Inks of a CMYK file: cyan in byte 3, magenta 1, yellow 0, black 2; the
// transparency plane goes to the 8-bit alpha target.
void StorePsdPlaneCmyk(CImageTile32& target, CImageTile8& alphaTarget, const CImage8& plane, uint16_t channelId,
                       int32_t top = 0);
void StorePsdPlaneRgb(CImageTile32& target, const CImage8& plane, uint16_t channelId, int32_t top = 0);
void StorePsdPlaneGreyAlpha(CImageTile32& target, const CImage8& plane, uint16_t channelId, int32_t top = 0);
// Grey in red, green and blue, alpha 255.
void StorePsdPlaneGrey(CImageTile32& target, const CImage8& plane, int32_t top = 0);
// Channel 0 holds indexes into the palette (256 red, then 256 green, then 256
// blue bytes) and gives the colour; 0xFFFF gives alpha.
void StorePsdPlaneIndexed(CImageTile32& target, const CImage8& plane, uint16_t channelId, const uint8_t* palette,
                          int32_t top = 0);

// ---- merged images ----

// The merged image keeps each translucent pixel's colour flattened over
// white; this takes the white out of a 0xAARRGGBB pixel: every colour byte c
// becomes (c - (255 - alpha)) * 255 / alpha within 0..255, and alpha 0 gives 0.
uint32_t RemovePsdWhiteMatte(uint32_t pixel);

} // namespace vask
