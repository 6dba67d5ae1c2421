// The ten dock panels: each panel widget in a dock of its own, left or right
// of the document area, with its hidden flag for the settings.
#include "app/main_window.h"

#include "controls/panel_visibility.h"
#include "controls/window_state_manager.h"
#include "panels/widget_brush.h"
#include "panels/widget_brush_control.h"
#include "panels/widget_brush_preview.h"
#include "panels/widget_brush_size.h"
#include "panels/widget_color.h"
#include "panels/widget_color_history.h"
#include "panels/widget_layer.h"
#include "panels/widget_navi.h"
#include "panels/widget_palette.h"
#include "panels/widget_reference.h"

#include <QDockWidget>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>

#include <algorithm>

namespace {

// A panel of the table: its dock's object name, the tool text of its title,
// the area it starts in, its settings key and whether a fresh installation
// starts with it closed.
struct TDockSpec {
    const char* objectName;
    int titleId;
    Qt::DockWidgetArea area;
    const char* visibleKey;
    bool startsClosed;
};

const TDockSpec kDocks[MainWindow::kPanelCount] = {
    {"DockColor", 40, Qt::LeftDockWidgetArea, "color/visible", false},
    {"DockColorHistory", 49, Qt::LeftDockWidgetArea, "colorHistory/visible", true},
    {"DockPalette", 46, Qt::LeftDockWidgetArea, "palette/visible", false},
    {"DockBrushPreview", 45, Qt::LeftDockWidgetArea, "brushPreview/visible", false},
    {"DockBrushControl", 41, Qt::LeftDockWidgetArea, "brushControl/visible", false},
    {"DockBrush", 42, Qt::LeftDockWidgetArea, "brush/visible", false},
    {"DockNavi", 43, Qt::RightDockWidgetArea, "navi/visible", false},
    {"DockLayer", 44, Qt::RightDockWidgetArea, "layer/visible", false},
    {"DockReference", 47, Qt::RightDockWidgetArea, "reference/visible", true},
    {"DockBrushSize", 48, Qt::RightDockWidgetArea, "brushSize/visible", false}};

// The rows of brushes the first layout keeps in view before the brush
// control gets the full height of its rows.
const int kFirstLayoutBrushRows = 6;
// The layer rows the first layout keeps in view.
const int kFirstLayoutLayerRows = 5;
// The share of the window's width a dock column takes at most in the first
// layout, so that the canvas keeps half of it.
const int kFirstColumnWidthPercent = 25;

// The brush control in a scroll area, so that its dock can be made shorter
// than its rows (a short screen): the size row stays in view, the rest
// scrolls. A wheel turn over the rows still steps the brush size.
QScrollArea* scrolledPanel(QWidget* panel)
{
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    area->setWidget(panel);
    const QLayout* rows = panel->layout();
    const QMargins margins = rows->contentsMargins();
    area->setMinimumHeight(rows->itemAt(0)->minimumSize().height() + margins.top() + margins.bottom());
    area->setMinimumWidth(panel->minimumWidth() + area->verticalScrollBar()->sizeHint().width());
    return area;
}

// The dock does not take a share when its column grows (the brush list
// does); it keeps its height, and the user may still drag it taller.
void keepHeightOnGrowth(QDockWidget* dock)
{
    dock->setSizePolicy(dock->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
}

// The height the dock needs to show its panel's content at the given height.
int dockHeightFor(const QDockWidget* dock, int contentHeight)
{
    return dock->height() - dock->widget()->height() + contentHeight;
}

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
        QWidget* panel = panels[static_cast<size_t>(i)];
        dock->setWidget(panel == widgetBrushControl ? scrolledPanel(panel) : panel);
        dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
        addDockWidget(kDocks[i].area, dock);
        if (kDocks[i].area == Qt::LeftDockWidgetArea && panel != widgetBrush)
            keepHeightOnGrowth(dock);
        *docks[i] = dock;
        m_panelVisibility[i] = new PanelVisibility(panels[static_cast<size_t>(i)], kDocks[i].startsClosed);
    }
    setDockNestingEnabled(true);
}

void MainWindow::arrangeFirstLayout()
{
    fitFirstColumnWidths();
    // The heights below are those of the layout as it is now.
    layout()->activate();
    arrangeFirstRightColumn();
    QDockWidget* const column[] = {dockColor, dockPalette, dockBrushPreview, dockBrushControl, dockBrush};
    int free = 0;
    for (QDockWidget* dock : column) {
        if (dock->isHidden() || dock->isFloating() || dockWidgetArea(dock) != Qt::LeftDockWidgetArea)
            return;
        free += dock->height();
    }
    QList<QDockWidget*> docks;
    QList<int> heights;
    for (QDockWidget* dock : {dockColor, dockPalette, dockBrushPreview}) {
        docks.append(dock);
        heights.append(dock->minimumSizeHint().height());
        free -= heights.back();
    }
    const WidgetBrushList* list = widgetBrush->list;
    const int brushRows = kFirstLayoutBrushRows * list->m_listView.GetRowHeight();
    const int brushWanted = dockHeightFor(dockBrush, widgetBrush->height() - list->height() + brushRows);
    const QSize controlRows = widgetBrushControl->minimumSizeHint().expandedTo(widgetBrushControl->minimumSize());
    const int controlFull = dockHeightFor(dockBrushControl, controlRows.height());
    const int control =
        std::max(dockBrushControl->minimumSizeHint().height(), std::min(controlFull, free - brushWanted));
    docks.append(dockBrushControl);
    heights.append(control);
    docks.append(dockBrush);
    heights.append(std::max(dockBrush->minimumSizeHint().height(), free - control));
    resizeDocks(docks, heights, Qt::Vertical);
}

void MainWindow::fitFirstColumnWidths()
{
    const int widest = width() * kFirstColumnWidthPercent / 100;
    QList<QDockWidget*> docks;
    QList<int> widths;
    for (QDockWidget* dock : {dockColor, dockNavi}) {
        if (dock->isVisible() && !dock->isFloating() && dock->width() > widest) {
            docks.append(dock);
            widths.append(widest);
        }
    }
    resizeDocks(docks, widths, Qt::Horizontal);
}

void MainWindow::arrangeFirstRightColumn()
{
    QDockWidget* const column[] = {dockNavi, dockLayer, dockBrushSize};
    int free = 0;
    for (QDockWidget* dock : column) {
        if (dock->isHidden() || dock->isFloating() || dockWidgetArea(dock) != Qt::RightDockWidgetArea)
            return;
        free += dock->height();
    }
    const WidgetLayerList* list = widgetLayer->list;
    const int layerWanted =
        dockHeightFor(dockLayer, widgetLayer->height() - list->height() + kFirstLayoutLayerRows * vask::CLayerList::RowHeight());
    const int layer = std::max(dockLayer->height(), std::min(layerWanted, free - dockNavi->minimumSizeHint().height() -
                                                                            dockBrushSize->minimumSizeHint().height()));
    const int others = dockNavi->height() + dockBrushSize->height();
    const int navi = others > 0 ? (free - layer) * dockNavi->height() / others : 0;
    resizeDocks({dockNavi, dockLayer, dockBrushSize}, {navi, layer, free - layer - navi}, Qt::Vertical);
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

const char* MainWindow::panelVisibleKey(int index)
{
    return kDocks[index].visibleKey;
}

void MainWindow::restorePanelVisibility()
{
    if (settings != nullptr) {
        for (int i = 0; i < kPanelCount; ++i) {
            const QVariant visible = settings->value(QLatin1String(kDocks[i].visibleKey));
            if (!visible.isNull())
                setPanelHidden(i, !visible.toBool());
        }
        const QVariant statusVisible = settings->value(QStringLiteral("statusBar/visible"));
        if (!statusVisible.isNull())
            statusBar()->setVisible(statusVisible.toBool());
    }
    hideClosedPanels();
    setBrushTool();
    if (settings != nullptr && !windowState->hasUserState())
        arrangeFirstLayout();
}

void MainWindow::hideClosedPanels()
{
    setPanelsHold(false);
    const std::array<QDockWidget*, kPanelCount> docks = panelDocks();
    for (int i = 0; i < kPanelCount; ++i) {
        if (isPanelHidden(i) && docks[static_cast<size_t>(i)] != nullptr)
            docks[static_cast<size_t>(i)]->hide();
    }
}
