// Gives the keyboard focus back to the window that opened a dialog once the
// dialog closes. A window manager does this by itself; without one the focus
// goes to the screen's root and the next shortcut (Ctrl+Z after a filter's
// OK or Escape) reaches nothing until a click.
#pragma once

#include <QObject>

class QEvent;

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
    template <class TFilter>
    friend void installApplicationFilter();
};
