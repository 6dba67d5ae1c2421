// The brush preview panel. Only the refresh operations the main window calls exist yet.
#pragma once

#include <QWidget>

class WidgetBrushPreview : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    // Redraw the size preview and the sample stroke.
    virtual void renderSize() {}
    virtual void renderStroke() {}
};
