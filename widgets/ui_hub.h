// The registry of the main window's panels that every widget reaches.
#pragma once

#include "widgets/panels_fwd.h"

// Forward declarations are enough because the header only stores and returns pointers; code that
// calls into a panel needs that panel's own header.
class MainWindow;
class WidgetCentral;

// Holds borrowed pointers: the hub neither deletes a panel nor notices its destruction, so a
// pointer is usable only while its panel lives.
class UIHub
{
public:
    // The one process-wide hub, created on the first call and never freed.
    static UIHub* instance();

    // Sets all twelve pointers together; a null argument makes the matching getter return null.
    void setMainWindowParts(MainWindow* window, WidgetNavi* navi, WidgetLayer* layer, WidgetBrush* brush,
                            WidgetBrushControl* brushControl, WidgetBrushPreview* brushPreview,
                            WidgetBrushSize* brushSize, WidgetColor* color, WidgetColorHistory* colorHistory,
                            WidgetPalette* palette, WidgetCentral* central, WidgetReference* reference);

    // The getters return null until setMainWindowParts has run, so code that may run earlier
    // during start-up has to check the result.
    MainWindow* mainWindow() const { return m_mainWindow; }
    WidgetNavi* navi() const { return m_navi; }
    WidgetLayer* layer() const { return m_layer; }
    WidgetBrush* brush() const { return m_brush; }
    WidgetBrushControl* brushControl() const { return m_brushControl; }
    WidgetBrushPreview* brushPreview() const { return m_brushPreview; }
    WidgetBrushSize* brushSize() const { return m_brushSize; }
    WidgetColor* color() const { return m_color; }
    WidgetColorHistory* colorHistory() const { return m_colorHistory; }
    WidgetPalette* palette() const { return m_palette; }
    WidgetCentral* central() const { return m_central; }
    WidgetReference* reference() const { return m_reference; }

private:
    // Private, so that outside code has to go through instance().
    UIHub() = default;

    // The null initialisers turn an early lookup into a testable null instead of an indeterminate
    // pointer.
    MainWindow* m_mainWindow = nullptr;
    WidgetNavi* m_navi = nullptr;
    WidgetLayer* m_layer = nullptr;
    WidgetBrush* m_brush = nullptr;
    WidgetBrushControl* m_brushControl = nullptr;
    WidgetBrushPreview* m_brushPreview = nullptr;
    WidgetBrushSize* m_brushSize = nullptr;
    WidgetColor* m_color = nullptr;
    WidgetColorHistory* m_colorHistory = nullptr;
    WidgetPalette* m_palette = nullptr;
    WidgetCentral* m_central = nullptr;
    WidgetReference* m_reference = nullptr;
};
