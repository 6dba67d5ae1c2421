// The width of a selection grow or shrink and whether its corners are
// round. Both values and the position are remembered for the run whenever
// the dialog is hidden. Its layout beyond the two controls is not built yet.
#pragma once

#include <QDialog>

class QCheckBox;
class QSpinBox;

class DialogSelectExpand : public QDialog
{
    Q_OBJECT

public:
    explicit DialogSelectExpand(QWidget* parent = nullptr);

    // 1..100 "pixel".
    QSpinBox* widthBox() const { return m_width; }
    // "Round a corner".
    QCheckBox* roundBox() const { return m_round; }

protected:
    void hideEvent(QHideEvent* e) override;

private:
    QSpinBox* m_width;
    QCheckBox* m_round;
};
