// The animation playback window. Only its type and the frame reset exist yet.
#pragma once

#include <QDialog>

class DialogOnionPlay : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

    // Every cached frame image shrinks to 1 x 1 and is marked not rendered.
    virtual void resetFrames() {}
};
