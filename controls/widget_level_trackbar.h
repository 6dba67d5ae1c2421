// A bar of two or three knobs over 0..255 (the input and output levels of
// the levels dialog); its owner reads the knobs through the model.
#pragma once

#include "controls/level_trackbar.h"

#include <QWidget>

// A notification of a trackbar or the histogram: no context, the owner
// reaches its state through a class-wide pointer.
using TTrackbarNotify = void (*)();

class WidgetLevelTrackbar : public QWidget
{
    Q_OBJECT

public:
    // kind 2: knobs at 0 and 255; kind 3: 0, 128 and 255; other kinds none.
    explicit WidgetLevelTrackbar(int kind, QWidget* parent = nullptr);

    QSize sizeHint() const override;

    int m_kind;
    TTrackbarNotify m_onPress = nullptr;
    TTrackbarNotify m_onRelease = nullptr;
    TTrackbarNotify m_onMove = nullptr;
    vask::CLevelTrackbar m_model;

public Q_SLOTS:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // With three knobs, a drag of an end knob recentres the middle one.
    void recentre();
};
