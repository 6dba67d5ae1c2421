// test-program: own (makes its own Qt application object, one per process)
#include "app/ui_main_window.h"

#include "tests/support/window_test_main.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonObject>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>

namespace {

// These totals are tied together across the tests: 334 actions, 3 further widgets (menu bar,
// status bar, central widget) and 27 menus give a record of 364 pointers. The 27 menus are the 13
// on the menu bar plus the 14 sub-menus. Adding an action or menu to the form means changing the
// constant and the JSON fixture together.
const int kActionCount = 334;
const int kMenuCount = 27;

// Gives failure messages a std::string, which can be streamed and concatenated with
// std::to_string.
std::string utf8(const QString& text)
{
    return text.toStdString();
}

// A fresh window with the form set up on it.
class MainWindowFormTest : public ::testing::Test
{
protected:
    // Runs before each test on a new fixture object, so no test sees widgets changed by another.
    // Widgets are built here and not at namespace scope because Qt needs its application object to
    // exist first.
    void SetUp() override
    {
        m_window = std::make_unique<QMainWindow>();
        m_ui.setupUi(m_window.get());
    }

    // Loads the JSON again on each call, so a test that needs several keys keeps the returned
    // object. A missing key turns into an empty array through toArray(), which the size assertions
    // in the tests then report.
    static QJsonObject fixture() { return sourceJson("tests/app/fixtures/main_window_form.json").object(); }

    // Owns the window and, through Qt's parent links, the widgets and actions beneath it. The
    // pointers in m_ui don't own anything and are valid only while this window lives.
    std::unique_ptr<QMainWindow> m_window;
    Ui_MainWindow m_ui;
};

TEST_F(MainWindowFormTest, WindowGetsItsNameTitleDockOptionsAndWidgets)
{
    EXPECT_EQ(m_window->objectName(), QStringLiteral("MainWindow"));
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("MainWindow"));
    // 5 is AnimatedDocks (1) plus AllowTabbedDocks (4); AllowNestedDocks (2) must stay off.
    EXPECT_EQ(static_cast<int>(m_window->dockOptions()), 5);
    EXPECT_EQ(m_window->menuBar(), m_ui.menuBar);
    EXPECT_EQ(m_window->statusBar(), m_ui.statusBar);
    EXPECT_EQ(m_window->centralWidget(), m_ui.centralWidget);
    EXPECT_EQ(m_ui.menuBar->objectName(), QStringLiteral("menuBar"));
    EXPECT_EQ(m_ui.statusBar->objectName(), QStringLiteral("statusBar"));
    EXPECT_EQ(m_ui.centralWidget->objectName(), QStringLiteral("centralWidget"));

    // A window that already has an object name must keep it: setupUi may fill in "MainWindow" only
    // when the name is empty.
    QMainWindow named;
    named.setObjectName(QStringLiteral("Other"));
    Ui_MainWindow ui;
    ui.setupUi(&named);
    EXPECT_EQ(named.objectName(), QStringLiteral("Other"));
}

// The record is nothing but its pointers, in the order the form declares
// them; each slot must hold the object that bears the slot's name.
TEST_F(MainWindowFormTest, RecordMembersStandInDeclarationOrder)
{
    const QJsonArray members = fixture().value(QStringLiteral("members")).toArray();
    ASSERT_EQ(members.size(), kActionCount + 3 + kMenuCount);
    // Must hold before the loop below reads raw memory: it proves that the record has exactly one
    // pointer-sized slot per fixture name, with no padding or extra field, so no index runs past
    // its end.
    ASSERT_EQ(sizeof(Ui_MainWindow), members.size() * sizeof(void*));
    for (int i = 0; i < members.size(); ++i) {
        void* slot = nullptr;
        // Copies the pointer's bytes out of the slot, which avoids naming 364 members of different
        // types. With 8-byte pointers, i = 2 reads the bytes from offset 16.
        std::memcpy(&slot, reinterpret_cast<const char*>(&m_ui) + i * sizeof(void*), sizeof slot);
        // Every member type has QObject as its first base.
        const QObject* object = static_cast<const QObject*>(slot);
        ASSERT_NE(object, nullptr) << i;
        EXPECT_EQ(object->objectName(), members[i].toString()) << i;
    }
    // Ties the raw walk to a typed member: the first name in the fixture must belong to
    // action_FileNew.
    EXPECT_EQ(static_cast<QObject*>(m_ui.action_FileNew)->objectName(), members[0].toString());
}

TEST_F(MainWindowFormTest, MenuBarHoldsTheThirteenMenusInOrder)
{
    // Joining all entries into one string checks number, order, names and titles in a single
    // comparison, and a failure shows the whole bar.
    QStringList titles;
    for (QAction* entry : m_ui.menuBar->actions()) {
        ASSERT_NE(entry->menu(), nullptr);
        EXPECT_EQ(entry->menu()->parent(), m_ui.menuBar);
        titles << entry->menu()->objectName() + QLatin1Char('=') + entry->text();
    }
    EXPECT_EQ(titles.join(QLatin1Char(' ')),
              QStringLiteral("menu_File=&File menu_Edit=&Edit menu_Layer=&Layer menu_Filter=Filte&r "
                             "menu_Select=&Select menu_Snap=S&nap menu_Color=&Color menu_Brush=&Brush "
                             "menu_View=&View menu_Anime=&Animation menu_Tool=&Tool menu_Window=&Window "
                             "menu_Help=&Help"));
}

// Row for row: menu, position, entry (action, separator or sub-menu),
// default text or title, checkable.
TEST_F(MainWindowFormTest, EveryMenuMatchesTheFixtureRowForRow)
{
    const QJsonObject form = fixture();
    // Counts fixture rows per menu, to be compared with the real menu sizes after the row loop.
    std::map<QString, int> entriesOf;
    const QJsonArray entries = form.value(QStringLiteral("entries")).toArray();
    ASSERT_EQ(entries.size(), kActionCount + 105 + 14);  // actions, separators, sub-menus
    for (const QJsonValue& value : entries) {
        const QJsonArray row = value.toArray();
        const QString menuName = row[0].toString();
        const int position = row[1].toInt();
        const QString entryName = row[2].toString();
        const std::string where = utf8(menuName) + " #" + std::to_string(position);
        ++entriesOf[menuName];
        const auto* menu = m_window->findChild<QMenu*>(menuName);
        ASSERT_NE(menu, nullptr) << where;
        ASSERT_LE(position, menu->actions().size()) << where;
        // Fixture positions start at 1, so the row with position 1 is actions()[0]. The assertion
        // above keeps the highest index inside the list.
        QAction* entry = menu->actions()[position - 1];
        if (entryName == QLatin1String("separator")) {
            EXPECT_TRUE(entry->isSeparator()) << where;
            continue;
        }
        if (entryName.startsWith(QLatin1String("menu_"))) {
            ASSERT_NE(entry->menu(), nullptr) << where;
            EXPECT_EQ(entry->menu()->objectName(), entryName) << where;
            // A sub-menu is parented to the menu that shows it, while the top-level menus belong
            // to the menu bar.
            EXPECT_EQ(entry->menu()->parent(), menu) << where;
            EXPECT_EQ(entry->menu()->title(), row[3].toString()) << where;
            continue;
        }
        EXPECT_EQ(entry->objectName(), entryName) << where;
        EXPECT_EQ(entry->text(), row[3].toString()) << where;
        EXPECT_EQ(entry->isCheckable(), row[4].toBool()) << where;
    }
    // No menu holds more than its rows.
    for (const QJsonValue& value : form.value(QStringLiteral("menus")).toArray()) {
        const QJsonArray menuRow = value.toArray();
        const auto* menu = m_window->findChild<QMenu*>(menuRow[0].toString());
        ASSERT_NE(menu, nullptr);
        // The row loop finds missing or wrong entries, and this size check finds surplus ones. A
        // menu without rows gets a count of 0 from operator[], so it must be empty.
        EXPECT_EQ(menu->actions().size(), entriesOf[menuRow[0].toString()]) << utf8(menuRow[0].toString());
        EXPECT_EQ(menu->title(), menuRow[2].toString());
    }
    EXPECT_EQ(entriesOf.size(), static_cast<size_t>(kMenuCount));
}

TEST_F(MainWindowFormTest, EveryActionStandsOnceInOneMenuAndIsPlain)
{
    // Only direct children are wanted here, since the form's actions must belong to the window
    // itself. The menu search below is recursive, because menus hang under the menu bar or under
    // other menus.
    const QList<QAction*> actions = m_window->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly);
    std::map<const QAction*, int> placed;
    const QList<QMenu*> menus = m_window->findChildren<QMenu*>();
    ASSERT_EQ(menus.size(), kMenuCount);
    for (const QMenu* menu : menus) {
        for (QAction* entry : menu->actions()) {
            if (!entry->isSeparator() && entry->menu() == nullptr)
                ++placed[entry];
        }
    }
    int checkable = 0;
    int named = 0;
    for (const QAction* action : actions) {
        if (!action->objectName().startsWith(QLatin1String("action_")))
            continue;  // the menus' own menu actions
        ++named;
        const std::string name = utf8(action->objectName());
        // An action found in no menu gets 0 from operator[] and fails here, as does one placed
        // twice.
        EXPECT_EQ(placed[action], 1) << name;
        EXPECT_EQ(action->parent(), m_window.get()) << name;
        EXPECT_TRUE(action->isEnabled()) << name;
        EXPECT_TRUE(action->isVisible()) << name;
        EXPECT_FALSE(action->isChecked()) << name;
        EXPECT_TRUE(action->shortcut().isEmpty()) << name;
        EXPECT_TRUE(action->icon().isNull()) << name;
        // Qt derives a tool tip from the text when none is set, so a blank one can't be expected.
        // An equal tool tip on a new action with the same text shows that the form adds none of
        // its own.
        QAction untouched(action->text(), nullptr);  // the tool tip Qt derives from the text
        EXPECT_EQ(action->toolTip(), untouched.toolTip()) << name;
        EXPECT_TRUE(action->statusTip().isEmpty()) << name;
        EXPECT_EQ(action->actionGroup(), nullptr) << name;
        checkable += action->isCheckable() ? 1 : 0;
    }
    EXPECT_EQ(named, kActionCount);
    // Catches a menu entry that isn't one of the window's named actions: it would raise the size
    // to 335 even though each named action is placed once.
    EXPECT_EQ(placed.size(), static_cast<size_t>(kActionCount));
    EXPECT_EQ(checkable, 121);
    EXPECT_EQ(m_ui.action_toolDivide->objectName(), QStringLiteral("action_toolDivide"));
}

TEST_F(MainWindowFormTest, FileMenuCountsAndPlaceholders)
{
    int actions = 0;
    int separators = 0;
    int subMenus = 0;
    for (const QAction* entry : m_ui.menu_File->actions()) {
        if (entry->isSeparator())
            ++separators;
        else if (entry->menu() != nullptr)
            ++subMenus;
        else
            ++actions;
    }
    // Together these make 36 entries in the File menu. Separators are sorted out first, then
    // sub-menus, so each entry is counted once.
    EXPECT_EQ(actions, 24);
    EXPECT_EQ(separators, 9);
    EXPECT_EQ(subMenus, 3);

    // Samples from the numbered runs, such as File0 and File7. The comparison is exact, so an
    // added mnemonic ampersand would fail too.
    const std::pair<QAction*, const char*> placeholders[] = {
        {m_ui.action_File0, "File0"},         {m_ui.action_File7, "File7"},
        {m_ui.action_FileFolder0, "Folder0"}, {m_ui.action_FileFolder7, "Folder7"},
        {m_ui.action_Snap0, "0"},             {m_ui.action_Snap9, "9"},
        {m_ui.action_WindowP0, "P0"},         {m_ui.action_WindowP1, "P1"},
        {m_ui.action_HelpDebug0, "Debug 0"},  {m_ui.action_HelpDebug4, "Debug 4"},
    };
    for (const auto& placeholder : placeholders)
        EXPECT_EQ(placeholder.first->text(), QLatin1String(placeholder.second));
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
