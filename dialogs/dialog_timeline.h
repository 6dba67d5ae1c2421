// The timeline settings of a canvas window's document (size and resolution
// values with undo). Not built yet: running it changes nothing.
#pragma once

class WidgetCanvas;

inline void runTimelineSettings(WidgetCanvas* canvas)
{
    (void)canvas;
}
