// The pen-input API question: three choices, OK and Cancel.
#pragma once

#include <QDialog>

class QRadioButton;

class DialogTabletAPI : public QDialog
{
    Q_OBJECT

public:
    explicit DialogTabletAPI(QWidget* parent = nullptr);
    // Checks the button of the value (1, 2 or 0); any other value checks none.
    void setApi(int api);
    // The value of the checked button; -1 when none is checked.
    int api() const;

private:
    // The buttons of the values 1, 2 and 0, in this order.
    QRadioButton* m_buttons[3] = {};
};
