#include "platform/font_qt.h"

#include "platform/font_fallback.h"

#include "tests/support/pinned_fonts.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include <memory>
#include <string>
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
    // Each face with characters of its own (others come from fallback faces).
    const struct {
        const char16_t* face;
        std::u16string characters;
    } faces[] = {{u"DejaVu Sans", u"HO8#"}, {u"IPAGothic", u"HO8#\u3042"}};
    for (const auto& entry : faces) {
        TLogFont desc;
        desc.m_faceName = entry.face;
        desc.m_height = -48;
        desc.m_antiAlias = false;
        const TFontPtr font(CreateFontHandle(desc));
        ASSERT_NE(font, nullptr);
        for (const char16_t c : entry.characters) {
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

// The cell of the character drawn through the font layer.
QImage DrawnCell(const CFontHandle& font, char32_t c)
{
    QImage image = WhiteImage();
    QPainter dc(&image);
    dc.setPen(Qt::black);
    int32_t width = 0;
    GetCharCellWidth(font, c, width);
    DrawCharCell(&dc, font, c, 10, 10, width);
    return image;
}

// A character the face lacks takes its ink and its advance from the first
// face of fontconfig's fallback list that has it, not the face's missing
// glyph (a hollow box, which a lone surrogate still draws), upright and in
// columns alike; the face's own characters keep the face's glyphs.
TEST(FontQtTest, ACharacterTheFaceLacksIsDrawnFromAnInstalledFaceThatHasIt)
{
    ASSERT_TRUE(LoadPinnedFonts());
    const CCjkOnlyFace loaded;
    ASSERT_TRUE(loaded.IsLoaded());
    const QString family = QString::fromUtf16(CCjkOnlyFace::Family());
    for (const bool vertical : {false, true}) {
        TLogFont desc;
        desc.m_faceName = (vertical ? u"@" : u"") + family.toStdU16String();
        desc.m_height = -48;
        const TFontPtr font(CreateFontHandle(desc));
        ASSERT_NE(font, nullptr);
        const QImage box = DrawnCell(*font, 0xD800);
        const QImage letter = DrawnCell(*font, U'B');
        ASSERT_FALSE(InkBox(box).isEmpty());
        ASSERT_FALSE(InkBox(letter).isEmpty()) << vertical;
        EXPECT_NE(RunsPerRow(box, InkBox(box)), RunsPerRow(letter, InkBox(letter))) << vertical;
        int32_t boxWidth = 0;
        int32_t letterWidth = 0;
        ASSERT_TRUE(GetCharCellWidth(*font, 0xD800, boxWidth));
        ASSERT_TRUE(GetCharCellWidth(*font, U'B', letterWidth));
        EXPECT_NE(boxWidth, letterWidth) << vertical;
        if (vertical)
            continue;
        // Upright, the letter is the first fallback face's own, in shape and
        // size, and the ideograph the face's own square.
        const QStringList fallbacks = FallbackFamiliesFor(family, U'B');
        ASSERT_FALSE(fallbacks.isEmpty());
        desc.m_faceName = fallbacks.front().toStdU16String();
        const TFontPtr fallback(CreateFontHandle(desc));
        ASSERT_NE(fallback, nullptr);
        const QImage expected = DrawnCell(*fallback, U'B');
        EXPECT_EQ(InkBox(expected).size(), InkBox(letter).size());
        EXPECT_EQ(RunsPerRow(expected, InkBox(expected)), RunsPerRow(letter, InkBox(letter)));
        int32_t fallbackWidth = 0;
        ASSERT_TRUE(GetCharCellWidth(*fallback, U'B', fallbackWidth));
        EXPECT_EQ(fallbackWidth, letterWidth);
        const QImage ideograph = DrawnCell(*font, U'\u4E00');
        const QRect square = InkBox(ideograph);
        EXPECT_EQ(std::vector<int>(static_cast<size_t>(square.height()), 1), RunsPerRow(ideograph, square));
        EXPECT_EQ(square.width() * square.height(), CountInk(ideograph, square));
    }
}

} // namespace
} // namespace vask
