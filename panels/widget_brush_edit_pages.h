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
class QHBoxLayout;
class QLabel;
class QSlider;
class QVBoxLayout;
class WidgetTrackbarSimple2;

namespace vask {
class CBrushInfo;
}

// The option page: a row per parameter of the brush, with its caption and
// a slider with its value, or a check box for a switch (a maximum of 0 or
// 1). The editor connects the rows and stores them into the brush.
class WidgetBrushEditOption : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetBrushEditOption(QWidget* parent = nullptr);
    QSize sizeHint() const override;

    // Builds the rows and the empty-page label.
    void build();
    // Shows the brush's rows (a parameter that needs several tip images is
    // greyed while the brush has at most one), the empty-page label without
    // any; the captions are the stored names, then the type's captions.
    void getBrushInfo(const vask::CBrushInfo& brush);

    QVBoxLayout* m_box = nullptr;
    QHBoxLayout* m_rows[vask::kMaxBrushParams] = {};
    QLabel* m_captions[vask::kMaxBrushParams] = {};
    QSlider* m_sliders[vask::kMaxBrushParams] = {};
    QCheckBox* m_checks[vask::kMaxBrushParams] = {};
    QLabel* m_values[vask::kMaxBrushParams] = {};
    QLabel* m_empty = nullptr;
};

// The texture page: the texture image of the brush's dabs, how it is
// combined and how strongly, and the random shift for each stroke. The
// combos and the check box write into the edited brush and apply; the
// editor reads the effect bar itself.
class WidgetBrushEditTexture : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetBrushEditTexture(QWidget* parent = nullptr);
    QSize sizeHint() const override;

    // The operation and the effect bar only with a texture chosen.
    void updateEnabled();

    WidgetTrackbarSimple2* m_strength;
    QComboBox* m_list;
    QComboBox* m_operation;
    QLabel* m_strengthLabel;
    QCheckBox* m_random;
    // The texture file of each entry of m_list; "" for "---".
    QStringList m_names;

public Q_SLOTS:
    void paintEvent(QPaintEvent* event) override;
    void onComboTexture(int index);
    void onComboOp(int index);
    void onCheckRandom(bool checked);
};

// The effect bar's release: the brush editor applies its controls.
void textureEffectReleased();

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
    bool m_guard = false;
};
