// The merged image data of a PSD file, channel after channel, for every
// reader of it: from just after its compression field to the file's end,
// raw samples (0), PackBits rows after a table of every channel's row byte
// counts (1), or one zlib stream of every channel's rows (2), each row's
// samples stored as differences from the one before (3). A channel's row
// holds the header's width of samples, or (width + 7) / 8 bytes of 1-bit
// samples; rows with differences are read only of whole bytes.
//
// Every count is checked against the bytes left in the file before anything
// is read or allocated for it: a channel the rest of the file could not
// hold, even at the densest PackBits or zlib, is not decoded.
#pragma once

#include "_manga/image/image_fwd.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vask {

class CPsdRowInflater;
class CPsdStream;
struct TPsdHeader;

// The depth of the layer a file's merged image fills: 1 for a one-channel
// Bitmap file, whose channel holds 1-bit samples, 8 for a one-channel
// Grayscale file, 32 for any other.
int32_t GetPsdMergedDepth(const TPsdHeader& header);
// The bytes of one row of a merged image channel of the header.
int64_t GetPsdMergedRowBytes(const TPsdHeader& header);

class CPsdMergedChannels {
public:
    // The stream stands after the compression field, its header read.
    CPsdMergedChannels(CPsdStream& stream, int32_t compression);
    ~CPsdMergedChannels();
    CPsdMergedChannels(const CPsdMergedChannels&) = delete;
    CPsdMergedChannels& operator=(const CPsdMergedChannels&) = delete;

    // Whether the compression is one of the four above, for the header's samples.
    bool IsReadable() const;
    // Reads what precedes the channels (the row byte counts); false for a
    // compression that is not readable or a table the file cannot hold.
    bool Start();
    // The next channel's samples into the plane, resized to a row's bytes by
    // the header's height; false when the rest of the file could not hold
    // them or they do not decode to exactly that.
    bool Read(CImage8& plane);
    // Passes over the channels not read; true when each decodes exactly and
    // the last ends where its row counts or its stream end, the file then
    // standing there. Raw channels are passed by their size, also past the
    // file's end, which the position then tells.
    bool Pass();

private:
    CPsdStream& m_stream;
    const int32_t m_compression;
    const int64_t m_rowBytes;
    std::vector<uint16_t> m_rowCounts;
    std::unique_ptr<CPsdRowInflater> m_inflater;
    int32_t m_done = 0;
};

} // namespace vask
