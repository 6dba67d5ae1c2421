// The small modal dialog in which the user presses the new key of one
// command: it shows the keys pressed, refuses the reserved key, names the
// command that already holds the key and offers to take it away from it.
#pragma once

#include "controls/shortcut_key_map.h"

#include <QDialog>

class QDialogButtonBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class WidgetResource;

// The key-map name of a Qt key code: digits, capital letters, F1..F24, the
// punctuation keys as their character, Backspace, Return, Insert, Delete and
// the four arrows; "^" for both codes a circumflex key may report; empty
// for every other key.
QString shortcutKeyName(int qtKey);

class DialogShortcutInput : public QDialog
{
    Q_OBJECT

public:
    explicit DialogShortcutInput(QWidget* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;
    QSize sizeHint() const override;

    // The edited command: copied in by the caller, the captured key written into it.
    ShortcutCommand record;

public Q_SLOTS:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // Takes the key from the command holding it and gives it to the edited one.
    void onOverwirte();

private:
    void beginCapture();
    // Status and holder labels, Ok and the overwrite button for the captured key.
    void showKeyHolder();

    WidgetResource* picture;
    QLabel* promptLabel;
    QLabel* keyLabel;
    QLabel* statusLabel;
    QLabel* holderLabel;
    QPushButton* overwriteButton;
    // Presses not yet matched by a release; 0: the next press starts a new capture.
    int heldKeys = 0;
    QDialogButtonBox* buttons;
};
