// test-program: own (makes its own Qt application object, one per process)
// The small option dialogs of the selection, clipboard and colour commands:
// what each shows first in a run, what it keeps for the next opening and how
// its fields convert. The kept values live for the whole process: each test
// of them leaves them as it found them, so that every test, in any order,
// meets those of a first use.
#include "_manga/core/ui_scale.h"
#include "canvas_dialogs/dialog_bg_color.h"
#include "controls/small_widgets.h"
#include "controls/swatch_list.h"
#include "dialogs/dialog_border.h"
#include "dialogs/dialog_clip_select.h"
#include "dialogs/dialog_palette_name.h"
#include "dialogs/dialog_select_expand.h"
#include "panels/widget_color_bg.h"
#include "panels/widget_rgb_code.h"
#include "panels/widget_swatch_grid.h"
#include "text/text_tables.h"

#include "tests/support/answer_modal.h"
#include "tests/support/window_test_main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives the small dialogs through their real widgets and reads back fields, labels and freshly
// built instances. The fixtures of dialogs that remember values read those in SetUp from a
// throwaway dialog and put them back in TearDown, because the remembered state is shared by the
// whole process. execWith runs a dialog with a callback that acts on it, and each callback here
// ends the run with accept() or reject(). The colour tests follow one value through its forms:
// decimal channels, hex digits, swatch labels and the packed colour number.
QLineEdit* spinEdit(QSpinBox* spin)
{
    return spin->findChild<QLineEdit*>();
}

// ---- selection expand and contract ----

class DialogSelectExpandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A new dialog opens with the kept values, so building one is enough to read them. It is
        // never run, so the test still meets the values of a first use.
        DialogSelectExpand dialog;
        m_width = dialog.widthBox()->value();
        m_round = dialog.roundBox()->isChecked();
    }
    // A cancelled dialog keeps its values too.
    void TearDown() override
    {
        DialogSelectExpand dialog;
        // Both fields are set before reject() ends the run, so the values kept are those SetUp
        // read, whatever the test typed.
        execWith(dialog, [this, &dialog] {
            dialog.widthBox()->setValue(m_width);
            dialog.roundBox()->setChecked(m_round);
            dialog.reject();
        });
    }

    int m_width = 0;
    bool m_round = false;
};

TEST_F(DialogSelectExpandTest, FirstUseThenTypedValueKeptThroughCancel)
{
    {
        // The inner block destroys this dialog before the next is built, so the second can show 37
        // only from what the process keeps, not from a widget still alive.
        DialogSelectExpand dialog;
        EXPECT_EQ(dialog.widthBox()->value(), 1);
        EXPECT_FALSE(dialog.roundBox()->isChecked());
        EXPECT_EQ(dialog.roundBox()->text(), QStringLiteral("Round a corner"));
        EXPECT_TRUE(dialog.windowTitle().isEmpty());
        ASSERT_NE(dialog.findChild<QLabel*>(), nullptr);
        EXPECT_EQ(dialog.findChild<QLabel*>()->text(), QStringLiteral("pixel"));
        // The spin box opens focused with its text selected: typing replaces it.
        const int result = execWith(dialog, [&dialog] {
            EXPECT_EQ(dialog.focusWidget(), dialog.widthBox());
            // The keys go to the line edit inside the spin box. If the opening 1 were not
            // selected, they would be added to it and the value could not become 37.
            QTest::keyClicks(spinEdit(dialog.widthBox()), QStringLiteral("37"));
            dialog.roundBox()->setChecked(true);
            dialog.reject();
        });
        EXPECT_EQ(result, QDialog::Rejected);
    }
    DialogSelectExpand again;
    EXPECT_EQ(again.widthBox()->value(), 37);
    EXPECT_TRUE(again.roundBox()->isChecked());
}

TEST_F(DialogSelectExpandTest, TheWidthStaysWithinOneToHundred)
{
    DialogSelectExpand dialog;
    QSpinBox* spin = dialog.widthBox();
    EXPECT_EQ(spin->minimum(), 1);
    EXPECT_EQ(spin->maximum(), 100);
    // Values set by code are pulled to the nearer limit: 0 becomes 1 and 101 becomes 100. Typed
    // text behaves differently, as the run below shows.
    spin->setValue(0);
    EXPECT_EQ(spin->value(), 1);
    spin->setValue(101);
    EXPECT_EQ(spin->value(), 100);
    execWith(dialog, [&] {
        // Typing is checked key by key: "1" and "10" are in range, but the last 1 would make 101,
        // so that key is refused and 10 stays. The value is not pulled up to 100.
        QTest::keyClicks(spinEdit(spin), QStringLiteral("101"));
        dialog.accept();
    });
    EXPECT_EQ(spin->value(), 10);
}

// ---- selection border ----

class DialogBorderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DialogBorder dialog;
        m_position = dialog.positionBox()->currentIndex();
        m_width = dialog.widthBox()->value();
        m_round = dialog.roundBox()->isChecked();
    }
    // This dialog has a static setter for its kept values, so restoring them needs no run, unlike
    // in the other fixtures.
    void TearDown() override { DialogBorder::setDefaults(m_position, m_width, m_round); }

    int m_position = 0;
    int m_width = 0;
    bool m_round = false;
};

TEST_F(DialogBorderTest, FirstUseThenOnlyDrawnValuesAreKept)
{
    {
        DialogBorder dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Draw Selection Border"));
        // The order is part of the contract, because the position is kept as an index: 0 is
        // Inside, 1 Outside and 2 On Boundary. A reordered list would give a kept index another
        // meaning.
        const QStringList items = {QStringLiteral("Inside"), QStringLiteral("Outside"), QStringLiteral("On Boundary")};
        ASSERT_EQ(dialog.positionBox()->count(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(dialog.positionBox()->itemText(i), items[i]);
        EXPECT_EQ(dialog.positionBox()->currentText(), QStringLiteral("On Boundary"));
        EXPECT_EQ(dialog.widthBox()->value(), 2);
        EXPECT_EQ(dialog.widthBox()->minimum(), 1);
        EXPECT_EQ(dialog.widthBox()->maximum(), 128);
        EXPECT_TRUE(dialog.roundBox()->isChecked());
        EXPECT_EQ(dialog.roundBox()->text(), QStringLiteral("Round a corner, Keep line width"));
        // Changed, then cancelled (or accepted without drawing): nothing kept.
        execWith(dialog, [&dialog] {
            dialog.positionBox()->setCurrentIndex(0);
            dialog.widthBox()->setValue(77);
            dialog.roundBox()->setChecked(false);
            dialog.reject();
        });
    }
    {
        DialogBorder dialog;
        // Still index 2, width 2 and rounded corners, not the 0, 77 and false set before the
        // cancel: ending the dialog stores nothing by itself.
        EXPECT_EQ(dialog.positionBox()->currentIndex(), 2);
        EXPECT_EQ(dialog.widthBox()->value(), 2);
        EXPECT_TRUE(dialog.roundBox()->isChecked());
    }
    // This call is what keeps values. It replaces all three together, and the next dialog built
    // opens with index 1, width 10 and no rounding.
    DialogBorder::setDefaults(1, 10, false);
    DialogBorder dialog;
    EXPECT_EQ(dialog.positionBox()->currentText(), QStringLiteral("Outside"));
    EXPECT_EQ(dialog.widthBox()->value(), 10);
    EXPECT_FALSE(dialog.roundBox()->isChecked());
    // One step outside each limit, 0 and 129, is pulled back to 1 and 128.
    dialog.widthBox()->setValue(0);
    EXPECT_EQ(dialog.widthBox()->value(), 1);
    dialog.widthBox()->setValue(129);
    EXPECT_EQ(dialog.widthBox()->value(), 128);
}

// ---- clipboard choice ----

class DialogClipSelectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DialogClipSelect dialog;
        // isOSClipboard() answers with a number. Only zero or not zero matters here, so it is
        // reduced to a bool that picks the button to restore.
        m_os = dialog.isOSClipboard() != 0;
    }
    // A cancelled choice is kept too.
    void TearDown() override
    {
        DialogClipSelect dialog;
        // Only the button to be chosen is checked: the two exclude each other, so the other one is
        // cleared by it.
        execWith(dialog, [this, &dialog] {
            (m_os ? dialog.osButton() : dialog.ownButton())->setChecked(true);
            dialog.reject();
        });
    }

    bool m_os = false;
};

TEST_F(DialogClipSelectTest, FirstAsksForTheOwnClipboardThenKeepsTheLastChoiceEvenCancelled)
{
    {
        DialogClipSelect dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Clipboard Selection"));
        EXPECT_EQ(dialog.ownButton()->text(), QStringLiteral("Clipboard with Multiple Layers"));
        EXPECT_EQ(dialog.osButton()->text(), QStringLiteral("OS Standard Clipboard"));
        // Only the width follows the UI scale. The height of the hint is 1 at any scale.
        EXPECT_EQ(dialog.sizeHint(), QSize(vask::ScaleUI(250), 1));
        EXPECT_TRUE(dialog.ownButton()->isChecked());
        EXPECT_EQ(dialog.isOSClipboard(), 0);
        execWith(dialog, [&dialog] {
            QTest::mouseClick(dialog.osButton(), Qt::LeftButton);
            dialog.reject();
        });
        // The answer can still be read once the run is over, and it follows the clicked button
        // although the dialog was rejected. A caller must therefore look at the result of the run
        // as well.
        EXPECT_EQ(dialog.isOSClipboard(), 1);
    }
    {
        DialogClipSelect dialog;
        EXPECT_TRUE(dialog.osButton()->isChecked());
        EXPECT_FALSE(dialog.ownButton()->isChecked());
        // This run ends with accept() where the first ended with reject(), so both ways of closing
        // are seen to keep the choice. The button checked here must replace the kept OS choice.
        execWith(dialog, [&dialog] {
            dialog.ownButton()->setChecked(true);
            dialog.accept();
        });
    }
    DialogClipSelect dialog;
    EXPECT_TRUE(dialog.ownButton()->isChecked());
}

// ---- palette colour ----

class DialogPaletteNameTest : public ::testing::Test
{
protected:
    // The caller's fill: the channels as decimal texts.
    void fill(const char* red, const char* green, const char* blue)
    {
        // setText() does not ask a validator, so texts that could not be typed, such as an empty
        // one or 300, also reach the dialog. The tests fill the channels before the run, and when
        // the callback starts the hex field and both swatches already show that colour.
        m_dialog.m_editRed->setText(QLatin1String(red));
        m_dialog.m_editGreen->setText(QLatin1String(green));
        m_dialog.m_editBlue->setText(QLatin1String(blue));
    }

    // Joins red, green and blue as they stand in the fields, for example "255,128,0". An empty
    // field leaves nothing between the commas, so it can be told from a "0".
    QString channels() const
    {
        return m_dialog.m_editRed->text() + QLatin1Char(',') + m_dialog.m_editGreen->text() + QLatin1Char(',') +
               m_dialog.m_editBlue->text();
    }

    // Typed into the field (through its validator), as the user would.
    static void type(QLineEdit* edit, const QString& keys)
    {
        // Without the selection the keys would be inserted into the old text instead of replacing
        // it.
        edit->selectAll();
        QTest::keyClicks(edit, keys);
    }

    // The test framework builds a new fixture for each test, so the fields start fresh each time
    // and need no restoring.
    DialogPaletteName m_dialog;
};

TEST_F(DialogPaletteNameTest, OpensWithBothSwatchesOfTheCallersColour)
{
    EXPECT_EQ(m_dialog.windowTitle(), QStringLiteral("Add Color"));
    EXPECT_EQ(m_dialog.m_editName->text(), QStringLiteral("---"));
    fill("255", "128", "0");
    execWith(m_dialog, [this] {
        // Each channel takes two hex digits: 255 is FF, 128 is 80 and 0 is padded to 00. Without
        // the padding the digits would shift and read as another colour.
        EXPECT_EQ(m_dialog.m_editHex->text(), QStringLiteral("FF8000"));
        EXPECT_EQ(m_dialog.previousLabel()->text(), QStringLiteral("#FF8000"));
        EXPECT_EQ(m_dialog.currentLabel()->text(), QStringLiteral("#FF8000"));
        EXPECT_EQ(m_dialog.currentSwatch()->styleSheet(),
                  QStringLiteral("background-color: #FF8000;border-style: solid; border-width: 1px; "
                                 "border-color: #BCBCBC;"));
        EXPECT_EQ(m_dialog.focusWidget(), m_dialog.m_editName);
        // The placeholder name opens selected, so the keys typed next replace it. That is why the
        // name ends as "Sky" and not with the dashes still in it.
        EXPECT_EQ(m_dialog.m_editName->selectedText(), QStringLiteral("---"));
        // The name alone leaves both swatches.
        QTest::keyClicks(m_dialog.m_editName, QStringLiteral("Sky"));
        EXPECT_EQ(m_dialog.previousLabel()->text(), QStringLiteral("#FF8000"));
        EXPECT_EQ(m_dialog.currentLabel()->text(), QStringLiteral("#FF8000"));
        m_dialog.reject();
    });
    EXPECT_EQ(m_dialog.m_editName->text(), QStringLiteral("Sky"));
    EXPECT_EQ(channels(), QStringLiteral("255,128,0"));
}

TEST_F(DialogPaletteNameTest, HexAndChannelsFollowEachOtherWhileThePreviousSwatchStays)
{
    fill("255", "128", "0");
    execWith(m_dialog, [this] {
        // The hex text is read as one number, not filled from the left: "ff" is 0x0000FF, so blue
        // becomes 255 while red and green become 0.
        type(m_dialog.m_editHex, QStringLiteral("ff"));
        EXPECT_EQ(channels(), QStringLiteral("0,0,255"));
        EXPECT_EQ(m_dialog.currentLabel()->text(), QStringLiteral("#0000FF"));
        // The previous swatch holds the colour the dialog opened with, so the user can compare. It
        // must not follow the edits.
        EXPECT_EQ(m_dialog.previousLabel()->text(), QStringLiteral("#FF8000"));
        // Now the other direction: green 16 is 0x10, so the hex text becomes 0010FF. Red and blue
        // keep what the hex field gave them.
        type(m_dialog.m_editGreen, QStringLiteral("16"));
        EXPECT_EQ(m_dialog.m_editHex->text(), QStringLiteral("0010FF"));
        EXPECT_EQ(m_dialog.currentLabel()->text(), QStringLiteral("#0010FF"));
        m_dialog.accept();
    });
    EXPECT_EQ(channels(), QStringLiteral("0,16,255"));
}

TEST_F(DialogPaletteNameTest, OkTakesTheHexFieldAnEmptyOneAsBlack)
{
    fill("10", "20", "30");
    execWith(m_dialog, [this] {
        m_dialog.m_editHex->selectAll();
        QTest::keyClick(m_dialog.m_editHex, Qt::Key_Delete);
        EXPECT_TRUE(m_dialog.m_editHex->text().isEmpty());
        // setText() does not emit textEdited as typing does, and the hex field has to stay empty
        // here for the test to mean anything. accept() then reads the empty hex field as 0 and
        // writes that over the 200, which shows that the hex field decides and not the channels.
        m_dialog.m_editRed->setText(QStringLiteral("200"));
        m_dialog.accept();
    });
    EXPECT_EQ(channels(), QStringLiteral("0,0,0"));
}

// A channel beyond a byte counts as 255 wherever it is read: the hex field
// never gets seven digits that would read back as another colour.
TEST_F(DialogPaletteNameTest, ChannelsAboveAByteCountAsTheTop)
{
    // 300 is 0x12C, so without the limit the hex text would be 12C0000, seven digits long. Limited
    // to 255 it gives FF0000, and the empty blue field counts as 0. After OK the fields themselves
    // hold the corrected numbers.
    fill("300", "0", "");
    execWith(m_dialog, [this] {
        EXPECT_EQ(m_dialog.m_editHex->text(), QStringLiteral("FF0000"));
        EXPECT_EQ(m_dialog.previousLabel()->text(), QStringLiteral("#FF0000"));
        m_dialog.accept();
    });
    EXPECT_EQ(channels(), QStringLiteral("255,0,0"));
}

TEST_F(DialogPaletteNameTest, HexFieldRefusesNonDigitsAndValuesAboveSixDigits)
{
    fill("0", "0", "0");
    execWith(m_dialog, [this] {
        // The whole text is selected when the key arrives. Refusing the key also undoes the
        // replacement, so the old text stays complete instead of being emptied.
        type(m_dialog.m_editHex, QStringLiteral("g"));
        EXPECT_EQ(m_dialog.m_editHex->text(), QStringLiteral("000000"));
        // Six digits reach the top value 0xFFFFFF. The seventh would make 0xFFFFFF0, which is
        // above it, so that key is dropped.
        type(m_dialog.m_editHex, QStringLiteral("FFFFFF0"));
        EXPECT_EQ(m_dialog.m_editHex->text(), QStringLiteral("FFFFFF"));
        m_dialog.reject();
    });
    // The validator is also asked directly. An empty text must be Acceptable, not merely
    // Intermediate, because the dialog takes an empty field as black. 1000000 is the first value
    // above the range, and in "12z" one wrong character spoils the whole text.
    QHexValidator validator(0, 0xFFFFFF, nullptr);
    const struct {
        const char* text;
        QValidator::State state;
    } cases[] = {{"", QValidator::Acceptable},     {"0", QValidator::Acceptable},
                 {"ffffff", QValidator::Acceptable}, {"1000000", QValidator::Invalid},
                 {"g", QValidator::Invalid},          {"12z", QValidator::Invalid}};
    for (const auto& c : cases) {
        // validate() takes its text and position by non-const reference, so each case needs
        // variables of its own.
        QString text = QLatin1String(c.text);
        int pos = text.size();
        EXPECT_EQ(validator.validate(text, pos), c.state) << c.text;
    }
}

// The palette panel's opener: OK writes the typed colour (and name) into the
// entry, Cancel leaves the entry as it was.
TEST(EditPaletteEntryTest, OkWritesTheEntryCancelLeavesIt)
{
    PaletteEntry entry;
    // The colour is packed as alpha, red, green, blue from the top byte down. The hex field shows
    // the lower three bytes only, so 0xFF112233 appears as 112233.
    entry.m_color = 0xFF112233u;
    entry.m_name = u"old";
    // The answer has to be arranged before editPaletteEntry() is called, because that call does
    // not return until its dialog has been closed.
    answerModal<DialogPaletteName>([](DialogPaletteName* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Edit Color"));
        EXPECT_EQ(dialog->m_editHex->text(), QStringLiteral("112233"));
        dialog->m_editName->setText(QStringLiteral("new"));
        dialog->m_editHex->setText(QStringLiteral("abcdef"));
        dialog->reject();
    });
    // Both fields were changed before the cancel, so a false result with the old colour and name
    // shows that the entry is not written while the dialog is open.
    EXPECT_FALSE(editPaletteEntry(textPalette(101), entry, nullptr));
    EXPECT_EQ(entry.m_color, 0xFF112233u);
    EXPECT_EQ(entry.m_name, u"old");
    answerModal<DialogPaletteName>([](DialogPaletteName* dialog) {
        dialog->m_editName->setText(QStringLiteral("new"));
        dialog->m_editHex->setText(QStringLiteral("abcdef"));
        dialog->accept();
    });
    EXPECT_TRUE(editPaletteEntry(textPalette(101), entry, nullptr));
    // The lower-case digits are read like upper-case ones, and the alpha byte of the entry is
    // still FF.
    EXPECT_EQ(entry.m_color, 0xFFABCDEFu);
    EXPECT_EQ(entry.m_name, u"new");
}

// ---- background colour ----

// A press and release in the middle of the picker's box.
void pickInTheMiddle(WidgetColorBG* picker)
{
    // The point is worked out from the present size, so the picker must already have its final
    // size when this is called.
    const QPoint middle(picker->width() / 2, picker->height() / 2);
    QTest::mousePress(picker, Qt::LeftButton, Qt::NoModifier, middle);
    QTest::mouseRelease(picker, Qt::LeftButton, Qt::NoModifier, middle);
}

TEST(DialogBgColorTest, TheCodeFieldShowsEachReleasedColour)
{
    DialogBgColor dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Background Color"));
    EXPECT_EQ(dialog.sizeHint(), QSize(vask::ScaleUI(300), 1));
    EXPECT_EQ(dialog.rgbCode()->m_codeLabel->text(), QStringLiteral("#FFFFFF"));
    dialog.setColor(0xFF336699u);
    EXPECT_EQ(dialog.rgbCode()->m_codeLabel->text(), QStringLiteral("#336699"));
    uint32_t picked = 0;
    execWith(dialog, [&] {
        // The mask drops the alpha byte, so only red, green and blue are compared.
        EXPECT_EQ(dialog.colorBG()->m_picker.GetColor() & 0xFFFFFFu, 0x336699u);
        pickInTheMiddle(dialog.colorBG());
        // Read after the release and before accept(). The colour found in the middle depends on
        // the picker, so the test expects no fixed value: it asks only that it differs from 336699
        // and that the fields agree with it.
        picked = dialog.colorBG()->m_picker.GetColor();
        dialog.accept();
    });
    EXPECT_NE(picked & 0xFFFFFFu, 0x336699u);
    EXPECT_EQ(dialog.rgbCode()->m_codeLabel->text(), QStringLiteral("#") + ColorToHexCode(picked));
    // Red is the third byte from the bottom: for 0xFF336699 the shift and mask leave 0x33, shown
    // as 51.
    EXPECT_EQ(dialog.rgbCode()->m_editRed->text(), QString::number((picked >> 16) & 0xFF));
}

// The picker's callback reaches the dialog made last, and nothing once that
// one is gone.
TEST(DialogBgColorTest, TheCallbackFollowsOnlyALivingDialog)
{
    auto older = std::make_unique<DialogBgColor>(nullptr);
    // Neither dialog is run here, so the pickers are given a size by hand.
    older->colorBG()->resize(older->colorBG()->sizeHint());
    auto newer = std::make_unique<DialogBgColor>(nullptr);
    newer->colorBG()->resize(newer->colorBG()->sizeHint());
    newer->colorBG()->m_picker.SetColor(0xFF0000FFu);
    // Called directly in place of a mouse action: the picker already holds the new colour and the
    // callback carries it to the code field.
    newer->colorBG()->m_callback();
    EXPECT_EQ(newer->rgbCode()->m_codeLabel->text(), QStringLiteral("#0000FF"));
    // With the newer dialog gone the callback must not touch its destroyed fields, nor fall back
    // to the older dialog.
    newer.reset();
    older->colorBG()->m_picker.SetColor(0xFF00FF00u);
    older->colorBG()->m_callback();
    // The older picker holds green, yet its code field still shows the white it opened with: its
    // own callback no longer leads to any dialog.
    EXPECT_EQ(older->rgbCode()->m_codeLabel->text(), QStringLiteral("#FFFFFF"));
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
