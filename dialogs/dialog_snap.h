// The name of a snap set to store. Only the name exists yet: running it
// accepts the name as it was preset.
#pragma once

#include <QDialog>
#include <QString>

class DialogSnap : public QDialog
{
public:
    using QDialog::QDialog;

    void setName(const QString& name) { m_name = name; }
    QString name() const { return m_name; }
    int exec() override { return QDialog::Accepted; }

private:
    QString m_name;
};
