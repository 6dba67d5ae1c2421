// The frame of the small modal option dialogs: no help button, a vertical
// box of rows that ends in an OK/Cancel row, an optional fixed size hint and
// a window position kept per dialog class for the rest of the run. The first
// show of a class centres it on the main window; every later show puts it
// where the last dialog of that class was hidden, whether it ended with OK
// or not. Each subclass declares Q_OBJECT: its meta-object keys the position.
#pragma once

#include <QDialog>
#include <QSize>

class QHBoxLayout;
class QHideEvent;
class QShowEvent;
class QString;
class QVBoxLayout;
class OptionDialog : public QDialog
{
    Q_OBJECT

public:
    // The fixed hint when one was given (the height the layout's minimum
    // unless told), the layout's size otherwise.
    QSize sizeHint() const override;

    // Forgets where every class was hidden, so that each opens centred again.
    static void forgetPositions();

public Q_SLOTS:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

protected:
    explicit OptionDialog(QWidget* parent);

    // A new row at the bottom of the top box.
    QHBoxLayout* addRow();
    // The OK/Cancel row at the bottom of the top box.
    void addOkCancelRow();
    // Installs the top box and sets the title; a valid hint (already scaled
    // to the UI) fixes the size hint and keeps the width from shrinking
    // below it.
    void installLayout(const QString& title, const QSize& hint = QSize());

    // The top box; its widgets are adopted by the dialog on installLayout.
    QVBoxLayout* m_top;

private:
    QSize m_hint;
};
