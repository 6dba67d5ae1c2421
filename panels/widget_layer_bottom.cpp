/*
 * Builds the layer buttons and sends their presses to commands of the main window. updatePanel
 * sets the enabled states from the current document, and the slots all go through runLayerCommand,
 * which holds the shared conditions. The add and duplicate slots also hand it the check that
 * enabled their button, to be asked again at the press.
 */
#include "panels/widget_layer_bottom.h"

#include "_manga/core/ui_scale.h"
#include "_manga/document/manga_doc.h"
#include "controls/ui_hub.h"
#include "controls/ui_icon_manager.h"
#include "host/window_host.h"
#include "panels/layer_panel_context.h"
#include "text/text_tables.h"

#include <QAction>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// slot is the text made by SLOT(), which Qt looks up on owner at run time, so a misspelt name
// compiles but leaves the button dead. tipId picks the layer text for both the tool tip and the
// status tip.
QAction* newLayerAction(QToolBar* bar, const char* icon, int tipId, QWidget* owner, const char* slot)
{
    QAction* action = createAction(QLatin1String(icon), QString(), bar, true);
    action->setToolTip(textLayer(tipId));
    action->setStatusTip(textLayer(tipId));
    QObject::connect(action, SIGNAL(triggered()), owner, slot);
    return action;
}

// The bar's command: ends floating content, then runs the main window's
// command unless the canvas is busy or the document's check no longer holds
// (a timer or a drop may have changed it since the last refresh).
void runLayerCommand(void (CWindowHost::*command)(), bool (vask::CMangaDoc::*check)() const)
{
    CWindowHost* main = UIHub::instance()->m_mainWindow;
    if (main == nullptr || isLayerPanelBlocked())
        return;
    // Comes before the document is fetched and checked, because ending floating content can change
    // the document; the check must see the state the command will meet.
    main->endFloating();
    vask::CMangaDoc* doc = layerPanelDoc();
    // With a check, a missing document stops the command. With null neither the document nor its
    // state is tested, and the command runs.
    if (check != nullptr && (doc == nullptr || !(doc->*check)()))
        return;
    (main->*command)();
}

} // namespace

WidgetLayerBottom::WidgetLayerBottom(QWidget* parent) : QWidget(parent), toolBar(new QToolBar(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolBar, 0);
    // Scaled like the other sizes of the interface, so the icons keep in step with it.
    toolBar->setIconSize(QSize(vask::ScaleUI(20), vask::ScaleUI(20)));
    actionAdd = newLayerAction(toolBar, ":/images/icon_file", 0, this, SLOT(onAdd()));
    actionAdd8 = newLayerAction(toolBar, ":/images/icon_8bit", 4, this, SLOT(onAdd8()));
    actionAdd1 = newLayerAction(toolBar, ":/images/icon_1bit", 5, this, SLOT(onAdd1()));
    actionAddFolder = newLayerAction(toolBar, ":/images/icon_folder", 6, this, SLOT(onAddFolder()));
    actionDuplicate = newLayerAction(toolBar, ":/images/icon_copy", 1, this, SLOT(onDuplicate()));
    actionMerge = newLayerAction(toolBar, ":/images/icon_join", 2, this, SLOT(onMerge()));
    actionRemove = newLayerAction(toolBar, ":/images/icon_trash", 3, this, SLOT(onRemove()));
    actionAddLM = newLayerAction(toolBar, ":/images/icon_layermask", 8, this, SLOT(onAddLM()));
    toolBar->addAction(actionAdd);
    toolBar->addAction(actionAdd8);
    toolBar->addAction(actionAdd1);
    toolBar->addSeparator();
    toolBar->addAction(actionAddFolder);
    toolBar->addSeparator();
    toolBar->addAction(actionDuplicate);
    toolBar->addAction(actionMerge);
    toolBar->addSeparator();
    toolBar->addAction(actionRemove);
}

// Must be called again whenever the document or its layers change, as the states are not followed
// from here. Without a document all buttons go grey.
void WidgetLayerBottom::updatePanel()
{
    const vask::CMangaDoc* doc = layerPanelDoc();
    // The null test comes first and guards the call; the four add buttons share this one answer.
    const bool add = doc != nullptr && doc->CanAddLayer();
    actionAdd->setEnabled(add);
    actionAdd8->setEnabled(add);
    actionAdd1->setEnabled(add);
    actionAddFolder->setEnabled(add);
    actionDuplicate->setEnabled(doc != nullptr && doc->CanDuplicateLayers());
    actionMerge->setEnabled(doc != nullptr && doc->CanMergeDown());
    actionRemove->setEnabled(doc != nullptr && doc->CanRemoveLayers());
    actionAddLM->setEnabled(doc != nullptr && doc->CanAddLayerMask());
}

// Uses the same check as updatePanel, so a press on a button whose state is out of date does
// nothing once CanAddLayer has turned false.
void WidgetLayerBottom::onAdd()
{
    runLayerCommand(&CWindowHost::onLayerAdd32, &vask::CMangaDoc::CanAddLayer);
}

void WidgetLayerBottom::onAdd8()
{
    runLayerCommand(&CWindowHost::onLayerAdd8, &vask::CMangaDoc::CanAddLayer);
}

void WidgetLayerBottom::onAdd1()
{
    runLayerCommand(&CWindowHost::onLayerAdd1, &vask::CMangaDoc::CanAddLayer);
}

void WidgetLayerBottom::onAddFolder()
{
    runLayerCommand(&CWindowHost::onLayerAddFolder, &vask::CMangaDoc::CanAddLayer);
}

void WidgetLayerBottom::onDuplicate()
{
    runLayerCommand(&CWindowHost::onLayerDuplicate, &vask::CMangaDoc::CanDuplicateLayers);
}

// Passes no check: CanMergeDown is asked in updatePanel for the button's state and not again here.
// A blocked layer panel still stops the command.
void WidgetLayerBottom::onMerge()
{
    runLayerCommand(&CWindowHost::onLayerMerge, nullptr);
}

void WidgetLayerBottom::onRemove()
{
    runLayerCommand(&CWindowHost::onLayerRemove, nullptr);
}

void WidgetLayerBottom::onAddLM()
{
    runLayerCommand(&CWindowHost::onLayerAddLM, nullptr);
}
