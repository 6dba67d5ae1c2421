// The main window's side of the canvas windows' input: the pen's eraser end,
// the colour history refresh and the auto-save slot of a closing document.
#include "app/main_window.h"

#include "_manga/brush/brush_env.h"
#include "_manga/canvas/manga_engine.h"

void MainWindow::switchPenTail(bool eraser)
{
    vask::GetMangaEngine()->GetBrushEnv()->m_penEraser = eraser;
}

// The colour-history panel is not built yet.
void MainWindow::updateColorHistory() {}

// Auto-save is not built yet: a document leaves no slot behind.
void MainWindow::removeAutoSave(WidgetCanvas*) {}
