// The animation playback window. Only its type exists yet.
#pragma once

#include <QDialog>

class DialogOnionPlay : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;
};
