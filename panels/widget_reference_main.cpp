/*
 * Loads a reference picture into a private engine, draws it and handles the mouse, wheel and drops
 * over it. A picture from a file, a drop or the clipboard goes through openReference to
 * loadReference, which fills the private document, records the path in slot 1 and saves the slots;
 * a failed read ends in removeReference. The first show restores the saved path by the same
 * loader. Painting takes the background colour from the process-wide engine and the mirror state
 * from the toolbar just before it draws, so a change of either needs no more than a repaint. A
 * picked colour goes the other way, into the process-wide brush settings.
 */
#include "panels/widget_reference.h"

#include "_manga/core/settings_ini.h"
#include "_manga/brush/brush_env.h"
#include "_manga/core/file.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/timing.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/project/project_file.h"
#include "_manga/project/project_xml.h"
#include "_manga/text_render/font_list.h"
#include "host/app_context.h"
#include "host/window_host.h"
#include "net/web_client.h"
#include "controls/file_dialog.h"
#include "controls/ui_hub.h"
#include "controls/unsaved_files.h"
#include "canvas_window/widget_canvas.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QPainter>
#include <QSettings>
#include <QWheelEvent>

#include <cerrno>
#include <cmath>
#include <memory>

namespace {

// In radians, as the view's angles are; 24 steps make a full turn.
const double kRotateStep = M_PI / 12.0;
// Resizes within this long after the first show keep the picture fitted.
const int64_t kRefitMs = 4999;
// Pictures larger than this on a side are refused before decoding.
const int kMaxImageSide = 16384;

// The key of a slot, shared by saving and restoring: slot 1 gives "path" without a number, slot 2
// gives "path2".
QString slotKey(int32_t slot)
{
    return slot == 1 ? QStringLiteral("path") : QStringLiteral("path") + QString::number(slot);
}

// The canvas of the current canvas window shows mirrored.
bool currentCanvasMirrored()
{
    const CWindowHost* window = UIHub::instance()->m_mainWindow;
    const WidgetCanvas* canvas = window != nullptr ? window->currentCanvas() : nullptr;
    return canvas != nullptr && canvas->mangaCanvas()->GetView()->GetViewTransform()->IsMirrored();
}

bool readImage(const QString& path, vask::CImage32& image)
{
    QImageReader reader(path);
    // The size is asked for before the pixels are decoded, so an oversized picture is refused
    // without allocating memory for it. A side of 16384 passes and 16385 does not; a file whose
    // reader reports no size is refused as well.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxImageSide || size.height() > kMaxImageSide)
        return false;
    QImage read = reader.read();
    if (read.isNull())
        return false;
    // Images of another depth, such as 8-bit palette or 24-bit ones, are converted first; 32-bit
    // ones are handed on as read.
    if (read.depth() != 32)
        read = read.convertToFormat(QImage::Format_ARGB32);
    return vask::QImageToImage(read, image);
}

} // namespace

WidgetReferenceMain::WidgetReferenceMain(QWidget* parent)
    : QWidget(parent), m_spoitCursor(QPixmap(QStringLiteral(":/images_cursor/cursor_spoit.png")), 4, 26)
{
    // Without tracking, move events would come just while a button is held, and the cursor would
    // not follow the state on plain hovering.
    setMouseTracking(true);
    setAcceptDrops(true);
}

QString WidgetReferenceMain::iniPath()
{
    // The name is appended without a separator, so m_dataFolder has to end with one.
    return AppContext::instance()->m_dataFolder + QStringLiteral("Reference.ini");
}

WidgetReferencePanel* WidgetReferenceMain::toolbar() const
{
    return referenceToolbar();
}

void WidgetReferenceMain::refreshToolbar()
{
    if (WidgetReferencePanel* panel = toolbar())
        panel->updateButtons();
}

// The private engine has settings of its own, so the colour is copied over before a resize or
// paint uses it.
void WidgetReferenceMain::syncBackground()
{
    m_view.GetEngine()->GetSettings()->m_outsideColor = vask::GetMangaEngine()->GetSettings()->m_outsideColor;
}

// Fits again after loading because loadReference fits image files but not project files. The
// toolbar and cursor follow last, as both depend on whether a picture is now shown.
void WidgetReferenceMain::openReference(const QString& path)
{
    loadReference(path);
    m_view.Fit();
    update();
    refreshToolbar();
    updateCursor();
}

void WidgetReferenceMain::loadReference(const QString& path)
{
    // A folder is no file either, so a dropped folder ends here and the current picture stays.
    if (!QFileInfo(path).isFile()) {
        // A restored path whose file is gone shows nothing, and the toolbar says so.
        if (vask::ToQString(m_view.GetPath(1)) == path)
            m_view.SetPath(1, vask::WString());
        update();
        return;
    }
    const QString suffix = QFileInfo(path).suffix().toLower();
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    vask::CMangaDoc* doc = m_view.GetCanvas()->GetDoc();
    bool loaded = false;
    // A suffix that matches neither branch leaves loaded false and is handled like an unreadable
    // file.
    if (vask::IsQtImageExt(suffix)) {
        vask::CImage32 image;
        loaded = readImage(path, image);
        if (loaded) {
            // The document is replaced after the decoding succeeded, and the rotation used for the
            // previous picture is dropped with it.
            doc->ResetFromImage(image);
            m_view.SetAngle(0.0);
            m_view.Fit();
        }
    } else if (suffix == QLatin1String("kzp")) {
        vask::CFontList fonts;
        vask::TProjectLoadInfo info;
        info.m_updateCaches = true;
        info.m_loadPixels = true;
        loaded = vask::LoadProject(*doc, vask::FromQString(path), &fonts, info, nullptr);
    }
    m_view.GetCanvas()->GetView()->InvalidateAll();
    // Ended before the message box below, which would otherwise show under the wait cursor.
    vask::EndWaitCursor(cursor);
    // Must come before the failure branch: set after removeReference, the path of the unreadable
    // file would be written to "Reference.ini" by the save at the end.
    m_view.SetPath(1, vask::FromQString(path));
    if (!loaded) {
        QMessageBox::warning(this, QString(), QStringLiteral("Open failed"), QMessageBox::Ok);
        removeReference();
    }
    saveReferenceIni();
}

void WidgetReferenceMain::removeReference()
{
    m_view.Clear();
    update();
    saveReferenceIni();
    refreshToolbar();
}

bool WidgetReferenceMain::saveReferenceIni()
{
    bool any = false;
    for (int32_t slot = 1; slot <= vask::CReferenceView::kSlotCount; ++slot)
        any = any || !m_view.GetPath(slot).empty();
    bool saved = true;
    int error = 0;
    if (!any) {
        // A file that does not exist counts as removed, so saving an empty view twice gives no
        // warning.
        saved = !QFileInfo::exists(iniPath()) || QFile::remove(iniPath());
        error = errno;
    } else {
        const std::unique_ptr<QSettings> store(vask::NewSettings(iniPath()));
        for (int32_t slot = 1; slot <= vask::CReferenceView::kSlotCount; ++slot) {
            if (!m_view.GetPath(slot).empty())
                store->setValue(slotKey(slot), vask::ToQString(m_view.GetPath(slot)));
        }
        // Forces the values out to disk now, so that a failure is known here and can be shown; 0
        // means written.
        error = vask::SyncSettingsFile(*store);
        saved = error == 0;
    }
    if (!saved)
        warnUnsavedFiles(this, {unsavedFile(iniPath(), error)});
    return saved;
}

void WidgetReferenceMain::restoreReference()
{
    // Set before the early returns, so the period in which resizes refit the picture starts even
    // when there is nothing to restore.
    m_restoreTime = vask::GetTimeMs();
    if (!QFileInfo::exists(iniPath()))
        return;
    {
        const std::unique_ptr<QSettings> store(vask::NewSettings(iniPath()));
        // A file that could not be read stays for the next start.
        if (store->status() != QSettings::NoError)
            return;
        for (int32_t slot = 1; slot <= vask::CReferenceView::kSlotCount; ++slot) {
            const QVariant path = store->value(slotKey(slot));
            // A missing key reads as a null value and leaves its slot alone.
            if (!path.isNull())
                m_view.SetPath(slot, vask::FromQString(path.toString()));
        }
    }
    QFile::remove(iniPath());
    // A successful load ends in saveReferenceIni, which creates the file just removed again.
    loadReference(vask::ToQString(m_view.GetPath(1)));
}

void WidgetReferenceMain::importFromFile()
{
    const QString filter = QStringLiteral("All (*.png *.jpg *.jpeg *.bmp *.gif *.kzp)") +
                           QStringLiteral(";;PNG (*.png)") + QStringLiteral(";;JPEG (*.jpg *.jpeg)") +
                           QStringLiteral(";;BMP (*.bmp)") + QStringLiteral(";;GIF (*.gif)") +
                           QStringLiteral(";;KZP (*.kzp)");
    const QString path = FileDialog::getOpenFileName(this, QString(), vask::GetDesktopFolder(), filter);
    // A cancelled dialog returns an empty path, and the shown picture stays.
    if (!path.isEmpty())
        openReference(path);
}

// The pasted picture is first written to a fixed PNG file in the settings folder and then opened
// like any other, since "Reference.ini" can keep a path but no pixels. The next paste replaces
// that file. A clipboard without an image changes nothing and gives no message; a failed write is
// reported and leaves the shown picture alone.
void WidgetReferenceMain::importFromClipboard()
{
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    const QImage image = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_ARGB32);
    const QString path = AppContext::instance()->m_dataFolder + QStringLiteral("reference_clipboard.png");
    bool saved = false;
    if (!image.isNull()) {
        saved = vask::SaveFileThrough(vask::FromQString(path),
                                      [&image](QFileDevice& file) { return image.save(&file, "PNG"); });
    }
    vask::EndWaitCursor(cursor);
    if (saved)
        openReference(path);
    else if (!image.isNull())
        WarnNotWritten(this, path);
}

QUrl WidgetReferenceMain::addRandomImage() const
{
    return QUrl(VornelNet::baseUrl() + QStringLiteral("qj_function/reference_image"));
}

void WidgetReferenceMain::zoomIn()
{
    m_view.ZoomIn();
    update();
}

void WidgetReferenceMain::zoomOut()
{
    m_view.ZoomOut();
    update();
}

void WidgetReferenceMain::zoomFit()
{
    m_view.Fit();
    update();
}

void WidgetReferenceMain::rotateLeft()
{
    m_view.SetAngle(m_view.GetAngle() + kRotateStep);
    update();
    // The button that clears the rotation is enabled by the angle, so the toolbar is refreshed
    // after a turn.
    refreshToolbar();
}

void WidgetReferenceMain::rotateRight()
{
    m_view.SetAngle(m_view.GetAngle() - kRotateStep);
    update();
    refreshToolbar();
}

void WidgetReferenceMain::resetRotation()
{
    m_view.SetAngle(0.0);
    update();
    refreshToolbar();
}

// The button holds the state and has toggled already, so a repaint is enough: paintEvent calls
// syncMirror, which applies it.
void WidgetReferenceMain::flip()
{
    update();
}

bool WidgetReferenceMain::isCommandEnabled(int command) const
{
    if (command == 0)
        return true;
    if (command == 7)
        return m_view.GetAngle() != 0.0;
    return m_view.HasImage();
}

void WidgetReferenceMain::updateCursor()
{
    const WidgetReferencePanel* panel = toolbar();
    // The order of the cases matters: no picture beats pick mode, and a right drag in pick mode
    // shows the hand because it pans.
    if (!m_view.HasImage())
        setCursor(Qt::ForbiddenCursor);
    else if (panel != nullptr && panel->isPickMode() && !m_rightDrag)
        setCursor(m_spoitCursor);
    else
        setCursor(m_view.GetCanvas()->IsMouseDown() ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
}

void WidgetReferenceMain::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!m_firstShow)
        return;
    // Cleared before restoring: a failed load opens a message box that processes events, and
    // another show event arriving then would start a second restore.
    m_firstShow = false;
    restoreReference();
    // Needed for a restored project file, which loadReference does not fit. Later shows return
    // above and keep the user's zoom and position.
    m_view.Fit();
    update();
    refreshToolbar();
}

void WidgetReferenceMain::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    syncBackground();
    m_view.GetCanvas()->ResizeView(width(), height());
    // With the restore at 10000 ms, a resize at 14999 still refits the picture, while one at 15000
    // keeps the zoom the user may have set.
    if (vask::GetTimeMs() - m_restoreTime <= kRefitMs) {
        m_view.Fit();
        update();
    }
}

void WidgetReferenceMain::paintEvent(QPaintEvent* e)
{
    syncBackground();
    QPainter painter(this);
    // Without a picture the canvas is not asked to draw; the background colour alone fills the
    // widget.
    if (!m_view.HasImage()) {
        const uint32_t color = m_view.GetEngine()->GetSettings()->m_outsideColor;
        painter.fillRect(rect(), QColor::fromRgb(color | 0xFF000000u));
        return;
    }
    // Has to precede UpdateView, because a changed mirror state invalidates the view that
    // UpdateView then brings up to date.
    syncMirror();
    m_view.GetCanvas()->UpdateView();
    m_view.GetCanvas()->PaintView(&painter, e);
}

void WidgetReferenceMain::syncMirror()
{
    const WidgetReferencePanel* panel = toolbar();
    bool mirror = panel != nullptr && panel->isFlipped();
    // The two mirrors cancel out: with the flip button on and the canvas mirrored, the reference
    // shows unmirrored; with just one of them it shows mirrored.
    if (AppContext::instance()->m_referenceSync && currentCanvasMirrored())
        mirror = !mirror;
    vask::CMangaView* view = m_view.GetCanvas()->GetView();
    // This runs at every paint, so the view is invalidated just on a real change; otherwise each
    // paint would render it anew.
    if (view->GetViewTransform()->IsMirrored() != mirror) {
        view->GetViewTransform()->SetMirror(mirror);
        view->InvalidateAll();
    }
}

void WidgetReferenceMain::mousePressEvent(QMouseEvent* e)
{
    const WidgetReferencePanel* panel = toolbar();
    const bool right = e->button() == Qt::RightButton;
    // In pick mode a left press starts no drag, so the picture stays still under the eyedropper;
    // the right button pans in both modes.
    if (panel == nullptr || !panel->isPickMode() || right)
        m_view.MouseDown(qRound(e->localPos().x()), qRound(e->localPos().y()));
    if (right)
        m_rightDrag = true;
    updateCursor();
}

void WidgetReferenceMain::mouseMoveEvent(QMouseEvent* e)
{
    if (m_view.MouseMove(qRound(e->localPos().x()), qRound(e->localPos().y())))
        update();
    updateCursor();
}

void WidgetReferenceMain::mouseReleaseEvent(QMouseEvent* e)
{
    const int x = qRound(e->localPos().x());
    const int y = qRound(e->localPos().y());
    m_view.MouseUp(x, y);
    updateCursor();
    const WidgetReferencePanel* panel = toolbar();
    uint32_t color = 0;
    // The colour is taken at the point of release, not of the press. m_rightDrag is cleared after
    // this test, so letting go of the right button ends the pan and picks nothing.
    if (panel != nullptr && panel->isPickMode() && !m_rightDrag && m_view.HasImage() && m_view.PickColor(x, y, color)) {
        // Goes to the process-wide engine that the canvases use, not to the private one; the main
        // window then refreshes its colour displays.
        vask::GetMangaEngine()->GetBrushEnv()->SetForeColor(color);
        if (CWindowHost* window = UIHub::instance()->m_mainWindow)
            window->refreshColors();
    }
    m_rightDrag = false;
    update();
}

void WidgetReferenceMain::wheelEvent(QWheelEvent* e)
{
    // An event without any movement is passed on to the parent widget and not treated as a zoom
    // step.
    if (e->angleDelta().isNull() && e->pixelDelta().isNull()) {
        e->ignore();
        return;
    }
    const uint8_t inverted = vask::GetMangaEngine()->GetSettings()->m_wheel;
    m_view.GetEngine()->GetSettings()->m_wheel = inverted;
    const int delta = e->angleDelta().y();
    // With the wheel setting on, a notch of 120 is passed as -120, so the reference zooms in the
    // direction set for the canvases.
    m_view.Wheel(inverted != 0 ? -delta : delta);
    update();
}

void WidgetReferenceMain::dragEnterEvent(QDragEnterEvent* e)
{
    // Every drag is accepted on entry; what can be opened is decided at the drop.
    e->accept();
}

void WidgetReferenceMain::dropEvent(QDropEvent* e)
{
    // Dropped files are opened one after another in the same slot, so of two readable pictures the
    // second stays. Addresses that are not local files are skipped.
    for (const QUrl& url : e->mimeData()->urls()) {
        if (url.isLocalFile())
            openReference(url.toLocalFile());
    }
}
