// test-program: own (makes its own Qt application object, one per process)
// The animation playback window: its frame-rate list, its frame view with the
// frame cache, the play controls, the timer and the title.
#include "canvas_window/dialog_onion_play.h"

#include "_manga/core/timing.h"
#include "_manga/document/manga_anime.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/manga_tools.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "canvas_dialogs/dialog_bench.h"
#include "canvas_window/widget_onion_frame.h"
#include "host/tool_windows.h"
#include "host/update_flags.h"

#include "tests/canvas_window/main_window_canvas.h"
#include "tests/support/layer_stack.h"
#include "tests/support/reference_image.h"
#include "tests/support/window_test_main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace {

// The playback clock of the tests: far ahead of every layer's last change
// unless a test sets it.
uint32_t g_now = 0;

// The view takes its clock as a function, so this reads g_now on each call; a test moves time by
// assigning g_now, with no need to sleep.
uint32_t testClock()
{
    return g_now;
}

TEST(FpsComboTest, ListsThirteenRatesAndMapsIndexesAndRates)
{
    QComboBox combo;
    fillFpsCombo(&combo);
    ASSERT_EQ(combo.count(), 13);
    EXPECT_EQ(combo.currentIndex(), 5);
    EXPECT_EQ(combo.maxVisibleItems(), 20);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("60 fps (16 ms)"));
    EXPECT_EQ(combo.itemText(6), QStringLiteral(" 8 fps (125 ms)"));
    EXPECT_EQ(combo.itemText(12), QStringLiteral(" 1 fps (1000 ms)"));

    // Indexes 13 and -1 lie outside the list and both fall back to 8 fps, the rate of index 6.
    const struct {
        int index;
        int fps;
    } rates[] = {{0, 60}, {2, 24}, {3, 15}, {4, 12}, {12, 1}, {13, 8}, {-1, 8}};
    for (const auto& r : rates)
        EXPECT_EQ(fpsFromIndex(r.index), r.fps) << r.index;

    setFpsComboIndex(&combo, 24);
    EXPECT_EQ(combo.currentIndex(), 2);
    // None of these rates is in the list, so the selection must stay on index 2, set just before,
    // rather than jump to a nearest rate or to none.
    for (const int missing : {7, 0, 20, 120}) {
        setFpsComboIndex(&combo, missing);
        EXPECT_EQ(combo.currentIndex(), 2) << missing;
    }
}

TEST(PlaybackTitleTest, ShowsRateMemoryAndTheCacheNoteOnlyWhilePlaying)
{
    // 12 frames of 800 x 640 pixels: 24 576 000 bytes.
    const uint64_t bytes = 24576000u;
    // The position counts from 0 and the title from 1, so 2 reads as 3. The interval of 84.0 ms
    // gives 1000 / 84 = 11.9 fps, and 24 576 000 / 1 048 576 = 23.44 MB.
    EXPECT_EQ(playbackTitle(2, 12, true, 84.0, bytes, true),
              QStringLiteral("[3/12] 11.9 fps, 23.44 MB (Building cache...)"));
    EXPECT_EQ(playbackTitle(2, 12, true, 84.0, bytes, false), QStringLiteral("[3/12] 11.9 fps, 23.44 MB"));
    // When paused, both the rate and the cache note drop out, even though the last argument still
    // says the cache is being built.
    EXPECT_EQ(playbackTitle(2, 12, false, 84.0, bytes, true), QStringLiteral("[3/12] 23.44 MB"));
    // 1024 display-sized slots pass 4 GiB without wrapping.
    EXPECT_EQ(playbackTitle(0, 1, false, 1.0, uint64_t(1024) * 2048 * 2048 * 4, false),
              QStringLiteral("[1/1] 16384.00 MB"));
}

// A canvas of the main window whose document has one 32-bit layer per frame,
// each filled with its own colour; the clock stands well past every change.
class PlaybackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        closeMainCanvases();
        // The view compares its clock with the layers' modification times. With 100 seconds in
        // hand, the layers that buildFrames() fills count as long at rest, so no test waits for
        // them by accident.
        g_now = static_cast<uint32_t>(vask::GetTimeMs()) + 100000;
        canvas = openMainCanvas(32, 24);
        showBenchLog();
    }

    void TearDown() override { closeMainCanvases(); }

    // Looked up anew on each call, so a test that assigns another canvas gets that canvas's
    // document from then on.
    vask::CMangaDoc* doc() const { return canvas->mangaCanvas()->GetDoc(); }

    void buildFrames(int count, int width = 32, int height = 24)
    {
        std::vector<vask::TLayerSpec> specs;
        // A count of 0 gives a document without layers, and the fill loop below is then skipped as
        // well.
        for (int i = 0; i < count; ++i)
            specs.push_back({i + 1, -1, 4});
        vask::BuildSizedDoc(*doc(), width, height, specs);
        for (int i = 0; i < count; ++i)
            vask::FillLayerRect32(*doc()->GetLayer(i), 0, 0, width, height, frameColour(i));
        doc()->SetCurrentLayer(0);
    }

    // The frame number goes into the red byte in steps of 20, with alpha and blue full: frame 0 is
    // 0xFF0000FF and frame 11 has red 220. The product fits the byte up to frame 12 (240), which
    // covers the twelve frames used here.
    static uint32_t frameColour(int i) { return 0xFF000000u | static_cast<uint32_t>(i * 20) << 16 | 0xFFu; }

    // The lines the benchmark log gained since the mark.
    QStringList cachedLines() const
    {
        // The mark is a character offset into the whole log text, so this relies on the log
        // growing at its end after markLog().
        const QString text = benchLogWindow()->logText().mid(logMark);
        QStringList lines;
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (line.contains(QLatin1String("Cached [")))
                lines.append(line.trimmed());
        return lines;
    }

    // Call this just before the renders to be checked; otherwise cachedLines() also returns the
    // lines of earlier renders.
    void markLog() { logMark = benchLogWindow()->logText().size(); }

    // A frame view of the size, laid out, on the test clock.
    void layOut(WidgetOnionFrame& view, int width, int height)
    {
        // The clock goes in before the layout, so that the view does not mix real time with g_now.
        // The explicit relayout stands in for the 250 ms wait that follows a resize.
        view.setClock(testClock);
        view.resize(width, height);
        view.relayoutNow();
    }

    // Three frames laid out 64 x 48 and each rendered once.
    void playFirstLoop(WidgetOnionFrame& view)
    {
        buildFrames(3);
        layOut(view, 64, 48);
        for (int frame = 0; frame < 3; ++frame)
            view.renderFrame(true, true);
    }

    WidgetCanvas* canvas = nullptr;
    int logMark = 0;
};

TEST_F(PlaybackTest, TwelveFramesRenderInTheFirstLoopOnly)
{
    buildFrames(12);
    WidgetOnionFrame view;
    layOut(view, 200, 200);
    markLog();
    QStringList expected;
    for (int frame = 0; frame < 12; ++frame) {
        EXPECT_EQ(view.position(), frame);
        EXPECT_TRUE(view.renderFrame(true, true)) << frame;
        EXPECT_FALSE(view.shownFromCache());
        // g_now stands still throughout the loop, so no time passes on the view's clock during a
        // render and the line can be compared as exact text.
        expected.append(QStringLiteral("Cached [%1] Raster 0 ms, Stretch 0 ms").arg(frame));
    }
    EXPECT_EQ(cachedLines(), expected);
    // The argument is a number of frames, not an index: 12 asks about the whole loop of frames 0
    // to 11.
    EXPECT_TRUE(view.isCached(12));
    EXPECT_EQ(view.position(), 0);

    markLog();
    for (int frame = 0; frame < 12; ++frame) {
        EXPECT_TRUE(view.renderFrame(true, true)) << frame;
        EXPECT_TRUE(view.shownFromCache());
        // A 32 x 24 document scaled into 200 x 200 becomes 200 x 150, so (100, 75) is the middle
        // of the image. The colour proves that each cache slot holds its own frame.
        EXPECT_EQ(view.frameImage().GetPixel(100, 75).m_v, frameColour(frame));
    }
    EXPECT_TRUE(cachedLines().isEmpty());
}

TEST_F(PlaybackTest, AFrameIsHeldForItsFrameCount)
{
    buildFrames(3);
    doc()->GetLayer(1)->SetFrameNum(3);
    WidgetOnionFrame view;
    layOut(view, 64, 48);
    // Each value tells whether that call moved the position on. Layer 1 has a count of 3, so it is
    // shown in calls 1, 2 and 3, and the move comes with the third; frame 2 then wraps the
    // position to 0.
    const bool expectedMoves[] = {true, false, false, true, true};
    const int expectedShown[] = {0, 1, 1, 1, 2};
    for (size_t i = 0; i < std::size(expectedMoves); ++i) {
        EXPECT_EQ(view.renderFrame(false, true), expectedMoves[i]) << i;
        EXPECT_EQ(view.shownFrame(), expectedShown[i]) << i;
    }
    EXPECT_EQ(view.position(), 0);
}

TEST_F(PlaybackTest, AnEditedFrameWaitsASecondThenRendersAgain)
{
    WidgetOnionFrame view;
    playFirstLoop(view);
    vask::CMangaLayer* edited = doc()->GetLayer(1);
    vask::FillLayerRect32(*edited, 0, 0, 32, 24, 0xFF00FF00u);
    edited->SetModified();
    view.setPosition(1);
    markLog();

    // This sets the clock back from its 100 second lead to just inside the wait. The time is taken
    // from the layer itself, so the result does not depend on how fast the test runs.
    g_now = edited->GetModifiedTime() + 999;
    EXPECT_FALSE(view.renderFrame(true, true));
    EXPECT_EQ(view.position(), 1) << "a frame being drawn on is not passed";
    EXPECT_TRUE(cachedLines().isEmpty()) << "nor drawn";

    // Exactly 1000 ms is enough for a frame's own layer. The base layer needs one millisecond
    // more, as AChangedBaseLayerRestartsOnceItRests shows.
    g_now = edited->GetModifiedTime() + 1000;
    EXPECT_TRUE(view.renderFrame(true, true));
    EXPECT_EQ(cachedLines(), QStringList{QStringLiteral("Cached [1] Raster 0 ms, Stretch 0 ms")});
    EXPECT_EQ(view.frameImage().GetPixel(32, 24).m_v, 0xFF00FF00u);
    EXPECT_EQ(view.position(), 2);
}

TEST_F(PlaybackTest, ANewCanvasEmptiesTheCache)
{
    WidgetOnionFrame view;
    playFirstLoop(view);
    ASSERT_TRUE(view.isCached(3));
    canvas = openMainCanvas(32, 24);
    // The new document has the same size and colours as the old one, so a stale image could not be
    // told by its pixels. The log line and isCached() show the difference instead.
    buildFrames(3);
    markLog();
    view.renderFrame(true, true);
    EXPECT_EQ(cachedLines(), QStringList{QStringLiteral("Cached [0] Raster 0 ms, Stretch 0 ms")});
    // One render after the change has filled frame 0 alone; frames 1 and 2 of the old canvas must
    // not count.
    EXPECT_FALSE(view.isCached(2));
}

TEST_F(PlaybackTest, AChangedBaseLayerRestartsOnceItRests)
{
    buildFrames(3);
    doc()->GetAnime()->SetBaseLayer(true);
    WidgetOnionFrame view;
    layOut(view, 64, 48);
    view.renderFrame(true, true);
    view.renderFrame(true, true);
    ASSERT_TRUE(view.isCached(2));
    vask::CMangaLayer* base = doc()->GetLayer(0);
    base->SetModified();
    // Starting away from frame 0 makes the restart visible: shownFrame() stays 1 while the base
    // layer waits and drops to 0 when the cache is emptied.
    view.setPosition(1);

    g_now = base->GetModifiedTime() + 1000;
    view.renderFrame(true, false);
    EXPECT_TRUE(view.isCached(2)) << "the base layer may still be drawn on";
    EXPECT_EQ(view.shownFrame(), 1);

    // The wait must be exceeded, not just reached: 1000 ms still plays from the old cache, 1001 ms
    // empties it and renders frame 0 again within the same call.
    g_now = base->GetModifiedTime() + 1001;
    markLog();
    view.renderFrame(true, false);
    EXPECT_EQ(view.shownFrame(), 0);
    EXPECT_FALSE(view.isCached(2));
    EXPECT_EQ(cachedLines(), QStringList{QStringLiteral("Cached [0] Raster 0 ms, Stretch 0 ms")});
}

TEST_F(PlaybackTest, AWideDocumentIsCentredWithAFaintBorder)
{
    buildFrames(1, 400, 100);
    WidgetOnionFrame view;
    layOut(view, 200, 200);
    view.renderFrame(true, false);
    // 400 x 100 fitted to a width of 200 gives 200 x 50. Centred in a height of 200 it starts at
    // row (200 - 50) / 2 = 75 and ends at row 124, which is where the border pixels below are
    // taken.
    ASSERT_EQ(view.frameImage().GetWidth(), 200);
    ASSERT_EQ(view.frameImage().GetHeight(), 50);
    const QImage shot = view.grab().toImage();
    // Frame 0 is pure blue, so the border shows as the same blue at about three quarters strength,
    // one pixel wide: (1, 76) and (198, 123) already have the full colour.
    const QRgb border = qRgb(0, 0, 191);
    const QRgb inside = qRgb(0, 0, 255);
    const struct {
        int x;
        int y;
        QRgb colour;
    } pixels[] = {{100, 75, border}, {100, 124, border}, {0, 100, border}, {199, 100, border},
                  {1, 76, inside},   {100, 100, inside}, {198, 123, inside}};
    for (const auto& p : pixels)
        EXPECT_EQ(shot.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
    // The gradient above and below: white blended toward grey by row.
    for (const int y : {74, 125}) {
        // The integer divisions follow the blend step by step. Row 74 gives 74 * 255 / 200 = 94,
        // then 127 * 94 / 255 = 46, so grey 209; row 125 gives 176. A difference of 1 is allowed
        // for rounding.
        const int grey = 255 - (255 - 128) * (y * 255 / 200) / 255;
        EXPECT_NEAR(qRed(shot.pixel(100, y)), grey, 1) << y;
        EXPECT_EQ(qRed(shot.pixel(100, y)), qBlue(shot.pixel(100, y))) << y;
    }
}

TEST_F(PlaybackTest, ResizesAreAnsweredOnce250MsAfterTheLast)
{
    buildFrames(6, 400, 100);
    WidgetOnionFrame view;
    layOut(view, 200, 200);
    // Qt delivers a resize event at once to a visible widget but holds it back for a hidden one,
    // so the view must be shown for the resizes below to start the wait.
    view.show();
    QCoreApplication::processEvents();
    // Settles whatever the show itself has asked for, so that the waits measured below come from
    // the two resizes.
    view.relayoutNow();
    view.setPosition(5);
    view.resize(300, 200);
    g_now += 249;
    EXPECT_FALSE(view.relayoutIfDue());
    // The second resize starts the wait again: at the next check 498 ms have passed since the
    // first resize but 249 since this one, so nothing is due yet.
    view.resize(320, 200);
    g_now += 249;
    EXPECT_FALSE(view.relayoutIfDue());
    g_now += 1;
    EXPECT_TRUE(view.relayoutIfDue());
    // A relayout sends playback back to the first frame, from position 5 here.
    EXPECT_EQ(view.position(), 0);
    EXPECT_EQ(view.shownFrame(), 0);
    // The relayout has been used up by the call above and must not run twice for one resize.
    EXPECT_FALSE(view.relayoutIfDue());
    view.renderFrame(true, false);
    EXPECT_EQ(view.frameImage().GetWidth(), 320);
    EXPECT_EQ(view.frameImage().GetHeight(), 80);
}

TEST_F(PlaybackTest, NoFrameToShowLeavesATransparentPixel)
{
    buildFrames(0);
    WidgetOnionFrame view;
    layOut(view, 64, 48);
    EXPECT_FALSE(view.renderFrame(true, true));
    EXPECT_EQ(view.frameImage().GetWidth(), 1);
    EXPECT_EQ(view.frameImage().GetPixel(0, 0).m_v, 0u);
    // Stepping on with no frames must leave the position at 0.
    view.advance();
    EXPECT_EQ(view.position(), 0);
    // From here on the canvas pointer of the fixture must not be used; the view has to cope by
    // itself with having no document.
    closeMainCanvases();
    EXPECT_FALSE(view.renderFrame(true, true));
    // Without a canvas the count is 1 rather than 0.
    EXPECT_EQ(countPlaybackFrames(), 1);
}

// Three frames, each shown in a frame view of its own size, side by side.
TEST_F(PlaybackTest, ThreeFramesLookAsRecorded)
{
    buildFrames(3, 64, 40);
    // The patch starts 16 pixels further right in each frame and its red rises by 0x30 (0x20,
    // 0x50, 0x80), so a swapped or repeated frame changes the picture.
    for (int i = 0; i < 3; ++i)
        vask::FillLayerRect32(*doc()->GetLayer(i), 8 + i * 16, 8, 12, 24, 0xFF202020u + 0x300000u * i);
    WidgetOnionFrame view;
    layOut(view, 96, 80);
    // A new QImage has undefined contents. The three grabs of 96 x 80 cover all 288 x 80 pixels,
    // so the comparison sees none of them; keep the sizes in step.
    QImage sheet(288, 80, QImage::Format_ARGB32);
    QPainter painter(&sheet);
    for (int frame = 0; frame < 3; ++frame) {
        view.setPosition(frame);
        view.renderFrame(false, false);
        painter.drawImage(frame * 96, 0, view.grab().toImage());
    }
    painter.end();
    compareWithReference(sheet, "tests/canvas_window/reference", QStringLiteral("playback_frames"), 0);
}

// ---- the window ----

class PlaybackWindowTest : public PlaybackTest
{
protected:
    void SetUp() override
    {
        PlaybackTest::SetUp();
        buildFrames(12);
        // Ticks are ignored outside animation mode, so every window test needs this before its
        // first tick.
        doc()->GetAnime()->SetEnabled(true);
        play.frameView()->setClock(testClock);
        // The ticks come from the tests alone.
        play.findChild<QTimer*>()->stop();
    }

    // Calls the slot by name, so the text must match the slot's name exactly. Window and test
    // share a thread, which makes this a direct call that has finished when tick() returns.
    void tick() { QMetaObject::invokeMethod(&play, "timerAnim"); }

    // The text must equal the label in the window exactly; null means that no check box carries
    // it.
    QCheckBox* box(const char* text) const
    {
        for (QCheckBox* b : play.findChildren<QCheckBox*>())
            if (b->text() == QLatin1String(text))
                return b;
        return nullptr;
    }

    int interval() const { return play.findChild<QTimer*>()->interval(); }

    // Built with the fixture, before SetUp() opens a canvas, and destroyed after TearDown() has
    // closed the canvases, so the window must stand both without a document.
    DialogOnionPlay play;
};

TEST_F(PlaybackWindowTest, EachRateSetsTheTimerAndTheDocumentsRate)
{
    EXPECT_EQ(interval(), 125);
    // A fresh window is asked because SetUp() has stopped the timer of the fixture's own.
    EXPECT_TRUE(DialogOnionPlay().findChild<QTimer*>()->isActive());
    // Each value is 1000 / fps cut to whole milliseconds, for example 1000 / 24 = 41 and 1000 / 60
    // = 16.
    const int intervals[] = {16, 33, 41, 66, 83, 100, 125, 166, 200, 250, 333, 500, 1000};
    for (int index = 0; index < 13; ++index) {
        play.setFpsIndex(index);
        EXPECT_EQ(interval(), intervals[index]) << index;
        EXPECT_EQ(doc()->GetAnime()->GetFps(), fpsFromIndex(index)) << index;
    }
    // 20 fps is not in the list, so the selection stays at 1 fps from the last round of the loop,
    // and the timer with it.
    play.setFps(20);
    EXPECT_EQ(play.fpsIndex(), 12);
    EXPECT_EQ(interval(), 1000);
}

// While a stroke is drawn on the document no frame is composed from its
// layers (a canvas thread may be writing them); the playback goes on after.
TEST_F(PlaybackWindowTest, NoFrameIsComposedWhileTheDocumentIsDrawnOn)
{
    vask::CMangaTools* tools = canvas->mangaCanvas()->GetEdit()->GetTools();
    // Set before the window is shown, since showing it already displays frame 0 and would fill the
    // first cache slot.
    tools->SetStroking(true);
    ASSERT_TRUE(canvas->isDocumentDrawing());
    play.show();
    for (int i = 0; i < 3; ++i) {
        g_now += 125;
        tick();
    }
    EXPECT_FALSE(play.frameView()->isCached(1));
    tools->SetStroking(false);
    for (int i = 0; i < 3; ++i) {
        g_now += 125;
        tick();
    }
    EXPECT_TRUE(play.frameView()->isCached(1));
}

TEST_F(PlaybackWindowTest, TheTitleNotesTheCacheUntilTheLoopIsDone)
{
    play.setFpsIndex(4);
    play.show();
    // The show shows frame 0 twice at one time; eight ticks 84 ms apart
    // later the mean interval is 84 ms.
    for (int i = 0; i < 9; ++i) {
        g_now += 84;
        tick();
    }
    QString title = play.windowTitle();
    EXPECT_TRUE(title.startsWith(QStringLiteral("[10/12] 11.9 fps, "))) << title.toStdString();
    EXPECT_TRUE(title.endsWith(QStringLiteral(" MB (Building cache...)"))) << title.toStdString();
    for (int i = 0; i < 2; ++i) {
        g_now += 84;
        tick();
    }
    title = play.windowTitle();
    EXPECT_TRUE(title.startsWith(QStringLiteral("[12/12] 11.9 fps, "))) << title.toStdString();
    EXPECT_TRUE(title.endsWith(QStringLiteral(" MB"))) << title.toStdString();
    EXPECT_TRUE(play.frameView()->isCached(12));

    // Play is on from the start, so this click pauses.
    box("Play")->click();
    play.goToFrame(2);
    g_now += 84;
    play.goToFrame(2);
    EXPECT_TRUE(play.windowTitle().startsWith(QStringLiteral("[3/12] ")));
    EXPECT_FALSE(play.windowTitle().contains(QStringLiteral("fps")));
    play.hide();
}

TEST_F(PlaybackWindowTest, PausedClicksWrapAndPlayingClicksDoNothing)
{
    play.resize(400, 300);
    play.show();
    WidgetOnionFrame* view = play.frameView();
    // Taken after the resize and the show, so that the points match the view's final size; they
    // lie in the middle of its left and right halves.
    const QPoint left(view->width() / 4, view->height() / 2);
    const QPoint right(view->width() * 3 / 4, view->height() / 2);
    play.goToFrame(0);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, left);
    EXPECT_EQ(view->shownFrame(), 0) << "playing";

    QPushButton* activate = play.findChild<QPushButton*>();
    EXPECT_FALSE(activate->isEnabled());
    box("Play")->click();
    EXPECT_TRUE(activate->isEnabled());
    play.goToFrame(0);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, left);
    // A step back from frame 0 wraps to the last of the twelve frames, and the step forward below
    // wraps from 11 to 0.
    EXPECT_EQ(view->shownFrame(), 11);
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, right);
    EXPECT_EQ(view->shownFrame(), 0);

    play.goToFrame(2);
    activate->click();
    int32_t base = 0;
    // The expected layer comes from the animation's own frame list, entry 2, not from assuming
    // that frame and layer numbers agree.
    EXPECT_EQ(doc()->GetCurrentIndex(), doc()->GetAnime()->GetFrameLayers(base)[2]);
    play.hide();
}

TEST_F(PlaybackWindowTest, TicksDoNothingOutsideAnimationMode)
{
    play.show();
    play.goToFrame(4);
    doc()->GetAnime()->SetEnabled(false);
    // Leaves a relayout pending that is long due once the clock has moved 1000 ms. A tick that
    // wrongly did its work would use it up and reset the position.
    play.frameView()->requestRelayout();
    g_now += 1000;
    tick();
    EXPECT_EQ(play.frameView()->position(), 4);
    // This check carries out the relayout itself, which puts the position back to 0. The next tick
    // therefore shows frame 0 and leaves the position at 1, not 5.
    EXPECT_TRUE(play.frameView()->relayoutIfDue()) << "the relayout still waits";
    doc()->GetAnime()->SetEnabled(true);
    tick();
    EXPECT_EQ(play.frameView()->position(), 1);
    play.hide();
}

// The play command makes the window once, brings the timer in step with the
// rate list and toggles the window.
TEST_F(PlaybackWindowTest, ThePlayCommandTogglesOneWindow)
{
    // Set before the command, so that the new window has to take its rate from the document: 10
    // fps is index 5 and 100 ms.
    doc()->GetAnime()->SetFps(10);
    CWindowHost* window = theWindowHost();
    EXPECT_TRUE(runWindowCommand("onAnimePlay"));
    DialogOnionPlay* shown = onionPlayWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->fpsIndex(), 5);
    EXPECT_EQ(shown->findChild<QTimer*>()->interval(), 100);
    // A rate missing from the list, set while the window is open: the command that hides the
    // window must leave both list and timer at 10 fps.
    doc()->GetAnime()->SetFps(20);
    EXPECT_TRUE(runWindowCommand("onAnimePlay"));
    EXPECT_EQ(onionPlayWindow(), shown);
    EXPECT_FALSE(shown->isVisible());
    EXPECT_EQ(shown->fpsIndex(), 5);
    EXPECT_EQ(shown->findChild<QTimer*>()->interval(), 100);
    EXPECT_TRUE(runWindowCommand("onAnimePlay"));
    EXPECT_TRUE(shown->isVisible());
    // The command's window is not the fixture's, so it still runs on its own clock until this
    // call.
    shown->frameView()->setClock(testClock);
    shown->goToFrame(0);
    ASSERT_TRUE(shown->frameView()->isCached(1));
    // This update flag must empty the frame cache of the window; the slot filled just above shows
    // that it did.
    window->mangaUpdate(UpdateFlags::ONIONPLAY);
    EXPECT_FALSE(shown->frameView()->isCached(1));
    // Hides the window again, so that it does not stay open after the test.
    EXPECT_TRUE(runWindowCommand("onAnimePlay"));
}

} // namespace

// Fixtures here hold widgets as members, and Qt needs its application object before the first
// widget is made, so the tests are started through the window test helper.
int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
