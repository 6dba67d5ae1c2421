// The program's file dialogs: Qt's static file dialogs, shown the same way
// everywhere (no selected-filter output, default options).
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

class FileDialog
{
public:
    // The chosen existing file, or "" when cancelled.
    static QString getOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                   const QString& filter);
    // The chosen existing files in the dialog's order; empty when cancelled.
    static QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                        const QString& filter);
    // The proposed name loses its extension (the filter decides it): it is cut
    // at its last "." when that "." lies in the file name, after the last "/".
    // An existing folder (a remembered folder "v1.2") is proposed whole.
    // The chosen file name, or "" when cancelled.
    static QString getSaveFileName(QWidget* parent, const QString& caption, const QString& proposed,
                                   const QString& filter);
    // The proposed name as getSaveFileName hands it to the dialog.
    static QString withoutExtension(const QString& proposed);
    // A chosen name without a suffix gets the first "*.ext" of the filter.
    static QString withFilterSuffix(const QString& path, const QString& filter);
};
