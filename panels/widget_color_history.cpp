/*
 * Keeps a list of used colours and the two actions that shrink it. The entries live in a vector
 * that the swatch grid reads through a pointer, so each method edits the vector first, then has
 * the grid laid out again and the actions enabled or disabled to match. Adding a colour works as a
 * move to the front, so a colour added again does not take a second place.
 */
#include "panels/widget_color_history.h"

#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/core/ui_scale.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "controls/ui_hub.h"
#include "controls/ui_icon_manager.h"

#include <QAction>
#include <QScrollBar>
#include <QMessageBox>
#include <QToolBar>

#include <algorithm>

namespace {

constexpr int kTextClearQuestion = 200;
constexpr int kTextDelete = 201;
constexpr int kTextClear = 202;

} // namespace

WidgetColorHistoryList::WidgetColorHistoryList(QWidget* parent) : WidgetSwatchGrid(parent)
{
    // The list gets the vector's address, not a copy: entries may come and go, but the vector
    // itself has to stay in place as long as the list uses it.
    m_list.Attach(m_scrollBar, 0, &m_entries);
}

WidgetColorHistory::WidgetColorHistory(QWidget* parent)
    : QWidget(parent), m_list(new WidgetColorHistoryList(this)), m_toolBar(new QToolBar(this))
{
    layoutSwatchPanel(this, m_list, m_toolBar);
    m_actDelete = createAction(QStringLiteral(":/images/icon_trash"), QString(), this, true);
    m_actDelete->setStatusTip(textPalette(kTextDelete));
    m_actClear = createAction(QStringLiteral(":/images/icon_reset"), QString(), this, true);
    m_actClear->setStatusTip(textPalette(kTextClear));
    m_toolBar->addAction(m_actDelete);
    m_toolBar->addAction(m_actClear);
    connect(m_actDelete, SIGNAL(triggered()), this, SLOT(onDelete()));
    connect(m_actClear, SIGNAL(triggered()), this, SLOT(onClear()));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    updateControl();
}

QSize WidgetColorHistory::sizeHint() const
{
    return QSize(vask::ScaleUI(200), vask::ScaleUI(55));
}

void WidgetColorHistory::updateControl()
{
    // Both actions depend on whether there are entries, not on a selection; onDelete() checks the
    // selection itself.
    const bool any = !m_list->m_entries.empty();
    m_actDelete->setEnabled(any);
    m_actClear->setEnabled(any);
}

void WidgetColorHistory::addColor()
{
    PaletteEntry entry;
    // Forcing the alpha to 255 lets the comparison below match colours by red, green and blue
    // alone for entries added here.
    entry.m_color = vask::GetMangaEngine()->GetBrushEnv()->GetForeColor() | 0xFF000000u;
    entry.m_name = u"NONAME";
    std::vector<PaletteEntry>& entries = m_list->m_entries;
    const auto same = std::find_if(entries.begin(), entries.end(),
                                   [&entry](const PaletteEntry& e) { return e.m_color == entry.m_color; });
    // Room is made before the insert. With 256 entries and a new colour, the erase starts at index
    // 255 and leaves 255, so the insert brings back 256. A repeated colour frees its own place, so
    // nothing is dropped from the end.
    if (same != entries.end())
        entries.erase(same);
    else if (entries.size() >= WidgetColorHistoryList::kMaxEntries)
        // A longer list read from a file shrinks to the limit here.
        entries.erase(entries.begin() + (WidgetColorHistoryList::kMaxEntries - 1), entries.end());
    entries.insert(entries.begin(), entry);
    m_list->m_list.Select(0);
    m_list->relayout();
    updateControl();
}

void WidgetColorHistory::onDelete()
{
    std::vector<PaletteEntry>& entries = m_list->m_entries;
    const int index = m_list->m_list.m_selected;
    // The selected index can lie outside the list; erasing at such an index would be undefined
    // behaviour.
    if (index < 0 || index >= static_cast<int>(entries.size()))
        return;
    entries.erase(entries.begin() + index);
    m_list->m_list.ClearMarks();
    m_list->relayout();
    updateControl();
}

void WidgetColorHistory::onClear()
{
    // Any answer but Ok, closing the box included, keeps the history.
    if (QMessageBox::question(this, QString(), textPalette(kTextClearQuestion),
                              QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    m_list->m_entries.clear();
    m_list->relayout();
    updateControl();
    // Deleting one entry changes the list in memory; clearing also has the main window save it, if
    // there is one.
    if (CWindowHost* main = UIHub::instance()->m_mainWindow)
        main->saveColorHistory();
}
