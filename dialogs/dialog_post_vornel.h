// The sharing dialogs of the product's image-sharing service: the options
// (publication duration and "Transparent Background") and the post of the
// canvas picture. Only their values exist yet; the options dialog accepts
// them as they are and the post dialog is never prepared, since the web
// client that would send the post is not built yet.
#pragma once

#include <QDialog>

class DialogPostVornelParam : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

    int durationIndex() const { return m_durationIndex; }
    bool transparentBackground() const { return m_transparent; }
    int exec() override { return QDialog::Accepted; }

private:
    int m_durationIndex = 0;
    bool m_transparent = false;
};

class DialogPostVornel : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

    void setOptions(int durationIndex, bool transparent)
    {
        m_durationIndex = durationIndex;
        m_transparent = transparent;
    }
    // Ready to post the current canvas picture.
    bool prepare() { return false; }

private:
    int m_durationIndex = 0;
    bool m_transparent = false;
};
