// The noise dialog (strength and colour or monochrome) and the unsharp-mask
// dialog (radius on a non-linear scale and amount), both previewed by the
// frame's idle rule.
#pragma once

#include "_manga/core/tone_curve.h"
#include "canvas_dialogs/filter/filter_dialog.h"

class QComboBox;
class QLabel;
class QSlider;
class QSliderHD;

class DialogFilterNoise : public DialogFilterFrame
{
    Q_OBJECT

public:
    explicit DialogFilterNoise(QWidget* parent = nullptr);

    static QString text(int n);
    // The slider value / 255.
    double strength() const;
    void updatePreview() override;
    void apply() override;
    void updateValueLabel();

    QSliderHD* m_slider;
    QLabel* m_label;
    QComboBox* m_type;

    static TFilterDialogPlace s_place;
    static int s_strength;

public Q_SLOTS:
    void onValueChange(int value);
    void onCombo(int index);
};

class DialogFilterUnsharpMask : public DialogFilterFrame
{
    Q_OBJECT

public:
    explicit DialogFilterUnsharpMask(QWidget* parent = nullptr);

    static QString text(int n);
    double radius() const;
    int amount() const;
    void updatePreview() override;
    void apply() override;
    void updateLabels();

    QSlider* m_radius;
    QLabel* m_radiusLabel;
    QSlider* m_amount;
    QLabel* m_amountLabel;

    static TFilterDialogPlace s_place;
    static int s_radiusPos;
    static int s_amount;

public Q_SLOTS:
    void onValueChange(int value);

private:
    vask::CValueMap m_map;
};
