/*
 * Builds one warning from a list of failed saves: each entry becomes a line, and the lines are
 * joined under a heading from the text table.
 */
#include "controls/unsaved_files.h"

#include "text/text_tables.h"

#include <QMessageBox>

#include <cstring>

namespace {

const int kSettingsNotSaved = 32;

} // namespace

TUnsavedFile unsavedFile(const QString& path, int error)
{
    // strerror answers in the locale's 8-bit encoding and may reuse its buffer, so the words are
    // converted and copied at once.
    return {path, error > 0 ? QString::fromLocal8Bit(std::strerror(error)) : QString()};
}

QString unsavedFileLine(const TUnsavedFile& file)
{
    return file.m_reason.isEmpty() ? file.m_path : file.m_path + QStringLiteral(" (") + file.m_reason + ')';
}

QStringList unsavedFileLines(const TUnsavedFiles& files)
{
    QStringList lines;
    for (const TUnsavedFile& file : files)
        lines.append(unsavedFileLine(file));
    return lines;
}

QString unsavedFilesText(const TUnsavedFiles& files)
{
    return textFile(kSettingsNotSaved) + QStringLiteral("\n\n") + unsavedFileLines(files).join(QLatin1Char('\n'));
}

void warnUnsavedFiles(QWidget* parent, const TUnsavedFiles& files)
{
    QMessageBox::warning(parent, QString(), unsavedFilesText(files), QMessageBox::Ok);
}
