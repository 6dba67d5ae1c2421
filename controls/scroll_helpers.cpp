/*
 * Sets scroll bars up from pixel sizes and sums wheel turns into whole notches.
 */
#include "controls/scroll_helpers.h"

#include "_manga/core/ui_scale.h"

#include <QAbstractSlider>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>

void SetScrollRange(QAbstractSlider* bar, int count, int step, int page)
{
    // 10 rows of 20 pixels in a page of 150 give 0 .. 50; rows that all fit give 0 .. 0.
    bar->setRange(0, std::max(0, count * step - page));
    bar->setPageStep(page);
    bar->setSingleStep(step);
}

void SetScrollExtent(QAbstractSlider* bar, int total, int page)
{
    bar->setRange(0, std::max(0, total - page));
    bar->setPageStep(page);
    bar->setSingleStep(10);
}

int GetSliderValue(const QAbstractSlider* bar)
{
    return bar->value();
}

void SetSliderMinHeight(QWidget* widget)
{
    widget->setMinimumHeight(vask::ScaleUI(16));
}

int TakeWheelNotch(int& total, const QWheelEvent* event)
{
    if (event->angleDelta().isNull() && event->pixelDelta().isNull())
        return 0;
    total += event->angleDelta().y();
    if (total > -120 && total < 120)
        return 0;
    const int notch = total > 0 ? 1 : -1;
    // The surplus is dropped: 100 followed by 120 gives 1 and leaves 0.
    total = 0;
    return notch;
}
