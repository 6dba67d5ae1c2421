// "Draw Selection Border": where the border lies, its width and whether its
// corners are round. The caller stores the accepted values as the ones the
// next dialog starts from. Its layout beyond the three controls is not built yet.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QSpinBox;

class DialogBorder : public QDialog
{
    Q_OBJECT

public:
    explicit DialogBorder(QWidget* parent = nullptr);

    // "Inside", "Outside", "On Boundary".
    QComboBox* positionBox() const { return m_position; }
    // 1..128 "pixel".
    QSpinBox* widthBox() const { return m_width; }
    // "Round a corner, Keep line width".
    QCheckBox* roundBox() const { return m_round; }
    // The values the next dialog starts from.
    static void remember(int position, int width, bool round);

private:
    QComboBox* m_position;
    QSpinBox* m_width;
    QCheckBox* m_round;
};
