// The registry of the main window's panels that every widget reaches. Not
// built yet: the registration keeps nothing.
#pragma once

#include "widgets/panels_fwd.h"

class MainWindow;
class WidgetCentral;

class UIHub
{
public:
    // The one process-wide hub, created on the first call and never freed.
    static UIHub* instance();

    void setMainWindowParts(MainWindow* window, WidgetNavi* navi, WidgetLayer* layer, WidgetBrush* brush,
                            WidgetBrushControl* brushControl, WidgetBrushPreview* brushPreview,
                            WidgetBrushSize* brushSize, WidgetColor* color, WidgetColorHistory* colorHistory,
                            WidgetPalette* palette, WidgetCentral* central, WidgetReference* reference);

private:
    UIHub() = default;
};
