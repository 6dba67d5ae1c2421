// The brush control strip: size, opacity, stabilizer, anti-aliasing and the
// option parameters of the current brush, written straight into the brush.
#pragma once

#include "_manga/image/image_view.h"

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

// The pressure-curve control: shows and edits one gamma, the exponent of a
// pressure curve, as the curve with the value and a word for its character.
// A click or a horizontal drag sets the value (0.2 at the left edge, 1.0 in
// the middle, 4.0 at the right edge); a double click resets it to 1.0. The
// callback runs on the release that ends a change.
class WidgetBrushGamma : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetBrushGamma(QWidget* parent = nullptr);
    ~WidgetBrushGamma() override;

    double gamma() const { return m_gamma; }
    // Sets the value and redraws the curve image; the owner repaints.
    void setGamma(double gamma);
    void setCallback(void (*callback)()) { m_changed = callback; }
    void updateImage();
    void setGammaFromX(int x);
    // setGammaFromX, the image and a repaint.
    void setFromMouse(int x);
    QSize sizeHint() const override;
    const vask::CImageView& image() const { return m_image; }
    // The value with two decimals and, above 1.2 or below 0.8, its
    // character: "4.00 (Hard)", "0.20 (Soft)".
    static QString valueText(double gamma);

    // Called after the user changed the curve.
    void (*m_changed)() = nullptr;

public Q_SLOTS:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    vask::CImageView m_image;
    double m_gamma = 1.0;
    // The time of the last double click, when there was one.
    uint32_t m_doubleClickTime = 0;
    bool m_doubleClicked = false;
};

// The size curve of the brush size bars: 0.1, 25, 50 and 150 at 0, 0.5, 0.75
// and 1 bar widths, and on past the right end 500, 1000 and 2000 at 1.5,
// 1.75 and 2 widths; the minimum is 0.1.
void setupSizeTrackbar(vask::CMapTrackbar& bar);
