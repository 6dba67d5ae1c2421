/*
 * Writes a one-page PDF as six objects in a fixed order: catalogue, page list, page, page content,
 * picture, and the length of the picture's stream. CPdfOut sits between WritePdf and the file,
 * numbering objects as they begin and keeping their positions for the table that Finish writes
 * last. The picture is deflated row by row straight into the file, so neither its raw nor its
 * compressed bytes are held whole in memory. SavePdfImage checks the arguments, then lets
 * CReplacingFile commit the result.
 */
#include "_manga/format/pdf_writer.h"

#include "_manga/core/file.h"
#include "_manga/core/lexical.h"
#include "_manga/image/image.h"

#include <zlib.h>

#include <cstdio>
#include <vector>

namespace vask {

namespace {

const int kPageDecimals = 6;
const int kDeflateChunk = 1 << 16;

// The file, counting where each object starts for the cross-reference table.
class CPdfOut {
public:
    explicit CPdfOut(CFile& file) : m_file(file) {}

    bool Text(const std::string& text)
    {
        return text.empty() || m_file.Write(text.data(), static_cast<int>(text.size()));
    }
    // The position is taken before the object's first byte, as the table must point at its number.
    // Numbers start at 1 because the entry is added before the size is read. The object stays
    // open: the caller writes its "endobj".
    bool BeginObject(const std::string& head)
    {
        m_offsets.push_back(m_file.GetPosition());
        return Text(std::to_string(m_offsets.size()) + " 0 obj\n" + head);
    }
    bool Object(const std::string& body) { return BeginObject(body + "\nendobj\n"); }
    bool Bytes(const uint8_t* bytes, size_t count) { return count == 0 || m_file.Write(bytes, static_cast<int>(count)); }

    // The table, the trailer naming object 1 as the catalogue, and the end.
    bool Finish()
    {
        // Taken before the table is written, since "startxref" must give the table's own start.
        const int64_t table = m_file.GetPosition();
        // The count is one more than the objects, for entry 0, the head of the free list: six
        // objects give "0 7".
        std::string text = "xref\n0 " + std::to_string(m_offsets.size() + 1) + "\n0000000000 65535 f \n";
        char entry[32];
        for (int64_t offset : m_offsets) {
            // Each entry must be exactly 20 bytes, the space before the newline included, because
            // readers find entry n by multiplying. Offset 15 gives "0000000015 00000 n ".
            std::snprintf(entry, sizeof(entry), "%010lld 00000 n \n", static_cast<long long>(offset));
            text += entry;
        }
        text += "trailer\n<< /Size " + std::to_string(m_offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
                std::to_string(table) + "\n%%EOF\n";
        return Text(text);
    }

private:
    CFile& m_file;
    // Entry k - 1 holds the file position of object k.
    std::vector<int64_t> m_offsets;
};

// The picture's rows as RGB bytes through deflate; the compressed length
// goes to length.
bool WriteImageStream(CPdfOut& out, const CImage32& image, int64_t& length)
{
    z_stream stream{};
    if (deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK)
        return false;
    std::vector<uint8_t> row(static_cast<size_t>(image.GetWidth()) * 3);
    std::vector<uint8_t> chunk(kDeflateChunk);
    bool ok = true;
    length = 0;
    // One turn more than there are rows: the last brings no input and only finishes the stream. A
    // picture of height 2 feeds rows at y = 0 and 1 and finishes at y = 2.
    for (int32_t y = 0; y <= image.GetHeight() && ok; ++y) {
        const bool last = y == image.GetHeight();
        if (!last) {
            for (int32_t x = 0; x < image.GetWidth(); ++x) {
                const uint32_t pixel = image.GetPixel(x, y).m_v;
                row[3 * x] = static_cast<uint8_t>(pixel >> 16);
                row[3 * x + 1] = static_cast<uint8_t>(pixel >> 8);
                row[3 * x + 2] = static_cast<uint8_t>(pixel);
            }
            stream.next_in = row.data();
            stream.avail_in = static_cast<uInt>(row.size());
        }
        int result = Z_OK;
        // A full chunk may mean that more output is waiting, so deflate is called again. If
        // nothing was waiting it returns Z_BUF_ERROR, which is harmless; hence only Z_STREAM_ERROR
        // counts as failure.
        do {
            stream.next_out = chunk.data();
            stream.avail_out = static_cast<uInt>(chunk.size());
            result = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            const size_t produced = chunk.size() - stream.avail_out;
            ok = result != Z_STREAM_ERROR && out.Bytes(chunk.data(), produced);
            length += static_cast<int64_t>(produced);
        } while (ok && (stream.avail_out == 0 || (last && result != Z_STREAM_END)));
    }
    // Reached after a failed write as well, so zlib's state is freed either way.
    deflateEnd(&stream);
    return ok;
}

bool WritePdf(CFile& file, const CImage32& image, int32_t dpi)
{
    const std::string width = PdfPageSide(image.GetWidth(), dpi);
    const std::string height = PdfPageSide(image.GetHeight(), dpi);
    // The matrix stretches the unit square, in which PDF draws a picture, over the whole page.
    const std::string content = "q " + width + " 0 0 " + height + " 0 0 cm /Im0 Do Q\n";
    CPdfOut out(file);
    int64_t length = 0;
    // The references such as "5 0 R" are fixed text, so the order of these calls must match them.
    // The picture names object 6 as its length because the length is known only once the stream is
    // written. The four bytes above 127 after the version mark the file as binary. The chain stops
    // at the first failed write.
    return out.Text("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n") && out.Object("<< /Type /Catalog /Pages 2 0 R >>") &&
           out.Object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>") &&
           out.Object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + width + " " + height +
                      "] /Resources << /XObject << /Im0 5 0 R >> >> /Contents 4 0 R >>") &&
           out.Object("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream") &&
           out.BeginObject("<< /Type /XObject /Subtype /Image /Width " + std::to_string(image.GetWidth()) +
                           " /Height " + std::to_string(image.GetHeight()) +
                           " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode /Length 6 0 R >>\n"
                           "stream\n") &&
           WriteImageStream(out, image, length) && out.Text("\nendstream\nendobj\n") &&
           out.Object(std::to_string(length)) && out.Finish();
}

} // namespace

std::string PdfPageSide(int32_t pixels, int32_t dpi)
{
    // 1000 pixels at 600 dpi give 120 points. The conversion to double comes first, so small sides
    // keep their fraction: 1 pixel gives 0.12. The resolution must not be 0.
    return DoubleToStrFixed(static_cast<double>(pixels) * 72.0 / dpi, kPageDecimals);
}

bool SavePdfImage(const WString& path, const CImage32& image, int32_t dpi)
{
    if (dpi <= 0 || image.GetWidth() <= 0 || image.GetHeight() <= 0)
        return false;
    CReplacingFile target(path);
    const bool written = !target.GetTemporaryPath().empty() && WritePdf(target.GetFile(), image, dpi);
    return target.Commit(written);
}

} // namespace vask
