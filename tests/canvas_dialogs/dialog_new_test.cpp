// test-program: own (makes its own Qt application object, one per process)
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/document/manga_anime.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image_view.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "dialogs/dialog_agif.h"
#include "canvas_dialogs/dialog_bg_color.h"
#include "canvas_dialogs/dialog_new.h"
#include "dialogs/size_units.h"
#include "canvas_dialogs/widget_bg.h"
#include "canvas_dialogs/widget_new_anime.h"
#include "canvas_dialogs/widget_new_comic.h"
#include "canvas_dialogs/widget_new_file.h"
#include "canvas_dialogs/widget_new_standard.h"
#include "canvas_dialogs/widget_select_color_profile.h"
#include "canvas_window/widget_canvas.h"
#include "panels/widget_rgb_code.h"

#include "tests/support/answer_modal.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/gif_blocks.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "tests/support/main_window_host.h"
#include "tests/support/pinned_shot.h"
#include "tests/support/reference_image.h"
#include "tests/support/window_test_main.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace {

// A file that cannot be opened gives a marker text instead of empty bytes, so it does not compare
// equal to a file that is merely empty.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Runs File > New over the store: fill sets the dialog up, then OK or Cancel is pressed.
std::unique_ptr<WidgetCanvas> runNew(QSettings& settings, const QString& history, bool ok,
                                     std::function<void(DialogNew*)> fill = nullptr)
{
    // The answer is set up first because runDialogNew blocks until the dialog closes. The callback
    // is captured by value, so it does not depend on this function's parameter when it is called.
    answerModal<DialogNew>([fill, ok](DialogNew* dialog) {
        if (fill)
            fill(dialog);
        auto* box = dialog->findChild<QDialogButtonBox*>();
        // Presses the real button, so the dialog goes through its own handling of OK or Cancel.
        box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
    // The caller owns the canvas. Cancel gives null, and a result that is not stored is destroyed
    // at once.
    return std::unique_ptr<WidgetCanvas>(runDialogNew(nullptr, &settings, history));
}

// The whole text at once, as a paste does.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    // setText does not emit textEdited, which Qt sends only for input by the user, so it is
    // emitted here. The page may rewrite the field in answer, as it does with a pixel size that is
    // too large.
    Q_EMIT edit->textEdited(text);
}

void chooseUnit(QComboBox* combo, int unit)
{
    combo->setCurrentIndex(unit);
    // A change of index from code does not emit activated either, so it is sent by hand to stand
    // for the user's choice.
    Q_EMIT combo->activated(unit);
}

vask::CMangaDoc* docOf(const std::unique_ptr<WidgetCanvas>& canvas)
{
    return canvas->mangaCanvas()->GetDoc();
}

class DialogNewTest : public ::testing::Test
{
protected:
    // The style is set once for the process, and the main window host is made before the first
    // dialog needs it.
    static void SetUpTestSuite()
    {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        theWindowHost();
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Each test has its own settings file in its own folder, so no test sees sizes or tabs
        // remembered by another.
        m_settings.reset(new QSettings(m_dir.filePath(QStringLiteral("Config.ini")), QSettings::IniFormat));
        m_history = m_dir.filePath(QStringLiteral("NewHistory.ini"));
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Declared before the settings so that it is destroyed after them: QSettings writes its
    // pending values when it goes, and the folder must still be there.
    QTemporaryDir m_dir;
    std::unique_ptr<QSettings> m_settings;
    QString m_history;
};

// ---- size fields of the standard page, in the C and the German locale ----

class StandardPageUnits : public ::testing::TestWithParam<QLocale::Language>
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale(GetParam(), QLocale::AnyCountry)); }
    // The default locale belongs to the whole process, so it is put back or the tests that follow
    // would run in German.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    QString decimal(const char* text) const
    {
        // Turns 12.5 into 12,5 in the German run and leaves it alone in the C run.
        return QString::fromLatin1(text).replace(QLatin1Char('.'), QLocale().decimalPoint());
    }
    // As a member of the fixture the page is built before SetUp changes the locale, and it is used
    // after that change.
    WidgetNewStandard page;
};

// Walks one page through presets and typed sizes. The steps build on each other: the resolution
// and units left by one are what the next converts with.
TEST_P(StandardPageUnits, PresetsAndTypedSizesGiveTheseTextsAndPixels)
{
    EXPECT_EQ(page.widthEdit()->text(), "1600");
    EXPECT_EQ(page.getDpi(), 350);
    page.paperCombo()->setCurrentIndex(3);  // A4
    // Preset texts have a point in both locales, while the typed text further down uses the
    // locale's own sign. Both must come to the same pixels.
    EXPECT_EQ(page.widthEdit()->text(), "21.0");
    EXPECT_EQ(page.heightEdit()->text(), "29.7");
    EXPECT_EQ(page.getWidthUnit(), kUnitCm);
    EXPECT_EQ(page.getHeightUnit(), kUnitCm);
    // Pixels are centimetres / 2.54 * dpi with the fraction cut: 21.0 / 2.54 * 350 is 2893.7 and
    // gives 2893. At 600 dpi the same width is 4960.6 and gives 4960.
    EXPECT_EQ(page.getWidth(), 2893);
    EXPECT_EQ(page.getHeight(), 4092);
    page.dpiCombo()->setEditText(QStringLiteral("600"));
    EXPECT_EQ(page.paperCombo()->currentIndex(), 0);  // a resolution change leaves the preset
    EXPECT_EQ(page.getWidth(), 4960);
    EXPECT_EQ(page.getHeight(), 7015);
    page.paperCombo()->setCurrentIndex(14);  // LINE Stickers (x4)
    EXPECT_EQ(page.getWidth(), 1480);
    EXPECT_EQ(page.getHeight(), 1280);
    EXPECT_EQ(page.getWidthUnit(), kUnitPixel);

    // A typed centimetre text in the locale's own notation.
    chooseUnit(page.widthUnitCombo(), kUnitCm);
    page.dpiCombo()->setEditText(QStringLiteral("350"));
    typeInto(page.widthEdit(), decimal("21.0"));
    EXPECT_EQ(page.getWidth(), 2893);
    EXPECT_EQ(page.paperCombo()->currentIndex(), 0);
    // 300 cm at 350 dpi would be over 41000 pixels, so the size is held at 20000. The text stays
    // as typed here, unlike in a pixel field.
    typeInto(page.widthEdit(), QStringLiteral("300"));
    EXPECT_EQ(page.getWidth(), 20000);
    EXPECT_EQ(page.widthEdit()->text(), "300");

    chooseUnit(page.heightUnitCombo(), kUnitPixel);
    // In a pixel field the text itself is brought down to the limit, so field and size agree.
    typeInto(page.heightEdit(), QStringLiteral("25000"));
    EXPECT_EQ(page.heightEdit()->text(), "20000");
    EXPECT_EQ(page.getHeight(), 20000);
    typeInto(page.heightEdit(), QStringLiteral("1600"));
    // A pixel size has no fraction. The text is not accepted as a size and the last good one,
    // 1600, remains.
    typeInto(page.heightEdit(), decimal("12.5"));
    EXPECT_EQ(page.getHeight(), 1600);
}

// Follows what has to survive when units change or the two sides are exchanged: the pixel count,
// the text and the unit of each field.
TEST_P(StandardPageUnits, UnitSwitchResolutionAndExchange)
{
    chooseUnit(page.widthUnitCombo(), kUnitCm);
    // 1600 pixels at 350 dpi are 4.571 inch or 11.611 cm, shown with two decimals.
    EXPECT_EQ(page.widthEdit()->text(), "11.61");
    chooseUnit(page.widthUnitCombo(), kUnitInch);
    EXPECT_EQ(page.widthEdit()->text(), "4.57");
    chooseUnit(page.widthUnitCombo(), kUnitPixel);
    // The pixel count is kept through the switches and not read back from the shown text; 4.57
    // inch would give only 1599.
    EXPECT_EQ(page.widthEdit()->text(), "1600");
    EXPECT_EQ(page.getWidth(), 1600);

    // The resolution is held between 1 and 2400, and text that is no number counts as 1. The map
    // is walked in key order, not as written, so "abc" comes last.
    for (const auto& dpi : std::map<QString, int>{{"0", 1}, {"9999", 2400}, {"abc", 1}, {"600", 600}}) {
        page.dpiCombo()->setEditText(dpi.first);
        EXPECT_EQ(page.getDpi(), dpi.second) << dpi.first.toStdString();
    }

    page.paperCombo()->setCurrentIndex(3);
    chooseUnit(page.heightUnitCombo(), kUnitPixel);
    const QString widthText = page.widthEdit()->text(), heightText = page.heightEdit()->text();
    const int width = page.getWidth(), height = page.getHeight();
    // pressed is a signal, and calling it emits it. The height was switched to pixels beforehand
    // so that the two fields differ in unit as well as in value.
    page.exchangeButton()->pressed();
    EXPECT_EQ(page.widthEdit()->text(), heightText);
    EXPECT_EQ(page.getWidthUnit(), kUnitPixel);
    EXPECT_EQ(page.getHeightUnit(), kUnitCm);
    EXPECT_EQ(page.getWidth(), height);
    EXPECT_EQ(page.paperCombo()->currentIndex(), 3);  // the exchange keeps the preset
    // A second exchange must undo the first completely. That would fail if the sizes were
    // converted on the way instead of being moved with their texts.
    page.exchangeButton()->pressed();
    EXPECT_EQ(page.widthEdit()->text(), widthText);
    EXPECT_EQ(page.heightEdit()->text(), heightText);
    EXPECT_EQ(page.getWidthUnit(), kUnitCm);
    EXPECT_EQ(page.getHeightUnit(), kUnitPixel);
    EXPECT_EQ(page.getWidth(), width);
    EXPECT_EQ(page.getHeight(), height);
    // The recorded units swapped too: typing reads each field in its own unit.
    typeInto(page.heightEdit(), QStringLiteral("900"));
    // If the height were still taken as centimetres, 900 would run into the 20000 limit.
    EXPECT_EQ(page.getHeight(), 900);
}

// Runs each of the StandardPageUnits tests twice, once for each number notation.
INSTANTIATE_TEST_SUITE_P(Locales, StandardPageUnits, ::testing::Values(QLocale::C, QLocale::German));

// ---- background swatch ----

TEST(WidgetBGTest, CheckerboardFrameAndColourDialog)
{
    WidgetNewStandard page;
    // Two swatches are used: one on a page, whose combo box has to follow it, and one alone whose
    // size and picture can be checked without a layout.
    WidgetBG& swatch = *page.swatch();
    WidgetBG alone;
    alone.resize(40, 20);
    alone.show();
    const vask::CImageView& image = alone.image();
    // The picture is a square as high as the widget, not as wide; the rest of the 40 pixels is
    // left free.
    ASSERT_EQ(image.GetWidth(), 20);
    ASSERT_EQ(image.GetHeight(), 20);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool frame = x == 0 || y == 0 || x == 19 || y == 19;
            // The squares are 8 pixels wide and start with white: (1, 1) is white, (8, 1) is grey
            // and (8, 8) is white again. The outermost pixel on each side is the frame.
            const uint32_t checker = ((x / 8 + y / 8) % 2 == 0) ? 0xFFFFFFFFu : 0xFFE0E0E0u;
            // The alpha bits are forced on before the comparison, so only the colour counts.
            ASSERT_EQ(image.GetPixel(x, y).m_v | 0xFF000000u, frame ? 0xFF202020u : checker) << x << "," << y;
        }
    }
    const QImage shown = alone.grab().toImage();
    // x = 30 lies to the right of the 20 pixel picture, so the window's own background has to show
    // there.
    EXPECT_EQ(shown.pixel(30, 10), alone.palette().color(QPalette::Window).rgb());

    // Accepting red switches the page's combo to "Color".
    swatch.resize(40, 20);
    // The page is never shown, and Qt holds back resize events for hidden widgets, so the picture
    // is rebuilt by this call.
    swatch.updateImage();
    // The answer must be waiting before the click, because the click opens the dialog and does not
    // return until it is closed.
    answerModal<DialogBgColor>([](DialogBgColor* dialog) {
        dialog->rgbCode()->applyColor(0xFFFF0000u);
        dialog->accept();
    });
    QTest::mouseClick(&swatch, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(page.getBGIndex(), 1);
    EXPECT_EQ(page.getBGColor(), 0xFFFF0000u);
    EXPECT_EQ(swatch.image().GetPixel(5, 5).m_v | 0xFF000000u, 0xFFFF0000u);

    // "Transparent" shows the checkerboard and keeps red for the next "Color".
    page.bgCombo()->setCurrentIndex(0);
    Q_EMIT page.bgCombo()->activated(0);
    EXPECT_EQ(swatch.image().GetPixel(1, 1).m_v | 0xFF000000u, 0xFFFFFFFFu);
    // The swatch keeps its colour apart from its mode, so going back to "Color" needs no new
    // choice.
    EXPECT_EQ(swatch.color(), 0xFFFF0000u);
    page.bgCombo()->setCurrentIndex(1);
    Q_EMIT page.bgCombo()->activated(1);
    EXPECT_EQ(swatch.image().GetPixel(1, 1).m_v | 0xFF000000u, 0xFFFF0000u);

    // A right click opens the dialog too; cancelling changes nothing.
    bool opened = false;
    answerModal<DialogBgColor>([&opened](DialogBgColor* dialog) {
        // Without this flag the test would also pass if the right click did nothing, since the
        // colour is expected to stay the same.
        opened = true;
        dialog->rgbCode()->applyColor(0xFF00FF00u);
        dialog->reject();
    });
    QTest::mouseClick(&swatch, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(opened);
    EXPECT_EQ(swatch.color(), 0xFFFF0000u);
    // The pointer to the open colour dialog must be cleared once the dialog has closed.
    EXPECT_EQ(WidgetBG::colorDialog(), nullptr);
}

// ---- size history ----

TEST(NewHistoryTest, AddingKeepsOneEntryPerSizeAndTwentyAtMost)
{
    WidgetNewStandard page;
    page.addHistory();
    // The same size again. An entry is the same only if sizes, units and resolution all agree, so
    // the centimetre and the 600 dpi versions below are new ones.
    page.addHistory();
    ASSERT_EQ(page.historyEntries().size(), 1u);
    chooseUnit(page.widthUnitCombo(), kUnitCm);  // 11.61 cm: another entry
    page.addHistory();
    page.dpiCombo()->setEditText(QStringLiteral("600"));
    page.addHistory();
    ASSERT_EQ(page.historyEntries().size(), 3u);
    EXPECT_EQ(page.historyEntries()[0].dpi, 600);
    chooseUnit(page.widthUnitCombo(), kUnitPixel);
    // 21 new widths on top of the 3 entries make 24. The newest stands first, so after cutting to
    // 20 the list runs from 21 down to 2.
    for (int i = 1; i <= 21; ++i) {
        typeInto(page.widthEdit(), QString::number(i));
        page.addHistory();
    }
    ASSERT_EQ(page.historyEntries().size(), 20u);
    EXPECT_EQ(page.historyEntries().front().width, 21.0);
    EXPECT_EQ(page.historyEntries().back().width, 2.0);
    page.updateHistoryList();
    // The resolution is still the 600 set above. The list shows numbers without a needless
    // decimal, so 21.0 is written as 21.
    EXPECT_EQ(page.historyView()->model()->index(0, 0).data().toString(), "21 px * 1200 px (600 dpi)");
    const NewHistoryEntry a4{21.0, 29.7, kUnitCm, kUnitCm, 350};
    EXPECT_EQ(NewHistoryText(a4), "21 cm * 29.7 cm (350 dpi)");
}

TEST(NewHistoryTest, FileLoadsUntilTheFirstGapAndSavesWhatItHolds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("NewHistory.ini"));
    {
        // The block ends the life of this QSettings object, which writes the file before the page
        // reads it.
        QSettings file(path, QSettings::IniFormat);
        file.setValue(QStringLiteral("0/width"), 25.0);
        file.setValue(QStringLiteral("0/height"), 15.0);
        file.setValue(QStringLiteral("0/widthUnit"), QStringLiteral("cm"));
        file.setValue(QStringLiteral("0/heightUnit"), QStringLiteral("cm"));
        file.setValue(QStringLiteral("0/dpi"), 600);
        // Entry 1 has no height and no resolution, and its unit is not one that the page knows. It
        // is still loaded, with height 10, 600 dpi and pixels filled in.
        file.setValue(QStringLiteral("1/width"), 4.0);
        file.setValue(QStringLiteral("1/widthUnit"), QStringLiteral("mm"));
        // Entry 2 is not there, so loading stops before this one and the page holds two entries.
        file.setValue(QStringLiteral("3/width"), 7.0);
    }
    WidgetNewStandard page;
    page.loadHistory(path);
    ASSERT_EQ(page.historyEntries().size(), 2u);
    const NewHistoryEntry defaults{4.0, 10.0, kUnitPixel, kUnitPixel, 600};
    EXPECT_EQ(page.historyEntries()[1], defaults);

    page.updateHistoryList();
    const QModelIndex first = page.historyView()->model()->index(0, 0);
    page.historyView()->setCurrentIndex(first);
    // Sets the current item first and then calls the click handler, as a mouse click would do. The
    // page takes over sizes, units and resolution together.
    page.onHistoryClick(first);
    EXPECT_EQ(page.getWidthUnit(), kUnitCm);
    EXPECT_EQ(page.getHeightUnit(), kUnitCm);
    EXPECT_EQ(page.widthEdit()->text(), "25");
    EXPECT_EQ(page.heightEdit()->text(), "15");
    EXPECT_EQ(page.dpiCombo()->currentText(), "600");
    // 25 cm at 600 dpi is 5905.5 pixels, cut to 5905; 15 cm gives 3543.
    EXPECT_EQ(page.getWidth(), 5905);
    EXPECT_EQ(page.getHeight(), 3543);
    EXPECT_TRUE(page.deleteButton()->isEnabled());
    page.deleteButton()->pressed();
    EXPECT_EQ(page.historyEntries().size(), 1u);
    // After the deletion no entry is selected, so there is nothing for the button to work on.
    EXPECT_FALSE(page.deleteButton()->isEnabled());

    ASSERT_TRUE(page.saveHistory(path));
    WidgetNewStandard reread;
    reread.loadHistory(path);
    // The saved file must hold nothing of the old, longer one. A leftover entry 1 would be loaded
    // again and make two.
    ASSERT_EQ(reread.historyEntries().size(), 1u);
    EXPECT_EQ(reread.historyEntries()[0], defaults);

    // A file that cannot be written is reported.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The path treats a plain file as a folder, so it cannot be created, whatever rights the user
    // running the test has.
    EXPECT_FALSE(page.saveHistory(dir.filePath(QStringLiteral("file/NewHistory.ini"))));
}

// ---- the dialog and its runner ----

TEST_F(DialogNewTest, EmptySettingsMakeTheDefaultCanvasAndWriteTwelveKeys)
{
    const std::unique_ptr<WidgetCanvas> canvas = runNew(*m_settings, m_history, true);
    ASSERT_NE(canvas, nullptr);
    vask::CMangaDoc* doc = docOf(canvas);
    EXPECT_EQ(doc->GetWidth(), 1600);
    EXPECT_EQ(doc->GetHeight(), 1200);
    EXPECT_EQ(doc->GetDpi(), 350);
    ASSERT_EQ(doc->GetLayerCount(), 1);
    EXPECT_EQ(doc->GetLayer(0)->GetKind(), 4);
    EXPECT_TRUE(doc->IsCheckerBG());
    const std::map<QString, QVariant> expected = {
        {"newDialog/tabIndex", 0},        {"newDialog/profileRGB", ""},      {"newDialog/profileCMYK", ""},
        {"newDialog/width", 1600},        {"newDialog/height", 1200},        {"newDialog/dpi", 350},
        {"newDialog/layer", 0},           {"newDialog/widthUnit", 0},        {"newDialog/heightUnit", 0},
        {"newDialog/widthStr", "1600"},   {"newDialog/heightStr", "1200"},   {"newDialog/bgIndex", 0}};
    // The count catches extra keys, which the loop over the expected ones below would not notice.
    EXPECT_EQ(m_settings->allKeys().size(), static_cast<int>(expected.size()));
    for (const auto& key : expected)
        EXPECT_EQ(m_settings->value(key.first).toString(), key.second.toString()) << key.first.toStdString();
    QSettings history(m_history, QSettings::IniFormat);
    // The history file stores units as text, unlike the settings, where they are numbers.
    EXPECT_EQ(history.value(QStringLiteral("0/widthUnit")).toString(), "px");
    EXPECT_EQ(history.value(QStringLiteral("0/dpi")).toInt(), 350);
}

TEST_F(DialogNewTest, ColourBackgroundIsStoredAndEveryStandardControlRestored)
{
    auto canvas = runNew(*m_settings, m_history, true, [](DialogNew* dialog) {
        WidgetNewStandard* page = dialog->standardPage();
        page->setLayerIndex(1);
        page->paperCombo()->setCurrentIndex(3);
        // A4 is 29.7 cm high, which is 11.69 inch. The two fields now have different units, and
        // both must come back.
        chooseUnit(page->heightUnitCombo(), kUnitInch);
        page->swatch()->setBG(1, 0xFF102030u);
        setNewStandardBGIndex(1);
    });
    ASSERT_NE(canvas, nullptr);
    EXPECT_FALSE(docOf(canvas)->IsCheckerBG());
    EXPECT_EQ(docOf(canvas)->GetBackgroundColor(), 0xFF102030u);
    // Layer choice 1 makes a layer of kind 2; the default choice 0 made one of kind 4.
    EXPECT_EQ(docOf(canvas)->GetLayer(0)->GetKind(), 2);
    // The colour is stored as three decimal numbers: 0x10, 0x20 and 0x30 are 16, 32 and 48.
    EXPECT_EQ(m_settings->value("newDialog/bgColorR").toInt(), 16);
    EXPECT_EQ(m_settings->value("newDialog/bgColorG").toInt(), 32);
    EXPECT_EQ(m_settings->value("newDialog/bgColorB").toInt(), 48);

    runNew(*m_settings, m_history, false, [](DialogNew* dialog) {
        WidgetNewStandard* page = dialog->standardPage();
        EXPECT_EQ(page->widthEdit()->text(), "21.0");
        EXPECT_EQ(page->heightEdit()->text(), "11.69");
        EXPECT_EQ(page->getWidthUnit(), kUnitCm);
        EXPECT_EQ(page->getHeightUnit(), kUnitInch);
        EXPECT_EQ(page->getWidth(), 2893);
        // The height comes from the stored pixels and not from the text: 11.69 inch at 350 dpi
        // would give 4091.
        EXPECT_EQ(page->getHeight(), 4092);
        EXPECT_EQ(page->getLayerIndex(), 1);
        EXPECT_EQ(page->getBGIndex(), 1);
        EXPECT_EQ(page->getBGColor(), 0xFF102030u);
        EXPECT_EQ(page->swatch()->mode(), 1);
        EXPECT_EQ(page->historyEntries().size(), 1u);
        EXPECT_EQ(dialog->tabs()->currentIndex(), 0);
    });
}

TEST_F(DialogNewTest, ZeroSizesMakeAOnePixelCanvasAndCancelLeavesTheHistoryFile)
{
    auto canvas = runNew(*m_settings, m_history, true, [](DialogNew* dialog) {
        typeInto(dialog->standardPage()->widthEdit(), QStringLiteral("0"));
    });
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(docOf(canvas)->GetWidth(), 1);
    // The setting keeps the 0 that was typed; only the canvas is raised to one pixel.
    EXPECT_EQ(m_settings->value("newDialog/width").toInt(), 0);

    // QSettings holds its changes in memory for a while, so it is synced before the files are
    // read, here and again after Cancel.
    m_settings->sync();
    const QByteArray before = readBytes(m_history);
    const QByteArray config = readBytes(m_settings->fileName());
    auto none = runNew(*m_settings, m_history, false, [](DialogNew* dialog) {
        WidgetNewStandard* page = dialog->standardPage();
        // Each pass deletes the first entry, so the loop ends only because onHistoryDelete
        // shortens the list. The deletions stay in the dialog, as Cancel does not save them.
        while (!page->historyEntries().empty()) {
            page->historyView()->setCurrentIndex(page->historyView()->model()->index(0, 0));
            page->onHistoryDelete();
        }
    });
    EXPECT_EQ(none, nullptr);
    m_settings->sync();
    EXPECT_EQ(readBytes(m_history), before);
    EXPECT_EQ(readBytes(m_settings->fileName()), config);
}

// A disk with room for the old history but not the new one: the canvas is
// made, the old file stays byte for byte and the user is told which file.
TEST_F(DialogNewTest, AHistoryTheDiskCannotHoldKeepsTheOldFileAndSaysSo)
{
    ASSERT_NE(runNew(*m_settings, m_history, true), nullptr);
    m_settings->sync();
    const QByteArray before = readBytes(m_history);
    ASSERT_GT(before.size(), 0);
    // Has to exist before the failing save, as a message box that nobody answers would hold up the
    // test.
    MessageBoxesAnswered boxes;
    std::unique_ptr<WidgetCanvas> canvas;
    {
        // Leaves room for 16 bytes more than the old file, less than a second entry takes. The
        // limit ends with this block, before the results are read.
        const vask::CFileSizeLimit limit(static_cast<rlim_t>(before.size() + 16));
        ASSERT_TRUE(limit.IsSet());
        canvas = runNew(*m_settings, m_history, true, [](DialogNew* dialog) {
            // A new width makes a second entry, so the history to be saved is longer than the one
            // on the disk.
            typeInto(dialog->standardPage()->widthEdit(), QStringLiteral("777"));
        });
    }
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(docOf(canvas)->GetWidth(), 777);
    EXPECT_EQ(readBytes(m_history), before);
    ASSERT_EQ(boxes.m_texts.size(), 1);
    EXPECT_TRUE(boxes.m_texts[0].startsWith(textFile(32))) << boxes.m_texts[0].toStdString();
    EXPECT_TRUE(boxes.m_texts[0].contains(m_history)) << boxes.m_texts[0].toStdString();
}

// Runs the Animation tab both ways and then uses the result: stepping through the frames and
// exporting them must give eight frames whether or not each one lies in a folder.
TEST_F(DialogNewTest, AnimationFramesInFoldersOrAsLayers)
{
    for (bool folders : {true, false}) {
        auto canvas = runNew(*m_settings, m_history, true, [folders](DialogNew* dialog) {
            dialog->animePage()->setFolderPerFrame(folders);
            dialog->animePage()->setFps(24);
            dialog->tabs()->setCurrentIndex(DialogNew::kTabAnime);
        });
        ASSERT_NE(canvas, nullptr);
        vask::CMangaDoc* doc = docOf(canvas);
        // Eight frames are either eight layers, or eight folders with one layer each.
        EXPECT_EQ(doc->GetLayerCount(), folders ? 16 : 8);
        EXPECT_EQ(doc->GetCurrentIndex(), 0);
        EXPECT_TRUE(doc->GetAnime()->IsEnabled());
        EXPECT_EQ(doc->GetAnime()->GetFps(), 24);
        int folderCount = 0;
        for (int i = 0; i < doc->GetLayerCount(); ++i) {
            const vask::CMangaLayer* layer = doc->GetLayer(i);
            if (!layer->IsFolder())
                continue;
            ++folderCount;
            EXPECT_EQ(layer->GetName().substr(0, 6), u"Frame ");
        }
        EXPECT_EQ(folderCount, folders ? 8 : 0);
        // Frames stand side by side at top level: a folder holds just the layer below it.
        for (int i = 0; folders && i < doc->GetLayerCount(); ++i) {
            // A folder follows its layer in the list, so the parent of layer i is at i + 1. The
            // last item is a folder, so this never runs past the end. A parent id of -1 means the
            // top level.
            const vask::CMangaLayer* layer = doc->GetLayer(i);
            if (layer->IsFolder())
                EXPECT_EQ(layer->GetParentId(), -1) << i;
            else
                EXPECT_EQ(layer->GetParentId(), doc->GetLayer(i + 1)->GetId()) << i;
        }
        // Eight frames to step through and to export.
        int32_t base = 0;
        EXPECT_EQ(doc->GetAnime()->GetFrameLayers(base).size(), 8u);
        std::vector<int32_t> stepped;
        // Starts on frame 0, so the eighth step has to wrap round to it.
        for (int i = 0; i < 8; ++i) {
            doc->SelectAdjacentFrame(true);
            stepped.push_back(doc->GetAnime()->GetCurrentFrame());
        }
        EXPECT_EQ(stepped, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 0}));
        // Each frame's layer inked in a colour of its own, the GIF export writes eight images.
        uint32_t ink = 0;
        for (int i = 0; i < doc->GetLayerCount(); ++i) {
            vask::CMangaLayer* layer = doc->GetLayer(i);
            if (layer->IsFolder())
                continue;
            // The blue value grows by 0x1F per frame, from 0x1F to 0xF8 for the eighth. It stays
            // within one byte, so no two frames look alike.
            layer->m_image32.FillRect(0, 0, 16, 16, vask::TPixel32{0xFF000000u + 0x1F * ++ink});
            layer->UpdateAll();
        }
        QTemporaryDir folder;
        const QString gif = folder.filePath(QStringLiteral("frames.gif"));
        // The export opens two dialogs one after the other, first the options and then the file
        // name. Both answers are set up before it starts.
        answerModal<DialogAGIF>([](DialogAGIF* options) { options->accept(); });
        answerModal<QFileDialog>([gif](QFileDialog* save) {
            save->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(gif);
            // done is protected in QFileDialog but public in QDialog, hence the cast. The call is
            // virtual, so QFileDialog's own handling still runs.
            static_cast<QDialog*>(save)->done(QDialog::Accepted);
        });
        ASSERT_TRUE(canvas->fileExportAGIF());
        QFile file(gif);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(ReadGifBlocks(file.readAll()).images, 8);
        EXPECT_EQ(m_settings->value("newDialog/animeFrame").toInt(), 8);
        EXPECT_EQ(m_settings->value("newDialog/animeFps").toInt(), 24);
    }
}

TEST_F(DialogNewTest, OpensCentredFirstAndThenWhereItWasClosed)
{
    // The position outlives a single dialog, so whatever earlier tests left behind is dropped to
    // get the centred first opening.
    DialogNew::forgetPosition();
    QPoint first;
    QSize size;
    runNew(*m_settings, QString(), false, [&first, &size](DialogNew* dialog) {
        first = dialog->pos();
        size = dialog->size();
        // Moved before Cancel is pressed: the position is remembered on closing, even when the
        // dialog is not accepted.
        dialog->move(31, 47);
    });
    const QRect main = theWindowHost()->hostWidget()->geometry();
    // Within the few pixels of the window frame.
    EXPECT_NEAR(first.x() + size.width() / 2, main.center().x(), 4);
    EXPECT_NEAR(first.y() + size.height() / 2, main.center().y(), 4);
    QPoint second;
    runNew(*m_settings, QString(), false, [&second](DialogNew* dialog) { second = dialog->pos(); });
    EXPECT_EQ(second, QPoint(31, 47));
}

// One row per "newDialog" key: the tab whose OK writes it (-1 every tab), the
// stored value, and what the restored dialog shows of it (null for the key
// that is written only).
struct TKeyRow {
    const char* name;
    int tab;
    QVariant value;
    // Reads the value back from the control that shows it. Results are compared as text, so a
    // number and a line edit can share one table.
    std::function<QVariant(DialogNew*)> restored;
};

QVariant text(const QLineEdit* edit)
{
    return edit->text();
}

const std::vector<TKeyRow>& keyTable()
{
    // The values have to agree with each other, as the dialog reads them together: 21 cm at 300
    // dpi is 2480 pixels. Units are mixed on purpose, so a width and a height that were swapped
    // would show. A new key needs a row here and new counts in the test below.
    static const std::vector<TKeyRow> rows = {
        {"tabIndex", -1, 0, [](DialogNew* d) { return d->tabs()->currentIndex(); }},
        {"profileRGB", -1, "/p/rgb.icc", [](DialogNew* d) { return d->getProfileRGB(); }},
        {"profileCMYK", -1, "/p/cmyk.icc", [](DialogNew* d) { return d->getProfileCMYK(); }},
        {"width", 0, 2480, [](DialogNew* d) { return d->standardPage()->getWidth(); }},
        {"height", 0, 3508, [](DialogNew* d) { return d->standardPage()->getHeight(); }},
        {"dpi", 0, 300, [](DialogNew* d) { return d->standardPage()->getDpi(); }},
        {"layer", 0, 1, [](DialogNew* d) { return d->standardPage()->getLayerIndex(); }},
        {"widthUnit", 0, 1, [](DialogNew* d) { return d->standardPage()->getWidthUnit(); }},
        {"heightUnit", 0, 2, [](DialogNew* d) { return d->standardPage()->getHeightUnit(); }},
        {"widthStr", 0, "21", [](DialogNew* d) { return text(d->standardPage()->widthEdit()); }},
        {"heightStr", 0, "11.69", [](DialogNew* d) { return text(d->standardPage()->heightEdit()); }},
        {"bgIndex", 0, 1, [](DialogNew* d) { return d->standardPage()->getBGIndex(); }},
        {"bgColorR", 0, 16, [](DialogNew* d) { return (d->standardPage()->getBGColor() >> 16) & 0xFF; }},
        {"bgColorG", 0, 32, [](DialogNew* d) { return (d->standardPage()->getBGColor() >> 8) & 0xFF; }},
        {"bgColorB", 0, 48, [](DialogNew* d) { return d->standardPage()->getBGColor() & 0xFF; }},
        {"comicTemplate2", 1, 3, [](DialogNew* d) { return d->comicPage()->m_comboTemplate->currentIndex(); }},
        {"comicDpi", 1, "300", [](DialogNew* d) { return d->comicPage()->m_comboDpi->currentText(); }},
        {"comicNuritashi", 1, "3", [](DialogNew* d) { return text(d->comicPage()->m_editBleed); }},
        {"comicFrameWidth", 1, 20, [](DialogNew* d) { return d->comicPage()->m_spinFrameWidth->value(); }},
        {"comicBgIndex", 1, 1, [](DialogNew* d) { return d->comicPage()->getBGIndex(); }},
        {"comicOuterWidth", 1, "2000", [](DialogNew* d) { return text(d->comicPage()->m_editOuterWidth); }},
        {"comicOuterHeight", 1, "31", [](DialogNew* d) { return text(d->comicPage()->m_editOuterHeight); }},
        {"comicInnerWidth", 1, "16", [](DialogNew* d) { return text(d->comicPage()->m_editInnerWidth); }},
        {"comicInnerHeight", 1, "21", [](DialogNew* d) { return text(d->comicPage()->m_editInnerHeight); }},
        {"comicOuterWidthUnit", 1, 0, [](DialogNew* d) { return d->comicPage()->m_outerWidthUnit; }},
        {"comicOuterHeightUnit", 1, 2, [](DialogNew* d) { return d->comicPage()->m_outerHeightUnit; }},
        {"comicInnerWidthUnit", 1, 1, [](DialogNew* d) { return d->comicPage()->m_innerWidthUnit; }},
        {"comicInnerHeightUnit", 1, 0, [](DialogNew* d) { return d->comicPage()->m_innerHeightUnit; }},
        {"animeWidth", 2, 640, [](DialogNew* d) { return d->animePage()->getWidth(); }},
        {"animeHeight", 2, 480, [](DialogNew* d) { return d->animePage()->getHeight(); }},
        {"animeDpi", 2, 72, [](DialogNew* d) { return d->animePage()->getDpi(); }},
        {"animeWidthUnit", 2, 0, [](DialogNew* d) { return d->animePage()->getWidthUnit(); }},
        {"animeHeightUnit", 2, 0, [](DialogNew* d) { return d->animePage()->getHeightUnit(); }},
        {"animeWidthStr", 2, "640", [](DialogNew* d) { return d->animePage()->widthEdit()->text(); }},
        {"animeHeightStr", 2, "480", [](DialogNew* d) { return d->animePage()->heightEdit()->text(); }},
        {"animeFrame", 2, 12, [](DialogNew* d) { return d->animePage()->getFrameCount(); }},
        {"animeFps", 2, 24, [](DialogNew* d) { return d->animePage()->getFps(); }},
        {"animeBgIndex", 2, 1, [](DialogNew* d) { return d->animePage()->getBGIndex(); }},
        {"templateIndex", 3, -1, nullptr},
    };
    return rows;
}

QString fullKey(const TKeyRow& row)
{
    return QStringLiteral("newDialog/") + QLatin1String(row.name);
}

TEST_F(DialogNewTest, KeyTableIsReadRestoredAndWrittenPerTab)
{
    // The fixed counts guard the table itself, since a row lost from it would otherwise just be
    // checked no more.
    ASSERT_EQ(keyTable().size(), 39u);
    int readable = 0;
    for (const TKeyRow& row : keyTable()) {
        if (row.restored) {
            ++readable;
            // The key that is written only is left out, so the file holds exactly what the dialog
            // reads.
            m_settings->setValue(fullKey(row), row.value);
        }
    }
    ASSERT_EQ(readable, 38);
    m_settings->sync();
    const QByteArray stored = readBytes(m_settings->fileName());

    // Every read key shows in its control; Cancel writes nothing.
    runNew(*m_settings, m_history, false, [](DialogNew* dialog) {
        for (const TKeyRow& row : keyTable()) {
            if (row.restored) {
                EXPECT_EQ(row.restored(dialog).toString(), row.value.toString()) << row.name;
            }
        }
    });
    m_settings->sync();
    EXPECT_EQ(readBytes(m_settings->fileName()), stored);

    // The template tab opens its (here missing) template, which is reported.
    MessageBoxesAnswered answered;
    for (int tab = 0; tab <= 3; ++tab) {
        // Accepting a restored dialog writes each of the tab's keys back as it was read.
        runNew(*m_settings, m_history, true, [tab](DialogNew* d) { d->tabs()->setCurrentIndex(tab); });
        for (const TKeyRow& row : keyTable()) {
            // The three common keys are passed over here, because tabIndex changes with every
            // round.
            if (row.tab == tab && row.restored) {
                EXPECT_EQ(m_settings->value(fullKey(row)).toString(), row.value.toString()) << row.name;
            }
        }
        EXPECT_EQ(m_settings->value(QStringLiteral("newDialog/tabIndex")).toInt(), tab);
        // The next round starts from the stored tab again, so only its own choice of tab can set
        // the result.
        m_settings->setValue(QStringLiteral("newDialog/tabIndex"), 0);

        // From empty settings only the common keys and the tab's own are written.
        QSettings empty(m_dir.filePath(QStringLiteral("Empty%1.ini").arg(tab)), QSettings::IniFormat);
        runNew(empty, QString(), true, [tab](DialogNew* d) {
            // The three colour keys are written only for a coloured background. With it the
            // Standard tab writes 15 keys, the 3 common ones and 12 of its own.
            setNewStandardBGIndex(1);
            d->tabs()->setCurrentIndex(tab);
        });
        QStringList expected;
        for (const TKeyRow& row : keyTable()) {
            if (row.tab == -1 || row.tab == tab)
                expected.append(fullKey(row));
        }
        QStringList written = empty.allKeys();
        // The table is in dialog order and allKeys is not, so both lists are sorted before they
        // are compared.
        expected.sort();
        written.sort();
        EXPECT_EQ(written, expected) << "tab " << tab;
    }
}

// The Standard tab as drawn in the pinned font and style, against the
// committed picture (QM_UPDATE_REFERENCES=1 writes it after an intended
// change of the page).
TEST_F(DialogNewTest, StandardTabLooksAsItDid)
{
    QApplication::setCursorFlashTime(0);  // a steady text cursor
    // The page is passed as a function that makes it, not as a finished widget, so it is built
    // inside the helper. Any change to the size changes the picture it is compared with.
    const QImage shot = pinnedFusionShot([] { return std::make_unique<WidgetNewStandard>(); }, QSize(360, 400));
    ASSERT_FALSE(shot.isNull());
    // The last argument grows with the picture and is one two-hundredth of its pixels, 720 for a
    // picture of 360 by 400.
    compareWithReference(shot, "tests/canvas_dialogs/reference", QStringLiteral("new_standard_page"),
                         shot.width() * shot.height() / 200);
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
