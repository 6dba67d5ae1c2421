#include "widgets/ui_hub.h"

UIHub* UIHub::instance()
{
    static UIHub* hub = new UIHub();
    return hub;
}

void UIHub::setMainWindowParts(MainWindow*, WidgetNavi*, WidgetLayer*, WidgetBrush*, WidgetBrushControl*,
                               WidgetBrushPreview*, WidgetBrushSize*, WidgetColor*, WidgetColorHistory*,
                               WidgetPalette*, WidgetCentral*, WidgetReference*)
{
}
