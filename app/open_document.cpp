// Opening a file on disk as a new canvas window, and the "Open Image" dialog.
#include "app/app_context.h"

#include "_manga/canvas/filter_preview.h"
#include "_manga/canvas/manga_canvas.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/core/file.h"
#include "_manga/core/qt_bridge.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/document/color_manager.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image.h"
#include "_manga/raster/list_draw.h"
#include "app/main_window.h"
#include "text/text_tables.h"
#include "text/ui_language.h"
#include "widgets/file_dialog.h"
#include "widgets/widget_canvas.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>

#include <cmath>

namespace {

const int kToolFilterPreviewOpen = 121;
const int kToolAlreadyOpen = 52;
const double kInchesPerMetre = 39.37007874015748;

void warn(QWidget* parent, const QString& text)
{
    QMessageBox::warning(parent, QString(), text, QMessageBox::Ok, QMessageBox::NoButton);
}

bool filterPreviewRunning()
{
    WidgetCanvas* current = mainWindow() != nullptr ? mainWindow()->currentCanvas() : nullptr;
    if (current == nullptr || current->mangaCanvas() == nullptr)
        return false;
    const vask::CMangaView* view = current->mangaCanvas()->GetView();
    return view != nullptr && view->GetFilterPreview() != nullptr && view->GetFilterPreview()->IsActive();
}

// The image through Qt, refused unread when its size is beyond a document's.
bool readQtImage(const QString& native, QImage& image)
{
    const QSize size = QImageReader(native).size();
    if (!size.isValid() || size.width() > vask::kMaxImageSize || size.height() > vask::kMaxImageSize)
        return false;
    if (!image.load(native) || image.width() > vask::kMaxImageSize || image.height() > vask::kMaxImageSize)
        return false;
    if (image.depth() != 32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    return !image.isNull();
}

// A canvas window holding the image with its resolution and embedded profile.
WidgetCanvas* openQtImage(QWidget* parent, const QString& native, const QString& suffix)
{
    QImage image;
    vask::CImage32 pixels;
    if (!readQtImage(native, image) || !vask::QImageToImage(image, pixels))
        return nullptr;
    auto* canvas = new WidgetCanvas(parent, nullptr);
    canvas->resetFromImage32(pixels);
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    doc->SetDpi(static_cast<int32_t>(std::lround(image.dotsPerMeterX() / kInchesPerMetre)));
    const vask::WString wide = vask::FromQString(native);
    if (suffix == QLatin1String("png"))
        doc->GetColorManager()->LoadProfileFromPng(wide);
    else if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") || suffix == QLatin1String("jpe"))
        doc->GetColorManager()->LoadProfileFromJpeg(wide);
    return canvas;
}

// A canvas window holding the project or PSD file; null when the reader
// failed, which it has reported.
WidgetCanvas* openCanvasFile(QWidget* parent, const QString& native, bool project)
{
    auto* canvas = new WidgetCanvas(parent, nullptr);
    const vask::WString wide = vask::FromQString(native);
    if (project ? canvas->loadProject(wide) : canvas->loadPsd(wide))
        return canvas;
    delete canvas;
    return nullptr;
}

} // namespace

WidgetCanvas* AppContext::openDocument(QWidget* parent, const QString& path, bool remember)
{
    const QString native = QDir::toNativeSeparators(path);
    if (!vask::FileExists(vask::FromQString(native))) {
        warn(parent, QStringLiteral("File does not exist\n\n") + native);
        return nullptr;
    }
    if (filterPreviewRunning()) {
        warn(parent, textTool(kToolFilterPreviewOpen));
        return nullptr;
    }
    if (QMdiSubWindow* existing = findCanvasWindow(native)) {
        UILanguage::instance()->setParam(QFileInfo(native).fileName());
        const QString text = textTool(kToolAlreadyOpen) + QStringLiteral("\n\n") + native;
        if (QMessageBox::question(parent, QString(), text, QMessageBox::Ok | QMessageBox::Cancel,
                                  QMessageBox::NoButton) != QMessageBox::Ok) {
            if (existing->mdiArea() != nullptr)
                existing->mdiArea()->setActiveSubWindow(existing);
            return nullptr;
        }
    }
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    const QFileInfo info(native);
    if (remember && mainWindow() != nullptr)
        mainWindow()->setOpenFolder(info.dir().path());
    const QString suffix = info.suffix().toLower();
    WidgetCanvas* canvas = nullptr;
    bool reported = false;
    if (vask::IsQtImageExt(suffix)) {
        canvas = openQtImage(parent, native, suffix);
    } else if (suffix == QLatin1String("kzp") || suffix == QLatin1String("psd")) {
        canvas = openCanvasFile(parent, native, suffix == QLatin1String("kzp"));
        reported = canvas == nullptr;
    }
    if (canvas != nullptr) {
        addCanvasWindow(canvas, vask::FromQString(native));
        if (remember)
            addRecent(native);
    }
    vask::EndWaitCursor(cursor);
    if (canvas == nullptr && !reported)
        warn(parent, QStringLiteral("Failed to open\n\n") + native);
    return canvas;
}

QString AppContext::openImageDialog(QWidget* parent)
{
    const QString filter = QStringLiteral("Images (*.kzp *.png *.jpg *.jpeg *.jpe *.bmp *.gif *.psd)"
                                          ";;AppName (*.kzp)"
                                          ";;PNG (*.png)"
                                          ";;JPEG (*.jpg *.jpeg *.jpe)"
                                          ";;Bitmap (*.bmp)"
                                          ";;GIF (*.gif)"
                                          ";;PSD (*.psd)");
    const QString folder = mainWindow() != nullptr ? mainWindow()->openFolder() : QString();
    return FileDialog::getOpenFileName(parent, QStringLiteral("Open Image"), folder, filter);
}
