// The dialog that names one palette or history colour and edits its R, G
// and B (each 0..255). The caller sets the window title and the fields,
// runs it with exec and deletes it.
#pragma once

#include <QDialog>

class QLineEdit;

class DialogPaletteName : public QDialog
{
    Q_OBJECT

public:
    explicit DialogPaletteName(QWidget* parent = nullptr);

    // Starts with "---".
    QLineEdit* m_editName;
    QLineEdit* m_editRed;
    QLineEdit* m_editGreen;
    QLineEdit* m_editBlue;
};
