// What to do with an animated PNG that is being opened: convert it to an
// animated GIF file (checked at first) or load its frames as a canvas.
#pragma once

#include "dialogs/option_dialog.h"

class QRadioButton;

class DialogOpenApng : public OptionDialog
{
    Q_OBJECT

public:
    explicit DialogOpenApng(QWidget* parent = nullptr);

    QRadioButton* m_radioConvert;
    QRadioButton* m_radioCanvas;
};
