// "Divide Comic Panel": "Number of horizontal divisions" and "Number of
// vertical divisions", 1 to 20 each. Only the values exist yet: running it
// accepts both at their start value 2.
#pragma once

#include <QDialog>

class DialogMaterialDivide : public QDialog
{
public:
    using QDialog::QDialog;

    int horizontal() const { return m_horizontal; }
    int vertical() const { return m_vertical; }
    int exec() override { return QDialog::Accepted; }

private:
    int m_horizontal = 2;
    int m_vertical = 2;
};
