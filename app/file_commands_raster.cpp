// The two File commands with work of their own: rasterizing the current
// document into a new canvas window, and writing every animation frame as a
// numbered PNG file.
#include "app/main_window.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/timing.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/document/compositor_drivers.h"
#include "_manga/document/manga_anime.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/rasterized_render.h"
#include "_manga/image/image_tile.h"
#include "host/app_context.h"
#include "host/debug_log.h"
#include "dialogs/dialog_raster.h"
#include "text/text_tables.h"
#include "canvas_window/widget_canvas.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>

#include <memory>

namespace {

const int kToolFileExists = 93;
const int kToolTransparentBackground = 95;

// Moves the rendered result into the target canvas. Index 1 takes the 8-bit tiles, 2 the 1-bit
// tiles, and every other value, 0 included, the 32-bit tiles.
void resetFromRaster(WidgetCanvas* target, const vask::TRasterizeRequest& request, int outputIndex)
{
    if (outputIndex == 1)
        target->resetFromTile8(request.m_out8);
    else if (outputIndex == 2)
        target->resetFromTile1(request.m_out1);
    else
        target->resetFromTile32(request.m_out32);
}

// Asks the folder of the numbered files; "" when cancelled.
QString askSerialFolder()
{
    QFileDialog dialog(nullptr, QString(), QString(), QString());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    // An accepted dialog with nothing selected counts as cancelled, which also keeps first() from
    // being called on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

// Renders frame n with the background the export decided and writes it.
bool writeSerialFrame(vask::CMangaDoc& doc, const std::vector<int32_t>& frames, int32_t n, int32_t base,
                      bool keepTransparent, const QString& path)
{
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    auto tiles = std::make_unique<vask::CImageTile32>(0, 0);
    vask::RenderAnimationFrame(*tiles, doc, frames, n, base);
    // A document with its own background colour is flattened over that colour. With a checker
    // background the frame is flattened over white, unless the user chose to keep it transparent,
    // when the tiles stay as rendered.
    if (!doc.IsCheckerBG())
        FlattenTilesOver(*tiles, doc.GetBackgroundColor());
    else if (!keepTransparent)
        FlattenTilesOver(*tiles, 0xFFFFFFFFu);
    // The size is read after rendering, because the tiles start out at 0 by 0.
    QImage picture(tiles->m_width, tiles->m_height, QImage::Format_ARGB32);
    vask::TileImageToQImage(*tiles, picture, doc.GetDpi());
    // A QImage that could not be allocated is null; nothing is written then and the frame counts
    // as failed.
    const bool saved = !picture.isNull() && SaveImageReplacing(picture, path, "PNG", -1);
    vask::EndWaitCursor(cursor);
    return saved;
}

} // namespace

// Names count from 0 and are padded to at least three digits: frame 7 becomes 007.png, and frame
// 1000 becomes 1000.png because the width is only a minimum.
QStringList serialPngPaths(const QString& folder, int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths.append(folder + QLatin1Char('/') + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')) +
                     QStringLiteral(".png"));
    return paths;
}

void rasterizeToNewCanvas()
{
    MainWindow* window = mainWindow();
    WidgetCanvas* source = window != nullptr ? window->currentCanvas() : nullptr;
    if (source == nullptr)
        return;
    vask::CMangaDoc* doc = source->mangaCanvas()->GetDoc();
    std::unique_ptr<DialogRaster> dialog(new DialogRaster);
    dialog->m_options->setDocument(doc);
    if (dialog->exec() != QDialog::Accepted)
        return;
    // Done after the dialog, so that cancelling leaves the source document alone, and before the
    // render, which reads the same document.
    source->applyDocumentTransforms();
    const RasterChoices choices = dialog->m_options->choices();
    auto* target = new WidgetCanvas(window, nullptr);
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    // The request carries data both ways: getOptions fills in the dialog's options,
    // RenderRasterized renders from them, and resetFromRaster then reads the output tiles.
    auto request = std::make_unique<vask::TRasterizeRequest>();
    dialog->m_options->getOptions(*request);
    const int64_t t0 = vask::GetTimeMs();
    vask::RenderRasterized(source->mangaCanvas()->GetEdit(), *request);
    benchLog(QStringLiteral("Rasterize: ") + QString::number(vask::GetTimeMs() - t0) + QStringLiteral(" [ms]"));
    resetFromRaster(target, *request, choices.output);
    vask::CopyDocumentPrintSettings(source->mangaCanvas()->GetEdit(), target->mangaCanvas()->GetDoc());
    AppContext::instance()->addCanvasWindow(target, u"Untitled");
    vask::EndWaitCursor(cursor);
    // Remembered only after a completed run; a cancelled dialog returns earlier and keeps the
    // previous choices.
    WidgetRasterOption::remembered() = choices;
}

bool exportSerialPng()
{
    MainWindow* window = mainWindow();
    WidgetCanvas* canvas = window != nullptr ? window->currentCanvas() : nullptr;
    if (canvas == nullptr)
        return false;
    const QString folder = askSerialFolder();
    if (folder.isEmpty())
        return false;
    vask::CMangaDoc& doc = *canvas->mangaCanvas()->GetDoc();
    int32_t base = 0;
    const std::vector<int32_t> frames = doc.GetAnime()->GetFrameLayers(base);
    const QStringList paths = serialPngPaths(folder, static_cast<int>(frames.size()));
    // All names are checked before the first frame is written, so a clash with an existing file
    // ends the export without leaving part of the sequence behind.
    for (const QString& path : paths) {
        if (QFileInfo::exists(path)) {
            QMessageBox::warning(window, QString(), textTool(kToolFileExists) + QStringLiteral("\n") + path,
                                 QMessageBox::Ok, QMessageBox::NoButton);
            return false;
        }
    }
    // The question is asked only for a checker background. Otherwise the && stops early, the value
    // is false, and writeSerialFrame uses the document's own background colour.
    const bool keepTransparent =
        doc.IsCheckerBG() && QMessageBox::question(window, QString(), textTool(kToolTransparentBackground),
                                                   QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    canvas->applyDocumentTransforms();
    for (int32_t n = 0; n < paths.size(); ++n) {
        // The first failure ends the export, and frames already written stay on disk: if frame 3
        // fails, 000.png to 002.png remain. With no frames the loop is skipped and the result is
        // true.
        if (!writeSerialFrame(doc, frames, n, base, keepTransparent, paths[n])) {
            WarnNotWritten(window, paths[n]);
            return false;
        }
    }
    return true;
}
