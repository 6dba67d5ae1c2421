// Builds a text record from the bytes (face, sizes, spacings, unit, style
// flags, alignment, edges, rotation and up to eight lines of UTF-16 units,
// lone surrogates included) and renders it as a coloured image and as a
// mask at 72 dpi. Sizes stay small, so the results must stay within the box
// the record allows.
#include <QCoreApplication>
#include <QGuiApplication>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "_manga/image/image.h"
#include "_manga/text_render/text_info.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

class CByteReader {
public:
    CByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    int8_t Signed() { return static_cast<int8_t>(Byte()); }
    bool AtEnd() const { return m_pos >= m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

const char16_t* const kFaces[] = {u"DejaVu Sans", u"@IPAGothic", u"IPAGothic", u"", u"No Such Face", u"@",
                                  u"MS UI Gothic", u"@MS UI Gothic"};

double Rotation(uint8_t b)
{
    switch (b & 7) {
    case 0:
        return 0.0;
    case 1:
        return std::numeric_limits<double>::quiet_NaN();
    case 2:
        return std::numeric_limits<double>::infinity();
    default:
        return (static_cast<int8_t>(b) / 8) * 0.25;
    }
}

vask::CTextInfo ReadRecord(CByteReader& in)
{
    vask::CTextInfo text;
    text.SetFont(kFaces[in.Byte() % (sizeof(kFaces) / sizeof(kFaces[0]))], in.Byte());
    text.m_unit = in.Byte() & 1;
    text.m_charSize = in.Signed() / 2.0;
    text.m_charMargin = in.Signed() / 4.0;
    text.m_lineMargin = in.Signed() / 4.0;
    const uint8_t flags = in.Byte();
    text.m_bold = flags & 1;
    text.m_italic = flags & 2;
    text.m_strike = flags & 4;
    text.m_under = flags & 8;
    text.m_column = flags & 16;
    text.m_antiAlias = flags & 32;
    text.m_align = in.Byte() % 4;
    text.m_edgePixel[0] = in.Signed() % 12;
    text.m_edgePixel[1] = in.Signed() % 12;
    text.m_rotRad = Rotation(in.Byte());
    text.m_color = 0xFF000000u | in.Byte() * 0x010101u;
    vask::WString line;
    while (!in.AtEnd() && text.GetLineCount() < 8) {
        const char16_t unit = static_cast<char16_t>(in.Byte() | in.Byte() << 8);
        if (unit == u'\n' || line.size() == 24) {
            text.AddLine(line);
            line.clear();
        } else {
            line.push_back(unit);
        }
    }
    if (!line.empty() && text.GetLineCount() < 8)
        text.AddLine(line);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "text_render_fuzz";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
    CByteReader in(data, size);
    const vask::CTextInfo text = ReadRecord(in);

    // Cells are at most about 2 x 64 pixels, lines 24 characters with 31
    // pixels of spacing, eight of them; edges add 2 x 22.
    const int32_t limit = 8 * 24 * (2 * 64 + 32) + 64 + 200;
    vask::CImage32 image;
    text.Render32(image, 72);
    Check(image.m_width >= 1 && image.m_height >= 1);
    Check(image.m_width <= 2 * limit && image.m_height <= 2 * limit);
    vask::CImage1 mask;
    text.RenderMask(mask, 72);
    Check(mask.m_width >= 1 && mask.m_height >= 1);
    Check(mask.m_width <= limit && mask.m_height <= limit);
    return 0;
}
