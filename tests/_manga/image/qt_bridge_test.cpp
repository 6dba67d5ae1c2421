// test-program: own (makes its own Qt application object, one per process)
#include "_manga/image/qt_bridge.h"
#include "_manga/core/settings_ini.h"

#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"

#include "tests/support/scoped_env.h"

#include <QApplication>
#include <QDir>
#include <QDoubleValidator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

#include "tests/support/file_size_limit.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>

// The offscreen platform plugin of Qt 5 never frees its screen objects; those
// leaks are Qt's own.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:libQt5Gui.so\nleak:libQt5Core.so\n";
}

namespace {

using namespace vask;

// One GUI application for the whole run: pixmaps and widgets need it.
class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override { m_app.reset(new QApplication(m_argc, m_argv)); }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[16] = "qt_bridge_test";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};

::testing::Environment* const g_qtEnvironment = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

QImage Filled(int w, int h, QImage::Format format, uint fill)
{
    QImage q(w, h, format);
    q.fill(fill);
    return q;
}

// ---- engine to QImage ----

TEST(QtBridgeTest, ImageWordsReachAnArgbImageUnchanged)
{
    CImage32 image(3, 2);
    const uint32_t words[6] = {0x80FF0000, 0x00000000, 0xFF123456, 0x01020304, 0xFFFFFFFF, 0x7F00FF00};
    for (int i = 0; i < 6; ++i) {
        image.SetPixel(i % 3, i / 3, TPixel32{words[i]});
    }
    QImage q(3, 2, QImage::Format_ARGB32);
    ImageToQImage(image, q, 72);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(q.pixel(i % 3, i / 3), words[i]) << i;
    }
    EXPECT_EQ(q.dotsPerMeterX(), 2835);
    EXPECT_EQ(q.dotsPerMeterY(), 2835);

    // An RGB32 destination keeps the colour and makes it opaque, as setPixel does.
    QImage rgb(3, 2, QImage::Format_RGB32);
    ImageToQImage(image, rgb, -1);
    EXPECT_EQ(rgb.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(rgb.pixel(1, 0), 0xFF000000u);
}

TEST(QtBridgeTest, ImageOfAnotherSizeLeavesTheQImageAlone)
{
    CImage32 image(4, 4);
    image.Fill(TPixel32{0xFF0000FF});
    for (QSize size : {QSize(3, 4), QSize(4, 5)}) {
        QImage q = Filled(size.width(), size.height(), QImage::Format_ARGB32, 0x11223344);
        const int dpm = q.dotsPerMeterX();
        ImageToQImage(image, q, 600);
        EXPECT_EQ(q, Filled(size.width(), size.height(), QImage::Format_ARGB32, 0x11223344));
        EXPECT_EQ(q.dotsPerMeterX(), dpm);
    }
}

TEST(QtBridgeTest, TiledImageShowsStoredAndUniformTiles)
{
    // Two tile columns: the first holds a stored pixel, the second stays
    // absent with a uniform value of its own.
    CImageTile32 tiled(130, 2);
    tiled.FillTile(1, 0, TPixel32{0x40102030});
    tiled.SetPixel(127, 1, TPixel32{0x80FF0000});
    QImage q = Filled(131, 3, QImage::Format_ARGB32, 0xDEADBEEF);
    TileImageToQImage(tiled, q, 350);
    EXPECT_EQ(q.pixel(0, 0), 0u);
    EXPECT_EQ(q.pixel(127, 1), 0x80FF0000u);
    EXPECT_EQ(q.pixel(128, 0), 0x40102030u);
    EXPECT_EQ(q.pixel(129, 1), 0x40102030u);
    // Outside the tiled image's area the QImage keeps its pixels.
    EXPECT_EQ(q.pixel(130, 0), 0xDEADBEEFu);
    EXPECT_EQ(q.pixel(0, 2), 0xDEADBEEFu);
    EXPECT_EQ(q.dotsPerMeterX(), 13780);

    // A smaller QImage takes the part that fits.
    QImage small = Filled(2, 1, QImage::Format_ARGB32, 0xDEADBEEF);
    TileImageToQImage(tiled, small, -1);
    EXPECT_EQ(small.pixel(1, 0), 0u);
}

TEST(QtBridgeTest, InkDensityBecomesInvertedIndices)
{
    CImageTile8 tiled(129, 1); // the second tile stays absent with value 0
    tiled.SetPixel(0, 0, TPixel8{255});
    tiled.SetPixel(1, 0, TPixel8{10});
    QImage q = Filled(129, 1, QImage::Format_Indexed8, 7);
    TileImage8ToQImage(tiled, q, -1);
    const uchar* line = q.constScanLine(0);
    EXPECT_EQ(line[0], 0);
    EXPECT_EQ(line[1], 245);
    EXPECT_EQ(line[2], 255);
    EXPECT_EQ(line[128], 255);
}

TEST(QtBridgeTest, InkBitsBecomeInvertedMostSignificantFirstBits)
{
    CImageTile1 tiled(10, 2);
    tiled.Fill(TPixel1{0});
    tiled.SetPixel(0, 0, TPixel1{1});
    tiled.SetPixel(9, 0, TPixel1{1});
    tiled.SetPixel(3, 1, TPixel1{1});
    // Wider than the tiled image: pixels 10 and 11 are the QImage's own.
    QImage q(12, 2, QImage::Format_Mono);
    q.fill(0);
    TileImage1ToQImage(tiled, q, -1);
    EXPECT_EQ(q.constScanLine(0)[0], 0x7F);
    EXPECT_EQ(q.constScanLine(0)[1] & 0xF0, 0x80); // pixel 8 clear, 9 ink, 10 and 11 untouched
    EXPECT_EQ(q.constScanLine(1)[0], 0xEF);
    EXPECT_EQ(q.constScanLine(1)[1] & 0xF0, 0xC0);
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(q.pixelIndex(x, 0), tiled.GetPixel(x, 0).m_v ? 0 : 1) << x;
    }

    // Absent tiles of an image with ink everywhere give index 0.
    CImageTile1 ink(130, 1);
    ink.Fill(TPixel1{1});
    QImage all(130, 1, QImage::Format_Mono);
    all.fill(1);
    TileImage1ToQImage(ink, all, -1);
    for (int x = 0; x < 130; ++x) {
        ASSERT_EQ(all.pixelIndex(x, 0), 0) << x;
    }
}

// ---- QImage to engine ----

TEST(QtBridgeTest, ThirtyTwoBitWordsArriveUnchangedAndPremultipliedOnesStraight)
{
    QImage argb(2, 1, QImage::Format_ARGB32);
    argb.setPixel(0, 0, 0x80FF0000);
    argb.setPixel(1, 0, 0x00123456);
    CImage32 image;
    ASSERT_TRUE(QImageToImage(argb, image));
    EXPECT_EQ(image.GetWidth(), 2);
    EXPECT_EQ(image.GetPixel(0, 0).m_v, 0x80FF0000u);
    EXPECT_EQ(image.GetPixel(1, 0).m_v, 0x00123456u);

    // Premultiplied half-transparent red: the engine holds straight alpha.
    QImage premultiplied(1, 1, QImage::Format_ARGB32_Premultiplied);
    premultiplied.setPixel(0, 0, 0x80800000);
    ASSERT_TRUE(QImageToImage(premultiplied, image));
    EXPECT_EQ(image.GetPixel(0, 0).m_v, 0x80FF0000u);

    // Byte-ordered RGBA is not taken as words either.
    QImage rgba = argb.convertToFormat(QImage::Format_RGBA8888);
    ASSERT_TRUE(QImageToImage(rgba, image));
    EXPECT_EQ(image.GetPixel(0, 0).m_v, 0x80FF0000u);
}

TEST(QtBridgeTest, EightBitIndicesBecomeOpaqueGreyWhateverTheTable)
{
    QImage q(3, 1, QImage::Format_Indexed8);
    q.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 255, 0)});
    uchar* line = q.scanLine(0);
    line[0] = 0;
    line[1] = 2;
    line[2] = 200;
    CImage32 image;
    ASSERT_TRUE(QImageToImage(q, image));
    EXPECT_EQ(image.GetPixel(0, 0).m_v, 0xFF000000u);
    EXPECT_EQ(image.GetPixel(1, 0).m_v, 0xFF020202u);
    EXPECT_EQ(image.GetPixel(2, 0).m_v, 0xFFC8C8C8u);

    // Other depths write nothing: a newly sized image reads as cleared...
    CImage32 fresh(1, 1);
    QImage mono(5, 2, QImage::Format_Mono);
    mono.fill(1);
    ASSERT_TRUE(QImageToImage(mono, fresh));
    EXPECT_EQ(fresh.GetWidth(), 5);
    EXPECT_TRUE(fresh.IsFilledWith(TPixel32{0}));
    // ...and one already of the right size keeps its pixels.
    fresh.Fill(TPixel32{0xFF00FF00});
    ASSERT_TRUE(QImageToImage(mono, fresh));
    EXPECT_TRUE(fresh.IsFilledWith(TPixel32{0xFF00FF00}));
}

TEST(QtBridgeTest, IndexedImageBecomesInvertedLuminance)
{
    QImage q(4, 1, QImage::Format_Indexed8);
    q.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 0), qRgb(255, 255, 255)});
    uchar* line = q.scanLine(0);
    line[0] = 0;
    line[1] = 1;
    line[2] = 2;
    line[3] = 9; // beyond the table
    CImage8 image(4, 1);
    image.Fill(TPixel8{77});
    ASSERT_TRUE(QImageToImage8(q, image));
    EXPECT_EQ(image.GetPixel(0, 0).m_v, 179); // luminance of red is 76
    EXPECT_EQ(image.GetPixel(1, 0).m_v, 255);
    EXPECT_EQ(image.GetPixel(2, 0).m_v, 0);
    EXPECT_EQ(image.GetPixel(3, 0).m_v, 77);

    EXPECT_FALSE(QImageToImage8(QImage(4, 1, QImage::Format_ARGB32), image));
    EXPECT_FALSE(QImageToImage8(QImage(4, 1, QImage::Format_Mono), image));
}

TEST(QtBridgeTest, OneBitRowsAreBitReversed)
{
    QImage q(10, 2, QImage::Format_Mono);
    q.scanLine(0)[0] = 0x80;
    q.scanLine(0)[1] = 0x40;
    q.scanLine(1)[0] = 0x0F;
    q.scanLine(1)[1] = 0xC0;
    CImage1 image;
    ASSERT_TRUE(QImageToImage1(q, image));
    EXPECT_EQ(image.GetWidth(), 10);
    EXPECT_EQ(image.GetRowConst(0)[0], 0x01);
    EXPECT_EQ(image.GetRowConst(0)[1], 0x02);
    EXPECT_EQ(image.GetRowConst(1)[0], 0xF0);
    EXPECT_EQ(image.GetRowConst(1)[1], 0x03);

    // The least-significant-first layout already matches the engine's.
    QImage lsb(8, 1, QImage::Format_MonoLSB);
    lsb.scanLine(0)[0] = 0x01;
    ASSERT_TRUE(QImageToImage1(lsb, image));
    EXPECT_EQ(image.GetRowConst(0)[0], 0x01);
}

// ---- round trips of every depth, byte for byte ----

TEST(QtBridgeTest, RoundTripsKeepEveryByte)
{
    const int w = 131;
    const int h = 3;
    CImageTile32 tiled32(w, h);
    CImageTile8 tiled8(w, h);
    CImageTile1 tiled1(w, h);
    tiled1.Fill(TPixel1{0});
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t n = static_cast<uint32_t>(x * 7 + y * 131);
            tiled32.SetPixel(x, y, TPixel32{n * 0x01030507u});
            tiled8.SetPixel(x, y, TPixel8{static_cast<uint8_t>(n)});
            tiled1.SetPixel(x, y, TPixel1{static_cast<uint8_t>((n / 3) & 1)});
        }
    }

    QImage q32(w, h, QImage::Format_ARGB32);
    TileImageToQImage(tiled32, q32, -1);
    CImage32 back32;
    ASSERT_TRUE(QImageToImage(q32, back32));
    CImage32 flat32(w, h);
    ImageToQImage(back32, q32, -1);
    ASSERT_TRUE(QImageToImage(q32, flat32));

    QVector<QRgb> grey(256);
    for (int i = 0; i < 256; ++i) {
        grey[i] = qRgb(i, i, i);
    }
    QImage q8(w, h, QImage::Format_Indexed8);
    q8.setColorTable(grey);
    TileImage8ToQImage(tiled8, q8, -1);
    CImage8 back8;
    ASSERT_TRUE(QImageToImage8(q8, back8));

    QImage q1(w, h, QImage::Format_Mono);
    TileImage1ToQImage(tiled1, q1, -1);
    q1.invertPixels();
    CImage1 back1;
    ASSERT_TRUE(QImageToImage1(q1, back1));

    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            ASSERT_EQ(back32.GetPixel(x, y).m_v, tiled32.GetPixel(x, y).m_v) << x << "," << y;
            ASSERT_EQ(flat32.GetPixel(x, y).m_v, tiled32.GetPixel(x, y).m_v) << x << "," << y;
            ASSERT_EQ(back8.GetPixel(x, y).m_v, tiled8.GetPixel(x, y).m_v) << x << "," << y;
            ASSERT_EQ(back1.GetPixel(x, y).m_v, tiled1.GetPixel(x, y).m_v) << x << "," << y;
        }
    }
}

// ---- resolution, loading, extensions ----

TEST(QtBridgeTest, DotsPerInchBecomeRoundedDotsPerMetre)
{
    const struct {
        double dpi;
        int dpm;
    } cases[] = {{72, 2835}, {350, 13780}, {600, 23622}, {96, 3780}, {1, 39}, {0.1, 4}};
    for (const auto& c : cases) {
        QImage q(1, 1, QImage::Format_ARGB32);
        SetQImageDpi(q, c.dpi);
        EXPECT_EQ(q.dotsPerMeterX(), c.dpm) << c.dpi;
        EXPECT_EQ(q.dotsPerMeterY(), c.dpm) << c.dpi;
    }
    QImage q(1, 1, QImage::Format_ARGB32);
    q.setDotsPerMeterX(1234);
    q.setDotsPerMeterY(4321);
    for (double dpi : {0.0, -1.0, -300.0}) {
        SetQImageDpi(q, dpi);
        EXPECT_EQ(q.dotsPerMeterX(), 1234);
        EXPECT_EQ(q.dotsPerMeterY(), 4321);
    }
}

TEST(QtBridgeTest, LoadImageKeepsStraightAlphaAndSurvivesBadFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage source(2, 1, QImage::Format_ARGB32);
    source.setPixel(0, 0, 0x80FF0000);
    source.setPixel(1, 0, 0xFF0000FF);
    const QString png = dir.filePath("tip.png");
    ASSERT_TRUE(source.save(png, "PNG"));

    CImage32 image;
    ASSERT_TRUE(LoadImageQt(png, image));
    EXPECT_EQ(image.GetWidth(), 2);
    EXPECT_EQ(image.GetPixel(0, 0).m_v, 0x80FF0000u);
    EXPECT_EQ(image.GetPixel(1, 0).m_v, 0xFF0000FFu);

    const QString junk = dir.filePath("junk.png");
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG\r\n\x1a\n not really");
    file.close();
    for (const QString& path : {junk, dir.filePath("missing.png")}) {
        EXPECT_TRUE(LoadImageQt(path, image));
        EXPECT_EQ(image.GetWidth(), 1);
        EXPECT_EQ(image.GetHeight(), 1);
    }
}

TEST(QtBridgeTest, QtImageExtensionsIgnoreCaseButNotDots)
{
    for (const char* ext : {"jpg", "JPG", "jpeg", "Jpe", "png", "PNG", "bmp", "Gif"}) {
        EXPECT_TRUE(IsQtImageExt(QString::fromLatin1(ext))) << ext;
    }
    for (const char* ext : {"tif", "tiff", "psd", "apng", ".png", "png ", "", "jpgx"}) {
        EXPECT_FALSE(IsQtImageExt(QString::fromLatin1(ext))) << ext;
    }
}

// ---- widgets and settings ----

TEST(QtBridgeTest, DialogHelpersCentreAndValidate)
{
    QWidget dialog(nullptr, Qt::Dialog | Qt::WindowContextHelpButtonHint);
    RemoveHelpButton(&dialog);
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::Dialog));

    QWidget mainWindow;
    mainWindow.setGeometry(100, 50, 801, 600); // inclusive edges 100..900, 50..649
    dialog.setGeometry(0, 0, 200, 101);        // 0..199, 0..100
    MoveToCenter(&dialog, &mainWindow);
    EXPECT_EQ(dialog.geometry().topLeft(), QPoint(500 - 99, 349 - 50));

    QObject owner;
    QLineEdit edit;
    SetSizeValidator(&edit, &owner);
    const QDoubleValidator* validator = qobject_cast<const QDoubleValidator*>(edit.validator());
    ASSERT_NE(validator, nullptr);
    EXPECT_EQ(validator->parent(), &owner);
    EXPECT_DOUBLE_EQ(validator->bottom(), 0.01);
    EXPECT_DOUBLE_EQ(validator->top(), 30000.0);
    EXPECT_EQ(validator->decimals(), 2);

    // The window frame cannot be darkened here; the call must still be harmless.
    SetDarkTitleBar(&mainWindow, true);
    SetDarkTitleBar(nullptr, false);
}

TEST(QtBridgeTest, SettingsAreUtf8IniFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Config.ini");
    std::unique_ptr<QSettings> settings(NewSettings(path));
    EXPECT_EQ(settings->format(), GetSettingsIniFormat());
    EXPECT_EQ(settings->parent(), nullptr);
    settings->setValue("main/title", QString::fromUtf8("漫画"));
    settings.reset();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("title=\xE6\xBC\xAB\xE7\x94\xBB"));
    std::unique_ptr<QSettings> again(NewSettings(path));
    EXPECT_EQ(again->value("main/title").toString(), QString::fromUtf8("漫画"));
}

void WriteSettingsText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(text), text.size());
}

// Characters outside the first 65536 (two UTF-16 units each) are written as
// their UTF-8 bytes, in texts and in lists, and read back the same.
TEST(QtBridgeTest, SettingsKeepCharactersBeyondTheBasicPlane)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Config.ini");
    const QString title = QString::fromUtf8("\xF0\x9F\x8E\xA8 page\xF4\x85\x85\x85\xEE\x80\x80");
    const QStringList files({QString::fromUtf8("/home/u/\xF0\x9F\x93\x81, a"), "b"});
    {
        std::unique_ptr<QSettings> settings(NewSettings(path));
        settings->setValue("main/title", title);
        settings->setValue("main/files", files);
        settings->setValue("main/bytes", QByteArray("\xF0\x9F\x8E\xA8"));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("title=\xF0\x9F\x8E\xA8 page\xF4\x85\x85\x85\xEE\x80\x80\n")) << text.constData();
    EXPECT_TRUE(text.contains("bytes=@ByteArray(\\xf0\\x9f\\x8e\\xa8)\n")) << text.constData();
    // Read from a copy: the file just written is still held by the settings cache.
    const QString copy = dir.filePath("Copy.ini");
    ASSERT_TRUE(QFile::copy(path, copy));
    std::unique_ptr<QSettings> again(NewSettings(copy));
    EXPECT_EQ(again->value("main/title").toString(), title);
    EXPECT_EQ(again->value("main/files").toStringList(), files);
    EXPECT_EQ(again->value("main/bytes").toByteArray(), QByteArray("\xF0\x9F\x8E\xA8"));
}

// Plain values and serialized values of a fixed size read as in Qt's INI
// files, and what is written reads back.
TEST(QtBridgeTest, SettingsFilesKeepPlainAndFixedSizeValues)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Config.ini");
    // Palette files hold their bytes as serialized values of a fixed size.
    WriteSettingsText(path, "[0]\nr=@Variant(\\0\\0\\0\\x86\\x2c)\n");
    EXPECT_EQ(std::unique_ptr<QSettings>(NewSettings(path))->value("0/r").toInt(), 44);

    WriteSettingsText(path, "[env]\nrotate=5\nlist=a, \"b,c\"\ngeometry=@ByteArray(\\0\\x1\\x61)\n");
    std::unique_ptr<QSettings> plain(NewSettings(path));
    EXPECT_EQ(plain->value("env/rotate").toString(), "5");
    EXPECT_EQ(plain->value("env/list").toStringList(), QStringList({"a", "b,c"}));
    EXPECT_EQ(plain->value("env/geometry").toByteArray(), QByteArray("\0\1a", 3));
    plain->setValue("view/grid", true);
    plain->setValue("view/size", QStringList({"1", "2"}));
    plain.reset();
    std::unique_ptr<QSettings> again(NewSettings(path));
    EXPECT_EQ(again->allKeys().size(), 5);
    EXPECT_EQ(again->value("env/geometry").toByteArray(), QByteArray("\0\1a", 3));
    EXPECT_EQ(again->value("view/grid").toString(), "true");
    EXPECT_EQ(again->value("view/size").toStringList(), QStringList({"1", "2"}));
}

// Each value is judged as Qt's reader splits and unescapes it: only a value
// that would decode as a serialized value other than a fixed-size one is
// dropped, whatever the rest of the file holds. The keys left are listed.
TEST(QtBridgeTest, SettingsFilesDropOnlyTheSerializedValues)
{
    const struct {
        const char* text;
        const char* keys; // the keys read, sorted and joined by spaces
    } cases[] = {
        {"[env]\nrotate=@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xff)\nzoom=3\n", "env/zoom"}, // a list
        {"a=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x1x)\nb=1", "b"},                            // a named type
        {"a=@Variant(\\0\\0\\0G\\x7f\\xff\\xff\\xff)\nb=1", "b"},                          // a polygon
        {"a=@Variant(\xc2\x80\\0\\0\\x86\\0)\nb=1", "b"},
        {"a=@Variant(\\0\\0\\0\nb=1", "b"},
        {"[0]\nr=@Variant(\\0\\0\\0\\x86\\x2c)\ng=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n", "0/g 0/r"},
        {"a=@Variant(\\0\\0\\0\xc2\x86\\0)", "a"},
        {"a=\"@Var\"iant(\\0\\0\\0\\t)\nb=1", "b"},
        {"a=\\x40Variant(\\0\\0\\0\\t)\nb=1", "b"},
        {"a=\\100\\x56\\x0061riant(\\0\\0\\0\\t)\nb=1", "b"},
        {"a=@Vari\\\nant(\\0\\0\\0\\t)\nb=1", "b"},
        {"a=@Var\\qiant(\\0\\0\\0\\t)\nb=1", "b"},
        {"a=  @Variant(\\0\\0\\0\\t)  \nb=1", "b"},
        {"a=1, @DateTime(x)\nb=1", "b"},
        {"a=x,@@Variant(y), \"@Variant(\\0\\0\\0\\t)\"\nb=1", "b"},
        {"a=@@Variant(x)\nb=@Variant(x)", "a"}, // too short for a type
        // No value starts with a serialized value.
        {"a=@ByteArray(\\x1\\x61\\0\\\"@)\nb=x@y.z\nc=\"@String(a, b)\"\n", "a b c"},
        {"a=@Var\\\"iant(x)\nb=@Varia\\x80nt(x)\nc=@variant(x)", "a b c"},
        {"a=@@Variant(x)\nb=\"@\"@DateTime(x)", "a b"}, // text starting with "@"
        {"file0=/home/u/page@Variant(2).png\nfile1=a, b@DateTime(1)", "file0 file1"},
        {"a=\"x\n@Variant(\\0\\0\\0\\t)\"\nb=1", "a b"}, // one quoted value over two lines
        {"k@Variant(2)=1\n;c=@Variant(\\0\\0\\0\\t)\nb=2;@Variant(\\0\\0\\0\\t)\n", "b k@Variant(2)"},
        {"[g@Variant(1)]\na=1", "g@Variant(1)/a"},
        // Lines Qt's reader cannot place cost only themselves.
        {"a=1\nstray\n[s\nb=2", "a s/b"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int n = 0;
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::number(n++) + ".ini");
        WriteSettingsText(path, c.text);
        std::unique_ptr<QSettings> settings(NewSettings(path));
        EXPECT_EQ(settings->allKeys().join(QLatin1Char(' ')).toStdString(), c.keys) << c.text;
        EXPECT_EQ(settings->status(), QSettings::NoError) << c.text;
    }
}

// A recent file whose name merely holds the mark of a serialized value keeps
// its place and every other setting across runs; a dropped value costs only
// itself when the file is written again.
TEST(QtBridgeTest, SettingsValuesHoldingTheSerializedMarkRoundTrip)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Config.ini");
    const QString recent = "/home/u/page@Variant(2).png";
    {
        std::unique_ptr<QSettings> first(NewSettings(path));
        first->setValue("mru/file0", recent);
        first->setValue("mru/file1", QStringList({"@Variant(1)", "b"}));
        first->setValue("view/zoom", 3);
    }
    {
        std::unique_ptr<QSettings> second(NewSettings(path));
        EXPECT_EQ(second->value("mru/file0").toString(), recent);
        EXPECT_EQ(second->value("mru/file1").toStringList(), QStringList({"@Variant(1)", "b"}));
        EXPECT_EQ(second->value("view/zoom").toInt(), 3);
        second->setValue("view/grid", true);
    }
    std::unique_ptr<QSettings> third(NewSettings(path));
    EXPECT_EQ(third->allKeys(), QStringList({"mru/file0", "mru/file1", "view/grid", "view/zoom"}));
    EXPECT_EQ(third->value("mru/file0").toString(), recent);
    third.reset();

    const QString damaged = dir.filePath("Damaged.ini");
    WriteSettingsText(damaged, "[env]\nrotate=@Variant(\\0\\0\\0\\t\\0\\0\\0\\x1\\0\\0\\0\\x2\\0\\0\\0\\x5)\nzoom=3\n");
    {
        std::unique_ptr<QSettings> read(NewSettings(damaged));
        EXPECT_FALSE(read->contains("env/rotate"));
        EXPECT_EQ(read->value("env/zoom").toInt(), 3);
        read->setValue("env/grid", 2);
    }
    std::unique_ptr<QSettings> again(NewSettings(damaged));
    EXPECT_EQ(again->allKeys(), QStringList({"env/grid", "env/zoom"}));
}

// A settings file that could not be read at all is not written over with
// only the changes of this run, even when writing works again.
TEST(QtBridgeTest, AnUnreadSettingsFileIsNotWrittenOver)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Config.ini");
    const QByteArray text = "[main]\nzoom=3\nstyle=dark\n";
    WriteSettingsText(path, text);
    std::unique_ptr<QSettings> settings;
    {
        // Not even the copy in memory that Qt's reader reads can be made.
        const CFileSizeLimit limit(1);
        ASSERT_TRUE(limit.IsSet());
        settings.reset(NewSettings(path));
    }
    EXPECT_NE(settings->status(), QSettings::NoError);
    settings->setValue("main/grid", true);
    settings.reset();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), text);
    file.close();
    EXPECT_TRUE(IsUnreadSettingsFile(path));

    // Once the file is gone there is nothing left to keep.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(IsUnreadSettingsFile(path));
    std::unique_ptr<QSettings>(NewSettings(path))->setValue("main/grid", true);
    EXPECT_TRUE(std::unique_ptr<QSettings>(NewSettings(path))->value("main/grid").toBool());
    // The file written since holds what this run knows: the next writes go through.
    EXPECT_FALSE(IsUnreadSettingsFile(path));
    for (int zoom : {4, 5}) {
        const std::unique_ptr<QSettings> next(NewSettings(path));
        next->setValue("main/zoom", zoom);
        next->sync();
        EXPECT_EQ(next->status(), QSettings::NoError) << zoom;
    }
    EXPECT_EQ(std::unique_ptr<QSettings>(NewSettings(path))->value("main/zoom").toInt(), 5);
}

// A file put in place of an unread one by other means stays held back, but
// a store opened while none is there reads that nothing: the file made
// there after it is one no read has failed on, and is written as ever.
TEST(QtBridgeTest, AStoreOpenedOnTheGoneUnreadFileLiftsItsHold)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("BrushSize.ini");
    WriteSettingsText(path, "[0]\nsize=7\n");
    {
        const CFileSizeLimit limit(1);
        ASSERT_TRUE(limit.IsSet());
        EXPECT_NE(std::unique_ptr<QSettings>(NewSettings(path))->status(), QSettings::NoError);
    }
    WriteSettingsText(path, "[0]\nsize=8\n");
    EXPECT_TRUE(IsUnreadSettingsFile(path)) << "replaced by other means";

    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(std::unique_ptr<QSettings>(NewSettings(path))->allKeys().isEmpty());
    WriteSettingsText(path, "[0]\nsize=9\n");
    EXPECT_FALSE(IsUnreadSettingsFile(path));
    EXPECT_TRUE(SettingsReadProblem(path).isEmpty());
}

// The settings files are read and written without the temporary folder:
// with none to be had, every file reads whole and takes its changes. Files
// of one size read one after the other each give their own values.
TEST(QtBridgeTest, SettingsNeedNoTemporaryFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString first = dir.filePath("BrushSize.ini");
    const QString second = dir.filePath("Palette.ini");
    WriteSettingsText(first, "[0]\nsize=7\n[1]\nsize=11\n");
    WriteSettingsText(second, "[0]\nsize=8\n[1]\nsize=12\n");
    // A file in place of the temporary folder: nothing can be made there.
    const CScopedEnv noTemporaryFolder("TMPDIR", QFile::encodeName(dir.filePath("BrushSize.ini")).toStdString());
    for (int pass = 0; pass < 2; ++pass) {
        for (const QString& path : {first, second}) {
            const std::unique_ptr<QSettings> read(NewSettings(path));
            EXPECT_EQ(read->status(), QSettings::NoError) << pass;
            EXPECT_FALSE(IsUnreadSettingsFile(path));
            const int offset = path == first ? 0 : 1;
            EXPECT_EQ(read->value("0/size").toInt(), 7 + offset) << pass;
            EXPECT_EQ(read->value("1/size").toInt(), 11 + offset) << pass;
        }
    }
    {
        const std::unique_ptr<QSettings> changed(NewSettings(second));
        changed->setValue("2/size", 30);
        changed->sync();
        EXPECT_EQ(changed->status(), QSettings::NoError);
    }
    const QString copy = dir.filePath("Copy.ini");
    ASSERT_TRUE(QFile::copy(second, copy));
    const std::unique_ptr<QSettings> again(NewSettings(copy));
    EXPECT_EQ(again->allKeys(), QStringList({"0/size", "1/size", "2/size"}));
    EXPECT_EQ(again->value("2/size").toInt(), 30);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"BrushSize.ini", "Copy.ini", "Palette.ini"}));
}

// A write tells of itself: 0 once the file holds the changes, also for a
// store whose read at start failed (its status keeps that failure) after the
// file was read again; else the reason of the call that failed.
TEST(QtBridgeTest, SettingsWritesTellTheirOwnOutcome)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Config.ini");
    WriteSettingsText(path, "[main]\nzoom=3\n");
    std::unique_ptr<QSettings> settings;
    {
        const CFileSizeLimit limit(1);
        ASSERT_TRUE(limit.IsSet());
        settings.reset(NewSettings(path));
    }
    settings->setValue("main/grid", true);
    EXPECT_NE(SyncSettingsFile(*settings), 0);
    EXPECT_EQ(SettingsReadProblem(path), QString::fromLocal8Bit(std::strerror(EFBIG)));
    QSettings::SettingsMap stored;
    ASSERT_TRUE(RereadSettingsFile(path, stored));
    EXPECT_EQ(stored.value("main/zoom").toInt(), 3);
    EXPECT_TRUE(SettingsReadProblem(path).isEmpty());
    settings->setValue("main/zoom", stored.value("main/zoom"));
    EXPECT_EQ(SyncSettingsFile(*settings), 0);
    EXPECT_NE(settings->status(), QSettings::NoError);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("zoom=3") && text.contains("grid=true")) << text.constData();
    file.close();

    settings->setValue("main/zoom", 4);
    {
        const CFileSizeLimit limit(8);
        ASSERT_TRUE(limit.IsSet());
        EXPECT_EQ(SyncSettingsFile(*settings), EFBIG);
    }
    settings.reset();
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path + "/x"));
    const std::unique_ptr<QSettings> blocked(NewSettings(path));
    blocked->setValue("main/zoom", 5);
    EXPECT_EQ(SyncSettingsFile(*blocked), EISDIR);
}

TEST(QtBridgeTest, SettingsTheDiskCannotHoldKeepTheOldFileAndSaySo)
{
    // Room for more than the old file, not for the new one: the buffered
    // tail of a small file, the direct writes of a large one, and a file
    // whose characters beyond the basic plane make it outgrow Qt's own copy
    // (which then fits) all fail.
    const QString wide = QString::fromUcs4(U"\U0001F58C").repeated(200);
    const struct {
        int paths;
        QString text;
        rlim_t limit;
    } cases[] = {{20, QString(), 114}, {2000, QString(), 114}, {0, wide, 700}};
    for (const auto& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath("Config.ini");
        const QByteArray text = "[main]\nzoom=3\n";
        WriteSettingsText(path, text);
        std::unique_ptr<QSettings> settings(NewSettings(path));
        for (int i = 0; i < c.paths; ++i)
            settings->setValue(QStringLiteral("mru/%1").arg(i), QStringLiteral("/home/user/pictures/page %1.kzp").arg(i));
        if (!c.text.isEmpty())
            settings->setValue("main/sign", c.text);
        {
            const CFileSizeLimit limit(c.limit);
            ASSERT_TRUE(limit.IsSet());
            settings->sync();
        }
        EXPECT_EQ(settings->status(), QSettings::AccessError) << c.paths;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), text) << c.paths;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"Config.ini"})) << c.paths;
    }
}

// ---- folders ----

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(QtBridgeTest, CopyFolderCopiesTreesAndReplacesFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString src = dir.filePath("src");
    const QString dst = dir.filePath("out/deep/dst");
    ASSERT_TRUE(QDir().mkpath(src + "/sub/inner"));
    WriteFile(src + "/a.png", "new a");
    WriteFile(src + "/sub/b.bs", "new b");
    WriteFile(src + "/sub/inner/c.txt", "new c");
    // Links are left out: one leading back into the source would recurse
    // forever, others would carry files from outside the source along.
    ASSERT_TRUE(QFile::link(src, src + "/sub/loop"));
    const QString outside = dir.filePath("outside");
    ASSERT_TRUE(QDir().mkpath(outside));
    WriteFile(outside + "/secret.txt", "secret");
    ASSERT_TRUE(QFile::link(outside + "/secret.txt", src + "/linked.txt"));
    ASSERT_TRUE(QFile::link(outside, src + "/sub/linked_folder"));
    ASSERT_TRUE(QFile::link(outside + "/gone.txt", src + "/dangling.txt"));

    ASSERT_TRUE(QDir().mkpath(dst));
    WriteFile(dst + "/a.png", "old a");
    WriteFile(dst + "/keep.txt", "kept");

    EXPECT_TRUE(CopyFolder(dst, src));
    EXPECT_EQ(ReadFile(dst + "/a.png"), "new a");
    EXPECT_EQ(ReadFile(dst + "/sub/b.bs"), "new b");
    EXPECT_EQ(ReadFile(dst + "/sub/inner/c.txt"), "new c");
    EXPECT_EQ(ReadFile(dst + "/keep.txt"), "kept");
    for (const char* link : {"/linked.txt", "/sub/linked_folder", "/sub/loop", "/dangling.txt"})
        EXPECT_FALSE(QFileInfo::exists(dst + link) || QFileInfo(dst + link).isSymLink()) << link;
    EXPECT_FALSE(CopyFolder(dir.filePath("from_link"), src + "/sub/linked_folder"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("from_link/secret.txt")));

    // A missing destination is created with its parents.
    const QString fresh = dir.filePath("x/y/z");
    EXPECT_TRUE(CopyFolder(fresh, src));
    EXPECT_EQ(ReadFile(fresh + "/sub/b.bs"), "new b");

    EXPECT_FALSE(CopyFolder(dir.filePath("other"), dir.filePath("no_such_folder")));
    EXPECT_FALSE(CopyFolder(src + "/a.png", src));
}

TEST(QtBridgeTest, CopyFolderThatCannotCopyAFileSaysSoAndKeepsTheOldOne)
{
    QTemporaryDir dir;
    const QString src = dir.filePath("src");
    const QString dst = dir.filePath("dst");
    ASSERT_TRUE(QDir().mkpath(src + "/sub") && QDir().mkpath(dst + "/sub"));
    WriteFile(src + "/small.txt", "small");
    WriteFile(src + "/sub/large.bin", QByteArray(8192, 'x'));
    WriteFile(dst + "/sub/large.bin", "old large");
    bool copied = true;
    {
        const CFileSizeLimit limit(4096);
        ASSERT_TRUE(limit.IsSet());
        copied = CopyFolder(dst, src);
    }
    EXPECT_FALSE(copied);
    EXPECT_EQ(ReadFile(dst + "/small.txt"), "small");
    EXPECT_EQ(ReadFile(dst + "/sub/large.bin"), "old large");
    EXPECT_EQ(QDir(dst + "/sub").entryList(QDir::Files), QStringList("large.bin"));
}

TEST(QtBridgeTest, DeleteFilesInFolderKeepsSubFolders)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath("brush_bitmap");
    ASSERT_TRUE(QDir().mkpath(folder + "/sub"));
    WriteFile(folder + "/one.png", "1");
    WriteFile(folder + "/two.png", "2");
    WriteFile(folder + "/.hidden", "3");
    WriteFile(folder + "/sub/deep.png", "4");

    EXPECT_EQ(DeleteFilesInFolder(folder), 3);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"sub"}));
    EXPECT_TRUE(QFileInfo::exists(folder + "/sub/deep.png"));

    EXPECT_EQ(DeleteFilesInFolder(dir.filePath("missing")), 0);
    EXPECT_EQ(DeleteFilesInFolder(folder + "/sub/deep.png"), 0);
    EXPECT_TRUE(QFileInfo::exists(folder + "/sub/deep.png"));
}

} // namespace
