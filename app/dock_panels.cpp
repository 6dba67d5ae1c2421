// The ten dock panels: each panel widget in a dock of its own, left or right
// of the document area, with its hidden flag for the settings.
#include "app/main_window.h"

#include "widgets/panel_visibility.h"
#include "widgets/widget_brush.h"
#include "widgets/widget_brush_control.h"
#include "widgets/widget_brush_preview.h"
#include "widgets/widget_brush_size.h"
#include "widgets/widget_color.h"
#include "widgets/widget_color_history.h"
#include "widgets/widget_layer.h"
#include "widgets/widget_navi.h"
#include "widgets/widget_palette.h"
#include "widgets/widget_reference.h"

#include <QDockWidget>

namespace {

// A panel of the table: its dock's object name, the tool text of its title
// and the area it starts in.
struct TDockSpec {
    const char* objectName;
    int titleId;
    Qt::DockWidgetArea area;
};

const TDockSpec kDocks[MainWindow::kPanelCount] = {
    {"DockColor", 40, Qt::LeftDockWidgetArea},        {"DockColorHistory", 49, Qt::LeftDockWidgetArea},
    {"DockPalette", 46, Qt::LeftDockWidgetArea},      {"DockBrushPreview", 45, Qt::LeftDockWidgetArea},
    {"DockBrushControl", 41, Qt::LeftDockWidgetArea}, {"DockBrush", 42, Qt::LeftDockWidgetArea},
    {"DockNavi", 43, Qt::RightDockWidgetArea},        {"DockLayer", 44, Qt::RightDockWidgetArea},
    {"DockReference", 47, Qt::RightDockWidgetArea},   {"DockBrushSize", 48, Qt::RightDockWidgetArea}};

} // namespace

void MainWindow::InitWidgets()
{
    widgetColor = new WidgetColor(nullptr);
    widgetColorHistory = new WidgetColorHistory(nullptr);
    widgetPalette = new WidgetPalette(nullptr);
    widgetBrushPreview = new WidgetBrushPreview(nullptr);
    widgetBrushControl = new WidgetBrushControl(nullptr);
    widgetBrush = new WidgetBrush(nullptr);
    widgetNavi = new WidgetNavi(nullptr);
    widgetLayer = new WidgetLayer(nullptr);
    widgetReference = new WidgetReference(nullptr);
    widgetBrushSize = new WidgetBrushSize(nullptr);
    QDockWidget** const docks[kPanelCount] = {&dockColor,        &dockColorHistory, &dockPalette, &dockBrushPreview,
                                              &dockBrushControl, &dockBrush,        &dockNavi,    &dockLayer,
                                              &dockReference,    &dockBrushSize};
    const std::array<QWidget*, kPanelCount> panels = panelWidgets();
    for (int i = 0; i < kPanelCount; ++i) {
        auto* dock = new QDockWidget(nullptr, Qt::WindowFlags());
        dock->setObjectName(QLatin1String(kDocks[i].objectName));
        dock->setWindowTitle(toolText(kDocks[i].titleId));
        dock->setWidget(panels[static_cast<size_t>(i)]);
        dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
        addDockWidget(kDocks[i].area, dock);
        *docks[i] = dock;
        m_panelVisibility[i] = new PanelVisibility(panels[static_cast<size_t>(i)]);
    }
    setDockNestingEnabled(true);
}

std::array<QWidget*, MainWindow::kPanelCount> MainWindow::panelWidgets() const
{
    return {widgetColor,        widgetColorHistory, widgetPalette, widgetBrushPreview, widgetBrushControl,
            widgetBrush,        widgetNavi,         widgetLayer,   widgetReference,    widgetBrushSize};
}

std::array<QDockWidget*, MainWindow::kPanelCount> MainWindow::panelDocks() const
{
    return {dockColor, dockColorHistory, dockPalette,   dockBrushPreview, dockBrushControl,
            dockBrush, dockNavi,         dockLayer,     dockReference,    dockBrushSize};
}

bool MainWindow::isPanelHidden(int index) const
{
    return m_panelVisibility[index] != nullptr && m_panelVisibility[index]->hidden;
}

void MainWindow::setPanelHidden(int index, bool hidden)
{
    if (m_panelVisibility[index] != nullptr)
        m_panelVisibility[index]->hidden = hidden;
}

void MainWindow::setPanelsHold(bool hold)
{
    for (PanelVisibility* flags : m_panelVisibility) {
        if (flags != nullptr)
            flags->frozen = hold;
    }
}

void MainWindow::setAllDocksVisible(bool visible)
{
    for (QDockWidget* dock : panelDocks()) {
        if (dock != nullptr)
            dock->setVisible(visible);
    }
}
