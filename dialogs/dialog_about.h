// The About box. Only its type exists yet.
#pragma once

#include <QDialog>

class DialogAbout : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;
};
