// The choice between the two clipboards for a new canvas from the clipboard.
#pragma once

#include "dialogs/dialog_choice.h"

class DialogClipSelect : public DialogChoice
{
    Q_OBJECT

public:
    explicit DialogClipSelect(QWidget* parent = nullptr);
    // 0 the multi-layer clipboard, 1 the system clipboard.
    int choice() const { return checkedIndex(); }
};
