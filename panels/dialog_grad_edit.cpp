/*
 * Builds the gradient editor window and carries out its buttons on the main window's gradient
 * list, while the free functions serve callers that need the current gradient, its map preview or
 * the filter run. The code asks the main window for the list at the time of use and does nothing
 * when there is none. The slots that change the list follow one course: edit it, make a row
 * current with setCurrent, then call listChanged, which drops the cached thumbnails before the
 * repaint. Call setMode before show, since showEvent reads the mode.
 */
#include "panels/dialog_grad_edit.h"

#include "_manga/image/qt_bridge.h"
#include "_manga/core/timing.h"
#include "_manga/core/ui_scale.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/filter/filter_colour_ops.h"
#include "_manga/gradient/gradient.h"
#include "_manga/gradient/gradient_file.h"
#include "host/debug_log.h"
#include "panels/widget_grad_list.h"
#include "panels/widget_grad_prop.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "controls/file_dialog.h"
#include "controls/ui_icon_manager.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPointer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

// One place shared by all instances: hideEvent writes it and showEvent reads it, so a dialog made
// anew opens where the last one was hidden.
TGradEditPlace DialogGradEdit::s_place;

namespace {

// A child of the main window: it goes with the window.
QPointer<DialogGradEdit> s_editor;

// Null without a main window. The window owns the vector; callers edit it in place.
std::vector<vask::CGradient>* applicationGradients()
{
    CWindowHost* window = windowHost();
    return window != nullptr ? &window->gradientList() : nullptr;
}

// The current canvas window and gradient; false when either is missing.
bool gradientMapTarget(WidgetCanvas*& canvas, const vask::CGradient*& gradient)
{
    CWindowHost* window = windowHost();
    canvas = window != nullptr ? window->currentCanvas() : nullptr;
    // Points into the list itself, so it holds only until the list next changes.
    gradient = currentGradient();
    return canvas != nullptr && gradient != nullptr;
}

QString gradientFileFilter()
{
    return textGeneral(3037) + QStringLiteral(" (*.kzg)");
}

} // namespace

DialogGradEdit::DialogGradEdit(QWidget* parent) : QDialog(parent)
{
    vask::RemoveHelpButton(this);
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    for (QBoxLayout* layout : {static_cast<QBoxLayout*>(columns), static_cast<QBoxLayout*>(left),
                               static_cast<QBoxLayout*>(right)})
        layout->setContentsMargins(0, 0, 0, 0);

    m_list = new WidgetGradList(this, this);
    // The stretch of 99 to 1 gives the list nearly all the spare height.
    left->addWidget(m_list, 99);
    m_toolBar = new QToolBar(this);
    m_toolBar->setIconSize(QSize(20, 20));
    // Makes one toolbar button. The slot arrives as SLOT() text that Qt looks up when connect
    // runs, so a wrong slot name still compiles and shows only as a warning at run time.
    auto addAction = [this](const char* icon, int tip, const char* slot) {
        QAction* action = createAction(QLatin1String(icon), QString(), this, true);
        action->setToolTip(textGeneral(tip));
        m_toolBar->addAction(action);
        connect(action, SIGNAL(triggered()), this, slot);
        return action;
    };
    m_actionAdd = addAction(":/images/icon_file", 3055, SLOT(onAdd()));
    m_actionDuplicate = addAction(":/images/icon_copy", 3056, SLOT(onDuplicate()));
    m_actionRemove = addAction(":/images/icon_trash", 3057, SLOT(onRemove()));
    m_toolBar->addSeparator();
    m_actionExport = addAction(":/images/grad_export", 3058, SLOT(onExport()));
    m_actionImport = addAction(":/images/grad_import", 3059, SLOT(onImport()));
    left->addWidget(m_toolBar, 1);

    m_prop = new WidgetGradProp(this, this);
    right->addWidget(m_prop);
    // The width is shared 2 to 3: of 500 pixels about 200 go to the list and 300 to the panel, as
    // far as their minimum sizes allow.
    columns->addLayout(left, 2);
    columns->addLayout(right, 3);
    setLayout(columns);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
}

DialogGradEdit::~DialogGradEdit() = default;

QSize DialogGradEdit::sizeHint() const
{
    // The height of 1 is only a wish; the layout's minimum size decides the real starting height.
    return QSize(vask::ScaleUI(500), 1);
}

void DialogGradEdit::setMode(int mode)
{
    if (mode == 0 || mode == 1) {
        setWindowTitle(textGeneral(mode == 0 ? 3000 : 3001));
        m_prop->setShapeSpreadEnabled(mode == 0);
    }
    if (mode >= 0 && mode <= 2)
        m_prop->setButtonBoxVisible(mode != 0);
    m_mode = mode;
}

void DialogGradEdit::refresh()
{
    m_list->relayout();
    m_list->update();
    update();
    if (CWindowHost* window = windowHost())
        window->updateGradPreview(-1);
}

void DialogGradEdit::listChanged()
{
    // The cache knows a thumbnail only by its row number. After an insert at row 2 the old row 2
    // is row 3, and a kept slot would show the wrong gradient.
    m_list->m_list.ClearCache();
    m_prop->updateControl();
    refresh();
}

void DialogGradEdit::paintEvent(QPaintEvent*)
{
}

void DialogGradEdit::showEvent(QShowEvent*)
{
    // Until an editor has been hidden there is no stored place, and the dialog centres on the main
    // window.
    if (s_place.stored)
        move(s_place.x, s_place.y);
    else
        vask::MoveToCenter(this, windowHostWidget());
    if (CWindowHost* window = windowHost())
        window->updateGradPreview(-1);
    m_prop->updateControl();
    // In map mode the canvas shows the effect as soon as the dialog opens, before any change is
    // made.
    if (m_mode == 1)
        previewGradientMap();
}

void DialogGradEdit::hideEvent(QHideEvent*)
{
    s_place.x = x();
    s_place.y = y();
    s_place.stored = true;
}

void DialogGradEdit::onAdd()
{
    std::vector<vask::CGradient>* list = applicationGradients();
    if (list == nullptr)
        return;
    vask::CGradient gradient;
    gradient.Init(textGeneral(3037).toStdU16String(), 0, 0);
    gradient.SetHasSource(false);
    gradient.AddColorStop(0xFF000000u, 1.0, vask::GRADIENT_CURVE_LINEAR, 0.0);
    gradient.AddColorStop(0xFFFFFFFFu, 1.0, vask::GRADIENT_CURVE_LINEAR, 1.0);
    // An empty list gives -1, which becomes 0, so begin() + index stays valid. The new gradient
    // goes in front of the current one: with row 2 current it becomes row 2 and the old one moves
    // to row 3.
    const int index = std::max(clampedGradientIndex(), 0);
    list->insert(list->begin() + index, gradient);
    m_list->setCurrent(index);
    listChanged();
}

void DialogGradEdit::onDuplicate()
{
    std::vector<vask::CGradient>* list = applicationGradients();
    const int index = clampedGradientIndex();
    // An index of 0 or more also proves that the main window exists, so the list needs no null
    // test of its own. The duplicate then takes the original's row and pushes it down by one.
    if (index < 0)
        return;
    const vask::CGradient copy = (*list)[static_cast<size_t>(index)];
    list->insert(list->begin() + index, copy);
    m_list->setCurrent(index);
    listChanged();
}

void DialogGradEdit::onRemove()
{
    std::vector<vask::CGradient>* list = applicationGradients();
    // The last remaining gradient cannot be removed. With two or more entries the index below
    // cannot be -1, so it is used without a test.
    if (list == nullptr || list->size() < 2)
        return;
    const int index = clampedGradientIndex();
    const QString text = textGeneral(3052) + QStringLiteral("\n\n") +
                         QString::fromStdU16String((*list)[static_cast<size_t>(index)].GetName());
    if (QMessageBox::question(this, QString(), text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton) !=
        QMessageBox::Ok)
        return;
    // The question's event loop may have let the list change: look again.
    const int current = clampedGradientIndex();
    if (list->size() < 2 || current < 0)
        return;
    list->erase(list->begin() + current);
    // The row above becomes current: removing row 3 selects row 2, and removing row 0 selects the
    // new row 0.
    m_list->setCurrent(std::max(current - 1, 0));
    listChanged();
}

void DialogGradEdit::onExport()
{
    const vask::CGradient* current = currentGradient();
    if (current == nullptr)
        return;
    // A copy, because the file dialog runs its own event loop: a change of the list meanwhile
    // could leave the pointer dangling.
    const vask::CGradient copy = *current;
    const QString proposed =
        vask::GetDesktopFolder() + QStringLiteral("/") + QString::fromStdU16String(copy.GetExportName());
    const QString path =
        FileDialog::getSaveFileName(this, QStringLiteral("Export KZG"), proposed, gradientFileFilter());
    // An empty path means that the dialog was cancelled, which is no error; only a failed write
    // brings the warning.
    if (!path.isEmpty() && !vask::SaveGradientFile(path.toStdU16String(), copy))
        WarnNotWritten(this, path);
}

void DialogGradEdit::onImport()
{
    const QStringList paths =
        FileDialog::getOpenFileNames(this, QStringLiteral("Import KZG"), QString(), gradientFileFilter());
    // Looked up after the dialog has closed, so that the pointer and the index below belong to the
    // list as it is now.
    std::vector<vask::CGradient>* list = applicationGradients();
    if (paths.isEmpty() || list == nullptr)
        return;
    const int index = std::max(clampedGradientIndex(), 0);
    for (const QString& path : paths)
        vask::LoadGradientFile(path.toStdU16String(), *list, index);
    m_list->setCurrent(index);
    listChanged();
}

DialogGradEdit* showGradientEditor()
{
    CWindowHost* window = windowHost();
    // The QPointer turns null when the main window deletes its child, so this test never meets a
    // dead dialog, and a later call makes a new one.
    if (s_editor == nullptr)
        s_editor = new DialogGradEdit(windowHostWidget());
    s_editor->setMode(0);
    if (window != nullptr) {
        window->setGradTool();
        window->selectCustomGradation();
    }
    s_editor->show();
    afterWindowCreated();
    return s_editor.data();
}

void hideGradientEditor()
{
    if (s_editor != nullptr)
        s_editor->hide();
}

void refreshGradientEditor()
{
    if (!isGradientEditorVisible())
        return;
    // The handle must go back to EndWaitCursor, so keep the two calls paired if a return is ever
    // added between them.
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    s_editor->refresh();
    vask::EndWaitCursor(cursor);
}

bool isGradientEditorVisible()
{
    return s_editor != nullptr && s_editor->isVisible();
}

int clampedGradientIndex()
{
    CWindowHost* window = windowHost();
    if (window == nullptr || window->gradientList().empty())
        return -1;
    const int last = static_cast<int>(window->gradientList().size()) - 1;
    // Only the returned value is clamped, not the window's own index: in a list of 5, index 9
    // gives 4 and index -3 gives 0.
    return std::min(std::max(window->gradientIndex(), 0), last);
}

// An index other than -1 proves that the main window exists and its list has entries, so neither
// is tested again. An insert or erase can make the pointer stale; take it anew afterwards, or copy
// the gradient as onExport does.
vask::CGradient* currentGradient()
{
    const int index = clampedGradientIndex();
    return index < 0 ? nullptr : &windowHost()->gradientList()[static_cast<size_t>(index)];
}

void previewGradientMap()
{
    WidgetCanvas* canvas = nullptr;
    const vask::CGradient* gradient = nullptr;
    if (!gradientMapTarget(canvas, gradient))
        return;
    vask::PreviewFilterGradMap(canvas->mangaCanvas(), *gradient);
    canvas->repaintDirty();
}

void applyGradientMap()
{
    WidgetCanvas* canvas = nullptr;
    const vask::CGradient* gradient = nullptr;
    if (!gradientMapTarget(canvas, gradient))
        return;
    const int64_t start = vask::GetTimeMs();
    // The two processing calls bracket the filter and lie inside the measured time; the canvas
    // update at the end does not.
    beginProcessing();
    vask::DoFilterGradMap(canvas->mangaCanvas(), *gradient, reportProgress);
    endProcessing();
    benchLog(QStringLiteral("Gradient Map: ") + QString::number(vask::GetTimeMs() - start) + QStringLiteral(" [ms]"));
    canvas->onUpdateDirty();
}

void selectFirstGradient()
{
    // Only showGradientEditor sets s_editor, so a dialog made elsewhere is not reached. A hidden
    // editor is updated too.
    if (s_editor != nullptr)
        s_editor->m_list->setCurrent(0);
}
