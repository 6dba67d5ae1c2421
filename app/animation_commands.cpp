// The Animation menu: the document's animation switches, onion-skin count
// and composite mode, the timeline bar, the onion colours and the frame
// steps. No slot here is refused while the canvas is busy.
#include "app/main_window.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/document/manga_anime.h"
#include "_manga/document/manga_doc.h"
#include "host/update_flags.h"
#include "canvas_dialogs/dialog_onion_color.h"
#include "canvas_dialogs/dialog_timeline.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"

#include <functional>

namespace {

// The document rebuilds its current layer's working copies under the wait
// cursor; the navigator and the canvas refresh.
void refreshAfterSwitch(MainWindow* window, WidgetCanvas* canvas)
{
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    canvas->mangaCanvas()->GetDoc()->RefreshCurrentLayer();
    vask::EndWaitCursor(cursor);
    window->mangaUpdate(UpdateFlags::NAVI_R | UpdateFlags::CHILD_R);
}

// Changes the current document's animation record, then refreshes.
void changeAnimation(MainWindow* window, const std::function<void(vask::CMangaAnime&)>& change)
{
    WidgetCanvas* canvas = window->currentCanvas();
    if (canvas == nullptr)
        return;
    change(*canvas->mangaCanvas()->GetDoc()->GetAnime());
    refreshAfterSwitch(window, canvas);
}

// The onion images composite by luminance (false) or opacity (true).
void setOnionByOpacity(MainWindow* window, bool byOpacity)
{
    WidgetCanvas* canvas = window->currentCanvas();
    if (canvas == nullptr)
        return;
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    doc->GetAnime()->SetOnionByOpacity(byOpacity);
    doc->RefreshCurrentLayer();
    canvas->updateLayout();
}

// The next (upper) or previous (lower) frame becomes current, wrapping;
// nothing outside animation mode or during a free transform.
void stepFrame(MainWindow* window, bool up)
{
    WidgetCanvas* canvas = window->currentCanvas();
    if (canvas == nullptr)
        return;
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    if (!doc->GetAnime()->IsEnabled() || canvas->mangaCanvas()->IsTransforming())
        return;
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    doc->SelectAdjacentFrame(up);
    vask::EndWaitCursor(cursor);
    window->mangaUpdate(UpdateFlags::LAYER | UpdateFlags::NAVI_R | UpdateFlags::CHILD_R | UpdateFlags::LAYERACTIVE);
}

} // namespace

void MainWindow::onAnimeMode()
{
    changeAnimation(this, [](vask::CMangaAnime& anime) { anime.SetEnabled(!anime.IsEnabled()); });
}

void MainWindow::onAnimeNextPrev()
{
    changeAnimation(this, [](vask::CMangaAnime& anime) { anime.SetShowNextPrev(!anime.IsShowNextPrev()); });
}

void MainWindow::onAnimeNextPrevLoop()
{
    changeAnimation(this, [](vask::CMangaAnime& anime) { anime.SetShowNextPrevLoop(!anime.IsShowNextPrevLoop()); });
}

void MainWindow::onAnimeBase()
{
    changeAnimation(this, [](vask::CMangaAnime& anime) { anime.SetBaseLayer(!anime.IsBaseLayer()); });
}

void MainWindow::onAnimeOnion1()
{
    changeAnimation(this, [](vask::CMangaAnime& anime) { anime.SetOnionCount(1); });
}

void MainWindow::onAnimeOnion2()
{
    changeAnimation(this, [](vask::CMangaAnime& anime) { anime.SetOnionCount(2); });
}

void MainWindow::onAnimeOnion3()
{
    changeAnimation(this, [](vask::CMangaAnime& anime) { anime.SetOnionCount(3); });
}

void MainWindow::onAnimeTimeline()
{
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr)
        return;
    QWidget* bar = widgetCentral()->timelineBar();
    bar->setVisible(bar->isHidden());
    refreshAfterSwitch(this, canvas);
}

void MainWindow::onAnimeTimelineSettings()
{
    WidgetCanvas* canvas = currentCanvas();
    // Its size and resolution scale the document.
    if (canvas == nullptr || isMenuForbidden())
        return;
    DialogTimeline::run(canvas);
    refreshAfterSwitch(this, canvas);
}

void MainWindow::onAnimeBright()
{
    setOnionByOpacity(this, false);
}

void MainWindow::onAnimeOpacity()
{
    setOnionByOpacity(this, true);
}

void MainWindow::onAnimeSettings()
{
    runOnionColorDialog();
}

void MainWindow::onAnimeUpper()
{
    stepFrame(this, true);
}

void MainWindow::onAnimeLower()
{
    stepFrame(this, false);
}
