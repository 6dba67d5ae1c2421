// The right-hand panel of the brush-script editor: the language code that
// scripts see, the trial brush's width, one row per script parameter and the
// debug log of the last successful test run. It moves values between its
// controls and a brush record; every change ends in a test run of the editor.
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QSlider;

namespace vask {
class CBrushInfo;
}

class WidgetBSParam : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRows = 10;

    explicit WidgetBSParam(QWidget* parent = nullptr);

    // Every control from the brush: language, width, the rows of its
    // declared parameters (the others hidden), the value labels.
    void setFromBrush(const vask::CBrushInfo& brush);
    // curR from the width slider and every parameter value from its row.
    void applyToBrush(vask::CBrushInfo& brush) const;
    void updateValueLabels();
    // The width row and the parameter rows; never the language label or the log.
    void setControlsEnabled(bool enabled);
    QPlainTextEdit* debugLog() const { return log; }

public Q_SLOTS:
    void onControlChanging();
    void onControlChanged();

private:
    QLabel* languageLabel;
    QLabel* widthCaption;
    QSlider* widthSlider;
    QLabel* widthValue;
    QLabel* names[kRows];
    QSlider* sliders[kRows];
    QCheckBox* checks[kRows];
    QLabel* values[kRows];
    QLabel* logCaption;
    QPlainTextEdit* log;
};
