#include "controls/dialog_focus_return.h"

#include "controls/application_filter.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

namespace {

// The program's main window, the opener of last resort.
QWidget* visibleMainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(widget) != nullptr && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// The window the dialog came over: the active one as it opens, else the
// window of its parent, else the main window.
QWidget* openerOf(const QDialog* dialog)
{
    QWidget* active = QApplication::activeWindow();
    if (active != nullptr && active != dialog)
        return active;
    if (dialog->parentWidget() != nullptr)
        return dialog->parentWidget()->window();
    return visibleMainWindow();
}

} // namespace

void DialogFocusReturn::install()
{
    installApplicationFilter<DialogFocusReturn>();
}

bool DialogFocusReturn::eventFilter(QObject* watched, QEvent* e)
{
    // The window system's own show and hide (minimised, restored, another
    // desktop) open and close nothing.
    if ((e->type() != QEvent::Show && e->type() != QEvent::Hide) || e->spontaneous() || !watched->isWidgetType())
        return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (dialog == nullptr || !dialog->isWindow())
        return false;
    if (e->type() == QEvent::Show) {
        m_openers[dialog] = openerOf(dialog);
        ++m_shownCount;
        return false;
    }
    const auto found = m_openers.find(dialog);
    QPointer<QWidget> opener(found != m_openers.end() ? found->second.data() : openerOf(dialog));
    if (found != m_openers.end())
        m_openers.erase(found);
    if (opener == nullptr)
        return false;
    // After the close has run its course: then no window, or the hidden
    // dialog itself, holds the focus where nobody handed it on. A dialog
    // shown meanwhile may not be active yet; the window system activates it.
    QPointer<QDialog> closed(dialog);
    const unsigned shownAtClose = m_shownCount;
    QTimer::singleShot(0, opener, [this, closed, opener, shownAtClose] {
        QWidget* active = QApplication::activeWindow();
        if (opener == nullptr || !opener->isVisible() || (active != nullptr && active != closed) ||
            m_shownCount != shownAtClose)
            return;
        opener->activateWindow();
    });
    return false;
}
