/*
 * Returns false for each message, so Qt goes on handling it.
 */
#include "widgets/windows_tablet_handler.h"

bool CWindowsTabletHandler::nativeEventFilter(const QByteArray&, void*, long*)
{
    return false;
}
