#include "canvas_dialogs/print_canvas.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/core/file.h"
#include "_manga/core/maths.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/rect.h"
#include "_manga/document/layer_compositor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/tool/edit_frame.h"
#include "canvas_dialogs/dialog_print.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "controls/file_dialog.h"
#include "canvas_window/widget_canvas.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int kPrintTitle = 0;
constexpr int kFileSaveFailed = 3;

// The printer's whole paper in device pixels.
QSize pagePixels(const QPrinter& printer)
{
    return printer.pageLayout().fullRectPixels(printer.resolution()).size();
}

// The flat composite as printing takes it: an opaque background, white
// for a transparent one. Null when the memory cannot be had.
QImage renderForPrint(vask::CMangaDoc& doc)
{
    vask::CImage32 image;
    if (!image.Resize(doc.GetWidth(), doc.GetHeight()))
        return QImage();
    vask::TRenderParam param;
    param.m_activeLayerOnly = doc.IsShowActiveLayerOnly() ? 1 : 0;
    param.SetBackgroundOr(doc, 0xFFFFFFFFu);
    {
        vask::CWaitCursorScope wait;
        doc.GetCompositor()->RenderImage32(image, &param, nullptr);
    }
    QImage picture(image.GetWidth(), image.GetHeight(), QImage::Format_ARGB32);
    if (!picture.isNull())
        vask::ImageToQImage(image, picture, doc.GetDpi());
    return picture;
}

// The picture as a PDF file of one page of its size at the resolution,
// written first into a scratch file and then put in place whole.
bool writePdf(const QString& path, const QImage& picture, int dpi)
{
    const QTemporaryDir scratch;
    if (!scratch.isValid() || dpi <= 0)
        return false;
    const QString draft = scratch.filePath(QStringLiteral("print.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(draft);
        printer.setResolution(dpi);
        printer.setFullPage(true);
        const QPageSize size(QSizeF(double(picture.width()) / dpi, double(picture.height()) / dpi), QPageSize::Inch,
                             QString(), QPageSize::ExactMatch);
        if (!printer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF())))
            return false;
        if (!PrintPicture(printer, picture, PrintTargetRect(printer, picture.size(), dpi, 0, 100)))
            return false;
    }
    QFile written(draft);
    QSaveFile target(path);
    if (!written.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly))
        return false;
    // Qt's PDF writer drops a failure of its last writes (a full disk): a
    // whole file ends with the end-of-file mark.
    const QByteArray bytes = written.readAll();
    return bytes.trimmed().endsWith("%%EOF") && target.write(bytes) == bytes.size() && vask::CommitSaveFile(target);
}

} // namespace

QRect PrintTargetRect(const QPrinter& printer, const QSize& picture, int docDpi, int mode, int zoom)
{
    const QSize page = pagePixels(printer);
    if (mode == 0) {
        vask::TRect fitted;
        vask::FitAspectSize(page.width(), page.height(), picture.width(), picture.height(), fitted);
        return QRect(page.width() / 2 - fitted.w / 2, page.height() / 2 - fitted.h / 2, fitted.w, fitted.h);
    }
    if (zoom <= 0 || docDpi <= 0)
        return QRect();
    const double scale = (double(printer.resolution()) / docDpi) * (zoom / 100.0);
    const double w = picture.width() * scale;
    const double h = picture.height() * scale;
    const QRect target(page.width() / 2 - vask::TruncToInt32(w * 0.5), page.height() / 2 - vask::TruncToInt32(h * 0.5),
                       vask::TruncToInt32(w), vask::TruncToInt32(h));
    return target.isValid() ? target : QRect();
}

bool PrintPicture(QPrinter& printer, const QImage& picture, const QRect& target)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    if (!target.isEmpty())
        painter.drawImage(target, picture, picture.rect());
    painter.end();
    return true;
}

void PrintCanvasOn(QPrinter& printer, WidgetCanvas* canvas)
{
    vask::CMangaDoc& doc = *canvas->mangaCanvas()->GetDoc();
    const QImage picture = renderForPrint(doc);
    if (picture.isNull())
        return;
    const QSize page = pagePixels(printer);
    std::unique_ptr<DialogPrint> dialog(
        new DialogPrint(QRect(0, 0, page.width(), page.height()), printer.resolution(), nullptr));
    if (dialog->exec() != QDialog::Accepted)
        return;
    const QRect target =
        PrintTargetRect(printer, picture.size(), doc.GetDpi(), dialog->m_mode->currentIndex(), dialog->getZoom());
    PrintPicture(printer, picture, target);
}

void PrintCanvasToPdf(QWidget* parent, WidgetCanvas* canvas)
{
    CWindowHost* window = windowHost();
    const QString folder = window != nullptr ? window->printFolder() : vask::GetDesktopFolder();
    const QString path =
        FileDialog::getSaveFileName(parent, textPrint(kPrintTitle), folder, QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    vask::CMangaDoc& doc = *canvas->mangaCanvas()->GetDoc();
    const QImage picture = renderForPrint(doc);
    bool written = false;
    {
        vask::CWaitCursorScope wait;
        written = !picture.isNull() && writePdf(path, picture, doc.GetDpi());
    }
    if (!written) {
        QMessageBox::warning(parent, QString(), textFile(kFileSaveFailed), QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }
    if (window != nullptr)
        window->setPrintFolder(QFileInfo(path).absolutePath());
}

void PrintCanvas(QWidget* parent, WidgetCanvas* canvas)
{
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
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
