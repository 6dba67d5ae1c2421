/*
 * Defines the tool-window hook with an empty body, so calling it changes nothing.
 */
#include "widgets/ui_icon_manager.h"

void afterWindowCreated()
{
}
