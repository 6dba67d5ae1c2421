// test-program: own (makes its own Qt application object, one per process)
// The choice of a settings backup: the folders of the backup folder after
// the separator, oldest first, and the position kept for the next dialog.
#include "host/window_host.h"
#include "dialogs/dialog_settings_import.h"

#include "tests/support/main_window_host.h"
#include "tests/support/window_test_main.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class DialogSettingsImportTest : public ::testing::Test
{
protected:
    // Members are constructed before this body runs, so m_window is ready to name the folder.
    // Clearing it here keeps backups made by one test out of the next one's list.
    DialogSettingsImportTest() { QDir(m_window->settingsBackupFolder()).removeRecursively(); }

    QStringList items(const DialogSettingsImport& dialog) const
    {
        QStringList texts;
        for (int i = 0; i < dialog.m_list->count(); ++i)
            texts.append(dialog.m_list->itemText(i));
        return texts;
    }

    COwnMainWindow m_window;
};

TEST_F(DialogSettingsImportTest, WithoutBackupsOnlyTheSeparatorIsListedAndChoosesNothing)
{
    DialogSettingsImport dialog;
    EXPECT_EQ(QStringList{QStringLiteral("----------")}, items(dialog));
    // The separator is not a backup: with nothing else to choose, the result is an empty string.
    EXPECT_EQ(QString(), dialog.selectedBackup());
}

TEST_F(DialogSettingsImportTest, BackupFoldersAreListedOldestFirstAndFilesAreLeftOut)
{
    const QString folder = m_window->settingsBackupFolder();
    // The folders are created out of date order, so creation order cannot pass for sorting. The
    // names are appended directly, which requires settingsBackupFolder() to end in a slash.
    for (const char* name : {"20240101_0900", "20240102_1000", "20231231_2359"})
        ASSERT_TRUE(QDir().mkpath(folder + QLatin1String(name)));
    // A plain file whose name would sort before the three folders, so it would show up at index 1
    // if files were listed.
    QFile file(folder + QStringLiteral("20231230_0000"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    DialogSettingsImport dialog;
    EXPECT_EQ((QStringList{QStringLiteral("----------"), QStringLiteral("20231231_2359"),
                           QStringLiteral("20240101_0900"), QStringLiteral("20240102_1000")}),
              items(dialog));
    // The separator takes index 0, so index 2 is the second oldest backup.
    dialog.m_list->setCurrentIndex(2);
    EXPECT_EQ(QStringLiteral("20240101_0900"), dialog.selectedBackup());
    EXPECT_EQ(QStringLiteral("Import Settings"), dialog.windowTitle());
}

TEST_F(DialogSettingsImportTest, TheNextDialogOpensWhereTheLastWasHidden)
{
    QPoint last;
    {
        DialogSettingsImport dialog;
        dialog.show();
        // Moving relative to the shown position makes sure the new place differs from the default
        // one.
        dialog.move(dialog.pos() + QPoint(37, 21));
        last = dialog.pos();
        dialog.hide();
    }
    DialogSettingsImport dialog;
    dialog.show();
    EXPECT_EQ(last, dialog.pos());
    dialog.hide();
}

// The dialog is as tall as its rows: no blank band below the buttons.
TEST_F(DialogSettingsImportTest, TheDialogIsAsTallAsItsRows)
{
    DialogSettingsImport dialog;
    dialog.show();
    // Pending layout and resize events have to be handled before the geometry is read.
    QCoreApplication::processEvents();
    int bottom = 0;
    for (const QWidget* child : dialog.findChildren<QWidget*>()) {
        // geometry() is relative to the parent, so only direct children can be measured against
        // the dialog's height. Hidden ones take no room and are skipped.
        if (child->isVisible() && child->parentWidget() == &dialog)
            bottom = std::max(bottom, child->geometry().bottom());
    }
    // The 24 pixels leave room for the margin under the last row.
    EXPECT_LE(dialog.height() - bottom, 24) << dialog.height() << " tall, rows end at " << bottom;
    dialog.hide();
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
