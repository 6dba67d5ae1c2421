// test-program: own (makes its own Qt application object, one per process)
#include "_manga/engine/canvas_thread.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/tool_input.h"
#include "_manga/brush/tool_state.h"
#include "_manga/undo/manga_undo.h"
#include "_manga/undo/undo_record.h"
#include "app/main_window.h"
#include "canvas_dialogs/dialog_bench.h"
#include "canvas_dialogs/filter/dialog_filter_level.h"
#include "canvas_window/widget_canvas.h"
#include "controls/widget_level_trackbar.h"
#include "host/tool_windows.h"

#include "tests/app/the_main_window.h"
#include "tests/canvas_window/main_window_canvas.h"
#include "tests/support/answer_modal.h"
#include "tests/support/doc_fingerprint.h"
#include "tests/support/window_test_main.h"
#include "tests/support/wait_until.h"

#include <QDialog>
#include <QThread>

#include <gtest/gtest.h>

#include <string>

namespace {

using TCommand = void (MainWindow::*)();

// Runs the main window's filter commands through member pointers on a small canvas and checks what
// each does to the pixels, the undo history and the edit's filter mode. SetUp opens a fresh 64 by
// 48 canvas and paints a colour ramp, which gives the filters something to change. The tests take
// a pixel print and an undo position or count first, run a command, then compare. Where a dialog
// is expected, its answer is arranged before the command is called. The last two tests hold the
// pointer or the canvas thread busy and expect the commands to do nothing.
class FilterCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = theMainWindow();
        canvas = openPlacedMainCanvas(64, 48);
        // The tool state belongs to the engine, not to the canvas just opened, so the tool is set
        // here rather than taken as whatever was chosen before.
        vask::GetMangaEngine()->GetToolState()->SetBrushTool();
        vask::CMangaLayer* layer = doc()->GetLayer(doc()->GetCurrentIndex());
        // The block covers x 6 to 39 and y 4 to 29. The factors keep each product within one byte:
        // at most 39 * 5 = 195 and 29 * 7 = 203. Pixel (20, 20) becomes 0xFF64008C, whose unequal
        // colour bytes let a monochrome conversion show.
        for (int32_t y = 4; y < 30; ++y)
            for (int32_t x = 6; x < 40; ++x)
                layer->m_image32.SetPixel(x, y, vask::TPixel32{0xFF000000u | uint32_t(x * 5) << 16 | uint32_t(y * 7)});
        layer->UpdateAll();
    }

    void TearDown() override { closeMainCanvases(); }

    vask::CMangaCanvas* manga() const { return canvas->mangaCanvas(); }
    vask::CMangaDoc* doc() const { return manga()->GetDoc(); }
    vask::CMangaUndo* undo() const { return manga()->GetHolder()->GetUndo(); }
    // m_index stands one past the newest applied record, hence the minus one. Call this only after
    // something has been recorded.
    std::string lastCaption() const { return undo()->GetRecord(undo()->m_index - 1)->caption; }
    // Reads layer 0, while SetUp paints the current layer; they are the same one because the new
    // canvas has a single layer.
    std::string pixels() const { return vask::PixelPrint(doc()->GetLayer(0)->m_image32); }

    // Runs the command while the next dialog is accepted or cancelled.
    void runAnswered(TCommand command, bool accept)
    {
        // The answer is set up first because the command does not return until its modal dialog
        // closes. The flag is captured by value, so the handler does not depend on this call's
        // parameter.
        answerModal<QDialog>([accept](QDialog* dialog) {
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
        MainWindow* const target = window;
        (target->*command)();
    }

    // Neither pointer is owned here. TearDown closes the canvas, so the canvas pointer is good for
    // one test only.
    MainWindow* window = nullptr;
    WidgetCanvas* canvas = nullptr;
};

// A cancelled dialog leaves the pixels as they were, records nothing and
// ends the preview.
TEST_F(FilterCommandsTest, CancelledDialogLeavesThePixelsAndEndsThePreview)
{
    // Both snapshots are taken once, outside the loop, so every command is held against the
    // starting state and not against its predecessor's result.
    const std::string before = pixels();
    const int count = undo()->GetCount();
    for (const TCommand command : {&MainWindow::onFilterGauss, &MainWindow::onFilterLevel,
                                   &MainWindow::onFilterNoise}) {
        runAnswered(command, false);
        EXPECT_EQ(pixels(), before);
        EXPECT_EQ(undo()->GetCount(), count);
        EXPECT_FALSE(manga()->GetEdit()->IsFilterMode());
    }
}

// Accepted dialogs record their caption; the wave filter applies nothing.
TEST_F(FilterCommandsTest, AcceptedDialogsRecordTheirCaption)
{
    const struct {
        TCommand command;
        const char* caption;
    } cases[] = {
        {&MainWindow::onFilterLevel, "Filter (Level)"},
        {&MainWindow::onFilterExtract, "Filter (LineExt)"},
        {&MainWindow::onFilterToneCurve, ""},
        {&MainWindow::onFilterChannelOp, ""},
        {&MainWindow::onFilterMotionBlur, ""},
        {&MainWindow::onFilterLensBlur, ""},
        {&MainWindow::onFilterColorBalance, "Filter (Balance)"},
    };
    for (const auto& c : cases) {
        // Read again on each pass, since accepted filters pile up in the history.
        const int count = undo()->GetCount();
        runAnswered(c.command, true);
        EXPECT_EQ(undo()->GetCount(), count + 1) << c.caption;
        EXPECT_EQ(lastCaption(), c.caption);
        EXPECT_FALSE(manga()->GetEdit()->IsFilterMode());
    }
    const std::string before = pixels();
    const int count = undo()->GetCount();
    runAnswered(&MainWindow::onFilterWave, true);
    EXPECT_EQ(pixels(), before);
    EXPECT_EQ(undo()->GetCount(), count);
}

// The line extraction shares the level dialog: a cancel records nothing and
// closes the dialog; each accepted command records its own caption.
TEST_F(FilterCommandsTest, LevelCommandsPushTheirCaptionsAndCancelPushesNothing)
{
    // This pixel lies inside the painted block, so an applied filter can show on it.
    const uint32_t coloured = doc()->GetLayer(0)->m_image32.GetPixel(20, 20).m_v;
    const int before = undo()->m_index;
    answerModal<DialogFilterLevel>([](DialogFilterLevel* shown) { shown->reject(); });
    window->onFilterExtract();
    EXPECT_EQ(undo()->m_index, before);
    EXPECT_EQ(doc()->GetLayer(0)->m_image32.GetPixel(20, 20).m_v, coloured);
    EXPECT_EQ(DialogFilterLevel::s_dialog, nullptr);

    showBenchLog();
    const struct {
        TCommand command;
        const char* caption;
    } runs[] = {{&MainWindow::onFilterLevel, "Filter (Level)"}, {&MainWindow::onFilterExtract, "Filter (LineExt)"}};
    MainWindow* const target = window;
    for (const auto& run : runs) {
        answerModal<DialogFilterLevel>([](DialogFilterLevel* shown) {
            WidgetLevelTrackbar* input = shown->m_input;
            // The value goes straight into the trackbar's model and the static change handler is
            // called by hand, before accept, so that the dialog has been told of the 40 when it
            // closes.
            input->m_model.SetValue(1, 40);
            DialogFilterLevel::trackbarChanged();
            shown->accept();
        });
        (target->*run.command)();
        EXPECT_EQ(lastCaption(), run.caption);
    }
    // Two accepted runs add two steps; the cancelled one before them adds none.
    EXPECT_EQ(undo()->m_index, before + 2);
    EXPECT_NE(doc()->GetLayer(0)->m_image32.GetPixel(20, 20).m_v, coloured);
    EXPECT_TRUE(benchLogWindow()->logText().contains(QStringLiteral("Level: ")));
    benchLogWindow()->hide();
}

TEST_F(FilterCommandsTest, ImmediateFiltersApplyAtOnce)
{
    // The second monochrome conversion finds grey pixels and keeps them.
    const struct {
        TCommand command;
        const char* caption;
        // False still expects an undo record: a conversion that alters no pixel counts as a step.
        // The order of the cases matters, as each filter works on the previous one's result.
        bool changes;
    } cases[] = {
        {&MainWindow::onFilterNegaPosi, "Filter (NegaPosi)", true},
        {&MainWindow::onFilterMonoY, "Filter (Mono/Y)", true},
        {&MainWindow::onFilterMonoRGB, "Filter (Mono/RGB)", false},
        {&MainWindow::onFilterCloud, "Filter (Cloud)", true},
        {&MainWindow::onFilterSand, "Filter (Sand)", true},
    };
    MainWindow* const target = window;
    for (const auto& c : cases) {
        const std::string before = pixels();
        const int count = undo()->GetCount();
        (target->*c.command)();
        EXPECT_EQ(pixels() != before, c.changes) << c.caption;
        EXPECT_EQ(undo()->GetCount(), count + 1) << c.caption;
        EXPECT_EQ(lastCaption(), c.caption);
    }
}

// With the pointer down no filter runs.
TEST_F(FilterCommandsTest, RefusedWhileThePointerIsDown)
{
    vask::TPenState pen;
    manga()->PenDown(50.0, 40.0, pen, -1, vask::kContactMouse);
    ASSERT_TRUE(manga()->GetEdit()->GetToolInput()->IsMouseDown());
    // Taken after the press, so a mark made by the press itself is not blamed on the filters.
    const std::string before = pixels();
    MainWindow* const target = window;
    for (const TCommand command : {&MainWindow::onFilterNegaPosi, &MainWindow::onFilterCloud})
        (target->*command)();
    EXPECT_EQ(pixels(), before);
    manga()->PenUp(50.0, 40.0, pen, -1, vask::kContactMouse);
}

// While the canvas thread still holds queued pen events, neither a filter
// nor a layer command touches the pixels or opens its dialog.
TEST_F(FilterCommandsTest, RefusedWhilePenEventsAreQueued)
{
    vask::TPenState pen;
    canvas->canvasThread->Enqueue(vask::kCanvasPress, 50.0, 40.0, pen, -1, vask::kContactMouse);
    // Once the thread has read the press it still reports busy, and stays so until the release is
    // queued below.
    ASSERT_TRUE(vask::WaitUntil([&] { return canvas->canvasThread->GetReadIndex() >= 1; }));
    ASSERT_TRUE(canvas->canvasThread->IsBusy());
    // Clears the pointer-down state that refuses filters in the test above, leaving the busy
    // thread as the reason for refusal.
    manga()->GetEdit()->GetToolInput()->SetMouseDown(false);
    const std::string before = pixels();
    const int count = undo()->GetCount();
    MainWindow* const target = window;
    // No dialog answer is arranged here, so a Gauss dialog that did open would hold up the loop. A
    // duplicate that ran would raise the layer count to 2.
    for (const TCommand command : {&MainWindow::onFilterNegaPosi, &MainWindow::onFilterCloud,
                                   &MainWindow::onFilterGauss, &MainWindow::onLayerDuplicate,
                                   &MainWindow::onLayerRotateV})
        (target->*command)();
    EXPECT_EQ(pixels(), before);
    EXPECT_EQ(undo()->GetCount(), count);
    EXPECT_EQ(doc()->GetLayerCount(), 1);
    canvas->canvasThread->Enqueue(vask::kCanvasRelease, 50.0, 40.0, pen, -1, vask::kContactMouse);
    // Waits for the thread to finish the stroke before TearDown closes the canvas.
    ASSERT_TRUE(vask::WaitUntil([&] { return !canvas->canvasThread->IsBusy(); }));
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
