// The resolution, image-size and canvas-expansion dialogs of a canvas
// window: each runs its dialog and applies the accepted values to the
// window's document. Not built yet: each returns false at once.
#pragma once

class WidgetCanvas;

bool runResolutionChange(WidgetCanvas* canvas);
bool runCanvasResize(WidgetCanvas* canvas);
bool runCanvasExpansion(WidgetCanvas* canvas);
