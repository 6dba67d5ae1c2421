// Gives the keyboard focus back to the window a dialog came over once the
// dialog closes, whatever its parent (none, for some dialogs). A window manager does this by itself; without one the focus
// goes to the screen's root and the next shortcut (Ctrl+Z after a filter's
// OK or Escape) reaches nothing until a click.
#pragma once

#include <QObject>
#include <QPointer>

#include <map>

class QEvent;
class QWidget;

class DialogFocusReturn : public QObject
{
    Q_OBJECT

public:
    // Installed once on the application, for the program's lifetime.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    using QObject::QObject;
    // The window each shown dialog came over, until the dialog hides.
    std::map<const QObject*, QPointer<QWidget>> m_openers;
    // The dialogs shown so far: one shown after a close (before its hand-back
    // runs) takes the focus the window system gives it.
    unsigned m_shownCount = 0;
    template <class TFilter>
    friend void installApplicationFilter();
};
