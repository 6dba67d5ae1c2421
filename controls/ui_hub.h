// The registry of the main window and its panels through which every widget,
// dialog and command reaches them, with the keyboard shortcut map.
#pragma once

#include "controls/panels_fwd.h"
#include "controls/shortcut_key_map.h"

class CWindowHost;
class WidgetCentral;

class UIHub
{
public:
    // The one process-wide hub, created on the first call and never freed.
    // GUI thread only.
    static UIHub* instance();

    // Called once by the main window after its panels exist.
    void setWidgets(CWindowHost* mainWindow, WidgetNavi* widgetNavi, WidgetLayer* widgetLayer,
                    WidgetBrush* widgetBrush, WidgetBrushControl* widgetBrushControl,
                    WidgetBrushPreview* widgetBrushPreview, WidgetBrushSize* widgetBrushSize,
                    WidgetColor* widgetColor, WidgetColorHistory* widgetColorHistory, WidgetPalette* widgetPalette,
                    WidgetCentral* widgetCentral, WidgetReference* widgetReference);

    // Read directly; written only by setWidgets. Null until then.
    CWindowHost* m_mainWindow = nullptr;
    WidgetNavi* m_widgetNavi = nullptr;
    WidgetLayer* m_widgetLayer = nullptr;
    WidgetBrush* m_widgetBrush = nullptr;
    WidgetBrushControl* m_widgetBrushControl = nullptr;
    WidgetBrushPreview* m_widgetBrushPreview = nullptr;
    WidgetBrushSize* m_widgetBrushSize = nullptr;
    WidgetColor* m_widgetColor = nullptr;
    WidgetColorHistory* m_widgetColorHistory = nullptr;
    WidgetPalette* m_widgetPalette = nullptr;
    WidgetCentral* m_widgetCentral = nullptr;
    WidgetReference* m_widgetReference = nullptr;
    ShortcutKeyMap m_shortcutKeyMap;

private:
    UIHub() = default;
    UIHub(const UIHub&) = delete;
    UIHub& operator=(const UIHub&) = delete;
};
