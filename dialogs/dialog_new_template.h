// New from an online template: the dialog shows the template catalogue and
// opens the chosen template as a new document. Not built yet: running it
// opens nothing.
#pragma once

#include <QDialog>

class DialogNewTemplate : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

    int exec() override { return QDialog::Accepted; }
};
