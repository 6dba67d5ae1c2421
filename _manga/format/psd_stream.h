// Reading the sections of a PSD file that precede the layer data, for the
// small readers of merged images, thumbnails and headers. Every length taken
// from the file is checked against the file's length before anything is read
// past it or allocated for it.
#pragma once

#include "_manga/core/file.h"
#include "_manga/core/wstring.h"
#include "_manga/format/psd_layout.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace vask {

class CPsdStream {
public:
    // Opens the file and reads its header; false when either fails.
    bool Open(const WString& path) { return OpenFile(path) && ReadHeader(); }
    bool OpenFile(const WString& path);
    bool ReadHeader() { return ReadPsdHeader(m_file, m_header); }

    CFile& GetFile() { return m_file; }
    const TPsdHeader& GetHeader() const { return m_header; }
    int64_t GetLength() const { return m_length; }
    int64_t GetLeft() const { return m_length - m_file.GetPosition(); }

    bool ReadU16(uint16_t& value);
    bool ReadU32(uint32_t& value);
    // Count bytes, all inside the file.
    bool ReadBlock(std::vector<uint8_t>& bytes, int64_t count);
    // Moves forward to the position, never back and never past the file.
    bool SkipTo(int64_t position);
    // A u32 section length; end becomes the section's end, inside the file.
    bool ReadSectionEnd(int64_t& end);
    // Reads a section length and moves past the section.
    bool PassSection();
    // Walks the image resource section block by block, stopping at its end or
    // at a block without "8BIM", and ends past the section. The visitor gets
    // each block's id and data size with the position at its data and may
    // read up to that size; a false result stops the walk.
    typedef std::function<bool(uint16_t id, int64_t size)> TResourceVisitor;
    bool WalkResources(const TResourceVisitor& visitor);
    // The row byte-count table of count rows when it fits the file.
    bool ReadRowCounts(std::vector<uint16_t>& table, int64_t count);
    // Whether count sample bytes can come from the rest of the file
    // (GetPsdMostSamples).
    bool CanHoldSamples(int64_t count, int32_t compression) const;

private:
    CFile m_file;
    TPsdHeader m_header;
    int64_t m_length = 0;
};

// The most sample bytes that bytes of data of the compression can hold, at
// the densest it packs them; -1 for a compression the readers do not decode.
int64_t GetPsdMostSamples(int64_t bytes, int32_t compression);
// Whether the header's width and height are from 1 to kMaxImageSize.
bool IsPsdSizeReadable(const TPsdHeader& header);
// Whether the readers decode the header's samples: 8 bits each, or 1 bit in
// a one-channel Bitmap file. Wider samples (16 and 32 bits) are not read.
bool IsPsdDepthReadable(const TPsdHeader& header);
// Why the layered import refuses the header, in the user's language: its
// colour mode (Multichannel, Duotone, Lab or an unknown one) before its
// depth; empty for a mode and depth it reads.
WString DescribePsdRefusal(const TPsdHeader& header);
// Why the layered import refuses a file of more layer records than a
// document holds, in the user's language: the file's count and the most.
WString DescribePsdLayerCount(int32_t count, int32_t most);
// Why the layered import refuses a layer whose pixels would need more than
// budget bytes, in the user's language: the layer's name and the budget in MB.
WString DescribePsdLayerBudget(const WString& name, int64_t budget);
// Why the readers refuse data of a compression they do not decode, in the
// user's language: its number.
WString DescribePsdCompression(int32_t compression);

} // namespace vask
