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

void MainWindow::onLayerAddMask()
{
}

void MainWindow::onLayerAddStencil()
{
}

void MainWindow::onLayerDuplicate()
{
}

void MainWindow::onLayerMerge()
{
}

void MainWindow::onLayerMergeFolder()
{
}

void MainWindow::onLayerCombineInFolder()
{
}

void MainWindow::onLayerRemove()
{
}

void MainWindow::onLayerMergeAll()
{
}

void MainWindow::onLayerMaterialAddKoma()
{
}

void MainWindow::onLayerMaterialRasterize()
{
}

void MainWindow::onLayerFill()
{
}

void MainWindow::onLayerClear()
{
}

void MainWindow::onLayerClearThrough()
{
}

void MainWindow::onLayerRotateV()
{
}

void MainWindow::onLayerRotateH()
{
}

void MainWindow::onLayerRotateDegree()
{
}

void MainWindow::onLayerAlign0()
{
}

void MainWindow::onLayerAlign1()
{
}

void MainWindow::onLayerAlign2()
{
}

void MainWindow::onLayerAlign3()
{
}

void MainWindow::onLayerAlign4()
{
}

void MainWindow::onLayerAlign5()
{
}

void MainWindow::onLayerAlign6()
{
}

void MainWindow::onLayerAlign7()
{
}

void MainWindow::onLayerAlign8()
{
}

void MainWindow::onLayerConvert32()
{
}

void MainWindow::onLayerConvert8()
{
}

void MainWindow::onLayerConvert1()
{
}

void MainWindow::onLayerConvertMask()
{
}

void MainWindow::onLayerConvertStencil()
{
}

void MainWindow::onLayerMaterialProperty()
{
}

void MainWindow::onLayerMaterialDivide()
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

void MainWindow::onFilterNegaPosi()
{
}

void MainWindow::onFilterMonoY()
{
}

void MainWindow::onFilterMonoRGB()
{
}

void MainWindow::onFilterRadialBlur()
{
}

void MainWindow::onFilterMedian()
{
}

void MainWindow::onFilterCloud()
{
}

void MainWindow::onFilterSand()
{
}

void MainWindow::onSnap0()
{
}

void MainWindow::onSnap1()
{
}

void MainWindow::onSnap2()
{
}

void MainWindow::onSnap3()
{
}

void MainWindow::onSnap4()
{
}

void MainWindow::onSnap5()
{
}

void MainWindow::onSnap6()
{
}

void MainWindow::onSnap7()
{
}

void MainWindow::onSnap8()
{
}

void MainWindow::onSnap9()
{
}

void MainWindow::onSnapOff()
{
}

void MainWindow::onSnapParaShortcut()
{
}

void MainWindow::onSnapXY()
{
}

void MainWindow::onSnapFour()
{
}

void MainWindow::onSnapRadial()
{
}

void MainWindow::onSnapCircle()
{
}

void MainWindow::onSnapCurve()
{
}

void MainWindow::onSnap3D()
{
}

void MainWindow::onSnapGrid()
{
}

void MainWindow::onSnapGuide()
{
}

void MainWindow::onSnapSettingButton()
{
}

void MainWindow::onSnapAdd3D()
{
}

void MainWindow::onSnapDraw()
{
}

void MainWindow::onSnapDrawFade()
{
}

void MainWindow::onSnapSave()
{
}

void MainWindow::onSnapEdit()
{
}

void MainWindow::onColorSwap()
{
    if (isMenuForbidden() || ui->action_ColorTrans->isChecked())
        return;
    vask::GetMangaEngine()->GetBrushEnv()->SwapColors();
    refreshColors();
}

void MainWindow::onColorInitialize()
{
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

void MainWindow::editMaterialProperty()
{
}
