/*
 * Records the show and hide events of its parent panel in a flag, through an event filter.
 */
#include "controls/panel_visibility.h"

#include <QEvent>
#include <QWidget>

PanelVisibility::PanelVisibility(QWidget* panel, bool closed) : QObject(panel), hidden(closed)
{
    panel->installEventFilter(this);
}

bool PanelVisibility::eventFilter(QObject* watched, QEvent* e)
{
    if (!frozen && watched == parent()) {
        if (e->type() == QEvent::Hide)
            hidden = true;
        else if (e->type() == QEvent::Show)
            hidden = false;
    }
    // False lets the panel still handle the event.
    return false;
}
