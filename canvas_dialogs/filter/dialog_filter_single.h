// The filter dialogs of one control or none, without an idle timer: mosaic
// and posterize preview at every spin-box step; swirl previews only when
// shown (its preview is empty); wave and the template dialog show only
// their buttons.
#pragma once

#include "canvas_dialogs/filter/filter_dialog.h"

class QLabel;
class QSlider;
class QSpinBox;

class DialogFilterMosaic : public DialogFilterFrame
{
    Q_OBJECT

public:
    explicit DialogFilterMosaic(QWidget* parent = nullptr);

    static QString text(int n);
    void updatePreview() override;
    void apply() override;

    QSpinBox* m_spin;
    bool m_wholeCell = false;

    static TFilterDialogPlace s_place;
    static int s_size;

public Q_SLOTS:
    void onSpinChange(int value);

protected:
    void hideEvent(QHideEvent* event) override;
};

class DialogFilterPoster : public DialogFilterFrame
{
    Q_OBJECT

public:
    explicit DialogFilterPoster(QWidget* parent = nullptr);

    static QString text(int n);
    void updatePreview() override;
    void apply() override;

    QSpinBox* m_spin;

    static TFilterDialogPlace s_place;
    static int s_steps;

public Q_SLOTS:
    void onSpin(int value);
};

class DialogFilterSwirl : public DialogFilterFrame
{
    Q_OBJECT

public:
    explicit DialogFilterSwirl(QWidget* parent = nullptr);

    static QString text(int n);
    // The slider's degrees in radians.
    double angle() const;
    void updatePreview() override;
    void apply() override;
    void updateValueLabel();

    QSlider* m_slider;
    QLabel* m_label;

    static TFilterDialogPlace s_place;

public Q_SLOTS:
    void onSliderMoved(int value);
    void onSliderReleased();
};

// An empty dialog: only OK and Cancel; OK changes nothing.
class DialogFilterTpl : public DialogFilterFrame
{
    Q_OBJECT

public:
    explicit DialogFilterTpl(QWidget* parent = nullptr);

    static QString text(int n);
    void updatePreview() override;
    void apply() override;

    static TFilterDialogPlace s_place;

protected:
    DialogFilterTpl(QWidget* parent, TFilterDialogPlace* place, const QString& title);
};

class DialogFilterWave : public DialogFilterTpl
{
    Q_OBJECT

public:
    explicit DialogFilterWave(QWidget* parent = nullptr);

    static QString text(int n);

    static TFilterDialogPlace s_place;
};
