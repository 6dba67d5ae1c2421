// test-program: own (makes its own Qt application object, one per process)
// The Brush menu's commands over the brush panel of the program's main window.
#include "_manga/brush/tool_state.h"
#include "_manga/engine/manga_engine.h"
#include "panels/dialog_brush_edit.h"
#include "panels/widget_brush.h"

#include "tests/app/the_main_window.h"
#include "tests/panels/brush_folders.h"
#include "tests/panels/brush_list_fixture.h"
#include "tests/support/answer_modal.h"
#include "tests/support/window_test_main.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <string>

namespace {

// The program's main window with brush folders of its own and the brushes
// "0" and "1", "0" active.
class BrushMenuCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vask::GetMangaEngine()->GetToolState()->SetBrushTool();
        m_list->m_brushes = numberedBrushes(2);
        m_list->setListKind(0);
        m_list->selectBrush(0);
    }

    void TearDown() override
    {
        if (m_list->m_brushEdit != nullptr)
            m_list->m_brushEdit->hide();
    }

    std::string names() const { return brushNames(m_list->m_brushes); }

    MainWindow* m_window = theMainWindow();
    BrushFolders m_folders;
    WidgetBrushList* m_list = m_window->widgetBrush->list;
};

TEST_F(BrushMenuCommandsTest, AddExportImportScriptAndMaterialGoThroughTheBrushList)
{
    m_window->onBrushAdd();
    EXPECT_EQ("0 NONAME 1 ", names());
    EXPECT_EQ(&m_list->m_brushes[1], m_list->m_brushEdit->editedBrush());

    const QString exported = m_folders.path("src/added.kzb");
    answerModal<QFileDialog>([exported](QFileDialog* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(exported);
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
    EXPECT_EQ("0 NONAME NONAME Ink 1 ", names());

    m_folders.writePng("src/Leaf.png");
    answerOpenFiles(m_folders.path("src"), QStringLiteral("Leaf.png"));
    m_window->onBrushAddMaterial();
    EXPECT_EQ("0 NONAME NONAME Ink Leaf 1 ", names());
    EXPECT_EQ(4, m_list->currentIndex());
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
