#include "platform/font_qt.h"

#include "tests/support/pinned_fonts.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRect>

#include <memory>
#include <vector>

namespace vask {
namespace {

struct TFontDeleter {
    void operator()(CFontHandle* font) const { DeleteFontHandle(font); }
};
using TFontPtr = std::unique_ptr<CFontHandle, TFontDeleter>;

bool IsInk(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

// The smallest rectangle holding every ink pixel.
QRect InkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsInk(image, x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

int CountInk(const QImage& image, const QRect& box)
{
    int ink = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            ink += IsInk(image, x, y) ? 1 : 0;
    return ink;
}

// The number of separate ink runs of each row of the box.
std::vector<int> RunsPerRow(const QImage& image, const QRect& box)
{
    std::vector<int> runs;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        int n = 0;
        for (int x = box.left(); x <= box.right(); ++x)
            n += IsInk(image, x, y) && (x == box.left() || !IsInk(image, x - 1, y)) ? 1 : 0;
        runs.push_back(n);
    }
    return runs;
}

QImage WhiteImage()
{
    QImage image(120, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Characters drawn without anti-aliasing show the glyph's own pixels, as
// Qt's painter draws the same font: holes, stems and bowls, not the
// glyph's box filled.
TEST(FontQtTest, UnsmoothedGlyphsAreTheGlyphsPixels)
{
    ASSERT_TRUE(LoadPinnedFonts());
    for (const char16_t* face : {u"DejaVu Sans", u"IPAGothic"}) {
        TLogFont desc;
        desc.m_faceName = face;
        desc.m_height = -48;
        desc.m_antiAlias = false;
        const TFontPtr font(CreateFontHandle(desc));
        ASSERT_NE(font, nullptr);
        for (const char16_t c : {u'H', u'O', u'8', u'#', u'\u3042'}) {
            QImage drawn = WhiteImage();
            QImage painted = WhiteImage();
            {
                QPainter dc(&drawn);
                dc.setPen(Qt::black);
                int32_t width = 0;
                ASSERT_TRUE(GetCharCellWidth(*font, c, width));
                DrawCharCell(&dc, *font, c, 10, 10, width);
            }
            {
                QPainter dc(&painted);
                dc.setPen(Qt::black);
                SelectFontHandle(&dc, *font);
                dc.drawText(10, 10 + GetFontTextMetric(*font).m_ascent, QString(QChar(c)));
            }
            const QRect box = InkBox(painted);
            ASSERT_FALSE(box.isEmpty());
            const QRect drawnBox = InkBox(drawn);
            EXPECT_EQ(box.size(), drawnBox.size()) << int(c);
            const int expected = CountInk(painted, box);
            const int ink = CountInk(drawn, drawnBox);
            EXPECT_NEAR(ink, expected, expected / 10) << int(c);
            EXPECT_EQ(RunsPerRow(painted, box), RunsPerRow(drawn, drawnBox)) << int(c);
        }
    }
}

} // namespace
} // namespace vask
