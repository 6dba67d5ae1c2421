/*
 * Reads the big-endian fields and length-prefixed sections of a PSD file, holding lengths against
 * the bytes left before trusting them, and words the reasons for refusing a file. OpenFile comes
 * first, because it records the length that the later bounds rest on. Sections are reduced to an
 * absolute end position, and WalkResources builds on that to offer each image resource to a
 * visitor. The size and depth tests and the refusal texts need no stream, only header values or
 * numbers.
 */
#include "_manga/format/psd_stream.h"

#include "_manga/core/lexical.h"
#include "_manga/core/maths.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/zlib_block.h"
#include "_manga/format/psd_channel.h"
#include "_manga/raster/list_draw.h"
#include "text/core_text.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vask {

namespace {

// Engine texts of the refusals; the depth's and the unknown mode's take the
// number in place of "%1", the layer count's the count and the most, the
// layer budget's the name and the megabytes, the unknown compression's its
// number.
constexpr int kRefusedDepthText = 37;
constexpr int kRefusedLabText = 38;
constexpr int kRefusedMultichannelText = 39;
constexpr int kRefusedDuotoneText = 40;
constexpr int kRefusedModeText = 41;
constexpr int kRefusedLayerCountText = 42;
constexpr int kRefusedLayerBudgetText = 43;
constexpr int kRefusedCompressionText = 44;

// The text with "%1", "%2" ... replaced by the values in one pass, so that
// a value holding such a mark stays as it is.
WString TextWith(int id, const std::vector<WString>& values)
{
    const WString text = GetMessageText(id);
    WString out;
    for (size_t k = 0; k < text.size(); ++k) {
        // "%1" gives index 0. A character below '1' turns into a huge size_t and a '%' at the very
        // end gets values.size(), so both fail the test below and are copied as plain text. One
        // digit is read: "%10" is the first value followed by "0".
        const size_t mark = k + 1 < text.size() ? static_cast<size_t>(text[k + 1] - u'1') : values.size();
        if (text[k] == u'%' && mark < values.size()) {
            out += values[mark];
            // Steps over the digit; the loop's own increment steps over the '%'.
            ++k;
        } else {
            out += text[k];
        }
    }
    return out;
}

WString TextWithNumber(int id, int32_t number)
{
    return TextWith(id, {IntToWStr(number)});
}

} // namespace

bool CPsdStream::OpenFile(const WString& path)
{
    if (!m_file.OpenRead(path))
        return false;
    // Taken once; a negative length counts as a failure to open.
    m_length = m_file.GetLength();
    return m_length >= 0;
}

bool CPsdStream::ReadU16(uint16_t& value)
{
    // Checking what is left first means a file that is too short fails without moving its
    // position.
    if (GetLeft() < 2 || !m_file.Read(&value, 2))
        return false;
    Swap16If(&value, IsLittleEndianHost());
    return true;
}

bool CPsdStream::ReadU32(uint32_t& value)
{
    if (GetLeft() < 4 || !m_file.Read(&value, 4))
        return false;
    Swap32If(&value, IsLittleEndianHost());
    return true;
}

bool CPsdStream::ReadBlock(std::vector<uint8_t>& bytes, int64_t count)
{
    // The count is bounded before the resize, so a length field cannot demand more memory than the
    // file has bytes. The last limit is what the int of Read can carry; a negative count, from a
    // section shorter than its reader expects, fails here too.
    if (count < 0 || count > GetLeft() || count > 0x7FFFFFFF)
        return false;
    bytes.resize(static_cast<size_t>(count));
    return count == 0 || m_file.Read(bytes.data(), static_cast<int>(count));
}

bool CPsdStream::SkipTo(int64_t position)
{
    const int64_t now = m_file.GetPosition();
    // Moves forward only: a position already passed or beyond the file's end is refused, and the
    // current one succeeds without a skip.
    if (position < now || position > m_length)
        return false;
    return position == now || m_file.Skip(position - now);
}

bool CPsdStream::ReadSectionEnd(int64_t& end)
{
    uint32_t length = 0;
    if (!ReadU32(length) || length > GetLeft())
        return false;
    // The length counts from after its own field: a field at 30 holding 100 ends the section at
    // 134.
    end = m_file.GetPosition() + length;
    return true;
}

bool CPsdStream::PassSection()
{
    int64_t end = 0;
    return ReadSectionEnd(end) && SkipTo(end);
}

// True when the section was passed to its end, false when a resource does not fit or the visitor
// asks to stop.
bool CPsdStream::WalkResources(const TResourceVisitor& visitor)
{
    int64_t end = 0;
    if (!ReadSectionEnd(end))
        return false;
    while (m_file.GetPosition() < end) {
        char signature[4];
        uint16_t id = 0;
        uint8_t nameLength = 0;
        // 7 bytes are the signature (4), the id (2) and the name's length (1). A shorter tail or
        // another signature ends the walk without failing it, and the SkipTo after the loop passes
        // the rest.
        if (end - m_file.GetPosition() < 7 || !m_file.Read(signature, 4) || !IsPsdSignature(signature))
            break;
        if (!ReadU16(id) || !m_file.Read(&nameLength, 1) || !SkipTo(m_file.GetPosition() + nameLength))
            return false;
        // An empty name is its length byte and one pad byte; without this step the size would be
        // read a byte early.
        m_file.SkipToMultiple(2);
        uint32_t size = 0;
        // If the name ran past the section, the signed difference is negative and this fails as
        // well.
        if (!ReadU32(size) || static_cast<int64_t>(size) > end - m_file.GetPosition())
            return false;
        // Fixed before the visitor runs, so it may read none, part or all of the data; reading
        // beyond it makes the SkipTo below fail.
        const int64_t dataEnd = m_file.GetPosition() + size;
        if (!visitor(id, size))
            return false;
        if (!SkipTo(dataEnd))
            return false;
        // The size leaves out the pad byte: 5 bytes of data are followed by one more.
        m_file.SkipToMultiple(2);
    }
    return SkipTo(end);
}

bool CPsdStream::ReadRowCounts(std::vector<uint16_t>& table, int64_t count)
{
    // Each entry takes 2 bytes, so 101 bytes left allow 50 entries. Halving what is left avoids
    // doubling a count that might overflow.
    return count >= 0 && count <= GetLeft() / 2 && ReadPsdRowCounts(m_file, table, count);
}

bool CPsdStream::CanHoldSamples(int64_t count, int32_t compression) const
{
    // An upper bound only: samples that pass may still fail to decode.
    return count <= GetPsdMostSamples(GetLeft(), compression);
}

int64_t GetPsdMostSamples(int64_t bytes, int32_t compression)
{
    switch (compression) {
    case kPsdCompressionRaw: return bytes;
    case kPsdCompressionPackBits: return kPackBitsMaxRatio * bytes;
    case kPsdCompressionZip:
    case kPsdCompressionZipPredicted: return kZlibMaxRatio * bytes;
    // Below every real count, so an unknown compression is refused even for 0 samples.
    default: return -1;
    }
}

bool IsPsdSizeReadable(const TPsdHeader& header)
{
    return header.m_width >= 1 && header.m_height >= 1 && header.m_width <= kMaxImageSize &&
           header.m_height <= kMaxImageSize;
}

bool IsPsdDepthReadable(const TPsdHeader& header)
{
    // The 1-bit case matches the condition under which GetPsdMergedDepth returns 1; a Bitmap file
    // with more channels is refused at that depth.
    return header.m_depth == 8 || (header.m_depth == 1 && header.m_mode == kPsdModeBitmap && header.m_channels == 1);
}

WString DescribePsdRefusal(const TPsdHeader& header)
{
    // The mode is judged before the depth, so a 16-bit Lab file is refused for being Lab. Mode 5
    // has no text of its own and is reported by number.
    switch (header.m_mode) {
    case kPsdModeMultichannel: return GetMessageText(kRefusedMultichannelText);
    case kPsdModeDuotone: return GetMessageText(kRefusedDuotoneText);
    case kPsdModeLab: return GetMessageText(kRefusedLabText);
    default: break;
    }
    if (header.m_mode > kPsdModeCmyk)
        return TextWithNumber(kRefusedModeText, header.m_mode);
    // An empty text means that neither mode nor depth is refused; the size is not looked at here.
    return IsPsdDepthReadable(header) ? WString() : TextWithNumber(kRefusedDepthText, header.m_depth);
}

WString DescribePsdLayerCount(int32_t count, int32_t most)
{
    return TextWith(kRefusedLayerCountText, {IntToWStr(count), IntToWStr(most)});
}

WString DescribePsdLayerBudget(const WString& name, int64_t budget)
{
    // The shift turns bytes into whole megabytes, 536870912 into 512, and the cap keeps the result
    // within int32_t.
    return TextWith(kRefusedLayerBudgetText, {name, IntToWStr(static_cast<int32_t>(std::min<int64_t>(budget >> 20, INT32_MAX)))});
}

WString DescribePsdCompression(int32_t compression)
{
    return TextWithNumber(kRefusedCompressionText, compression);
}

} // namespace vask
