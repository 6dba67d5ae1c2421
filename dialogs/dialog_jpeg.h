// The JPEG quality of a save, 5 to 100.
#pragma once

#include "dialogs/option_dialog.h"

class QLabel;
class QSlider;

class DialogJpeg : public OptionDialog
{
    Q_OBJECT

public:
    explicit DialogJpeg(QWidget* parent = nullptr);

    // The slider, clamped to 5..100, with its value beside it.
    void setQuality(int quality);
    int getQuality() const;
    void updateLabel();

    QSlider* m_sliderQuality;
    QLabel* m_labelQualityValue;

public Q_SLOTS:
    void onSliderChange(int value);
};
