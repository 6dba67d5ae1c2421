/*
 * Takes the two tablet proximity events for itself and passes the others to QApplication. The
 * engine's tablet state is changed before the canvas gets the event, so its handler already finds
 * the new proximity there.
 */
#include "canvas_window/tablet_application.h"

#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/tablet_state.h"
#include "host/debug_log.h"
#include "host/window_host.h"
#include "canvas_window/widget_canvas.h"

#include <QEvent>

TabletApplication::TabletApplication(int& argc, char** argv) : QApplication(argc, argv), m_mainWindow(nullptr)
{
}

bool TabletApplication::event(QEvent* e)
{
    const bool enter = e->type() == QEvent::TabletEnterProximity;
    if (!enter && e->type() != QEvent::TabletLeaveProximity)
        return QApplication::event(e);
    if (m_mainWindow == nullptr)
        return true;
    vask::CTabletState* tablet = vask::GetMangaEngine()->GetTablet();
    // Not cleared when the pen leaves; only m_inProximity follows both events.
    if (enter)
        tablet->m_connected = true;
    tablet->m_inProximity = enter;
    debugLog(enter ? QStringLiteral("QEvent::TabletEnterProximity") : QStringLiteral("QEvent::TabletLeaveProximity"));
    m_mainWindow->setPointerPenActive(false);
    WidgetCanvas* canvas = m_mainWindow->currentCanvas();
    if (canvas != nullptr)
        canvas->tabletProximityEvent(e);
    return true;
}
