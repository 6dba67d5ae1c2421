// The "Open Image" dialog.
#include "app/app_context.h"

#include "app/main_window.h"
#include "widgets/file_dialog.h"

QString AppContext::openImageDialog(QWidget* parent)
{
    // The first entry is the union of the formats listed after it, so a new extension has to be
    // added twice: there and in an entry of its own.
    const QString filter = QStringLiteral("Images (*.kzp *.png *.jpg *.jpeg *.jpe *.bmp *.gif *.psd)"
                                          ";;AppName (*.kzp)"
                                          ";;PNG (*.png)"
                                          ";;JPEG (*.jpg *.jpeg *.jpe)"
                                          ";;Bitmap (*.bmp)"
                                          ";;GIF (*.gif)"
                                          ";;PSD (*.psd)");
    // Without a main window the folder stays an empty string.
    const QString folder = mainWindow() != nullptr ? mainWindow()->openFolder() : QString();
    return FileDialog::getOpenFileName(parent, QStringLiteral("Open Image"), folder, filter);
}
