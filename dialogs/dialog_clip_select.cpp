#include "dialogs/dialog_clip_select.h"

DialogClipSelect::DialogClipSelect(QWidget* parent)
    : DialogChoice(parent, {QStringLiteral("Clipboard with Multiple Layers"), QStringLiteral("OS Standard Clipboard")})
{
}
