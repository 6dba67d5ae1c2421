#include "dialogs/dialog_grad_edit.h"

DialogGradEdit* showGradientEditor()
{
    return nullptr;
}

void refreshGradEditColors()
{
    // No editor exists yet, so there are no stops to refresh.
}
