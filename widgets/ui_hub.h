// The registry of the main window's panels that every widget reaches. Only
// the registration of the main window's parts exists yet.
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

    MainWindow* mainWindow() const { return m_mainWindow; }
    WidgetCentral* central() const { return m_central; }

private:
    UIHub() = default;

    MainWindow* m_mainWindow = nullptr;
    WidgetCentral* m_central = nullptr;
};
