// test-program: own (makes its own Qt application object, one per process)
// "Print" with its preview and the page placement, printed into PDF files,
// File > Print into a PDF file without a printer, and "Rasterize Option"
// with its area choice. The raster choices live for
// the whole process, so the first-use test runs first.
#include "_manga/engine/manga_canvas.h"
#include "_manga/document/comic_guide.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/rasterized_render.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "canvas_dialogs/dialog_print.h"
#include "dialogs/dialog_raster.h"
#include "canvas_dialogs/print_canvas.h"
#include "text/text_tables.h"
#include "controls/small_widgets.h"

#include "tests/canvas_window/main_window_canvas.h"
#include "tests/support/answer_modal.h"
#include "tests/support/pdf_contents.h"
#include "tests/support/reference_image.h"
#include "tests/support/window_test_main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr uint32_t kInk = 0xFF2050A0u;

// A PDF printer of 8 x 11 inches at 600 dpi without margins: a page of
// 4800 x 6600 device pixels.
std::unique_ptr<QPrinter> pdfPrinter(const QString& path)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::PrinterResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setResolution(600);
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
        doc()->SetDpi(300);
        doc()->GetLayer(0)->m_image32.FillRect(0, 0, 2100, 2970, vask::TPixel32{kInk});
        doc()->GetLayer(0)->UpdateAll();
    }
    void TearDown() override { closeMainCanvases(); }

    vask::CMangaDoc* doc() const { return canvas->mangaCanvas()->GetDoc(); }

    WidgetCanvas* canvas = nullptr;
    QTemporaryDir dir;
};

bool isChecker(QRgb pixel)
{
    return pixel == 0xFFE0E0E0u || pixel == 0xFFF0F0F0u;
}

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
    compareWithReference(shot, "tests/canvas_dialogs/reference", QStringLiteral("print_preview_fit"), 0);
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
    EXPECT_EQ(shot.pixel(46, 125), kInk) << "125 - 158 / 2";
    EXPECT_EQ(shot.pixel(45, 125), 0xFFFFFFFFu);
    EXPECT_EQ(shot.pixel(203, 125), kInk);
    EXPECT_EQ(shot.pixel(204, 125), 0xFFFFFFFFu);
    EXPECT_EQ(shot.pixel(125, 14), kInk) << "125 - 223 / 2";
    EXPECT_EQ(shot.pixel(125, 13), 0xFFFFFFFFu);

    for (const char* zoom : {"abc", "-5", "0"}) {
        dialog.m_zoom->setEditText(QLatin1String(zoom));
        EXPECT_EQ(previewShot(dialog).pixel(125, 125), 0xFFFFFFFFu) << zoom;
    }
    // Magnified beyond the preview: cut at its border.
    dialog.m_zoom->setEditText(QStringLiteral("4000"));
    shot = previewShot(dialog);
    EXPECT_EQ(shot.pixel(125, 125), kInk);
    EXPECT_EQ(shot.pixel(1, 1), kInk);
}

TEST_F(PrintDialogTest, PlacementOnThePage)
{
    const auto printer = pdfPrinter(dir.filePath(QStringLiteral("place.pdf")));
    const TPrintPage page = PrintPageOf(*printer);
    EXPECT_EQ(page.paper, QSize(4800, 6600));
    EXPECT_EQ(page.printable, QRect(0, 0, 4800, 6600));
    EXPECT_EQ(page.dpi, 600);
    // Half an inch of margin left and right, a quarter at the top and bottom.
    const TPrintPage margins{QSize(4800, 6600), QRect(300, 150, 4200, 6300), 600};
    const struct {
        const TPrintPage& page;
        int mode;
        int zoom;
        QRect target;
    } cases[] = {
        {page, 1, 100, QRect(300, 330, 4200, 5940)},    {page, 1, 50, QRect(1350, 1815, 2100, 2970)},
        {page, 0, 100, QRect(67, 0, 4666, 6600)},       {page, 0, 0, QRect(67, 0, 4666, 6600)},
        {page, 1, 0, QRect()},                          {page, 1, -5, QRect()},
        {margins, 1, 100, QRect(0, 180, 4200, 5940)},   {margins, 1, 50, QRect(1050, 1665, 2100, 2970)},
        {margins, 0, 100, QRect(0, 180, 4200, 5940)},   {margins, 1, 200, QRect(-2100, -2790, 8400, 11880)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrintTargetRect(c.page, QSize(2100, 2970), 300, c.mode, c.zoom), c.target)
            << c.page.printable.x() << " " << c.mode << " " << c.zoom;
    }
    EXPECT_EQ(PrintTargetRect(page, QSize(2100, 2970), 0, 1, 100), QRect()) << "no resolution";

    // The printable area of a printer with margins, from the paper's corner.
    printer->setPageLayout(QPageLayout(QPageSize(QSizeF(8, 11), QPageSize::Inch), QPageLayout::Portrait,
                                       QMarginsF(0.5, 0.25, 0.5, 0.25), QPageLayout::Inch));
    EXPECT_EQ(PrintPageOf(*printer).printable, margins.printable);
    EXPECT_EQ(PrintPageOf(*printer).paper, margins.paper);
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
        answerModal<DialogPrint>([&c](DialogPrint* dialog) {
            dialog->m_mode->setCurrentIndex(c.mode);
            dialog->m_zoom->setEditText(QLatin1String(c.zoom));
            c.accept ? dialog->accept() : dialog->reject();
        });
        PrintCanvasOn(*printer, canvas);
        QFile pdf(path);
        EXPECT_EQ(pdf.open(QIODevice::ReadOnly), c.file) << c.name;
        EXPECT_EQ(pdf.readAll().contains("/Subtype /Image"), c.picture) << c.name;
    }
}

// The printed page holds the document's own pixels: no JPEG, the Flate
// stream decodes to the composite exactly.
TEST_F(PrintDialogTest, ThePrintedPictureKeepsEveryPixel)
{
    canvas = openPlacedMainCanvas(60, 40);
    doc()->SetDpi(600);
    vask::CImageTile32& pixels = doc()->GetLayer(0)->m_image32;
    QByteArray expected;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x) {
            // Black line art on white, beside a band of colour ink.
            const uint32_t v = x < 30 ? ((x + y) % 3 == 0 ? 0xFF000000u : 0xFFFFFFFFu)
                                      : 0xFF000000u | (0x0305F1u * static_cast<uint32_t>(x * 40 + y));
            pixels.SetPixel(x, y, vask::TPixel32{v});
            expected.append(char(v >> 16)).append(char(v >> 8)).append(char(v));
        }
    }
    doc()->GetLayer(0)->UpdateAll();
    const QString path = dir.filePath(QStringLiteral("exact.pdf"));
    const auto printer = pdfPrinter(path);
    answerModal<DialogPrint>([](DialogPrint* dialog) {
        dialog->m_mode->setCurrentIndex(1);
        dialog->accept();
    });
    PrintCanvasOn(*printer, canvas);
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_FALSE(bytes.contains("/DCTDecode"));
    const vask::TPdfContents contents = vask::ReadPdfContents(bytes.toStdString());
    ASSERT_EQ(contents.images.size(), 1u);
    const vask::TPdfImage& image = contents.images[0];
    EXPECT_EQ(image.width, 60);
    EXPECT_EQ(image.height, 40);
    EXPECT_EQ(image.colorSpace, "DeviceRGB");
    EXPECT_EQ(image.filter, "FlateDecode");
    EXPECT_TRUE(QByteArray(reinterpret_cast<const char*>(image.samples.data()), int(image.samples.size())) == expected);
}

// ---- printing into a PDF file where no printer is installed ----

// The page boxes ("0 0 504 712.8") and the pixel sizes ("2100x2970") of a
// PDF file's pages and images.
struct TPdfSummary {
    QStringList pages;
    QStringList images;
};

TPdfSummary pdfSummary(const QString& path)
{
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const vask::TPdfContents contents = vask::ReadPdfContents(bytes.toStdString());
    TPdfSummary summary;
    for (const std::vector<double>& page : contents.pages) {
        QStringList numbers;
        for (double number : page)
            numbers.append(QString::number(number));
        summary.pages.append(numbers.join(QLatin1Char(' ')));
    }
    for (const vask::TPdfImage& image : contents.images)
        summary.images.append(QString::number(image.width) + QLatin1Char('x') + QString::number(image.height));
    return summary;
}

class PrintToPdfTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QPrinterInfo::availablePrinters().isEmpty())
            GTEST_SKIP() << "this machine has a printer";
        theWindowHost()->setSaveFolder(dir.path());
        theWindowHost()->settingsStore()->remove(QStringLiteral("main/printFolder"));
    }
    void TearDown() override { closeMainCanvases(); }

    // Runs File > Print on the canvas, typing the path into the file dialog
    // (cancelling it for an empty path); the folder the dialog opened in.
    // The dialog's title and the name it proposed go to m_title and m_proposed.
    QString printTo(WidgetCanvas* canvas, const QString& path)
    {
        QString opened;
        DialogAnswer<QFileDialog> fileDialog([this, &opened, path](QFileDialog* dialog) {
            opened = dialog->directory().absolutePath();
            m_title = dialog->windowTitle();
            QLineEdit* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            m_proposed = name->text();
            if (path.isEmpty()) {
                dialog->reject();
                return;
            }
            name->setText(path);
            static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
        });
        PrintCanvas(theWindowHost()->hostWidget(), canvas);
        EXPECT_TRUE(fileDialog.m_shown);
        return opened;
    }

    QTemporaryDir dir;
    QString m_title;
    QString m_proposed;
};

// One page of the document's exact size at its resolution (72 points an
// inch), however small, holding the picture at its own pixels; the dialog
// says that no printer is installed, proposes the document's name and
// remembers its folder.
TEST_F(PrintToPdfTest, OnePageOfTheDocumentSizeInTheChosenFile)
{
    const struct {
        int width;
        int height;
        int dpi;
        const char* page;
    } cases[] = {
        {2100, 2970, 300, "0 0 504 712.8"},
        {600, 300, 150, "0 0 288 144"},
        {350, 350, 350, "0 0 72 72"},
        {100, 37, 600, "0 0 12 4.44"},
        {4, 4, 600, "0 0 0.48 0.48"},
    };
    QString folder = QFileInfo(dir.path()).absoluteFilePath();
    for (const auto& c : cases) {
        WidgetCanvas* canvas = openPlacedMainCanvas(c.width, c.height);
        canvas->mangaCanvas()->GetDoc()->SetDpi(c.dpi);
        canvas->mangaCanvas()->GetDoc()->SetName(u"/elsewhere/page one.kzp");
        const QString size = QString::number(c.width) + QLatin1Char('x') + QString::number(c.height);
        const QString path = dir.filePath(size + QStringLiteral("/print.pdf"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        DialogAnswer<DialogPrint> print([](DialogPrint* dialog) { dialog->reject(); });
        MessageBoxesAnswered boxes;
        EXPECT_EQ(printTo(canvas, path).toStdString(), folder.toStdString()) << c.page;
        EXPECT_EQ(m_title, textPrint(4));
        EXPECT_EQ(m_proposed, QStringLiteral("page one")) << "the filter adds \".pdf\"";
        EXPECT_FALSE(print.m_shown) << c.page;
        EXPECT_TRUE(boxes.m_texts.isEmpty()) << c.page;
        const TPdfSummary pdf = pdfSummary(path);
        EXPECT_EQ(pdf.pages.join(QLatin1Char('|')).toStdString(), c.page);
        EXPECT_EQ(pdf.images.join(QLatin1Char('|')), size) << c.page;
        folder = QFileInfo(path).absolutePath();
    }
    EXPECT_EQ(textPrint(4), QStringLiteral("Print to a PDF File (no printer is installed)"));
}

// A remembered folder whose name has a dot is opened as it is, not as the
// folder of a file of that name without its "extension".
TEST_F(PrintToPdfTest, AFolderWithADotInItsNameIsOpenedAgain)
{
    WidgetCanvas* canvas = openPlacedMainCanvas(40, 30);
    const QString folder = QFileInfo(dir.filePath(QStringLiteral("pages.v2"))).absoluteFilePath();
    ASSERT_TRUE(QDir().mkpath(folder));
    MessageBoxesAnswered boxes;
    printTo(canvas, folder + QStringLiteral("/print.pdf"));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/print.pdf")));
    EXPECT_EQ(printTo(canvas, QString()).toStdString(), folder.toStdString());
    theWindowHost()->setSaveFolder(folder);
    theWindowHost()->settingsStore()->remove(QStringLiteral("main/printFolder"));
    EXPECT_EQ(printTo(canvas, QString()).toStdString(), folder.toStdString());
    EXPECT_TRUE(boxes.m_texts.isEmpty());
}

// Cancelling writes nothing; a file that cannot be written is reported and
// leaves no file and the remembered folder as it was.
TEST_F(PrintToPdfTest, CancelWritesNothingAndAFailedWriteIsReported)
{
    WidgetCanvas* canvas = openPlacedMainCanvas(40, 30);
    {
        MessageBoxesAnswered boxes;
        printTo(canvas, QString());
        EXPECT_TRUE(boxes.m_texts.isEmpty());
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }
    // A folder that cannot be made: its parent is a file.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = dir.filePath(QStringLiteral("file/print.pdf"));
    MessageBoxesAnswered boxes;
    printTo(canvas, path);
    EXPECT_EQ(boxes.m_texts, QStringList{textFile(3)});
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"file"});
    MessageBoxesAnswered none;
    EXPECT_EQ(printTo(canvas, QString()), QFileInfo(dir.path()).absoluteFilePath());
}

// ---- rasterize ----

class RasterDialogTest : public PrintDialogTest
{
protected:
    void SetUp() override
    {
        canvas = openPlacedMainCanvas(200, 150);
        guide().m_visible = 1;
        guide().m_spread = 0;
    }
    vask::TComicGuide& guide() const { return doc()->GetComicGuide(); }
};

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
    EXPECT_EQ(WidgetRasterOption::remembered().area, 0);
    WidgetRasterOption::remembered() = RasterChoices();
}

// A selection or a hidden guide fixes the area at "Canvas".
TEST_F(RasterDialogTest, SelectionOrHiddenGuideFixesTheCanvasArea)
{
    for (const bool selection : {true, false}) {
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
        doc()->GetCurrentSelectMask()->GetMask().FillRect(0, 0, 200, 150, vask::TPixel8{0});
    }
    WidgetRasterOption panel;
    panel.setDocument(nullptr);
    EXPECT_EQ(panel.m_area->count(), 4);
    EXPECT_TRUE(panel.m_area->isEnabled());
    WidgetRasterOption::remembered() = RasterChoices();
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
