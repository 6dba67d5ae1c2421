#include "widgets/widget_canvas.h"

#include "_manga/canvas/manga_canvas.h"
#include "_manga/canvas/manga_engine.h"

WidgetCanvas::WidgetCanvas(QWidget* parent, vask::CMangaDocHolder* holder) : QWidget(parent)
{
    vask::CMangaEngine* engine = vask::GetMangaEngine();
    m_canvas = holder == nullptr ? new vask::CMangaCanvas(engine) : new vask::CMangaCanvas(engine, holder);
}

WidgetCanvas::~WidgetCanvas()
{
    delete m_canvas;
}

void WidgetCanvas::repaintDirty()
{
}

void WidgetCanvas::updateLayout()
{
}

void WidgetCanvas::applyTransform()
{
}

void WidgetCanvas::cancelTransform()
{
}

void WidgetCanvas::hideTransformBars()
{
}

void WidgetCanvas::refreshDebugOverlays()
{
}

void WidgetCanvas::onUpdate()
{
}

void WidgetCanvas::onUpdateDirty()
{
}
