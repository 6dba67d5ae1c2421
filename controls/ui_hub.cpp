/*
 * Holds the one shared hub and fills it in a single call. Code that asks for the hub before
 * setWidgets has run gets a valid object whose panel pointers are still null.
 */
#include "controls/ui_hub.h"

UIHub* UIHub::instance()
{
    static UIHub* hub = nullptr;
    if (hub == nullptr)
        hub = new UIHub();
    return hub;
}

void UIHub::setWidgets(CWindowHost* mainWindow, WidgetNavi* widgetNavi, WidgetLayer* widgetLayer,
                       WidgetBrush* widgetBrush, WidgetBrushControl* widgetBrushControl,
                       WidgetBrushPreview* widgetBrushPreview, WidgetBrushSize* widgetBrushSize,
                       WidgetColor* widgetColor, WidgetColorHistory* widgetColorHistory, WidgetPalette* widgetPalette,
                       WidgetCentral* widgetCentral, WidgetReference* widgetReference)
{
    // Plain pointer copies: the hub takes no ownership and deletes none of these, and a second
    // call would replace all twelve.
    m_mainWindow = mainWindow;
    m_widgetNavi = widgetNavi;
    m_widgetLayer = widgetLayer;
    m_widgetBrush = widgetBrush;
    m_widgetBrushControl = widgetBrushControl;
    m_widgetBrushPreview = widgetBrushPreview;
    m_widgetBrushSize = widgetBrushSize;
    m_widgetColor = widgetColor;
    m_widgetColorHistory = widgetColorHistory;
    m_widgetPalette = widgetPalette;
    m_widgetCentral = widgetCentral;
    m_widgetReference = widgetReference;
}
