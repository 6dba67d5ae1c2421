// The two dialogs of sharing a picture on the product's image-sharing
// service: the options (how long the picture stays published, transparent
// background) and the post itself. Not built yet: the options dialog never
// accepts, so nothing is posted.
#pragma once

#include <QDialog>

class QWidget;

class DialogPostVornelParam : public QDialog
{
public:
    explicit DialogPostVornelParam(QWidget* parent = nullptr) : QDialog(parent) {}
    int exec() override { return QDialog::Rejected; }
    // The publication period of the chosen entry, in seconds.
    int period() const { return 180; }
    bool isTransparent() const { return false; }
};

class DialogPostVornel : public QDialog
{
public:
    explicit DialogPostVornel(QWidget* parent = nullptr) : QDialog(parent) {}
    // False without a current canvas window or when the picture's memory
    // cannot be had (after a warning).
    bool canPost() { return false; }

    int m_period = 180;
    bool m_transparent = false;
};
