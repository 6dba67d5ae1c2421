// The PSD options of a save ("Save PSD Settings"): whether the alpha
// channel is left out. Only its check box exists yet (off); running it
// accepts.
#pragma once

#include <QDialog>

class DialogPsd : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

    // "Do not save alpha channel (24bpp)".
    bool noAlpha() const { return m_noAlpha; }
    int exec() override { return QDialog::Accepted; }

private:
    bool m_noAlpha = false;
};
