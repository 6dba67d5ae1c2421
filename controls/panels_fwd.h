// The dock panels of the main window, declared for the holders of pointers.
#pragma once

class WidgetBrush;
class WidgetBrushControl;
class WidgetBrushPreview;
class WidgetBrushSize;
class WidgetColor;
class WidgetColorHistory;
class WidgetLayer;
class WidgetNavi;
class WidgetPalette;
class WidgetReference;
