// test-program: own (makes its own Qt application object, one per process)
// The environment, brush environment and pen-input API dialogs, run through
// their File menu commands: what each shows, what OK writes and Cancel keeps,
// and the round trip of their "env/" keys through the settings file.
#include "tests/app/the_main_window.h"
#include "tests/canvas_window/main_window_canvas.h"

#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/core/ui_scale.h"
#include "_manga/layer/manga_settings.h"
#include "controls/settings_keys.h"
#include "canvas_dialogs/dialog_env.h"
#include "dialogs/dialog_tablet_api.h"
#include "controls/small_widgets.h"
#include "panels/widget_brush_control.h"

#include "tests/support/answer_modal.h"
#include "tests/support/pinned_shot.h"
#include "tests/support/reference_image.h"
#include "tests/support/window_test_main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// The engine's live settings, the same object the dialogs read and write, so a test can set a
// record here before it opens a dialog.
vask::CMangaSettings& settings()
{
    return *vask::GetMangaEngine()->GetSettings();
}

vask::CBrushEnv& brushEnv()
{
    return *vask::GetMangaEngine()->GetBrushEnv();
}

// Every stored control of a dialog in child order: check states, combo
// indexes (an editable combo's text only) and texts, line texts. The
// sensitivity slider is left out.
std::string controlStates(const QDialog& dialog)
{
    // findChildren() goes through the children in a fixed order, so the texts of two dialogs of
    // the same class can be compared line by line.
    QStringList states;
    for (const QCheckBox* box : dialog.findChildren<QCheckBox*>())
        states << box->text() + QStringLiteral(": ") + QString::number(box->isChecked());
    // The index of an editable combo is left out because typed text need not belong to an item.
    for (const QComboBox* combo : dialog.findChildren<QComboBox*>())
        states << (combo->isEditable() ? QString() : QString::number(combo->currentIndex()) + QLatin1Char('/')) +
                      combo->currentText();
    for (const QLineEdit* line : dialog.findChildren<QLineEdit*>()) {
        // An editable combo owns a line edit of its own, whose text is already in the list through
        // currentText().
        if (qobject_cast<QComboBox*>(line->parent()) == nullptr)
            states << line->text();
    }
    return states.join(QLatin1Char('\n')).toStdString();
}

// Every check box flipped and every combo box on another item.
void changeEverything(QDialog& dialog, int comboIndex)
{
    // click() sends the signals a user's click would, so handlers tied to a box run too. It does
    // nothing on a disabled box, and a second round of clicks undoes the first.
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
        box->click();
    // The index is held to the last item: in a combo of two, index 2 selects item 1.
    for (QComboBox* combo : dialog.findChildren<QComboBox*>())
        combo->setCurrentIndex(std::min(comboIndex, combo->count() - 1));
}

// The main window and the engine's settings live on from test to test, so a test sets the records
// it depends on. Canvases are closed on both sides, so none is carried in or left behind.
class DialogEnvTest : public ::testing::Test
{
protected:
    void SetUp() override { closeMainCanvases(); }
    void TearDown() override { closeMainCanvases(); }

    static MainWindow* window() { return theMainWindow(); }
    static void runEnv(const std::function<void(DialogEnv*)>& answer)
    {
        // Has to be in place before the command, which returns only after the dialog is closed.
        DialogAnswer<DialogEnv> answered(answer);
        window()->onFileEnv();
        // The expectations inside the answer run only if the dialog appears, so without this check
        // a command that opens nothing would pass unnoticed.
        EXPECT_TRUE(answered.m_shown);
    }
    static void runBrush(const std::function<void(DialogEnvBrush*)>& answer)
    {
        DialogAnswer<DialogEnvBrush> answered(answer);
        window()->onFileEnvBrush();
        EXPECT_TRUE(answered.m_shown);
    }
    static std::string envStates()
    {
        std::string states;
        // Opens a new dialog, so the text shows what the records hold now, and rejects it so that
        // reading changes nothing.
        runEnv([&states](DialogEnv* dialog) {
            states = controlStates(*dialog);
            dialog->reject();
        });
        return states;
    }
    static std::string brushStates()
    {
        std::string states;
        runBrush([&states](DialogEnvBrush* dialog) {
            states = controlStates(*dialog);
            dialog->reject();
        });
        return states;
    }
};

TEST_F(DialogEnvTest, TheRotationStepShowsOneOfFourAndAnOddStoredStepTurnsInto90OnOk)
{
    // 60 and 1 are not among the steps offered, so the dialog shows 90 for them. Cancel leaves the
    // stored 60 alone; OK writes the 90 that was shown.
    const struct {
        int stored;
        bool accept;
        const char* shown;
        int after;
    } cases[] = {{60, false, "90", 60}, {60, true, "90", 90}, {45, true, "45", 45}, {30, true, "30", 30},
                 {15, true, "15", 15}, {1, true, "90", 90}};
    for (const auto& c : cases) {
        settings().m_rotateStep = c.stored;
        QString shown;
        runEnv([&](DialogEnv* dialog) {
            shown = dialog->m_ui->m_rotate->currentText();
            c.accept ? dialog->accept() : dialog->reject();
        });
        EXPECT_EQ(QLatin1String(c.shown), shown) << c.stored;
        EXPECT_EQ(c.after, settings().m_rotateStep) << c.stored << c.accept;
    }
}

// Text that is no whole number above 0 keeps the side.
TEST_F(DialogEnvTest, TheThumbnailSideIsBoundedAndAnEmptyFolderBecomesTheDefault)
{
    // The order of the rows matters. The first stores 700, and the three unusable texts after it
    // must leave that 700 in place. 15 is raised to 16 and 10000 lowered to 8192. The last row
    // stores 700 and "x" again for the check after the loop.
    const struct {
        const char* side;
        int stored;
        const char* folder;
        const char* storedFolder;
    } cases[] = {{"700", 700, "x", "x"},        {"abc", 700, "", "_thumb_"},  {"-5", 700, "", "_thumb_"},
                 {"", 700, "", "_thumb_"},       {"15", 16, "pics", "pics"},   {"16", 16, "", "_thumb_"},
                 {"8192", 8192, "a b", "a b"},  {"10000", 8192, "", "_thumb_"}, {"700", 700, "x", "x"}};
    for (const auto& c : cases) {
        runEnv([&](DialogEnv* dialog) {
            dialog->m_etc->m_thumbMax->setCurrentText(QLatin1String(c.side));
            dialog->m_etc->m_thumbFolder->setText(QLatin1String(c.folder));
            dialog->accept();
        });
        EXPECT_EQ(c.stored, window()->autoThumbMax) << c.side;
        EXPECT_EQ(QLatin1String(c.storedFolder), window()->autoThumbFolder) << c.folder;
    }
    // Shown as stored.
    runEnv([](DialogEnv* dialog) {
        EXPECT_EQ(QStringLiteral("700"), dialog->m_etc->m_thumbMax->currentText());
        EXPECT_EQ(QStringLiteral("x"), dialog->m_etc->m_thumbFolder->text());
        dialog->reject();
    });
}

TEST_F(DialogEnvTest, TheSensitivityLabelFollowsADragAndTheThumbnailSwitchGreysItsFields)
{
    // The thumbnail fields start out enabled only with this switch on, and the click below has to
    // turn it off.
    window()->autoThumb = true;
    settings().m_envSlider = 120;
    runEnv([](DialogEnv* dialog) {
        QSlider* slider = dialog->m_ui->m_sensitivity;
        EXPECT_EQ(QStringLiteral("120 %"), dialog->m_ui->m_sensitivityLabel->text());
        // A value set without a drag does not reach the label, which still reads 120 %.
        slider->setValue(90);
        EXPECT_EQ(QStringLiteral("120 %"), dialog->m_ui->m_sensitivityLabel->text());
        // A drag: the label follows the moves and shows the end on release.
        slider->setSliderDown(true);
        // While the slider is held down, each new position is reported as a move, and the label
        // listens to those moves.
        slider->setSliderPosition(140);
        slider->setSliderPosition(150);
        EXPECT_NE(QStringLiteral("120 %"), dialog->m_ui->m_sensitivityLabel->text());
        // Letting go brings the label to the final position, 150 %.
        slider->setSliderDown(false);
        EXPECT_EQ(QStringLiteral("150 %"), dialog->m_ui->m_sensitivityLabel->text());

        EXPECT_TRUE(dialog->m_etc->m_thumbFolder->isEnabled());
        dialog->m_etc->m_autoThumb->click();
        EXPECT_FALSE(dialog->m_etc->m_thumbFolder->isEnabled());
        EXPECT_FALSE(dialog->m_etc->m_thumbMax->isEnabled());
        // The field is disabled but keeps its text, and OK stores that text all the same.
        dialog->m_etc->m_thumbFolder->setText(QStringLiteral("kept"));
        dialog->accept();
    });
    EXPECT_EQ(150, settings().m_envSlider);
    EXPECT_FALSE(window()->autoThumb);
    EXPECT_EQ(QStringLiteral("kept"), window()->autoThumbFolder);

    // Never stored: a settings file written and read back leaves it alone.
    QTemporaryDir folder;
    QSettings store(folder.filePath(QStringLiteral("env.ini")), QSettings::IniFormat);
    writeSettingKeys(store, window()->environmentSettingKeys());
    // A value other than the 150 in force when the file was written; if the file carried the
    // setting, reading it would replace the 77.
    settings().m_envSlider = 77;
    readSettingKeys(store, window()->environmentSettingKeys());
    EXPECT_EQ(77, settings().m_envSlider);
    // Looks at each stored value and not for one key name, so the setting would be noticed under
    // whatever key it was written.
    for (const QString& key : store.allKeys())
        EXPECT_NE(QVariant(150), store.value(key)) << key.toStdString();
}

TEST_F(DialogEnvTest, CancelKeepsEveryRecordAndOkWritesEveryControl)
{
    const std::string before = envStates();
    const int sensitivity = settings().m_envSlider;
    runEnv([](DialogEnv* dialog) {
        changeEverything(*dialog, 1);
        dialog->m_ui->m_sensitivity->setValue(199);
        dialog->reject();
    });
    EXPECT_EQ(before, envStates());
    // Compared on its own because controlStates() leaves the slider out.
    EXPECT_EQ(sensitivity, settings().m_envSlider);

    std::string changed;
    runEnv([&changed](DialogEnv* dialog) {
        changeEverything(*dialog, 1);
        // Taken while the dialog is still open, as the text that the next dialog has to show.
        changed = controlStates(*dialog);
        dialog->accept();
    });
    // Guards the check after it: if nothing had changed, an OK that writes nothing would pass.
    EXPECT_NE(before, changed);
    EXPECT_EQ(changed, envStates());
}

// Every key of both dialogs goes to the settings file and comes back: the
// controls show after reading what they showed when written.
TEST_F(DialogEnvTest, EveryKeyOfBothDialogsRoundTripsThroughTheSettingsFile)
{
    QTemporaryDir folder;
    // Reading the file back leaves the boxes as the first round saved them, and the second round
    // flips them again. A box that stays enabled is therefore saved once in each state.
    for (int item : {1, 2}) {
        std::string env;
        runEnv([&](DialogEnv* dialog) {
            changeEverything(*dialog, item);
            dialog->m_etc->m_thumbFolder->setText(QStringLiteral("folder %1").arg(item));
            // Gives 301 and 302, both within the bounds for the side, so they are stored
            // unchanged.
            dialog->m_etc->m_thumbMax->setCurrentText(QString::number(300 + item));
            // Replaces the choice made by changeEverything(): 1 in the first round and 0 in the
            // second, so both hands pass through the file.
            dialog->m_etc->m_hand->setCurrentIndex(item % 2);
            dialog->accept();
        });
        // Read from a newly opened dialog, so it holds what OK stored and not what was typed.
        env = envStates();
        std::string brush;
        runBrush([&](DialogEnvBrush* dialog) {
            changeEverything(*dialog, item);
            dialog->m_gamma->setGamma(0.5 * item);
            dialog->accept();
        });
        brush = brushStates();
        // The gamma control is no check box, combo or line edit, so controlStates() does not cover
        // it and it is compared separately. The values 0.5 and 1.0 are exact in binary.
        const double gamma = brushEnv().m_pressureGamma;
        EXPECT_EQ(0.5 * item, gamma);

        // A file for each round, so a key left over from the first cannot stand in for one the
        // second failed to write.
        QSettings store(folder.filePath(QStringLiteral("round%1.ini").arg(item)), QSettings::IniFormat);
        writeSettingKeys(store, window()->environmentSettingKeys());
        // Everything changed again, then the file read back.
        runEnv([](DialogEnv* dialog) {
            changeEverything(*dialog, 0);
            dialog->m_etc->m_thumbFolder->setText(QStringLiteral("other"));
            dialog->m_etc->m_thumbMax->setCurrentText(QStringLiteral("999"));
            dialog->accept();
        });
        runBrush([](DialogEnvBrush* dialog) {
            changeEverything(*dialog, 0);
            dialog->m_gamma->setGamma(3.5);
            dialog->accept();
        });
        // If the records had not really changed, reading the file would prove nothing, so the
        // round stops here.
        ASSERT_NE(env, envStates());
        readSettingKeys(store, window()->environmentSettingKeys());
        EXPECT_EQ(env, envStates()) << item;
        EXPECT_EQ(brush, brushStates()) << item;
        EXPECT_EQ(gamma, brushEnv().m_pressureGamma);
    }
}

TEST_F(DialogEnvTest, CursorsAreReloadedOnlyWhenTheHandChanges)
{
    WidgetCanvas* canvas = openMainCanvas();
    // A scale below 2 counts as 1. At 1.5 the hot spots are expected at 1, 1 and 12, 1; at 2 they
    // are at 2, 2 and 24, 2.
    const double scale = vask::GetUIScale() >= 2.0 ? vask::GetUIScale() : 1.0;
    const QPoint right(static_cast<int>(1 * scale), static_cast<int>(1 * scale));
    const QPoint left(static_cast<int>(12 * scale), static_cast<int>(1 * scale));
    // Asks the canvas each time it is called, so it sees the cursor in use after the latest
    // reload.
    auto eraserHotSpot = [canvas] { return canvas->cursorNamed(QStringLiteral("cursor_eraser"))->hotSpot(); };
    // Brings the record and the loaded cursors into step, which gives the right-handed starting
    // point for the checks below.
    settings().m_rightHanded = 1;
    canvas->loadCursors();
    ASSERT_EQ(right, eraserHotSpot());

    // The record says left-handed behind the cursors' back; unchanged in the
    // dialog, nothing is reloaded.
    settings().m_rightHanded = 0;
    runEnv([](DialogEnv* dialog) {
        // The list runs the other way round from the record: item 1 is left-handed, stored as 0,
        // and item 0 is right-handed, stored as 1.
        EXPECT_EQ(1, dialog->m_etc->m_hand->currentIndex());
        dialog->accept();
    });
    EXPECT_EQ(right, eraserHotSpot());

    runEnv([](DialogEnv* dialog) {
        dialog->m_etc->m_hand->setCurrentIndex(0);
        dialog->reject();
    });
    EXPECT_EQ(0, settings().m_rightHanded);
    EXPECT_EQ(right, eraserHotSpot());

    // The cursors are still the right-handed ones, and the record now agrees with them. Choosing
    // item 1 is thus a real change, and OK has to reload.
    settings().m_rightHanded = 1;
    runEnv([](DialogEnv* dialog) {
        dialog->m_etc->m_hand->setCurrentIndex(1);
        dialog->accept();
    });
    EXPECT_EQ(0, settings().m_rightHanded);
    EXPECT_EQ(left, eraserHotSpot());
    // Later tests share these settings, so the right hand is put back.
    settings().m_rightHanded = 1;
}

TEST_F(DialogEnvTest, TheBrushEnvironmentShowsTheApiInEffectAndOkStoresTheChoice)
{
    // -1 stands for no choice made yet. The dialog then shows item 1, and OK stores that item even
    // though nobody touched the row.
    const struct {
        int chosen;
        int item;
    } cases[] = {{-1, 1}, {0, 0}, {1, 1}, {2, 2}};
    for (const auto& c : cases) {
        window()->tabletApi = c.chosen;
        window()->applyTabletApi();
        QString shown;
        runBrush([&shown](DialogEnvBrush* dialog) {
            shown = dialog->m_api->currentText();
            dialog->accept();
        });
        EXPECT_EQ(c.item, window()->tabletApi) << c.chosen;
        // OK has to reach both places: the window's own record and the engine's settings.
        EXPECT_EQ(c.item, settings().GetTabletApi()) << c.chosen;
        if (c.chosen == -1)
            EXPECT_EQ(QStringLiteral("PC + Pen Tablet (Wintab)"), shown);
    }
}

TEST_F(DialogEnvTest, CancelDropsADraggedGammaAndOkTakesItWithTheOtherRows)
{
    // Known starting values, each different from what the answer below selects, so that both a
    // kept and a written value can be told.
    window()->tabletApi = -1;
    window()->applyTabletApi();
    window()->huionTablet = false;
    brushEnv().m_tabletOption = true;
    brushEnv().m_pressureGamma = 1.7;
    settings().m_rightSpoit = 0;
    const std::string before = brushStates();
    // Cancel goes first: it must leave the gamma at 1.7, which the second round expects to find
    // when its dialog opens.
    for (bool accept : {false, true}) {
        runBrush([accept](DialogEnvBrush* dialog) {
            EXPECT_EQ(1.7, dialog->m_gamma->gamma());
            dialog->m_gamma->setGamma(3.0);
            dialog->m_huion->click();
            dialog->m_rightButton->setCurrentIndex(1);
            dialog->m_coord->setCurrentIndex(1);
            accept ? dialog->accept() : dialog->reject();
        });
        if (!accept) {
            EXPECT_EQ(before, brushStates());
            // The dialog showed the first choice for an unset API, but only OK may store it.
            EXPECT_EQ(-1, window()->tabletApi);
            EXPECT_EQ(1.7, brushEnv().m_pressureGamma);
            continue;
        }
        EXPECT_EQ(3.0, brushEnv().m_pressureGamma);
        EXPECT_TRUE(window()->huionTablet);
        EXPECT_FALSE(brushEnv().m_tabletOption);
        EXPECT_EQ(1, settings().m_rightSpoit);
        EXPECT_EQ(1, window()->brushCoord);
        // The API row was not touched; OK turned the unset choice into the item that was shown.
        EXPECT_EQ(1, window()->tabletApi);
    }
}

// ---- the pen-input API question ----

TEST(DialogTabletApiTest, SetAndReadTheChoiceAsOneTable)
{
    DialogTabletAPI dialog;
    // A new dialog has no button checked and reports -1 for that.
    EXPECT_EQ(-1, dialog.stylusAPI());
    for (QRadioButton* button : dialog.m_buttons)
        EXPECT_FALSE(button->isChecked());
    // The buttons are not in the order of the API numbers: button 0 stands for 1, button 1 for 2
    // and button 2 for 0. The values -1 and 3 have no button and clear the choice.
    const struct {
        int api;
        int checked;
        int read;
    } cases[] = {{1, 0, 1}, {2, 1, 2}, {0, 2, 0}, {-1, -1, -1}, {3, -1, -1}, {2, 1, 2}};
    // The rows run on one dialog, so the last one also shows that a button can be set again after
    // the choice was cleared.
    for (const auto& c : cases) {
        dialog.setStylusAPI(c.api);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(i == c.checked, dialog.m_buttons[i]->isChecked()) << c.api << " " << i;
        EXPECT_EQ(c.read, dialog.stylusAPI()) << c.api;
    }
    // The buttons still exclude each other after being cleared.
    dialog.m_buttons[0]->click();
    dialog.m_buttons[2]->click();
    EXPECT_FALSE(dialog.m_buttons[0]->isChecked());
    // Button 2 stands for API 0, so this 0 is a real choice and not an empty one.
    EXPECT_EQ(0, dialog.stylusAPI());
}

// Without a stored choice the question (its first line) comes with the pen
// tablet chosen, inside the main window.
TEST(DialogTabletApiTest, ThePenTabletIsPreselectedAndAStoredChoiceIsShown)
{
    MainWindow* window = theMainWindow();
    // The window settles at the screen's size (800 x 600), narrower than the
    // three pictures side by side: the window system's geometry comes before
    // its exposure.
    window->show();
    // The check below compares the dialog's frame with the window's, which means something only
    // once the window has its final geometry.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->tabletApi = -1;
    window->applyTabletApi();
    {
        DialogAnswer<DialogTabletAPI> answered([window](DialogTabletAPI* dialog) {
            // The record is still -1, so the 1 seen here is the dialog's preselection, and it
            // becomes a stored choice only through accept().
            EXPECT_EQ(1, dialog->stylusAPI());
            EXPECT_TRUE(dialog->m_buttons[0]->isChecked());
            const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
            ASSERT_FALSE(labels.isEmpty());
            EXPECT_EQ(QStringLiteral("Which pen input does this computer have?"), labels.front()->text());
            EXPECT_TRUE(window->frameGeometry().contains(dialog->frameGeometry()));
            dialog->accept();
        });
        window->onFileStylusAPI();
        EXPECT_TRUE(answered.m_shown);
    }
    EXPECT_EQ(1, window->tabletApi);
    EXPECT_EQ(1, settings().GetTabletApi());
    // Set without applyTabletApi(): the question has to take its choice from the window's record,
    // and 0 belongs to button 2.
    window->tabletApi = 0;
    bool touchChecked = false;
    {
        DialogAnswer<DialogTabletAPI> answered([&touchChecked](DialogTabletAPI* dialog) {
            // Kept in a variable of the test, because the dialog is no longer there when the
            // result is checked.
            touchChecked = dialog->m_buttons[2]->isChecked();
            dialog->m_buttons[1]->click();
            dialog->accept();
        });
        window->onFileStylusAPI();
    }
    EXPECT_TRUE(touchChecked);
    EXPECT_EQ(2, window->tabletApi);
    EXPECT_EQ(2, settings().GetTabletApi());
}

TEST(DialogTabletApiTest, ThePicturesAreThreeDrawingsOf300By200)
{
    DialogTabletAPI dialog;
    // The dialog asks for the size of one picture, not for the width of three side by side.
    EXPECT_EQ(QSize(vask::ScaleUI(300), vask::ScaleUI(200)), dialog.sizeHint());
    for (const char* name : {":/images/api_wintab.png", ":/images/api_tabletpc.png", ":/images/api_touch_wintab.png"})
        EXPECT_EQ(QSize(300, 200), QImage(QLatin1String(name)).size()) << name;
    // The image files have a fixed 300 by 200 pixels; the widgets that show them ask for the
    // scaled size.
    for (WidgetResource* picture : dialog.m_pictures)
        EXPECT_EQ(QSize(vask::ScaleUI(300), vask::ScaleUI(200)), picture->sizeHint());
    EXPECT_EQ(QStringLiteral("Select Pen Pressure API"), dialog.windowTitle());
}

TEST(DialogTabletApiTest, Screenshot)
{
    const QImage shot = pinnedFusionShot(
        [] {
            auto dialog = std::make_unique<DialogTabletAPI>();
            // API 2 checks button 1, so the picture also covers a chosen button.
            dialog->setStylusAPI(2);
            return dialog;
        },
        QSize(940, 300));
    ASSERT_FALSE(shot.isNull());
    // For a shot of 940 by 300 the last argument is 282000 / 200 = 1410, which is half a percent
    // of its pixels.
    compareWithReference(shot, "tests/app/reference", QStringLiteral("tablet_api"),
                         shot.width() * shot.height() / 200);
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
