// The colour-history panel. Only what the main window calls exists yet.
#pragma once

#include <QWidget>

#include <cstdint>

class WidgetColorHistory : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    // Puts the colour at the front (moved there when present); at most 256 colours.
    virtual void addColor(uint32_t color) { (void)color; }
};
