// Giving a canvas window's document its content: a new document and files
// added as layers; and the document's display colours for the panels.
#include "widgets/widget_canvas.h"

#include "_manga/canvas/manga_canvas.h"
#include "_manga/document/color_manager.h"
#include "_manga/document/manga_doc.h"
#include "app/main_window.h"
#include "text/text_tables.h"
#include "widgets/file_dialog.h"
#include "widgets/widget_layer.h"

#include <QFileInfo>

namespace {

const int kFileImportAsLayer = 12;
const int kToolImages = 56;

} // namespace

void WidgetCanvas::newDocument(int width, int height, int dpi, int kind)
{
    // The last two arguments change places: ResetDocument takes kind before dpi. The view is set
    // up afterwards, so that it meets the new document.
    canvas->ResetDocument(width, height, kind, dpi);
    setupDocumentView();
}

void WidgetCanvas::fileOpenAsLayer()
{
    MainWindow* window = mainWindow();
    if (window == nullptr)
        return;
    // Qt separates the filter entries with two semicolons. The first entry joins all the accepted
    // extensions and is the one shown when the dialog opens.
    const QString filter = textTool(kToolImages) + QStringLiteral(" (*.kzp *.png *.jpg *.jpeg *.jpe *.bmp *.gif)") +
                           QStringLiteral(";;Quillmoss (*.kzp)") + QStringLiteral(";;PNG (*.png)") +
                           QStringLiteral(";;JPEG (*.jpg *.jpeg *.jpe)") + QStringLiteral(";;Bitmap (*.bmp)") +
                           QStringLiteral(";;GIF (*.gif)");
    const QStringList files =
        FileDialog::getOpenFileNames(this, textFile(kFileImportAsLayer), window->openLayerFolder(), filter);
    // A cancelled dialog gives an empty list. Returning here also keeps files.last() below from
    // being called on it.
    if (files.isEmpty())
        return;
    for (const QString& file : files) {
        if (window->widgetLayer != nullptr)
            window->widgetLayer->list->importFile(file);
    }
    // The folder of the last chosen file becomes the start folder of the next import: /a/b/c.png
    // stores /a/b.
    window->setOpenLayerFolder(QFileInfo(files.last()).absolutePath());
}

// Converts the image in place. True means the pixels were changed; false means they were left as
// they were, because there is no window, colour management is off, or no display transform is set.
bool WidgetCanvas::convertForDisplay(WidgetCanvas* window, vask::CImage32& image)
{
    if (window == nullptr)
        return false;
    vask::CColorManager* colours = window->mangaCanvas()->GetDoc()->GetColorManager();
    if (!colours->IsEnabled() || !colours->HasDisplayTransform())
        return false;
    colours->ConvertForDisplay(image);
    return true;
}
