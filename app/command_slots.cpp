// Command slots of several menus: new canvas, open as layer, gradient map,
// colour swap and palette import. The stroke log, last-stroke and five
// developer debug entries do nothing.
#include "app/main_window.h"

#include "host/app_context.h"
#include "app/ui_main_window.h"
#include "host/update_flags.h"
#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/filter/filter_previews.h"
#include "panels/dialog_grad_edit.h"
#include "canvas_dialogs/dialog_new.h"
#include "_manga/image/qt_bridge.h"
#include "controls/file_dialog.h"
#include "canvas_window/widget_canvas.h"
#include "panels/widget_color.h"
#include "panels/widget_color_history.h"
#include "panels/widget_color_picker.h"
#include "panels/widget_palette.h"
#include "canvas_window/widget_central.h"
#include "canvas_window/widget_stroke_debug.h"

#include <QAction>

void MainWindow::onFileNew()
{
    if (isMenuForbidden())
        return;
    endFloating(true);
    // A null result means no canvas was made, and then no window is added.
    WidgetCanvas* canvas = runDialogNew(this, settings, newHistoryIniPath);
    if (canvas != nullptr)
        AppContext::instance()->addCanvasWindow(canvas, u"Untitled");
}

void MainWindow::onFileOpenAsLayer()
{
    if (isMenuForbidden())
        return;
    endFloating(true);
    if (WidgetCanvas* canvas = currentCanvas())
        canvas->fileOpenAsLayer();
}

// Runs the gradient dialog on top of a filter preview. The preview starts only after
// prepareFilterCommand has accepted the canvas, and from there every path reaches afterFilter, so
// it is ended after a cancel as well.
void MainWindow::onFilterGradMap()
{
    hideGradientEditor();
    WidgetCanvas* canvas = nullptr;
    if (!prepareFilterCommand(canvas))
        return;
    vask::StartFilterPreviewMode(canvas->mangaCanvas(), nullptr);
    auto* dialog = new DialogGradEdit(nullptr);
    dialog->setMode(1);
    // Only an accepted dialog applies the map and requests the layer refresh.
    if (dialog->exec() == QDialog::Accepted) {
        applyGradientMap();
        mangaUpdate(UpdateFlags::LAYER | UpdateFlags::NAVI_R);
    }
    delete dialog;
    afterFilter(canvas);
}

// Refused while the transparent colour is checked, because onColorTrans has then set the fore
// colour to 0 and it is no ordinary colour to swap.
void MainWindow::onColorSwap()
{
    if (isMenuForbidden() || ui->action_ColorTrans->isChecked())
        return;
    vask::GetMangaEngine()->GetBrushEnv()->SwapColors();
    refreshColors();
}

// Loads the chosen file into the palette that is current now; the other palettes are not
// addressed. Cancelling the dialog gives an empty path and changes nothing.
void MainWindow::onColorImportPalette()
{
    if (widgetPalette == nullptr)
        return;
    const QString path = FileDialog::getOpenFileName(this, toolText(180), vask::GetDesktopFolder(), toolText(182));
    if (path.isEmpty())
        return;
    loadPaletteIni(path, widgetPalette->m_list->currentPalette());
    widgetPalette->syncPalette();
}

// Shows or hides the stroke debug bar. The reset runs in both directions, so the bar does not come
// back with its earlier content.
void MainWindow::onHelpStrokeLog()
{
    WidgetStrokeDebug* bar = widgetCentral()->strokeDebugBar();
    bar->setVisible(!bar->isVisible());
    bar->reset();
}

void MainWindow::onHelpLastStroke()
{
    if (WidgetCanvas* canvas = currentCanvas())
        canvas->showLastStroke();
}

void MainWindow::onHelpDebug0()
{
}

void MainWindow::onHelpDebug1()
{
}

void MainWindow::onHelpDebug2()
{
}

void MainWindow::onHelpDebug3()
{
}

void MainWindow::onHelpDebug4()
{
}

// Brings the colour displays in line after the brush colours changed. The two panels may be
// missing, so each is checked by itself; the gradient editor and its preview are refreshed in any
// case.
void MainWindow::refreshColors()
{
    if (widgetColor != nullptr)
        widgetColor->updateColor();
    if (widgetPalette != nullptr)
        widgetPalette->syncPalette();
    refreshGradientEditor();
    updateGradPreview(0);
}

