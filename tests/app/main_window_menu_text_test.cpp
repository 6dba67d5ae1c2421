// test-program: own (makes its own Qt application object, one per process)
#include "app/main_window.h"
#include "controls/menu_accelerator.h"
#include "host/app_context.h"
#include "text/text_tables.h"
#include "text/ui_language.h"

#include "tests/support/window_test_main.h"
#include "tests/text/language_scope.h"

#include <QAction>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QMenu>
#include <QSettings>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// Rows in the localisation fixture. The form has 334 + 27 = 361 named members, so 361 - 283 = 78
// members have no row and must keep their form text.
const int kMenuTextRows = 283;
const int kLastLanguage = 12;
// A stored index is not the language number a LanguageScope takes: Japanese is index 2 in the
// settings file but language 1 in the scopes below.
const int kEnglishIndex = 1;    // "language/index" of English
const int kJapaneseIndex = 2;
const int kLastTranslated = 9;  // Russian; Hindi, Bengali and Polish read English

std::string utf8(const QString& text)
{
    return text.toStdString();
}

// A main window constructed with the stored language index; no crash
// marker is left over, so no folder is opened.
std::unique_ptr<MainWindow> makeWindow(int languageIndex)
{
    // Both files must be in their final state before the constructor runs, because it reads them.
    // The inner block ends the QSettings object, which writes the index to disk.
    const QString folder = AppContext::instance()->m_dataFolder;
    QFile::remove(folder + QStringLiteral("_Abort.dat"));
    {
        QSettings language(folder + QStringLiteral("Language.ini"), QSettings::IniFormat);
        language.setValue(QStringLiteral("language/index"), languageIndex);
    }
    return std::make_unique<MainWindow>();
}

// The title of the menu or the text of the action of that objectName.
QString textOf(const QObject& window, const QString& name)
{
    // Menus are tried before actions. An unknown name fails the test but returns an empty text, so
    // a loop over many members goes on and reports the others too.
    if (const auto* menu = window.findChild<QMenu*>(name))
        return menu->title();
    if (const auto* action = window.findChild<QAction*>(name))
        return action->text();
    ADD_FAILURE() << "no member " << utf8(name);
    return QString();
}

QJsonArray menuTextRows()
{
    return sourceJson("tests/app/fixtures/menu_texts.json").array();
}

// Every form member's default text: the actions' texts and the menus' titles.
std::map<QString, QString> formTexts()
{
    std::map<QString, QString> texts;
    const QJsonObject form = sourceJson("tests/app/fixtures/main_window_form.json").object();
    // Entry rows hold the object name at position 2 and the text at 3; menu rows hold the name at
    // 0 and the title at 2. Separators are skipped because they share one name and have no text to
    // compare.
    for (const QJsonValue& value : form.value(QStringLiteral("entries")).toArray()) {
        const QJsonArray row = value.toArray();
        if (row[2].toString() != QLatin1String("separator"))
            texts[row[2].toString()] = row[3].toString();
    }
    for (const QJsonValue& value : form.value(QStringLiteral("menus")).toArray())
        texts[value.toArray()[0].toString()] = value.toArray()[2].toString();
    return texts;
}

// The table's English for action_FileNew is "New(&N)...", so finding the form's "&New..." shows
// that an English start applies no table text at all.
TEST(MenuTextTest, EnglishStartKeepsTheFormTexts)
{
    LanguageScope scope(0);
    const std::unique_ptr<MainWindow> window = makeWindow(kEnglishIndex);
    EXPECT_EQ(textOf(*window, QStringLiteral("action_FileNew")), QStringLiteral("&New..."));
    EXPECT_EQ(textOf(*window, QStringLiteral("menu_File")), QStringLiteral("&File"));
    EXPECT_EQ(textOf(*window, QStringLiteral("action_SelectAll")), QStringLiteral("&All"));
    EXPECT_EQ(window->translateMenuMs, 0);
}

TEST(MenuTextTest, JapaneseStartTranslatesTheMenus)
{
    LanguageScope scope(0);
    const std::unique_ptr<MainWindow> window = makeWindow(kJapaneseIndex);
    EXPECT_EQ(textOf(*window, QStringLiteral("menu_File")), QStringLiteral("ファイル(&F)"));
    EXPECT_EQ(textOf(*window, QStringLiteral("action_BrushAdd")), QStringLiteral("ブラシの追加..."));
    // These three stay in English even when the window starts in Japanese.
    EXPECT_EQ(textOf(*window, QStringLiteral("menu_Help")), QStringLiteral("&Help"));
    EXPECT_EQ(textOf(*window, QStringLiteral("action_HelpJapanese")), QStringLiteral("Japanese"));
    EXPECT_EQ(textOf(*window, QStringLiteral("action_HelpDebug0")), QStringLiteral("Debug 0"));
    // A duration, not the clock reading it started from.
    EXPECT_GE(window->translateMenuMs, 0);
    EXPECT_LT(window->translateMenuMs, 60000);
}

// Each language in turn over one window: every row of the localisation table
// shows its text, every other member keeps the form's.
TEST(MenuTextTest, EveryRowMatchesTheFixtureInEveryLanguage)
{
    LanguageScope english(0);
    const std::unique_ptr<MainWindow> window = makeWindow(kEnglishIndex);
    const QJsonArray rows = menuTextRows();
    ASSERT_EQ(rows.size(), kMenuTextRows);
    std::map<QString, QString> untouched = formTexts();
    ASSERT_EQ(untouched.size(), 334u + 27u);
    for (const QJsonValue& value : rows)
        untouched.erase(value.toObject().value(QStringLiteral("member")).toString());
    // The size also checks the fixture itself: a row naming a member the form lacks, or two rows
    // naming the same member, would erase fewer than 283 entries and leave more than 78.
    ASSERT_EQ(untouched.size(), 334u + 27u - kMenuTextRows);

    struct Pass {
        int language;
        bool enabled;
        // Index into a row's "texts" array; column 0 is the table's English.
        int column;
    };
    std::vector<Pass> passes;
    // Languages 1 to 9 read the column of their own number; 10, 11 and 12 have none and fall back
    // to column 0.
    for (int language = 1; language <= kLastLanguage; ++language)
        passes.push_back({language, true, language <= kLastTranslated ? language : 0});
    passes.push_back({1, false, 0});  // localisation off
    for (const Pass& pass : passes) {
        LanguageScope scope(pass.language, pass.enabled);
        // The same window is translated 13 times without a reset, so a text left over from the
        // previous language shows up as a mismatch in the next pass.
        window->translateMenu();
        const std::string where = "language " + std::to_string(pass.language) + (pass.enabled ? "" : " off");
        for (const QJsonValue& value : rows) {
            const QJsonObject row = value.toObject();
            const QString member = row.value(QStringLiteral("member")).toString();
            const QString expected = row.value(QStringLiteral("texts")).toArray()[pass.column].toString();
            EXPECT_EQ(utf8(textOf(*window, member)), utf8(expected)) << utf8(member) << " " << where;
        }
        // Members without a row are checked in every pass as well, since a translation that
        // touched them would not be undone by a later one.
        for (const auto& member : untouched)
            EXPECT_EQ(textOf(*window, member.first), member.second) << utf8(member.first) << " " << where;
    }
}

// The table's English differs from the form's: its accelerator stands in a group after the word,
// as in "New(&N)...", where the form has "&New...".
TEST(MenuTextTest, HindiShowsTheTablesEnglish)
{
    LanguageScope english(0);
    const std::unique_ptr<MainWindow> window = makeWindow(kEnglishIndex);
    LanguageScope hindi(10);
    window->translateMenu();
    EXPECT_EQ(textOf(*window, QStringLiteral("action_FileNew")), QStringLiteral("New(&N)..."));
    EXPECT_EQ(textOf(*window, QStringLiteral("action_FileSaveAsDate")),
              QStringLiteral("Export As (Specify Date)(&D)..."));
    EXPECT_EQ(textOf(*window, QStringLiteral("action_FileSerial")), QStringLiteral("Export Layers..."));
    EXPECT_EQ(textOf(*window, QStringLiteral("action_BrushSizeEdit")), QStringLiteral("Edit Brush Size..."));
    EXPECT_EQ(textOf(*window, QStringLiteral("menu_HelpLanguage")), QStringLiteral("&Language"));
}

TEST(MenuTextTest, EmptyTextLeavesTitleAndTextAlone)
{
    QMenu menu;
    menu.setTitle(QStringLiteral("Kept"));
    // A null string is passed here and an empty but non-null one to setActionText below; both must
    // count as "no text" and leave the old one in place.
    MainWindow::setMenuTitle(&menu, QString());
    EXPECT_EQ(menu.title(), QStringLiteral("Kept"));
    MainWindow::setMenuTitle(&menu, QStringLiteral("New"));
    EXPECT_EQ(menu.title(), QStringLiteral("New"));

    QAction action(QStringLiteral("Kept"), nullptr);
    MainWindow::setActionText(&action, QLatin1String(""));
    EXPECT_EQ(action.text(), QStringLiteral("Kept"));
    MainWindow::setActionText(&action, QStringLiteral("New"));
    EXPECT_EQ(action.text(), QStringLiteral("New"));
}

TEST(MenuTextTest, ToolTextIsTheToolTable)
{
    EXPECT_EQ(MainWindow::toolText(55), QStringLiteral("Open Image"));
    EXPECT_EQ(MainWindow::toolText(51), QStringLiteral("File does not exist"));
    // An id far past the table gives an empty text rather than a failure.
    EXPECT_TRUE(MainWindow::toolText(100000).isEmpty());
    LanguageScope japanese(1);
    EXPECT_EQ(MainWindow::toolText(55), textTool(55));
    // Guards the line above: the two calls could also agree if both ignored the language and
    // returned English.
    EXPECT_NE(MainWindow::toolText(55), QStringLiteral("Open Image"));
}

TEST(MenuTextTest, StripMenuAcceleratorsSparesTheMembersOffItsList)
{
    LanguageScope english(0);
    const std::unique_ptr<MainWindow> window = makeWindow(kEnglishIndex);
    // The form's own texts carry no group: nothing changes.
    window->stripMenuAccelerators();
    EXPECT_EQ(textOf(*window, QStringLiteral("menu_File")), QStringLiteral("&File"));
    EXPECT_EQ(textOf(*window, QStringLiteral("action_FileNew")), QStringLiteral("&New..."));

    // One language with its own column and one that falls back to English, so the strip is tried
    // on both kinds of table text.
    for (int language : {1, 10}) {
        LanguageScope scope(language);
        window->translateMenu();
        auto* radialBlur = window->findChild<QAction*>(QStringLiteral("action_FilterRadialBlur"));
        ASSERT_NE(radialBlur, nullptr);
        // Gives the entry a group by hand, so there is something to strip whatever text
        // translateMenu left on it. The group goes and the dots stay: "Radial Blur(&R)..." becomes
        // "Radial Blur...".
        radialBlur->setText(QStringLiteral("Radial Blur(&R)..."));
        window->stripMenuAccelerators();
        EXPECT_EQ(radialBlur->text(), QStringLiteral("Radial Blur..."));
        const int column = language <= kLastTranslated ? language : 0;
        int stripped = 0;
        for (const QJsonValue& value : menuTextRows()) {
            const QJsonObject row = value.toObject();
            const QString member = row.value(QStringLiteral("member")).toString();
            const QString text = row.value(QStringLiteral("texts")).toArray()[column].toString();
            const bool onList = row.value(QStringLiteral("strip")).toBool();
            stripped += onList ? 1 : 0;
            // Rows off the strip list are compared with their full text, so stripping one member
            // too many fails just as missing one does.
            EXPECT_EQ(utf8(textOf(*window, member)), utf8(onList ? stripAccelerator(text) : text))
                << utf8(member) << " language " << language;
        }
        // 283 rows less the 71 that keep their group leaves 212 stripped. The count fails if the
        // fixture's flags change without this test being looked at.
        EXPECT_EQ(stripped, 283 - 71);
    }
    LanguageScope hindi(10);
    // The window still shows what the last pass, language 10, left on it. action_FileNewTemplate
    // is off the list and keeps its "(&T)", while the others have lost their groups.
    EXPECT_EQ(textOf(*window, QStringLiteral("menu_File")), QStringLiteral("File"));
    EXPECT_EQ(textOf(*window, QStringLiteral("action_FileExport")), QStringLiteral("Export..."));
    EXPECT_EQ(textOf(*window, QStringLiteral("action_FileNewTemplate")),
              QStringLiteral("Create New from Template(&T)..."));
    EXPECT_EQ(textOf(*window, QStringLiteral("action_HelpMT")), QStringLiteral("Optimize with Multi-Thread Processing"));
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
