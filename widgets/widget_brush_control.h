// The brush control strip: size, opacity, stabilizer, anti-aliasing and the
// option parameters of the current brush, written straight into the brush.
#pragma once

#include <QScrollArea>
#include <QWidget>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QSlider;
class QVBoxLayout;
class WidgetTrackbarSimple;
class WidgetTrackbarSimple2;

namespace vask {
class CMapTrackbar;
}

// Stabilizer values and the items of the stabilizer lists: "global" (-1),
// 0 .. 40, then 50 .. 100 in tens.
int StabilizerToIndex(int value);
int StabilizerFromIndex(int index);

// A scroll area that keeps a wheel turn at either end of its range to itself.
class CustomScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    using QScrollArea::QScrollArea;

public Q_SLOTS:
    void wheelEvent(QWheelEvent* event) override;
};

class WidgetBrushControl : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kOptionRows = 10;

    explicit WidgetBrushControl(QWidget* parent = nullptr);
    ~WidgetBrushControl() override;

    // The size clamped to 0.1 .. 2000 into the field, the brush and the bar.
    void setBrushSize(double size);
    // The main window's 100 ms tick: an option slider that rested for 500 ms
    // is written into the brush.
    virtual void onTimer();
    // The size bar is held.
    virtual bool isSizeDragging() const;
    // One size step from the number shown, down or up.
    void stepBrushSize(bool decrease);
    void updateOptions();
    QSize sizeHint() const override;

    // The strip the bar callbacks reach; null before one exists.
    static WidgetBrushControl* s_instance;

    WidgetTrackbarSimple2* m_sizeBar;
    WidgetTrackbarSimple* m_opacityBar;
    bool m_optionPending = false;
    uint32_t m_optionPendingSince = 0;
    QLineEdit* m_sizeEdit;
    QLabel* m_opacityLabel;
    QComboBox* m_stabilizerCombo;
    QComboBox* m_aaCombo;
    CustomScrollArea* m_optionArea;
    QVBoxLayout* m_optionLayout;
    QWidget* m_optionPage;
    QHBoxLayout* m_rowLayout[kOptionRows];
    QLabel* m_caption[kOptionRows];
    QSlider* m_slider[kOptionRows];
    QCheckBox* m_check[kOptionRows];
    QLabel* m_valueLabel[kOptionRows];
    QLabel* m_scriptHint;

public Q_SLOTS:
    virtual void updateControl();
    void onEditChange();
    void onStabilizer(int index);
    void onAA(int index);
    void onSlider(int value);
    void onOption();
    void onOption(int ignored);
    void increaseBrushSize();
    void decreaseBrushSize();
    void wheelEvent(QWheelEvent* event) override;

private:
    void buildRows(QVBoxLayout* layout);
    void buildOptionArea();
    void storeOptions();
    void updateOptionValueLabels();
    void notifyBrushChanged();
};

// The bar callbacks of the strip.
void onSizeBarDrag();
void onSizeBarRelease();
void onOpacityBarDrag();
void onOpacityBarRelease();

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
