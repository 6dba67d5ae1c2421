// The time-lapse settings: whether a recording follows the view's horizontal
// flip, draws the selected area and draws draft layers. The boxes start from
// the main window's options; apply writes them back, for recordings started
// afterwards.
#pragma once

#include "dialogs/option_dialog.h"

class QCheckBox;

class DialogLapse : public OptionDialog
{
    Q_OBJECT

public:
    explicit DialogLapse(QWidget* parent = nullptr);

    // The three boxes into the mirror, selection and draft options; the
    // caller calls it once the dialog was accepted.
    void apply();
    // General text 4400 + n.
    static QString generalText(int n);

private:
    QCheckBox* m_mirror;
    QCheckBox* m_select;
    QCheckBox* m_draft;
};
