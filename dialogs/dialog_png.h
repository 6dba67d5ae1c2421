// The PNG choice of a save: a transparent or a 24-bit picture. The caller
// checks one of the two buttons before the run and reads them after it.
#pragma once

#include "dialogs/option_dialog.h"

class QRadioButton;

class DialogPng : public OptionDialog
{
    Q_OBJECT

public:
    explicit DialogPng(QWidget* parent = nullptr);

    // "Transparent PNG" and "24-bit PNG"; neither starts checked.
    QRadioButton* m_radioTransparent;
    QRadioButton* m_radio24Bit;
};
