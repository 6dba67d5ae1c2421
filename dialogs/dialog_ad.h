// The advertisement page shown once at start. Not built yet.
#pragma once

#include <QDialog>
#include <QString>

class DialogAd : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

    // The host the page comes from; the page is shown only when one is set,
    // and none is yet.
    static QString host() { return QString(); }
};
