// "Comic Panel Property" of a new panel frame: where it goes ("Unspecified",
// "Safe Line", "Finish Line"), its line width (1 to 100 pixels, shown in
// millimetres of the current document as well) and whether it is drawn
// black or in the foreground colour.
#pragma once

#include "dialogs/option_dialog.h"

class QComboBox;
class QLabel;
class QSpinBox;

// The label shows width pixels in millimetres at the current canvas's
// resolution ("0.42 mm"); without a current canvas it keeps its text.
void showLineWidthMm(QLabel* label, int width);

class DialogMaterialKoma : public OptionDialog
{
    Q_OBJECT

public:
    enum TPosition { Unspecified = 0, SafeLine = 1, FinishLine = 2 };

    explicit DialogMaterialKoma(QWidget* parent = nullptr);

    // On: the position choice enabled at "Safe Line"; off: disabled at
    // "Unspecified".
    void setPositionEnabled(bool on);
    void setLineWidth(int width);
    // The spin box's width: an emptied or unfinished entry keeps the last
    // width it held.
    int lineWidth() const;
    // "Foreground Color" chosen.
    bool isForegroundColor() const;

    QComboBox* m_position;
    QSpinBox* m_width;
    QLabel* m_mm;
    QComboBox* m_color;

public Q_SLOTS:
    void showEvent(QShowEvent* event) override;
    void onSpin(int value);
};
