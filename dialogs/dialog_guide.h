// "Add Guide": the direction of a guide line and its position. The size
// control with its unit is not built yet: the position is a plain spin box
// of pixels.
#pragma once

#include <QDialog>

class QRadioButton;
class QDoubleSpinBox;

class DialogGuide : public QDialog
{
    Q_OBJECT

public:
    explicit DialogGuide(QWidget* parent = nullptr);

    bool isHorizontal() const;
    // In pixels.
    double position() const;

    QRadioButton* verticalButton;
    QRadioButton* horizontalButton;
    QDoubleSpinBox* positionBox;
};
