// The settings import dialog: picks one backup of the backup folder. Until
// the dialog is built it offers no backup, so an import chooses nothing.
#pragma once

#include <QDialog>
#include <QString>

class DialogSettingsImport : public QDialog
{
public:
    explicit DialogSettingsImport(QWidget* parent = nullptr) : QDialog(parent) {}

    // The chosen backup's folder name; "" for none.
    QString selectedName() const { return QString(); }
};
