#include "dialogs/dialog_open_apng.h"

DialogOpenApng::DialogOpenApng(QWidget* parent)
    : DialogChoice(parent, {QStringLiteral("Convert to Animated GIF File"), QStringLiteral("Load as Canvas")})
{
}
