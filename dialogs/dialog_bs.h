// The brush-script editor window. Only what the main window calls exists yet.
#pragma once

#include <QDialog>

class DialogBS : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

    // Enables the editor's buttons for the current brush.
    void refreshButtons() {}
};
