// What the layer panel's strip, button bar and menu commands share: the
// current canvas window and the guard that keeps them from racing the
// canvas thread or a long operation.
#pragma once

#include <cstdint>

class WidgetCanvas;

namespace vask {
class CMangaDoc;
class CMangaEdit;
} // namespace vask

// The main window's current canvas window; null without one.
WidgetCanvas* layerPanelCanvas();
vask::CMangaDoc* layerPanelDoc();
vask::CMangaEdit* layerPanelEdit();
// True while the current canvas's event thread has queued events or a long
// operation runs: the panel's commands then do nothing.
bool isLayerPanelBlocked();
// The main window's refresh by update flags; nothing without the window.
void layerPanelUpdate(uint32_t flags);
void layerPanelEndFloating();
