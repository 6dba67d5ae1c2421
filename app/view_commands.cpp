// The View menu: zoom, rotation and flip of the current canvas window's
// view, the grid and its settings, the pixel grid, rulers, guides, the
// brush outline and cursor, the comic guide lines, and the Select menu's
// highlight of the outside of the selection. Every command refuses while
// the menu gate forbids it: the canvas thread reads these settings and the
// view while it draws.
#include "app/main_window.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/undo/manga_undo.h"
#include "app/ui_main_window.h"
#include "host/update_flags.h"
#include "dialogs/dialog_comic_guide.h"
#include "dialogs/dialog_grid.h"
#include "canvas_window/widget_canvas.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>

#include <cmath>

namespace {

vask::CMangaSettings* engineSettings()
{
    return vask::GetMangaEngine()->GetSettings();
}

// Asks the gate first and then runs step on the current canvas. The step never gets null, so the
// lambdas below use the canvas without a test.
template <typename TStep>
void runViewStep(MainWindow* window, TStep step)
{
    if (window->isMenuForbidden())
        return;
    if (WidgetCanvas* canvas = window->currentCanvas())
        step(canvas);
}

// For settings that change only what is drawn. Those that need a new layout go through relayout
// instead.
void redrawDirty(MainWindow* window)
{
    if (WidgetCanvas* canvas = window->currentCanvas())
        canvas->onUpdateDirty();
}

void relayout(MainWindow* window)
{
    if (WidgetCanvas* canvas = window->currentCanvas())
        canvas->updateLayout();
}

void flip(uint8_t& flag)
{
    // Any value other than 0 counts as on and becomes 0, so the flag is 0 or 1 afterwards.
    flag = flag != 0 ? 0 : 1;
}

// Fills all four tabs, not just the one for the current unit, so the user can change tabs and find
// the stored values there.
void fillGridDialog(DialogGrid* dialog, const vask::CGridSettings& grid)
{
    dialog->setCurrentIndex(grid.GetUnit());
    dialog->m_pixel->m_editWidth->setText(QString::number(grid.GetPixelWidth()));
    dialog->m_pixel->m_editHeight->setText(QString::number(grid.GetPixelHeight()));
    // Counts start at 1 and list entries at 0: 4 subdivisions are entry 3. readGridDialog adds the
    // 1 back.
    dialog->m_pixel->m_comboSub->setCurrentIndex(grid.GetSubdivisions() - 1);
    // Six significant digits are shown, so a longer value is rounded once the centimetre tab is
    // accepted: 1.2345678 appears as 1.23457 and is read back as that.
    dialog->m_cm->m_editWidth->setText(QString::number(grid.GetCmWidth(), 'g', 6));
    dialog->m_cm->m_editHeight->setText(QString::number(grid.GetCmHeight(), 'g', 6));
    dialog->m_mm->m_editWidth->setText(QString::number(grid.GetMmWidth(), 'g', 6));
    dialog->m_mm->m_editHeight->setText(QString::number(grid.GetMmHeight(), 'g', 6));
    dialog->m_div->m_comboWidth->setCurrentIndex(grid.GetDivisionsX() - 1);
    dialog->m_div->m_comboHeight->setCurrentIndex(grid.GetDivisionsY() - 1);
}

// The field's whole number, or old when it holds none above 0.
double wholeSpacing(const QLineEdit* edit, double old)
{
    bool ok = false;
    // toInt fails on an empty text, on 12.5 and on a number too large for an int. These keep the
    // old value, as do 0 and -3.
    const int value = edit->text().toInt(&ok);
    return ok && value > 0 ? value : old;
}

// The field's finite number, or old when it holds none above 0.
double spacing(const QLineEdit* edit, double old)
{
    bool ok = false;
    const double value = edit->text().toDouble(&ok);
    return ok && std::isfinite(value) && value > 0.0 ? value : old;
}

// The current tab's values into the grid; a field that holds no number
// above 0 (for pixels and millimetres no whole one) keeps its value.
void readGridDialog(const DialogGrid* dialog, vask::CGridSettings& grid)
{
    // Only the tab open on acceptance is read, and edits made on the others are dropped. The
    // setter called depends on that tab.
    switch (dialog->currentIndex()) {
    case DialogGrid::kTabCm:
        grid.SetCmGrid(spacing(dialog->m_cm->m_editWidth, grid.GetCmWidth()),
                       spacing(dialog->m_cm->m_editHeight, grid.GetCmHeight()));
        break;
    case DialogGrid::kTabMm:
        // A stored 2.5 is shown as 2.5, which is no whole number, so accepting the field unchanged
        // keeps 2.5.
        grid.SetMmGrid(wholeSpacing(dialog->m_mm->m_editWidth, grid.GetMmWidth()),
                       wholeSpacing(dialog->m_mm->m_editHeight, grid.GetMmHeight()));
        break;
    case DialogGrid::kTabDivision:
        grid.SetDivisionGrid(dialog->m_div->m_comboWidth->currentIndex() + 1,
                             dialog->m_div->m_comboHeight->currentIndex() + 1);
        break;
    // The pixel tab, and also the fallback for any other index.
    default:
        // The casts lose nothing, as both the typed number and the old pixel size are whole.
        grid.SetPixelGrid(static_cast<int32_t>(wholeSpacing(dialog->m_pixel->m_editWidth, grid.GetPixelWidth())),
                          static_cast<int32_t>(wholeSpacing(dialog->m_pixel->m_editHeight, grid.GetPixelHeight())));
        grid.SetSubdivisions(dialog->m_pixel->m_comboSub->currentIndex() + 1);
        break;
    }
}

} // namespace

void MainWindow::onViewZoomIn()
{
    runViewStep(this, [](WidgetCanvas* canvas) { canvas->zoomIn(); });
}

void MainWindow::onViewZoomOut()
{
    runViewStep(this, [](WidgetCanvas* canvas) { canvas->zoomOut(); });
}

void MainWindow::onViewZoomAdjust()
{
    runViewStep(this, [](WidgetCanvas* canvas) { canvas->zoomFit(); });
}

void MainWindow::onViewZoom100()
{
    runViewStep(this, [](WidgetCanvas* canvas) { canvas->zoom100(); });
}

void MainWindow::onViewZoom200()
{
    runViewStep(this, [](WidgetCanvas* canvas) { canvas->zoom200(); });
}

void MainWindow::onViewFlip()
{
    runViewStep(this, [](WidgetCanvas* canvas) { canvas->flip(); });
}

void MainWindow::onViewFlipInit()
{
    // Resets the view's rotation and doesn't call the canvas's flip.
    runViewStep(this, [](WidgetCanvas* canvas) { canvas->resetRotation(); });
}

void MainWindow::onViewRight()
{
    runViewStep(this, [](WidgetCanvas* canvas) { canvas->rotateViewRight(); });
}

void MainWindow::onViewLeft()
{
    runViewStep(this, [](WidgetCanvas* canvas) { canvas->rotateViewLeft(); });
}

void MainWindow::onViewActiveLayer()
{
    runViewStep(this, [](WidgetCanvas* canvas) { canvas->toggleActiveLayerOnly(); });
}

void MainWindow::onViewGrid()
{
    if (isMenuForbidden())
        return;
    vask::CGridSettings& grid = engineSettings()->m_grid;
    grid.SetGridVisible(!grid.IsGridVisible());
    // The grid snap buttons are enabled by the grid's visibility, so they must follow the change.
    updateToolBarControls();
    redrawDirty(this);
}

void MainWindow::onViewGridSettings()
{
    if (isMenuForbidden())
        return;
    auto* dialog = new DialogGrid();
    vask::CGridSettings& grid = engineSettings()->m_grid;
    fillGridDialog(dialog, grid);
    // exec blocks until the dialog is closed. The fields are read after that and before the
    // delete, and a cancelled dialog leaves the grid as it was.
    if (dialog->exec() == QDialog::Accepted) {
        readGridDialog(dialog, grid);
        relayout(this);
    }
    delete dialog;
}

void MainWindow::onViewPixelGrid()
{
    if (isMenuForbidden())
        return;
    vask::CGridSettings& grid = engineSettings()->m_grid;
    // The pixel grid has a switch of its own, and no tool bar control depends on it, so a redraw
    // is enough.
    grid.SetPixelGridVisible(!grid.IsPixelGridVisible());
    redrawDirty(this);
}

void MainWindow::onViewRuler()
{
    if (isMenuForbidden())
        return;
    flip(engineSettings()->m_showRuler);
    // Showing or hiding the rulers needs a new layout, while a change of their unit only needs a
    // redraw.
    relayout(this);
}

void MainWindow::onViewRulerCm()
{
    if (isMenuForbidden())
        return;
    // The ruler types are 0 centimetre, 1 inch and 2 pixel.
    engineSettings()->m_rulerType = 0;
    redrawDirty(this);
}

void MainWindow::onViewRulerInch()
{
    if (isMenuForbidden())
        return;
    engineSettings()->m_rulerType = 1;
    redrawDirty(this);
}

void MainWindow::onViewRulerPixel()
{
    if (isMenuForbidden())
        return;
    engineSettings()->m_rulerType = 2;
    redrawDirty(this);
}

void MainWindow::onViewGuides()
{
    if (isMenuForbidden())
        return;
    flip(engineSettings()->m_showGuides);
    redrawDirty(this);
}

void MainWindow::onViewBrushSize()
{
    if (isMenuForbidden())
        return;
    // The engine's flag is flipped first and viewBrushSize then copied from it, so the two can't
    // drift apart.
    flip(engineSettings()->m_showBrushSize);
    // The canvas windows read the outline switch from here.
    viewBrushSize = engineSettings()->m_showBrushSize != 0;
    redrawDirty(this);
}

void MainWindow::onViewHideBrushCursor()
{
    // Only the member changes, and no redraw is asked for here.
    if (!isMenuForbidden())
        hideBrushCursor = !hideBrushCursor;
}

void MainWindow::onViewComicShow()
{
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr || isMenuForbidden())
        return;
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    // The comparison is the new state: a hidden guide has m_visible 0, which passes true and shows
    // it.
    doc->ShowComicGuide(doc->GetComicGuide().m_visible == 0);
    // The layout is renewed before mangaUpdate, whose CHILD bit then updates the canvas with it.
    canvas->updateLayout();
    mangaUpdate(UpdateFlags::CHILD);
}

void MainWindow::onViewComicSettings()
{
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr || isMenuForbidden())
        return;
    vask::CMangaCanvas* manga = canvas->mangaCanvas();
    auto* dialog = new DialogComicGuide();
    dialog->setComicGuide(manga->GetView());
    if (dialog->exec() == QDialog::Accepted) {
        // The undo step has to be stored before getComicGuide changes the guide, or undo would
        // bring back the new values. If it can't be stored, the guide stays unchanged and the
        // canvas gives its memory warning where due.
        if (manga->GetHolder()->GetUndo()->PushAll(*manga->GetDoc(), nullptr, "Change ComicGuide")) {
            dialog->getComicGuide(manga->GetView());
            canvas->updateLayout();
        } else {
            canvas->warnIfShortOfMemory();
        }
    }
    delete dialog;
}

void MainWindow::onSelectHighlight()
{
    if (isMenuForbidden())
        return;
    // The mode follows the action's check mark and isn't flipped, so menu and setting agree: 3
    // when checked, 1 when not.
    engineSettings()->m_selectionOutlineMode = ui->action_SelectHighlight->isChecked() ? 3 : 1;
    relayout(this);
}
