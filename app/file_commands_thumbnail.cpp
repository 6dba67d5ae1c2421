// The automatic thumbnail of a saved project: a PNG of the whole document
// in a sub-folder beside the project file.
#include "app/main_window.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/offscreen_render.h"
#include "_manga/core/file_path.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/rect.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image.h"
#include "canvas_window/widget_canvas.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <algorithm>

// The result is appended to the project's folder, so only a plain name is accepted: "small" is
// kept, while "../small" falls back to the default.
QString MainWindow::thumbnailFolderName(const QString& setting)
{
    // Never the project's own folder, a folder above it or a path elsewhere.
    const bool plainName = !setting.isEmpty() && setting != QLatin1String(".") && setting != QLatin1String("..") &&
                           !setting.contains(QLatin1Char('/')) && !setting.contains(QLatin1Char('\\'));
    return plainName ? setting : QStringLiteral("_thumb_");
}

// Returns true with code 0 when the thumbnail was written or the option is off. On false the code
// gives the reason: 1 the document is still named Untitled, 2 the folder could not be made, 3 the
// picture was not rendered or written.
bool MainWindow::saveAutoThumbnail(WidgetCanvas* canvas, int& code)
{
    code = 0;
    const MainWindow* window = mainWindow();
    if (window == nullptr || !window->autoThumb)
        return true;
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    const vask::WString name = doc->GetName();
    if (vask::ToQString(name) == QLatin1String("Untitled")) {
        code = 1;
        return false;
    }
    // The two parts are joined without a separator, so GetFileFolder has to return a path that
    // ends with one.
    const QString folder = vask::ToQString(vask::GetFileFolder(name)) + thumbnailFolderName(window->autoThumbFolder);
    // mkdir creates a single level, so the project's own folder must already exist.
    if (!QFileInfo::exists(folder) && !QDir().mkdir(folder)) {
        code = 2;
        return false;
    }
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    const QString base = vask::ToQString(vask::ReplaceFileExt(vask::GetFileName(name), vask::WString()));
    // Keeps the setting within 16 to 8192: 5 becomes 16 and 20000 becomes 8192.
    const int box = std::clamp(window->autoThumbMax, 16, 8192);
    const vask::TRect size = vask::GetFitAspectRect(box, box, doc->GetWidth(), doc->GetHeight());
    vask::CImage32 image;
    bool saved = false;
    // If the image can't be resized, saved stays false and the code becomes 3.
    if (image.Resize(size.w, size.h)) {
        vask::RenderDocumentImage(*doc, image);
        QImage picture(size.w, size.h, QImage::Format_RGBA8888);
        vask::ImageToQImage(image, picture, 0.0);
        saved = SaveImageReplacing(picture, folder + QLatin1Char('/') + base + QStringLiteral(".png"), "PNG", -1);
    }
    if (!saved)
        code = 3;
    vask::EndWaitCursor(cursor);
    return saved;
}
