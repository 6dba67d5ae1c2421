/*
 * Wraps Qt's static file dialogs; saving also strips the proposed name's extension beforehand and
 * adds one from the filter afterwards.
 */
#include "controls/file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

QString FileDialog::getOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                    const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QStringList FileDialog::getOpenFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                         const QString& filter)
{
    return QFileDialog::getOpenFileNames(parent, caption, folder, filter);
}

QString FileDialog::getSaveFileName(QWidget* parent, const QString& caption, const QString& proposed,
                                    const QString& filter)
{
    QString selectedFilter;
    const QString path =
        QFileDialog::getSaveFileName(parent, caption, withoutExtension(proposed), filter, &selectedFilter);
    // If the dialog reports no selected filter, the whole filter list is searched, so its first
    // extension counts.
    return withFilterSuffix(path, selectedFilter.isEmpty() ? filter : selectedFilter);
}

QString FileDialog::withoutExtension(const QString& proposed)
{
    if (QFileInfo(proposed).isDir())
        return proposed;
    const int dot = proposed.lastIndexOf(QLatin1Char('.'));
    // "/a/page.png" becomes "/a/page", while "/a.b/page" stays whole because its last dot precedes
    // the last slash. With neither character both searches give -1 and the name is unchanged.
    return dot > proposed.lastIndexOf(QLatin1Char('/')) ? proposed.left(dot) : proposed;
}

QString FileDialog::withFilterSuffix(const QString& path, const QString& filter)
{
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    // For "Images (*.png *.jpg)" the name "page" becomes "page.png". A filter of "*.*" has no
    // match and adds nothing.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
    return match.hasMatch() ? path + QLatin1Char('.') + match.captured(1) : path;
}
