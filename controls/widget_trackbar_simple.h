// The one-value bars: a filled 0..255 bar, a bar through a value map and a
// bar of whole-number cells. Each forwards its mouse events to its model and
// calls its owner's notifications on every press, move and release.
#pragma once

#include "controls/level_trackbar.h"
#include "controls/map_trackbar.h"
#include "controls/step_trackbar.h"
#include "controls/widget_level_trackbar.h"

#include <QWidget>

// The notifications of a one-value bar; all null until the owner sets them.
struct TTrackbarNotifications {
    TTrackbarNotify m_onPress = nullptr;
    TTrackbarNotify m_onRelease = nullptr;
    TTrackbarNotify m_onMove = nullptr;
};

class WidgetTrackbarSimple : public QWidget, public TTrackbarNotifications
{
    Q_OBJECT

public:
    // One value, 255, over 0..255.
    explicit WidgetTrackbarSimple(QWidget* parent = nullptr);

    QSize sizeHint() const override;

    vask::CLevelTrackbar m_model;

public Q_SLOTS:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class WidgetTrackbarSimple2 : public QWidget, public TTrackbarNotifications
{
    Q_OBJECT

public:
    // The owner builds the map and sets the minimum and the value.
    explicit WidgetTrackbarSimple2(QWidget* parent = nullptr);

    QSize sizeHint() const override;

    vask::CMapTrackbar m_model;

public Q_SLOTS:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class WidgetTrackbarStep : public QWidget, public TTrackbarNotifications
{
    Q_OBJECT

public:
    // The owner sets the range and the value.
    explicit WidgetTrackbarStep(QWidget* parent = nullptr);

    QSize sizeHint() const override;

    vask::CStepTrackbar m_model;

public Q_SLOTS:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
