// The angle of Layer > Rotate. Only the value exists yet: running it accepts
// an angle of 0 degrees, which rotates nothing.
#pragma once

#include <QDialog>

class DialogLayerRotate : public QDialog
{
public:
    using QDialog::QDialog;

    double value() const { return m_value; }
    int exec() override { return QDialog::Accepted; }

private:
    double m_value = 0.0;
};
