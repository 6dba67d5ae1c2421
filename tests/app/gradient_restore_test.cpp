// test-program: own (makes its own Qt application object, one per process)
// Help > Restore Gradients with the gradient editor open: the built-in set
// replaces the list and its first gradient becomes current in the main
// window and in the editor's list.
#include "tests/app/the_main_window.h"
#include "tests/canvas_window/main_window_canvas.h"

#include "_manga/gradient/gradient.h"
#include "_manga/gradient/gradient_builtin.h"
#include "panels/dialog_grad_edit.h"
#include "panels/widget_grad_list.h"

#include "tests/support/answer_modal.h"
#include "tests/support/window_test_main.h"

#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>

namespace {

// The main window's list holds `count` one-stop gradients, the last current
// in the window and in the shown editor.
DialogGradEdit* editorOverOwnList(int count)
{
    MainWindow* window = theMainWindow();
    window->gradientList().clear();
    for (int i = 0; i < count; ++i) {
        vask::CGradient gradient;
        gradient.Init(u"own" + std::u16string(1, static_cast<char16_t>(u'0' + i)), 0, 0);
        gradient.AddColorStop(0xFF000000u, 1.0, vask::GRADIENT_CURVE_LINEAR, 0.0);
        gradient.Commit();
        window->gradientList().push_back(gradient);
    }
    DialogGradEdit* editor = showGradientEditor();
    editor->refresh();
    editor->m_list->setCurrent(count - 1);
    return editor;
}

TEST(GradientRestoreTest, ConfirmedRestoreMakesTheFirstBuiltInGradientCurrentEverywhere)
{
    MainWindow* window = theMainWindow();
    DialogGradEdit* editor = editorOverOwnList(5);
    ASSERT_EQ(window->gradientIndex(), 4);

    answerModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); });
    window->onHelpRestoreGrads();
    EXPECT_EQ(window->gradientList().size(), 5u);
    EXPECT_EQ(window->gradientIndex(), 4);
    EXPECT_EQ(editor->m_list->m_list.GetCurrent(), 4);

    answerModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
    window->onHelpRestoreGrads();
    std::vector<vask::CGradient> builtIn;
    vask::makeDefaultGradients(builtIn);
    ASSERT_EQ(window->gradientList().size(), builtIn.size());
    EXPECT_EQ(window->gradientList()[0].GetName(), builtIn[0].GetName());
    EXPECT_EQ(window->gradientIndex(), 0);
    EXPECT_EQ(editor->m_list->m_list.GetCurrent(), 0);
    hideGradientEditor();
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
