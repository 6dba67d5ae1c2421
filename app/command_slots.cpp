// The command slots of the menu entries whose commands are not built yet:
// each does nothing.
#include "app/main_window.h"

#include "app/app_context.h"
#include "app/ui_main_window.h"
#include "app/update_flags.h"
#include "_manga/brush/brush_env.h"
#include "_manga/canvas/manga_engine.h"
#include "_manga/filter/filter_previews.h"
#include "dialogs/dialog_grad_edit.h"
#include "dialogs/dialog_new.h"
#include "_manga/core/qt_bridge.h"
#include "widgets/file_dialog.h"
#include "widgets/widget_canvas.h"
#include "widgets/widget_color.h"
#include "widgets/widget_color_history.h"
#include "widgets/widget_color_picker.h"
#include "widgets/widget_palette.h"

#include <QAction>

void MainWindow::onFileNew()
{
    if (isMenuForbidden())
        return;
    endFloating(true);
    WidgetCanvas* canvas = runDialogNew(this, settings, newHistoryIniPath);
    if (canvas != nullptr)
        AppContext::instance()->addCanvasWindow(canvas, u"Untitled");
}

void MainWindow::onFileOpenAsLayer()
{
    endFloating(true);
    if (WidgetCanvas* canvas = currentCanvas())
        canvas->fileOpenAsLayer();
}

void MainWindow::onLayerPropDialog()
{
}

void MainWindow::onFilterGradMap()
{
    hideGradientEditor();
    WidgetCanvas* canvas = nullptr;
    if (!prepareFilterCommand(canvas))
        return;
    vask::StartFilterPreviewMode(canvas->mangaCanvas(), nullptr);
    auto* dialog = new DialogGradEdit(nullptr);
    dialog->setMode(1);
    if (dialog->exec() == QDialog::Accepted) {
        applyGradientMap();
        mangaUpdate(UpdateFlags::LAYER | UpdateFlags::NAVI_R);
    }
    delete dialog;
    afterFilter(canvas);
}

void MainWindow::onColorTrans()
{
    if (isMenuForbidden())
        return;
    vask::CBrushEnv* env = vask::GetMangaEngine()->GetBrushEnv();
    // An opaque fore colour ends the transparent choice, alpha 0 makes it.
    env->SetForeColor(ui->action_ColorTrans->isChecked() ? 0u : env->GetForeColor());
    if (widgetColor != nullptr)
        widgetColor->updateColor();
}

void MainWindow::onColorSwap()
{
    if (isMenuForbidden() || ui->action_ColorTrans->isChecked())
        return;
    vask::GetMangaEngine()->GetBrushEnv()->SwapColors();
    refreshColors();
}

void MainWindow::onColorSelectedPalette()
{
}

void MainWindow::onColorRestore()
{
}

void MainWindow::onColorBar()
{
    if (!isMenuForbidden() && widgetColor != nullptr)
        widgetColor->m_picker->setPickerType(0);
}

void MainWindow::onColorWheel()
{
    if (!isMenuForbidden() && widgetColor != nullptr)
        widgetColor->m_picker->setPickerType(1);
}

void MainWindow::onColorClearPalette()
{
    if (widgetPalette != nullptr)
        widgetPalette->clearPalette();
}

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

void MainWindow::onColorExportPalette()
{
}

void MainWindow::onColorImportACO()
{
}

void MainWindow::onColorExportACO()
{
}

void MainWindow::onColorLargePalette()
{
    if (widgetPalette == nullptr || widgetColorHistory == nullptr)
        return;
    const double scale = widgetPalette->swatchScale() > 1.0 ? 1.0 : 1.3;
    for (WidgetSwatchGrid* grid : {static_cast<WidgetSwatchGrid*>(widgetPalette->m_list),
                                   static_cast<WidgetSwatchGrid*>(widgetColorHistory->m_list)}) {
        grid->m_list.SetScale(scale);
        grid->relayout();
    }
}

void MainWindow::onColorLockPalette()
{
    if (widgetPalette != nullptr)
        widgetPalette->m_list->m_list.m_locked = !widgetPalette->m_list->m_list.m_locked;
}

void MainWindow::onColorGradEdit()
{
    showGradientEditor();
}

void MainWindow::onBrushStore()
{
}

void MainWindow::onBrushPrev()
{
}

void MainWindow::onBrushNext()
{
}

void MainWindow::onBrushPrevSize()
{
}

void MainWindow::onBrushNextSize()
{
}

void MainWindow::onBrushSizeEdit()
{
}

void MainWindow::onBrushAdd()
{
}

void MainWindow::onBrushAddMaterial()
{
}

void MainWindow::onBrushAddScript()
{
}

void MainWindow::onBrushAddGroup()
{
}

void MainWindow::onBrushDuplicate()
{
}

void MainWindow::onBrushRemove()
{
}

void MainWindow::onBrushExport()
{
}

void MainWindow::onBrushImport()
{
}

void MainWindow::onBrushInitBase()
{
}

void MainWindow::onBrushListSimple()
{
}

void MainWindow::onBrushEdit()
{
}

void MainWindow::onAnimeMode()
{
}

void MainWindow::onAnimeNextPrev()
{
}

void MainWindow::onAnimeNextPrevLoop()
{
}

void MainWindow::onAnimeBase()
{
}

void MainWindow::onAnimeSettings()
{
}

void MainWindow::onAnimeBright()
{
}

void MainWindow::onAnimeOpacity()
{
}

void MainWindow::onAnimeUpper()
{
}

void MainWindow::onAnimeLower()
{
}

void MainWindow::onAnimeTimeline()
{
}

void MainWindow::onAnimeTimelineSettings()
{
}

void MainWindow::onAnimeOnion1()
{
}

void MainWindow::onAnimeOnion2()
{
}

void MainWindow::onAnimeOnion3()
{
}

void MainWindow::onHelpExportSettings()
{
}

void MainWindow::onHelpImportSettings()
{
}

void MainWindow::onHelpStrokeLog()
{
}

void MainWindow::onHelpLastStroke()
{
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

void MainWindow::refreshColors()
{
    if (widgetColor != nullptr)
        widgetColor->updateColor();
    if (widgetPalette != nullptr)
        widgetPalette->syncPalette();
    refreshGradientEditor();
    updateGradPreview(0);
}
