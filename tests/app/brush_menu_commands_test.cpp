// test-program: own (makes its own Qt application object, one per process)
// The Brush menu's commands over the brush panel of the program's main window.
#include "tests/app/the_main_window.h"
#include "tests/panels/main_window_brushes.h"
#include "tests/support/answer_modal.h"
#include "tests/support/window_test_main.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// The Brush menu's commands run on the main window itself.
class BrushMenuCommandsTest : public MainWindowBrushesTest
{
protected:
    MainWindow* m_window = theMainWindow();
};

// The steps build on one another: the exported file is the one imported, and each new entry goes
// in behind the one added before it, ahead of brush "1".
TEST_F(BrushMenuCommandsTest, AddExportImportScriptAndMaterialGoThroughTheBrushList)
{
    m_window->onBrushAdd();
    EXPECT_EQ("0 NONAME 1 ", names());
    // The new brush is also the one open in the editor, compared by address.
    EXPECT_EQ(&m_list->m_brushes[1], m_list->m_brushEdit->editedBrush());

    const QString exported = m_folders.path("src/added.kzb");
    // Set up before the command, since the command blocks while its modal dialog is open.
    answerModal<QFileDialog>([exported](QFileDialog* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(exported);
        // The cast is needed because done() is public in QDialog but protected in QFileDialog.
        static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
    });
    m_window->onBrushExport();
    ASSERT_TRUE(QFile::exists(exported));

    answerOpenFiles(m_folders.path("src"), QStringLiteral("added.kzb"));
    m_window->onBrushImport();
    EXPECT_EQ("0 NONAME NONAME 1 ", names());

    m_folders.writeText("src/ink.bs", "function default_name() return \"Ink\" end\n"
                                      "function main(x, y, p) return 1 end\n");
    answerOpenFiles(m_folders.path("src"), QStringLiteral("ink.bs"));
    m_window->onBrushAddScript();
    // The entry takes its name from the script's default_name(), not from the file name.
    EXPECT_EQ("0 NONAME NONAME Ink 1 ", names());

    m_folders.writePng("src/Leaf.png");
    answerOpenFiles(m_folders.path("src"), QStringLiteral("Leaf.png"));
    m_window->onBrushAddMaterial();
    EXPECT_EQ("0 NONAME NONAME Ink Leaf 1 ", names());
    // Counting from 0, Leaf is entry 4, so the newest brush is the current one.
    EXPECT_EQ(4, m_list->currentIndex());
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
