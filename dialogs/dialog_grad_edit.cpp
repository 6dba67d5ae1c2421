#include "dialogs/dialog_grad_edit.h"

DialogGradEdit* showGradientEditor()
{
    return nullptr;
}
