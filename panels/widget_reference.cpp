/*
 * Builds the reference panel and turns toolbar clicks into calls on the view. Most slots hand a
 * member function to runOnView, which finds the view through the UI hub, runs the command and
 * refreshes the buttons. The enabled states travel the other way: updateButtons asks the view
 * about each command by its number. The eyedropper and flip buttons hold their own checked state,
 * which the view reads when it needs it. While the hub holds no panel both lookups give null, and
 * the commands leave everything as it is.
 */
#include "panels/widget_reference.h"

#include "_manga/core/ui_scale.h"
#include "controls/ui_hub.h"
#include "controls/ui_icon_manager.h"
#include "text/text_tables.h"

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QToolBar>
#include <QVBoxLayout>

#include <iterator>

WidgetReferenceMain* referenceView()
{
    const WidgetReference* panel = UIHub::instance()->m_widgetReference;
    return panel != nullptr ? panel->m_main : nullptr;
}

WidgetReferencePanel* referenceToolbar()
{
    const WidgetReference* panel = UIHub::instance()->m_widgetReference;
    return panel != nullptr ? panel->m_panel : nullptr;
}

WidgetReference::WidgetReference(QWidget* parent) : QWidget(parent)
{
    setContentsMargins(0, 0, 0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_panel = new WidgetReferencePanel(this);
    m_main = new WidgetReferenceMain(this);
    layout->addWidget(m_panel, 1);
    // Stretch 1 against 100 gives nearly all spare height to the view and leaves the toolbar a
    // strip.
    layout->addWidget(m_main, 100);
    // A picture to pick colours from needs more than a strip.
    m_main->setMinimumSize(vask::ScaleUI(160), vask::ScaleUI(120));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize WidgetReference::sizeHint() const
{
    return QSize(vask::ScaleUI(260), vask::ScaleUI(80));
}

WidgetReferencePanel::WidgetReferencePanel(QWidget* parent) : QWidget(parent), m_toolBar(new QToolBar(this))
{
    setContentsMargins(0, 0, 0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_toolBar, 0);
    m_toolBar->setIconSize(QSize(vask::ScaleUI(20), vask::ScaleUI(20)));
    // Creates an action, appends it to the toolbar and connects it if a slot is given, so the
    // order of the calls below is the order of the buttons.
    const auto add = [this](const char* icon, void (WidgetReferencePanel::*slot)()) {
        QAction* action = createAction(QLatin1String(icon), QString(), this, true);
        m_toolBar->addAction(action);
        if (slot != nullptr)
            connect(action, &QAction::triggered, this, slot);
        return action;
    };
    m_actAdd = add(":/images/icon_file", &WidgetReferencePanel::onAdd);
    m_actRandom = add(":/images/ref_random", &WidgetReferencePanel::onAddRandom);
    m_actRandom->setVisible(false);
    m_actRemove = add(":/images/icon_trash", &WidgetReferencePanel::onRemove);
    m_toolBar->addSeparator();
    m_actZoomIn = add(":/images/icon_zoomin", &WidgetReferencePanel::onZoomIn);
    m_actZoomOut = add(":/images/icon_zoomout", &WidgetReferencePanel::onZoomOut);
    m_actZoomFit = add(":/images/icon_zoomfit", &WidgetReferencePanel::onZoomInit);
    m_toolBar->addSeparator();
    // Has no slot because it runs nothing: isPickMode reads its checked state when the mouse is
    // used or the cursor is chosen.
    m_actSpoit = add(":/images/tool_eyedropper", nullptr);
    m_actSpoit->setCheckable(true);
    m_toolBar->addSeparator();
    m_actLeft = add(":/images/icon_rotate_left", &WidgetReferencePanel::onLeft);
    m_actNorot = add(":/images/icon_reset", &WidgetReferencePanel::onNorot);
    m_actRight = add(":/images/icon_rotate_right", &WidgetReferencePanel::onRight);
    m_toolBar->addSeparator();
    m_actFlip = add(":/images/icon_inversion", &WidgetReferencePanel::onFlip);
    // A checkable action toggles before it sends triggered, so onFlip already finds the new state
    // in isFlipped.
    m_actFlip->setCheckable(true);
    // These two appear in the add menu and not on the toolbar. The panel is their parent, so they
    // outlive the temporary menu that onAdd shows them in.
    m_actFile = new QAction(textGeneral(2400), this);
    m_actClipboard = new QAction(textGeneral(2401), this);
    connect(m_actFile, &QAction::triggered, this, &WidgetReferencePanel::onPopFile);
    connect(m_actClipboard, &QAction::triggered, this, &WidgetReferencePanel::onPopClipboard);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The view starts without a picture, so these wait for updateButtons to enable them; adding a
    // picture stays possible.
    for (QAction* action : {m_actRemove, m_actZoomIn, m_actZoomOut, m_actZoomFit, m_actSpoit, m_actLeft, m_actNorot,
                            m_actRight, m_actFlip})
        action->setEnabled(false);
}

void WidgetReferencePanel::updateButtons()
{
    const WidgetReferenceMain* view = referenceView();
    if (view == nullptr)
        return;
    // The position in this array is the command number passed to isCommandEnabled, which gives 0
    // (add) and 7 (clear rotation) rules of their own. An entry inserted in the middle would shift
    // those numbers, so both places must change together.
    QAction* const commands[] = {m_actAdd,   m_actRemove, m_actZoomIn, m_actZoomOut, m_actZoomFit,
                                 m_actSpoit, m_actLeft,   m_actNorot,  m_actRight,   m_actFlip};
    for (int command = 0; command < static_cast<int>(std::size(commands)); ++command)
        commands[command]->setEnabled(view->isCommandEnabled(command));
}

bool WidgetReferencePanel::isPickMode() const
{
    return m_actSpoit->isChecked();
}

bool WidgetReferencePanel::isFlipped() const
{
    return m_actFlip->isChecked();
}

// Runs each time the menu is about to open, as other programs can change the clipboard in between.
// The clipboard may return no data at all, hence the null test.
void WidgetReferencePanel::prepareAddMenu()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    m_actClipboard->setEnabled(data != nullptr && data->hasImage());
}

void WidgetReferencePanel::onAdd()
{
    prepareAddMenu();
    QMenu menu;
    menu.addAction(m_actFile);
    menu.addAction(m_actClipboard);
    // Blocks until the menu closes; the chosen action has by then run onPopFile or onPopClipboard.
    menu.exec(QCursor::pos());
}

void WidgetReferencePanel::onAddRandom()
{
    if (const WidgetReferenceMain* view = referenceView())
        view->addRandomImage();
    updateButtons();
}

// The buttons are refreshed after the command because it may have loaded or removed the picture or
// changed the angle, on which their states depend.
void WidgetReferencePanel::runOnView(void (WidgetReferenceMain::*command)())
{
    if (WidgetReferenceMain* view = referenceView())
        (view->*command)();
    updateButtons();
}

void WidgetReferencePanel::onPopFile()
{
    runOnView(&WidgetReferenceMain::importFromFile);
}

void WidgetReferencePanel::onPopClipboard()
{
    runOnView(&WidgetReferenceMain::importFromClipboard);
}

void WidgetReferencePanel::onRemove()
{
    runOnView(&WidgetReferenceMain::removeReference);
}

void WidgetReferencePanel::onZoomIn()
{
    runOnView(&WidgetReferenceMain::zoomIn);
}

void WidgetReferencePanel::onZoomOut()
{
    runOnView(&WidgetReferenceMain::zoomOut);
}

void WidgetReferencePanel::onZoomInit()
{
    runOnView(&WidgetReferenceMain::zoomFit);
}

void WidgetReferencePanel::onLeft()
{
    runOnView(&WidgetReferenceMain::rotateLeft);
}

void WidgetReferencePanel::onNorot()
{
    runOnView(&WidgetReferenceMain::resetRotation);
}

void WidgetReferencePanel::onRight()
{
    runOnView(&WidgetReferenceMain::rotateRight);
}

void WidgetReferencePanel::onFlip()
{
    runOnView(&WidgetReferenceMain::flip);
}
