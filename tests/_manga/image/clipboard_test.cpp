// test-program: own (makes its own Qt application object, one per process)
#include "_manga/image/clipboard.h"

#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>

// The offscreen platform plugin of Qt 5 never frees its screen objects; those
// leaks are Qt's own.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer calls this hook for its default suppressions, one "leak:" pattern per line. A
    // leak is dropped when any frame of its allocation stack matches, so one allocated through
    // these libraries on behalf of a test is hidden too.
    return "leak:libqoffscreen.so\nleak:libQt5Gui.so\nleak:libQt5Core.so\n";
}

namespace {

using namespace vask;

// The GUI application of the clipboard tests: made and ended by their
// fixture, so that the other suite, in whatever order, runs without one.
std::unique_ptr<QApplication> g_app;

// Without a GUI application there is no clipboard.
TEST(ClipboardWithoutApplicationTest, EverythingReportsFailure)
{
    CImageTile32 tiled(4, 4);
    EXPECT_FALSE(CopyTileImage32ToClipboard(tiled));
    EXPECT_FALSE(ClipboardHasImage());
    EXPECT_FALSE(ClipboardHasText());
    CImage32 image32;
    // The -1 is a marker: a failed paste must leave the caller's depth as it was.
    int32_t depth = -1;
    EXPECT_FALSE(PasteImage32FromClipboard(image32, depth));
    EXPECT_EQ(depth, -1);
}

class ClipboardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // QApplication keeps a reference to argc and uses argv for as long as it lives, so these
        // are static and not locals of this function.
        static int argc = 1;
        static char name[] = "clipboard_test";
        static char* argv[] = {name, nullptr};
        g_app = std::make_unique<QApplication>(argc, argv);
    }
    // Ends the application while main is still running, instead of leaving it to the destruction
    // of the global pointer at process exit.
    static void TearDownTestSuite() { g_app.reset(); }

    // All tests of the suite share one application and so one clipboard; clearing it keeps a
    // result from depending on the test before.
    void SetUp() override { QGuiApplication::clipboard()->clear(); }

    static QImage ClipboardImage() { return QGuiApplication::clipboard()->image(); }
    static void PutOnClipboard(const QImage& image) { QGuiApplication::clipboard()->setImage(image); }
};

// ---- copying ----

TEST_F(ClipboardTest, ColourImagesGoAsUnpremultipliedArgb)
{
    CImageTile32 tiled(130, 2);
    tiled.FillTile(1, 0, TPixel32{0x40102030});
    // Half-transparent red tells the two alpha forms apart: premultiplied it would read about
    // 0x80800000, while the loop below expects 0x80FF0000 unchanged.
    tiled.SetPixel(0, 0, TPixel32{0x80FF0000});
    tiled.SetPixel(1, 1, TPixel32{0xFF00FF00});
    ASSERT_TRUE(CopyTileImage32ToClipboard(tiled));
    ASSERT_TRUE(ClipboardHasImage());

    const QImage q = ClipboardImage();
    EXPECT_EQ(q.format(), QImage::Format_ARGB32);
    ASSERT_EQ(q.size(), QSize(130, 2));
    // Qt's default resolution can depend on the platform, so the expected value is taken from a
    // fresh QImage and not written as a number.
    EXPECT_EQ(q.dotsPerMeterX(), QImage(1, 1, QImage::Format_ARGB32).dotsPerMeterX());
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 130; ++x) {
            ASSERT_EQ(q.pixel(x, y), tiled.GetPixel(x, y).m_v) << x << "," << y;
        }
    }
}

TEST_F(ClipboardTest, SixtyFourBitImagesGoThroughTheCopyPainter)
{
    CImageTile64 tiled(129, 1);
    // The channels are given as blue, green, red, alpha, and each keeps its high byte: 0x9ABC,
    // 0x5678, 0x1234 with alpha 0xFFFF become 0xFF9A5612.
    tiled.SetPixel(0, 0, TPixel64{0x1234, 0x5678, 0x9ABC, 0xFFFF});
    // Values at the byte border show truncation, not rounding: green 0x00FF becomes 0x00 and red
    // 0x0100 becomes 0x01.
    tiled.SetPixel(1, 0, TPixel64{0xFFFF, 0x00FF, 0x0100, 0x8000});
    ASSERT_TRUE(CopyTileImage64ToClipboard(tiled));
    const QImage q = ClipboardImage();
    EXPECT_EQ(q.format(), QImage::Format_ARGB32);
    ASSERT_EQ(q.size(), QSize(129, 1));
    EXPECT_EQ(q.pixel(0, 0), 0xFF9A5612u);
    EXPECT_EQ(q.pixel(1, 0), 0x800100FFu);
    EXPECT_EQ(q.pixel(2, 0), 0u);
    EXPECT_EQ(q.pixel(128, 0), 0u);
}

TEST_F(ClipboardTest, InkGoesAsBlackOnAGreyTable)
{
    CImageTile8 tiled(3, 1);
    // Ink is inverted on the way out, index = 255 - ink: 255 gives 0 (black), the unset pixel
    // gives 255 (white) and 10 gives 245.
    tiled.SetPixel(0, 0, TPixel8{255});
    tiled.SetPixel(2, 0, TPixel8{10});
    ASSERT_TRUE(CopyTileImage8ToClipboard(tiled));
    const QImage q = ClipboardImage();
    EXPECT_EQ(q.format(), QImage::Format_Indexed8);
    ASSERT_EQ(q.colorCount(), 256);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(q.color(i), qRgb(i, i, i)) << i;
    }
    EXPECT_EQ(q.pixelIndex(0, 0), 0);
    EXPECT_EQ(q.pixelIndex(1, 0), 255);
    EXPECT_EQ(q.pixelIndex(2, 0), 245);
    EXPECT_EQ(q.pixel(0, 0), 0xFF000000u);

    // A 16-bit image keeps the high byte of each value.
    CImageTile16 deep(2, 1);
    // The high byte is taken before the inversion: 0xABCD gives 0xAB = 171 and index 84, while
    // 0x00FF gives 0 and so plain white, 255.
    deep.SetPixel(0, 0, TPixel16{0xABCD});
    deep.SetPixel(1, 0, TPixel16{0x00FF});
    ASSERT_TRUE(CopyTileImage16ToClipboard(deep));
    const QImage q16 = ClipboardImage();
    EXPECT_EQ(q16.format(), QImage::Format_Indexed8);
    EXPECT_EQ(q16.pixelIndex(0, 0), 255 - 0xAB);
    EXPECT_EQ(q16.pixelIndex(1, 0), 255);
}

TEST_F(ClipboardTest, InkBitsGoAsBlackMonoPixels)
{
    CImageTile1 tiled(10, 1);
    tiled.Fill(TPixel1{0});
    tiled.SetPixel(0, 0, TPixel1{1});
    // A mono row packs eight pixels to a byte, so x = 9 checks that the second byte is written as
    // well.
    tiled.SetPixel(9, 0, TPixel1{1});
    ASSERT_TRUE(CopyTileImage1ToClipboard(tiled));
    const QImage q = ClipboardImage();
    EXPECT_EQ(q.format(), QImage::Format_Mono);
    // The bit is inverted like the grey values: ink 1 becomes index 0, which the colour table
    // shows as black, and paper 0 becomes index 1, white.
    EXPECT_EQ(q.pixelIndex(0, 0), 0);
    EXPECT_EQ(q.pixelIndex(1, 0), 1);
    EXPECT_EQ(q.pixelIndex(9, 0), 0);
    EXPECT_EQ(q.pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(q.pixel(1, 0), 0xFFFFFFFFu);
}

TEST_F(ClipboardTest, EmptyImageStillGoesToTheClipboard)
{
    CImageTile32 empty(0, 0);
    EXPECT_TRUE(CopyTileImage32ToClipboard(empty));
    EXPECT_TRUE(ClipboardHasImage());
    // ClipboardHasImage can be true while the image read back is null, so a reader of the
    // clipboard has to check for both.
    EXPECT_TRUE(ClipboardImage().isNull());
}

// A layer wider than any QImage cannot be copied; that must not read as success.
TEST_F(ClipboardTest, ImageTooWideForQtIsRefused)
{
    // The text put here first shows that a refused copy leaves the former clipboard contents in
    // place.
    QGuiApplication::clipboard()->setText("before");
    // At 32 bits a pixel the row takes 2,240,000,000 bits, above the int limit of 2,147,483,647,
    // so Qt gives a null QImage.
    CImageTile32 wide(70000000, 1); // more than 2^31 bytes per QImage row
    EXPECT_FALSE(CopyTileImage32ToClipboard(wide));
    EXPECT_FALSE(ClipboardHasImage());
    EXPECT_TRUE(ClipboardHasText());
}

// ---- pasting: each depth back to the engine ----

TEST_F(ClipboardTest, EachDepthRoundTripsThroughTheClipboard)
{
    // A width of 131 is no multiple of 4 or 8, so the QImage rows end in padding, and the mono row
    // in a partly used byte, which must not leak into the pixels.
    CImageTile32 tiled32(131, 2);
    CImageTile8 tiled8(131, 2);
    CImageTile1 tiled1(131, 2);
    tiled1.Fill(TPixel1{0});
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 131; ++x) {
            const uint32_t n = static_cast<uint32_t>(x * 5 + y * 77);
            // The factor spreads n over all four channels, wrapping modulo 2^32 for large n. At n
            // = 5 the pixel is 0x050F1923, whose low alpha would lose colour if it were
            // premultiplied on the way.
            tiled32.SetPixel(x, y, TPixel32{n * 0x01030507u});
            tiled8.SetPixel(x, y, TPixel8{static_cast<uint8_t>(n)});
            // On row 0, n / 5 is x, and on row 1 it is x + 15, so the bits form a checkerboard.
            tiled1.SetPixel(x, y, TPixel1{static_cast<uint8_t>((n / 5) & 1)});
        }
    }
    CImage32 image32;
    CImage8 image8;
    CImage1 image1;
    int32_t depth = 0;

    ASSERT_TRUE(CopyTileImage32ToClipboard(tiled32));
    ASSERT_TRUE(PasteFromClipboard(image32, image8, image1, depth));
    EXPECT_EQ(depth, 32);
    ASSERT_TRUE(CopyTileImage8ToClipboard(tiled8));
    // Each paste fills just the image that belongs to the reported depth. The final loop relies on
    // this, as it checks image32 after two further pastes.
    ASSERT_TRUE(PasteFromClipboard(image32, image8, image1, depth));
    EXPECT_EQ(depth, 8);
    ASSERT_TRUE(CopyTileImage1ToClipboard(tiled1));
    ASSERT_TRUE(PasteFromClipboard(image32, image8, image1, depth));
    EXPECT_EQ(depth, 1);

    ASSERT_EQ(image32.GetWidth(), 131);
    ASSERT_EQ(image8.GetWidth(), 131);
    ASSERT_EQ(image1.GetWidth(), 131);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 131; ++x) {
            ASSERT_EQ(image32.GetPixel(x, y).m_v, tiled32.GetPixel(x, y).m_v) << x << "," << y;
            ASSERT_EQ(image8.GetPixel(x, y).m_v, tiled8.GetPixel(x, y).m_v) << x << "," << y;
            ASSERT_EQ(image1.GetPixel(x, y).m_v, tiled1.GetPixel(x, y).m_v) << x << "," << y;
        }
    }
}

TEST_F(ClipboardTest, GreyAndBitImagesPasteAsBlackInkInColour)
{
    CImageTile8 tiled8(2, 1);
    tiled8.SetPixel(0, 0, TPixel8{200});
    tiled8.SetPixel(1, 0, TPixel8{0});
    ASSERT_TRUE(CopyTileImage8ToClipboard(tiled8));
    CImage32 image;
    int32_t depth = 0;
    ASSERT_TRUE(PasteImage32FromClipboard(image, depth));
    EXPECT_EQ(depth, 8);
    ASSERT_EQ(image.GetWidth(), 2);
    // The ink value becomes the alpha of a black pixel: 200 is 0xC8. The depth reported is that of
    // the clipboard image, 8, not of the 32-bit result.
    EXPECT_EQ(image.GetPixel(0, 0).m_v, 0xC8000000u);
    EXPECT_EQ(image.GetPixel(1, 0).m_v, 0x00000000u);

    // A black mono pixel (index 0) is ink.
    QImage mono(3, 1, QImage::Format_Mono);
    // Every pixel is set because a new QImage starts with undefined contents.
    mono.setPixel(0, 0, 0);
    mono.setPixel(1, 0, 1);
    mono.setPixel(2, 0, 0);
    PutOnClipboard(mono);
    CImage32 image32;
    CImage8 image8;
    CImage1 image1;
    ASSERT_TRUE(PasteFromClipboard(image32, image8, image1, depth));
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(image1.GetPixel(0, 0).m_v, 1);
    EXPECT_EQ(image1.GetPixel(1, 0).m_v, 0);
    ASSERT_TRUE(PasteImage32FromClipboard(image, depth));
    EXPECT_EQ(depth, 1);
    ASSERT_EQ(image.GetWidth(), 3);
    EXPECT_EQ(image.GetPixel(0, 0).m_v, 0xFF000000u);
    // Just the alpha is checked, as the colour of a fully transparent pixel is left open here.
    EXPECT_EQ(image.GetPixel(1, 0).m_v & 0xFF000000u, 0u);
    EXPECT_EQ(image.GetPixel(2, 0).m_v, 0xFF000000u);
}

TEST_F(ClipboardTest, ForeignImagesPasteByTheirKind)
{
    CImage32 image32;
    CImage8 image8;
    CImage1 image1;
    int32_t depth = 0;

    // 24-bit colour stays colour.
    QImage rgb(2, 1, QImage::Format_RGB888);
    rgb.setPixel(0, 0, qRgb(255, 0, 0));
    // Three different channel values, 0x0A, 0x14 and 0x1E, would expose swapped red and blue; the
    // missing alpha is filled in as 0xFF.
    rgb.setPixel(1, 0, qRgb(10, 20, 30));
    PutOnClipboard(rgb);
    ASSERT_TRUE(PasteFromClipboard(image32, image8, image1, depth));
    EXPECT_EQ(depth, 32);
    EXPECT_EQ(image32.GetPixel(0, 0).m_v, 0xFFFF0000u);
    EXPECT_EQ(image32.GetPixel(1, 0).m_v, 0xFF0A141Eu);
    CImage32 pasted;
    ASSERT_TRUE(PasteImage32FromClipboard(pasted, depth));
    EXPECT_EQ(pasted.GetPixel(1, 0).m_v, 0xFF0A141Eu);

    // Premultiplied pixels arrive with straight alpha.
    QImage premultiplied(1, 1, QImage::Format_ARGB32_Premultiplied);
    // For this format setPixel stores the value as it is, already premultiplied. Undoing it gives
    // red 0x80 * 255 / 0x80 = 255, hence 0xFFFF0000 with alpha 0x80.
    premultiplied.setPixel(0, 0, 0x80800000);
    PutOnClipboard(premultiplied);
    ASSERT_TRUE(PasteFromClipboard(image32, image8, image1, depth));
    EXPECT_EQ(depth, 32);
    EXPECT_EQ(image32.GetPixel(0, 0).m_v, 0x80FF0000u);

    // A coloured palette image becomes ink of 255 - luminance.
    QImage palette(2, 1, QImage::Format_Indexed8);
    // The ink follows the table's colours and not the indices: red has a luminance of about 76,
    // giving 255 - 76 = 179 (0xB3), and white gives 0.
    palette.setColorTable({qRgb(255, 0, 0), qRgb(255, 255, 255)});
    palette.setPixel(0, 0, 0);
    palette.setPixel(1, 0, 1);
    PutOnClipboard(palette);
    ASSERT_TRUE(PasteFromClipboard(image32, image8, image1, depth));
    EXPECT_EQ(depth, 8);
    EXPECT_EQ(image8.GetPixel(0, 0).m_v, 179);
    EXPECT_EQ(image8.GetPixel(1, 0).m_v, 0);
    ASSERT_TRUE(PasteImage32FromClipboard(pasted, depth));
    EXPECT_EQ(depth, 8);
    EXPECT_EQ(pasted.GetPixel(0, 0).m_v, 0xB3000000u);
    EXPECT_EQ(pasted.GetPixel(1, 0).m_v, 0x00000000u);

    // 16-bit colour takes the grey path.
    QImage rgb16(1, 1, QImage::Format_RGB16);
    // This fill takes a raw pixel value, of which a 16-bit image uses the low 16 bits; they are
    // zero here, which is black, so the ink is 255 - 0.
    rgb16.fill(qRgb(0, 0, 0));
    PutOnClipboard(rgb16);
    ASSERT_TRUE(PasteFromClipboard(image32, image8, image1, depth));
    EXPECT_EQ(depth, 8);
    EXPECT_EQ(image8.GetPixel(0, 0).m_v, 255);
}

TEST_F(ClipboardTest, TextIsNoImage)
{
    QGuiApplication::clipboard()->setText("just words");
    EXPECT_TRUE(ClipboardHasText());
    EXPECT_FALSE(ClipboardHasImage());
    CImage32 image32;
    CImage8 image8;
    CImage1 image1;
    int32_t depth = -1;
    EXPECT_FALSE(PasteFromClipboard(image32, image8, image1, depth));
    EXPECT_FALSE(PasteImage32FromClipboard(image32, depth));
    EXPECT_EQ(depth, -1);

    // An empty clipboard differs from one with text: neither query may report anything.
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(ClipboardHasText());
    EXPECT_FALSE(ClipboardHasImage());
}

} // namespace
