// The lens blur dialog: radius on a non-linear scale and brightness. Its
// filter is slow, so the preview fills in a step of work per timer tick and
// the apply steps the engine itself.
#pragma once

#include "_manga/core/tone_curve.h"
#include "_manga/kernel/lens_blur.h"
#include "canvas_dialogs/filter/filter_dialog.h"

class QLabel;
class QSliderHD;

class DialogFilterLensBlur : public DialogFilterFrame
{
    Q_OBJECT

public:
    explicit DialogFilterLensBlur(QWidget* parent = nullptr);

    double mappedRadius() const;
    // Slider value / 100: 2.00 to 4.00.
    double brightness() const;
    // Restarts the preview of the current layer and the engine on its copy.
    void updatePreview() override;
    // One step of the engine into the preview, or the unfiltered layer with
    // "Preview" off.
    void previewStep();
    void apply() override;
    bool isRunning() const { return m_running; }

    QSliderHD* m_radius;
    QSliderHD* m_brightness;
    QLabel* m_radiusLabel;
    QLabel* m_brightnessLabel;

    static TFilterDialogPlace s_place;
    static int s_radiusPos;

public Q_SLOTS:
    void onValueChange(int value);
    void onPreviewCheckedStep(bool checked);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void updateLabels();

    vask::CValueMap m_map;
    vask::CLensBlur m_engine;
    bool m_running = false;
};

// Steps the engine by 100 ms until it is done or cancelled; true when done.
bool runLensBlurSteps(vask::CLensBlur& engine);
