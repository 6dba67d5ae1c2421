// The width of a selection grow or shrink and whether its corners are
// round. The caller titles it ("Expand" or "Contract"). Both values are
// remembered for the run whenever the dialog is hidden, OK or not.
#pragma once

#include "dialogs/option_dialog.h"

class QCheckBox;
class QSpinBox;

class DialogSelectExpand : public OptionDialog
{
    Q_OBJECT

public:
    explicit DialogSelectExpand(QWidget* parent = nullptr);

    // 1..100 "pixel".
    QSpinBox* widthBox() const { return m_width; }
    // "Round a corner".
    QCheckBox* roundBox() const { return m_round; }

public Q_SLOTS:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QSpinBox* m_width;
    QCheckBox* m_round;
};
