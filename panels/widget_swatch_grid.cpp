/*
 * Turns mouse, paint and resize events of a swatch grid into calls on the engine m_list, and
 * carries the colour it picks to the brush environment and the panels. Presses and releases return
 * an action from the engine; kind 1 leads to applyColor, which sets the fore colour, then the
 * selection, then calls the selectionChanged hook. The entries are reached through a pointer held
 * by the engine, which may be null, so list and index are checked before use. The free functions
 * serve the layout, the edit dialog and colour picks that must also move the palette selection.
 */
#include "panels/widget_swatch_grid.h"

#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/manga_doc.h"
#include "dialogs/dialog_palette_name.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "controls/ui_hub.h"
#include "canvas_window/widget_canvas.h"
#include "panels/widget_color.h"
#include "panels/widget_palette.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kTextEditColor = 101;

void setForeColor(uint32_t color)
{
    vask::GetMangaEngine()->GetBrushEnv()->SetForeColor(color);
    if (WidgetColor* panel = UIHub::instance()->m_widgetColor)
        panel->updateColor();
}

void refreshPaletteControls()
{
    if (WidgetPalette* palette = UIHub::instance()->m_widgetPalette)
        palette->updateControl();
}

// Gives null when there is no main window, no current canvas or no document in it; paintEvent
// hands that null on to the engine.
vask::CColorManager* currentColorManager()
{
    CWindowHost* main = UIHub::instance()->m_mainWindow;
    WidgetCanvas* canvas = main != nullptr ? main->currentCanvas() : nullptr;
    if (canvas == nullptr || canvas->mangaCanvas()->GetDoc() == nullptr)
        return nullptr;
    return canvas->mangaCanvas()->GetDoc()->GetColorManager();
}

} // namespace

void layoutSwatchPanel(QWidget* panel, QWidget* grid, QToolBar* toolBar)
{
    panel->setContentsMargins(0, 0, 0, 0);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    // The stretch factors 100 and 1 give nearly all spare height to the grid.
    layout->addWidget(grid, 100);
    layout->addWidget(toolBar, 1);
    toolBar->setIconSize(QSize(vask::ScaleUI(20), vask::ScaleUI(20)));
}

bool editPaletteEntry(const QString& title, PaletteEntry& entry, QWidget* parent)
{
    DialogPaletteName dialog(parent);
    dialog.setWindowTitle(title);
    dialog.m_editRed->setText(QString::number((entry.m_color >> 16) & 0xFF));
    dialog.m_editGreen->setText(QString::number((entry.m_color >> 8) & 0xFF));
    dialog.m_editBlue->setText(QString::number(entry.m_color & 0xFF));
    if (!entry.m_name.empty())
        dialog.m_editName->setText(vask::ToQString(entry.m_name));
    // The entry is written only after acceptance, so a cancelled dialog leaves name and colour as
    // they were.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Text that is no number counts as 0 and the rest is clamped: "" gives 0, "300" gives 255.
    const auto channel = [](const QLineEdit* edit) {
        return static_cast<uint32_t>(qBound(0, edit->text().toInt(), 255));
    };
    entry.m_name = vask::FromQString(dialog.m_editName->text());
    entry.m_color = 0xFF000000u | channel(dialog.m_editRed) << 16 | channel(dialog.m_editGreen) << 8 |
                    channel(dialog.m_editBlue);
    return true;
}

void pickForeColor(uint32_t color)
{
    setForeColor(color);
    if (WidgetPalette* palette = UIHub::instance()->m_widgetPalette)
        palette->syncPalette();
}

WidgetSwatchGrid::WidgetSwatchGrid(QWidget* parent) : QWidget(parent), m_scrollBar(new QScrollBar(Qt::Vertical, this))
{
    // Without tracking, Qt sends move events only while a button is held, and hoverChanged would
    // not run for a plain hover.
    setAttribute(Qt::WA_MouseTracking);
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    connect(m_scrollBar, SIGNAL(valueChanged(int)), this, SLOT(onScroll(int)));
}

void WidgetSwatchGrid::relayout()
{
    const int bar = vask::ScaleUI(20);
    m_scrollBar->setGeometry(width() - bar, 0, bar, height());
    // The lower bound of 1 keeps the engine's size positive when the widget is narrower than the
    // bar: with a bar of 20, width 200 leaves 180, and width 15 gives 1 instead of -5.
    m_list.Resize(std::max(1, width() - bar), std::max(1, height()));
    repaint();
}

void WidgetSwatchGrid::onScroll(int value)
{
    // When the bar itself sent the value, setting it again emits no signal, so the slot does not
    // call itself endlessly. A direct call with a new value does move the bar.
    m_scrollBar->setValue(value);
    repaint();
}

void WidgetSwatchGrid::resizeEvent(QResizeEvent*)
{
    relayout();
}

void WidgetSwatchGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_list.Paint(&painter, currentColorManager());
    m_list.Resize(m_list.m_view.GetWidth(), m_list.m_view.GetHeight());
}

void WidgetSwatchGrid::applyColor(int index)
{
    const std::vector<PaletteEntry>* list = entries();
    // An index of -1 or one past the end is ignored, and neither colour nor selection changes.
    if (list == nullptr || index < 0 || index >= static_cast<int>(list->size()))
        return;
    setForeColor((*list)[static_cast<size_t>(index)].m_color);
    m_list.Select(index);
    // Runs last, so an override finds the new fore colour and selection in place.
    selectionChanged();
}

void WidgetSwatchGrid::mousePressEvent(QMouseEvent* event)
{
    // The engine gets 2 for the right button and 1 for the others, the middle one included.
    m_pressButton = event->button() == Qt::RightButton ? 2 : 1;
    const QPoint p = event->localPos().toPoint();
    const vask::TSwatchAction action = m_list.MouseDown(p.x(), p.y(), m_pressButton);
    if (action.kind == 1)
        applyColor(action.index);
    repaint();
}

void WidgetSwatchGrid::mouseReleaseEvent(QMouseEvent*)
{
    const vask::TSwatchAction action = m_list.MouseUp();
    if (action.kind == 1)
        applyColor(action.index);
    repaint();
}

void WidgetSwatchGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->localPos().toPoint();
    m_list.MouseMove(p.x(), p.y());
    repaint();
    hoverChanged();
}

void WidgetSwatchGrid::mouseDoubleClickEvent(QMouseEvent*)
{
    std::vector<PaletteEntry>* list = entries();
    // Works on the selection and not on the event's position; Qt has delivered the first click's
    // press and release by now.
    const int index = m_list.m_selected;
    if (list == nullptr || index < 0 || index >= static_cast<int>(list->size()))
        return;
    // A reference into the list, so the dialog's result lands in the stored entry without a copy
    // back.
    PaletteEntry& entry = (*list)[static_cast<size_t>(index)];
    if (!editPaletteEntry(textPalette(kTextEditColor), entry, this))
        return;
    pickForeColor(entry.m_color);
    repaint();
}

void WidgetSwatchGrid::enterEvent(QEvent*)
{
    // The flag changes before the refresh, so the palette's controls update with the new state
    // already set.
    m_mouseInside = true;
    refreshPaletteControls();
}

void WidgetSwatchGrid::leaveEvent(QEvent*)
{
    m_mouseInside = false;
    refreshPaletteControls();
}
