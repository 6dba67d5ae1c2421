// Still-image exports of a canvas window's document: a flat PNG, JPEG or
// BMP picture, a CMYK PSD, an icon, the Base64 text of a PNG and a picture
// of the whole main window. None changes the document or its name but for
// a transform in progress, which has cut its pixels out of the layers: it is
// applied first, so that the picture has them where the canvas shows them.
#include "canvas_window/widget_canvas.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/core/base64.h"
#include "_manga/core/file.h"
#include "_manga/core/safe_save.h"
#include "_manga/core/file_path.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/rect.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/document/color_manager.h"
#include "_manga/document/layer_compositor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/format/ico_writer.h"
#include "_manga/format/psd_export_cmyk.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/resample/resize.h"
#include "canvas_window/dialog_export.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "controls/file_dialog.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QSettings>

#include <algorithm>
#include <memory>

namespace {

// The document exports ask for a path first and return false when the dialog is cancelled, before
// anything in the document is touched. The picture export then renders tiles with colour
// conversion, may scale them down and writes them through a QImage. The icon and Base64 exports
// take one plain composite from renderPlain(), while the CMYK export hands the whole document to
// the PSD writer. The workspace picture is grabbed from the main window's widget and applies no
// transform. Picture and Base64 exports share a start folder kept in the settings, and a failed
// write ends in a message naming the path.
const int kFileMemoryError = 5;
const int kFileExportCmyk = 8;
const int kFileCmykProofOff = 9;
const int kFileIcoTooLarge = 17;
const int kFileExportIco = 18;
const int kGeneralExportImage = 103;
// An icon directory entry cannot state a side above 256. A document of exactly 256 x 256 is
// accepted, while 257 on either side is refused.
const int kIcoMaxSide = 256;

void warnText(QWidget* parent, const QString& text)
{
    QMessageBox::warning(parent, QString(), text, QMessageBox::Ok, QMessageBox::NoButton);
}

QSettings* settingsStore()
{
    // Null without a main window; the callers test for that and then neither read nor store a
    // folder.
    return windowHost() != nullptr ? windowHost()->settingsStore() : nullptr;
}

QString desktopProposal(const vask::CMangaDoc& doc)
{
    return WidgetCanvas::proposedName(vask::GetDesktopFolder(), doc);
}

// The folder the image exports start in: the last export's, until the
// first export the folder of the last save.
QString exportFolder()
{
    // A missing store and a key never written both give an empty string, so one test covers both.
    // The order is the stored folder, the main window's save folder, then the desktop if there is
    // no main window.
    const QString stored =
        settingsStore() != nullptr ? settingsStore()->value(QStringLiteral("main/exportFolder")).toString() : QString();
    if (!stored.isEmpty())
        return stored;
    return windowHost() != nullptr ? windowHost()->saveFolder() : vask::GetDesktopFolder();
}

void rememberExportFolder(const QString& path)
{
    // Only the folder is kept: exporting to "pics/a.png" stores the absolute path of "pics".
    if (settingsStore() != nullptr)
        settingsStore()->setValue(QStringLiteral("main/exportFolder"), QFileInfo(path).absolutePath());
}

// The composite as the icon and Base64 exports take it: the transparent
// background kept, no display conversion.
bool renderPlain(vask::CMangaDoc& doc, vask::CImage32& image)
{
    // False means that the image could not get its size; both callers answer it with the memory
    // warning and write nothing.
    if (!image.Resize(doc.GetWidth(), doc.GetHeight()))
        return false;
    vask::TRenderParam param;
    // An export shows what the canvas shows: with only the active layer on view, only that layer
    // is composed.
    param.m_activeLayerOnly = doc.IsShowActiveLayerOnly() ? 1 : 0;
    param.SetBackground(doc);
    doc.GetCompositor()->RenderImage32(image, &param, nullptr);
    return true;
}

// The export's composite, made opaque over white unless it stays transparent.
void renderExportTiles(vask::CMangaDoc& doc, bool transparent, bool forceBlackWhite, vask::CImageTile32& tiles)
{
    vask::TRenderParam param;
    param.m_activeLayerOnly = doc.IsShowActiveLayerOnly() ? 1 : 0;
    param.m_colorManage = 1;
    param.m_forceMono = forceBlackWhite ? 1 : 0;
    param.SetBackground(doc);
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    tiles.Resize(doc.GetWidth(), doc.GetHeight());
    doc.GetCompositor()->RenderTile32(tiles, &param);
    // Only a document with the checker background is laid over white, and only if the format is
    // not the transparent PNG. JPEG, BMP and the opaque PNG go into a picture without alpha, so
    // transparency has to be resolved here.
    if (doc.IsCheckerBG() && !transparent)
        FlattenTilesOver(tiles, 0xFFFFFFFFu);
    vask::EndWaitCursor(cursor);
}

} // namespace

void FlattenTilesOver(vask::CImageTile32& image, uint32_t colour)
{
    for (int32_t row = 0; row < image.m_tilesY; ++row) {
        for (int32_t col = 0; col < image.m_tilesX; ++col) {
            vask::CImage32* tile = image.GetTileForWrite(col, row);
            // A position that yields no tile to write to is passed over, and the remaining tiles
            // are still done.
            if (tile == nullptr)
                continue;
            tile->PixelOperation(5, colour);
            // TouchTile() takes a single index counted row by row: with 4 tiles across, column 1
            // of row 2 is 2 * 4 + 1 = 9.
            image.TouchTile(row * image.m_tilesX + col);
        }
    }
}

QSize WidgetCanvas::exportSize(int width, int height, bool limited, int limitWidth, int limitHeight)
{
    // The limit only ever shrinks. A limit side below 1 counts as no limit, and 800 x 600 under a
    // limit of 1000 x 600 keeps its size; under 1000 x 500 it is fitted, because 500 is less than
    // 600.
    if (!limited || limitWidth < 1 || limitHeight < 1 || (limitWidth >= width && limitHeight >= height))
        return QSize(width, height);
    vask::TRect fitted;
    vask::FitAspectSize(limitWidth, limitHeight, width, height, fitted);
    // A very long, thin picture can have its short side fitted to 0, and no image could be made of
    // that, so each side is at least 1.
    return QSize(std::max(1, fitted.w), std::max(1, fitted.h));
}

bool WidgetCanvas::fileExport()
{
    vask::CMangaDoc* doc = canvas->GetDoc();
    // The dialog object lives until the function returns, because the black-and-white choice and
    // the JPEG quality are read from it after the path has been chosen.
    std::unique_ptr<DialogExport> dialog(new DialogExport);
    if (dialog->exec() != QDialog::Accepted)
        return false;
    const int format = dialog->getFormat();
    // Format 1 is the PNG that keeps transparency, 2 is JPEG and 3 is BMP; any other value gives
    // an opaque PNG.
    const bool transparentPng = format == 1;
    int limitWidth = 0;
    int limitHeight = 0;
    const bool limited = dialog->getSizeLimit(limitWidth, limitHeight);
    const QString folder = exportFolder();
    const QString filter = format == 2   ? QStringLiteral("JPEG (*.jpg)")
                           : format == 3 ? QStringLiteral("Bitmap (*.bmp)")
                                         : QStringLiteral("PNG (*.png)");
    const QString path = FileDialog::getSaveFileName(this, textGeneral(kGeneralExportImage), folder, filter);
    if (path.isEmpty())
        return false;
    applyDocumentTransforms();
    // The tiles start empty, since renderExportTiles() sizes them to the document.
    auto tiles = std::make_unique<vask::CImageTile32>(0, 0);
    renderExportTiles(*doc, transparentPng, dialog->isForceBlackWhite(), *tiles);
    const QSize size = exportSize(doc->GetWidth(), doc->GetHeight(), limited, limitWidth, limitHeight);
    if (size != QSize(doc->GetWidth(), doc->GetHeight())) {
        const vask::TCursorHandle cursor = vask::BeginWaitCursor();
        auto scaled = std::make_unique<vask::CImageTile32>(size.width(), size.height());
        vask::Resize(*scaled, *tiles, 0, 0, size.width(), size.height(), vask::RESIZE_AREA, nullptr);
        // The full-size tiles are the source of the scaling and may be let go only once it is
        // done.
        tiles = std::move(scaled);
        vask::EndWaitCursor(cursor);
    }
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    QImage picture(size, transparentPng ? QImage::Format_ARGB32 : QImage::Format_RGB888);
    // A QImage that cannot get its memory is null with size 0 x 0, so comparing sizes reveals the
    // failure. The wait cursor ends before the message box comes up.
    if (picture.size() != size) {
        vask::EndWaitCursor(cursor);
        warnText(this, textFile(kFileMemoryError));
        return false;
    }
    vask::TileImageToQImage(*tiles, picture, doc->GetDpi());
    const char* kind = format == 2 ? "jpg" : format == 3 ? "bmp" : "png";
    // The quality of -1 leaves the choice to Qt's default; only JPEG takes the dialog's value.
    const bool saved = SaveImageReplacing(picture, path, kind, format == 2 ? dialog->getJpegQuality() : -1);
    rememberExportFolder(path);
    vask::EndWaitCursor(cursor);
    if (!saved)
        WarnNotWritten(this, path);
    return saved;
}

bool WidgetCanvas::fileExportCMYK()
{
    vask::CMangaDoc* doc = canvas->GetDoc();
    vask::CColorManager* colours = doc->GetColorManager();
    // Colour management has to be enabled and the CMYK view both switched on and possible. This is
    // settled before the file dialog, so no path is asked for in vain.
    if (!colours->IsEnabled() || !colours->IsCmykView() || !colours->CanCmykView()) {
        warnText(this, textFile(kFileCmykProofOff));
        return false;
    }
    const QString path = FileDialog::getSaveFileName(this, textFile(kFileExportCmyk), vask::GetDesktopFolder(),
                                                     QStringLiteral("PSD (*.psd)"));
    if (path.isEmpty())
        return false;
    applyDocumentTransforms();
    const bool written = vask::ExportPsdFlat(vask::FromQString(path), *doc, nullptr, nullptr, nullptr);
    if (!written)
        WarnNotWritten(this, path);
    return written;
}

bool WidgetCanvas::fileExportICO()
{
    vask::CMangaDoc* doc = canvas->GetDoc();
    if (doc->GetWidth() > kIcoMaxSide || doc->GetHeight() > kIcoMaxSide) {
        warnText(this, textFile(kFileIcoTooLarge));
        return false;
    }
    const QString path = FileDialog::getSaveFileName(this, textFile(kFileExportIco), desktopProposal(*doc),
                                                     QStringLiteral("ICO (*.ico)"));
    if (path.isEmpty())
        return false;
    applyDocumentTransforms();
    vask::CImage32 image;
    if (!renderPlain(*doc, image)) {
        warnText(this, textFile(kFileMemoryError));
        return false;
    }
    const bool written = vask::SaveIco(vask::FromQString(path), image);
    if (!written)
        WarnNotWritten(this, path);
    return written;
}

bool WidgetCanvas::fileExportBase64()
{
    vask::CMangaDoc* doc = canvas->GetDoc();
    const QString path = FileDialog::getSaveFileName(this, textGeneral(kGeneralExportImage),
                                                     proposedName(exportFolder(), *doc),
                                                     QStringLiteral("Base64 PNG (*.txt)"));
    if (path.isEmpty())
        return false;
    rememberExportFolder(path);
    applyDocumentTransforms();
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    vask::CImage32 image;
    QImage picture(doc->GetWidth(), doc->GetHeight(), QImage::Format_ARGB32);
    // Either buffer may fail to get its memory; a null QImage shows it by a width of 0. Both cases
    // end before the file is written.
    if (!renderPlain(*doc, image) || picture.width() != doc->GetWidth() || picture.height() != doc->GetHeight()) {
        vask::EndWaitCursor(cursor);
        warnText(this, textFile(kFileMemoryError));
        return false;
    }
    vask::ImageToQImage(image, picture, doc->GetDpi());
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    bool written = false;
    // The PNG is encoded completely in memory first. If that fails or yields no bytes, written
    // stays false and nothing reaches the disk.
    if (picture.save(&buffer, "png") && !png.isEmpty()) {
        const std::string text = vask::Base64Encode(png.constData(), png.size());
        written = vask::SaveFileSafely(vask::FromQString(path), text.data(), text.size());
    }
    vask::EndWaitCursor(cursor);
    if (!written)
        WarnNotWritten(this, path);
    return written;
}

void WidgetCanvas::fileExportWorkspace()
{
    const QString path = askDatedSavePath(QStringLiteral("PNG (*.png)"));
    if (path.isEmpty() || windowHost() == nullptr)
        return;
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    // A width and height of -1 make grab() take the widget to its right and bottom edges, so the
    // whole window is pictured.
    const QImage shot = windowHost()->hostWidget()->grab(QRect(0, 0, -1, -1)).toImage();
    // A null grab is not handed to the writer but reported in the same way as a failed write.
    const bool written = !shot.isNull() && SaveImageReplacing(shot, QDir::toNativeSeparators(path), "PNG", -1);
    vask::EndWaitCursor(cursor);
    if (!written)
        WarnNotWritten(this, path);
}

QString WidgetCanvas::proposedName(const QString& folder, const vask::CMangaDoc& doc)
{
    // The document's own folder and extension are dropped: "art/page.kzp" proposed for the folder
    // "pics" becomes "pics/page".
    const QString base = vask::ToQString(vask::ReplaceFileExt(vask::GetFileName(doc.GetName()), vask::WString()));
    return folder + QLatin1Char('/') + base;
}
