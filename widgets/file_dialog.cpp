/*
 * Opens Qt's file choosers for the program; the two open variants pass their arguments straight
 * through, and the save variant first takes the extension off the proposed path.
 */
#include "widgets/file_dialog.h"

#include <QFileDialog>

QString FileDialog::getOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                    const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QStringList FileDialog::getOpenFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                         const QString& filter)
{
    // A cancelled dialog gives an empty list here, and a null string in the single-file variants.
    return QFileDialog::getOpenFileNames(parent, caption, folder, filter);
}

QString FileDialog::getSaveFileName(QWidget* parent, const QString& caption, const QString& proposed,
                                    const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, withoutExtension(proposed), filter);
}

QString FileDialog::withoutExtension(const QString& proposed)
{
    // A dot counts only after the last slash: "a.b/page" has its dot at 1 and slash at 3 and stays
    // whole, while "dir/page.png" becomes "dir/page". With neither character both searches give -1
    // and the text is returned unchanged.
    const int dot = proposed.lastIndexOf(QLatin1Char('.'));
    return dot > proposed.lastIndexOf(QLatin1Char('/')) ? proposed.left(dot) : proposed;
}
