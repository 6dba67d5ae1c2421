// "Specify Name": the name under which the current snap settings are saved.
// The save command proposes a name and reads the field back on OK.
#pragma once

#include "dialogs/option_dialog.h"

class QLineEdit;

class DialogSnap : public OptionDialog
{
    Q_OBJECT

public:
    explicit DialogSnap(QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // Empty after construction; any name goes, an empty one too.
    QLineEdit* m_editName;
};
