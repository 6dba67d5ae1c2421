// test-program: own (makes its own Qt application object, one per process)
// The gradation tool's option bar of the main window and the gradient editor
// it opens.
#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/image/gradient_shape.h"
#include "panels/widget_grad.h"
#include "panels/widget_grad_list.h"

#include "tests/app/the_main_window.h"
#include "tests/panels/grad_edit_fixture.h"
#include "tests/support/window_test_main.h"

#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Index 3 of the kind box is the custom gradient. While it is set the shape box is off, and the
// shape comes from the gradient itself.
TEST_F(GradEditTest, TheButtonTakesACustomGradientsShapeIntoTheGradationSettings)
{
    MainWindow* window = theMainWindow();
    WidgetGrad* button = window->barGradPreview;
    EXPECT_EQ(button->sizeHint(), QSize(120, 24));
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
    vask::CBrushEnv* env = vask::GetMangaEngine()->GetBrushEnv();
    window->barGradType->setCurrentIndex(3);
    window->barGradShape->setCurrentIndex(0);
    // setCurrentIndex emits no activated signal, so the test asks for the update itself.
    window->updateGradPreview(-1);
    EXPECT_FALSE(window->barGradShape->isEnabled());
    currentGradient()->SetType(vask::GRADIENT_ANGULAR);
    button->resize(120, 24);
    // grab() paints the button at once, without waiting for the event loop. The picture is
    // dropped: the test wants the paint's effect on the brush's gradient table, which now carries
    // the angular type while the shape box stays at 0.
    button->grab();
    EXPECT_EQ(env->m_gradTable32.type, vask::GRADIENT_ANGULAR);
    EXPECT_EQ(env->m_gradTable32.entries.size(), 65536u);
    EXPECT_EQ(window->barGradShape->currentIndex(), 0);
    window->barGradType->setCurrentIndex(0);
    window->updateGradPreview(-1);
    EXPECT_TRUE(window->barGradShape->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(isGradientEditorVisible());
    EXPECT_EQ(window->barGradType->currentIndex(), 3);
}

TEST_F(GradEditTest, OpeningTheEditorSelectsTheGradationToolWithACustomGradient)
{
    MainWindow* window = theMainWindow();
    // Starts from another tool and kind, so that tool 6 and kind 3 below can only come from
    // opening the editor.
    window->setBrushTool();
    window->barGradType->setCurrentIndex(0);
    DialogGradEdit* editor = showGradientEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(isGradientEditorVisible());
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Gradient Edit"));
    EXPECT_EQ(window->currentToolIndex(), 6);
    EXPECT_EQ(window->barGradType->currentIndex(), 3);
    EXPECT_EQ(showGradientEditor(), editor);
    // Moves off the first gradient, or the two checks for 0 would prove nothing.
    window->setGradientIndex(3);
    selectFirstGradient();
    EXPECT_EQ(window->gradientIndex(), 0);
    EXPECT_EQ(editor->m_list->m_list.GetCurrent(), 0);
    // The kind box opens the editor on "Custom" and hides it on any other kind.
    window->barGradType->setCurrentIndex(0);
    window->onGradFill(0);
    EXPECT_FALSE(isGradientEditorVisible());
    window->barGradType->setCurrentIndex(3);
    window->onGradFill(3);
    EXPECT_TRUE(isGradientEditorVisible());
    // The place is read back with pos() and not compared with 123, 77, so the test holds wherever
    // the platform puts the window.
    editor->move(123, 77);
    const QPoint place = editor->pos();
    hideGradientEditor();
    EXPECT_FALSE(isGradientEditorVisible());
    auto next = shownDialog(1);
    EXPECT_EQ(next->pos(), place);
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
