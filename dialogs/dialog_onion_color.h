// The onion-skin colour dialog: it edits the engine settings' previous and
// next onion colours in place while it is open. Only an empty dialog with
// Ok and Cancel exists yet; it changes no colour.
#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QVBoxLayout>

class DialogOnionColor : public QDialog
{
    Q_OBJECT

public:
    explicit DialogOnionColor(QWidget* parent = nullptr) : QDialog(parent)
    {
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(buttons);
    }
};
