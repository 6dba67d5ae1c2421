// The editor of a 3D perspective object. Only the one shared window with its
// OK and Cancel buttons exists yet: it takes an object and hands it back
// unchanged.
#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace vask {
class CVectorObject;
}

class Dialog3D : public QDialog
{
    Q_OBJECT

public:
    // The one editor, made without a parent on the first call and kept.
    static Dialog3D* instance()
    {
        static Dialog3D* dialog = new Dialog3D;
        return dialog;
    }

    // Loads the object's scene and camera into the editor's working copy.
    void setObject(const vask::CVectorObject& /*object*/) {}
    // Writes the working copy back into the object.
    void getObject(vask::CVectorObject& /*object*/) {}

private:
    Dialog3D()
    {
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, SIGNAL(accepted()), this, SLOT(accept()));
        connect(buttons, SIGNAL(rejected()), this, SLOT(reject()));
        (new QVBoxLayout(this))->addWidget(buttons);
    }
};
