// Canvas windows made without a file: from the clipboards, as a new view of
// the current document, and from a tiled image.
#include "app/main_window.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image.h"
#include "_manga/layer/manga_settings.h"
#include "host/app_context.h"
#include "dialogs/dialog_clip_select.h"
#include "canvas_window/widget_canvas.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace {

const char16_t kUntitled[] = u"Untitled";

// The system clipboard's image as a canvas window's document: 32-bit
// unchanged, one-bit inverted into a one-bit layer, any other depth as an
// 8-bit layer. False when the image cannot be copied.
bool resetFromClipboardImage(WidgetCanvas* canvas, const QImage& image)
{
    if (image.depth() == 32) {
        vask::CImage32 pixels;
        if (!vask::QImageToImage(image, pixels))
            return false;
        canvas->resetFromImage32(pixels);
    } else if (image.depth() == 1) {
        QImage inverted = image.convertToFormat(QImage::Format_Mono);
        inverted.invertPixels();
        vask::CImage1 pixels;
        if (!vask::QImageToImage1(inverted, pixels))
            return false;
        canvas->resetFromImage1(pixels);
    } else {
        vask::CImage8 pixels;
        if (!vask::QImageToImage8(image.convertToFormat(QImage::Format_Indexed8), pixels))
            return false;
        canvas->resetFromImage8(pixels);
    }
    return true;
}

} // namespace

void MainWindow::newCanvasFromSystemClipboard()
{
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull())
        return;
    auto* canvas = new WidgetCanvas(this, nullptr);
    if (!resetFromClipboardImage(canvas, image)) {
        delete canvas;
        return;
    }
    canvas->mangaCanvas()->GetDoc()->SetDpi(vask::GetMangaEngine()->GetSettings()->m_clipDpi);
    AppContext::instance()->addCanvasWindow(canvas, kUntitled);
}

void MainWindow::newCanvasFromLayerClipboard()
{
    const vask::CMangaDocHolder* clip = vask::GetMangaEngine()->GetOwnClipboard()->GetHolder();
    if (clip == nullptr || clip->GetDoc() == nullptr)
        return;
    auto* canvas = new WidgetCanvas(this, nullptr);
    canvas->copyDocument(*clip->GetDoc());
    AppContext::instance()->addCanvasWindow(canvas, kUntitled);
}

void MainWindow::newCanvasFromTiledImage(const vask::CImageTile32* image32, const vask::CImageTile64* image64)
{
    auto* canvas = new WidgetCanvas(this, nullptr);
    if (image32 != nullptr)
        canvas->resetFromTile32(*image32);
    else if (image64 != nullptr)
        canvas->resetFromTile64(*image64);
    AppContext::instance()->addCanvasWindow(canvas, kUntitled);
}

void MainWindow::onFileNewClip()
{
    if (isMenuForbidden())
        return;
    endFloating(true);
    const vask::CMangaEngine* engine = vask::GetMangaEngine();
    const bool systemImage = engine->HasClipboardImage();
    const bool layers = engine->HasOwnClipboard();
    if (systemImage && layers && !engine->IsLayerClipboardPlain()) {
        auto* dialog = new DialogClipSelect(this);
        const bool accepted = dialog->exec() == QDialog::Accepted;
        const bool system = dialog->isOSClipboard() != 0;
        delete dialog;
        if (!accepted)
            return;
        if (system)
            newCanvasFromSystemClipboard();
        else
            newCanvasFromLayerClipboard();
    } else if (layers && !systemImage) {
        newCanvasFromLayerClipboard();
    } else {
        newCanvasFromSystemClipboard();
    }
}

void MainWindow::onWindowNewView()
{
    WidgetCanvas* current = currentCanvas();
    if (current == nullptr || isMenuForbidden())
        return;
    vask::CMangaCanvas* controller = current->mangaCanvas();
    auto* canvas = new WidgetCanvas(this, controller->GetHolder());
    AppContext::instance()->addCanvasWindow(canvas, controller->GetDoc()->GetName());
}
