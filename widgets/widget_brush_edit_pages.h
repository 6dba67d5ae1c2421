// The pages of the brush editor's tabs: the numbered options of a brush,
// the texture settings and the post-processing settings. The option and
// texture pages hold only what the editor reaches.
#pragma once

#include "_manga/brush/brush_params.h"
#include "_manga/brush/pressure_shaping.h"

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class WidgetTrackbarSimple;

namespace vask {
class CBrushInfo;
}

class WidgetBrushEditOption : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetBrushEditOption(QWidget* parent = nullptr);

    // Builds the ten rows, all hidden.
    void setup();
    // Shows the brush's options: a check box for switches, a slider for the
    // others; the captions are the stored names, then the type's captions.
    void setBrush(const vask::CBrushInfo& brush);

    QLabel* m_captions[vask::kMaxBrushParams] = {};
    QSlider* m_sliders[vask::kMaxBrushParams] = {};
    QCheckBox* m_checks[vask::kMaxBrushParams] = {};
    QLabel* m_values[vask::kMaxBrushParams] = {};
};

class WidgetBrushEditTexture : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetBrushEditTexture(QWidget* parent = nullptr);

    // The controls' enabled states after a load.
    void refresh();

    QComboBox* m_list;
    QStringList m_names;
    QComboBox* m_operation;
    WidgetTrackbarSimple* m_strength;
    QLabel* m_strengthLabel;
    QCheckBox* m_random;
};

// The post-processing page: pressure multipliers for stylus and mouse,
// forced fades and ink pools with their shapes, and three ready-made sets.
// Sliders show whole percent; the brush holds fractions.
class WidgetBrushEditPP : public QWidget
{
    Q_OBJECT

public:
    // The slider rows, in page order.
    enum TSliderRow { kStylus, kFinger, kFadeIn, kFadeOut, kPoolInLen, kPoolOutLen, kPoolInAdd, kPoolOutAdd, kSliderRows };

    explicit WidgetBrushEditPP(QWidget* parent = nullptr);
    QSize sizeHint() const override;

    // Loads the page; the check box is enabled only with enable, and checked
    // when the block is enabled too. The preset entry goes back to "---".
    void getBrushInfo(const vask::TPressureShaping& block, bool enable);
    // Stores the page into the block (fades normalised by the block).
    void setBrushInfo(vask::TPressureShaping& block) const;
    void updateEnabled();
    void updateLabel();
    static void initSlider(QSlider* slider);

    QCheckBox* m_enable;
    QComboBox* m_preset;
    QSlider* m_sliders[kSliderRows];
    QLabel* m_labels[kSliderRows];
    QComboBox* m_fadeShape;
    QComboBox* m_inkShape;

public Q_SLOTS:
    void paintEvent(QPaintEvent* event) override;
    void onSlider(int value);
    void onSliderReleased();
    void onClick(bool checked);
    void onCombo(int index);
    void onComboPreset(int index);

private:
    // Stores the page through the editor and repaints it.
    void applyToEditor();

    bool m_guard = false;
};
