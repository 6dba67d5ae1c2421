/*
 * Each function leaves the canvas untouched, accepts null and reports that nothing was changed.
 */
#include "dialogs/canvas_size_dialogs.h"

bool runResolutionChange(WidgetCanvas* canvas)
{
    (void)canvas;
    return false;
}

bool runCanvasResize(WidgetCanvas* canvas)
{
    (void)canvas;
    return false;
}

bool runCanvasExpansion(WidgetCanvas* canvas)
{
    (void)canvas;
    return false;
}
