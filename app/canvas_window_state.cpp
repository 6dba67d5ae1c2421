// The main window's side of the canvas windows' input: the pen's eraser end.
#include "app/main_window.h"

#include "_manga/brush/brush_env.h"
#include "_manga/canvas/manga_engine.h"

void MainWindow::switchPenTail(bool eraser)
{
    vask::GetMangaEngine()->GetBrushEnv()->m_penEraser = eraser;
}
