// The brush panel tests run outside the main window: the hub's main window,
// preview and brush panel are cleared and a test control strip put in, then
// all put back.
#pragma once

#include "_manga/brush/brush_info.h"
#include "controls/ui_hub.h"

// A brush with an id of its own, the name and the group.
inline vask::CBrushInfo namedBrush(const char16_t* name, int group = -1)
{
    vask::CBrushInfo brush;
    brush.RenewId();
    brush.m_name = name;
    brush.m_group = group;
    return brush;
}

class BrushPanelHub
{
public:
    void clear(WidgetBrushControl* control)
    {
        UIHub* hub = UIHub::instance();
        m_window = hub->m_mainWindow;
        m_control = hub->m_widgetBrushControl;
        m_preview = hub->m_widgetBrushPreview;
        m_brush = hub->m_widgetBrush;
        hub->m_mainWindow = nullptr;
        hub->m_widgetBrushPreview = nullptr;
        hub->m_widgetBrush = nullptr;
        hub->m_widgetBrushControl = control;
    }

    void restore()
    {
        UIHub* hub = UIHub::instance();
        hub->m_mainWindow = m_window;
        hub->m_widgetBrushControl = m_control;
        hub->m_widgetBrushPreview = m_preview;
        hub->m_widgetBrush = m_brush;
    }

private:
    CWindowHost* m_window = nullptr;
    WidgetBrushControl* m_control = nullptr;
    WidgetBrushPreview* m_preview = nullptr;
    WidgetBrush* m_brush = nullptr;
};
