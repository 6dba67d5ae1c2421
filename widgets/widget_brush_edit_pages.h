// The pages of the brush editor's tabs: the numbered options of a brush,
// the texture settings and the post-processing settings. Only what the
// editor reaches exists yet: the option rows, the texture controls, and a
// post-processing page without controls.
#pragma once

#include "_manga/brush/brush_params.h"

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

class WidgetBrushEditPP : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    void setBrush(const vask::CBrushInfo& brush) { (void)brush; }
    void writeBrush(vask::CBrushInfo& brush) const { (void)brush; }
};
