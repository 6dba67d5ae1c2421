/*
 * Edits palettes of colour entries and keeps the grid, the buttons and the name label in step with
 * them. The grid is attached to one vector of the array, and m_current must name that same vector,
 * because the edits here index through m_current. Changing entries is followed by relayout and
 * then by a refresh of the marks, since hover and selection are plain indexes. updateControl
 * derives the button states and the label from those marks, and the grid calls it back through the
 * UI hub. Adding and deleting save through the main window at once.
 */
#include "panels/widget_palette.h"

#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/ui_scale.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "controls/ui_hub.h"
#include "controls/ui_icon_manager.h"

#include <QAction>
#include <QScrollBar>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QToolBar>

namespace {

constexpr int kTextAddColor = 0;
constexpr int kTextDeleteColor = 1;
constexpr int kTextDeleteQuestion = 2;
constexpr int kTextClearWarning = 3;
constexpr int kTextAddTitle = 100;

// Without a main window in the hub nothing is written, and the change stays in memory.
void saveAllPalettes()
{
    if (CWindowHost* main = UIHub::instance()->m_mainWindow)
        main->saveSettingsColorPalette();
}

} // namespace

// ---- the grid ----

WidgetPaletteList::WidgetPaletteList(QWidget* parent) : WidgetSwatchGrid(parent)
{
    // Palette 0 is attached to match the initial value of m_current; setCurrentPalette later
    // changes the two together.
    m_list.Attach(m_scrollBar, 0, &m_palettes[0]);
}

QString WidgetPaletteList::currentPaletteName() const
{
    return QStringLiteral("#") + QString::number(m_current + 1);
}

// The panel is reached through the hub, so a change that comes while none is registered there is
// dropped.
void WidgetPaletteList::selectionChanged()
{
    if (WidgetPalette* palette = UIHub::instance()->m_widgetPalette)
        palette->updateControl();
}

void WidgetPaletteList::hoverChanged()
{
    // The label prefers the hovered swatch to the selected one, so hovering needs the same refresh
    // as a selection.
    selectionChanged();
}

// ---- the panel ----

WidgetPalette::WidgetPalette(QWidget* parent)
    : QWidget(parent), m_list(new WidgetPaletteList(this)), m_toolBar(new QToolBar(this)),
      m_combo(new QComboBox(this)), m_nameLabel(new QLabel(QStringLiteral("---"), this))
{
    layoutSwatchPanel(this, m_list, m_toolBar);
    m_combo->setMinimumWidth(vask::ScaleUI(40));
    m_combo->setMaxVisibleItems(40);
    // Entries are added in palette order, so combo index 0 reads "#1" and serves unchanged as the
    // palette index in onComboSelect.
    for (int i = 1; i <= WidgetPaletteList::kPaletteCount; ++i)
        m_combo->addItem(QStringLiteral("#") + QString::number(i));
    m_actAdd = createAction(QStringLiteral(":/images/icon_file"), QString(), this, true);
    m_actAdd->setStatusTip(textPalette(kTextAddColor));
    m_actDelete = createAction(QStringLiteral(":/images/icon_trash"), QString(), this, true);
    m_actDelete->setStatusTip(textPalette(kTextDeleteColor));
    m_nameLabel->setMargin(2);
    m_nameLabel->setWordWrap(true);
    m_toolBar->addWidget(m_combo);
    m_toolBar->addAction(m_actAdd);
    m_toolBar->addAction(m_actDelete);
    m_toolBar->addSeparator();
    m_toolBar->addWidget(m_nameLabel);
    // These connections find their slots by name at run time: renaming a slot still compiles, but
    // its button or combo box stops working.
    connect(m_actAdd, SIGNAL(triggered()), this, SLOT(onAdd()));
    connect(m_actDelete, SIGNAL(triggered()), this, SLOT(onDelete()));
    // activated is sent for a choice by the user and not for an index set from code. Choosing the
    // palette already shown sends it too, which clears the marks.
    connect(m_combo, SIGNAL(activated(int)), this, SLOT(onComboSelect(int)));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // Comes last because it uses both actions and the label.
    updateControl();
}

QSize WidgetPalette::sizeHint() const
{
    return QSize(vask::ScaleUI(200), vask::ScaleUI(55));
}

bool WidgetPalette::hasColors() const
{
    return !m_list->m_palettes[static_cast<size_t>(m_list->m_current)].empty();
}

void WidgetPalette::updateControl()
{
    const vask::CSwatchList& grid = m_list->m_list;
    const std::vector<PaletteEntry>& colors = m_list->m_palettes[static_cast<size_t>(m_list->m_current)];
    const int count = static_cast<int>(colors.size());
    m_actAdd->setEnabled(true);
    m_actDelete->setEnabled(grid.m_selected >= 0);
    QString name = QStringLiteral("---");
    // Both indexes are checked against the count because a mark can outlast its entry: with 3
    // colours left, a mark of 3 matches neither branch and the label stays "---".
    if (m_list->m_mouseInside && grid.m_hover >= 0 && grid.m_hover < count)
        name = vask::ToQString(colors[static_cast<size_t>(grid.m_hover)].m_name);
    else if (grid.m_selected >= 0 && grid.m_selected < count)
        name = vask::ToQString(colors[static_cast<size_t>(grid.m_selected)].m_name);
    m_nameLabel->setText(name);
}

void WidgetPalette::setCurrentPalette(int n)
{
    if (n >= 0 && n < WidgetPaletteList::kPaletteCount) {
        m_list->m_list.Attach(m_list->m_scrollBar, 0, &m_list->m_palettes[static_cast<size_t>(n)]);
        // The marks are indexes into the palette shown before and would point at unrelated colours
        // in the new one.
        m_list->m_list.ClearMarks();
        m_list->m_current = n;
        m_list->repaint();
    }
    updateControl();
}

void WidgetPalette::onComboSelect(int index)
{
    setCurrentPalette(index);
}

void WidgetPalette::syncPalette()
{
    const uint32_t fore = vask::GetMangaEngine()->GetBrushEnv()->GetForeColor();
    const std::vector<PaletteEntry>& colors = m_list->m_palettes[static_cast<size_t>(m_list->m_current)];
    vask::CSwatchList& grid = m_list->m_list;
    grid.ClearMarks();
    for (size_t i = 0; i < colors.size(); ++i) {
        // The mask drops the alpha byte: 0xFF102030 and 0x00102030 differ by 0xFF000000, which
        // masks to 0 and counts as equal. Among duplicates the lowest index wins, as the loop
        // stops there.
        if (((colors[i].m_color ^ fore) & 0xFFFFFFu) == 0) {
            grid.Select(static_cast<int>(i));
            break;
        }
    }
    updateControl();
    m_list->repaint();
}

void WidgetPalette::onAdd()
{
    PaletteEntry entry;
    // The dialog starts from the fore colour made opaque; when it returns false the palette is
    // untouched.
    entry.m_color = vask::GetMangaEngine()->GetBrushEnv()->GetForeColor() | 0xFF000000u;
    if (!editPaletteEntry(textPalette(kTextAddTitle), entry, this))
        return;
    std::vector<PaletteEntry>& colors = m_list->m_palettes[static_cast<size_t>(m_list->m_current)];
    colors.push_back(entry);
    // The new entry is the last one, so in a palette that had 4 colours index 4 is selected.
    m_list->m_list.Select(static_cast<int>(colors.size()) - 1);
    m_list->relayout();
    pickForeColor(entry.m_color);
    updateControl();
    saveAllPalettes();
}

void WidgetPalette::onDelete()
{
    std::vector<PaletteEntry>& colors = m_list->m_palettes[static_cast<size_t>(m_list->m_current)];
    const int index = m_list->m_list.m_selected;
    // The Delete button is enabled by the lower bound alone, so the upper one is checked here
    // before the index is used.
    if (index < 0 || index >= static_cast<int>(colors.size()))
        return;
    const QString text = textPalette(kTextDeleteQuestion) + QStringLiteral("\n\n") +
                         vask::ToQString(colors[static_cast<size_t>(index)].m_name);
    if (QMessageBox::question(this, QString(), text, QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    colors.erase(colors.begin() + index);
    m_list->relayout();
    // Erasing moves the later entries down: with index 2 of 5 gone, the old 3 becomes 2. The
    // selection is therefore found again from the fore colour and not kept by index.
    syncPalette();
    repaint();
    saveAllPalettes();
}

void WidgetPalette::clearPalette()
{
    const QString text = textPalette(kTextClearWarning) + QStringLiteral("\n\n") + m_list->currentPaletteName();
    QWidget* parent = windowHostWidget();
    if (QMessageBox::warning(parent, QString(), text, QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    // Empties the vector but keeps its place in the array, so the attached grid and m_current
    // remain valid. syncPalette then finds no match, and the label falls back to "---".
    m_list->m_palettes[static_cast<size_t>(m_list->m_current)].clear();
    m_list->relayout();
    syncPalette();
}
