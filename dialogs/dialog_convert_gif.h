// "Animated GIF Conversion": the source file and its length, which the
// caller writes into the two labels, and whether the GIF is fitted within a
// number of seconds, which the caller reads from the box and the list.
#pragma once

#include "dialogs/option_dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;

class DialogConvertGif : public OptionDialog
{
    Q_OBJECT

public:
    explicit DialogConvertGif(QWidget* parent = nullptr);

    QLabel* m_labelSource;
    QLabel* m_labelLength;
    // "Fit within the Specified Number of Seconds", checked at first.
    QCheckBox* m_checkFit;
    // Editable: 5, 10, 15, 30, 60; "10" at first.
    QComboBox* m_comboSeconds;

public Q_SLOTS:
    // The seconds enabled exactly while the fit box is checked.
    void onCheckShort(bool on);
};
