// The warning that names the user's files a save could not replace.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The settings-not-saved text, the files one a line, then why in the
// system's words: a folder that refuses writing, else a disk without room.
QString unsavedFilesText(const QStringList& files);
// Shows unsavedFilesText of the files (at least one) in a warning box.
void warnUnsavedFiles(QWidget* parent, const QStringList& files);
