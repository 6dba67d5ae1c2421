/*
 * Turns key presses into a key name plus Ctrl, Shift and Alt flags in record, and checks the
 * result against the hub's key map. keyPressEvent does the work: it starts a capture when no key
 * is held, names the key through shortcutKeyName, looks for a reserved key and then lets
 * showKeyHolder look for a command already using it. heldKeys ties presses to releases, so that a
 * chord such as Ctrl and S is one capture. Ok only closes the dialog and leaves the key in record,
 * whereas onOverwirte writes to the key map itself.
 */
#include "dialogs/dialog_shortcut_input.h"

#include "_manga/image/qt_bridge.h"
#include "_manga/core/ui_scale.h"
#include "text/text_tables.h"
#include "controls/small_widgets.h"
#include "controls/ui_hub.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The punctuation keys whose name is their own character.
const char kPunctuationKeys[] = "-+=\\@[;:],./";

// Hands out a reference, so clearKey and assignKey act on the hub's map and not on a copy.
ShortcutKeyMap& keyMap()
{
    return UIHub::instance()->m_shortcutKeyMap;
}

// Keys that carry Shift into the captured key: digits, letters, function
// keys, arrows, Backspace, Return, Insert and Delete; not the punctuation
// keys, whose character already depends on Shift.
bool keyTakesShift(const QString& keyName)
{
    // An empty name, from a key shortcutKeyName does not know, takes no Shift either. On a US
    // layout Shift and ; arrive as the key ":", which is stored as ":" without the Shift flag,
    // while Shift and A are stored as "A" with it.
    return keyName.size() > 1 || (keyName.size() == 1 && keyName[0].isLetterOrNumber());
}

} // namespace

QString shortcutKeyName(int qtKey)
{
    // Qt's codes for digits and letters equal their character codes, the letters being capitals
    // whether or not Shift is held.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return QString(QChar(qtKey));
    // Relies on the F key codes being consecutive: Key_F12 lies 11 after Key_F1 and gives "F12".
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return QStringLiteral("F") + QString::number(qtKey - Qt::Key_F1 + 1);
    // These codes also equal their characters, so the int compares directly with the char; the
    // loop ends at the string's terminating zero.
    for (const char* c = kPunctuationKeys; *c != '\0'; ++c) {
        if (qtKey == *c)
            return QString(QLatin1Char(*c));
    }
    switch (qtKey) {
    case Qt::Key_Acircumflex:
    case Qt::Key_AsciiCircum:
        return QStringLiteral("^");
    case Qt::Key_Backspace:
        return QStringLiteral("Backspace");
    case Qt::Key_Return:
        return QStringLiteral("Return");
    case Qt::Key_Insert:
        return QStringLiteral("Insert");
    case Qt::Key_Delete:
        return QStringLiteral("Delete");
    case Qt::Key_Left:
        return QStringLiteral("Left");
    case Qt::Key_Up:
        return QStringLiteral("Up");
    case Qt::Key_Right:
        return QStringLiteral("Right");
    case Qt::Key_Down:
        return QStringLiteral("Down");
    // A modifier pressed alone ends up here too; its empty name makes keyPressEvent show just the
    // modifier text and skip both key-map lookups.
    default:
        return QString();
    }
}

DialogShortcutInput::DialogShortcutInput(QWidget* parent) : QDialog(parent)
{
    vask::RemoveHelpButton(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    picture = new WidgetResource(QStringLiteral(":/images/shortcut_image.png"));
    // The widgets are created without a parent; adding them to the layout, which is already
    // installed on the dialog, makes the dialog their owner.
    promptLabel = new QLabel(textShortcut(1));
    keyLabel = new QLabel();
    statusLabel = new QLabel();
    holderLabel = new QLabel();
    overwriteButton = new QPushButton(textShortcut(9));
    overwriteButton->hide();
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

    layout->addWidget(promptLabel);
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    layout->addWidget(keyLabel);
    layout->addWidget(statusLabel);
    layout->addWidget(holderLabel);
    layout->addWidget(overwriteButton, 0, Qt::AlignHCenter);
    layout->addWidget(buttons);

    QFont font = promptLabel->font();
    font.setWeight(QFont::Bold);
    font.setPointSize(14);
    for (QLabel* label : {promptLabel, keyLabel, statusLabel, holderLabel}) {
        label->setAlignment(Qt::AlignCenter);
        label->setFont(font);
    }
    // There is no captured key yet; showKeyHolder enables Ok once it finds a key that no command
    // holds.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(false);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(overwriteButton, &QPushButton::clicked, this, &DialogShortcutInput::onOverwirte);
    // Lets the dialog itself take the keyboard focus, by Tab or by click.
    setFocusPolicy(Qt::StrongFocus);
    setWindowTitle(textShortcut(0));
}

bool DialogShortcutInput::eventFilter(QObject* watched, QEvent* event)
{
    return QDialog::eventFilter(watched, event);
}

QSize DialogShortcutInput::sizeHint() const
{
    return QSize(vask::ScaleUI(400), vask::ScaleUI(200));
}

void DialogShortcutInput::beginCapture()
{
    // Only the key and its modifiers are reset. The rest of record identifies the edited command
    // and must survive for assignKey.
    record.key.clear();
    record.ctrl = false;
    record.shift = false;
    record.alt = false;
    buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
    overwriteButton->hide();
    statusLabel->clear();
    holderLabel->clear();
}

// Not passed on to QDialog: Escape does not reject and Return does not accept.
void DialogShortcutInput::keyPressEvent(QKeyEvent* event)
{
    // Auto-repeat would count one held key many times; keyReleaseEvent skips its repeats as well,
    // which keeps heldKeys balanced.
    if (event->isAutoRepeat())
        return;
    picture->hide();
    // Must be tested before the count goes up. With Ctrl then S, Ctrl finds 0 and starts the
    // capture, S finds 1 and continues it, and record ends as "S" with ctrl set.
    if (heldKeys == 0)
        beginCapture();
    ++heldKeys;
    record.key = shortcutKeyName(event->key());
    // The modifiers held at this press, not those of earlier presses: a
    // release missed while another window had the focus leaves none behind.
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    record.ctrl = (modifiers & Qt::ControlModifier) != 0;
    // Needs record.key from above, since the key decides whether Shift counts. Shift pressed alone
    // has an empty name and so shows no "Shift + ".
    record.shift = (modifiers & Qt::ShiftModifier) != 0 && keyTakesShift(record.key);
    record.alt = (modifiers & Qt::AltModifier) != 0;
    QString modifierText;
    if (record.ctrl)
        modifierText += QStringLiteral("Ctrl + ");
    if (record.shift)
        modifierText += QStringLiteral("Shift + ");
    if (record.alt)
        modifierText += QStringLiteral("Alt + ");
    ShortcutCommand found;
    // The lookup receives the whole record, so the modifiers have to be set before it. A reserved
    // key is blanked in record and its name is left off the label.
    if (!record.key.isEmpty() && keyMap().findReservedByKey(record, found)) {
        record.key.clear();
        keyLabel->setText(modifierText);
        return;
    }
    keyLabel->setText(modifierText + record.key);
    if (!record.key.isEmpty())
        showKeyHolder();
}

void DialogShortcutInput::showKeyHolder()
{
    ShortcutCommand holder;
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    // A key that is taken turns Ok off, so that it can only be had through the overwrite button,
    // which also clears the old holder.
    if (keyMap().findCommandByKey(record, holder)) {
        statusLabel->setText(textShortcut(2));
        holderLabel->setText(holder.category + QStringLiteral(" -> ") + holder.caption);
        ok->setEnabled(false);
        overwriteButton->show();
        overwriteButton->adjustSize();
    } else {
        statusLabel->setText(QStringLiteral("OK"));
        holderLabel->clear();
        ok->setEnabled(true);
    }
}

// A release the dialog never saw the press of must not leave the count below 0.
void DialogShortcutInput::keyReleaseEvent(QKeyEvent* event)
{
    if (event->isAutoRepeat())
        return;
    if (heldKeys > 0)
        --heldKeys;
}

void DialogShortcutInput::onOverwirte()
{
    ShortcutCommand holder;
    // The holder is looked up again because showKeyHolder keeps it only in a local. It loses the
    // key before assignKey runs, so that two commands do not share it.
    if (keyMap().findCommandByKey(record, holder))
        keyMap().clearKey(holder.id);
    keyMap().assignKey(record);
    accept();
}
