// test-program: own (makes its own Qt application object, one per process)
// The values of the export, save-option and animation dialogs. What a
// dialog remembers lasts for the process, so the first-use cases come first.
#include "_manga/engine/manga_canvas.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "host/app_context.h"
#include "host/window_host.h"
#include "dialogs/dialog_agif.h"
#include "dialogs/dialog_apng.h"
#include "dialogs/dialog_convert_gif.h"
#include "canvas_window/dialog_export.h"
#include "dialogs/dialog_jpeg.h"
#include "dialogs/dialog_open_apng.h"
#include "dialogs/dialog_png.h"
#include "dialogs/dialog_psd.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"

#include "tests/support/layer_stack.h"
#include "tests/support/answer_modal.h"
#include "tests/support/main_window_host.h"
#include "tests/support/window_test_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The user's choice of a format in the list.
void chooseFormat(DialogExport& dialog, int index)
{
    // setCurrentIndex() announces a change of index but not activated(), which Qt sends only when
    // the user picks an entry. The signal is therefore sent by hand on the next line. Without it
    // the dialog would show the new format but not take it as a choice to remember, as the last
    // part of the first test shows.
    dialog.m_comboFormat->setCurrentIndex(index);
    Q_EMIT dialog.m_comboFormat->activated(index);
}

// Ask this only while the dialog is on screen, inside execWith(): isVisible() is false for a child
// whose window is not shown, so before or after that the answer would be false for any format.
bool jpegRowShown(const DialogExport& dialog)
{
    const QWidget* parts[] = {dialog.m_labelQuality, dialog.m_sliderQuality, dialog.m_labelQualityValue,
                              dialog.m_labelNote1, dialog.m_labelNote2};
    int shown = 0;
    for (const QWidget* part : parts)
        shown += part->isVisible() ? 1 : 0;
    // The five parts must appear and vanish together. A mixed state, say 3 of 5, fails the test
    // here with the count in the message, and the caller gets false. EXPECT is needed because
    // ASSERT can only be used in functions that return void.
    EXPECT_TRUE(shown == 0 || shown == 5) << shown;
    return shown == 5;
}

// Each test gets a fresh fixture and so its own main window, but the remembered dialog values
// outlive both. Whatever a test changes beyond the export choices reset in TearDown(), such as
// stored settings or the APNG options, it has to put back itself.
class ExportSaveDialogsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // This runs while the main window still exists, as m_window is destroyed only after
        // TearDown(). The same holds for the events that closing the subwindows leaves behind,
        // which are handled below.
        keepFirstExportValues();
        m_window->widgetCentral()->mdiArea()->closeAllSubWindows();
        QApplication::processEvents();
    }

    // The export dialog remembers its choices, even cancelled, for the whole
    // process: each test leaves those of a first use (24-bit PNG, no limit,
    // quality 90), so that every test meets them.
    static void keepFirstExportValues()
    {
        DialogExport dialog;
        execWith(dialog, [&dialog] {
            chooseFormat(dialog, 0);
            // click() toggles, so it may only be used when the limit is on. An unconditional click
            // would switch the limit on after each test that left it off.
            if (dialog.m_checkLimit->isChecked())
                dialog.m_checkLimit->click();
            dialog.m_sliderQuality->setValue(90);
            dialog.reject();
        });
    }

    // The current canvas window, over a document of the given layers.
    vask::CMangaDoc* addDocument(const std::vector<vask::TLayerSpec>& specs)
    {
        // The returned document belongs to this canvas, so callers use it only until they close
        // the subwindows.
        auto* canvas = new WidgetCanvas(m_window.widget());
        canvas->mangaCanvas()->ResetDocument(16, 16, 4, 350);
        AppContext::instance()->addCanvasWindow(canvas, u"Untitled");
        // The cast works only after addCanvasWindow(), when the canvas has a QMdiSubWindow as its
        // parent. Before that the parent is the main window, the cast would give null, and no
        // subwindow would be made active for the dialogs to read.
        m_window->widgetCentral()->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(canvas->parentWidget()));
        vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
        vask::BuildSizedDoc(*doc, 16, 16, specs);
        return doc;
    }

    COwnMainWindow m_window;
};

// ---- export ----

TEST_F(ExportSaveDialogsTest, ExportStartsAsPngWithoutLimitAndRemembersEvenWhenCancelled)
{
    // The size fields are filled from the settings store, so sizes left there by an earlier run
    // would hide the default of 800 x 800.
    m_window->settingsStore()->remove(QStringLiteral("exportDialog"));
    {
        DialogExport dialog;
        const int result = execWith(dialog, [&] {
            // These checks need a process in which no export dialog has been used yet, which is
            // why this test stands first in the program.
            EXPECT_EQ(0, dialog.getFormat());
            EXPECT_EQ(QStringLiteral("PNG (24-bit PNG)"), dialog.m_comboFormat->currentText());
            EXPECT_EQ(QStringLiteral("PNG (Transparent PNG)"), dialog.m_comboFormat->itemText(1));
            EXPECT_FALSE(dialog.m_checkLimit->isChecked());
            EXPECT_FALSE(dialog.m_editWidth->isEnabled());
            EXPECT_FALSE(dialog.m_editHeight->isEnabled());
            EXPECT_EQ(QStringLiteral("800"), dialog.m_editWidth->text());
            EXPECT_EQ(QStringLiteral("800"), dialog.m_editHeight->text());
            EXPECT_EQ(90, dialog.getJpegQuality());
            EXPECT_FALSE(jpegRowShown(dialog));
            EXPECT_FALSE(dialog.m_checkForce->isChecked());
            EXPECT_FALSE(dialog.m_checkForce->isEnabled());

            // The height is taken before the change of format, because the dialog grows when the
            // JPEG row appears and shrinks again when it goes. Only the direction is checked, as
            // the exact sizes depend on style and font.
            const int pngHeight = dialog.height();
            chooseFormat(dialog, 2);
            EXPECT_TRUE(jpegRowShown(dialog));
            EXPECT_GT(dialog.height(), pngHeight);
            EXPECT_EQ(QStringLiteral("90"), dialog.m_labelQualityValue->text());
            dialog.m_sliderQuality->setValue(37);
            EXPECT_EQ(QStringLiteral("37"), dialog.m_labelQualityValue->text());
            dialog.m_checkLimit->click();
            EXPECT_TRUE(dialog.m_editWidth->isEnabled());
            EXPECT_TRUE(dialog.m_editHeight->isEnabled());
            dialog.reject();
        });
        // 0 is QDialog::Rejected, so the values expected from the next dialog come from one that
        // was cancelled.
        EXPECT_EQ(0, result);
    }
    DialogExport dialog;
    execWith(dialog, [&] {
        EXPECT_EQ(2, dialog.getFormat());
        EXPECT_EQ(37, dialog.getJpegQuality());
        EXPECT_EQ(QStringLiteral("37"), dialog.m_labelQualityValue->text());
        EXPECT_TRUE(jpegRowShown(dialog));
        EXPECT_TRUE(dialog.m_checkLimit->isChecked());
        EXPECT_TRUE(dialog.m_editWidth->isEnabled());
        const int jpegHeight = dialog.height();
        chooseFormat(dialog, 3);
        EXPECT_FALSE(jpegRowShown(dialog));
        EXPECT_LT(dialog.height(), jpegHeight);
        // The limit was remembered as on, so this click turns it off, and the accepted dialog
        // passes on format 3 without a limit.
        dialog.m_checkLimit->click();
        dialog.accept();
    });
    EXPECT_EQ(3, dialog.getFormat());
    // A format set by code is not a choice of the user's.
    dialog.m_comboFormat->setCurrentIndex(1);
    DialogExport next;
    EXPECT_EQ(3, next.getFormat());
    EXPECT_FALSE(next.m_checkLimit->isChecked());
    // The slider goes from 1 to 100.
    next.m_sliderQuality->setValue(0);
    // QSlider clamps the value to its range, so 0 becomes 1.
    EXPECT_EQ(1, next.getJpegQuality());
    next.m_sliderQuality->setValue(37);
}

TEST_F(ExportSaveDialogsTest, SizeLimitIsReadAndStoredOnlyWhenBothSidesAreNumbers)
{
    // Known sizes are stored first, so that a refused limit can be told from a stored one: after
    // the first three rows 1200 x 900 must still be there. The rows depend on this order, as the
    // fourth overwrites the sizes with 640 x 480 and the fifth with 0 x -3.
    QSettings& settings = *m_window->settingsStore();
    settings.setValue(QStringLiteral("exportDialog/width"), 1200);
    settings.setValue(QStringLiteral("exportDialog/height"), 900);
    const struct {
        bool limited;
        const char* width;
        const char* height;
        // The answer is true only when the limit is on and both texts are numbers. "1000" with
        // "abc" gives false, yet the width is read as 1000 and the height as 0. Zero and negative
        // numbers count as numbers and are stored as they are, so a caller can receive 0 x -3 with
        // the answer true.
        bool answer;
        int readWidth;
        int readHeight;
        int storedWidth;
        int storedHeight;
    } cases[] = {
        {false, "640", "480", false, -7, -7, 1200, 900},
        {true, "1000", "abc", false, 1000, 0, 1200, 900},
        {true, "x", "480", false, 0, 480, 1200, 900},
        {true, "640", "480", true, 640, 480, 640, 480},
        {true, "0", "-3", true, 0, -3, 0, -3},
    };
    for (const auto& c : cases) {
        DialogExport dialog;
        dialog.m_checkLimit->setChecked(c.limited);
        dialog.m_editWidth->setText(QLatin1String(c.width));
        dialog.m_editHeight->setText(QLatin1String(c.height));
        // -7 occurs in no row as a typed size, so finding it afterwards proves that getSizeLimit()
        // left the variables alone, as it does when the limit is off.
        int width = -7;
        int height = -7;
        EXPECT_EQ(c.answer, dialog.getSizeLimit(width, height)) << c.width << "x" << c.height;
        EXPECT_EQ(c.readWidth, width) << c.width;
        EXPECT_EQ(c.readHeight, height) << c.height;
        EXPECT_EQ(c.storedWidth, settings.value(QStringLiteral("exportDialog/width")).toInt()) << c.width;
        EXPECT_EQ(c.storedHeight, settings.value(QStringLiteral("exportDialog/height")).toInt()) << c.height;
    }
    // Only the width is changed in the store. The new dialog must show 640 beside the -3 of the
    // last row, which proves that both fields are read from the settings when a dialog is made.
    settings.setValue(QStringLiteral("exportDialog/width"), 640);
    DialogExport dialog;
    EXPECT_EQ(QStringLiteral("640"), dialog.m_editWidth->text());
    EXPECT_EQ(QStringLiteral("-3"), dialog.m_editHeight->text());
    // The sizes are removed because TearDown() resets only format, limit and quality.
    settings.remove(QStringLiteral("exportDialog"));
}

TEST_F(ExportSaveDialogsTest, ForceBlackOrWhiteOnlyForTintedOneOrEightBitLayers)
{
    // Opaque black and opaque white count as untinted. The comparison takes in the alpha:
    // 0x80000000 has the RGB of black but is not opaque, so the box is enabled. Kind 4 keeps it
    // disabled even when the colour is red.
    const struct {
        int32_t kind;
        uint32_t colour;
        bool enabled;
    } cases[] = {
        {1, 0xFF000000u, false}, {2, 0xFFFFFFFFu, false}, {2, 0xFFFF0000u, true},
        {1, 0x80000000u, true},  {4, 0xFFFF0000u, false},
    };
    for (const auto& c : cases) {
        vask::CMangaDoc* doc = addDocument({{1, -1, 4}, {2, -1, c.kind}});
        doc->GetLayer(1)->SetColor(c.colour);
        // The dialog is given no document and finds it through the active canvas window. It must
        // therefore be made after the layer has its colour.
        DialogExport dialog;
        EXPECT_EQ(c.enabled, dialog.m_checkForce->isEnabled()) << c.kind << " " << std::hex << c.colour;
        EXPECT_FALSE(dialog.m_checkForce->isChecked());
        // Closed in each round, so that the next row's document is the only one open.
        m_window->widgetCentral()->mdiArea()->closeAllSubWindows();
    }
}

// ---- save options ----

TEST_F(ExportSaveDialogsTest, PngJpegAndPsdChoices)
{
    DialogPng png;
    // Neither button starts checked, so the dialog offers no default of its own. The two exclude
    // each other: checking the second clears the first.
    EXPECT_FALSE(png.m_radioTransparent->isChecked());
    EXPECT_FALSE(png.m_radio24Bit->isChecked());
    EXPECT_EQ(QStringLiteral("Transparent PNG"), png.m_radioTransparent->text());
    png.m_radioTransparent->setChecked(true);
    png.m_radio24Bit->setChecked(true);
    EXPECT_FALSE(png.m_radioTransparent->isChecked());

    DialogJpeg jpeg;
    // The label stays empty until a quality is set, since it follows changes of the slider.
    EXPECT_EQ(QString(), jpeg.m_labelQualityValue->text());
    jpeg.setQuality(95);
    EXPECT_EQ(95, jpeg.getQuality());
    EXPECT_EQ(QStringLiteral("95"), jpeg.m_labelQualityValue->text());
    jpeg.setQuality(1);
    // The lowest quality here is 5, unlike the export dialog, whose slider goes down to 1.
    EXPECT_EQ(5, jpeg.getQuality());
    EXPECT_EQ(QStringLiteral("5"), jpeg.m_labelQualityValue->text());
    jpeg.m_sliderQuality->setValue(61);
    EXPECT_EQ(QStringLiteral("61"), jpeg.m_labelQualityValue->text());

    DialogPsd psd;
    EXPECT_TRUE(psd.isNoAlpha());
    EXPECT_EQ(QStringLiteral("Do not save alpha channel (24bpp)"), psd.m_checkNoAlpha->text());
}

TEST_F(ExportSaveDialogsTest, PsdDialogOnlyForOnePlainFullSizeLayer)
{
    const struct {
        const char* what;
        std::vector<vask::TLayerSpec> layers;
        // A change made to the document after it is built and filled, which lets one table cover
        // both layer properties and single pixels.
        std::function<void(vask::CMangaDoc&)> change;
        bool needed;
    } cases[] = {
        {"opaque 32-bit", {{1, -1, 4}}, [](vask::CMangaDoc&) {}, true},
        {"8-bit", {{1, -1, 2}}, [](vask::CMangaDoc&) {}, true},
        {"two layers", {{1, -1, 4}, {2, -1, 4}}, [](vask::CMangaDoc&) {}, false},
        {"translucent pixel",
         {{1, -1, 4}},
         [](vask::CMangaDoc& doc) { doc.GetLayer(0)->m_image32.SetPixel(3, 3, vask::TPixel32{0x80FFFFFFu}); },
         false},
        {"moved", {{1, -1, 4}}, [](vask::CMangaDoc& doc) { doc.GetLayer(0)->SetOfs(1, 0); }, false},
    };
    for (const auto& c : cases) {
        vask::CMangaDoc* doc = addDocument(c.layers);
        // The fill makes every pixel opaque, so the result depends on the row's change alone. It
        // has to come before the change: done afterwards it would overwrite the pixel at (3, 3),
        // whose alpha is 0x80, and that row would no longer test anything.
        if (c.layers.size() == 1 && doc->GetLayer(0)->IsKind32())
            vask::FillLayerRect32(*doc->GetLayer(0), 0, 0, 16, 16, 0xFF336699u);
        c.change(*doc);
        // isNeeded() and the state of the checkbox after setDocument() must agree, so both are
        // checked against the same expected value.
        EXPECT_EQ(c.needed, DialogPsd::isNeeded(*doc)) << c.what;
        DialogPsd dialog;
        dialog.setDocument(*doc);
        EXPECT_EQ(c.needed, dialog.m_checkNoAlpha->isEnabled()) << c.what;
        m_window->widgetCentral()->mdiArea()->closeAllSubWindows();
    }
}

// ---- animation ----

TEST_F(ExportSaveDialogsTest, ApngStartsTransparentOffWithAnInfiniteLoop)
{
    DialogAPNG dialog;
    EXPECT_FALSE(dialog.isTransparent());
    // Checked means an endless loop, and the count then has no effect and is disabled. Clearing
    // the box enables the count, with a range of 1 to 100.
    EXPECT_TRUE(dialog.m_checkLoop->isChecked());
    EXPECT_EQ(1, dialog.m_spinLoopCount->value());
    EXPECT_FALSE(dialog.m_spinLoopCount->isEnabled());
    EXPECT_FALSE(dialog.m_labelLoopCount->isEnabled());
    dialog.m_checkLoop->click();
    EXPECT_TRUE(dialog.m_spinLoopCount->isEnabled());
    EXPECT_TRUE(dialog.m_labelLoopCount->isEnabled());
    EXPECT_EQ(100, dialog.m_spinLoopCount->maximum());
    EXPECT_EQ(1, dialog.m_spinLoopCount->minimum());

    // remembered() returns a reference to the values shared by all APNG dialogs, so assigning to
    // it sets what the next one starts with: transparent, not endless, 3 loops.
    DialogAPNG::remembered() = ApngOptions{true, false, 3};
    DialogAPNG next;
    EXPECT_TRUE(next.isTransparent());
    EXPECT_FALSE(next.m_checkLoop->isChecked());
    EXPECT_EQ(3, next.m_spinLoopCount->value());
    EXPECT_TRUE(next.m_spinLoopCount->isEnabled());
    // TearDown() does not reset these options, so the defaults are put back here for the tests
    // that follow.
    DialogAPNG::remembered() = ApngOptions();
}

TEST_F(ExportSaveDialogsTest, TypedFrameRatesAreClampedAlike)
{
    const struct {
        const char* typed;
        // Text that is no number, the empty text included, gives 8, not the 12 a new dialog starts
        // with. Numbers are clamped to 1 to 120, so 250 gives 120 and -3 gives 1.
        int fps;
    } cases[] = {{"abc", 8}, {"250", 120}, {"-3", 1}, {"0", 1}, {"17", 17}, {"120", 120}, {"", 8}};
    DialogAGIF gif;
    DialogAPNG apng;
    EXPECT_EQ(12, gif.getFps());
    EXPECT_EQ(12, apng.getFps());
    EXPECT_TRUE(gif.m_checkLoop->isChecked());
    for (QComboBox* box : {gif.m_comboFps, apng.m_comboFps}) {
        EXPECT_TRUE(box->isEditable());
        EXPECT_EQ(20, box->maxVisibleItems());
        EXPECT_EQ(12, box->count());
        EXPECT_EQ(QStringLiteral("60"), box->itemText(0));
        EXPECT_EQ(QStringLiteral("1"), box->itemText(11));
    }
    for (const auto& c : cases) {
        // In an editable box setCurrentText() replaces the typed text even when the list has no
        // such entry, so 17 or "abc" arrive as if typed.
        gif.m_comboFps->setCurrentText(QLatin1String(c.typed));
        apng.m_comboFps->setCurrentText(QLatin1String(c.typed));
        EXPECT_EQ(c.fps, gif.getFps()) << c.typed;
        EXPECT_EQ(c.fps, apng.getFps()) << c.typed;
    }
    gif.setFps(24);
    EXPECT_EQ(QStringLiteral("24"), gif.m_comboFps->currentText());
    apng.setFps(7);
    EXPECT_EQ(7, apng.getFps());
}

TEST_F(ExportSaveDialogsTest, ConversionAndOpeningChoices)
{
    DialogConvertGif convert;
    EXPECT_TRUE(convert.m_checkFit->isChecked());
    EXPECT_EQ(QStringLiteral("10"), convert.m_comboSeconds->currentText());
    EXPECT_TRUE(convert.m_comboSeconds->isEnabled());
    EXPECT_TRUE(convert.m_comboSeconds->isEditable());
    EXPECT_EQ(QString(), convert.m_labelSource->text());
    // The seconds can be set only while fitting is on, so the first click disables them and the
    // second enables them again.
    convert.m_checkFit->click();
    EXPECT_FALSE(convert.m_comboSeconds->isEnabled());
    convert.m_checkFit->click();
    EXPECT_TRUE(convert.m_comboSeconds->isEnabled());

    DialogOpenApng open;
    EXPECT_TRUE(open.m_radioConvert->isChecked());
    EXPECT_FALSE(open.m_radioCanvas->isChecked());
    EXPECT_EQ(QStringLiteral("Load as Canvas"), open.m_radioCanvas->text());
    open.m_radioCanvas->setChecked(true);
    EXPECT_FALSE(open.m_radioConvert->isChecked());
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
