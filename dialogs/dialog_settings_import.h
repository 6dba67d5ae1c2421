// The choice of a settings backup to import: a drop-down list of the
// sub-folders of the backup folder, oldest first, after a separator that
// stands for no backup.
#pragma once

#include "dialogs/option_dialog.h"

#include <QString>

class QComboBox;

class DialogSettingsImport : public OptionDialog
{
    Q_OBJECT

public:
    // The item that stands for no backup.
    static const char kSeparator[];

    explicit DialogSettingsImport(QWidget* parent = nullptr);

    // Refills the list from the main window's backup folder.
    void fillList();
    // The chosen backup folder's name; "" for the separator.
    QString selectedBackup() const;

    QComboBox* m_list;
};
