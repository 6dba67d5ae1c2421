// The motion blur dialog: a direction dial, a blurred thumbnail of the
// current layer and the distance slider. The canvas preview is optional
// (off at first) and, like the thumbnail, runs only when a drag is released.
#pragma once

#include "canvas_dialogs/filter/filter_dialog.h"

class QLabel;
class QSliderHD;
class WidgetImageDir;
class WidgetMotionBlurPreview;

// The canvas preview's distance at the preview scale: trunc(distance x
// scale), at least 1.
int previewBlurDistance(int distance, double scale);

class DialogFilterMotionBlur : public DialogFilterFrame
{
    Q_OBJECT

public:
    explicit DialogFilterMotionBlur(QWidget* parent = nullptr);
    ~DialogFilterMotionBlur() override;

    int distance() const;
    double angle() const;
    void updateValueLabel();
    void repaintThumbPreview();
    void updatePreview() override;
    // The current layer (32 or 8 bits) blurred as one undo step with an
    // empty caption; other kinds stay.
    void apply() override;
    static QString text(int n);

    WidgetImageDir* m_dir;
    WidgetMotionBlurPreview* m_thumb;
    QSliderHD* m_slider;
    QLabel* m_label;

    static TFilterDialogPlace s_place;
    static int s_distance;
    // The open dialog, for its two widgets.
    static DialogFilterMotionBlur* s_dialog;

public Q_SLOTS:
    void onSliderPx(int value);
    void onSliderRelease();
    void onCheckPreview(bool checked);
};
