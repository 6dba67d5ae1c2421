// test-program: own (makes its own Qt application object, one per process)
// Settings export into dated backup folders and the import of a backup with
// the reload of what it brought.
#include "app/main_window.h"
#include "dialogs/dialog_settings_import.h"
#include "host/app_context.h"
#include "panels/widget_brush.h"
#include "panels/widget_palette.h"
#include "text/text_tables.h"

#include "tests/app/built_in_brushes.h"
#include "tests/support/answer_modal.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/window_test_main.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs a real main window on an emptied settings folder, makes it export or import backups, then
// judges the result by the files on disk, the lists held in memory and the texts of the message
// boxes. The fixture empties the folder before it builds the window, and the tests place files
// through the helpers below. Paths are made by plain joining, so the data folder's name has to end
// in a slash. Tests for a full disk put a file-size cap around the one call under test and read
// the results after the cap is lifted.
QString dataPath(const QString& name)
{
    return AppContext::instance()->m_dataFolder + name;
}

// A file that cannot be opened gives an empty array, the same as an empty file, so the tests ask
// QFile::exists where presence itself matters.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the parent folders first, because QFile does not create them. A failed open ends only this
// helper: the calling test is marked as failed but runs on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Sorted by name, so a dated folder comes before one whose name is the same date with more behind
// it. Without a backup folder the list is empty, which is how the tests see that nothing was
// exported.
QStringList backups()
{
    return QDir(dataPath(QStringLiteral("_backup_settings"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot,
                                                                         QDir::Name);
}

class SettingsBackupTest : public ::testing::Test
{
protected:
    SettingsBackupTest()
    {
        // The folder is emptied before the window exists, since the window reads its settings
        // while it is built. The context is one per process and outlives each test, so its closing
        // flag is reset by hand.
        const QString folder = AppContext::instance()->m_dataFolder;
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        QFile::remove(dataPath(QStringLiteral("_Abort.dat")));
        AppContext::instance()->m_closing = false;
        MainWindow::browserEnabled = false;
        m_window.reset(new MainWindow);
    }

    ~SettingsBackupTest() override
    {
        // The window is closed here, while the data folder and the member still exist; the pointer
        // frees it after this body. The browser flag is static and is put back for whatever runs
        // next in the process.
        m_window->close();
        MainWindow::browserEnabled = true;
    }

    std::unique_ptr<MainWindow> m_window;
};

TEST_F(SettingsBackupTest, ExportCopiesTheUserDataIntoANewDatedFolderEachTime)
{
    writeFile(dataPath(QStringLiteral("brush_bitmap/a.png")), "a");
    writeFile(dataPath(QStringLiteral("brush_bitmap/sub/b.png")), "b");
    QStringList texts;
    // Each round has its own box recorder, so the texts checked below are those of the second
    // export alone: the question, then the message with the new folder's path.
    for (int round = 0; round < 2; ++round) {
        MessageBoxesAnswered boxes;
        m_window->onHelpExportSettings();
        texts = boxes.m_texts;
    }
    const QStringList folders = backups();
    ASSERT_EQ(folders.size(), 2) << "the second export of the minute gets a folder of its own";
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{8}_\\d{4}$")).match(folders[0]).hasMatch()) << folders[0].toStdString();
    for (const QString& t : texts) fprintf(stderr, "BOX %s\n", qPrintable(t));
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], textTool(314));
    const QString second = dataPath(QStringLiteral("_backup_settings/")) + folders[1] + QLatin1Char('/');
    EXPECT_EQ(texts[1], textTool(313) + QStringLiteral("\n\n") + second);
    for (const QString& folder : folders) {
        const QString root = dataPath(QStringLiteral("_backup_settings/")) + folder + QLatin1Char('/');
        EXPECT_EQ(bytesOf(root + QStringLiteral("_version.txt")), QByteArray("2.13.26"));
        // The test wrote only the two brush_bitmap files; the lists named here have to come from
        // the program's own saving.
        for (const char* item : {"BrushNew.xml", "EraserNew.xml", "BrushSize.ini", "grad.xml", "Palette.ini",
                                 "brush_bitmap/a.png", "brush_bitmap/sub/b.png"})
            EXPECT_TRUE(QFile::exists(root + QLatin1String(item))) << item;
        for (const char* folderItem : {"brush_script", "brush_texture", "brush_path", "icc_profile", "new_template"})
            EXPECT_TRUE(QFileInfo(root + QLatin1String(folderItem)).isDir()) << folderItem;
        // The backup folder lies inside the settings folder, so copying it too would nest every
        // older backup in each new one.
        for (const char* notCopied : {"Config.ini", "ColorHistory.ini", "Language.ini", "_backup_settings"})
            EXPECT_FALSE(QFile::exists(root + QLatin1String(notCopied))) << notCopied;
    }
}

// A backup is a folder the user may hand on: what symbolic links in the
// settings folder point at stays out of it.
TEST_F(SettingsBackupTest, ExportLeavesLinkedFilesAndFoldersOut)
{
    // This folder is a sibling of the settings folder, out of reach of the fixture's cleaning, so
    // the test removes it both before and after.
    const QString outside = AppContext::instance()->m_dataFolder + QStringLiteral("../outside_settings/");
    QDir(outside).removeRecursively();
    writeFile(outside + QStringLiteral("private.txt"), "private");
    writeFile(dataPath(QStringLiteral("brush_bitmap/own.png")), "own");
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("private.txt"), dataPath(QStringLiteral("brush_bitmap/link.png"))));
    ASSERT_TRUE(QFile::link(outside, dataPath(QStringLiteral("brush_bitmap/linked_folder"))));
    // QFile::link fails when the name is taken, so the real template folder has to go before a
    // link can stand in its place.
    QDir(dataPath(QStringLiteral("new_template"))).removeRecursively();
    ASSERT_TRUE(QFile::link(outside, dataPath(QStringLiteral("new_template"))));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("private.txt"), dataPath(QStringLiteral("NewHistory.ini"))));

    QString root;
    ASSERT_TRUE(m_window->backupSettings(root));

    EXPECT_EQ(bytesOf(root + QStringLiteral("brush_bitmap/own.png")), QByteArray("own"));
    // QFileInfo::exists follows links, and the targets are still there at this point. The check
    // therefore fails for a copied link as well as for copied contents.
    for (const char* item : {"brush_bitmap/link.png", "brush_bitmap/linked_folder", "new_template/private.txt",
                             "NewHistory.ini"})
        EXPECT_FALSE(QFileInfo::exists(root + QLatin1String(item))) << item;
    EXPECT_EQ(bytesOf(outside + QStringLiteral("private.txt")), QByteArray("private"));
    QDir(outside).removeRecursively();
}

// A full disk: the backup is not offered as done, and no partial backup is
// left for a later import to take as whole.
TEST_F(SettingsBackupTest, ExportThatCannotBeWrittenWarnsAndLeavesNoBackup)
{
    writeFile(dataPath(QStringLiteral("brush_bitmap/small.png")), "small");
    // 64 KiB is 65536 bytes, over the cap of 32768 set below, while small.png with its 5 bytes
    // fits. The copy can thus succeed for one file and still fail as a whole.
    writeFile(dataPath(QStringLiteral("brush_texture/large.png")), QByteArray(64 * 1024, 'x'));
    m_window->saveAllSettings();
    QStringList texts;
    {
        const vask::CFileSizeLimit limit(32 * 1024);
        ASSERT_TRUE(limit.IsSet());
        MessageBoxesAnswered boxes;
        m_window->onHelpExportSettings();
        texts = boxes.m_texts;
    }
    // The settings files the disk cannot hold either (the gradients) are named first.
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0], textTool(314));
    EXPECT_TRUE(texts[1].startsWith(textFile(32))) << texts[1].toStdString();
    EXPECT_TRUE(texts[1].contains(dataPath(QStringLiteral("grad.xml")))) << texts[1].toStdString();
    // After the question and the warning about the settings files comes the failure of the backup
    // itself, with a path under the backup folder.
    EXPECT_TRUE(texts[2].startsWith(textFile(3) + QStringLiteral("\n\n") + dataPath(QStringLiteral("_backup_settings/"))))
        << texts[2].toStdString();
    EXPECT_TRUE(backups().isEmpty()) << backups().join(QLatin1Char(' ')).toStdString();
}

TEST_F(SettingsBackupTest, ExportAnsweredCancelWritesNothing)
{
    // The answer is arranged before the call, because the export waits in its modal question until
    // a button is clicked.
    answerModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); });
    m_window->onHelpExportSettings();
    EXPECT_TRUE(backups().isEmpty());
}

// A backup without a brush list and without palette 4: the built-in brushes
// and an empty slot come back; copied folders lose the files the backup does
// not have; the replaced data stays as a backup of its own.
TEST_F(SettingsBackupTest, ImportReplacesAndReloadsTheCopiedGroupsAndBacksUpTheOldData)
{
    const QString old = dataPath(QStringLiteral("_backup_settings/old/"));
    writeFile(old + QStringLiteral("Palette.ini"), "[0]\nname=one\nr=1\ng=2\nb=3\n");
    writeFile(old + QStringLiteral("brush_bitmap/keep.png"), "k");
    writeFile(dataPath(QStringLiteral("brush_bitmap/gone.png")), "g");
    // Only files directly in a copied folder are pruned: gone.png disappears, while this one in a
    // subfolder stays although the backup lacks it.
    writeFile(dataPath(QStringLiteral("brush_bitmap/sub/stay.png")), "s");
    WidgetBrushList* brushes = m_window->widgetBrush->list;
    // Memory is changed and saved first, so the import has something to undo: three brushes
    // instead of the built-in set, and two colours in index 3, which is stored as Palette4.ini.
    brushes->m_brushes.resize(3);
    m_window->widgetPalette->m_list->m_palettes[3].resize(2);
    m_window->saveAllSettings();
    const QByteArray history = bytesOf(dataPath(QStringLiteral("ColorHistory.ini")));
    const QByteArray config = bytesOf(dataPath(QStringLiteral("Config.ini")));

    m_window->importSettings(QStringLiteral("old"));

    EXPECT_FALSE(QFile::exists(dataPath(QStringLiteral("BrushNew.xml"))));
    EXPECT_EQ(brushes->m_brushes.size(), builtInBrushCount()) << "the built-in set";
    ASSERT_EQ(m_window->widgetPalette->m_list->m_palettes[0].size(), 1u);
    // r=1, g=2, b=3 become the bytes 01, 02 and 03 under an opaque alpha of FF.
    EXPECT_EQ(m_window->widgetPalette->m_list->m_palettes[0][0].m_color, 0xFF010203u);
    EXPECT_TRUE(m_window->widgetPalette->m_list->m_palettes[3].empty());
    EXPECT_FALSE(QFile::exists(dataPath(QStringLiteral("brush_bitmap/gone.png"))));
    EXPECT_TRUE(QFile::exists(dataPath(QStringLiteral("brush_bitmap/sub/stay.png"))));
    EXPECT_TRUE(QFile::exists(dataPath(QStringLiteral("brush_bitmap/keep.png"))));
    EXPECT_EQ(bytesOf(dataPath(QStringLiteral("ColorHistory.ini"))), history);
    EXPECT_EQ(bytesOf(dataPath(QStringLiteral("Config.ini"))), config);

    const QStringList folders = backups();
    ASSERT_EQ(folders.size(), 2);
    // Of the two folders, the one not called "old" is the automatic backup. It holds gone.png and
    // Palette4.ini, so it was taken before the import replaced anything.
    const QString automatic = dataPath(QStringLiteral("_backup_settings/")) +
                              folders[folders[0] == QLatin1String("old") ? 1 : 0] + QLatin1Char('/');
    EXPECT_TRUE(QFile::exists(automatic + QStringLiteral("BrushNew.xml")));
    EXPECT_TRUE(QFile::exists(automatic + QStringLiteral("brush_bitmap/gone.png")));
    EXPECT_TRUE(QFile::exists(automatic + QStringLiteral("Palette4.ini")));
}

// A full disk halfway through an import: the user is told, and the data
// are those of before, not half of each.
TEST_F(SettingsBackupTest, ImportThatCannotBeWrittenWarnsAndKeepsTheOldData)
{
    const QString big = dataPath(QStringLiteral("_backup_settings/big/"));
    writeFile(big + QStringLiteral("Palette.ini"), "[0]\nname=one\nr=1\ng=2\nb=3\n");
    // 4 MiB against a cap of 2 MiB: this file cannot be written, but the small palette file beside
    // it can, so a failed import might leave the new palette with the old textures.
    writeFile(big + QStringLiteral("brush_texture/large.png"), QByteArray(4 * 1024 * 1024, 'x'));
    writeFile(dataPath(QStringLiteral("brush_texture/own.png")), "own");
    m_window->widgetPalette->m_list->m_palettes[0].resize(2);
    m_window->saveAllSettings();
    const QByteArray palette = bytesOf(dataPath(QStringLiteral("Palette.ini")));
    QStringList texts;
    {
        const vask::CFileSizeLimit limit(2 * 1024 * 1024);
        ASSERT_TRUE(limit.IsSet());
        MessageBoxesAnswered boxes;
        m_window->importSettings(QStringLiteral("big"));
        texts = boxes.m_texts;
    }
    ASSERT_EQ(texts.size(), 1) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts[0].startsWith(textFile(3) + QStringLiteral("\n\n"))) << texts[0].toStdString();
    EXPECT_EQ(bytesOf(dataPath(QStringLiteral("brush_texture/own.png"))), QByteArray("own"));
    EXPECT_FALSE(QFile::exists(dataPath(QStringLiteral("brush_texture/large.png"))));
    EXPECT_EQ(bytesOf(dataPath(QStringLiteral("Palette.ini"))), palette);
    // The backup's palette has one colour and the session's has two, so a size of 2 shows that the
    // list in memory was not reloaded either.
    EXPECT_EQ(m_window->widgetPalette->m_list->m_palettes[0].size(), 2u);
}

TEST_F(SettingsBackupTest, ANameOutsideTheBackupFolderOrNoChoiceImportsNothing)
{
    // Seen from the backup folder, "../outside" leads to this existing, readable palette, so the
    // name has to be refused for where it points and not for want of a file. Its single colour
    // would change the size compared below.
    writeFile(dataPath(QStringLiteral("outside/Palette.ini")), "[0]\nname=one\nr=1\ng=2\nb=3\n");
    const size_t colours = m_window->widgetPalette->m_list->m_palettes[0].size();
    for (const char* name : {"../outside", "", "missing"})
        m_window->importSettings(QLatin1String(name));
    answerModal<QDialog>([](QDialog* dialog) { dialog->accept(); });
    m_window->onHelpImportSettings();
    EXPECT_EQ(m_window->widgetPalette->m_list->m_palettes[0].size(), colours);
    // A refused import does not make the automatic backup either.
    EXPECT_TRUE(backups().isEmpty());
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
