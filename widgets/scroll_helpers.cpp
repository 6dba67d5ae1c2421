/*
 * Sets up scroll bars and sliders from content and page sizes given in one common unit.
 */
#include "widgets/scroll_helpers.h"

#include "_manga/core/ui_scale.h"

#include <QAbstractSlider>
#include <QWidget>

#include <algorithm>

void SetScrollRange(QAbstractSlider* bar, int count, int step, int page)
{
    // Content that fits gives the range 0..0: 3 rows of 20 on a page of 100 make -40, raised to 0,
    // while 10 rows give 0..100.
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
