// The colour adjustment dialogs: brightness and contrast, hue, saturation
// and brightness in a chosen colour space, and colour balance. Their linear
// sliders preview through the frame's idle rule; none previews when shown.
#pragma once

#include "_manga/kernel/pixel_maps.h"
#include "canvas_dialogs/filter/filter_dialog.h"

class QComboBox;
class QLabel;
class QSlider;
class QSliderHD;

class DialogFilterBright : public DialogFilterFrame
{
    Q_OBJECT

public:
    explicit DialogFilterBright(QWidget* parent = nullptr);

    void updatePreview() override;
    void apply() override;

    QSlider* m_bright;
    QSlider* m_contrast;
    QLabel* m_brightLabel;
    QLabel* m_contrastLabel;

    static TFilterDialogPlace s_place;

public Q_SLOTS:
    void onBrightChange(int value);
    void onContrastChange(int value);
};

// The values handed to the filters of one colour space.
struct THueValues {
    int hue;          // degrees 0..359
    float hueF;
    float saturationF; // (slider - 100) / 100 for HCL
    float brightnessF;
    int saturation;   // slider values 0..200 for HSL and HSV
    int brightness;
};

class DialogFilterHue : public DialogFilterFrame
{
    Q_OBJECT

public:
    explicit DialogFilterHue(QWidget* parent = nullptr);

    THueValues values() const;
    void updatePreview() override;
    void apply() override;

    QComboBox* m_space;
    QSliderHD* m_hue;
    QSliderHD* m_saturation;
    QSliderHD* m_brightness;
    QLabel* m_hueLabel;
    QLabel* m_saturationLabel;
    QLabel* m_brightnessLabel;

    static TFilterDialogPlace s_place;
    static int s_space;

public Q_SLOTS:
    void onColorSpace(int index);
    void onHueChange(int value);
    void onSChange(int value);
    void onVChange(int value);
};

class DialogFilterColorBalance : public DialogFilterFrame
{
    Q_OBJECT

public:
    explicit DialogFilterColorBalance(QWidget* parent = nullptr);

    // Red, yellow, green, cyan, blue, magenta from the three sliders.
    vask::TColorBalanceParam amounts() const;
    void updatePreview() override;
    void apply() override;

    QSlider* m_sliders[3];
    QLabel* m_labels[3];

    static TFilterDialogPlace s_place;

public Q_SLOTS:
    void onSlider1Change(int value);
    void onSlider2Change(int value);
    void onSlider3Change(int value);
    void onReset(bool checked);

private:
    void sliderChanged(int row);
};
