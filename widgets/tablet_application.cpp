/*
 * Filters the events sent to the application object, where Qt delivers tablet proximity.
 */
#include "widgets/tablet_application.h"

#include <QEvent>

TabletApplication::TabletApplication(int& argc, char** argv) : QApplication(argc, argv)
{
}

bool TabletApplication::event(QEvent* e)
{
    const bool proximity = e->type() == QEvent::TabletEnterProximity || e->type() == QEvent::TabletLeaveProximity;
    // Returning true ends the handling here; once a main window is set, these events take the base
    // class path like the others.
    if (proximity && m_mainWindow == nullptr) {
        e->accept();
        return true;
    }
    return QApplication::event(e);
}
