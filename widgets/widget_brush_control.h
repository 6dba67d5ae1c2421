// The brush control strip. Only what the main window calls exists yet.
#pragma once

#include <QWidget>

namespace vask {
class CMapTrackbar;
}

class WidgetBrushControl : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    // The 100 ms tick: a pending option change is applied once it has rested
    // for 500 ms.
    virtual void tickOption() {}
    // The size trackbar is being dragged.
    virtual bool isSizeDragging() const { return false; }

public Q_SLOTS:
    virtual void updateControl() {}
};

// The pressure-curve control of the brush panel: the gamma of a brush's
// pressure response. Only what the brush editor reaches exists yet.
class WidgetBrushGamma : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    double gamma() const { return m_gamma; }
    void setGamma(double gamma) { m_gamma = gamma; }
    // Called after the user changed the curve.
    void (*m_changed)() = nullptr;

private:
    double m_gamma = 1.0;
};

// The size curve of the brush size bars: 0.1, 25, 50 and 150 at 0, 0.5, 0.75
// and 1 bar widths, and on past the right end 500, 1000 and 2000 at 1.5,
// 1.75 and 2 widths; the minimum is 0.1.
void setupSizeTrackbar(vask::CMapTrackbar& bar);
