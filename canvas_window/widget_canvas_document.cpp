// Giving a canvas window's document its content: a new document and files
// added as layers; the document's display colours for the panels; and
// closing the window with the question whether to save.
#include "canvas_window/widget_canvas.h"

#include "_manga/engine/canvas_thread.h"
#include "_manga/canvas/filter_preview.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/document/color_manager.h"
#include "_manga/core/text_encoding.h"
#include "_manga/document/manga_doc.h"
#include "host/app_context.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "controls/file_dialog.h"
#include "controls/ui_hub.h"
#include "panels/widget_layer.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMessageBox>

namespace {

const int kFileSaveBeforeClosing = 0;
const int kFileImportAsLayer = 12;
const int kToolImages = 56;

} // namespace

void WidgetCanvas::newDocument(int width, int height, int dpi, int kind)
{
    canvas->ResetDocument(width, height, kind, dpi);
    setupDocumentView();
}

void WidgetCanvas::fileOpenAsLayer()
{
    CWindowHost* window = windowHost();
    if (window == nullptr)
        return;
    const QString filter = textTool(kToolImages) + QStringLiteral(" (*.kzp *.png *.jpg *.jpeg *.jpe *.bmp *.gif)") +
                           QStringLiteral(";;Quillmoss (*.kzp)") + QStringLiteral(";;PNG (*.png)") +
                           QStringLiteral(";;JPEG (*.jpg *.jpeg *.jpe)") + QStringLiteral(";;Bitmap (*.bmp)") +
                           QStringLiteral(";;GIF (*.gif)");
    const QStringList files =
        FileDialog::getOpenFileNames(this, textFile(kFileImportAsLayer), window->openLayerFolder(), filter);
    if (files.isEmpty())
        return;
    if (WidgetLayer* layerPanel = UIHub::instance()->m_widgetLayer)
        layerPanel->list->importFiles(files, true);
    window->setOpenLayerFolder(QFileInfo(files.last()).absolutePath());
}

bool WidgetCanvas::convertForDisplay(WidgetCanvas* window, vask::CImage32& image)
{
    if (window == nullptr)
        return false;
    vask::CColorManager* colours = window->mangaCanvas()->GetDoc()->GetColorManager();
    if (!colours->IsEnabled() || !colours->HasDisplayTransform())
        return false;
    colours->ConvertForDisplay(image);
    return true;
}

bool WidgetCanvas::hasOtherView() const
{
    for (const WidgetCanvas* other : AppContext::instance()->canvasWindows()) {
        if (other != this && other->canvas->GetDoc() == canvas->GetDoc())
            return true;
    }
    return false;
}

bool WidgetCanvas::canCloseNow()
{
    // The pen may be down: once the question is up no release reaches this
    // window, so the stroke ends first and the question sees it whole.
    endCutOffInputNow();
    const vask::CFilterPreview* preview = canvas->GetView()->GetFilterPreview();
    if ((preview != nullptr && preview->IsActive()) || canvas->GetDoc()->IsBusy())
        return false;
    // While another view of the document draws, the save question's Yes
    // would save half a stroke.
    if ((vask::IsThreadedDrawingOn() && canvasThread->IsBusy()) || isDocumentDrawing()) {
        AppContext::instance()->sayFinishTheStroke();
        return false;
    }
    return true;
}

bool WidgetCanvas::needsCloseQuestion(bool everyViewCloses) const
{
    // Otherwise the document stays open in its other view, which asks when it closes.
    const bool lastView = everyViewCloses || !hasOtherView();
    return m_reopenedFromAutoSave || (isModified() && lastView);
}

bool WidgetCanvas::confirmClose()
{
    const QString text = textFile(kFileSaveBeforeClosing) + QStringLiteral("\n\n") +
                         vask::ToQString(canvas->GetDoc()->GetName());
    const int answer = QMessageBox::question(this, QString(), text,
                                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                             QMessageBox::NoButton);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Yes) {
        if (!fileSave())
            return false;
        if (windowHost() != nullptr)
            windowHost()->removeAutoSave(this);
    }
    return true;
}

void WidgetCanvas::closeEvent(QCloseEvent* e)
{
    if (!canCloseNow()) {
        e->ignore();
        return;
    }
    const bool asked = m_closeAnswer == TCloseAnswer::None ? needsCloseQuestion(false)
                                                          : m_closeAnswer == TCloseAnswer::ThisView;
    if (m_closeAnswer == TCloseAnswer::None && asked && !confirmClose()) {
        e->ignore();
        return;
    }
    e->accept();
    // The document stays open in another view, which draws the layers
    // without this view's transform in progress: it is applied.
    if (isTransforming() && hasOtherView())
        AppContext::instance()->finishTransform(this);
    // A recording ends with its window, a failure told; only a close that
    // asked about the document asks about converting one the user started.
    if (isRecordingLapse())
        fileLapseEnd(asked && windowHost() != nullptr && !windowHost()->lapseAlways());
    Q_EMIT closed(this);
}
