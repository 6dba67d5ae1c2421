// The chromatic aberration dialog: the X and Y shifts of the colour
// channels, remembered for the next dialog.
#pragma once

#include "canvas_dialogs/filter/filter_dialog.h"

class QLabel;
class QSliderHD;

class DialogFilterChromaticAbe : public DialogFilterFrame
{
    Q_OBJECT

public:
    explicit DialogFilterChromaticAbe(QWidget* parent = nullptr);

    void updatePreview() override;
    void apply() override;
    // The value labels, and both shifts remembered.
    void updateLabels();

    QSliderHD* m_x;
    QSliderHD* m_y;
    QLabel* m_xLabel;
    QLabel* m_yLabel;

    static TFilterDialogPlace s_place;
    static int s_x;
    static int s_y;

public Q_SLOTS:
    void onValueChange(int value);

protected:
    void showEvent(QShowEvent* event) override;
};
