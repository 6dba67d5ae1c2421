// Saving a canvas window's document: the project format (incremental or
// full), flat PNG, JPEG and BMP pictures and layered PSD files, and the
// save, save-as and dated-save commands that choose the path.
#include "canvas_window/widget_canvas.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/engine/offscreen_render.h"
#include "_manga/core/file.h"
#include "_manga/core/profiling.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/rect.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/timing.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/document/layer_compositor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/format/psd_export.h"
#include "_manga/format/psd_layout.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/project/project_container.h"
#include "_manga/project/project_file.h"
#include "_manga/project/project_incremental.h"
#include "_manga/project/project_save_info.h"
#include "host/app_context.h"
#include "host/debug_log.h"
#include "canvas_window/jpeg_thumbnail.h"
#include "host/update_flags.h"
#include "dialogs/dialog_jpeg.h"
#include "dialogs/dialog_png.h"
#include "dialogs/dialog_psd.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "controls/file_dialog.h"
#include "canvas_window/widget_central.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QRadioButton>

#include <memory>

namespace {

const int kFileSaveImage = 2;
const int kFileSaveFailed = 3;
const int kFileLayersLost = 4;
const int kFileMemoryError = 5;
const int kFileTextRasterized = 13;
const int kFileMemoryPressure = 26;
const int kEncodeSlot = 42;
const int kPsdThumbnailBox = 112;

void warnText(QWidget* parent, const QString& text)
{
    QMessageBox::warning(parent, QString(), text, QMessageBox::Ok, QMessageBox::NoButton);
}

QString elapsedText(int64_t since)
{
    return QString::number(vask::GetTimeMs() - since) + QStringLiteral(" [ms]");
}

bool isFlatExtension(const QString& ext)
{
    return ext == QLatin1String("png") || ext == QLatin1String("jpg") || ext == QLatin1String("jpeg") ||
           ext == QLatin1String("jpe") || ext == QLatin1String("bmp");
}

// These spellings get the quality dialog in saveFile. Each must also be listed in isFlatExtension,
// because the JPEG branch of the write is reached only inside the flat one.
bool isJpegExtension(const QString& ext)
{
    return ext == QLatin1String("jpg") || ext == QLatin1String("jpeg") || ext == QLatin1String("jpe");
}

// The flat picture of the document as the save writes it; false when the
// memory could not be had.
bool renderFlatPicture(vask::CMangaDoc& doc, bool transparent, bool alpha, QImage& picture)
{
    // The active-layer-only display also applies to the file: with it switched on in the window,
    // the flat picture is rendered with that same restriction.
    vask::TRenderParam param;
    param.m_activeLayerOnly = doc.IsShowActiveLayerOnly() ? 1 : 0;
    param.m_colorManage = 1;
    if (transparent)
        param.m_background = 0;
    else
        param.SetBackgroundOr(doc, 0xFFFFFFFFu);
    vask::CImage32 image;
    if (!image.Resize(doc.GetWidth(), doc.GetHeight()))
        return false;
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    doc.GetCompositor()->RenderImage32(image, &param, nullptr);
    vask::EndWaitCursor(cursor);
    // With alpha the picture holds 32 bits per pixel, without it 24. The transparent flag is
    // separate and only picks the background the layers are drawn over.
    picture = QImage(doc.GetWidth(), doc.GetHeight(), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB888);
    // A QImage whose memory could not be had is null and reports a width and height of 0, so
    // comparing the sizes catches the failure before any pixel is copied.
    if (picture.width() != doc.GetWidth() || picture.height() != doc.GetHeight())
        return false;
    vask::ImageToQImage(image, picture, doc.GetDpi());
    return true;
}

} // namespace

// The format comes from the caller and not from the path's suffix. The callback hands back the
// encoder's own result, so a picture that cannot be encoded is reported to SaveFileThrough as a
// failure. A quality of -1 leaves the choice to Qt.
bool SaveImageReplacing(const QImage& image, const QString& path, const char* format, int quality)
{
    return vask::SaveFileThrough(vask::FromQString(path),
                                 [&](QFileDevice& file) { return image.save(&file, format, quality); });
}

void WarnNotWritten(QWidget* parent, const QString& path)
{
    warnText(parent, textFile(kFileSaveFailed) + QStringLiteral("\n\n") + path);
}

// Qt splits the list at the double semicolons. A suffix offered here needs its own branch in
// saveFile, which otherwise ends with the not-written warning.
QString WidgetCanvas::saveFilter()
{
    return QStringLiteral("Quillmoss (*.kzp)") + QStringLiteral(";;PNG (*.png)") + QStringLiteral(";;JPEG (*.jpg)") +
           QStringLiteral(";;Bitmap (*.bmp)") + QStringLiteral(";;PSD (*.psd)");
}

// The fields are zero-padded and run from year to second on a 24-hour clock, so names sorted as
// text are also in order of time. The time part has no colons, which Windows refuses in file
// names. Two calls within the same second give the same name.
QString WidgetCanvas::datedName(const QString& folder, const QDateTime& time)
{
    return folder + QLatin1Char('/') + time.toString(QStringLiteral("yyyy-MM-dd_hhmmss"));
}

QString WidgetCanvas::askSavePath()
{
    // After an adopted save the name is the full path, so the dialog then starts at the document's
    // current file.
    const QString name = vask::ToQString(canvas->GetDoc()->GetName());
    // A new canvas proposes its title in the last save folder; the chosen
    // filter adds the suffix.
    const QString proposed = name == QLatin1String("Untitled") && windowHost() != nullptr
                                 ? windowHost()->saveFolder() + QLatin1Char('/') + name
                                 : name;
    return FileDialog::getSaveFileName(this, textFile(kFileSaveImage), proposed, saveFilter());
}

// Without a main window there is no remembered save folder, and the desktop stands in for it.
QString WidgetCanvas::askDatedSavePath(const QString& filter)
{
    const QString folder = windowHost() != nullptr ? windowHost()->saveFolder() : vask::GetDesktopFolder();
    return FileDialog::getSaveFileName(this, textFile(kFileSaveImage),
                                       datedName(folder, QDateTime::currentDateTime()), filter);
}

// The name "Untitled" marks a document that has no file yet and needs a path first. Otherwise the
// name is the path, and this is the one command of the three that permits the incremental save.
bool WidgetCanvas::fileSave()
{
    const QString name = vask::ToQString(canvas->GetDoc()->GetName());
    if (name == QLatin1String("Untitled"))
        return fileSaveAs();
    return saveFile(name, false, true);
}

bool WidgetCanvas::fileSaveAs()
{
    const QString path = askSavePath();
    if (path.isEmpty())
        return false;
    // The fast save is ruled out because it works over the document's own file, while the path
    // chosen here may be a new one or belong to another document.
    return saveFile(QDir::toNativeSeparators(path), true, true);
}

// Writes a copy: the document keeps its name and its modified flag, and the copy does not enter
// the recent list.
bool WidgetCanvas::fileSaveAsDate()
{
    const QString path = askDatedSavePath(saveFilter());
    if (path.isEmpty())
        return false;
    return saveFile(QDir::toNativeSeparators(path), true, false);
}

QString WidgetCanvas::memorySizeText(uint64_t bytes)
{
    // The shift divides by 1,048,576 and drops the rest: 3,670,016 bytes, which is 3.5 units,
    // reads "3 MB", and anything below one unit reads "0 MB".
    return QString::number(bytes >> 20) + QStringLiteral(" MB");
}

bool WidgetCanvas::isModified() const
{
    // The document's flag alone: the history may have been cleared (a save
    // refused for memory, a failed capture) with the edits still unsaved.
    return canvas->GetDoc()->IsModified();
}

// Chooses which button the PNG dialog starts with. Without the checker background it is the 24-bit
// one. With it, only a document of exactly one 32- or 64-bit layer has its pixels examined;
// several layers, or a single layer of another kind, propose transparency without a look.
bool WidgetCanvas::proposesTransparentPng() const
{
    vask::CMangaDoc* doc = canvas->GetDoc();
    if (!doc->IsCheckerBG())
        return false;
    if (doc->GetLayerCount() != 1)
        return true;
    const vask::CMangaLayer* layer = doc->GetLayer(0);
    if (layer->IsKind32())
        return vask::HasTranslucentPixel(layer->m_image32);
    if (layer->IsKind64())
        return vask::HasTranslucentPixel(layer->m_image64);
    return true;
}

namespace {

// The save's memory probe; false, after the warning and the emergency
// release, when the memory is not there.
bool probeMemory(WidgetCanvas* window, vask::CMangaDoc* doc)
{
    // Filled in by the check and read on both outcomes, for the log line as well as for the
    // warning.
    uint64_t bytes = 0;
    const bool ok = vask::GetMangaEngine()->CheckMemoryForDocument(doc, bytes);
    const QString sizeText = WidgetCanvas::memorySizeText(bytes);
    if (ok) {
        debugLog(QStringLiteral("HeapTest: ") + sizeText);
        return true;
    }
    warnText(window, textFile(kFileMemoryPressure) + QStringLiteral("\n\n") + sizeText);
    if (windowHost() != nullptr)
        windowHost()->heapSecure();
    return false;
}

// The incremental save over the document's file, written beside it and put
// in its place once verified; false when it failed (the file is then as it
// was and the layers are all marked modified, so that the full save that
// follows writes every one).
bool saveProjectFast(vask::CMangaDoc& doc, const QString& path)
{
    // Taken before the attempt, so the logged time covers failed tries too.
    const int64_t t0 = vask::GetTimeMs();
    vask::TIncrementalSaveInfo info;
    const vask::WString target = vask::FromQString(path);
    // The same path is passed twice because the document's file is both what the save builds on
    // and what it replaces. That is why the fast way is valid only for the path the document
    // already has.
    const bool ok = vask::SaveProjectIncremental(doc, info, target, target);
    benchLog(QStringLiteral("SaveKZPFast: ") + elapsedText(t0));
    if (!ok)
        doc.MarkAllLayersChanged();
    return ok;
}

// Tries the incremental save when allowed and falls back to the full one if it fails. Either way
// the result is true only when the written file also passes CheckProjectFile. A fast save that
// succeeded but does not pass the check returns false without a full save.
bool saveProject(WidgetCanvas* window, vask::CMangaDoc& doc, const QString& path, bool fast)
{
    if (fast && saveProjectFast(doc, path))
        return vask::CheckProjectFile(vask::FromQString(path));
    // Started after the fast attempt, so the time logged below is that of the full save alone.
    const int64_t t0 = vask::GetTimeMs();
    vask::TProjectSaveInfo info(reportProgress);
    const bool ok = vask::SaveProject(doc, vask::FromQString(path), info);
    // The two log labels tell a fallback from a full save that was asked for; only the latter logs
    // the encoding time and resets its profile group.
    if (fast) {
        benchLog(QStringLiteral("SaveKZP (SaveKZPFast Failed): ") + elapsedText(t0));
    } else {
        vask::CProfileTimer& profile = vask::GetProfileTimer();
        benchLog(QStringLiteral("SaveKZP: ") + elapsedText(t0));
        benchLog(QStringLiteral("(Encode) ") + QString::number(profile.GetTime(kEncodeSlot)) +
                 QStringLiteral(" [ms], "));
        profile.ResetGroup6();
    }
    // The code is shown in addition to the general warning that saveFile gives when the save
    // returns false.
    if (info.m_error > 0)
        warnText(window, QStringLiteral("Error Code = ") + QString::number(info.m_error));
    return ok && vask::CheckProjectFile(vask::FromQString(path));
}

// Refused: nothing written and the user already told why.
enum class PsdSave { Cancelled, Refused, Failed, Saved };

// The thumbnail and the user's answers come first, and the processing state begins only when
// nothing more can be cancelled. The four outcomes let saveFile tell an end the user already knows
// about from a failure it must still report.
PsdSave savePsd(WidgetCanvas* window, vask::CMangaDoc& doc, const QString& path)
{
    const vask::TRect box = vask::GetFitAspectRect(kPsdThumbnailBox, kPsdThumbnailBox, doc.GetWidth(), doc.GetHeight());
    vask::CImage32 thumbnail;
    thumbnail.Resize(box.w, box.h);
    vask::RenderDocumentImage(doc, thumbnail);
    vask::TPsdExportOptions options;
    // At most one question is asked: the warning about text layers appears only for documents that
    // do not need the dialog.
    if (DialogPsd::isNeeded(doc)) {
        std::unique_ptr<DialogPsd> dialog(new DialogPsd);
        dialog->setDocument(doc);
        if (dialog->exec() != QDialog::Accepted)
            return PsdSave::Cancelled;
        options.m_noAlpha = dialog->isNoAlpha();
    } else if (doc.AnyTextLayer() &&
               QMessageBox::warning(window, QString(), textFile(kFileTextRasterized),
                                    QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton) != QMessageBox::Ok) {
        return PsdSave::Cancelled;
    }
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    beginProcessing();
    bool shortOfMemory = false;
    const bool saved = vask::ExportPsd(vask::FromQString(path), doc, options, &thumbnail, encodeJpegCallback,
                                       reportProgress, &shortOfMemory);
    // Undone in the reverse order of the start: the processing state inside, the wait cursor
    // outside.
    endProcessing();
    vask::EndWaitCursor(cursor);
    // Runs whether or not the export succeeded, so the windows are refreshed before either result
    // is reported.
    if (windowHost() != nullptr)
        windowHost()->mangaUpdate(UpdateFlags::LAYER);
    // A text far larger than the page that cannot be drawn whole is not
    // saved cut short: the file is left as it was and the user told why.
    if (shortOfMemory) {
        warnText(window, textFile(kFileMemoryError));
        return PsdSave::Refused;
    }
    return saved ? PsdSave::Saved : PsdSave::Failed;
}

} // namespace

// The order matters: memory check, questions, pending transforms, writing, and only then the
// bookkeeping. A return before the transforms leaves the document as it was. noFastSave forces a
// full project write; adoptPath makes the written file the document's own. The result is true only
// when a file was written.
bool WidgetCanvas::saveFile(const QString& path, bool noFastSave, bool adoptPath)
{
    vask::CMangaDoc* doc = canvas->GetDoc();
    if (!probeMemory(this, doc))
        return false;
    // The part after the last dot, in lower case: "page.v2.PNG" gives "png". A name without a dot
    // gives an empty string, matches no branch below and ends as not written.
    const QString ext = QFileInfo(path).suffix().toLower();
    const bool flat = isFlatExtension(ext);
    // Asked only when there is more than one layer to merge.
    if (flat && doc->GetLayerCount() > 1 &&
        QMessageBox::question(this, QString(), textFile(kFileLayersLost), QMessageBox::Ok | QMessageBox::Cancel) !=
            QMessageBox::Ok)
        return false;
    // This suffix is not written here; the user is sent to choose another path, and the result of
    // that save is returned.
    if (ext == QLatin1String("gif"))
        return fileSaveAs();
    bool transparent = false;
    if (ext == QLatin1String("png")) {
        std::unique_ptr<DialogPng> dialog(new DialogPng);
        (proposesTransparentPng() ? dialog->m_radioTransparent : dialog->m_radio24Bit)->setChecked(true);
        if (dialog->exec() != QDialog::Accepted)
            return false;
        transparent = dialog->m_radioTransparent->isChecked();
    }
    // Starts from the last quality used in the application. It is stored again only in the JPEG
    // branch, so cancelling the dialog leaves it as it was.
    int quality = AppContext::instance()->m_jpegQuality;
    if (isJpegExtension(ext)) {
        std::unique_ptr<DialogJpeg> dialog(new DialogJpeg);
        dialog->setQuality(quality);
        if (dialog->exec() != QDialog::Accepted)
            return false;
        quality = dialog->getQuality();
    }
    // A transform in progress has cut its pixels out of the layers: the file
    // gets them where the canvas shows them.
    applyDocumentTransforms();
    // Stays false for an unknown suffix and for a picture that could not be rendered; both reach
    // the common warning, the second after its own memory message.
    bool saved = false;
    bool savedAsProject = false;
    if (flat) {
        QImage picture;
        // Only an opaque PNG is made without alpha. A JPEG or BMP has alpha true but transparent
        // false, so it gets the 32-bit layout over the document's background.
        const bool alpha = ext != QLatin1String("png") || transparent;
        if (!renderFlatPicture(*doc, transparent, alpha, picture)) {
            warnText(this, textFile(kFileMemoryError));
        } else if (ext == QLatin1String("png")) {
            saved = SaveImageReplacing(picture, path, "PNG", -1);
        } else if (isJpegExtension(ext)) {
            saved = SaveImageReplacing(picture, path, "JPG", quality);
            AppContext::instance()->m_jpegQuality = quality;
        } else {
            saved = SaveImageReplacing(picture, path, "BMP", -1);
        }
    } else if (ext == QLatin1String("kzp")) {
        // All three must hold: a main window, its fast-save setting, and a caller that permits it.
        // Without a main window the full save is used.
        const bool fast = windowHost() != nullptr && windowHost()->isFastKzpSave() && !noFastSave;
        const vask::TCursorHandle cursor = vask::BeginWaitCursor();
        beginProcessing();
        saved = saveProject(this, *doc, path, fast);
        endProcessing();
        vask::EndWaitCursor(cursor);
        savedAsProject = true;
    } else if (ext == QLatin1String("psd")) {
        const PsdSave outcome = savePsd(this, *doc, path);
        // Both end without the not-written warning: the user either chose this or has already been
        // told the reason.
        if (outcome == PsdSave::Cancelled || outcome == PsdSave::Refused)
            return false;
        saved = outcome == PsdSave::Saved;
    }
    // No name, flag, folder or recent entry has been touched yet, so a failed save leaves the
    // document still modified under its old name.
    if (!saved) {
        WarnNotWritten(this, path);
        return false;
    }
    if (adoptPath) {
        doc->SetName(vask::FromQString(path));
        doc->ClearModified();
        // Required by the call; the value it returns is not examined, so the thumbnail cannot turn
        // a finished save into a failed one.
        int code = 0;
        if (savedAsProject)
            CWindowHost::saveAutoThumbnail(this, code);
    }
    AppContext::instance()->updateAllTitles();
    // Done for dated copies as well: the next dated save, or the first save of an untitled canvas,
    // proposes this folder.
    if (windowHost() != nullptr)
        windowHost()->setSaveFolder(QFileInfo(path).dir().path());
    if (adoptPath)
        AppContext::instance()->addRecent(path);
    m_reopenedFromAutoSave = false;
    if (windowHost() != nullptr)
        windowHost()->removeAutoSave(this);
    autoSaveState.ResetTimer();
    return true;
}
