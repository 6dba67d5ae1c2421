// The pen-input API question: three choices, OK and Cancel.
#pragma once

#include "dialogs/dialog_choice.h"

class DialogTabletAPI : public DialogChoice
{
    Q_OBJECT

public:
    explicit DialogTabletAPI(QWidget* parent = nullptr);
    // Checks the button of the value (1, 2 or 0); any other value checks none.
    void setApi(int api);
    // The value of the checked button; -1 when none is checked.
    int api() const;
};
