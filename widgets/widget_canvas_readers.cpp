// The canvas window's document readers: a flat image, a project file and a
// PSD file become the window's document.
#include "widgets/widget_canvas.h"

#include "_manga/canvas/manga_canvas.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/format/psd_import.h"
#include "_manga/project/project_file.h"
#include "_manga/project/project_xml.h"
#include "_manga/text_render/font_list.h"
#include "text/text_tables.h"

#include <QMessageBox>

namespace {

const int kToolInvalidProject = 91;

// The message box has an empty title and shows the text, a blank line and then the path.
void warn(QWidget* parent, const QString& text, const vask::WString& path)
{
    QMessageBox::warning(parent, QString(), text + QStringLiteral("\n\n") + vask::ToQString(path), QMessageBox::Ok,
                         QMessageBox::NoButton);
}

} // namespace

void WidgetCanvas::resetFromImage32(const vask::CImage32& image)
{
    canvas->GetDoc()->ResetFromImage(image);
    setupDocumentView();
}

// Reads straight into the window's existing document, so the view is set up again whether or not
// the load succeeded. The wait cursor ends before the warning, which would otherwise be shown
// under it.
bool WidgetCanvas::loadProject(const vask::WString& path)
{
    vask::CFontList fonts;
    vask::TProjectLoadInfo info;
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    const bool loaded = vask::LoadProject(*canvas->GetDoc(), path, &fonts, info, nullptr);
    vask::EndWaitCursor(cursor);
    setupDocumentView();
    if (!loaded)
        warn(this, textTool(kToolInvalidProject), path);
    return loaded;
}

// The importer reports success through m_valid in the options, not through a result that is
// checked here. The same flag decides on the warning and is returned to the caller.
bool WidgetCanvas::loadPsd(const vask::WString& path)
{
    vask::TPsdImportOptions options;
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    vask::ImportPsd(path, *canvas->GetDoc(), options, nullptr);
    vask::EndWaitCursor(cursor);
    if (!options.m_valid)
        warn(this, QStringLiteral("Not a valid PSD file"), path);
    setupDocumentView();
    return options.m_valid;
}
