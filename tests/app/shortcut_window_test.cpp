// test-program: own (makes its own Qt application object, one per process)
#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/pixel/global_options.h"
#include "_manga/gradient/gradient_builtin.h"
#include "_manga/layer/manga_settings.h"
#include "app/main_window.h"
#include "canvas_window/widget_canvas.h"
#include "host/app_context.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/document/manga_doc.h"
#include "controls/contrast_style.h"
#include "controls/shortcut_key_map.h"
#include "controls/window_state_manager.h"
#include "host/tool_windows.h"
#include "app/ui_language_choice.h"
#include "canvas_dialogs/dialog_debug.h"
#include "dialogs/dialog_shortcut.h"
#include "net/http.h"
#include "controls/ui_hub.h"
#include "panels/widget_brush_control.h"
#include "panels/widget_color.h"
#include "panels/widget_palette.h"
#include "panels/widget_rgb_code.h"

#include "tests/app/fresh_data_folder.h"
#include "tests/support/answer_modal.h"
#include "tests/support/window_test_main.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLayout>
#include <QLineEdit>
#include <QFile>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QProxyStyle>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The map belongs to the application-wide hub, not to a window, so a key assigned here is seen by
// a window built later too. That is why the fixture puts the defaults back around the tests.
ShortcutKeyMap& keyMap()
{
    return UIHub::instance()->m_shortcutKeyMap;
}

// Reads the path from a throwaway window. The probe is destroyed on return, so a file written
// afterwards is there before the window under test is built.
QString shortcutFile()
{
    MainWindow probe;
    return probe.shortcutIniPath;
}

// A missing action is recorded as a failure before the empty sequence is returned, so a test that
// expects an empty key cannot pass on a misspelt name.
QKeySequence actionKey(MainWindow& window, const char* name)
{
    auto* action = window.findChild<QAction*>(QLatin1String(name));
    EXPECT_NE(action, nullptr) << name;
    return action != nullptr ? action->shortcut() : QKeySequence();
}

// Searches the map by id and returns a reference into its own list, so read the result at once
// rather than keep it over a change of the map.
const ShortcutCommand& command(const char* id)
{
    for (const ShortcutCommand& c : keyMap().commands) {
        if (c.id == QLatin1String(id))
            return c;
    }
    // Static because a reference to it is returned and has to outlive the call. The recorded
    // failure marks the test as failed while the caller goes on with empty texts.
    static const ShortcutCommand none;
    ADD_FAILURE() << id;
    return none;
}

// Shows the window and returns once its start has settled: on a first start
// the first layout recorded and restored, as before any command of the user's.
// The pen-input question of its start is answered.
void showSettled(MainWindow& window)
{
    window.tabletApi = 0;
    // The spy is attached before show(), so a restore that finishes during show() is counted as
    // well.
    QSignalSpy restored(window.windowState, &WindowStateManager::restoreFinished);
    window.show();
    // The wait ends as soon as the signal has arrived; 60000 ms is only the upper limit. A failed
    // ASSERT leaves this helper alone, with the failure recorded, and the calling test runs on.
    ASSERT_TRUE(QTest::qWaitFor([&restored] { return !restored.isEmpty(); }, 60000))
        << "the window state was never restored";
}

// The window shown and made the active one, without the first start's
// pen-input question.
bool showActive(MainWindow& window)
{
    window.tabletApi = 0;
    window.show();
    // Qt matches window shortcuts only in the active window, so a key sent before activation would
    // fire nothing. The result says whether activation came in time, and callers assert it.
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

// Every test starts as a first start (no settings, layout, language or
// "Shortcut.ini" left by an earlier test's window) with the default keys.
class ShortcutWindowTest : public ::testing::Test
{
protected:
    // Resetting on both sides covers files left by an interrupted run as well as those this test's
    // own window writes while it closes.
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    static void reset()
    {
        removeDataFolderFiles();
        // The texts back in English, which an automatic choice under the C
        // locale leaves as they are.
        chooseUILanguage(1, QLocale());
        // Deleting the ini file is not enough: the map lives in memory and would carry one test's
        // assigned keys into the next.
        keyMap().setDefaultKeys();
    }
};

TEST_F(ShortcutWindowTest, StartUpGivesTheActionsTheDefaultKeysAndTheFixedOnes)
{
    MainWindow window;
    EXPECT_EQ(actionKey(window, "action_FileNew"), QKeySequence(Qt::CTRL + Qt::Key_N));
    EXPECT_EQ(actionKey(window, "action_LayerClearThrough"), QKeySequence(Qt::SHIFT + Qt::Key_Delete));
    EXPECT_EQ(actionKey(window, "action_toolDivide"), QKeySequence(Qt::SHIFT + Qt::Key_O));
    EXPECT_EQ(actionKey(window, "action_ColorTrans"), QKeySequence(Qt::SHIFT + Qt::Key_Z));
    EXPECT_TRUE(actionKey(window, "action_EditRotateLeft").isEmpty());
    EXPECT_EQ(actionKey(window, "action_WindowShowHide"), QKeySequence(Qt::Key_Tab));
    // On macOS Qt uses these roles to move the two entries into the application menu, whatever
    // their texts are.
    EXPECT_EQ(window.findChild<QAction*>(QStringLiteral("action_HelpQt"))->menuRole(), QAction::AboutQtRole);
    EXPECT_EQ(window.findChild<QAction*>(QStringLiteral("action_HelpAbout"))->menuRole(), QAction::AboutRole);
    // A command in the map without an action would be a key the user can assign and that then does
    // nothing.
    for (const ShortcutCommand& c : keyMap().commands)
        EXPECT_NE(window.commandAction(c.id), nullptr) << c.id.toStdString();
    // The panel switch has its Tab key although it is no command of the map. It is one of the
    // fixed keys, which the file and the editor do not reach.
    EXPECT_EQ(window.commandAction(QStringLiteral("WindowShowHide")), nullptr);
}

TEST_F(ShortcutWindowTest, RegistrationGivesCaptionsAndCategoriesFromTheMenuTexts)
{
    MainWindow window;
    // A null caption means that only the category is compared. The captions are the English menu
    // texts, so these rows rely on the fixture's language reset.
    const struct {
        const char* id;
        const char* caption;
        const char* category;
    } cases[] = {
        {"FileNew", "New", "File"},
        {"FileLapseBegin", "Start Recording", "File"},
        {"EditExpansion", "Canvas Expansion", "Edit"},
        {"LayerVisible", "Visible", "Layer"},
        {"LayerPropDialog", "Show Property Dialog", "Layer"},
        {"FilterLevel", nullptr, "Filter"},
        {"FilterBrightness", "&Brightness/Contrast", "Filter"},
        {"SelectAll", "Add", "Select"},
        {"SelectFromOpacity", "Create Selection from Layer (&Opacity)", "Select"},
        {"BrushPrev", "Previous Brush", "Brush"},
        {"BrushEdit", "Brush Edit Dialog", "Brush"},
        {"ViewZoom100", "100%", "View"},
        {"AnimeOnionNextPrev", "Display the Next/Prev Frame (Onion Skin)", "Animation"},
        {"AnimeOnionNextPrevLoop", "AnimeOnionNextPrevLoop", ""},
        {"ToolWand", "MagicWand", "Tool"},
        {"ToolObject", "Operation", "Tool"},
    };
    // The id is printed with a mismatch, since the rows share the same two expectations.
    for (const auto& c : cases) {
        if (c.caption != nullptr) {
            EXPECT_EQ(command(c.id).caption, QString::fromUtf8(c.caption)) << c.id;
        }
        EXPECT_EQ(command(c.id).category, QLatin1String(c.category)) << c.id;
    }
}

TEST_F(ShortcutWindowTest, AReservedKeyFromTheFileReachesNoActionAndIsDroppedByTheNextSave)
{
    // The path has to be known before the window under test exists, because that window reads the
    // file while it is being built.
    const QString path = shortcutFile();
    {
        // The inner scope matters: QSettings writes its pending values when it is destroyed, so
        // the file is complete before the window below opens it.
        QSettings file(path, QSettings::IniFormat);
        file.setValue(QStringLiteral("0/id"), QStringLiteral("FileSave"));
        file.setValue(QStringLiteral("0/key"), QStringLiteral("W"));
        file.setValue(QStringLiteral("0/ctrl"), true);
        file.setValue(QStringLiteral("1/id"), QStringLiteral("FileNew"));
        // Entry 1 gives no modifiers, and they count as not pressed: FileNew ends up on plain F2,
        // without the Ctrl of its default Ctrl+N.
        file.setValue(QStringLiteral("1/key"), QStringLiteral("F2"));
    }
    MainWindow window;
    // Ctrl+W is refused, and FileSave does not fall back to its default Ctrl+S either; it is left
    // without a key.
    EXPECT_TRUE(actionKey(window, "action_FileSave").isEmpty());
    EXPECT_EQ(actionKey(window, "action_FileNew"), QKeySequence(Qt::Key_F2));
    // Keys the file does not give are gone, not back to their defaults.
    EXPECT_TRUE(actionKey(window, "action_EditUndo").isEmpty());
    // Tab survives a file that does not mention it, because it is not taken from the map.
    EXPECT_EQ(actionKey(window, "action_WindowShowHide"), QKeySequence(Qt::Key_Tab));
    keyMap().save(path);
    QSettings saved(path, QSettings::IniFormat);
    // Saving numbers the entries by their place in the map, not by the number they were read from:
    // FileSave came in as entry 0 and goes out as entry 4, now with an empty key.
    EXPECT_EQ(saved.value(QStringLiteral("4/id")).toString(), QStringLiteral("FileSave"));
    EXPECT_TRUE(saved.value(QStringLiteral("4/key")).toString().isEmpty());
}

TEST_F(ShortcutWindowTest, AMappedKeyPressFiresTheAction)
{
    MainWindow window;
    ASSERT_TRUE(showActive(window));
    auto* action = window.findChild<QAction*>(QStringLiteral("action_ToolBrush"));
    // A disabled action ignores its shortcut, so without this check a count of 0 would wrongly
    // point at the key map.
    ASSERT_TRUE(action->isEnabled());
    QSignalSpy fired(action, &QAction::triggered);
    QTest::keyClick(&window, Qt::Key_B);
    EXPECT_EQ(fired.count(), 1);

    ShortcutCommand record(QStringLiteral("ToolBrush"));
    record.key = QStringLiteral("F9");
    record.alt = true;
    keyMap().assignKey(record);
    // assignKey() changes the map; clearing and applying then carry the change to the window's
    // actions. The old key B has to stop working as well as Alt+F9 start.
    window.clearShortcuts();
    window.applyShortcuts();
    QTest::keyClick(&window, Qt::Key_B);
    // The count is cumulative: still 1 after the second B shows that the old key is dead, and 2
    // after Alt+F9 that the new one fired once.
    EXPECT_EQ(fired.count(), 1);
    QTest::keyClick(&window, Qt::Key_F9, Qt::AltModifier);
    EXPECT_EQ(fired.count(), 2);
}

// While a text field has the focus, Tab moves to the next field and digits
// go into the field: neither hides the panels nor picks a snap ruler (the
// digits' own shortcuts). A shortcut with Ctrl still fires from the field.
TEST_F(ShortcutWindowTest, KeysTypedIntoAFieldGoToTheFieldNotToSingleKeyShortcuts)
{
    // The red field starts at 0 whatever colour the digits typed into it by
    // an earlier run made, and that colour is put back at the end.
    vask::CBrushEnv* env = vask::GetMangaEngine()->GetBrushEnv();
    // The colour belongs to the engine, which outlives the window, so it has to be saved here and
    // put back by hand.
    const uint32_t foreBefore = env->GetForeColor();
    env->SetForeColor(0xFF000000u);
    MainWindow window;
    ASSERT_TRUE(showActive(window));
    ShortcutCommand record(QStringLiteral("ToolBrush"));
    record.key = QStringLiteral("F9");
    // Ctrl+F9 replaces the tool's plain B, giving the test one shortcut with a modifier to press
    // from inside the fields.
    record.ctrl = true;
    keyMap().assignKey(record);
    window.clearShortcuts();
    window.applyShortcuts();

    const auto action = [&window](const char* name) { return window.findChild<QAction*>(QLatin1String(name)); };
    // Tab and the digits 1 and 2 typed below are the ones at stake. The spies stay attached for
    // all the fields, so a single stray trigger shows in the totals at the end.
    QSignalSpy showHide(action("action_WindowShowHide"), &QAction::triggered);
    QSignalSpy snapOff(action("action_SnapOff"), &QAction::triggered);
    QSignalSpy snapParallel(action("action_SnapParallel"), &QAction::triggered);
    QSignalSpy snapCurve(action("action_SnapCurve"), &QAction::triggered);
    QSignalSpy ctrlShortcut(action("action_ToolBrush"), &QAction::triggered);
    QLineEdit* red = window.widgetColor->findChild<WidgetRGBCode*>()->m_editRed;
    auto* spin = new QSpinBox;
    spin->setRange(0, 1000);
    auto* combo = new QComboBox;
    combo->setEditable(true);
    for (QWidget* field : {static_cast<QWidget*>(spin), static_cast<QWidget*>(combo)}) {
        // The layout makes the colour panel the parent, so the fields are destroyed with the
        // window. show() makes them visible at once, which the check in the loop below needs.
        window.widgetColor->layout()->addWidget(field);
        field->show();
    }

    // Each kind of field has its own way to read its text; the function object lets one loop treat
    // them alike.
    const struct {
        const char* kind;
        QWidget* field;
        std::function<QString()> text;
    } fields[] = {
        {"line edit", red, [red] { return red->text(); }},
        {"spin box", spin, [spin] { return spin->text(); }},
        {"editable combo box", combo, [combo] { return combo->currentText(); }},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.kind);
        ASSERT_TRUE(f.field->isVisible());
        f.field->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), f.field);
        // End puts the cursor behind what the field already holds, so the digits are appended and
        // the check can look at the end of the text, as in a 0 that becomes 012.
        QTest::keyClick(f.field, Qt::Key_End);
        QTest::keyClicks(f.field, QStringLiteral("12"));
        EXPECT_TRUE(f.text().endsWith(QStringLiteral("12"))) << f.text().toStdString();
        // Two things are checked for Tab: the focus has left the field, and the panel is still
        // there, which it would not be had the panel switch fired.
        QTest::keyClick(f.field, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), f.field);
        EXPECT_TRUE(window.widgetColor->isVisible());
        // Tab has moved the focus away, so it is set back first; otherwise Ctrl+F9 would not be
        // pressed from within this field.
        f.field->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(f.field, Qt::Key_F9, Qt::ControlModifier);
    }
    EXPECT_EQ(showHide.count(), 0);
    EXPECT_EQ(snapOff.count() + snapParallel.count() + snapCurve.count(), 0);
    // One Ctrl+F9 from each of the three fields makes 3.
    EXPECT_EQ(ctrlShortcut.count(), 3);
    // Away from the fields the keys are shortcuts again.
    window.setFocus(Qt::OtherFocusReason);
    // The counterpart to the zeros above: it proves that the digit shortcuts were live all along
    // and were held back only by the focus.
    QTest::keyClick(&window, Qt::Key_7);
    EXPECT_EQ(snapCurve.count(), 1);
    env->SetForeColor(foreBefore);
}

// A focused list, tree or combo box takes its own typing (its keyboard
// search, its arrows): "7" typed there does not turn on the curve ruler.
TEST_F(ShortcutWindowTest, KeysTypedIntoAListGoToItsSearchNotToSingleKeyShortcuts)
{
    MainWindow window;
    ASSERT_TRUE(showActive(window));
    QSignalSpy snapCurve(window.findChild<QAction*>(QStringLiteral("action_SnapCurve")), &QAction::triggered);
    auto* list = new QListWidget;
    // The entry starting with 7 is second, so it becomes current only if the key really reached
    // the list's keyboard search.
    list->addItems({QStringLiteral("1 one"), QStringLiteral("7 seven")});
    auto* tree = new QTreeWidget;
    for (const char* name : {"1 one", "7 seven"})
        tree->addTopLevelItem(new QTreeWidgetItem(QStringList(QLatin1String(name))));
    for (QWidget* widget : {static_cast<QWidget*>(list), static_cast<QWidget*>(tree)}) {
        window.widgetColor->layout()->addWidget(widget);
        widget->show();
    }
    QComboBox* stabilizer = window.widgetBrushControl->m_stabilizerCombo;
    // The 7 may pick another stabilizer entry, so the index is remembered and set back after the
    // loop.
    const int stabilizerBefore = stabilizer->currentIndex();

    const struct {
        const char* kind;
        QWidget* widget;
        std::function<QString()> current;
    } lists[] = {
        {"list", list, [list] { return list->currentItem() ? list->currentItem()->text() : QString(); }},
        {"tree", tree, [tree] { return tree->currentItem() ? tree->currentItem()->text(0) : QString(); }},
        {"the brush control's stabilizer list", stabilizer, [stabilizer] { return stabilizer->currentText(); }},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.kind);
        ASSERT_TRUE(l.widget->isVisible());
        l.widget->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), l.widget);
        QTest::keyClick(l.widget, Qt::Key_7);
        EXPECT_EQ(snapCurve.count(), 0);
        // The list and the tree have entries made for this test; the stabilizer has its own, so
        // for it only the silence of the ruler shortcut is checked.
        if (l.widget != stabilizer) {
            EXPECT_EQ(l.current(), QStringLiteral("7 seven"));
        }
    }
    stabilizer->setCurrentIndex(stabilizerBefore);
    // Away from the lists the key is a shortcut again.
    window.setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&window, Qt::Key_7);
    EXPECT_EQ(snapCurve.count(), 1);
}

// A combo box chosen from keeps the keyboard for its search until the user
// clicks back on the canvas, which takes it: a tool's key then changes the
// tool.
TEST_F(ShortcutWindowTest, AClickOnTheCanvasAfterAComboGivesTheToolKeysBack)
{
    MainWindow window;
    ASSERT_TRUE(showActive(window));
    auto* canvas = new WidgetCanvas(&window);
    canvas->mangaCanvas()->ResetDocument(300, 200, 4, 350);
    AppContext::instance()->addCanvasWindow(canvas, u"Untitled");
    // Mouse clicks are sent to the canvas below, so it has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas));
    QSignalSpy eraser(window.findChild<QAction*>(QStringLiteral("action_ToolEraser")), &QAction::triggered);
    const struct {
        const char* name;
        QComboBox* combo;
    } combos[] = {
        {"stabilizer", window.widgetBrushControl->m_stabilizerCombo},
        {"anti-aliasing", window.widgetBrushControl->m_aaCombo},
        {"palette", window.widgetPalette->m_combo},
    };
    for (const auto& c : combos) {
        SCOPED_TRACE(c.name);
        // Starts each round from the brush, so that E is a real change of tool and not a repeat of
        // the previous round's eraser.
        QTest::keyClick(&window, Qt::Key_B);
        // The spy keeps counting over the rounds, so each round compares with its own starting
        // count.
        const int erasers = eraser.count();
        ASSERT_TRUE(c.combo->isVisible());
        QTest::mouseClick(c.combo, Qt::LeftButton);
        QAbstractItemView* popup = c.combo->view();
        ASSERT_TRUE(QTest::qWaitFor([popup] { return popup->isVisible(); }));
        // Chosen in the list (the next entry, or the one entry again).
        const int chosen = std::min(c.combo->currentIndex() + 1, c.combo->count() - 1);
        // Down moves one entry and stops at the last. With 5 entries, index 1 gives 2 and index 4
        // stays 4; a list with one entry stays at 0.
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([popup] { return !popup->isVisible(); }));
        EXPECT_EQ(c.combo->currentIndex(), chosen);

        QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->rect().center());
        // Closing the popup and clicking can hand activation back a little later, so the focus is
        // looked at only once the main window is active again.
        ASSERT_TRUE(QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; }));
        EXPECT_EQ(QApplication::focusWidget(), canvas);
        // The key goes to whichever widget has the focus, as from a real keyboard. Sending it
        // straight to the window would bypass the combo box and prove nothing.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E);
        EXPECT_EQ(eraser.count(), erasers + 1);
    }
    // The clicks may have changed the document; marking it unmodified leaves no unsaved changes
    // behind when the window goes.
    canvas->mangaCanvas()->GetDoc()->ClearModified();
}

// The editor's changes apply and save on OK, and are undone on Cancel.
TEST_F(ShortcutWindowTest, ShortcutCommandAppliesOnOkAndRestoresOnCancel)
{
    MainWindow window;
    // Clears one command's key the way a user would: pick the category, then the row, then clear.
    // The row counts within the category, so the category has to be loaded first.
    const auto clearRow = [](DialogShortcut* dialog, int category, int row) {
        auto* list = dialog->findChild<QListView*>();
        list->setCurrentIndex(list->model()->index(category, 0));
        dialog->onCategory(list->currentIndex());
        dialog->findChild<QTableWidget*>()->setCurrentCell(row, 0);
        dialog->onClear();
    };
    // The answer is set up before the dialog is opened, because onFileShortcut() does not return
    // until the dialog has closed.
    answerModal<DialogShortcut>([&](DialogShortcut* dialog) {
        clearRow(dialog, 0, 4); // File > FileSave
        dialog->reject();
    });
    window.onFileShortcut();
    // Cancel is checked in three places: the map has the key back, no file was written, and the
    // action still carries Ctrl+S.
    EXPECT_EQ(command("FileSave").key, QStringLiteral("S"));
    EXPECT_FALSE(QFile::exists(window.shortcutIniPath));
    EXPECT_EQ(actionKey(window, "action_FileSave"), QKeySequence(Qt::CTRL + Qt::Key_S));

    answerModal<DialogShortcut>([&](DialogShortcut* dialog) {
        clearRow(dialog, 7, 2); // Brush > BrushPrevSize
        dialog->accept();
    });
    window.onFileShortcut();
    EXPECT_TRUE(actionKey(window, "action_BrushPrevSize").isEmpty());
    EXPECT_EQ(actionKey(window, "action_BrushNextSize"), QKeySequence(Qt::Key_BracketRight));
    EXPECT_EQ(actionKey(window, "action_WindowShowHide"), QKeySequence(Qt::Key_Tab));
    QSettings saved(window.shortcutIniPath, QSettings::IniFormat);
    // Row 2 is the place within the Brush category, while 99 is the place in the whole map, which
    // is how the file is numbered.
    EXPECT_EQ(saved.value(QStringLiteral("99/id")).toString(), QStringLiteral("BrushPrevSize"));
    EXPECT_TRUE(saved.value(QStringLiteral("99/key")).toString().isEmpty());
    // An untouched command is in the file too. It has to be, since commands the file leaves out
    // lose their keys on the next start.
    EXPECT_EQ(saved.value(QStringLiteral("0/key")).toString(), QStringLiteral("N"));
}

// ---- panels, style and the web client ----

TEST_F(ShortcutWindowTest, HidingAllPanelsAndShowingThemBackRestoresTheLayoutAndKeepsClosedPanels)
{
    MainWindow window;
    // The start's own layout restore has to be over, or it could undo the panel changes made next.
    showSettled(window);
    window.dockNavi->hide();
    window.removeDockWidget(window.dockLayer);
    window.addDockWidget(Qt::LeftDockWidgetArea, window.dockLayer);
    // removeDockWidget() also hides the dock and adding it back does not show it, so this call is
    // needed to have the panel open on the left.
    window.dockLayer->show();
    const QByteArray before = window.saveState(0);

    // While the panels are all hidden, isPanelHidden() still tells the ones closed beforehand from
    // those hidden just now: 6, the navigator closed above, is true, and 7, the layer panel, is
    // false.
    window.onWindowShowHide();
    EXPECT_TRUE(window.panelsHidden);
    for (QDockWidget* dock : window.panelDocks())
        EXPECT_FALSE(dock->isVisible()) << dock->objectName().toStdString();
    // The colour history (1) and the reference (8) start closed.
    for (int i = 0; i < MainWindow::kPanelCount; ++i)
        EXPECT_EQ(window.isPanelHidden(i), i == 1 || i == 6 || i == 8) << i;

    window.onWindowShowHide();
    EXPECT_FALSE(window.panelsHidden);
    // Comparing the saved state byte for byte covers the areas, sizes and order of the docks in
    // one go, beyond the few panels checked singly below.
    EXPECT_EQ(window.saveState(0), before);
    EXPECT_FALSE(window.dockNavi->isVisible());
    EXPECT_TRUE(window.dockLayer->isVisible());
    EXPECT_EQ(window.dockWidgetArea(window.dockLayer), Qt::LeftDockWidgetArea);
    EXPECT_TRUE(window.isPanelHidden(6));
    EXPECT_FALSE(window.isPanelHidden(7));
}

TEST_F(ShortcutWindowTest, PanelVisibilityFromTheSettingsHidesOnlyTheMarkedPanels)
{
    MainWindow window;
    showSettled(window);
    window.dockPalette->hide();
    // A missing entry leaves the panel as it is. The palette was hidden by hand and stays so,
    // which shows that the restore does not open panels by default.
    window.settings->remove(QStringLiteral("palette/visible"));
    window.settings->setValue(QStringLiteral("navi/visible"), false);
    window.settings->setValue(QStringLiteral("layer/visible"), true);
    window.settings->setValue(QStringLiteral("statusBar/visible"), false);
    window.restorePanelVisibility();
    EXPECT_FALSE(window.dockNavi->isVisible());
    EXPECT_TRUE(window.dockLayer->isVisible());
    EXPECT_FALSE(window.dockPalette->isVisible());
    EXPECT_TRUE(window.isPanelHidden(2));
    EXPECT_FALSE(window.statusBar()->isVisible());

    // The menu commands toggle, so from the hidden state one call brings each of the two back.
    window.onWindowNavigator();
    EXPECT_TRUE(window.dockNavi->isVisible());
    window.onWindowStatus();
    EXPECT_TRUE(window.statusBar()->isVisible());
}

TEST_F(ShortcutWindowTest, WindowInitializeAnsweredCancelChangesNothing)
{
    MainWindow window;
    showSettled(window);
    window.dockNavi->hide();
    answerModal<QMessageBox>([](QMessageBox* box) {
        // The question is matched in English, which holds because the fixture has chosen the
        // language.
        EXPECT_EQ(box->text(), QStringLiteral("Initialize a window position?"));
        box->button(QMessageBox::Cancel)->click();
    });
    window.onWindowInitialize();
    EXPECT_FALSE(window.dockNavi->isVisible());

    // The same starting state answered with OK, to show that it was the answer that kept the
    // navigator hidden the first time.
    answerModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
    window.onWindowInitialize();
    EXPECT_TRUE(window.dockNavi->isVisible());
    EXPECT_TRUE(window.statusBar()->isVisible());
}

TEST_F(ShortcutWindowTest, StyleNamesChooseTheQtStyleAndTheDarkSwitch)
{
    MainWindow window;
    // A reference on purpose: it follows the live setting through the loop, where a copy would
    // keep the value from before the first style.
    const uint32_t& surround = vask::GetMangaEngine()->GetSettings()->m_outsideColor;
    // Stands in for a menu entry; the handler takes the style name from the action's data.
    QAction choice(nullptr);
    const struct {
        const char* name;
        bool dark;
        // The light surround is 0xFF707070 and the dark one 0xFF383838. The last row comes after
        // the dark style, so it also shows that the dark switch goes off again.
        uint32_t surround;
    } cases[] = {{"Fusion", false, 0xFF707070u}, {"Fusiondark", true, 0xFF383838u}, {"Default", false, 0xFF707070u}};
    for (const auto& c : cases) {
        choice.setData(QLatin1String(c.name));
        window.onWindowStyle(&choice);
        EXPECT_EQ(window.isDarkStyle(), c.dark) << c.name;
        EXPECT_EQ(vask::IsDarkTheme(), c.dark) << c.name;
        EXPECT_EQ(surround, c.surround) << c.name;
        // Every style draws its boxes with the contrast edge; the offscreen
        // platform's default style is Fusion.
        auto* style = qobject_cast<ContrastStyle*>(QApplication::style());
        // Has to be an ASSERT, as the next line uses the pointer.
        ASSERT_NE(style, nullptr) << c.name;
        EXPECT_EQ(style->objectName(), QStringLiteral("fusion")) << c.name;
    }
}

TEST_F(ShortcutWindowTest, TheWebClientIsCreatedOnceByTheFirstRequest)
{
    MainWindow window;
    // The log window is opened first so that it can show the client's start-up line, which is
    // counted below.
    window.onHelpDebugDialog();
    ASSERT_TRUE(isDebugLogVisible());
    // Building the window must not create the client; that is left to the first request.
    ASSERT_EQ(Http::manager(), nullptr);
    window.downloadTemplate(3);
    QNetworkAccessManager* manager = Http::manager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->parent(), &window);
    window.requestPixivToken();
    EXPECT_EQ(Http::manager(), manager);
    // Asking again with a client in place reports false, and the single log line below confirms
    // that the set-up ran once.
    EXPECT_FALSE(Http::init(&window));
    EXPECT_EQ(debugLogWindow()->logText().count(QStringLiteral(" ms [Http::Init]")), 1);
    window.onHelpDebugDialog();
    EXPECT_FALSE(isDebugLogVisible());
}

// ---- Help ----

TEST_F(ShortcutWindowTest, ChoosingTheActiveLanguageDoesNothingAndAnotherClosesTheWindow)
{
    MainWindow window;
    window.tabletApi = 0;
    window.show();
    // Index 2 is the one the Japanese command chooses, so the next call picks the language that is
    // already active.
    window.languageIndex = 2;
    window.onHelpLangJapanese();
    EXPECT_TRUE(window.isVisible());
    // Made only now, after the choice that must not ask anything; from here on it answers the
    // message boxes and keeps their texts.
    MessageBoxesAnswered answered;
    window.onHelpLangGerman();
    ASSERT_EQ(answered.m_texts.size(), 1);
    EXPECT_TRUE(answered.m_texts[0].startsWith(QStringLiteral("In order to update the language setting")));
    EXPECT_EQ(window.languageIndex, 8);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ShortcutWindowTest, RestoringGradientsAsksFirstAndRebuildsTheBuiltInList)
{
    MainWindow window;
    // An emptied list makes both answers visible: it stays empty after Cancel and is filled again
    // after OK.
    window.gradients.clear();
    answerModal<QMessageBox>([](QMessageBox* box) {
        EXPECT_EQ(box->text(), QStringLiteral("Are you sure you want to initialize the gradients?"));
        box->button(QMessageBox::Cancel)->click();
    });
    window.onHelpRestoreGrads();
    EXPECT_TRUE(window.gradients.empty());
    answerModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
    window.onHelpRestoreGrads();
    std::vector<vask::CGradient> builtIn;
    vask::makeDefaultGradients(builtIn);
    // Without this, two empty lists would match in size and the test would pass with nothing
    // restored.
    EXPECT_FALSE(builtIn.empty());
    EXPECT_EQ(window.gradients.size(), builtIn.size());
}

TEST_F(ShortcutWindowTest, DeveloperSwitchesFlipAtOnce)
{
    MainWindow window;
    vask::CMangaSettings* s = vask::GetMangaEngine()->GetSettings();
    // The first two switches sit in the engine's settings, which outlive the window, so they are
    // flipped back below. The third is the window's own and goes with it.
    const uint8_t region = s->m_debugUpdateRegion;
    const uint8_t thread = s->m_eventThread;
    const bool fast = window.saveKzpFast;
    window.onHelpDebugUpdateRegion();
    window.onHelpEventThread();
    window.onHelpFastKZP();
    // A switch counts as on for any value but 0, so 0 becomes 1 and 1 becomes 0.
    EXPECT_EQ(s->m_debugUpdateRegion, region != 0 ? 0 : 1);
    EXPECT_EQ(s->m_eventThread, thread != 0 ? 0 : 1);
    EXPECT_EQ(window.saveKzpFast, !fast);
    window.onHelpDebugUpdateRegion();
    window.onHelpEventThread();
    EXPECT_EQ(s->m_debugUpdateRegion, region);
    EXPECT_EQ(s->m_eventThread, thread);
}

} // namespace

// Qt needs its application object before the first widget is built, so the tests run through this
// helper rather than gtest's stock main.
int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
