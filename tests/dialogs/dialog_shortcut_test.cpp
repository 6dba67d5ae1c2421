// test-program: own (makes its own Qt application object, one per process)
#include "controls/shortcut_key_map.h"
#include "controls/ui_hub.h"
#include "dialogs/dialog_shortcut.h"
#include "dialogs/dialog_shortcut_input.h"

#include "tests/support/answer_modal.h"
#include "tests/support/main_window_host.h"
#include "tests/support/pinned_shot.h"
#include "tests/support/reference_image.h"
#include "tests/support/window_test_main.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The one live map of the process, which the dialogs edit as well. Changes made through it outlast
// a test unless they are undone.
ShortcutKeyMap& keyMap()
{
    return UIHub::instance()->m_shortcutKeyMap;
}

// Counts the commands that have a key name; one with only modifier flags set counts as having
// none.
int keyedCount()
{
    int count = 0;
    for (const ShortcutCommand& command : keyMap().commands)
        count += command.key.isEmpty() ? 0 : 1;
    return count;
}

// English captions and categories, the default keys.
class ShortcutDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerWindowCommandTexts();
        keyMap().setDefaultKeys();
    }
    // The map belongs to the process-wide hub, so the defaults are put back for whichever test
    // runs next.
    void TearDown() override { keyMap().setDefaultKeys(); }
};

QTableWidget* tableOf(DialogShortcut& dialog)
{
    return dialog.findChild<QTableWidget*>();
}

// Setting the current index in code does not emit clicked(), so the slot is called directly and
// the table is refilled whichever signal the dialog listens to.
void chooseCategory(DialogShortcut& dialog, int row)
{
    auto* list = dialog.findChild<QListView*>();
    list->setCurrentIndex(list->model()->index(row, 0));
    dialog.onCategory(list->currentIndex());
}

// Finds a button by its visible caption, so it depends on the English texts. A missing one is
// recorded as a failure under that caption and gives null.
QPushButton* buttonNamed(QWidget& dialog, const QString& text)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    ADD_FAILURE() << text.toStdString();
    return nullptr;
}

TEST_F(ShortcutDialogTest, ShowsTheFileCategoryFirstWithTheKeysOfItsCommands)
{
    DialogShortcut dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Shortcut Settings"));
    auto* list = dialog.findChild<QListView*>();
    ASSERT_EQ(list->model()->rowCount(), 11);
    EXPECT_EQ(list->model()->index(3, 0).data().toString(), QStringLiteral("Filter"));
    EXPECT_EQ(list->model()->index(9, 0).data().toString(), QStringLiteral("Animation"));
    QTableWidget* table = tableOf(dialog);
    ASSERT_EQ(table->rowCount(), 15);
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("New"));
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("Ctrl+N"));
    EXPECT_EQ(table->item(9, 1)->text(), QString()); // FileExport
    EXPECT_FALSE(table->item(0, 0)->flags() & Qt::ItemIsEditable);
    // Edit and Clear act on the current row and stay disabled until there is one. Initialize works
    // on the whole map and needs no row.
    EXPECT_FALSE(buttonNamed(dialog, QStringLiteral("Edit"))->isEnabled());
    EXPECT_FALSE(buttonNamed(dialog, QStringLiteral("Clear"))->isEnabled());
    EXPECT_TRUE(buttonNamed(dialog, QStringLiteral("Initialize"))->isEnabled());
    table->setCurrentCell(1, 0);
    EXPECT_TRUE(buttonNamed(dialog, QStringLiteral("Edit"))->isEnabled());

    chooseCategory(dialog, 9);
    ASSERT_EQ(table->rowCount(), 9);
    EXPECT_EQ(table->item(2, 0)->text(), QStringLiteral("AnimeOnionNextPrevLoop"));
    EXPECT_EQ(table->item(8, 1)->text(), QStringLiteral("Ctrl+Down"));
    // Row 1 was current before the category changed. Refilling the table must drop it, or Edit and
    // Clear would act on a command the user has not picked.
    EXPECT_EQ(table->currentRow(), -1);
}

TEST_F(ShortcutDialogTest, ClearEditsTheLiveMapAndFlagsWithoutKeyShowAlone)
{
    // A record with a modifier but no key name. It is stored before the dialog is built, so the
    // first filling of the table already shows it, as "Ctrl+" with nothing after it.
    ShortcutCommand flagsOnly(QStringLiteral("FileExport"));
    flagsOnly.ctrl = true;
    keyMap().assignKey(flagsOnly);
    DialogShortcut dialog(nullptr);
    QTableWidget* table = tableOf(dialog);
    EXPECT_EQ(table->item(9, 1)->text(), QStringLiteral("Ctrl+"));
    table->setCurrentCell(4, 0);
    // Clearing takes effect in the live map at once, without any confirmation. The table is
    // refreshed and loses its current row.
    dialog.onClear();
    EXPECT_EQ(table->item(4, 1)->text(), QString());
    EXPECT_EQ(keyMap().keyText(QStringLiteral("FileSave")), QString());
    EXPECT_EQ(table->currentRow(), -1);
}

TEST_F(ShortcutDialogTest, InitializeRestoresEveryDefaultOnlyWhenAnsweredOk)
{
    // Starting with no keys makes the two answers distinguishable: Cancel leaves the count at 0,
    // OK brings it to 71.
    keyMap().clearAllKeys();
    DialogShortcut dialog(nullptr);
    // The answer is prepared before onInit() is called, because that call returns only after its
    // message box has been closed.
    answerModal<QMessageBox>([](QMessageBox* box) {
        EXPECT_EQ(box->text(), QStringLiteral("Restore default settings?"));
        box->button(QMessageBox::Cancel)->click();
    });
    dialog.onInit();
    EXPECT_EQ(keyedCount(), 0);
    answerModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
    dialog.onInit();
    EXPECT_EQ(keyedCount(), 71);
    EXPECT_EQ(tableOf(dialog)->item(0, 1)->text(), QStringLiteral("Ctrl+N"));
}

TEST_F(ShortcutDialogTest, EditGivesTheCapturedKeyToTheCurrentRowsCommand)
{
    DialogShortcut dialog(nullptr);
    tableOf(dialog)->setCurrentCell(9, 0); // FileExport
    answerModal<DialogShortcutInput>([](DialogShortcutInput* input) {
        // The input dialog must arrive with the id of the row's command already in its record,
        // since that decides who receives the key.
        EXPECT_EQ(input->record.id, QStringLiteral("FileExport"));
        QTest::keyClick(input, Qt::Key_F7, Qt::ControlModifier);
        input->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    dialog.onEdit();
    // The captured key has to reach both the live map and the visible row.
    EXPECT_EQ(keyMap().keyText(QStringLiteral("FileExport")), QStringLiteral("Ctrl+F7"));
    EXPECT_EQ(tableOf(dialog)->item(9, 1)->text(), QStringLiteral("Ctrl+F7"));
}

// ---- the key input dialog ----

struct InputView {
    // What the input dialog shows at one moment, copied out so that a test can compare it after
    // the dialog has changed.
    QString keyLabel;
    QString status;
    QString holder;
    bool okEnabled;
    // Read with isHidden(), not isVisible(): a child of a dialog that was never shown is not
    // visible, even if nobody has hidden it.
    bool overwriteShown;
};

InputView viewOf(DialogShortcutInput& input)
{
    // The labels are told apart by their order among the direct children, and the first is
    // skipped. Adding or reordering labels in the dialog shifts these indexes.
    const QList<QLabel*> labels = input.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    return {labels[1]->text(), labels[2]->text(), labels[3]->text(),
            input.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled(),
            !buttonNamed(input, QStringLiteral("Overwrite"))->isHidden()};
}

// Calls the handlers directly, so the dialog need not be shown or focused. The matching release
// ends the capture, and the next press starts a new one.
void press(DialogShortcutInput& input, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent down(QEvent::KeyPress, key, modifiers);
    input.keyPressEvent(&down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers);
    input.keyReleaseEvent(&up);
}

TEST_F(ShortcutDialogTest, KeyPressesBecomeKeysWithTheirHolder)
{
    const struct {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        // The label puts spaces around the plus sign, "Ctrl + ^", unlike the table and keyText(),
        // which write "Ctrl+F7".
        const char* label;
        // Empty when the press gives no usable key. Ctrl+W is reserved: its label still shows the
        // modifier, but no key is recorded and neither OK nor Overwrite is offered.
        const char* recordKey;
        // With Key_Plus the Shift flag is dropped, so Shift and "+" are recorded as plain "+";
        // with a letter it is kept.
        bool shift;
        const char* status;
        const char* holder;
        // OK and Overwrite are never offered together: a free key enables OK, while a key with a
        // holder shows Overwrite instead.
        bool ok;
        bool overwrite;
    } cases[] = {
        {"held key", Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl + Shift + N", "N", true,
         "The key exists already", "File -> New via Clipboard", false, true},
        {"reserved", Qt::Key_W, Qt::ControlModifier, "Ctrl + ", "", false, "", "", false, false},
        {"free key", Qt::Key_F13, Qt::NoModifier, "F13", "F13", false, "OK", "", true, false},
        {"no name", Qt::Key_Escape, Qt::NoModifier, "", "", false, "", "", false, false},
        {"punctuation drops Shift", Qt::Key_Plus, Qt::ShiftModifier, "+", "+", false, "OK", "", true, false},
        {"circumflex", Qt::Key_AsciiCircum, Qt::ControlModifier, "Ctrl + ^", "^", false, "OK", "", true, false},
        {"circumflex code", Qt::Key_Acircumflex, Qt::NoModifier, "^", "^", false, "OK", "", true, false},
    };
    for (const auto& c : cases) {
        // Each case gets a new dialog, so no modifier or conflict is carried over from the one
        // before.
        DialogShortcutInput input(nullptr);
        press(input, c.key, c.modifiers);
        const InputView view = viewOf(input);
        EXPECT_EQ(view.keyLabel, QLatin1String(c.label)) << c.what;
        EXPECT_EQ(input.record.key, QLatin1String(c.recordKey)) << c.what;
        EXPECT_EQ(input.record.shift, c.shift) << c.what;
        EXPECT_EQ(view.status, QLatin1String(c.status)) << c.what;
        EXPECT_EQ(view.holder, QLatin1String(c.holder)) << c.what;
        EXPECT_EQ(view.okEnabled, c.ok) << c.what;
        EXPECT_EQ(view.overwriteShown, c.overwrite) << c.what;
    }
}

TEST_F(ShortcutDialogTest, EscapeDoesNotCloseTheInputDialog)
{
    DialogShortcutInput input(nullptr);
    input.show();
    // QDialog would close on Escape and could press its default button on Return. Here both keys
    // are input to capture, so neither may reach that handling.
    QTest::keyClick(&input, Qt::Key_Escape);
    QTest::keyClick(&input, Qt::Key_Return);
    EXPECT_TRUE(input.isVisible());
    // The result is 0 before a dialog ends and also after a rejection, so the visibility check
    // above is the one that proves it stayed open.
    EXPECT_EQ(input.result(), 0);
}

TEST_F(ShortcutDialogTest, ACaptureTakesTheModifiersOfEachPressAndSurvivesAStrayRelease)
{
    DialogShortcutInput input(nullptr);
    // A release without a press, as when Ctrl was already held before the dialog opened. The press
    // that follows must still be captured normally.
    QKeyEvent strayRelease(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    input.keyReleaseEvent(&strayRelease);
    QKeyEvent ctrlA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    input.keyPressEvent(&ctrlA);
    EXPECT_TRUE(input.record.ctrl);
    // Still within the capture (A held): B without Ctrl keeps no stale Ctrl.
    QKeyEvent plainB(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier);
    input.keyPressEvent(&plainB);
    EXPECT_EQ(input.record.key, QStringLiteral("B"));
    EXPECT_FALSE(input.record.ctrl);
    EXPECT_EQ(viewOf(input).holder, QStringLiteral("Tool -> Brush"));
    // Two keys were pressed, A and B, so two releases are needed before the capture counts as
    // finished.
    for (int i = 0; i < 2; ++i) {
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
        input.keyReleaseEvent(&up);
    }
    // All released: the next press starts a new capture and clears the conflict.
    press(input, Qt::Key_F13, Qt::NoModifier);
    EXPECT_EQ(viewOf(input).status, QStringLiteral("OK"));
    EXPECT_TRUE(viewOf(input).holder.isEmpty());
}

TEST_F(ShortcutDialogTest, OverwriteMovesTheKeyFromItsHolder)
{
    DialogShortcutInput input(nullptr);
    // The record's id names the command that gets the key, so it is set before the press.
    input.record = ShortcutCommand(QStringLiteral("FileExport"));
    press(input, Qt::Key_B, Qt::NoModifier);
    ASSERT_TRUE(viewOf(input).overwriteShown);
    buttonNamed(input, QStringLiteral("Overwrite"))->click();
    EXPECT_EQ(input.result(), QDialog::Accepted);
    // A key has one holder at a time: the brush loses B as the export command gains it, and the
    // dialog closes as accepted.
    EXPECT_EQ(keyMap().keyText(QStringLiteral("ToolBrush")), QString());
    EXPECT_EQ(keyMap().keyText(QStringLiteral("FileExport")), QStringLiteral("B"));

    // The edited command's own key conflicts with itself; Overwrite keeps it there.
    DialogShortcutInput same(nullptr);
    same.record = ShortcutCommand(QStringLiteral("FileExport"));
    press(same, Qt::Key_B, Qt::NoModifier);
    EXPECT_EQ(viewOf(same).holder, QStringLiteral("File -> Export"));
    buttonNamed(same, QStringLiteral("Overwrite"))->click();
    // Holder and receiver are the same command here. B survives only if it is taken away before it
    // is given; the other order would leave the command without a key.
    EXPECT_EQ(keyMap().keyText(QStringLiteral("FileExport")), QStringLiteral("B"));
}

TEST_F(ShortcutDialogTest, EditorLooksAsStored)
{
    const QImage shot = pinnedFusionShot([] { return std::make_unique<DialogShortcut>(nullptr); }, QSize(700, 500));
    ASSERT_FALSE(shot.isNull());
    // The last argument scales with the shot, a 200th of its pixels: 700 x 500 gives 1750.
    compareWithReference(shot, "tests/dialogs/reference", QStringLiteral("shortcut_editor"),
                         shot.width() * shot.height() / 200);
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
