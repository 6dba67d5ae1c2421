// What to do with an animated PNG that is being opened: convert it to an
// animated GIF file (the default) or load its frames as a canvas.
#pragma once

#include "dialogs/dialog_choice.h"

class DialogOpenApng : public DialogChoice
{
    Q_OBJECT

public:
    explicit DialogOpenApng(QWidget* parent = nullptr);
    // The second choice, "Load as Canvas", is checked.
    bool loadAsCanvas() const { return checkedIndex() == 1; }
};
