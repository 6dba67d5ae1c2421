// The warning that names the user's files a save could not replace.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class QWidget;

// A file a save could not replace and why, in the system's words (empty
// when the failed call gave no reason).
struct TUnsavedFile {
    QString m_path;
    QString m_reason;
};
using TUnsavedFiles = QVector<TUnsavedFile>;

// The file with the system's words for the error number the failed call
// returned (none for 0 or less: no call told why).
TUnsavedFile unsavedFile(const QString& path, int error);
// The file's path followed by its reason in brackets, when it has one.
QString unsavedFileLine(const TUnsavedFile& file);
// The files one a line (unsavedFileLine).
QStringList unsavedFileLines(const TUnsavedFiles& files);
// The settings-not-saved text, then unsavedFileLines.
QString unsavedFilesText(const TUnsavedFiles& files);
// Shows unsavedFilesText of the files (at least one) in a warning box.
void warnUnsavedFiles(QWidget* parent, const TUnsavedFiles& files);
