// test-program: own (makes its own Qt application object, one per process)
// The Animation menu's switches, frame steps and onion colours.
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/document/manga_anime.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_settings.h"
#include "app/main_window.h"
#include "host/tool_windows.h"
#include "canvas_dialogs/dialog_onion_color.h"
#include "canvas_window/dialog_onion_play.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"

#include "tests/app/the_main_window.h"
#include "tests/canvas_window/main_window_canvas.h"
#include "tests/support/answer_modal.h"
#include "tests/support/layer_stack.h"
#include "tests/support/window_test_main.h"

#include <gtest/gtest.h>

namespace {

// Gives each test a new 32 x 24 canvas with three frames, indices 0 to 2 from the bottom, and the
// top one current. The tests call the window's command slots directly and read the result from the
// document's animation state.
class AnimationCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        closeMainCanvases();
        window = theMainWindow();
        canvas = openMainCanvas(32, 24);
        // Three frames, bottom to top.
        vask::BuildSizedDoc(*doc(), 32, 24, {{1, -1, 4}, {2, -1, 4}, {3, -1, 4}});
        doc()->SetCurrentLayer(2);
    }

    void TearDown() override { closeMainCanvases(); }

    // Looked up through the canvas on each call, so it follows the canvas that SetUp opened last.
    vask::CMangaDoc* doc() const { return canvas->mangaCanvas()->GetDoc(); }
    vask::CMangaAnime* anime() const { return doc()->GetAnime(); }

    MainWindow* window = nullptr;
    WidgetCanvas* canvas = nullptr;
};

// With the mode on, up from the top frame goes 2 to 0, and down goes 0 to 2 and then 2 to 1.
TEST_F(AnimationCommandsTest, FrameStepsWrapOnlyInAnimationMode)
{
    window->onAnimeUpper();
    EXPECT_EQ(2, doc()->GetCurrentIndex());
    window->onAnimeMode();
    ASSERT_TRUE(anime()->IsEnabled());
    window->onAnimeUpper();
    EXPECT_EQ(0, doc()->GetCurrentIndex());
    window->onAnimeLower();
    EXPECT_EQ(2, doc()->GetCurrentIndex());
    window->onAnimeLower();
    EXPECT_EQ(1, doc()->GetCurrentIndex());
    // Switches the mode off again. Frame 0 lies below frame 1, so the unchanged index shows that
    // the step does nothing at all here, not merely that it does not wrap.
    window->onAnimeMode();
    window->onAnimeLower();
    EXPECT_EQ(1, doc()->GetCurrentIndex());
}

TEST_F(AnimationCommandsTest, SwitchesFlipAndOnionCountsSet)
{
    MainWindow* const target = window;
    // Pairs each toggle command with the getter of the flag it flips. The loop compares before
    // with after, so the flags may start in either state.
    const struct {
        void (MainWindow::*command)();
        bool (vask::CMangaAnime::*flag)() const;
    } switches[] = {{&MainWindow::onAnimeNextPrev, &vask::CMangaAnime::IsShowNextPrev},
                    {&MainWindow::onAnimeNextPrevLoop, &vask::CMangaAnime::IsShowNextPrevLoop},
                    {&MainWindow::onAnimeBase, &vask::CMangaAnime::IsBaseLayer}};
    for (const auto& s : switches) {
        const bool before = (anime()->*s.flag)();
        (target->*s.command)();
        EXPECT_NE(before, (anime()->*s.flag)());
    }
    window->onAnimeOnion2();
    EXPECT_EQ(2, anime()->GetOnionCount());
    window->onAnimeOnion3();
    EXPECT_EQ(3, anime()->GetOnionCount());
    // Opacity and brightness are the two sides of one flag, so the second command must clear what
    // the first one set.
    window->onAnimeOpacity();
    EXPECT_TRUE(anime()->IsOnionByOpacity());
    window->onAnimeBright();
    EXPECT_FALSE(anime()->IsOnionByOpacity());
    QWidget* timeline = window->widgetCentral()->timelineBar();
    // isHidden tells the widget's own state, whereas isVisible would also depend on its parents
    // being shown.
    const bool hidden = timeline->isHidden();
    window->onAnimeTimeline();
    EXPECT_NE(hidden, timeline->isHidden());
}

TEST_F(AnimationCommandsTest, CancelledOnionColoursAreRestored)
{
    vask::CMangaSettings* settings = vask::GetMangaEngine()->GetSettings();
    settings->m_onionColorPrev = 0xFF112233u;
    settings->m_onionColorNext = 0xFF445566u;
    const struct {
        bool accept;
        uint32_t prev;
        uint32_t next;
    } cases[] = {{false, 0xFF112233u, 0xFF445566u}, {true, 0xFF000001u, 0xFF000002u}};
    // The colours are not set again between cases: the accepted case starts from what the
    // cancelled one put back, so the cancelled case has to come first.
    for (const auto& c : cases) {
        // The answer is arranged before the command that opens the dialog. It changes the settings
        // directly while the dialog is open, so rejecting must bring back both old colours and
        // accepting must leave the new ones.
        answerModal<DialogOnionColor>([settings, c](DialogOnionColor* dialog) {
            settings->m_onionColorPrev = 0xFF000001u;
            settings->m_onionColorNext = 0xFF000002u;
            if (c.accept)
                dialog->accept();
            else
                dialog->reject();
        });
        window->onAnimeSettings();
        EXPECT_EQ(c.prev, settings->m_onionColorPrev);
        EXPECT_EQ(c.next, settings->m_onionColorNext);
    }
}

// The play command hands the document's frame rate to the playback window
// before each toggle; a rate chosen there becomes the document's.
TEST_F(AnimationCommandsTest, PlayWindowTakesTheDocumentsFrameRate)
{
    anime()->SetFps(24);
    window->onAnimePlay();
    DialogOnionPlay* play = onionPlayWindow();
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(play->isVisible());
    // 24 frames a second is entry 2 of the window's list.
    EXPECT_EQ(play->fpsIndex(), 2);

    // The second play command hides the window but still passes the rate on. As 7 is not in the
    // list, entry 2 stays chosen, and its 24 must not be written back over the document's 7.
    anime()->SetFps(7);
    window->onAnimePlay();
    EXPECT_FALSE(play->isVisible());
    EXPECT_EQ(play->fpsIndex(), 2) << "a rate the list lacks leaves the choice";
    EXPECT_EQ(anime()->GetFps(), 7);

    // Entry 4 stands for 12 frames a second. The choice reaches the document even though the
    // window is hidden by now.
    play->setFpsIndex(4);
    EXPECT_EQ(anime()->GetFps(), 12);
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
