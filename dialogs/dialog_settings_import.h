// The choice of a settings backup to import: a drop-down list of the
// sub-folders of the backup folder, oldest first, after a separator that
// stands for no backup. The dialog opens where the last one was hidden
// during this run.
#pragma once

#include <QDialog>
#include <QString>

class QComboBox;

class DialogSettingsImport : public QDialog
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
    QSize sizeHint() const override;

    QComboBox* m_list;

public Q_SLOTS:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};
