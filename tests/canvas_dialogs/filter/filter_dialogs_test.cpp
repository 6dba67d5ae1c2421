// test-program: own (makes its own Qt application object, one per process)
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/document/manga_doc.h"
#include "_manga/filter/filter_previews.h"
#include "_manga/core/ui_scale.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "_manga/text_render/text_info.h"
#include "_manga/canvas/filter_preview.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/undo/manga_undo.h"
#include "host/window_host.h"
#include "host/tool_windows.h"
#include "canvas_dialogs/dialog_bench.h"
#include "canvas_dialogs/filter/dialog_filter_align.h"
#include "canvas_dialogs/filter/dialog_filter_channel.h"
#include "canvas_dialogs/filter/dialog_filter_chromatic.h"
#include "canvas_dialogs/filter/dialog_filter_colour.h"
#include "canvas_dialogs/filter/dialog_filter_gauss.h"
#include "canvas_dialogs/filter/dialog_filter_lens_blur.h"
#include "canvas_dialogs/filter/dialog_filter_level.h"
#include "canvas_dialogs/filter/dialog_filter_lines.h"
#include "canvas_dialogs/filter/effect_line_render.h"
#include "canvas_dialogs/filter/line_pickers.h"
#include "canvas_dialogs/filter/dialog_filter_motion_blur.h"
#include "canvas_dialogs/filter/motion_blur_widgets.h"
#include "canvas_dialogs/filter/dialog_filter_noise.h"
#include "canvas_dialogs/filter/dialog_filter_single.h"
#include "canvas_dialogs/filter/dialog_filter_tone_curve.h"
#include "canvas_dialogs/filter/dialog_filter_wagara.h"
#include "canvas_dialogs/filter/widget_wagara.h"
#include "canvas_dialogs/filter/widget_tone_curve.h"
#include "controls/small_widgets.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"
#include "canvas_dialogs/filter/widget_histogram.h"
#include "controls/widget_level_trackbar.h"
#include "text/text_tables.h"

#include "tests/support/discard_changes.h"
#include "tests/support/answer_modal.h"
#include "tests/support/layer_stack.h"
#include "tests/support/long_text_lines.h"
#include "tests/support/pinned_fonts.h"
#include "tests/support/main_window_host.h"
#include "tests/support/reference_image.h"
#include "tests/support/window_test_main.h"

#include <QAbstractEventDispatcher>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QPointer>
#include <QTimer>
#include <QTimerEvent>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <xcb/xcb.h>

namespace {

// The time the filter dialogs read through fakeClock. Tests move it by hand, so an idle delay
// passes without real waiting. It is not put back between tests, and the focus line test even
// assigns fixed values that may lie behind the earlier ones, so a test may rely on differences
// from its own last change but not on an absolute start value.
uint32_t g_now = 1000;
uint32_t fakeClock()
{
    return g_now;
}

// What the filter dialogs keep for the rest of a run (their values and
// places), as the program starts with it; each test starts from it.
class StartChoices
{
public:
    // Walks through the dialogs' static members and records how to put each one back. A static
    // that a dialog keeps between openings has to be listed here as well; one that is left out
    // would carry its value from one test into the next and make results depend on the order of
    // the tests.
    StartChoices()
    {
        keep(DialogFilterAlign::s_place, DialogFilterAlign::s_position, DialogFilterAlign::s_base,
             DialogFilterAlign::s_reference);
        keep(DialogFilterChannelOp::s_place);
        // An array cannot go to keep() whole: the captured copy would decay to a pointer and could
        // not be assigned back, so the elements are recorded one by one.
        for (int& source : DialogFilterChannelOp::s_sources)
            keep(source);
        keep(DialogFilterChromaticAbe::s_place, DialogFilterChromaticAbe::s_x, DialogFilterChromaticAbe::s_y);
        keep(DialogFilterBright::s_place, DialogFilterHue::s_place, DialogFilterHue::s_space,
             DialogFilterColorBalance::s_place);
        keep(DialogFilterGauss::s_place, DialogFilterGauss::s_sliderPos);
        keep(DialogFilterLensBlur::s_place, DialogFilterLensBlur::s_radiusPos);
        keep(DialogFilterLevel::s_place);
        keep(DialogFilterLineConcent::s_memory, DialogFilterLineRyusen::s_memory, DialogFilterLineUrchin::s_memory);
        keep(WidgetLineConcentCenter::s_x, WidgetLineConcentCenter::s_y, WidgetLineRyusenDir::s_x,
             WidgetLineRyusenDir::s_y);
        keep(DialogFilterMotionBlur::s_place, DialogFilterMotionBlur::s_distance);
        keep(DialogFilterNoise::s_place, DialogFilterNoise::s_strength);
        keep(DialogFilterUnsharpMask::s_place, DialogFilterUnsharpMask::s_radiusPos, DialogFilterUnsharpMask::s_amount);
        keep(DialogFilterMosaic::s_place, DialogFilterMosaic::s_size, DialogFilterPoster::s_place,
             DialogFilterPoster::s_steps);
        keep(DialogFilterSwirl::s_place, DialogFilterTpl::s_place, DialogFilterWave::s_place);
        keep(DialogFilterToneCurve::s_place);
        keep(DialogFilterWagara::s_place, DialogFilterWagara::s_pattern, DialogFilterWagara::s_size,
             DialogFilterWagara::s_density);
    }

    // Runs the recorded closures in the order they were stored. Each closure holds its own copy of
    // the start value and writes it through a reference, so restoring can be repeated before every
    // test and changes nothing in this object, which is why it can be const.
    void restore() const
    {
        for (const std::function<void()>& back : m_restores)
            back();
    }

private:
    // Expands to one closure per argument: a reference to the variable together with a copy of its
    // present value. The reference outlives this call, so the arguments must be objects that live
    // to the end of the program, as static members do; a local variable would leave a dangling
    // reference behind.
    template <class... TValues>
    void keep(TValues&... values)
    {
        (m_restores.push_back([&values, start = values] { values = start; }), ...);
    }

    std::vector<std::function<void()>> m_restores;
};

// Taken before the first test opens a dialog.
const StartChoices& startChoices()
{
    // Built by the first call and unchanged afterwards, so that first call decides which values
    // count as the start. A first call made after a dialog had stored something would record the
    // altered values instead.
    static const StartChoices choices;
    return choices;
}

// One main window for the program, with a current 64 x 64 canvas whose
// layer 0 holds an opaque square on transparency, and the dialogs' kept
// choices as at the program's start.
class FilterDialogTest : public ::testing::Test
{
protected:
    // Runs once, before the first test of the suite. The fake clock is installed here, ahead of
    // the dialogs these tests build, so that the idle delays they check are measured against
    // g_now.
    static void SetUpTestSuite()
    {
        s_window = theWindowHost();
        setFilterClock(fakeClock);
    }

    void SetUp() override
    {
        // Has to come before a test builds its dialogs, since their constructors take the kept
        // values as start values: the Gauss slider opens at 29 on a fresh start, but at 120 after
        // a test that left it there.
        startChoices().restore();
        m_canvas = new WidgetCanvas();
        // The third argument picks the layer kind. Kind 4 gives the 32-bit image that the square
        // below and pixel() work on; other tests reset the document to kinds 1, 2 and 5 to reach
        // the other depths.
        m_canvas->mangaCanvas()->ResetDocument(64, 64, 4, 600);
        vask::CImageTile32& image = doc()->GetLayer(0)->m_image32;
        // The square covers 20 to 39 in both directions. Pixel (20, 30) therefore lies on its left
        // edge, where a blur mixes in the transparent neighbours and must change it, while (30,
        // 30) lies well inside. The colour is opaque with the channels 32, 64 and 128, which later
        // expectations calculate with.
        for (int y = 20; y < 40; ++y)
            for (int x = 20; x < 40; ++x)
                image.SetPixel(x, y, vask::TPixel32{0xff204080u});
        doc()->GetLayer(0)->UpdateAll();
        QMdiSubWindow* sub = s_window->widgetCentral()->mdiArea()->addSubWindow(m_canvas);
        sub->show();
        s_window->widgetCentral()->mdiArea()->setActiveSubWindow(sub);
        m_canvas->mangaCanvas()->GetView()->Resize(256, 256);
        // Preview mode is opened here so that a test can show a dialog by itself, without
        // runFilterDialog. Tests that go through runAndAnswer get it opened again after the run.
        vask::StartFilterPreviewMode(m_canvas->mangaCanvas(), nullptr);
    }

    // Takes things down in the reverse order of their setup: the preview ends while its canvas
    // still exists, the changes are discarded while the document is still open, and the windows
    // close last. The next SetUp makes a new canvas, so m_canvas is not reset here.
    void TearDown() override
    {
        vask::EndFilterPreview(m_canvas->mangaCanvas());
        discardCanvasChanges();
        s_window->widgetCentral()->mdiArea()->closeAllSubWindows();
    }

    vask::CMangaDoc* doc() { return m_canvas->mangaCanvas()->GetDoc(); }
    // The position in the undo list. Tests read it before and after a run: the same number means
    // that nothing was recorded, one more means a single step.
    int undoIndex() { return m_canvas->mangaCanvas()->GetHolder()->GetUndo()->m_index; }
    // Reads the packed value with alpha in the top byte, then red, green and blue. It looks at the
    // 32-bit image of layer 0, so it tells something only while the document is of kind 4.
    uint32_t pixel(int x, int y) { return doc()->GetLayer(0)->m_image32.GetPixel(x, y).m_v; }

    // Sends the dialog a tick of its preview timer.
    static void tick(DialogFilterFrame* dialog)
    {
        // The event carries the id of the dialog's own timer and is delivered synchronously, so a
        // test decides when a tick happens without running an event loop. Whether the tick leads
        // to a preview then depends on g_now and on the state of the dialog.
        QTimerEvent event(dialog->previewTimerId());
        QCoreApplication::sendEvent(dialog, &event);
    }

    // Runs the dialog as a filter command does, pressing OK or Cancel once it is up.
    template <class TDialog>
    void runAndAnswer(TDialog* dialog, bool ok)
    {
        // The answer has to be arranged before the dialog runs, because runFilterDialog comes back
        // only after the dialog has been closed. Callers pass a dialog made with new and neither
        // use nor delete it after this call.
        answerModal<TDialog>([ok](TDialog* shown) {
            // The word template is required because the type of shown depends on TDialog; without
            // it the compiler would read the angle bracket as a less-than sign.
            shown->template findChild<QDialogButtonBox*>()->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        runFilterDialog(s_window, m_canvas, dialog);
        // Opens preview mode again, so a further dialog in the same test, and TearDown too, meet
        // the same state as after SetUp.
        vask::StartFilterPreviewMode(m_canvas->mangaCanvas(), nullptr);
    }

    static CWindowHost* s_window;
    WidgetCanvas* m_canvas = nullptr;
};

CWindowHost* FilterDialogTest::s_window = nullptr;

// A Gaussian blur dialog that counts its previews.
class CountingGauss : public DialogFilterGauss
{
public:
    // Counts first and then does the real work, so the dirty flag and the picture behave as in the
    // plain dialog. Being virtual, it also catches the previews that the base class starts itself,
    // such as the one at show; a call from the base constructor would not be counted, as the
    // override is not active then.
    void updatePreview() override
    {
        ++previews;
        DialogFilterGauss::updatePreview();
    }
    int previews = 0;
};

// ---- the frame ----

TEST_F(FilterDialogTest, DragGivesNoPreviewAndAPauseLongerThanTheDelayExactlyOne)
{
    // The dialog lives on the stack and is shown without a modal loop, so the test keeps control
    // between the steps and can send the ticks itself.
    CountingGauss dialog;
    dialog.show();
    EXPECT_EQ(dialog.previews, 1);
    EXPECT_NE(dialog.previewTimerId(), 0);
    // Six changes, 100 apart, take longer together than the delay of 500, yet no tick previews:
    // each change starts the wait anew, and the tick comes right after it with no idle time at
    // all.
    for (int step = 0; step < 6; ++step) {
        g_now += 100;
        dialog.m_slider->setValue(40 + step);
        tick(&dialog);
    }
    EXPECT_EQ(dialog.previews, 1);
    // Exactly 500 since the last change. The comparison is strict, so this tick must still do
    // nothing and the one at 501 must preview.
    g_now += 500;
    tick(&dialog);
    EXPECT_EQ(dialog.previews, 1) << "a rest of exactly the delay is not enough";
    g_now += 1;
    tick(&dialog);
    // The second tick finds the dialog no longer dirty, so the count stays at 2 instead of rising
    // with every tick after the delay.
    tick(&dialog);
    EXPECT_EQ(dialog.previews, 2);
    EXPECT_FALSE(dialog.isDirty());
    // Slider changed and 1000 passed, so a tick of the preview timer would preview now. The
    // foreign id alone is what holds it back, which shows that the dialog compares ids.
    QTimerEvent other(dialog.previewTimerId() + 1000);
    dialog.m_slider->setValue(10);
    g_now += 1000;
    QCoreApplication::sendEvent(&dialog, &other);
    EXPECT_EQ(dialog.previews, 2) << "another timer's tick";
    dialog.hide();
}

// Covers the gate that the frame table lists for this dialog as timerNeedsPreview: while the
// Preview box is unchecked, timer ticks leave a changed value waiting.
TEST_F(FilterDialogTest, UncheckedPreviewWaitsAndRecheckingPreviewsAtOnce)
{
    CountingGauss dialog;
    dialog.show();
    auto* box = dialog.findChild<QCheckBox*>();
    box->click();
    // One preview came from show and one from unchecking the box, since the click runs
    // updatePreview in both directions.
    EXPECT_EQ(dialog.previews, 2);
    dialog.m_slider->setValue(100);
    g_now += 600;
    tick(&dialog);
    EXPECT_EQ(dialog.previews, 2);
    // The change stays marked as pending although 600 is past the delay. Clearing the flag here
    // would lose the change, and checking the box again would have nothing to show.
    EXPECT_TRUE(dialog.isDirty());
    box->click();
    EXPECT_EQ(dialog.previews, 3);
    dialog.hide();
}

TEST_F(FilterDialogTest, FirstOpeningCentredLaterOnesWhereTheLastWasHidden)
{
    {
        DialogFilterGauss first;
        first.show();
        // Moves the first dialog by an uneven offset, so that a second dialog that was merely
        // centred again could not pass by landing on the same spot.
        first.move(first.pos() + QPoint(37, 11));
        first.hide();
    }
    // The place was written when the first dialog was hidden. It is read from the static member
    // after that dialog has been destroyed, so the position cannot come from the old window.
    const QPoint left(DialogFilterGauss::s_place.x, DialogFilterGauss::s_place.y);
    EXPECT_TRUE(DialogFilterGauss::s_place.remembered);
    DialogFilterGauss second;
    second.show();
    EXPECT_EQ(second.pos(), left);
    second.hide();
}

// The same dialog is run twice with opposite answers. Cancel goes first, so its check works on the
// untouched square and the run with OK then starts from the pixels and the undo position of the
// beginning.
TEST_F(FilterDialogTest, CancelLeavesPixelsAndUndoOkPushesOneStepAndLogsItsTime)
{
    const uint32_t edge = pixel(20, 30);
    const int before = undoIndex();
    runAndAnswer(new DialogFilterGauss, false);
    EXPECT_EQ(pixel(20, 30), edge);
    EXPECT_EQ(undoIndex(), before);

    showBenchLog();
    benchLogWindow()->onClear(false); // the window starts with its system report
    runAndAnswer(new DialogFilterGauss, true);
    EXPECT_NE(pixel(20, 30), edge);
    EXPECT_EQ(undoIndex(), before + 1);
    const QString log = benchLogWindow()->logText();
    EXPECT_TRUE(log.startsWith(QStringLiteral("Gaussian Blur: ")) && log.endsWith(QStringLiteral(" [ms]"))) << log.toStdString();
    benchLogWindow()->hide();
}

// The layer's pixels, row by row.
std::vector<uint32_t> layerPixels(vask::CMangaDoc* doc)
{
    // The copy is independent of the layer, so it can be compared after filters have drawn on the
    // layer and put it back. It reads the 32-bit image and needs a document of kind 4; for the 64
    // x 64 canvas it holds 4096 values.
    std::vector<uint32_t> pixels;
    for (int y = 0; y < doc->GetHeight(); ++y)
        for (int x = 0; x < doc->GetWidth(); ++x)
            pixels.push_back(doc->GetLayer(0)->m_image32.GetPixel(x, y).m_v);
    return pixels;
}

// The X server's note that the window was destroyed, as Qt's event filters get it.
void deliverDestroyNotify(QWidget* window)
{
    // Zero-initialised, so the fields that are not set below have defined values when a filter
    // reads them.
    xcb_destroy_notify_event_t event{};
    event.response_type = XCB_DESTROY_NOTIFY;
    // internalWinId() returns the id without creating a native window, while winId() would create
    // one as a side effect. The widget must therefore already have its native window, as a shown
    // dialog does.
    event.event = static_cast<xcb_window_t>(window->internalWinId());
    event.window = event.event;
    long result = 0;
    // The event is handed straight to the native event filters inside this process. Nothing goes
    // to the X server, and the real window still exists afterwards, so what is tested is how the
    // program reacts to the note and not the destruction itself.
    QAbstractEventDispatcher::instance()->filterNativeEvent(QByteArrayLiteral("xcb_generic_event_t"), &event, &result);
}

// Crosses nine dialogs with five ways of closing, 45 runs in all on the same document. A run that
// left a trace would also fail the checks of the later ones, so the first failure names the guilty
// pair.
TEST_F(FilterDialogTest, EveryWayOfClosingADialogCancelsItsFilter)
{
    using TMake = std::function<DialogFilterFrame*()>;
    // The table holds factories and not dialogs, because each run uses up a dialog of its own. The
    // lambdas return pointers to different classes, which std::function converts to the common
    // base.
    const struct {
        const char* name;
        TMake make;
    } dialogs[] = {
        {"gauss", [] { return new DialogFilterGauss; }},
        {"mosaic", [] { return new DialogFilterMosaic; }},
        {"poster", [] { return new DialogFilterPoster; }},
        {"lens", [] { return new DialogFilterLensBlur; }},
        {"noise", [] { return new DialogFilterNoise; }},
        {"pattern", [] { return new DialogFilterWagara; }},
        {"focus lines", [] { return new DialogFilterLineConcent; }},
        {"parallel lines", [] { return new DialogFilterLineRyusen; }},
        {"urchin", [] { return new DialogFilterLineUrchin; }},
    };
    using TClose = std::function<void(DialogFilterFrame*)>;
    const struct {
        const char* name;
        TClose close;
    } routes[] = {
        {"cancel", [](DialogFilterFrame* d) { d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click(); }},
        {"escape", [](DialogFilterFrame* d) {
             // Sent to the dialog itself and not to the widget with the focus, so the key arrives
             // whichever control has the focus; QDialog answers Escape with reject().
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QCoreApplication::sendEvent(d, &press);
         }},
        {"close", [](DialogFilterFrame* d) { d->close(); }},
        {"hide", [](DialogFilterFrame* d) { d->hide(); }},
        {"destroyed by another program", deliverDestroyNotify},
    };
    const std::vector<uint32_t> before = layerPixels(doc());
    const int steps = undoIndex();
    for (const auto& d : dialogs) {
        for (const auto& r : routes) {
            DialogFilterFrame* dialog = d.make();
            // The closure below takes its own copy of the route, so it does not depend on the loop
            // variable while the modal loop runs.
            const TClose close = r.close;
            answerModal<DialogFilterFrame>([close](DialogFilterFrame* shown) {
                // Forces a preview first, so that there is something to take back in the dialogs
                // that draw nothing at show. Without it the pixel comparison below could pass for
                // a route that forgets to cancel.
                shown->updatePreview();
                close(shown);
            });
            // A dialog still up after the route fails the case instead of hanging the test.
            QPointer<DialogFilterFrame> watched(dialog);
            // QPointer turns null when the dialog is deleted. That test has to come first: the
            // timer may fire long after its run, even after the test has ended, and then it must
            // return before reading d and r, which are captured by reference.
            QTimer::singleShot(3000, [watched, &d, &r] {
                if (watched == nullptr || !watched->isVisible())
                    return;
                ADD_FAILURE() << d.name << " stayed up after " << r.name;
                // Ends the modal loop, so that the remaining combinations still run after a
                // failure.
                watched->reject();
            });
            runFilterDialog(s_window, m_canvas, dialog);
            vask::StartFilterPreviewMode(m_canvas->mangaCanvas(), nullptr);
            // Compared inside EXPECT_TRUE, so a failure prints the names of the dialog and the
            // route instead of the contents of two long vectors.
            EXPECT_TRUE(layerPixels(doc()) == before) << d.name << " / " << r.name;
            EXPECT_EQ(undoIndex(), steps) << d.name << " / " << r.name;
        }
    }
    // Checked once after all the runs: a preview that was taken back must not leave the document
    // marked as changed either.
    EXPECT_FALSE(doc()->IsModified());
}

// ---- Gaussian blur ----

TEST_F(FilterDialogTest, GaussSliderMapsTheRadiusAndIsRemembered)
{
    auto* dialog = new DialogFilterGauss;
    // Up to position 80 the radius rises in a straight line from 0.5 to 10, which is 0.11875 per
    // step: 0.5 + 29 * 0.11875 = 3.94375, shown as 3.94.
    EXPECT_EQ(dialog->m_slider->value(), 29);
    EXPECT_EQ(dialog->m_label->text(), QStringLiteral("3.94"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Gaussian Blur"));
    EXPECT_EQ(dialog->sizeHint().height(), 1);
    // The ends of the scale and two points between. Below 10 the label shows two decimals, from 10
    // on whole numbers. The upper part climbs much faster: 80 stands for 10, 170 for 150 and 200
    // for 500.
    const std::pair<int, QString> ends[] = {{0, "0.50"}, {80, "10"}, {200, "500"}, {170, "150"}};
    for (const auto& end : ends) {
        dialog->m_slider->setValue(end.first);
        EXPECT_EQ(dialog->m_label->text(), end.second) << end.first;
    }
    // The run is cancelled, yet the position must survive: the slider is remembered however the
    // dialog ends.
    dialog->m_slider->setValue(120);
    runAndAnswer(dialog, false);
    DialogFilterGauss again;
    EXPECT_EQ(again.m_slider->value(), 120);
}

// ---- colour adjustment ----

TEST_F(FilterDialogTest, BrightnessLabelsAreSignedAndNothingPreviewsAtShow)
{
    DialogFilterBright dialog;
    dialog.show();
    EXPECT_FALSE(dialog.isDirty());
    dialog.m_bright->setValue(25);
    EXPECT_EQ(dialog.m_brightLabel->text(), QStringLiteral("+25"));
    dialog.m_contrast->setValue(-40);
    EXPECT_EQ(dialog.m_contrastLabel->text(), QStringLiteral("-40"));
    // One more than this dialog's idle delay of 50, so the tick is due. The dirty flag being
    // cleared shows that the preview ran; show itself had left nothing pending.
    g_now += 51;
    tick(&dialog);
    EXPECT_FALSE(dialog.isDirty());
    dialog.hide();
}

// The sliders start at 0 for the hue and at 100 for a neutral saturation, so the results are
// shifted: a hue of -90 becomes 270 on the circle of 360, and a saturation of 150 is shown as +50
// and handed on both as 0.5, which is (150 - 100) / 100, and as the raw 150.
TEST_F(FilterDialogTest, HueValuesFollowTheColourSpaceAndTheSpaceIsRemembered)
{
    {
        DialogFilterHue dialog;
        dialog.m_hue->setValue(-90);
        dialog.m_saturation->setValue(150);
        EXPECT_EQ(dialog.m_saturationLabel->text(), QStringLiteral("+50"));
        const THueValues v = dialog.values();
        EXPECT_EQ(v.hue, 270);
        EXPECT_FLOAT_EQ(v.saturationF, 0.5f);
        EXPECT_EQ(v.saturation, 150);
        EXPECT_FLOAT_EQ(v.brightnessF, 0.0f);
        dialog.m_space->setCurrentIndex(2);
        // QComboBox sends activated only for a choice made by the user, not for setCurrentIndex(),
        // so the test sends it itself to have the choice stored.
        Q_EMIT dialog.m_space->activated(2);
    }
    DialogFilterHue again;
    EXPECT_EQ(again.m_space->currentText(), QStringLiteral("HSV"));
    // Only the colour space is carried over; the hue set to -90 in the first dialog is back at 0.
    EXPECT_EQ(again.m_hue->value(), 0);
}

// One slider stands for two opposite amounts, and its sign picks the one that is filled. Row 1 at
// -60 gives magenta 60 and green 0, row 0 at +30 gives red 30 and cyan 0; an amount is never
// handed on as a negative number.
TEST_F(FilterDialogTest, BalanceRowsSplitIntoSixAmountsAndResetClearsThem)
{
    DialogFilterColorBalance dialog;
    dialog.m_sliders[1]->setValue(-60);
    dialog.m_sliders[0]->setValue(30);
    vask::TColorBalanceParam a = dialog.amounts();
    EXPECT_EQ(a.m_magenta, 60);
    EXPECT_EQ(a.m_green, 0);
    EXPECT_EQ(a.m_red, 30);
    EXPECT_EQ(a.m_cyan, 0);
    EXPECT_EQ(dialog.m_labels[1]->text(), QStringLiteral("-60"));
    dialog.onReset(false);
    a = dialog.amounts();
    EXPECT_EQ(a.m_magenta + a.m_red, 0);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Color Balance"));
}

// ---- chromatic aberration ----

TEST_F(FilterDialogTest, ChromaticShiftsStartAtFiveZeroZeroPushesNothingAndAreRemembered)
{
    {
        DialogFilterChromaticAbe dialog;
        EXPECT_EQ(dialog.m_x->value(), 5);
        EXPECT_EQ(dialog.m_y->value(), 0);
    }
    const int before = undoIndex();
    auto* zero = new DialogFilterChromaticAbe;
    // The vertical shift is already 0, so clearing the horizontal one leaves nothing to move. OK
    // must then record no undo step, or the user would have to undo a change that cannot be seen.
    zero->m_x->setValue(0);
    runAndAnswer(zero, true);
    EXPECT_EQ(undoIndex(), before);
    auto* cancelled = new DialogFilterChromaticAbe;
    // Cancelled on purpose: the last value has to be kept even when the filter was not applied.
    cancelled->m_x->setValue(-20);
    runAndAnswer(cancelled, false);
    DialogFilterChromaticAbe again;
    EXPECT_EQ(again.m_x->value(), -20);
}

// ---- single-value dialogs ----

class CountingPoster : public DialogFilterPoster
{
public:
    void updatePreview() override
    {
        ++previews;
        DialogFilterPoster::updatePreview();
    }
    int previews = 0;
};

// The two dialogs keep their value at different moments. Mosaic stores its size when it is hidden,
// which the cancelled run causes; posterization stores with every step, so s_steps is already 6
// while the dialog still exists and has never been shown.
TEST_F(FilterDialogTest, MosaicSizeIsRememberedAtHideAndPosterPreviewsEveryStep)
{
    auto* mosaic = new DialogFilterMosaic;
    EXPECT_EQ(mosaic->m_spin->value(), 16);
    EXPECT_TRUE(mosaic->m_wholeCell);
    mosaic->m_spin->setValue(40);
    runAndAnswer(mosaic, false);
    DialogFilterMosaic again;
    EXPECT_EQ(again.m_spin->value(), 40);

    CountingPoster poster;
    EXPECT_EQ(poster.m_spin->value(), 4);
    EXPECT_EQ(poster.previews, 0);
    // Two steps from the start value 4 give 6 and two previews at once. This dialog has no timer
    // period, so there is no idle delay to wait for.
    poster.m_spin->stepUp();
    poster.m_spin->stepUp();
    EXPECT_EQ(poster.previews, 2);
    EXPECT_EQ(DialogFilterPoster::s_steps, 6);
}

TEST_F(FilterDialogTest, SwirlLabelFollowsTheSliderAndOkSwirlsByItsAngle)
{
    auto* swirl = new DialogFilterSwirl;
    EXPECT_EQ(swirl->m_label->text(), QStringLiteral("0 deg"));
    swirl->m_slider->setSliderPosition(90);
    // QAbstractSlider sends sliderMoved from setSliderPosition() only while the handle is held
    // down, so the test sends the signal a drag would have caused.
    Q_EMIT swirl->m_slider->sliderMoved(90);
    EXPECT_EQ(swirl->m_label->text(), QStringLiteral("90 deg"));
    // The slider works in degrees and the filter in radians: 90 becomes half of pi.
    EXPECT_DOUBLE_EQ(swirl->angle(), M_PI / 2);
    const int before = undoIndex();
    runAndAnswer(swirl, true);
    EXPECT_EQ(undoIndex(), before + 1);
}

// OK in this dialog must leave both the undo list and the pixels alone. The edge pixel is checked
// as well as the index, because a change without an undo step could not be taken back.
TEST_F(FilterDialogTest, WaveOkChangesNothing)
{
    const uint32_t edge = pixel(20, 30);
    const int before = undoIndex();
    auto* wave = new DialogFilterWave;
    EXPECT_EQ(wave->windowTitle(), QStringLiteral("Wave"));
    runAndAnswer(wave, true);
    EXPECT_EQ(undoIndex(), before);
    EXPECT_EQ(pixel(20, 30), edge);
}

// ---- noise and unsharp mask ----

TEST_F(FilterDialogTest, NoiseStrengthIsRememberedButTheTypeStartsAtColor)
{
    {
        DialogFilterNoise dialog;
        EXPECT_EQ(dialog.m_label->text(), QStringLiteral("50"));
        EXPECT_EQ(dialog.m_type->currentText(), QStringLiteral("Color"));
        dialog.m_slider->setValue(1);
        // The strength is the slider value divided by 255, so the lowest tested position gives
        // 1/255 and the top gives exactly 1.
        EXPECT_DOUBLE_EQ(dialog.strength(), 1.0 / 255);
        dialog.m_slider->setValue(255);
        EXPECT_DOUBLE_EQ(dialog.strength(), 1.0);
        dialog.m_type->setCurrentIndex(1);
    }
    DialogFilterNoise again;
    EXPECT_EQ(again.m_slider->value(), 255);
    // The second type was chosen in the first dialog, but the new one opens with the first again,
    // while its slider still stands at 255.
    EXPECT_EQ(again.m_type->currentIndex(), 0);
}

// The scale starts like that of the Gaussian blur but ends lower: position 4 gives 0.5 + 4 *
// 0.11875 = 0.975, position 80 gives 10, and position 200 gives 300 where the blur has 500.
TEST_F(FilterDialogTest, UnsharpRadiusMapsAndBothSlidersAreRemembered)
{
    auto* dialog = new DialogFilterUnsharpMask;
    EXPECT_EQ(dialog->m_radius->value(), 4);
    EXPECT_NEAR(dialog->radius(), 0.975, 1e-9);
    EXPECT_EQ(dialog->m_amountLabel->text(), QStringLiteral("100 %"));
    dialog->m_radius->setValue(80);
    EXPECT_EQ(dialog->m_radiusLabel->text(), QStringLiteral("10"));
    dialog->m_radius->setValue(200);
    EXPECT_DOUBLE_EQ(dialog->radius(), 300);
    dialog->m_radius->setValue(60);
    dialog->m_amount->setValue(150);
    runAndAnswer(dialog, false);
    DialogFilterUnsharpMask again;
    EXPECT_EQ(again.m_radius->value(), 60);
    EXPECT_EQ(again.amount(), 150);
}

// ---- channel operation ----

TEST_F(FilterDialogTest, ChannelPresetsFillTheSourcesAndAreRemembered)
{
    auto* first = new DialogFilterChannelOp;
    QStringList shown;
    // The boxes stand in the order alpha, red, green, blue. Joining their texts checks all of the
    // sources in one comparison.
    for (QComboBox* combo : first->m_sources)
        shown << combo->currentText();
    EXPECT_EQ(shown.join(','), QStringLiteral("A,R,G,B"));
    first->m_preset->setCurrentIndex(1);
    runAndAnswer(first, false);
    {
        DialogFilterChannelOp again;
        shown.clear();
        for (QComboBox* combo : again.m_sources)
            shown << combo->currentText();
        EXPECT_EQ(shown.join(','), QStringLiteral("255,R,0,0"));
        // The sources are kept, but not the preset that filled them, so the new dialog shows the
        // neutral entry although its sources are still those of preset 1.
        EXPECT_EQ(again.m_preset->currentText(), QStringLiteral("---"));
        // Resetting also clears what is remembered; the next dialog shows this by opening with A
        // as its first source.
        again.onReset(false);
    }
    auto* lines = new DialogFilterChannelOp;
    EXPECT_EQ(lines->m_sources[0]->currentText(), QStringLiteral("A"));
    lines->m_preset->setCurrentIndex(4);
    runAndAnswer(lines, true);
    // (32 + 64 + 128) / 3 = 74: alpha 255 - 74 over black.
    EXPECT_EQ(pixel(30, 30), 0xb5000000u);
}

// ---- layer alignment ----

TEST_F(FilterDialogTest, AlignChoicesCentreDisablesTheBaseAndCancelMovesNothing)
{
    {
        DialogFilterAlign dialog;
        EXPECT_EQ(dialog.m_position->currentText(), QStringLiteral("Align Vertically (Left End)"));
        EXPECT_EQ(dialog.m_base->currentText(), QStringLiteral("Align with the edges of an image"));
        EXPECT_EQ(dialog.m_reference->currentText(), QStringLiteral("Based on a range of selected layers"));
        EXPECT_TRUE(dialog.m_base->isEnabled());
        // The base is set to 1 before the centre position disables its box. base() must still give
        // 1 after that, so the choice is not lost while it has no effect.
        dialog.m_base->setCurrentIndex(1);
        dialog.m_position->setCurrentIndex(4);
        EXPECT_FALSE(dialog.m_base->isEnabled());
        EXPECT_EQ(dialog.base(), 1);
        // Leaves the choices that the runs below open with: the first position and base, and the
        // second reference. Those runs just accept or reject the dialog, so they depend on these
        // three lines.
        dialog.m_position->setCurrentIndex(0);
        dialog.m_base->setCurrentIndex(0);
        dialog.m_reference->setCurrentIndex(1);
    }
    // The alignment is run outside filter preview mode. The mode is opened again at the end, so
    // that TearDown finds it as in the other tests.
    vask::EndFilterPreview(m_canvas->mangaCanvas());
    const int before = undoIndex();
    answerModal<DialogFilterAlign>([](DialogFilterAlign* shown) { shown->reject(); });
    runLayerAlign(s_window, m_canvas);
    EXPECT_EQ(undoIndex(), before);
    EXPECT_EQ(pixel(20, 30), 0xff204080u);

    // No selection: the left edge of the canvas.
    answerModal<DialogFilterAlign>([](DialogFilterAlign* shown) { shown->accept(); });
    runLayerAlign(s_window, m_canvas);
    EXPECT_EQ(undoIndex(), before + 1);
    vask::StartFilterPreviewMode(m_canvas->mangaCanvas(), nullptr);
}

// A text far wider than the page whose edges are too wide to draw the part
// the aligned place would show stays where it was, unrecorded, and is named.
TEST_F(FilterDialogTest, AnAlignmentATextCannotBeDrawnAtIsToldAndRecordsNothing)
{
    // The text has to be wider than the page by a known measure, so the test uses the pinned fonts
    // and not whatever the machine has installed.
    ASSERT_TRUE(vask::LoadPinnedFonts());
    vask::EndFilterPreview(m_canvas->mangaCanvas());
    vask::AddCurrentLayer(*doc(), 8);
    vask::CMangaLayer* text = doc()->GetLayer(doc()->GetCurrentIndex());
    text->SetName(u"wide");
    vask::AddLongLines(text->GetText().GetTextObject(), vask::kLongLineRepeats);
    ASSERT_TRUE(text->RenderText());
    ASSERT_TRUE(text->GetText().m_partial);
    // Set only after the first render. At this point the text has a drawn part and an offset that
    // must survive, and the alignment is the first step that has to draw with these edges.
    text->GetText().GetTextObject().m_edgePixel[0] = 5000;
    text->GetText().GetTextObject().m_edgePixel[1] = 5000;
    const int before = undoIndex();
    const int32_t ofsX = text->GetText().GetOfsX();
    // Must exist before the alignment runs: it answers the message boxes, which would otherwise
    // wait for a click, and collects their texts.
    MessageBoxesAnswered boxes;
    // The right end of the canvas.
    answerModal<DialogFilterAlign>([](DialogFilterAlign* shown) {
        shown->m_position->setCurrentIndex(2);
        shown->m_reference->setCurrentIndex(1);
        shown->accept();
    });
    runLayerAlign(s_window, m_canvas);
    // One box with the message, an empty line and the names of the layers that could not be moved.
    // Each name is followed by a comma and a blank, so the list ends with them even for a single
    // layer.
    EXPECT_EQ(QStringList{textFile(36) + QStringLiteral("\n\nwide, ")}, boxes.m_texts);
    EXPECT_EQ(undoIndex(), before);
    EXPECT_EQ(ofsX, text->GetText().GetOfsX());
    vask::StartFilterPreviewMode(m_canvas->mangaCanvas(), nullptr);
}

// ---- lens blur ----

TEST_F(FilterDialogTest, LensBlurStartsAtTwentySixAndBrightnessAlwaysAtTwo)
{
    // The brightness slider counts hundredths, so 350 is shown as 3.50. Both sliders are changed
    // before the cancel, but the next dialog takes over the radius alone and starts at 2.00 again.
    auto* first = new DialogFilterLensBlur;
    EXPECT_EQ(first->m_radius->value(), 26);
    EXPECT_EQ(first->m_brightnessLabel->text(), QStringLiteral("2.00"));
    first->m_brightness->setValue(350);
    EXPECT_EQ(first->m_brightnessLabel->text(), QStringLiteral("3.50"));
    first->m_radius->setValue(10);
    runAndAnswer(first, false);
    DialogFilterLensBlur again;
    EXPECT_EQ(again.m_radius->value(), 10);
    EXPECT_EQ(again.m_brightnessLabel->text(), QStringLiteral("2.00"));
}

// Unlike the other previews, this one is spread over timer ticks: after show the dialog is still
// dirty and reports that it is running. The same dialog object is then hidden and run again for
// the OK part.
TEST_F(FilterDialogTest, LensBlurPreviewFillsInByStepsAndOkBlursTheLayer)
{
    auto* dialog = new DialogFilterLensBlur;
    dialog->m_radius->setValue(0);
    dialog->show();
    EXPECT_TRUE(dialog->isDirty());
    // The limit of 200 ticks turns a preview that never finishes into a failed check below instead
    // of an endless loop.
    for (int i = 0; i < 200 && dialog->isRunning(); ++i)
        tick(dialog);
    EXPECT_FALSE(dialog->isRunning());
    dialog->hide();
    const uint32_t edge = pixel(20, 30);
    const int before = undoIndex();
    runAndAnswer(dialog, true);
    EXPECT_NE(pixel(20, 30), edge);
    EXPECT_EQ(undoIndex(), before + 1);
}

TEST_F(FilterDialogTest, LensBlurOnAnEightBitLayerPushesNothingButLogsItsTime)
{
    // Preview mode is closed around the reset, because its entries belong to the layers of the old
    // document. Kind 2 is the 8-bit layer that the filter does not work on.
    vask::EndFilterPreview(m_canvas->mangaCanvas());
    m_canvas->mangaCanvas()->ResetDocument(64, 64, 2, 600);
    vask::StartFilterPreviewMode(m_canvas->mangaCanvas(), nullptr);
    const int before = undoIndex();
    showBenchLog();
    runAndAnswer(new DialogFilterLensBlur, true);
    EXPECT_EQ(undoIndex(), before);
    // The entry is written even though nothing was applied, so a time in the log is no sign that
    // the layer was changed.
    EXPECT_TRUE(benchLogWindow()->logText().contains(QStringLiteral("LensBlur: ")));
    benchLogWindow()->hide();
}

// ---- levels and line extraction ----

TEST(LevelGammaTest, MidpointGivesGammaOneNearTheCentreElseAsItsShare)
{
    // The expected values fit a midpoint scaled to 0 to 255: below 128 its share of 128 (64 gives
    // 0.5), above it 1 + (m - 128) / 32 (192 gives 3, 255 gives 4.96875). From 127 to 129 the
    // result is held at exactly 1, where the formulas would give 0.992 or 1.031. With white at
    // 200.175, a midpoint of 100 scales to about 127.4 and counts as centred.
    const struct {
        double black, middle, white, gamma;
    } cases[] = {
        {0, 128, 255, 1.0}, {0, 127, 255, 1.0}, {0, 129, 255, 1.0}, {0, 64, 255, 0.5},
        {0, 192, 255, 3.0}, {0, 100, 200.175, 1.0}, {50, 50, 255, 0.0}, {0, 255, 255, 4.96875},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(levelGamma(c.black, c.middle, c.white), c.gamma) << c.middle;
}

// The constructor argument picks one of two dialogs: 0 for levels, 1 for line extraction. The
// inputs and outputs are handed on as shares of 255, so an untouched dialog gives 0, 128/255 and
// 1.
TEST_F(FilterDialogTest, LevelsStartUntouchedAndLineExtractionHasNoOutputRow)
{
    DialogFilterLevel levels(0);
    EXPECT_EQ(levels.windowTitle(), QStringLiteral("Levels"));
    const vask::TLevelParam p = levels.levelParam();
    EXPECT_DOUBLE_EQ(p.m_inputBlack, 0);
    EXPECT_DOUBLE_EQ(p.m_inputMid, 128.0 / 255);
    EXPECT_DOUBLE_EQ(p.m_inputWhite, 1);
    EXPECT_DOUBLE_EQ(p.m_outputBlack, 0);
    EXPECT_DOUBLE_EQ(p.m_outputWhite, 1);
    EXPECT_DOUBLE_EQ(p.m_gamma, 1);
    EXPECT_EQ(levels.findChild<QCheckBox*>(), nullptr);
    EXPECT_EQ(levels.frameValues().period, 0);

    DialogFilterLevel extract(1);
    // The first dialog still exists here, so s_dialog must point to the one made last.
    EXPECT_EQ(DialogFilterLevel::s_dialog, &extract);
    EXPECT_EQ(extract.windowTitle(), QStringLiteral("Extracting Lines"));
    // A child counts as visible only while its window is shown, so the two visibility checks need
    // the dialog on screen. The hidden output row still has to deliver its neutral value of 1.
    extract.show();
    EXPECT_FALSE(extract.m_output->isVisible());
    EXPECT_TRUE(extract.m_input->isVisible());
    EXPECT_DOUBLE_EQ(extract.levelParam().m_outputWhite, 1);
    extract.hide();
}

TEST_F(FilterDialogTest, DraggingTheWhitePointRecentresTheMidpointVeilsAndPreviews)
{
    DialogFilterLevel dialog(0);
    dialog.show();
    WidgetLevelTrackbar* input = dialog.m_input;
    // The width of the track as the model sees it, which may differ from the widget's. Positions
    // are calculated from it, so the test does not depend on the size the layout gives the widget.
    const int width = input->m_model.Geometry().w;
    const int y = input->height() / 2;
    auto mouse = [&](QEvent::Type type, int x) {
        QMouseEvent event(type, QPointF(x, y), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(input, &event);
    };
    const vask::CImageView& chart = dialog.m_histogram->m_image;
    // The pixel column of histogram bin 250, moved one to the right to lie inside the bin. It is
    // read in the top row, where the empty bin shows the plain background, so a change there comes
    // from the veil alone.
    const int column = chart.GetWidth() * 250 / 256 + 1;
    const uint32_t unveiled = chart.GetPixel(column, 0).m_v;
    const uint32_t before = pixel(30, 30);
    // The white handle stands at 255 on an untouched dialog, so pressing at the last pixel of the
    // track takes hold of it.
    mouse(QEvent::MouseButtonPress, width - 1);
    // The first pixel at or beyond the value 200. Pixels and values do not match one to one, hence
    // the tolerance of 1.3 below.
    const int x200 = static_cast<int>(std::ceil(200.0 * width / 255));
    mouse(QEvent::MouseMove, x200);
    mouse(QEvent::MouseButtonRelease, x200);
    const double white = input->m_model.GetValue(2);
    EXPECT_NEAR(white, 200, 1.3);
    // Black is at 0, so the midpoint moves to half of the new white value. This keeps the gamma at
    // 1; a midpoint left at 128 of 200 would brighten or darken the picture as a side effect of
    // the drag.
    EXPECT_DOUBLE_EQ(input->m_model.GetValue(1), white / 2);
    EXPECT_DOUBLE_EQ(dialog.levelParam().m_gamma, 1.0);
    EXPECT_EQ(unveiled, 0xFF404040u) << "a colour layer's chart, no bar in bin 250";
    EXPECT_NE(chart.GetPixel(column, 0).m_v, unveiled) << "bin 250 lies above the white point";
    EXPECT_EQ(pixel(30, 30), before) << "the preview leaves the layer";
    dialog.hide();
}

// ---- motion blur ----

TEST(MotionBlurDistanceTest, ScaledDistancesAreTruncatedAndAtLeastOne)
{
    // 3 * 0.25 = 0.75 would be cut to 0, which blurs nothing, so it is lifted to 1, while 7 * 0.5
    // = 3.5 is cut to 3. The thumbnail scales by its side over the layer's: 10 * 150 / 64 = 23.4
    // gives 23, and 30 * 100 / 4000 = 0.75 gives 1 again.
    EXPECT_EQ(previewBlurDistance(3, 0.25), 1);
    EXPECT_EQ(previewBlurDistance(7, 0.5), 3);
    EXPECT_EQ(previewBlurDistance(300, 1.0), 300);
    EXPECT_EQ(thumbBlurDistance(30, 100, 4000), 1);
    EXPECT_EQ(thumbBlurDistance(10, 150, 64), 23);
}

class CountingMotionBlur : public DialogFilterMotionBlur
{
public:
    void updatePreview() override
    {
        ++previews;
        DialogFilterMotionBlur::updatePreview();
    }
    int previews = 0;
};

// Delivers the event directly, so the real pointer does not matter and the point may lie outside
// the widget, which the clamping test uses. The left button counts as held in all of these events,
// a plain move and a release included.
void mouseAt(QWidget* widget, QEvent::Type type, int x, int y)
{
    QMouseEvent event(type, QPointF(x, y), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

TEST_F(FilterDialogTest, MotionBlurStartsAtTenPointingRightAndRemembersOnlyTheDistance)
{
    {
        CountingMotionBlur dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Motion Blur"));
        EXPECT_EQ(dialog.m_label->text(), QStringLiteral("10"));
        EXPECT_DOUBLE_EQ(dialog.angle(), 0);
        EXPECT_FALSE(dialog.findChild<QCheckBox*>()->isChecked());
        dialog.show();
        EXPECT_EQ(dialog.previews, 1);
        // Together with the next change this shows the range: 1 is lifted to 3, and 1000 is held
        // at 300.
        dialog.m_slider->setValue(1);
        EXPECT_EQ(dialog.distance(), 3);
        dialog.m_slider->setValue(1000);
        EXPECT_EQ(dialog.m_label->text(), QStringLiteral("300"));
        dialog.m_slider->setValue(40);
        // Plays a step by keyboard, which changes the value without a release of the handle. The
        // release is what starts a preview in this dialog, hence the unchanged count.
        dialog.m_slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(dialog.m_label->text(), QStringLiteral("41"));
        EXPECT_EQ(dialog.previews, 1) << "keyboard steps update the number only";

        WidgetImageDir* dir = dialog.m_dir;
        const int centre = dir->sizeHint().width() / 2;
        // Ten to the left and thirty below the centre. Angles start at the right and grow
        // clockwise, since y points down, so this lies between straight down (pi / 2) and left
        // (pi).
        mouseAt(dir, QEvent::MouseButtonPress, centre - 10, centre + 30);
        EXPECT_GT(dir->angle(), M_PI / 2);
        EXPECT_LT(dir->angle(), M_PI);
        // At the centre itself there is no direction to take; the angle falls back to 0, pointing
        // right.
        mouseAt(dir, QEvent::MouseMove, centre, centre);
        EXPECT_DOUBLE_EQ(dir->angle(), 0);
        EXPECT_EQ(dialog.previews, 1) << "a drag previews at its release";
        mouseAt(dir, QEvent::MouseButtonRelease, centre, centre);
        EXPECT_EQ(dialog.previews, 2);
        dialog.hide();
    }
    DialogFilterMotionBlur again;
    EXPECT_EQ(again.distance(), 41);
    EXPECT_DOUBLE_EQ(again.angle(), 0);
}

// Built from the default values, so the blur runs sideways only. The four sampled points are a
// corner, the middle of the square, and places just outside its left and upper edges.
TEST_F(FilterDialogTest, MotionBlurThumbnailShowsTheLayerBlurredOverWhite)
{
    DialogFilterMotionBlur dialog;
    dialog.m_thumb->render();
    const QImage& thumb = dialog.m_thumb->image();
    ASSERT_EQ(thumb.size(), QSize(vask::ScaleUI(150), vask::ScaleUI(150)));
    const int side = thumb.width();
    EXPECT_EQ(thumb.pixel(2, 2), 0xFFFFFFFFu);
    const QRgb inside = thumb.pixel(side / 2, side / 2);
    // Column 20 of the 64 wide layer, scaled to the thumbnail and moved two pixels out. At a side
    // of 150 this is column 44, next to the square's edge near 46.9 and well within the scaled
    // blur distance of 23.
    const QRgb beside = thumb.pixel(side * 20 / 64 - 2, side / 2);
    EXPECT_NE(beside, 0xFFFFFFFFu) << "the square's colour blurred sideways";
    EXPECT_NE(beside, inside);
    EXPECT_EQ(thumb.pixel(side / 2, side * 20 / 64 - 3), 0xFFFFFFFFu) << "not upwards";
}

TEST_F(FilterDialogTest, MotionBlurOkPushesOneUnnamedStepOnColourAndGreyLayersNoneOnSixtyFourBits)
{
    const struct {
        int kind;
        int steps;
    } cases[] = {{4, 1}, {2, 1}, {5, 0}};
    for (const auto& c : cases) {
        vask::EndFilterPreview(m_canvas->mangaCanvas());
        m_canvas->mangaCanvas()->ResetDocument(64, 64, c.kind, 600);
        vask::StartFilterPreviewMode(m_canvas->mangaCanvas(), nullptr);
        const int before = undoIndex();
        runAndAnswer(new DialogFilterMotionBlur, true);
        EXPECT_EQ(undoIndex(), before + c.steps) << c.kind;
        if (c.steps != 0) {
            // The index stands behind the newest step, so the record just pushed is at m_index -
            // 1. It is read only where a step is expected; on the 64-bit kind the last record
            // would be an older one, or none at all.
            vask::CMangaUndo* undo = m_canvas->mangaCanvas()->GetHolder()->GetUndo();
            EXPECT_EQ(undo->GetRecord(undo->m_index - 1)->caption, "") << c.kind;
        }
    }
}

// ---- tone curve ----

class CountingToneCurve : public DialogFilterToneCurve
{
public:
    void updatePreview() override
    {
        ++previews;
        DialogFilterToneCurve::updatePreview();
    }
    int previews = 0;
};

TEST_F(FilterDialogTest, ToneCurveStartsStraightEditsPreviewAtReleaseAndResetRestoresAll)
{
    CountingToneCurve dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tone Curve"));
    EXPECT_EQ(dialog.m_channel->currentText(), QStringLiteral("RGB"));
    dialog.show();
    EXPECT_EQ(dialog.previews, 1);
    EXPECT_TRUE(dialog.m_channel->isEnabled());
    // The tables map an input value to an output value, so for a straight curve an entry equals
    // its own index.
    const std::vector<std::vector<double>> identity = dialog.buildTables();
    EXPECT_DOUBLE_EQ(identity[0][40000], 40000);
    EXPECT_DOUBLE_EQ(identity[3][1234], 1234);

    WidgetToneCurve* curve = dialog.m_curve;
    const int side = curve->width();
    // The choice of a user is played in two parts: setCurrentIndex() changes the box, and the slot
    // is then called by hand, as a change made by the program does not count as a user's choice.
    dialog.m_channel->setCurrentIndex(1);
    dialog.onComboSelect(1);
    // Pressing on the diagonal adds a point between the two end points, which makes three, and the
    // drag lifts it off the line. The edit belongs to channel 1 alone, so the curve of channel 0
    // must stay straight.
    mouseAt(curve, QEvent::MouseButtonPress, side / 2, side / 2 - 1);
    mouseAt(curve, QEvent::MouseMove, side / 2, side / 4);
    EXPECT_EQ(dialog.previews, 1) << "a drag redraws only the editor";
    mouseAt(curve, QEvent::MouseButtonRelease, side / 2, side / 4);
    EXPECT_EQ(dialog.previews, 2);
    EXPECT_EQ(curve->m_editor.m_curves[1].GetPoints().size(), 3u);
    EXPECT_TRUE(curve->m_editor.m_curves[0].IsIdentity());

    dialog.m_channel->setCurrentIndex(0);
    dialog.onComboSelect(0);
    // Back on RGB, a mere move over the editor discards the separate edit of channel 1. That is
    // the behaviour to keep, although no button action or preview goes with it.
    mouseAt(curve, QEvent::MouseMove, 3, 3);
    EXPECT_TRUE(curve->m_editor.m_curves[1].IsIdentity()) << "hovering with RGB brings R level with it";

    // A press and release without a move still counts as an edit and previews once, although the
    // new point lies on the straight line.
    mouseAt(curve, QEvent::MouseButtonPress, side / 2, side / 2 - 1);
    mouseAt(curve, QEvent::MouseButtonRelease, side / 2, side / 2 - 1);
    dialog.m_channel->setCurrentIndex(2);
    dialog.onComboSelect(2);
    dialog.onReset(false);
    EXPECT_EQ(dialog.m_channel->currentIndex(), 0);
    for (const vask::CToneCurve& c : curve->m_editor.m_curves)
        EXPECT_TRUE(c.IsIdentity());
    // One preview from show, one from each of the two releases and one from the reset. Choosing a
    // channel adds none.
    EXPECT_EQ(dialog.previews, 4);
    dialog.hide();
}

TEST_F(FilterDialogTest, ToneCurveOkPushesOneUnnamedStepAndGreyLayersDisableTheChannels)
{
    const int before = undoIndex();
    auto* dialog = new DialogFilterToneCurve;
    // The two end points swap their heights, so the curve falls and turns v into 255 - v: 0x20
    // becomes 0xDF, 0x40 becomes 0xBF and 0x80 becomes 0x7F. The mask in the check below leaves
    // the alpha out.
    dialog->m_curve->m_editor.m_curves[0].SetPoint(0, 1, 0);
    dialog->m_curve->m_editor.m_curves[0].SetPoint(1, 0, 1);
    runAndAnswer(dialog, true);
    EXPECT_EQ(undoIndex(), before + 1);
    vask::CMangaUndo* undo = m_canvas->mangaCanvas()->GetHolder()->GetUndo();
    EXPECT_EQ(undo->GetRecord(undo->m_index - 1)->caption, "");
    EXPECT_EQ(pixel(30, 30) & 0xFFFFFFu, 0xDFBF7Fu) << "inverted";

    vask::EndFilterPreview(m_canvas->mangaCanvas());
    m_canvas->mangaCanvas()->ResetDocument(64, 64, 2, 600);
    vask::StartFilterPreviewMode(m_canvas->mangaCanvas(), nullptr);
    // Built only after the document has changed to the grey kind, since the state of the channel
    // box follows the current layer.
    DialogFilterToneCurve grey;
    grey.show();
    EXPECT_FALSE(grey.m_channel->isEnabled());
    grey.hide();
}

// ---- effect lines ----

TEST(EffectLineTest, PreviewScaleIsThePreviewLevelsPowerOfTwo)
{
    // The scale is the smallest power of two that is not below the zoom: 0.3 gives 0.5, while 0.25
    // is met exactly. The last level is 1/512, which still serves a zoom of 0.001; at 0.0005 there
    // is no fitting level left and the scale goes back to 1.
    const std::pair<double, double> cases[] = {
        {1.0, 1.0}, {0.51, 1.0}, {0.5, 0.5}, {0.3, 0.5}, {0.25, 0.25}, {0.2, 0.25},
        {0.001, 1.0 / 512}, {0.0005, 1.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(effectLinePreviewScale(c.first), c.second) << c.first;
}

TEST(EffectLineTest, AspectLabelNamesTheShapeWithTwoBlanks)
{
    EXPECT_EQ(aspectText(0), QStringLiteral("Square"));
    EXPECT_EQ(aspectText(1), QStringLiteral("Landscape  1 %"));
    EXPECT_EQ(aspectText(-1), QStringLiteral("Portrait  1 %"));
}

// A fingerprint of the current layer's preview copy (32 bits).
uint64_t previewPrint(WidgetCanvas* canvas)
{
    vask::CFilterPreview* preview = canvas->mangaCanvas()->GetView()->GetFilterPreview();
    const vask::CImageTile32* image = preview->GetEntry(0).m_image32;
    // Multiplying before each addition makes the result depend on the order of the pixels, so
    // lines that merely move change it too. The unsigned value is allowed to wrap around.
    uint64_t print = 0;
    for (int y = 0; y < image->m_height; ++y)
        for (int x = 0; x < image->m_width; ++x)
            print = print * 1000003u + image->GetPixel(x, y).m_v;
    return print;
}

// Two kinds of state are told apart: slider values are stored when the handle is released, and the
// seed when its button is pushed. Neither needs an OK to survive.
TEST_F(FilterDialogTest, FocusLinesOpenWithDefaultsRememberReleasedValuesAndKeepTheirSeed)
{
    {
        auto* dialog = new DialogFilterLineConcent;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Concentrated Line"));
        EXPECT_EQ(dialog->sizeHint(), QSize(vask::ScaleUI(600), 1));
        const int defaults[] = {70, 20, 10, 50, 0, 0};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(dialog->value(i), defaults[i]) << i;
        EXPECT_EQ(dialog->seed(), 0);
        dialog->updateLabels();
        EXPECT_EQ(dialog->m_labels[0]->text(), QStringLiteral("70 %"));
        EXPECT_EQ(dialog->m_labels[2]->text(), QStringLiteral("10 px"));
        EXPECT_EQ(dialog->m_labels[5]->text(), QStringLiteral("Square"));
        // Slider 3 is changed and released, slider 0 is changed without a release. The next dialog
        // must know the first and not the second.
        dialog->m_sliders[3]->setValue(20);
        Q_EMIT dialog->m_sliders[3]->sliderReleased();
        dialog->m_sliders[0]->setValue(40);
        runAndAnswer(dialog, false);
    }
    DialogFilterLineConcent again;
    EXPECT_EQ(again.value(3), 20) << "stored at the release";
    EXPECT_EQ(again.value(0), 70) << "never released";

    again.show();
    const uint64_t first = previewPrint(m_canvas);
    // The button takes the seed from the clock. Fixed times make the seed predictable, 4321 and
    // then 5678, and two different seeds must draw different lines.
    g_now = 4321;
    again.onPushSeed();
    EXPECT_EQ(again.seed(), 4321);
    const uint64_t second = previewPrint(m_canvas);
    g_now = 5678;
    again.onPushSeed();
    const uint64_t third = previewPrint(m_canvas);
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    again.updatePreview();
    EXPECT_EQ(previewPrint(m_canvas), third) << "the same seed draws the same lines";
    again.hide();

    // Moves the kept centre away from the middle, so that the check after the reset shows that the
    // reset also reaches the picker's static values and not just the sliders.
    WidgetLineConcentCenter::s_x = 0.9;
    DialogFilterLineConcent reopened;
    EXPECT_EQ(reopened.seed(), 5678);
    reopened.onPushReset();
    EXPECT_EQ(reopened.seed(), 0);
    EXPECT_EQ(reopened.value(3), 50);
    EXPECT_DOUBLE_EQ(WidgetLineConcentCenter::s_x, 0.5);
}

// Without a selection the centre is half of 64, so 32. The selected rectangle starts at (8, 10)
// and is 20 by 30 large, which puts the centre at 8 + 10 = 18 and 10 + 15 = 25. The selection is
// added after the dialog was built, so reset() has to work the centre out again.
TEST_F(FilterDialogTest, UrchinRingCentresOnTheSelectionBoundsElseOnTheDocument)
{
    DialogFilterLineUrchin plain;
    EXPECT_EQ(plain.m_centre.x, 32);
    EXPECT_EQ(plain.m_centre.y, 32);
    doc()->AddSelectMask(64, 64);
    doc()->GetCurrentSelectMask()->GetMask().FillRect(8, 10, 20, 30, vask::TPixel8{255});
    plain.reset(false);
    EXPECT_EQ(plain.m_centre.x, 18);
    EXPECT_EQ(plain.m_centre.y, 25);
}

TEST_F(FilterDialogTest, EffectLinesApplyThePreviewsLinesAsOneUnnamedStepOnEveryDepth)
{
    // At full zoom the preview is as large as the layer, so the two can be compared pixel by
    // pixel.
    m_canvas->mangaCanvas()->GetView()->GetViewTransform()->SetZoom(1.0);
    auto* preview = new DialogFilterLineRyusen;
    preview->show();
    vask::CFilterPreview* filterPreview = m_canvas->mangaCanvas()->GetView()->GetFilterPreview();
    // A copy of its own, made while the dialog is up, because hiding it cancels the preview. The
    // same dialog is run afterwards, so the apply works with the same seed and values as the
    // copied preview.
    const vask::CImageTile32 shown(*filterPreview->GetEntry(0).m_image32);
    preview->hide();
    const int before = undoIndex();
    showBenchLog();
    runAndAnswer(preview, true);
    EXPECT_EQ(undoIndex(), before + 1);
    EXPECT_TRUE(benchLogWindow()->logText().contains(QStringLiteral("LineRyusen: ")));
    int opaque = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const uint32_t applied = pixel(x, y);
            const uint32_t previewed = shown.GetPixel(x, y).m_v;
            // The square is not black, so an opaque black pixel can only come from a line. The
            // check goes one way, from the applied ink to the preview, and does not ask for equal
            // edge pixels.
            if (applied == 0xFF000000u) {
                ++opaque;
                EXPECT_NE(previewed & 0xFF000000u, 0u) << x << "," << y;
            }
        }
    }
    // Guards the loop above: if no line had been drawn, it would have compared nothing and still
    // passed.
    EXPECT_GT(opaque, 0);
    benchLogWindow()->hide();

    // A 1-bit layer previews in grey at 50 %, in black and white above.
    vask::EndFilterPreview(m_canvas->mangaCanvas());
    m_canvas->mangaCanvas()->ResetDocument(64, 64, 1, 600);
    m_canvas->mangaCanvas()->GetView()->Resize(256, 256);
    vask::StartFilterPreviewMode(m_canvas->mangaCanvas(), nullptr);
    const double zooms[] = {0.5, 1.0};
    for (double zoom : zooms) {
        m_canvas->mangaCanvas()->GetView()->GetViewTransform()->SetZoom(zoom);
        DialogFilterLineUrchin urchin;
        urchin.show();
        // filterPreview was fetched before the document was reset, so this test relies on the view
        // keeping the same preview object. The entry holds either the grey or the 1-bit image, and
        // the other pointer is null.
        const vask::TFilterPreviewEntry& entry = filterPreview->GetEntry(0);
        EXPECT_EQ(entry.m_image8 != nullptr, zoom == 0.5) << zoom;
        EXPECT_EQ(entry.m_image1 != nullptr, zoom == 1.0) << zoom;
        // Only the first 32 x 32 pixels are searched, because at 50 % the preview of the 64 x 64
        // layer is no larger. The loops stop at the first pixel that is drawn.
        bool drawn = false;
        for (int y = 0; y < 32 && !drawn; ++y)
            for (int x = 0; x < 32 && !drawn; ++x)
                drawn = zoom == 0.5 ? entry.m_image8->GetPixel(x, y).m_v != 0 : entry.m_image1->GetPixel(x, y).m_v != 0;
        EXPECT_TRUE(drawn) << zoom;
        urchin.hide();
    }

    const int kinds[] = {1, 2, 5};
    for (int kind : kinds) {
        vask::EndFilterPreview(m_canvas->mangaCanvas());
        m_canvas->mangaCanvas()->ResetDocument(64, 64, kind, 600);
        vask::StartFilterPreviewMode(m_canvas->mangaCanvas(), nullptr);
        const int start = undoIndex();
        auto* cancelled = new DialogFilterLineConcent;
        // Shown, given a new seed, hidden and then run again to be cancelled: even with this
        // detour the undo position must stay at the start, and the run with OK after it must add
        // exactly one step.
        cancelled->show();
        cancelled->onPushSeed();
        cancelled->hide();
        runAndAnswer(cancelled, false);
        EXPECT_EQ(undoIndex(), start) << kind;
        runAndAnswer(new DialogFilterLineUrchin, true);
        EXPECT_EQ(undoIndex(), start + 1) << kind;
        vask::CMangaUndo* undo = m_canvas->mangaCanvas()->GetHolder()->GetUndo();
        EXPECT_EQ(undo->GetRecord(undo->m_index - 1)->caption, "") << kind;
    }
}

// With a selection the preview shows what the apply makes: the lines of
// every kind inside the selection, none outside it.
TEST_F(FilterDialogTest, EffectLinesPreviewOnlyWhatTheSelectionTakes)
{
    // The same rectangle fills the mask and sorts the pixels below. It covers x from 8 to 27 and y
    // from 10 to 39.
    const QRect selected(8, 10, 20, 30);
    vask::CFilterPreview* filterPreview = m_canvas->mangaCanvas()->GetView()->GetFilterPreview();
    const struct {
        const char* kind;
        std::function<DialogFilterFrame*()> make;
    } kinds[] = {
        {"focus lines", [] { return new DialogFilterLineConcent; }},
        {"parallel lines", [] { return new DialogFilterLineRyusen; }},
        {"urchin", [] { return new DialogFilterLineUrchin; }},
    };
    for (const auto& k : kinds) {
        vask::EndFilterPreview(m_canvas->mangaCanvas());
        m_canvas->mangaCanvas()->ResetDocument(64, 64, 4, 600);
        doc()->AddSelectMask(64, 64);
        doc()->GetCurrentSelectMask()->GetMask().FillRect(selected.x(), selected.y(), selected.width(),
                                                          selected.height(), vask::TPixel8{255});
        // Started once the selection is in place, so the dialog made afterwards previews with it.
        vask::StartFilterPreviewMode(m_canvas->mangaCanvas(), nullptr);
        m_canvas->mangaCanvas()->GetView()->GetViewTransform()->SetZoom(1.0);
        DialogFilterFrame* dialog = k.make();
        dialog->show();
        const vask::CImageTile32 shown(*filterPreview->GetEntry(0).m_image32);
        dialog->hide();
        runAndAnswer(dialog, true);
        int inside = 0;
        int outside = 0;
        int differ = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                // Only alpha is compared, since the layer is empty after the reset and any ink
                // comes from the lines.
                const uint32_t previewed = shown.GetPixel(x, y).m_v >> 24;
                const uint32_t applied = pixel(x, y) >> 24;
                (selected.contains(x, y) ? inside : outside) += previewed != 0 ? 1 : 0;
                // The apply's finer anti-aliasing may tell faint edge pixels apart.
                differ += (previewed >= 128 && applied == 0) || (applied >= 128 && previewed == 0) ? 1 : 0;
            }
        }
        // Keeps the two checks below from passing on an empty preview.
        EXPECT_GT(inside, 0) << k.kind;
        EXPECT_EQ(outside, 0) << k.kind;
        EXPECT_EQ(differ, 0) << k.kind << ": the preview's ink is not where the apply put it";
    }
}

TEST_F(FilterDialogTest, PickersClampTheirPointAndPreviewAtTheRelease)
{
    EXPECT_DOUBLE_EQ(WidgetLineRyusenDir::angle(), 0);
    DialogFilterLineConcent dialog;
    dialog.show();
    auto* picker = dialog.findChild<WidgetLineConcentCenter*>();
    ASSERT_NE(picker, nullptr);
    const int side = picker->width();
    const uint64_t start = previewPrint(m_canvas);
    mouseAt(picker, QEvent::MouseButtonPress, side / 2, side / 2);
    // Far outside on the right and a quarter down: x is held at 1.0, while y stays inside and is
    // taken as it is.
    mouseAt(picker, QEvent::MouseMove, side * 3, side / 4);
    EXPECT_DOUBLE_EQ(WidgetLineConcentCenter::s_x, 1.0);
    EXPECT_EQ(previewPrint(m_canvas), start) << "no preview while dragging";
    mouseAt(picker, QEvent::MouseButtonRelease, side * 3, side / 4);
    EXPECT_NE(previewPrint(m_canvas), start);
    EXPECT_DOUBLE_EQ(dialog.m_centre.x, 64) << "the document's right edge";
    // side / 4 is an integer division, just as in the mouse position, so the expected share has to
    // be built from the cut value; with an odd side, a plain quarter would miss it.
    EXPECT_DOUBLE_EQ(dialog.m_centre.y, 64 * (static_cast<double>(side / 4) / side));
    dialog.hide();
    WidgetLineConcentCenter::s_x = WidgetLineConcentCenter::s_y = 0.5;

    DialogFilterLineRyusen ryusen;
    auto* dir = ryusen.findChild<WidgetLineRyusenDir*>();
    ryusen.show();
    // The middle of the lower edge. Because y grows downwards, straight down is +pi / 2 here.
    mouseAt(dir, QEvent::MouseButtonPress, dir->width() / 2, dir->height());
    mouseAt(dir, QEvent::MouseButtonRelease, dir->width() / 2, dir->height());
    EXPECT_DOUBLE_EQ(WidgetLineRyusenDir::angle(), M_PI / 2) << "straight down";
    ryusen.hide();
}

// ---- pattern fill ----

TEST_F(FilterDialogTest, PatternFillStartsWithTheSeaPatternAndEnablesDensityForPolkaDotsOnly)
{
    DialogFilterWagara dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Japanese Pattern"));
    EXPECT_EQ(dialog.m_combo->currentText(), QStringLiteral("Sea (Seigaiha)"));
    EXPECT_EQ(dialog.m_size->value(), 32);
    EXPECT_EQ(dialog.m_angle->value(), 0);
    EXPECT_EQ(dialog.m_density->value(), 40);
    EXPECT_FALSE(dialog.m_density->isEnabled());
    dialog.show();
    EXPECT_EQ(dialog.m_line, 0xFF000000u);
    EXPECT_EQ(dialog.m_ground, 0xFFFFFFFFu);

    WidgetWagara* strip = dialog.m_strip;
    const int cell = WidgetWagara::cellSize();
    // The middle of cell 9, counted along the whole strip and then moved left by the scroll
    // position, since the strip is wider than the widget and the mouse works in widget
    // coordinates.
    mouseAt(strip, QEvent::MouseButtonPress, 9 * cell + cell / 2 - strip->m_scroll->value(), cell / 2);
    EXPECT_EQ(DialogFilterWagara::s_pattern, 9);
    EXPECT_TRUE(dialog.usesDensity());
    EXPECT_TRUE(dialog.m_density->isEnabled());
    dialog.onComboType(3);
    EXPECT_FALSE(dialog.m_density->isEnabled());

    // The first exchange swaps line and ground; the second must bring both back, which would fail
    // if one colour had overwritten the other.
    dialog.onButtonExchange(false);
    EXPECT_EQ(dialog.m_line, 0xFFFFFFFFu);
    dialog.onButtonExchange(false);
    EXPECT_EQ(dialog.m_line, 0xFF000000u);
    EXPECT_EQ(dialog.m_ground, 0xFFFFFFFFu);

    EXPECT_EQ(strip->m_strip.GetWidth(), 19 * cell);
    strip->resize(500, strip->height());
    // The strip has 19 cells, and the bar may scroll just as far as its last cell reaches the
    // right edge of the widget. The range has to follow the resize.
    EXPECT_EQ(strip->m_scroll->maximum(), 19 * cell - 500);
    dialog.hide();
}

// Pattern 12 is the checker board. At size 8 the tile is two cells, so 16 pixels, wide: (0, 0)
// lies in a line cell and (12, 0) in a ground cell. The images start at 0 x 0, as the function
// sets their size. A transparent ground must be zero altogether, without the ground colour left
// behind an alpha of 0.
TEST(PatternTileTest, TransparentGroundIsClear)
{
    vask::CImageTile32 opaque(0, 0);
    MakeWagaraTile(opaque, 12, 8, 0xFF000000u, 0xFFFF0000u, 30, false);
    EXPECT_EQ(opaque.m_width, 16);
    EXPECT_EQ(opaque.GetPixel(0, 0).m_v, 0xFF000000u);
    EXPECT_EQ(opaque.GetPixel(12, 0).m_v, 0xFFFF0000u);
    vask::CImageTile32 clear(0, 0);
    MakeWagaraTile(clear, 12, 8, 0xFF000000u, 0xFFFF0000u, 30, true);
    EXPECT_EQ(clear.GetPixel(12, 0).m_v, 0x00000000u);
}

TEST_F(FilterDialogTest, PatternAndSizeAreRememberedButTheAngleIsNotAndOkFillsAsTexture)
{
    auto* first = new DialogFilterWagara;
    // Pattern, size and angle are all changed before the cancel, so the next dialog shows which of
    // them are kept.
    first->onComboType(12);
    first->m_size->setValue(100);
    first->m_angle->setValue(45);
    runAndAnswer(first, false);
    {
        DialogFilterWagara again;
        EXPECT_EQ(again.m_combo->currentText(), QStringLiteral("Checker Board"));
        EXPECT_EQ(again.m_size->value(), 100);
        EXPECT_EQ(again.m_angle->value(), 0);
    }
    const int before = undoIndex();
    runAndAnswer(new DialogFilterWagara, true);
    EXPECT_EQ(undoIndex(), before + 1);
    vask::CMangaUndo* undo = m_canvas->mangaCanvas()->GetHolder()->GetUndo();
    // Unlike the other filters checked here, whose steps have an empty caption, the pattern fill
    // records a named step.
    EXPECT_EQ(undo->GetRecord(undo->m_index - 1)->caption, "Fill (Texture)");
}

// ---- screenshots ----

// The widget's picture against tests/canvas_dialogs/filter/reference/<name>.png.
void expectLooksLikeReference(QWidget* widget, const QString& name)
{
    // grab() draws the widget into a picture without it being shown, so no window manager or
    // screen takes part in the result.
    compareWithReference(widget->grab().toImage(), "tests/canvas_dialogs/filter/reference", name, 0);
}

TEST_F(FilterDialogTest, PatternStripAndCurveEditorLookAsBefore)
{
    if (vask::GetUIScale() != 1.0)
        GTEST_SKIP() << "references are drawn at UI scale 1";
    // Set before the strip is made, so the chosen pattern is marked in the picture.
    DialogFilterWagara::s_pattern = 3;
    WidgetWagara strip;
    strip.resize(500, strip.sizeHint().height());
    strip.m_scroll->setValue(100);
    expectLooksLikeReference(&strip, QStringLiteral("pattern_strip"));
    DialogFilterWagara::s_pattern = 0;

    WidgetToneCurve curve;
    curve.resize(curve.sizeHint());
    // The editor is driven directly and in its own coordinates, which keeps the mouse mapping of
    // the widget out of the picture: a point is taken on the diagonal and pulled to (100, 60).
    curve.m_editor.m_channel = 2;
    curve.m_editor.MouseDown(128, 127);
    curve.m_editor.MouseMove(100, 60);
    curve.m_editor.MouseUp();
    expectLooksLikeReference(&curve, QStringLiteral("tone_curve_editor"));
}

// ---- the frame values of every dialog ----

struct TFrameRow {
    std::function<DialogFilterFrame*()> make;
    QString title;
    // The unscaled width of the dialog. 0 stands for a dialog without a set width, for which the
    // size hint is not compared.
    int width;
    // 0 stands for a dialog whose preview does not wait for a timer; the rows with a period of 0
    // have an idle delay of 0 as well.
    int period;
    uint32_t idleDelay;
    // Whether timer ticks wait while the Preview box is unchecked. Having the box does not imply
    // it: lens blur and brightness have one without this gate.
    bool gate;
    bool previewBox;
};

// One row per dialog, so a change to a title, a width or a delay has to be made here too. The
// initialisers follow the order of the fields in TFrameRow.
TEST_F(FilterDialogTest, EveryDialogHasItsFrameValues)
{
    const TFrameRow rows[] = {
        {[] { return new DialogFilterGauss; }, "Gaussian Blur", 350, 100, 500, true, true},
        {[] { return new DialogFilterLensBlur; }, "Lens Blur", 350, 50, 300, false, true},
        {[] { return new DialogFilterBright; }, "Brightness/Contrast", 500, 100, 50, false, true},
        {[] { return new DialogFilterHue; }, "Hue Saturation Brightness", 500, 100, 50, false, false},
        {[] { return new DialogFilterColorBalance; }, "Color Balance", 500, 100, 400, false, false},
        {[] { return new DialogFilterChannelOp; }, "Channel Operation", 250, 0, 0, false, false},
        {[] { return new DialogFilterChromaticAbe; }, "Chromatic Aberration", 250, 100, 50, false, false},
        {[] { return new DialogFilterAlign; }, "Align Selected Layers", 0, 0, 0, false, true},
        {[] { return new DialogFilterMosaic; }, "Mosaic", 0, 0, 0, false, false},
        {[] { return new DialogFilterPoster; }, "Posterization", 0, 0, 0, false, false},
        {[] { return new DialogFilterSwirl; }, "Swirl", 350, 0, 0, false, false},
        {[] { return new DialogFilterWave; }, "Wave", 350, 0, 0, false, false},
        {[] { return new DialogFilterTpl; }, "", 350, 0, 0, false, false},
        {[] { return new DialogFilterNoise; }, "Noise", 350, 100, 500, false, false},
        {[] { return new DialogFilterUnsharpMask; }, "Unsharp Mask", 350, 100, 500, true, true},
        {[] { return new DialogFilterMotionBlur; }, "Motion Blur", 400, 0, 0, false, true},
        {[] { return new DialogFilterToneCurve; }, "Tone Curve", 0, 0, 0, false, false},
        {[] { return new DialogFilterLineConcent; }, "Concentrated Line", 600, 50, 150, false, false},
        {[] { return new DialogFilterLineRyusen; }, "Parallel Lines", 500, 50, 150, false, false},
        {[] { return new DialogFilterLineUrchin; }, "Sea Urchin Flash", 500, 50, 150, false, false},
        {[] { return new DialogFilterWagara; }, "Japanese Pattern", 500, 100, 500, false, false},
    };
    for (const TFrameRow& row : rows) {
        // These dialogs are never shown or run, so the test owns them and deletes each one at the
        // end of its turn; the reference to the frame values is used only while the dialog lives.
        std::unique_ptr<DialogFilterFrame> dialog(row.make());
        const TFilterFrameValues& v = dialog->frameValues();
        EXPECT_EQ(dialog->windowTitle(), row.title);
        EXPECT_EQ(v.width, row.width) << row.title.toStdString();
        if (row.width != 0) {
            EXPECT_EQ(dialog->sizeHint(), QSize(vask::ScaleUI(row.width), 1)) << row.title.toStdString();
        }
        EXPECT_EQ(v.period, row.period) << row.title.toStdString();
        EXPECT_EQ(v.idleDelay, row.idleDelay) << row.title.toStdString();
        EXPECT_EQ(v.timerNeedsPreview, row.gate) << row.title.toStdString();
        bool previewBox = false;
        // Looks for the box by its label, because a dialog may have check boxes for other
        // purposes.
        for (const QCheckBox* box : dialog->findChildren<QCheckBox*>())
            previewBox = previewBox || box->text() == QStringLiteral("Preview");
        EXPECT_EQ(previewBox, row.previewBox) << row.title.toStdString();
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The call is made for its side effect: it records the start values before a test can open a
    // dialog and change them.
    startChoices();
    return runWindowTests(argc, argv);
}
