// The PNG options of a save: a transparent or a 24-bit picture. Only its
// choice exists yet; running it accepts the choice as set.
#pragma once

#include <QDialog>

class DialogPng : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

    // The first choice ("Transparent PNG"); the second ("24-bit PNG") is its opposite.
    void setTransparent(bool on) { m_transparent = on; }
    bool isTransparent() const { return m_transparent; }
    int exec() override { return QDialog::Accepted; }

private:
    bool m_transparent = false;
};
