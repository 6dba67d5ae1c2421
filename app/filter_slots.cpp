// The Filter menu commands that run a filter dialog, and the layer
// alignment command.
#include "_manga/canvas/manga_canvas.h"
#include "_manga/filter/filter_previews.h"
#include "app/main_window.h"
#include "dialogs/filter/dialog_filter_gauss.h"
#include "widgets/widget_canvas.h"

namespace {

// The first step of every filter command: refused while a stroke, a held
// button or a long job runs; a floating selection and a pending liquify are
// committed; the current canvas window, or null.
WidgetCanvas* filterCommandCanvas(MainWindow* window)
{
    if (window->isMenuForbidden())
        return nullptr;
    window->endFloating(true);
    return window->currentCanvas();
}

// The canvas's filter mode around the dialog's run.
template <class TDialog, class... TArgs>
void runFilterCommand(MainWindow* window, TArgs... args)
{
    WidgetCanvas* canvas = filterCommandCanvas(window);
    if (canvas == nullptr)
        return;
    vask::StartFilterPreviewMode(canvas->mangaCanvas(), nullptr);
    runFilterDialog(canvas, new TDialog(args..., nullptr));
}

} // namespace

void MainWindow::onFilterGauss()
{
    runFilterCommand<DialogFilterGauss>(this);
}

void MainWindow::onFilterLensBlur()
{
}

void MainWindow::onFilterBright()
{
}

void MainWindow::onFilterHue()
{
}

void MainWindow::onFilterColorBalance()
{
}

void MainWindow::onFilterChannelOp()
{
}

void MainWindow::onFilterChromaticAberration()
{
}

void MainWindow::onFilterLevel()
{
}

void MainWindow::onFilterExtract()
{
}

void MainWindow::onLayerAlign()
{
}

void MainWindow::onFilterMosaic()
{
}

void MainWindow::onFilterPoster()
{
}

void MainWindow::onFilterSwirl()
{
}

void MainWindow::onFilterWave()
{
}

void MainWindow::onFilterNoise()
{
}

void MainWindow::onFilterUnsharpMask()
{
}
