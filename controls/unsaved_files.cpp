#include "controls/unsaved_files.h"

#include "text/text_tables.h"

#include <QFileInfo>
#include <QMessageBox>

#include <cerrno>
#include <cstring>

namespace {

const int kSettingsNotSaved = 32;

QString unsavedReason(const QString& path)
{
    const bool writable = QFileInfo(QFileInfo(path).absolutePath()).isWritable();
    return QString::fromLocal8Bit(std::strerror(writable ? ENOSPC : EACCES));
}

} // namespace

QString unsavedFilesText(const QStringList& files)
{
    return textFile(kSettingsNotSaved) + QStringLiteral("\n\n") + files.join(QLatin1Char('\n')) +
           QStringLiteral("\n\n") + unsavedReason(files.first());
}

void warnUnsavedFiles(QWidget* parent, const QStringList& files)
{
    QMessageBox::warning(parent, QString(), unsavedFilesText(files), QMessageBox::Ok);
}
