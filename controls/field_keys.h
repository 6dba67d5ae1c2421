// Keys typed into a text field or a list go there. While a line edit, a spin
// box, a text editor, a combo box or a list, tree or table (which search
// their items as the user types) has the keyboard focus, the keys it takes
// (Tab and Backtab, text, Backspace and Delete, the arrows, Home and End)
// reach it instead of firing a shortcut of the same key; shortcuts with
// Ctrl, Alt or Meta keep working.
#pragma once

#include <QObject>

class QEvent;
class QKeyEvent;
class QWidget;

class FieldKeys : public QObject
{
    Q_OBJECT

public:
    // Installed once on the application, for the program's lifetime.
    static void install();
    // Whether the key belongs to the focused widget rather than to a shortcut.
    static bool fieldTakesKey(const QWidget* focus, const QKeyEvent& key);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    using QObject::QObject;
    template <class TFilter>
    friend void installApplicationFilter();
};
