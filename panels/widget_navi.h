// The navigator dock: a thumbnail of the current document with the frame of
// the area the canvas window shows, buttons for zoom, rotation and mirror, and
// zoom and rotation sliders shown while the pointer is over the panel. Every
// view change goes to the current canvas window; commands and mouse actions
// do nothing while its event thread still has queued events.
#pragma once

#include "_manga/engine/offscreen_render.h"
#include "_manga/core/tone_curve.h"

#include <QWidget>

#include <cstdint>

class QAction;
class QEnterEvent;
class QLabel;
class QSlider;
class QToolBar;

// The button bar: zoom in, zoom out, fit, rotate left, clear rotation, rotate right, flip.
class WidgetNaviPanel : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetNaviPanel(QWidget* parent = nullptr);

    QToolBar* toolBar;
    QAction* zoomInAction;
    QAction* zoomOutAction;
    QAction* zoomFitAction;
    QAction* rotateLeftAction;
    QAction* resetRotationAction;
    QAction* rotateRightAction;
    QAction* flipAction;

public Q_SLOTS:
    void onZoomIn();
    void onZoomOut();
    void onZoomInit();
    void onLeft();
    void onNorot();
    void onRight();
    void onFlip();
    // The actions' states from the current canvas's view.
    void updatePanel();
};

// The thumbnail with the view frame; drags move or zoom the canvas view.
class WidgetNaviMain : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetNaviMain(QWidget* parent = nullptr);

    // Lays the navigator out for the widget's size (with rerender: the
    // thumbnail is composited again) and repaints. While a stroke of any
    // view of the current document is drawn or queued the navigator keeps
    // what it shows: the render reads the layers and the history the stroke
    // writes. updateWaitingView renders it once the drawing has ended.
    virtual void updateView(bool rerender);
    void updateWaitingView();
    // The 200 ms upkeep: renders the thumbnail again when the document
    // reports a changed area.
    void updateMipmap();

    vask::CNaviRenderer naviView;
    // 0 none, 1 left or other, 2 right, 4 middle.
    int dragButton = 0;
    // A layout or render waited for a drawing to end.
    bool viewWaiting = false;

public Q_SLOTS:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

// A slider bar of the navigator: a tool bar holding a slider and a label. A
// drag of the slider applies at once; other changes (clicks on the groove,
// keys) through a 100 ms timer, no sooner than 300 ms after the last apply.
class WidgetNaviSlider : public QWidget
{
    Q_OBJECT

public:
    WidgetNaviSlider(QWidget* parent, int minimum, int maximum, const QString& text);

    QToolBar* toolBar;
    QSlider* slider;
    QLabel* label;
    int timerId;
    int lastValue;
    int64_t lastApplyTime = 0;

public Q_SLOTS:
    void onSlider(int value);
    void onSlider2();
    void timerEvent(QTimerEvent* event) override;

protected:
    // The slider's value to the current canvas.
    virtual void applySlider() = 0;
};

// The zoom slider: 0..100 through the zoom map 10 % .. 800 %.
class WidgetNaviZoom : public WidgetNaviSlider
{
    Q_OBJECT

public:
    explicit WidgetNaviZoom(QWidget* parent = nullptr);

    // The slider and the label from the current canvas's zoom.
    void updateZoom();
    // The slider's zoom applied to the current canvas's view.
    void applyZoom();

    vask::CValueMap zoomMap;

protected:
    void applySlider() override { applyZoom(); }
};

// The rotation slider: -180..180 degrees.
class WidgetNaviRot : public WidgetNaviSlider
{
    Q_OBJECT

public:
    explicit WidgetNaviRot(QWidget* parent = nullptr);

    // The slider and the label from the current canvas's view angle.
    void updateAngle();
    // The slider's angle applied to the current canvas's view.
    void applyAngle();
    // n right-aligned with spaces to four characters.
    static QString angleText(int n);
    // A space and the degree text.
    static QString unitText();

protected:
    void applySlider() override { applyAngle(); }
};

class WidgetNavi : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetNavi(QWidget* parent = nullptr);
    QSize sizeHint() const override;

    // The buttons, the zoom slider and the rotation slider from the current canvas.
    void updateNavi();
    // The rotation bar shown and enabled exactly while the main window's
    // "env/showNaviRot" is on.
    void updateRotationBar();

    WidgetNaviPanel* naviPanel;
    WidgetNaviMain* naviMain;
    WidgetNaviZoom* naviZoom;
    WidgetNaviRot* naviRot;
    // The dock content is hidden; show and hide events leave it alone while locked.
    bool hidden = false;
    bool locked = true;

public Q_SLOTS:
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event);
    void leaveEvent(QEvent* event) override;
};
