// The canvas window the main window shows in front, as the dialogs that work
// on it find it.
#pragma once

class WidgetCanvas;
namespace vask {
class CMangaCanvas;
}

// The main window's current canvas window; null without either.
WidgetCanvas* currentMainCanvas();
// Its engine canvas; null without one.
vask::CMangaCanvas* currentEngineCanvas();
// Its engine canvas for a reader of the document's layers, tiles or
// history: null without one and while any view of its document draws, as
// the canvas thread writes them then.
vask::CMangaCanvas* currentIdleEngineCanvas();
