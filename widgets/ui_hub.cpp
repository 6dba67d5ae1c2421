/*
 * Creates the hub on demand and fills its panel pointers in one call.
 */
#include "widgets/ui_hub.h"

UIHub* UIHub::instance()
{
    // The static local is initialised once, even with concurrent first calls. As the object is
    // never deleted, the hub stays reachable while other statics are destroyed at exit.
    static UIHub* hub = new UIHub();
    return hub;
}

void UIHub::setMainWindowParts(MainWindow* window, WidgetNavi* navi, WidgetLayer* layer, WidgetBrush* brush,
                               WidgetBrushControl* brushControl, WidgetBrushPreview* brushPreview,
                               WidgetBrushSize* brushSize, WidgetColor* color, WidgetColorHistory* colorHistory,
                               WidgetPalette* palette, WidgetCentral* central, WidgetReference* reference)
{
    // A second call replaces the whole set.
    m_mainWindow = window;
    m_navi = navi;
    m_layer = layer;
    m_brush = brush;
    m_brushControl = brushControl;
    m_brushPreview = brushPreview;
    m_brushSize = brushSize;
    m_color = color;
    m_colorHistory = colorHistory;
    m_palette = palette;
    m_central = central;
    m_reference = reference;
}
