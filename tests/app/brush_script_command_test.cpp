// test-program: own (makes its own Qt application object, one per process)
#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_engine.h"
#include "app/main_window.h"
#include "host/tool_windows.h"
#include "panels/dialog_bs.h"

#include "tests/support/window_test_main.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

// The Brush > Brush Script command over a main window of its own, without a
// working copy of the editor's script.
class BrushScriptCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFile::remove(DialogBS::workingCopyPath());
        m_main.settingsStore()->remove(QStringLiteral("main/bsEditorFolder"));
        vask::GetMangaEngine()->GetBrushEnv()->GetStroke().SetBrush(nullptr);
    }
    MainWindow m_main;
};

TEST_F(BrushScriptCommandTest, MainWindowCommandTogglesTheOneEditor)
{
    EXPECT_EQ(brushScriptEditor(), nullptr);
    m_main.updateBrushScriptDialog();
    m_main.onBrushBS();
    DialogBS* editor = brushScriptEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->parentWidget(), &m_main);
    EXPECT_TRUE(isBrushScriptEditorVisible());
    m_main.onBrushBS();
    EXPECT_EQ(brushScriptEditor(), editor);
    EXPECT_FALSE(isBrushScriptEditorVisible());
    m_main.onBrushBS();
    EXPECT_TRUE(isBrushScriptEditorVisible());
    m_main.updateBrushScriptDialog();
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
