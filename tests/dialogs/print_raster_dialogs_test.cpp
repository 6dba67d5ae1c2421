// test-program: own (makes its own Qt application object, one per process)
// "Print" with its preview and the page placement, printed into PDF files,
// and "Rasterize Option" with its area choice. The raster choices live for
// the whole process, so the first-use test runs first.
#include "_manga/engine/manga_canvas.h"
#include "_manga/document/comic_guide.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/rasterized_render.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "dialogs/dialog_print.h"
#include "dialogs/dialog_raster.h"
#include "dialogs/print_canvas.h"
#include "widgets/small_widgets.h"

#include "tests/support/answer_modal.h"
#include "tests/support/reference_image.h"
#include "tests/support/window_test_main.h"
#include "tests/widgets/main_window_canvas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// An opaque blue that differs from the white paper and both checkerboard greys, so one pixel tells
// what was drawn there.
constexpr uint32_t kInk = 0xFF2050A0u;

// A PDF printer of 8 x 11 inches at 600 dpi without margins: a page of
// 4800 x 6600 device pixels.
std::unique_ptr<QPrinter> pdfPrinter(const QString& path)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::PrinterResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setResolution(600);
    // With zero margins the printable area is the whole sheet, which keeps the expected placements
    // free of printer borders.
    printer->setPageLayout(QPageLayout(QPageSize(QSizeF(8, 11), QPageSize::Inch), QPageLayout::Portrait,
                                       QMarginsF(0, 0, 0, 0)));
    printer->setOutputFileName(path);
    return printer;
}

class PrintDialogTest : public ::testing::Test
{
protected:
    // A 2100 x 2970 document at 300 dpi in one colour.
    void SetUp() override
    {
        canvas = openPlacedMainCanvas(2100, 2970);
        // At 300 dpi the document measures 7 x 9.9 inches, smaller than the 8 x 11 inch page, so
        // its true size and the fitted size give different results.
        doc()->SetDpi(300);
        doc()->GetLayer(0)->m_image32.FillRect(0, 0, 2100, 2970, vask::TPixel32{kInk});
        // The colour is written straight into the layer's image, so the layer is updated
        // afterwards.
        doc()->GetLayer(0)->UpdateAll();
    }
    void TearDown() override { closeMainCanvases(); }

    vask::CMangaDoc* doc() const { return canvas->mangaCanvas()->GetDoc(); }

    // Set anew by each SetUp() and not deleted here; TearDown() closes the canvases, after which
    // the pointer must not be used.
    WidgetCanvas* canvas = nullptr;
    // Removed with its contents when the fixture is destroyed, so the PDF files do not pile up.
    QTemporaryDir dir;
};

// The two greys of the checkerboard behind the paper; either may lie at a given point.
bool isChecker(QRgb pixel)
{
    return pixel == 0xFFE0E0E0u || pixel == 0xFFF0F0F0u;
}

// grab() renders the widget into a pixmap, so the dialog need not be shown.
QImage previewShot(DialogPrint& dialog)
{
    return dialog.m_preview->grab().toImage();
}

TEST_F(PrintDialogTest, OpensFittedAndTheZoomFollowsTheMode)
{
    DialogPrint dialog(QRect(0, 0, 4800, 6600), 600);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print"));
    EXPECT_EQ(dialog.m_mode->currentText(), QStringLiteral("Print to Fit Paper"));
    EXPECT_EQ(dialog.m_zoom->currentText(), QStringLiteral("100"));
    // The zoom has no effect while the picture is fitted to the paper (mode 0), so its box can be
    // used only in mode 1.
    EXPECT_FALSE(dialog.m_zoom->isEnabled());
    dialog.m_mode->setCurrentIndex(1);
    EXPECT_TRUE(dialog.m_zoom->isEnabled());
    dialog.m_mode->setCurrentIndex(0);
    EXPECT_FALSE(dialog.m_zoom->isEnabled());
}

// The paper of 4800 x 6600 is 181 x 250 at (35, 0), outlined; the fitted
// document 176 x 250 at (37, 0); at zoom 100 the document is 158 x 223
// centred; a zoom that is no positive number draws only the paper.
TEST_F(PrintDialogTest, PreviewPaperAndPicture)
{
    DialogPrint dialog(QRect(0, 0, 4800, 6600), 600);
    QImage shot = previewShot(dialog);
    ASSERT_EQ(shot.size(), QSize(250, 250));
    compareWithReference(shot, "tests/dialogs/reference", QStringLiteral("print_preview_fit"), 0);
    EXPECT_TRUE(isChecker(shot.pixel(34, 100))) << "the checkerboard left of the paper";
    EXPECT_TRUE(isChecker(shot.pixel(216, 100))) << "and right of it";
    EXPECT_EQ(qRed(shot.pixel(35, 100)), 127) << "the outline, black at half over white";
    EXPECT_EQ(qRed(shot.pixel(215, 100)), 127);
    EXPECT_EQ(shot.pixel(36, 100), 0xFFFFFFFFu) << "paper beside the fitted picture";
    EXPECT_EQ(shot.pixel(37, 100), kInk);
    EXPECT_EQ(shot.pixel(212, 100), kInk);
    EXPECT_EQ(shot.pixel(213, 100), 0xFFFFFFFFu);

    dialog.m_mode->setCurrentIndex(1);
    shot = previewShot(dialog);
    // The 7 inch width on 8 inch paper takes 181 * 7 / 8 = 158 pixels, and 158 * 2970 / 2100 gives
    // the height of 223. The picture therefore covers columns 46 to 203.
    EXPECT_EQ(shot.pixel(46, 125), kInk) << "125 - 158 / 2";
    EXPECT_EQ(shot.pixel(45, 125), 0xFFFFFFFFu);
    EXPECT_EQ(shot.pixel(203, 125), kInk);
    EXPECT_EQ(shot.pixel(204, 125), 0xFFFFFFFFu);
    EXPECT_EQ(shot.pixel(125, 14), kInk) << "125 - 223 / 2";
    EXPECT_EQ(shot.pixel(125, 13), 0xFFFFFFFFu);

    for (const char* zoom : {"abc", "-5", "0"}) {
        dialog.m_zoom->setEditText(QLatin1String(zoom));
        // The middle of the preview would be ink if any picture were drawn, so white proves that
        // only the paper is there.
        EXPECT_EQ(previewShot(dialog).pixel(125, 125), 0xFFFFFFFFu) << zoom;
    }
    // Magnified beyond the preview: cut at its border.
    dialog.m_zoom->setEditText(QStringLiteral("4000"));
    shot = previewShot(dialog);
    EXPECT_EQ(shot.pixel(125, 125), kInk);
    // This point lies left of the paper, which starts at 35: the enlarged picture is cut by the
    // preview's edge and not by the sheet.
    EXPECT_EQ(shot.pixel(1, 1), kInk);
}

TEST_F(PrintDialogTest, PlacementOnThePage)
{
    const auto printer = pdfPrinter(dir.filePath(QStringLiteral("place.pdf")));
    const struct {
        int mode;
        int zoom;
        // At zoom 100 the width is 2100 / 300 * 600 = 4200 and the left edge (4800 - 4200) / 2 =
        // 300. Fitted, the height fills 6600 and the width is 6600 * 2100 / 2970, cut to 4666.
        // Mode 0 ignores the zoom, even 0; mode 1 gives an empty rectangle for zero or less.
        QRect target;
    } cases[] = {
        {1, 100, QRect(300, 330, 4200, 5940)}, {1, 50, QRect(1350, 1815, 2100, 2970)},
        {0, 100, QRect(67, 0, 4666, 6600)},    {0, 0, QRect(67, 0, 4666, 6600)},
        {1, 0, QRect()},                       {1, -5, QRect()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrintTargetRect(*printer, QSize(2100, 2970), 300, c.mode, c.zoom), c.target)
            << c.mode << " " << c.zoom;
    }
    // The document's resolution divides its size, so 0 has no usable placement and gives an empty
    // rectangle.
    EXPECT_EQ(PrintTargetRect(*printer, QSize(2100, 2970), 0, 1, 100), QRect()) << "no resolution";
}

// The runner prints the picture only after OK, and nothing of it for a zoom
// that is no number.
TEST_F(PrintDialogTest, PrintsIntoTheGivenPrinter)
{
    const struct {
        const char* name;
        int mode;
        const char* zoom;
        bool accept;
        // A file appears once printing has started, even for "abc", where the page stays empty.
        // Cancelling must not start the print job, so no file is created.
        bool file;
        bool picture;
    } cases[] = {
        {"fit", 0, "100", true, true, true},
        {"zoom", 1, "50", true, true, true},
        {"text", 1, "abc", true, true, false},
        {"cancel", 0, "100", false, false, false},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QLatin1String(c.name) + QStringLiteral(".pdf"));
        const auto printer = pdfPrinter(path);
        // Prepared before PrintCanvasOn(), which opens the dialog and waits for it. The reference
        // to c stays valid because the call ends within the same pass of the loop.
        answerModal<DialogPrint>([&c](DialogPrint* dialog) {
            dialog->m_mode->setCurrentIndex(c.mode);
            dialog->m_zoom->setEditText(QLatin1String(c.zoom));
            c.accept ? dialog->accept() : dialog->reject();
        });
        PrintCanvasOn(*printer, canvas);
        QFile pdf(path);
        EXPECT_EQ(pdf.open(QIODevice::ReadOnly), c.file) << c.name;
        // PDF marks an embedded picture with this entry. After a cancel the file could not be
        // opened, readAll() returns nothing and the check gives false.
        EXPECT_EQ(pdf.readAll().contains("/Subtype /Image"), c.picture) << c.name;
    }
}

// ---- rasterize ----

class RasterDialogTest : public PrintDialogTest
{
protected:
    // Replaces the base SetUp() without calling it, so there is a small canvas and no ink; the
    // base TearDown() still closes it. A visible guide without a spread is the state that offers
    // all four areas.
    void SetUp() override
    {
        canvas = openPlacedMainCanvas(200, 150);
        guide().m_visible = 1;
        guide().m_spread = 0;
    }
    vask::TComicGuide& guide() const { return doc()->GetComicGuide(); }
};

// The first checks expect untouched defaults, which hold only while nothing in the process has
// changed the remembered choices.
TEST_F(RasterDialogTest, FirstUseAndTheAreaChoice)
{
    DialogRaster dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Rasterize Option"));
    WidgetRasterOption* panel = dialog.m_options;
    EXPECT_EQ(panel->m_output->currentText(), QStringLiteral("Color"));
    EXPECT_EQ(panel->m_output->count(), 3);
    EXPECT_FALSE(panel->m_force->isChecked());
    EXPECT_FALSE(panel->m_excludeText->isChecked());
    EXPECT_FALSE(panel->m_noHalftone->isChecked());

    panel->setDocument(doc());
    ASSERT_EQ(panel->m_area->count(), 4);
    EXPECT_EQ(panel->m_area->itemText(0), QStringLiteral("Canvas"));
    EXPECT_EQ(panel->m_area->itemText(1), QStringLiteral("Extended to Tombo"));
    EXPECT_EQ(panel->m_area->itemText(2), QStringLiteral("Finish Line"));
    EXPECT_EQ(panel->m_area->itemText(3), QStringLiteral("Safe Line"));
    EXPECT_TRUE(panel->m_area->isEnabled());

    panel->m_output->setCurrentIndex(2);
    panel->m_area->setCurrentIndex(3);
    panel->m_force->setChecked(true);
    vask::TRasterizeRequest request;
    panel->getOptions(request);
    EXPECT_EQ(request.m_outputMode, vask::TRasterizeRequest::kOutputMono);
    // The index in the area list is passed on as the margin mode: "Safe Line" at 3 gives 3.
    EXPECT_EQ(request.m_marginMode, 3);
    EXPECT_EQ(request.m_option1, 1);
    EXPECT_EQ(request.m_option2, 0);
    EXPECT_EQ(request.m_option3, 0);

    // "Safe Line" kept from a completed run; a spread offers two items and
    // starts at "Canvas".
    WidgetRasterOption::remembered() = panel->choices();
    guide().m_spread = 1;
    WidgetRasterOption next;
    next.setDocument(doc());
    EXPECT_EQ(next.m_output->currentIndex(), 2);
    EXPECT_EQ(next.m_area->count(), 2);
    EXPECT_EQ(next.m_area->currentText(), QStringLiteral("Canvas"));
    // The remembered 3 does not fit a list of two items, so it is reset in the shared choices as
    // well and not just in this panel. The output choice is kept.
    EXPECT_EQ(WidgetRasterOption::remembered().area, 0);
    WidgetRasterOption::remembered() = RasterChoices();
}

// A selection or a hidden guide fixes the area at "Canvas".
TEST_F(RasterDialogTest, SelectionOrHiddenGuideFixesTheCanvasArea)
{
    for (const bool selection : {true, false}) {
        // A remembered "Finish Line" makes the reset visible; starting from 0, the checks below
        // would pass without it.
        WidgetRasterOption::remembered().area = 2;
        if (selection)
            doc()->GetCurrentSelectMask()->GetMask().FillRect(10, 10, 20, 20, vask::TPixel8{255});
        else
            guide().m_visible = 0;
        WidgetRasterOption panel;
        panel.setDocument(doc());
        EXPECT_FALSE(panel.m_area->isEnabled()) << selection;
        EXPECT_EQ(panel.m_area->currentText(), QStringLiteral("Canvas")) << selection;
        EXPECT_EQ(WidgetRasterOption::remembered().area, 0) << selection;
        vask::TRasterizeRequest request;
        panel.getOptions(request);
        EXPECT_EQ(request.m_marginMode, 0) << selection;
        // Clears the mask over the whole 200 x 150 canvas, so that in the second pass the hidden
        // guide is the only cause.
        doc()->GetCurrentSelectMask()->GetMask().FillRect(0, 0, 200, 150, vask::TPixel8{0});
    }
    WidgetRasterOption panel;
    // Without a document nothing restricts the choice: all four areas are offered and enabled,
    // although the guide of the open document is still hidden.
    panel.setDocument(nullptr);
    EXPECT_EQ(panel.m_area->count(), 4);
    EXPECT_TRUE(panel.m_area->isEnabled());
    // The choices are shared by the whole process, so the defaults are restored at the end.
    WidgetRasterOption::remembered() = RasterChoices();
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
