// "Divide Comic Panel": how many rows ("Number of horizontal divisions") and
// columns ("Number of vertical divisions") the selected panel frame is cut
// into, 1 to 20 each, both 2 at every opening.
#pragma once

#include "dialogs/option_dialog.h"

class QSpinBox;

class DialogMaterialDivide : public OptionDialog
{
    Q_OBJECT

public:
    explicit DialogMaterialDivide(QWidget* parent = nullptr);

    // The horizontal count into the first, the vertical into the second.
    void divisions(int& horizontal, int& vertical) const;

    QSpinBox* m_horizontal;
    QSpinBox* m_vertical;
};
