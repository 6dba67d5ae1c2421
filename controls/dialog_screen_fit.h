// Keeps every dialog inside the available area of the screen it opens on:
// a dialog is moved inside when it shows, and one taller or wider than the
// area shows its content in a scroll area, shrunk to the area.
#pragma once

#include <QObject>

class QEvent;
class QWidget;

class DialogScreenFit : public QObject
{
    Q_OBJECT

public:
    // Installed once on the application, for the program's lifetime.
    static void install();
    // The dialog's frame moved (and, where it is too large, shrunk) inside
    // the available area of its screen.
    static void fit(QWidget* dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    using QObject::QObject;
    template <class TFilter>
    friend void installApplicationFilter();
};
