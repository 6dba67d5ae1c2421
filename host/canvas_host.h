// The main window's canvas windows as the code below it reaches them: the
// current canvas, new canvases and opened files, and the window itself.
#pragma once

#include "_manga/image/image_fwd.h"

#include <QStringList>

class QString;
class QWidget;
class WidgetCanvas;
class WidgetCentral;

class CCanvasHost
{
public:
    // The canvas window of the document area's current subwindow; null when
    // there is none.
    virtual WidgetCanvas* currentCanvas() const = 0;
    virtual WidgetCentral* widgetCentral() const = 0;
    // The main window as a widget (placing dialogs, screenshots).
    virtual QWidget* hostWidget() = 0;
    virtual void newCanvasFromTiledImage(const vask::CImageTile32* image32, const vask::CImageTile64* image64) = 0;
    virtual void removeAutoSave(WidgetCanvas* canvas) = 0;

    // The main window's file services; these need no main window.
    static WidgetCanvas* openFile(const QString& path, bool remember, bool untitled);
    static QStringList openFileNameFilters();
    static bool saveAutoThumbnail(WidgetCanvas* canvas, int& code);

protected:
    ~CCanvasHost() = default;
};
