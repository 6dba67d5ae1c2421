// The second debug window. Only its type exists yet.
#pragma once

#include <QDialog>

class DialogDebug2 : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;
};
