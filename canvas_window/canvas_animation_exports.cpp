// The animation exports of a canvas window: its frame layers, each shown
// for its frame count at the document's frame rate, as an animated GIF, an
// animated PNG or an MP4 video. Every file is written beside its target and
// renamed over it, so a failed export never leaves a broken file.
#include "canvas_window/widget_canvas.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/core/file.h"
#include "_manga/core/safe_save.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/document/compositor_drivers.h"
#include "_manga/document/manga_anime.h"
#include "_manga/document/manga_doc.h"
#include "_manga/format/apng_writer.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/manga_layer.h"
#include "canvas_window/mp4_encoder.h"
#include "dialogs/dialog_agif.h"
#include "dialogs/dialog_apng.h"
#include "dialogs/dialog_mp4.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "canvas_window/apng_gif_conversion.h"
#include "controls/file_dialog.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QSettings>

#include <memory>
#include <vector>

namespace {

const int kFileExportApng = 15;
const int kFileExportAgif = 16;
const uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// How many animation frames the frame layer lasts; 1 for an index that names no layer.
int frameCount(const vask::CMangaDoc& doc, int32_t index)
{
    const vask::CMangaLayer* layer = doc.GetLayer(index);
    return layer != nullptr ? layer->GetFrameNum() : 1;
}

// Frame n over the document's background colour, or, on a transparent
// background, over opaque white unless keepTransparent; copied into one
// flat image. Null when the image cannot be held.
std::unique_ptr<vask::CImage32> renderFlatFrame(vask::CMangaDoc& doc, const std::vector<int32_t>& frames, int32_t n,
                                                int32_t base, bool keepTransparent)
{
    auto tiles = std::make_unique<vask::CImageTile32>(0, 0);
    vask::RenderAnimationFrame(*tiles, doc, frames, n, base);
    if (!doc.IsCheckerBG())
        FlattenTilesOver(*tiles, doc.GetBackgroundColor());
    else if (!keepTransparent)
        FlattenTilesOver(*tiles, kOpaqueWhite);
    auto flat = std::make_unique<vask::CImage32>();
    if (!flat->Resize(tiles->m_width, tiles->m_height))
        return nullptr;
    const int32_t side = vask::CImageTile32::kTileSize;
    for (int32_t row = 0; row < tiles->m_tilesY; ++row) {
        for (int32_t col = 0; col < tiles->m_tilesX; ++col) {
            vask::TPixel32 uniform{0};
            const vask::CImage32* tile = tiles->GetTileOrValue(col, row, uniform);
            if (tile != nullptr)
                flat->CopyAt(col * side, row * side, *tile);
            else
                flat->FillRect(col * side, row * side, side, side, uniform);
        }
    }
    return flat;
}

// The flat frame as a QImage that owns its pixels.
QImage videoFrame(vask::CMangaDoc& doc, const std::vector<int32_t>& frames, int32_t n, int32_t base)
{
    std::unique_ptr<vask::CImage32> flat = renderFlatFrame(doc, frames, n, base, false);
    if (flat == nullptr)
        return QImage();
    vask::CImage32* pixels = flat.release();
    return QImage(
        pixels->m_pixels, pixels->GetWidth(), pixels->GetHeight(), pixels->m_stride, QImage::Format_ARGB32,
        [](void* image) { delete static_cast<vask::CImage32*>(image); }, pixels);
}

int documentFps(const vask::CMangaDoc& doc)
{
    return doc.GetAnime()->GetFps();
}

// The export's target from the save dialog (proposing the desktop folder);
// "" when cancelled.
QString askAnimationTarget(WidgetCanvas* window, int caption, const QString& filter)
{
    return FileDialog::getSaveFileName(window, textFile(caption), vask::GetDesktopFolder(), filter);
}

// Once every question is answered: a transform in progress applied (it has
// cut its pixels out of the layers), then the document's frame list and base
// layer.
std::vector<int32_t> takeFrames(WidgetCanvas* window, int32_t& base)
{
    window->applyDocumentTransforms();
    return window->mangaCanvas()->GetDoc()->GetAnime()->GetFrameLayers(base);
}

} // namespace

bool WidgetCanvas::fileExportAGIF()
{
    vask::CMangaDoc& doc = *canvas->GetDoc();
    const QString path = askAnimationTarget(this, kFileExportAgif, QStringLiteral("Animated GIF (*.gif)"));
    if (path.isEmpty())
        return false;
    std::unique_ptr<DialogAGIF> dialog(new DialogAGIF);
    dialog->setFps(documentFps(doc));
    if (dialog->exec() != QDialog::Accepted)
        return false;
    int32_t base = 0;
    const std::vector<int32_t> frames = takeFrames(this, base);
    const double unit = 100.0 / dialog->getFps();
    const bool loop = dialog->m_checkLoop->isChecked();
    GifFileWriter gif;
    bool written = gif.open(path, doc.GetWidth(), doc.GetHeight(), loop);
    for (int32_t n = 0; written && n < static_cast<int32_t>(frames.size()); ++n) {
        const vask::TCursorHandle cursor = vask::BeginWaitCursor();
        const std::unique_ptr<vask::CImage32> frame = renderFlatFrame(doc, frames, n, base, false);
        const int delay = static_cast<int>(frameCount(doc, frames[static_cast<size_t>(n)]) * unit);
        written = frame != nullptr && gif.addFrame(*frame, delay);
        vask::EndWaitCursor(cursor);
    }
    written = written && gif.commit();
    DialogAGIF::rememberedLoop() = loop;
    if (!written)
        WarnNotWritten(this, path);
    return written;
}

bool WidgetCanvas::fileExportAPNG()
{
    vask::CMangaDoc& doc = *canvas->GetDoc();
    const QString path = askAnimationTarget(this, kFileExportApng, QStringLiteral("APNG (*.png)"));
    if (path.isEmpty())
        return false;
    std::unique_ptr<DialogAPNG> dialog(new DialogAPNG);
    dialog->setFps(documentFps(doc));
    if (dialog->exec() != QDialog::Accepted)
        return false;
    int32_t base = 0;
    const std::vector<int32_t> frames = takeFrames(this, base);
    const ApngOptions options = dialog->options();
    const vask::WString temporary = vask::MakeFileBeside(vask::FromQString(path), u".part");
    bool written = !temporary.empty();
    {
        vask::CApngWriter writer;
        written = written && writer.Open(temporary, dialog->getFps(), options.infiniteLoop ? 0 : options.loopCount);
        for (int32_t n = 0; written && n < static_cast<int32_t>(frames.size()); ++n) {
            const vask::TCursorHandle cursor = vask::BeginWaitCursor();
            const std::unique_ptr<vask::CImage32> frame =
                renderFlatFrame(doc, frames, n, base, options.transparent);
            written = frame != nullptr &&
                      writer.AddFullFrame(*frame, frameCount(doc, frames[static_cast<size_t>(n)]));
            vask::EndWaitCursor(cursor);
        }
        writer.Finish();
        written = written && !writer.HasWriteFailed();
    }
    written = written && vask::ReplaceWithTemp(temporary, vask::FromQString(path));
    if (!written && !temporary.empty())
        vask::RemoveFile(temporary);
    DialogAPNG::remembered() = options;
    if (!written)
        WarnNotWritten(this, path);
    return written;
}

bool WidgetCanvas::fileExportMP4()
{
    if (mp4Encoder != nullptr)
        return false;
    vask::CMangaDoc& doc = *canvas->GetDoc();
    const QString path = askAnimationTarget(this, kFileExportAgif, QStringLiteral("MP4 (*.mp4)"));
    if (path.isEmpty())
        return false;
    std::unique_ptr<DialogMP4> dialog(new DialogMP4);
    dialog->setFrameRate(documentFps(doc));
    if (dialog->exec() == 0)
        return false;
    int32_t base = 0;
    const std::vector<int32_t> frames = takeFrames(this, base);
    const QSettings* store = windowHost() != nullptr ? windowHost()->settingsStore() : nullptr;
    const QString program = store != nullptr ? store->value(QStringLiteral("env/ffmpegPath")).toString() : QString();
    // The document stays locked (and the window open) until the encoder has ended.
    doc.SetBusy(true);
    mp4Encoder = new Mp4Encoder(this);
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    // Each frame renders on the parallel-for of the engine; a frame shown
    // for several animation frames is appended that many times.
    for (int32_t n = 0; n < static_cast<int32_t>(frames.size()); ++n) {
        const QImage image = videoFrame(doc, frames, n, base);
        for (int i = frameCount(doc, frames[static_cast<size_t>(n)]); i > 0; --i)
            mp4Encoder->appendFrame(image);
    }
    bool failed = false;
    connect(mp4Encoder, &Mp4Encoder::error, this, [&failed] { failed = true; });
    QEventLoop loop;
    connect(mp4Encoder, &Mp4Encoder::finished, &loop, &QEventLoop::quit);
    mp4Encoder->encode(path, dialog->frameRate(), program);
    if (mp4Encoder->isRunning())
        loop.exec();
    vask::EndWaitCursor(cursor);
    delete mp4Encoder;
    mp4Encoder = nullptr;
    doc.SetBusy(false);
    if (failed)
        WarnNotWritten(this, path);
    return !failed;
}
