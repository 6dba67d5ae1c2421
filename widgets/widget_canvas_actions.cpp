// The canvas window's context actions (clear, share, web pages, workspace
// image, time-lapse) and the material-property hook of its edit context,
// both set up with the view of each new document.
#include "widgets/widget_canvas.h"

#include "_manga/canvas/manga_canvas.h"
#include "_manga/tool/manga_edit.h"
#include "app/main_window.h"
#include "net/dialog_post_vornel.h"
#include "net/web_host.h"
#include "text/text_tables.h"
#include "text/ui_language.h"
#include "widgets/ui_icon_manager.h"

#include <QAction>
#include <QDesktopServices>
#include <QUrl>

#include <memory>

namespace {

// The frame property dialog of the material whose property button was
// pressed; the pointer gesture that the dialog interrupted then ends.
void editMaterialProperties(vask::CMangaEdit*)
{
    // The edit context passed to the hook is not used: the dialog belongs to the main window, and
    // without one there is nothing to open.
    MainWindow* window = mainWindow();
    if (window == nullptr)
        return;
    window->editMaterialProperty();
    // The current canvas is looked up after the dialog call returns, so the gesture ends on
    // whichever window is current by then, and nothing happens when there is none.
    if (WidgetCanvas* current = window->currentCanvas())
        current->mangaCanvas()->GetEdit()->MouseUp(2, 0.0, 0.0, 1.0);
}

QAction* plainAction(int textId, QObject* parent)
{
    return new QAction(textGeneral(textId), parent);
}

} // namespace

// May run more than once on a window, because each new document sets up its view again. The hook
// is installed on each run, ahead of the early return; the actions are created on the first run
// only. A second set would leave the first one alive as children of the window until it closes.
void WidgetCanvas::setupContextActions()
{
    canvas->GetEdit()->SetMaterialPropertiesHook(&editMaterialProperties);
    // A reader run again on the same window keeps the actions it has.
    if (actClear != nullptr)
        return;
    const QString serviceIconName = QStringLiteral(":/images/quillmoss24");
    const QString pixivIconName = QStringLiteral(":/images/sketch24");
    // actClear also serves as the mark that the whole set exists, so a new action has to be
    // created and connected in this same pass. The window is the parent of the plain actions, and
    // Qt deletes them with it.
    actClear = plainAction(30, this);
    actShare = createAction(serviceIconName, textGeneral(31), this, true);
    actShareWeb = createAction(serviceIconName, textGeneral(32), this, true);
    actWork = plainAction(41, this);
    actLapseBegin = plainAction(42, this);
    actLapseEnd = plainAction(43, this);
    actPixivShare = createAction(pixivIconName, textGeneral(34), this, true);
    actPixivWeb = createAction(pixivIconName, textGeneral(35), this, true);
    connect(actClear, &QAction::triggered, this, &WidgetCanvas::onActVornelClear);
    connect(actShare, &QAction::triggered, this, &WidgetCanvas::onActVornelGetShare);
    connect(actShareWeb, &QAction::triggered, this, &WidgetCanvas::onActVornelGetWeb);
    connect(actWork, &QAction::triggered, this, &WidgetCanvas::onActVornelWork);
    connect(actLapseBegin, &QAction::triggered, this, &WidgetCanvas::onActVornelBeginLapse);
    connect(actLapseEnd, &QAction::triggered, this, &WidgetCanvas::onActVornelEndLapse);
    connect(actPixivShare, &QAction::triggered, this, &WidgetCanvas::onActVornelPixivShare);
    connect(actPixivWeb, &QAction::triggered, this, &WidgetCanvas::onActVornelPixivWeb);
}

void WidgetCanvas::onActVornelClear(bool)
{
    if (mainWindow() != nullptr)
        mainWindow()->onLayerClear();
}

// Runs two dialogs in turn. Leaving the first one without accepting ends the command before
// anything is posted.
void WidgetCanvas::onActVornelGetShare(bool)
{
    // The dialogs have no parent widget, so the unique_ptr is their only owner and frees them on
    // each return path.
    std::unique_ptr<DialogPostVornelParam> options(new DialogPostVornelParam(nullptr));
    if (options->exec() != QDialog::Accepted)
        return;
    std::unique_ptr<DialogPostVornel> post(new DialogPostVornel(nullptr));
    // The chosen period and transparency are copied over before canPost() is asked and before the
    // post dialog runs, so both work with the user's options.
    post->m_period = options->period();
    post->m_transparent = options->isTransparent();
    if (post->canPost())
        post->exec();
}

void WidgetCanvas::onActVornelGetWeb(bool)
{
    // Language 1 opens the page under /ja/, any other value the general one. QM_WEB_HOST is joined
    // to its neighbours at compile time, so it has to be a plain string literal.
    const bool japanese = UILanguage::instance()->language() == 1;
    QDesktopServices::openUrl(QUrl(japanese ? QStringLiteral("https://" QM_WEB_HOST "/ja/get/")
                                            : QStringLiteral("https://" QM_WEB_HOST "/get/")));
}

void WidgetCanvas::onActVornelWork(bool)
{
    fileExportWorkspace();
}

void WidgetCanvas::onActVornelBeginLapse(bool)
{
    fileLapseBegin();
}

void WidgetCanvas::onActVornelEndLapse(bool)
{
    fileLapseEnd(true);
}

void WidgetCanvas::onActVornelPixivShare(bool)
{
    if (mainWindow() != nullptr)
        mainWindow()->requestPixivPost();
}

void WidgetCanvas::onActVornelPixivWeb(bool)
{
    QDesktopServices::openUrl(QUrl(QStringLiteral("https://sketch.pixiv.net/")));
}
