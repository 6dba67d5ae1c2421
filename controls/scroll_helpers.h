// Scroll-bar helpers of the owner-drawn lists: the bar's value is the first
// visible pixel row of the list.
#pragma once

class QAbstractSlider;
class QWheelEvent;
class QWidget;

// Range 0 .. max(0, count * step - page), page step `page`, single step `step`:
// `count` rows of `step` pixels in a view `page` pixels high.
void SetScrollRange(QAbstractSlider* bar, int count, int step, int page);
// Range 0 .. max(0, total - page), page step `page`, single step 10.
void SetScrollExtent(QAbstractSlider* bar, int total, int page);
// The bar's current value: the scroll offset in pixels.
int GetSliderValue(const QAbstractSlider* bar);
// Minimum height of a slider row: 16 pixels at UI scale 1.
void SetSliderMinHeight(QWidget* widget);
// Adds the event's vertical turn to total. Once total reaches a notch (120)
// either way it starts again at 0 and the result is 1 for a turn up, -1 for
// a turn down; 0 otherwise, and for an event without any turn.
int TakeWheelNotch(int& total, const QWheelEvent* event);
