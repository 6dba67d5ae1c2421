// The canvas windows of the document area as a set: placing, finding,
// listing, numbering the views of one document and composing their titles.
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/document/color_manager.h"
#include "_manga/document/manga_doc.h"
#include "host/app_context.h"
#include "app/main_window.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"
#include "panels/widget_navi.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

namespace {

const char16_t kUntitled[] = u"Untitled";

QList<QMdiSubWindow*> subWindowsInCreationOrder()
{
    MainWindow* window = mainWindow();
    if (window == nullptr || window->widgetCentral() == nullptr)
        return {};
    return window->widgetCentral()->mdiArea()->subWindowList(QMdiArea::CreationOrder);
}

WidgetCanvas* canvasOf(const QMdiSubWindow* sub)
{
    return qobject_cast<WidgetCanvas*>(sub->widget());
}

QString documentName(const WidgetCanvas* canvas)
{
    return QString::fromStdU16String(canvas->mangaCanvas()->GetDoc()->GetName());
}

// The RGB profile's description, or the CMYK one while the display goes
// through it; false without colour management or RGB profile.
bool profileDescription(const vask::CColorManager* colors, QString& description)
{
    if (colors == nullptr || !colors->IsEnabled() || !colors->HasRgbProfile())
        return false;
    const bool cmyk = colors->IsCmykView() && colors->HasCmykProfile();
    description = QString::fromStdString(cmyk ? colors->GetCmykDescription() : colors->GetRgbDescription());
    return true;
}

} // namespace

void AppContext::addCanvasWindow(WidgetCanvas* canvas, const std::u16string& name)
{
    QMdiSubWindow* sub = mainWindow()->widgetCentral()->mdiArea()->addSubWindow(canvas, Qt::Window);
    sub->showMaximized();
    vask::CMangaCanvas* controller = canvas->mangaCanvas();
    vask::CMangaDoc* doc = controller->GetDoc();
    doc->SetName(name);
    canvas->placed = true;
    updateAllTitles();
    const vask::CMangaView* view = controller->GetView();
    if (view->GetWidth() < doc->GetWidth() || view->GetHeight() < doc->GetHeight())
        canvas->zoomFit();
    if (mainWindow()->widgetNavi != nullptr)
        mainWindow()->widgetNavi->naviMain->updateView(true);
    updateStatus();
}

QMdiSubWindow* AppContext::findCanvasWindow(const QString& name) const
{
    for (QMdiSubWindow* sub : subWindowsInCreationOrder()) {
        const WidgetCanvas* canvas = canvasOf(sub);
        if (canvas != nullptr && documentName(canvas) == name)
            return sub;
    }
    return nullptr;
}

std::vector<WidgetCanvas*> AppContext::canvasWindows() const
{
    std::vector<WidgetCanvas*> canvases;
    for (QMdiSubWindow* sub : subWindowsInCreationOrder()) {
        if (WidgetCanvas* canvas = canvasOf(sub))
            canvases.push_back(canvas);
    }
    return canvases;
}

bool AppContext::hasCanvasWindows() const
{
    return !canvasWindows().empty();
}

bool AppContext::isAnyCanvasDrawing() const
{
    const std::vector<WidgetCanvas*> canvases = canvasWindows();
    return std::any_of(canvases.begin(), canvases.end(),
                       [](const WidgetCanvas* canvas) { return canvas->isDocumentDrawing(); });
}

int AppContext::viewNumber(const WidgetCanvas* canvas) const
{
    const vask::CMangaDocHolder* holder = canvas->mangaCanvas()->GetHolder();
    int number = 1;
    for (const WidgetCanvas* other : canvasWindows()) {
        if (other == canvas)
            break;
        if (other->mangaCanvas()->GetHolder() == holder)
            ++number;
    }
    return number;
}

void AppContext::updateAllTitles()
{
    for (WidgetCanvas* canvas : canvasWindows())
        canvas->updateTitle();
}

void AppContext::updateWindowTitle(WidgetCanvas* canvas)
{
    const vask::CMangaCanvas* controller = canvas->mangaCanvas();
    const vask::CMangaDoc* doc = controller->GetDoc();
    const QString name = documentName(canvas);
    QString title = QFileInfo(name).fileName();
    if (m_showFullPath && name != QString::fromUtf16(kUntitled))
        title += QStringLiteral(" - ") + name;
    if (vask::GetMangaEngine()->GetDocumentRefCount(controller->GetHolder()) > 1)
        title += QStringLiteral(" #") + QString::number(viewNumber(canvas));
    QString profile;
    if (profileDescription(doc->GetColorManager(), profile))
        title += QStringLiteral(" < ") + profile + QStringLiteral(" >");
    if (canvas->windowTitle() != title)
        canvas->setWindowTitle(title);
}
