/*
 * Decodes the channels of a merged image in file order, or passes over those nobody wants. Start
 * has to succeed before Read or Pass, because it loads the PackBits row counts or sets up the one
 * inflater that all channels share. Read and Pass both advance m_done, the count of channels
 * consumed, which selects a channel's part of the row count table and ends the walk. Raw and
 * PackBits samples come straight from the file's current position, zlib rows through the inflater.
 */
#include "_manga/format/psd_merged.h"

#include "_manga/core/file.h"
#include "_manga/format/psd_channel.h"
#include "_manga/format/psd_layout.h"
#include "_manga/format/psd_stream.h"
#include "_manga/image/image.h"

#include <climits>

namespace vask {

int32_t GetPsdMergedDepth(const TPsdHeader& header)
{
    if (header.m_channels == 1 && header.m_mode == kPsdModeBitmap)
        return 1;
    return header.m_channels == 1 && header.m_mode == kPsdModeGrey ? 8 : 32;
}

int64_t GetPsdMergedRowBytes(const TPsdHeader& header)
{
    // At depth 1 a width of 10 takes (10 + 7) / 8 = 2 bytes. The width is widened before 7 is
    // added, so the largest int32_t does not overflow.
    return GetPsdMergedDepth(header) == 1 ? (static_cast<int64_t>(header.m_width) + 7) / 8 : header.m_width;
}

CPsdMergedChannels::CPsdMergedChannels(CPsdStream& stream, int32_t compression)
    : m_stream(stream), m_compression(compression), m_rowBytes(GetPsdMergedRowBytes(stream.GetHeader()))
{
}

CPsdMergedChannels::~CPsdMergedChannels() = default;

bool CPsdMergedChannels::IsReadable() const
{
    return (m_compression >= kPsdCompressionRaw && m_compression <= kPsdCompressionZip) ||
           (m_compression == kPsdCompressionZipPredicted && GetPsdMergedDepth(m_stream.GetHeader()) != 1);
}

bool CPsdMergedChannels::Start()
{
    const TPsdHeader& h = m_stream.GetHeader();
    const int64_t rows = static_cast<int64_t>(h.m_channels) * h.m_height;
    if (!IsReadable() || rows < 0)
        return false;
    // The table covers the rows of every channel and stands before the first one: 3 channels of
    // 100 rows have 300 counts.
    if (m_compression == kPsdCompressionPackBits)
        return m_stream.ReadRowCounts(m_rowCounts, rows);
    if (m_compression == kPsdCompressionRaw)
        return true;
    if (!m_stream.CanHoldSamples(m_rowBytes * rows, m_compression))
        return false;
    CFile& file = m_stream.GetFile();
    m_inflater.reset(new CPsdRowInflater(file, file.GetPosition(), m_stream.GetLeft(),
                                         m_compression == kPsdCompressionZipPredicted));
    return true;
}

bool CPsdMergedChannels::Read(CImage8& plane)
{
    const TPsdHeader& h = m_stream.GetHeader();
    const int64_t count = m_rowBytes * h.m_height;
    // The limits come before Resize, so a header that claims more than the file could hold
    // allocates nothing. INT_MAX is the most the raw read below can ask for.
    if (m_done >= h.m_channels || count > INT_MAX || !m_stream.CanHoldSamples(count, m_compression) ||
        !plane.Resize(static_cast<int32_t>(m_rowBytes), h.m_height))
        return false;
    // Counted before decoding, so a channel that fails is used up too; the table lookup below
    // therefore takes m_done - 1.
    ++m_done;
    CFile& file = m_stream.GetFile();
    if (m_inflater != nullptr)
        return m_inflater->ReadRows(plane, h.m_height);
    if (m_compression == kPsdCompressionRaw)
        return file.Read(plane.m_pixels, static_cast<int>(count));
    const int64_t end = GetPsdChannelEnd(m_rowCounts, m_done - 1, h.m_height, file.GetPosition());
    // Rows may end with packets that produce nothing.
    return PackBitsDecode(file, plane, count) && (file.GetPosition() >= end || m_stream.SkipTo(end));
}

bool CPsdMergedChannels::Pass()
{
    const TPsdHeader& h = m_stream.GetHeader();
    const int64_t count = m_rowBytes * h.m_height;
    CFile& file = m_stream.GetFile();
    if (m_inflater != nullptr) {
        // A zlib stream cannot be entered in the middle, so unread channels are still inflated,
        // one row at a time into the same small buffer.
        CImage8 row;
        if (m_done < h.m_channels && !row.Resize(static_cast<int32_t>(m_rowBytes), 1))
            return false;
        for (; m_done < h.m_channels; ++m_done)
            for (int32_t y = 0; y < h.m_height; ++y)
                if (!m_inflater->ReadRows(row, 1))
                    return false;
        return m_inflater->Finish() && m_stream.SkipTo(m_stream.GetLength());
    }
    // Raw channels are passed by their size, also past the file's end, which
    // the position then tells.
    if (m_compression == kPsdCompressionRaw) {
        const int64_t left = h.m_channels - m_done;
        m_done = h.m_channels;
        // Testing left for 0 first keeps the division valid, and the division keeps count * left
        // within int64_t. With 1 of 4 channels read and 100 bytes each, 300 bytes are skipped.
        return left == 0 || (count <= INT64_MAX / left && file.Skip(count * left));
    }
    for (; m_done < h.m_channels; ++m_done) {
        // Taken before PackBitsSkip moves the position, since the end is reckoned from the
        // channel's start.
        const int64_t end = GetPsdChannelEnd(m_rowCounts, m_done, h.m_height, file.GetPosition());
        if (end < 0 || !PackBitsSkip(file, count))
            return false;
        if (file.GetPosition() < end && !file.Skip(end - file.GetPosition()))
            return false;
    }
    return true;
}

} // namespace vask
