/*
 * Wraps Qt's override-cursor stack; each push needs its own pop.
 */
#include "platform/wait_cursor_qt.h"

#include <QApplication>
#include <QCursor>
#include <QThread>

namespace vask {

bool CanChangeAppCursor()
{
    // The cast gives null without an application and for a console-only one.
    const QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}

void PushAppWaitCursor()
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void PopAppCursor()
{
    QApplication::restoreOverrideCursor();
}

} // namespace vask
