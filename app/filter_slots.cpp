// The Filter menu commands: those that run a filter dialog inside the
// canvas's filter preview, those that apply at once, and the layer
// alignment command.
#include "_manga/engine/manga_canvas.h"
#include "_manga/tool/edit_frame.h"
#include "_manga/filter/filter_blur_ops.h"
#include "_manga/filter/filter_colour_ops.h"
#include "_manga/filter/filter_previews.h"
#include "app/main_window.h"
#include "host/update_flags.h"
#include "canvas_dialogs/filter/dialog_filter_align.h"
#include "canvas_dialogs/filter/dialog_filter_channel.h"
#include "canvas_dialogs/filter/dialog_filter_chromatic.h"
#include "canvas_dialogs/filter/dialog_filter_colour.h"
#include "canvas_dialogs/filter/dialog_filter_gauss.h"
#include "canvas_dialogs/filter/dialog_filter_lens_blur.h"
#include "canvas_dialogs/filter/dialog_filter_lines.h"
#include "canvas_dialogs/filter/dialog_filter_level.h"
#include "canvas_dialogs/filter/dialog_filter_motion_blur.h"
#include "canvas_dialogs/filter/dialog_filter_noise.h"
#include "canvas_dialogs/filter/dialog_filter_single.h"
#include "canvas_dialogs/filter/dialog_filter_tone_curve.h"
#include "canvas_dialogs/filter/dialog_filter_wagara.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"

namespace {

// The canvas's filter mode around the dialog's run, once the window's
// filter guard let the command through; setUp runs between the dialog's
// construction and its exec.
template <class TDialog, class TSetUp, class... TArgs>
void runFilterCommandWith(MainWindow* window, TSetUp setUp, TArgs... args)
{
    // Filled in by prepareFilterCommand through its reference parameter. It is used below without
    // a null test, so a true result must come with a valid canvas.
    WidgetCanvas* canvas = nullptr;
    if (!window->prepareFilterCommand(canvas))
        return;
    // Preview mode starts only after the guard has agreed, so a refusal leaves no mode to end. It
    // is already on when the dialog is constructed and when setUp runs.
    vask::StartFilterPreviewMode(canvas->mangaCanvas(), nullptr);
    // The extra arguments go ahead of the null parent, so onFilterLevel constructs
    // DialogFilterLevel(0, nullptr). The dialog is not deleted here; the pointer goes on to
    // runFilterDialog.
    auto* dialog = new TDialog(args..., nullptr);
    setUp(dialog);
    runFilterDialog(window, canvas, dialog);
}

// The form for dialogs that need nothing between construction and showing; it passes a setUp that
// does nothing. The dialog type can't be deduced from the arguments, so each slot names it
// explicitly.
template <class TDialog, class... TArgs>
void runFilterCommand(MainWindow* window, TArgs... args)
{
    runFilterCommandWith<TDialog>(window, [](TDialog*) {}, args...);
}

// The effect-line dialogs take their remembered values once more (and the
// urchin its centre) before they show.
template <class TDialog>
void runLineCommand(MainWindow* window)
{
    // Runs as the setUp step, so reset(false) is called on the finished dialog while preview mode
    // is on and before runFilterDialog takes over.
    runFilterCommandWith<TDialog>(window, [](TDialog* dialog) { dialog->reset(false); });
}

// A colour filter applied at once under the wait cursor, without progress.
template <class TOperation>
void runImmediateFilter(MainWindow* window, TOperation operation)
{
    WidgetCanvas* canvas = nullptr;
    if (!window->prepareFilterCommand(canvas))
        return;
    // The scope object restores the cursor when the function returns, so the wait cursor also
    // covers the mangaUpdate call. No preview mode is started on this path, as there is no dialog
    // to preview from.
    vask::CWaitCursorScope wait;
    operation(canvas->mangaCanvas());
    window->mangaUpdate(UpdateFlags::NAVI_R | UpdateFlags::OBJECT_R | UpdateFlags::CHILD_R | UpdateFlags::LAYER_R);
}

// A generated fill (0 cloud, 1 sand) with the processing bar.
void runGeneratedFill(MainWindow* window, int32_t mode)
{
    WidgetCanvas* canvas = nullptr;
    if (!window->prepareFilterCommand(canvas))
        return;
    {
        // The inner braces end the wait cursor's scope before mangaUpdate runs, unlike in
        // runImmediateFilter. Processing begins and ends inside it, around the one call that
        // reports progress.
        vask::CWaitCursorScope wait;
        beginProcessing();
        vask::DoFilterCloud(canvas->mangaCanvas(), mode, &reportProgress);
        endProcessing();
    }
    // OBJECT_R is not among these flags, though runImmediateFilter does pass it.
    window->mangaUpdate(UpdateFlags::NAVI_R | UpdateFlags::CHILD_R | UpdateFlags::LAYER_R);
}

} // namespace

void MainWindow::onFilterGauss()
{
    runFilterCommand<DialogFilterGauss>(this);
}

void MainWindow::onFilterLensBlur()
{
    runFilterCommand<DialogFilterLensBlur>(this);
}

void MainWindow::onFilterBright()
{
    runFilterCommand<DialogFilterBright>(this);
}

void MainWindow::onFilterHue()
{
    runFilterCommand<DialogFilterHue>(this);
}

void MainWindow::onFilterColorBalance()
{
    runFilterCommand<DialogFilterColorBalance>(this);
}

void MainWindow::onFilterChannelOp()
{
    runFilterCommand<DialogFilterChannelOp>(this);
}

void MainWindow::onFilterChromaticAberration()
{
    runFilterCommand<DialogFilterChromaticAbe>(this);
}

void MainWindow::onFilterLevel()
{
    // The same dialog class serves two menu commands, told apart by its first argument: 0 here for
    // levels, 1 in onFilterExtract.
    runFilterCommand<DialogFilterLevel>(this, 0);
}

void MainWindow::onFilterExtract()
{
    runFilterCommand<DialogFilterLevel>(this, 1);
}

void MainWindow::onLayerAlign()
{
    WidgetCanvas* canvas = nullptr;
    // Takes the same guard as the filters but starts no preview mode here; runLayerAlign receives
    // the canvas directly.
    if (prepareFilterCommand(canvas))
        runLayerAlign(this, canvas);
}

void MainWindow::onFilterMosaic()
{
    runFilterCommand<DialogFilterMosaic>(this);
}

void MainWindow::onFilterPoster()
{
    runFilterCommand<DialogFilterPoster>(this);
}

void MainWindow::onFilterSwirl()
{
    runFilterCommand<DialogFilterSwirl>(this);
}

void MainWindow::onFilterWave()
{
    runFilterCommand<DialogFilterWave>(this);
}

void MainWindow::onFilterNoise()
{
    runFilterCommand<DialogFilterNoise>(this);
}

void MainWindow::onFilterUnsharpMask()
{
    runFilterCommand<DialogFilterUnsharpMask>(this);
}

void MainWindow::onFilterMotionBlur()
{
    runFilterCommand<DialogFilterMotionBlur>(this);
}

void MainWindow::onFilterToneCurve()
{
    runFilterCommand<DialogFilterToneCurve>(this);
}

void MainWindow::onFilterLineConcent()
{
    // The three effect-line slots go through runLineCommand rather than runFilterCommand; a dialog
    // opened the plain way would miss the reset call before it shows.
    runLineCommand<DialogFilterLineConcent>(this);
}

void MainWindow::onFilterLineRyusen()
{
    runLineCommand<DialogFilterLineRyusen>(this);
}

void MainWindow::onFilterLineUrchin()
{
    runLineCommand<DialogFilterLineUrchin>(this);
}

void MainWindow::onFilterWagara()
{
    runFilterCommand<DialogFilterWagara>(this);
}

void MainWindow::onFilterNegaPosi()
{
    runImmediateFilter(this, [](vask::CMangaCanvas* canvas) { vask::DoFilterNegaPosi(canvas, nullptr); });
}

void MainWindow::onFilterMonoY()
{
    // The second argument picks the conversion to grey: 0 here and 1 in onFilterMonoRGB.
    runImmediateFilter(this, [](vask::CMangaCanvas* canvas) { vask::DoFilterMono(canvas, 0, nullptr); });
}

void MainWindow::onFilterMonoRGB()
{
    runImmediateFilter(this, [](vask::CMangaCanvas* canvas) { vask::DoFilterMono(canvas, 1, nullptr); });
}

void MainWindow::onFilterCloud()
{
    runGeneratedFill(this, 0);
}

void MainWindow::onFilterSand()
{
    runGeneratedFill(this, 1);
}

// Menu entries without a filter behind them.
void MainWindow::onFilterRadialBlur()
{
}

void MainWindow::onFilterMedian()
{
}
