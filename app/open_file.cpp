// Every road by which a file becomes an open document ends here: the reader
// is chosen by the file's extension (and, for PNG files, by whether they are
// animated), the new canvas window goes to the document area, and the file
// to the recent lists when the caller asks for it.
#include "app/main_window.h"

#include "_manga/canvas/filter_preview.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/core/file.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/document/color_manager.h"
#include "_manga/document/manga_doc.h"
#include "_manga/format/apng_reader.h"
#include "_manga/image/image.h"
#include "_manga/project/project_container.h"
#include "_manga/raster/list_draw.h"
#include "host/app_context.h"
#include "dialogs/dialog_open_apng.h"
#include "text/text_tables.h"
#include "text/ui_language.h"
#include "canvas_window/apng_gif_conversion.h"
#include "canvas_window/widget_canvas.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QRadioButton>

#include <cmath>
#include <memory>

namespace {

const int kToolFileMissing = 51;
const int kToolAlreadyOpen = 52;
const int kToolOpenFailed = 67;
const int kToolInvalidProject = 91;
const int kToolInvalidProjectDetail = 92;
const int kToolFramesInFolders = 96;
const int kToolFilterPreviewOpen = 121;
const double kInchesPerMetre = 39.37007874015748;

void warn(const QString& text)
{
    QMessageBox::warning(mainWindow(), QString(), text, QMessageBox::Ok, QMessageBox::NoButton);
}

// Any missing link on the way from the main window to the preview counts as "not running", so with
// no canvas open the answer is false.
bool filterPreviewRunning()
{
    WidgetCanvas* current = mainWindow() != nullptr ? mainWindow()->currentCanvas() : nullptr;
    if (current == nullptr || current->mangaCanvas() == nullptr)
        return false;
    const vask::CMangaView* view = current->mangaCanvas()->GetView();
    return view != nullptr && view->GetFilterPreview() != nullptr && view->GetFilterPreview()->IsActive();
}

// The already-open question; Cancel activates the window that shows the file.
bool proceedWhenOpen(const QString& path)
{
    QMdiSubWindow* existing = AppContext::instance()->findCanvasWindow(path);
    if (existing == nullptr)
        return true;
    UILanguage::instance()->setParam(QFileInfo(path).fileName());
    const QString text = textTool(kToolAlreadyOpen) + QStringLiteral("\n\n") + path;
    if (QMessageBox::question(mainWindow(), QString(), text, QMessageBox::Ok | QMessageBox::Cancel,
                              QMessageBox::NoButton) == QMessageBox::Ok)
        return true;
    if (existing->mdiArea() != nullptr)
        existing->mdiArea()->setActiveSubWindow(existing);
    return false;
}

// The image through Qt as 32 bits, refused unread when its size is beyond a document's.
bool readQtImage(const QString& path, QImage& image)
{
    // QImageReader takes the size from the header without decoding the pixels, so an oversized
    // picture costs no memory. A format that cannot tell its size gives an invalid one and is
    // refused. The size is tested again after loading.
    const QSize size = QImageReader(path).size();
    if (!size.isValid() || size.width() > vask::kMaxImageSize || size.height() > vask::kMaxImageSize)
        return false;
    if (!image.load(path) || image.width() > vask::kMaxImageSize || image.height() > vask::kMaxImageSize)
        return false;
    // Images that already have 32 bits per pixel keep their format; an 8-bit palette image, for
    // example, becomes ARGB32. A failed conversion gives a null image, which the return value
    // reports.
    if (image.depth() != 32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    return !image.isNull();
}

// A canvas window holding the image with its resolution and embedded profile.
WidgetCanvas* openQtImage(const QString& path, const QString& suffix)
{
    QImage image;
    vask::CImage32 pixels;
    // Both steps come before the canvas is created, so a failure leaves no window to clean up.
    if (!readQtImage(path, image) || !vask::QImageToImage(image, pixels))
        return nullptr;
    auto* canvas = new WidgetCanvas(mainWindow(), nullptr);
    canvas->resetFromImage32(pixels);
    AppContext::instance()->addCanvasWindow(canvas, vask::FromQString(path));
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    // Qt gives dots per metre, and the document wants dots per inch: 11811 / 39.37 is about
    // 299.999, which lround() makes 300. A plain cast would cut it to 299.
    doc->SetDpi(static_cast<int32_t>(std::lround(image.dotsPerMeterX() / kInchesPerMetre)));
    const vask::WString wide = vask::FromQString(path);
    if (suffix == QLatin1String("png"))
        doc->GetColorManager()->LoadProfileFromPng(wide);
    else if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") || suffix == QLatin1String("jpe"))
        doc->GetColorManager()->LoadProfileFromJpeg(wide);
    return canvas;
}

// The project or PSD reader, which warns itself about a file it cannot
// read; a project whose header does not match its length gets the Critical box.
WidgetCanvas* openCanvasFile(const QString& path, bool project)
{
    const vask::WString wide = vask::FromQString(path);
    if (project && !vask::CheckProjectFile(wide)) {
        QMessageBox box(QMessageBox::Critical, QString(), textTool(kToolInvalidProject), QMessageBox::Ok);
        box.setInformativeText(textTool(kToolInvalidProjectDetail).arg(path));
        box.exec();
        return nullptr;
    }
    auto* canvas = new WidgetCanvas(mainWindow(), nullptr);
    // The canvas joins the document area only after a successful load, so on failure it can simply
    // be deleted here.
    if (!(project ? canvas->loadProject(wide) : canvas->loadPsd(wide))) {
        delete canvas;
        return nullptr;
    }
    AppContext::instance()->addCanvasWindow(canvas, wide);
    return canvas;
}

// Every frame of an animated PNG as a layer, each in a folder of its own when
// the user says so; null when no frame could be read.
WidgetCanvas* openApngFrames(const QString& path)
{
    const vask::WString wide = vask::FromQString(path);
    auto frames = std::make_unique<vask::TImageList>();
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    vask::LoadApngFrames(wide, *frames);
    // The wait cursor ends before the question box opens; a second one covers the building of the
    // layers.
    vask::EndWaitCursor(cursor);
    if (frames->m_count <= 0)
        return nullptr;
    const bool inFolders = QMessageBox::question(mainWindow(), QString(), textTool(kToolFramesInFolders),
                                                 QMessageBox::Yes | QMessageBox::No,
                                                 QMessageBox::NoButton) == QMessageBox::Yes;
    // These pointers are borrowed from frames, which must stay alive until ResetFromImages() has
    // returned.
    std::vector<const vask::CImage32*> images;
    for (int i = 0; i < frames->m_count; ++i)
        images.push_back(frames->m_images[i].get());
    auto* canvas = new WidgetCanvas(mainWindow(), nullptr);
    const vask::TCursorHandle building = vask::BeginWaitCursor();
    canvas->mangaCanvas()->GetDoc()->ResetFromImages(images, inFolders);
    canvas->setupDocumentView();
    AppContext::instance()->addCanvasWindow(canvas, wide);
    vask::EndWaitCursor(building);
    return canvas;
}

// Cancelled and Converted both end without a canvas and without an error message; NotAnimated
// sends the file on to the ordinary image reader.
enum class TApngChoice { NotAnimated, Cancelled, Converted, LoadFrames };

TApngChoice askAnimatedPng(const QString& path)
{
    if (!vask::IsApng(vask::FromQString(path)))
        return TApngChoice::NotAnimated;
    auto dialog = std::make_unique<DialogOpenApng>(nullptr);
    if (dialog->exec() != QDialog::Accepted)
        return TApngChoice::Cancelled;
    if (dialog->m_radioCanvas->isChecked())
        return TApngChoice::LoadFrames;
    // The choice has been read by now, so the first dialog is destroyed before the conversion
    // dialog opens.
    dialog.reset();
    ConvertApngToGifDialog(path);
    return TApngChoice::Converted;
}

// The reader of the extension; reported: the failure was already shown.
WidgetCanvas* readFile(const QString& path, bool& reported)
{
    // suffix() is the part after the last dot, so "Photo.v2.PNG" gives "png" and the comparisons
    // below need only small letters.
    const QString suffix = QFileInfo(path).suffix().toLower();
    reported = false;
    if (suffix == QLatin1String("png") || suffix == QLatin1String("apng")) {
        switch (askAnimatedPng(path)) {
        case TApngChoice::Cancelled:
        case TApngChoice::Converted:
            // Set although nothing failed, to keep openFile() from warning about a file the user
            // cancelled or converted.
            reported = true;
            return nullptr;
        case TApngChoice::LoadFrames:
            return openApngFrames(path);
        case TApngChoice::NotAnimated:
            break;
        }
    }
    if (vask::IsQtImageExt(suffix)) {
        const vask::TCursorHandle cursor = vask::BeginWaitCursor();
        WidgetCanvas* canvas = openQtImage(path, suffix);
        vask::EndWaitCursor(cursor);
        return canvas;
    }
    // An unknown extension returns null with reported still false, so openFile() shows the general
    // message.
    if (suffix != QLatin1String("kzp") && suffix != QLatin1String("psd"))
        return nullptr;
    WidgetCanvas* canvas = openCanvasFile(path, suffix == QLatin1String("kzp"));
    reported = canvas == nullptr;
    return canvas;
}

} // namespace

// The checks run from cheap to costly, and each can end the call with null before a reader starts.
// The caller gets a canvas only when the file was read.
WidgetCanvas* MainWindow::openFile(const QString& path, bool remember, bool untitled)
{
    // One file has one name: absolute, with "." and ".." resolved.
    const QString name = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!vask::FileExists(vask::FromQString(name))) {
        warn(textTool(kToolFileMissing) + QStringLiteral("\n\n") + name);
        return nullptr;
    }
    if (filterPreviewRunning()) {
        warn(textTool(kToolFilterPreviewOpen));
        return nullptr;
    }
    if (!proceedWhenOpen(name))
        return nullptr;
    // The folder is stored before reading, so it is remembered even if the file then fails to
    // open.
    if (remember && mainWindow() != nullptr)
        mainWindow()->setOpenFolder(QFileInfo(name).absolutePath());
    bool reported = false;
    WidgetCanvas* canvas = readFile(name, reported);
    if (canvas == nullptr) {
        if (!reported)
            warn(textTool(kToolOpenFailed) + QStringLiteral("\n\n") + name);
        return nullptr;
    }
    // The document was named after its file when it was opened; this replaces the name and
    // refreshes the title to match.
    if (untitled) {
        canvas->mangaCanvas()->GetDoc()->SetName(u"Untitled");
        canvas->updateTitle();
    }
    // Reached only after a successful read, and with the cleaned absolute path, so "a/../b.png"
    // and "b.png" enter the list under one name.
    if (remember)
        AppContext::instance()->addRecent(name);
    return canvas;
}

QStringList MainWindow::openFileNameFilters()
{
    // These are the same eight extensions that AppContext::openImageDialog() offers; keep the two
    // lists in step.
    return {QStringLiteral("*.kzp"), QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.jpe"),
            QStringLiteral("*.gif"), QStringLiteral("*.psd"), QStringLiteral("*.bmp")};
}

void MainWindow::openFileFromFolder(const QString& folder)
{
    const QString path = getOpenImageFileName(folder);
    // An empty path means that no file was chosen, which is no error, so nothing is shown.
    if (!path.isEmpty())
        openFile(path, true, false);
}
