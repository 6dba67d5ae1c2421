// The levels dialog (mode 0) and the line extraction dialog (mode 1): the
// current layer's histogram, the input black point, midpoint and white
// point, and in mode 0 the output black and white. Every knob movement
// previews at once; there is no "Preview" box and no timer.
#pragma once

#include "_manga/kernel/pixel_maps.h"
#include "canvas_dialogs/filter/filter_dialog.h"

class WidgetHistogram;
class WidgetLevelTrackbar;

// The gamma of the input knobs: 1.0 when the midpoint is within one level of
// the centre between black and white; else from 0 to 1 left of it and from
// 1 to 5 right of it.
double levelGamma(double black, double middle, double white);

class DialogFilterLevel : public DialogFilterFrame
{
    Q_OBJECT

public:
    DialogFilterLevel(int mode, QWidget* parent = nullptr);
    ~DialogFilterLevel() override;

    // The knobs as the filters take them (0..1, and the gamma).
    vask::TLevelParam levelParam() const;
    // The histogram with the input black and white points, repainted.
    void updateHistogram();
    void updatePreview() override;
    void apply() override;

    // Every callback of both trackbars: the histogram, then the preview.
    static void trackbarChanged();

    int m_mode;
    WidgetHistogram* m_histogram;
    WidgetLevelTrackbar* m_input;
    WidgetLevelTrackbar* m_output;

    static TFilterDialogPlace s_place;
    // The open dialog, for the trackbars' callbacks.
    static DialogFilterLevel* s_dialog;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
