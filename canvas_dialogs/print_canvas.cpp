/*
 * PrintCanvas picks a printer and passes control to PrintCanvasOn, or to PrintCanvasToPdf when
 * there is none. Both ask the user first, so cancelling leaves a transform in progress alone, and
 * both apply transforms before renderForPrint flattens the layers. The printer path then converts
 * the image for Qt and places it with PrintPageOf and PrintTargetRect, which only compute
 * geometry; the PDF path hands the pixels and the document's resolution to the writer.
 */
#include "canvas_dialogs/print_canvas.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/core/maths.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/rect.h"
#include "_manga/document/layer_compositor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/format/pdf_writer.h"
#include "_manga/core/text_encoding.h"
#include "_manga/image/image.h"
#include "_manga/tool/edit_frame.h"
#include "canvas_dialogs/dialog_print.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "controls/file_dialog.h"
#include "canvas_window/widget_canvas.h"

#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

namespace {

// Indices into two separate text tables: the first two go to textPrint, the last one to textFile.
constexpr int kPrintToPdfTitle = 4;
constexpr int kPrintFailed = 5;
constexpr int kFileSaveFailed = 3;

// The flat composite as printing takes it: an opaque background, white
// for a transparent one. False when the memory cannot be had.
bool renderForPrint(vask::CMangaDoc& doc, vask::CImage32& image)
{
    if (!image.Resize(doc.GetWidth(), doc.GetHeight()))
        return false;
    vask::TRenderParam param;
    // The document's active-layer-only switch carries over into the print.
    param.m_activeLayerOnly = doc.IsShowActiveLayerOnly() ? 1 : 0;
    param.SetBackgroundOr(doc, 0xFFFFFFFFu);
    vask::CWaitCursorScope wait;
    doc.GetCompositor()->RenderImage32(image, &param, nullptr);
    return true;
}

} // namespace

TPrintPage PrintPageOf(const QPrinter& printer)
{
    const int dpi = printer.resolution();
    const QPageLayout layout = printer.pageLayout();
    const QRect paper = layout.fullRectPixels(dpi);
    const QRect printable = layout.paintRectPixels(dpi);
    // Cutting the printable part to the paper keeps the centring done later from using space
    // outside it.
    return TPrintPage{paper.size(), printable.intersected(paper), dpi};
}

QRect PrintTargetRect(const TPrintPage& page, const QSize& picture, int docDpi, int mode, int zoom)
{
    const QSize area = page.printable.size();
    // Zoom and both resolutions play no part in this mode.
    if (mode == 0) {
        vask::TRect fitted;
        vask::FitAspectSize(area.width(), area.height(), picture.width(), picture.height(), fitted);
        return QRect(area.width() / 2 - fitted.w / 2, area.height() / 2 - fitted.h / 2, fitted.w, fitted.h);
    }
    // Besides refusing a zoom that would give no size, this keeps the division below from meeting
    // a zero resolution.
    if (zoom <= 0 || docDpi <= 0)
        return QRect();
    // A 600 dpi printer, a 300 dpi document and zoom 50 give 2 x 0.5 = 1. A 1000 x 500 picture in
    // a 4000 x 6000 area then lands at (1500, 2750) in its own size.
    const double scale = (double(page.dpi) / docDpi) * (zoom / 100.0);
    const double w = picture.width() * scale;
    const double h = picture.height() * scale;
    // A picture larger than the area gets a negative corner and overhangs evenly: 5000 wide in
    // 4000 starts at -500.
    const QRect target(area.width() / 2 - vask::TruncToInt32(w * 0.5), area.height() / 2 - vask::TruncToInt32(h * 0.5),
                       vask::TruncToInt32(w), vask::TruncToInt32(h));
    // Truncation can bring a side to 0, as for 1 pixel at scale 0.5; such a rectangle is invalid
    // and is returned as the plain empty one.
    return target.isValid() ? target : QRect();
}

bool PrintPicture(QPrinter& printer, const QImage& picture, const QRect& target)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Without it Qt's PDF output, which printing goes through, stores the
    // picture as a JPEG.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    if (!target.isEmpty())
        painter.drawImage(target, picture, picture.rect());
    painter.end();
    return true;
}

void PrintCanvasOn(QPrinter& printer, WidgetCanvas* canvas)
{
    // The painter's origin is the printable area's corner: the preview shows
    // that area, and the picture is placed in it.
    const TPrintPage page = PrintPageOf(printer);
    std::unique_ptr<DialogPrint> dialog(new DialogPrint(QRect(QPoint(0, 0), page.printable.size()), page.dpi, nullptr));
    if (dialog->exec() != QDialog::Accepted)
        return;
    canvas->applyDocumentTransforms();
    vask::CMangaDoc& doc = *canvas->mangaCanvas()->GetDoc();
    vask::CImage32 image;
    if (!renderForPrint(doc, image))
        return;
    QImage picture(image.GetWidth(), image.GetHeight(), QImage::Format_ARGB32);
    if (picture.isNull())
        return;
    vask::ImageToQImage(image, picture, doc.GetDpi());
    // The pixels are in the QImage by now, so printing need not hold two full-size copies.
    image.Free();
    // Mode and zoom are read after the dialog has closed; it lives until this function returns.
    const QRect target =
        PrintTargetRect(page, picture.size(), doc.GetDpi(), dialog->m_mode->currentIndex(), dialog->getZoom());
    if (!PrintPicture(printer, picture, target))
        QMessageBox::warning(canvas, QString(), textPrint(kPrintFailed), QMessageBox::Ok, QMessageBox::NoButton);
}

void PrintCanvasToPdf(QWidget* parent, WidgetCanvas* canvas)
{
    CWindowHost* window = windowHost();
    const QString folder = window != nullptr ? window->printFolder() : vask::GetDesktopFolder();
    vask::CMangaDoc& doc = *canvas->mangaCanvas()->GetDoc();
    const QString path = FileDialog::getSaveFileName(parent, textPrint(kPrintToPdfTitle),
                                                     WidgetCanvas::proposedName(folder, doc),
                                                     QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    canvas->applyDocumentTransforms();
    vask::CImage32 image;
    bool written = false;
    {
        vask::CWaitCursorScope wait;
        // A failed render skips the writer, and the inner block ends the wait cursor before a
        // warning can open.
        written = renderForPrint(doc, image) && vask::SavePdfImage(vask::FromQString(path), image, doc.GetDpi());
    }
    if (!written) {
        QMessageBox::warning(parent, QString(), textFile(kFileSaveFailed), QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }
    // Remembered only after a successful write, so a cancel or a failure keeps the earlier folder.
    if (window != nullptr)
        window->setPrintFolder(QFileInfo(path).absolutePath());
}

void PrintCanvas(QWidget* parent, WidgetCanvas* canvas)
{
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // A system can have printers but no default one; the first usable entry is taken then.
    if (info.isNull()) {
        for (const QPrinterInfo& available : QPrinterInfo::availablePrinters()) {
            if (!available.isNull()) {
                info = available;
                break;
            }
        }
    }
    if (info.isNull()) {
        PrintCanvasToPdf(parent, canvas);
        return;
    }
    QPrinter printer(info, QPrinter::PrinterResolution);
    PrintCanvasOn(printer, canvas);
}
