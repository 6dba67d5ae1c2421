// The credits box. Only its type exists yet.
#pragma once

#include <QDialog>

class DialogStaff : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;
};
