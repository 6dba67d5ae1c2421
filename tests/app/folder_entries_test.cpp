// test-program: own (makes its own Qt application object, one per process)
// The menu entries and buttons that open a folder in the file browser, on a
// desktop that cannot open folders (the offscreen platform has no file
// browser).
#include "app/main_window.h"
#include "canvas_dialogs/widget_new_file.h"
#include "host/app_context.h"

#include "tests/support/answer_modal.h"
#include "tests/support/window_test_main.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QPushButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

QString folderMessage(const QStringList& folders)
{
    return QStringLiteral("The folder could not be opened. Its path:\n\n") + folders.join(QLatin1Char('\n'));
}

TEST(FolderEntriesTest, EachEntryShowsThePathSelectableWhenTheFolderCannotBeOpened)
{
    MainWindow window;
    const QString data = AppContext::instance()->m_dataFolder;
    window.newTemplateFolder = data + QStringLiteral("new_template/");
    ASSERT_FALSE(QDesktopServices::openUrl(QUrl::fromLocalFile(data))) << "this desktop opens folders";
    const struct {
        const char* entry;
        std::function<void()> run;
        QStringList folders;
    } cases[] = {
        {"Help > Open Config Folder", [&window] { window.onHelpConfig(); }, {data}},
        {"File > Open the Auto Backup Folder",
         [&window] { window.onFileAutoBackup(); },
         {data + QStringLiteral("autosave_backup"), data + QStringLiteral("autosave_history")}},
        {"File > Open the Time-lapse Folder", [&window] { window.onFileLapseFolder(); }, {window.timelapseFolder}},
        {"the template page's folder button",
         [] {
             WidgetNewFile page;
             page.m_buttonFolder->click();
         },
         {window.newTemplateFolder}},
    };
    // One box for each entry, naming every folder that did not open.
    for (const auto& c : cases) {
        MessageBoxesAnswered boxes;
        c.run();
        EXPECT_EQ(boxes.m_texts.join(QLatin1Char('|')), folderMessage(c.folders)) << c.entry;
        EXPECT_EQ(boxes.m_selectable, std::vector<bool>{true}) << c.entry;
    }
}

// The start after an unfinished one shows the settings folder when it can,
// and goes on without a box when it cannot.
TEST(FolderEntriesTest, AStartAfterAnUnfinishedStartAsksNothing)
{
    QFile marker(AppContext::instance()->m_dataFolder + QStringLiteral("_Abort.dat"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    MessageBoxesAnswered boxes;
    {
        MainWindow window;
        QApplication::processEvents();
    }
    EXPECT_TRUE(boxes.m_texts.isEmpty()) << boxes.m_texts.join(QLatin1Char('|')).toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
