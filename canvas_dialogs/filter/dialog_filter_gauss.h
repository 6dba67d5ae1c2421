// The Gaussian blur dialog: one radius slider on a non-linear scale.
#pragma once

#include "_manga/core/tone_curve.h"
#include "canvas_dialogs/filter/filter_dialog.h"

class QLabel;
class QSliderHD;

class DialogFilterGauss : public DialogFilterFrame
{
    Q_OBJECT

public:
    explicit DialogFilterGauss(QWidget* parent = nullptr);

    // The slider position put through m_map.
    double radius() const;
    void updatePreview() override;
    void apply() override;

    QSliderHD* m_slider;
    QLabel* m_label;

    static TFilterDialogPlace s_place;
    // A slider position from 0 to 200, not a radius.
    static int s_sliderPos;

public Q_SLOTS:
    void onValueChange(int value);

private:
    // Filled in the constructor before the slider gets its value, since both Unmap and radius()
    // depend on it.
    vask::CValueMap m_map;
};
