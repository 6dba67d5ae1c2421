// "Draw Selection Border": where the border lies, its width and whether its
// corners are round. It starts from the values of the last border drawn in
// the run; the command stores them (setDefaults) after drawing.
#pragma once

#include "dialogs/option_dialog.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

class DialogBorder : public OptionDialog
{
    Q_OBJECT

public:
    explicit DialogBorder(QWidget* parent = nullptr);

    // "Inside", "Outside", "On Boundary" (indices 0..2).
    QComboBox* positionBox() const { return m_position; }
    // 1..128 "pixel".
    QSpinBox* widthBox() const { return m_width; }
    // "Round a corner, Keep line width".
    QCheckBox* roundBox() const { return m_round; }
    // The values the next dialog starts from.
    static void setDefaults(int position, int width, bool round);

private:
    QComboBox* m_position;
    QSpinBox* m_width;
    QCheckBox* m_round;
};
