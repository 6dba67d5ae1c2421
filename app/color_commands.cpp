// The Color menu: the transparent colour, the colour picker's form, the
// palette commands and the swatch files of the current palette.
#include "app/main_window.h"

#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/text_encoding.h"
#include "_manga/format/palette_file.h"
#include "app/ui_main_window.h"
#include "panels/dialog_grad_edit.h"
#include "controls/file_dialog.h"
#include "controls/swatch_list.h"
#include "canvas_window/widget_canvas.h"
#include "panels/widget_color.h"
#include "panels/widget_color_history.h"
#include "panels/widget_color_picker.h"
#include "panels/widget_palette.h"

#include <QAction>
#include <QMessageBox>

namespace {

const int kTextExportPalette = 181;
const int kTextPaletteFilter = 182;
const int kTextImportAco = 183;
const int kTextExportAco = 184;
const int kTextAcoFilter = 185;
// onColorLargePalette switches the swatches between this scale and 1.0.
const double kLargeSwatchScale = 1.3;

// Valid slots run from 0 to kPaletteCount - 1. importAco and exportAco ask this before casting n
// to size_t, because a negative n would turn into a huge index.
bool isPaletteIndex(int n)
{
    return n >= 0 && n < WidgetPaletteList::kPaletteCount;
}

} // namespace

// Replaces palette n with the swatches of the file and returns false if nothing was taken over. It
// only changes the stored entries; the caller has to run syncPalette afterwards, as
// onColorImportACO does.
bool MainWindow::importAco(const QString& path, int n)
{
    if (widgetPalette == nullptr || !isPaletteIndex(n))
        return false;
    // The file is read into a local list first, so an unreadable or empty file leaves the existing
    // palette as it was.
    vask::TPalette swatches;
    if (!vask::LoadPalette(vask::FromQString(path), swatches) || swatches.empty())
        return false;
    std::vector<PaletteEntry>& palette = widgetPalette->m_list->m_palettes[static_cast<size_t>(n)];
    // The old entries go completely: a palette of 20 colours that imports a file of 5 ends with 5.
    palette.clear();
    for (const vask::TPaletteColor& swatch : swatches) {
        PaletteEntry entry;
        entry.m_color = swatch.m_color.m_v;
        entry.m_name = swatch.m_name;
        palette.push_back(entry);
    }
    return true;
}

// Copies palette n into a swatch list, colour and name for each entry, and returns what
// SavePalette reports. An empty palette is not refused here, unlike an empty file in importAco.
bool MainWindow::exportAco(const QString& path, int n)
{
    if (widgetPalette == nullptr || !isPaletteIndex(n))
        return false;
    vask::TPalette swatches;
    for (const PaletteEntry& entry : widgetPalette->m_list->m_palettes[static_cast<size_t>(n)])
        swatches.push_back({vask::TPixel32{entry.m_color}, entry.m_name});
    return vask::SavePalette(vask::FromQString(path), swatches);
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

void MainWindow::onColorSelectedPalette()
{
    // Only the guard: the command has no work of its own.
    isMenuForbidden();
}

void MainWindow::onColorRestore()
{
    // Only the guard: the action's check mark is itself the setting.
    isMenuForbidden();
}

void MainWindow::onColorBar()
{
    // Type 0 is the bar and type 1, set by onColorWheel, the wheel.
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

void MainWindow::onColorExportPalette()
{
    if (widgetPalette == nullptr)
        return;
    const QString path =
        FileDialog::getSaveFileName(this, toolText(kTextExportPalette), saveFolder(), toolText(kTextPaletteFilter));
    // An empty path means the dialog was cancelled, so it ends quietly; the warning is kept for a
    // write that failed.
    if (!path.isEmpty() && !writePalette(path, widgetPalette->m_list->currentPalette()))
        WarnNotWritten(this, path);
}

void MainWindow::onColorImportACO()
{
    if (widgetPalette == nullptr)
        return;
    const QString path =
        FileDialog::getOpenFileName(this, toolText(kTextImportAco), vask::GetDesktopFolder(), toolText(kTextAcoFilter));
    if (path.isEmpty())
        return;
    // The panel is synced only when the import changed the entries. On failure the palette still
    // holds its old colours and the user just gets the message.
    if (importAco(path, widgetPalette->m_list->currentPalette()))
        widgetPalette->syncPalette();
    else
        QMessageBox::warning(this, QString(), QStringLiteral("Not supported ACO format"), QMessageBox::Ok);
}

void MainWindow::onColorExportACO()
{
    if (widgetPalette == nullptr)
        return;
    const QString path =
        FileDialog::getSaveFileName(this, toolText(kTextExportAco), vask::GetDesktopFolder(), toolText(kTextAcoFilter));
    if (!path.isEmpty() && !exportAco(path, widgetPalette->m_list->currentPalette()))
        QMessageBox::warning(this, QString(), QStringLiteral("Save ACO Failed"), QMessageBox::Ok);
}

// Toggles the swatch size of the palette and the colour history together. Both panels must exist,
// otherwise neither is changed.
void MainWindow::onColorLargePalette()
{
    if (widgetPalette == nullptr || widgetColorHistory == nullptr)
        return;
    // The palette's scale alone decides for both grids, so they end up equal even if they differed
    // before: 1.0 leads to 1.3, and 1.3 leads back to 1.0.
    const double scale = widgetPalette->swatchScale() > 1.0 ? 1.0 : kLargeSwatchScale;
    // The casts give both lists the same pointer type, which the braced list needs for its
    // elements.
    for (WidgetSwatchGrid* grid : {static_cast<WidgetSwatchGrid*>(widgetPalette->m_list),
                                   static_cast<WidgetSwatchGrid*>(widgetColorHistory->m_list)}) {
        grid->m_list.SetScale(scale);
        // The layout depends on the new scale, so it is redone after SetScale.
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
