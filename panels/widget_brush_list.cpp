// The brush list's data: the four lists, binding the list engine, activation
// of the active entry, search and the sync of edited search results.
#include "panels/widget_brush.h"

#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_images.h"
#include "_manga/brush/brush_presets.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/timing.h"
#include "_manga/core/ui_scale.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/project/project_brush_images.h"
#include "_manga/brush/tool_state.h"
#include "panels/brush_presets.h"
#include "host/debug_log.h"
#include "host/tool_windows.h"
#include "panels/dialog_bs.h"
#include "panels/dialog_brush_edit.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "panels/brush_thumb_worker.h"
#include "controls/ui_hub.h"
#include "panels/widget_brush_control.h"
#include "panels/widget_brush_preview.h"
#include "canvas_window/widget_canvas.h"

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMutexLocker>
#include <QScrollBar>

#include <algorithm>

namespace {

vask::CBrushEnv* brushListEnv()
{
    return vask::GetMangaEngine()->GetBrushEnv();
}

// The start is an earlier vask::GetTimeMs() value, so the logged number is the time elapsed since
// then. Callers take a new start before each step they want to measure separately.
void benchStep(const char* label, int64_t start)
{
    benchLog(QString::fromLatin1(label) + QString::number(vask::GetTimeMs() - start) + QStringLiteral(" [ms]"));
}

// The search-result copies of every entry whose lower-case name holds the text.
int copyMatches(const std::vector<vask::CBrushInfo>& from, const std::u16string& text,
                std::vector<vask::CBrushInfo>& to)
{
    int count = 0;
    for (const vask::CBrushInfo& brush : from) {
        // Only the entry's name is lowered here; the text must arrive in lower case, as search()
        // passes it, or capitals in it would not match.
        const QString name = QString::fromStdU16String(brush.m_name).toLower();
        if (name.contains(QString::fromStdU16String(text))) {
            to.push_back(brush);
            // A group index of the full list means nothing in the search view, which has group
            // lists of its own, so the copy is marked as having no group.
            to.back().m_group = -1;
            ++count;
        }
    }
    return count;
}

// Keeps a search without matches from leaving an empty list by showing the active entry of the
// full list instead. An active index outside the source list, such as 3 for three entries, adds
// nothing.
void copyActiveWhenEmpty(const std::vector<vask::CBrushInfo>& from, int active, std::vector<vask::CBrushInfo>& to)
{
    if (!to.empty() || active < 0 || active >= static_cast<int>(from.size()))
        return;
    to.push_back(from[static_cast<size_t>(active)]);
    to.back().m_group = -1;
}

} // namespace

vask::CBrushInfo* currentBrush()
{
    return brushListEnv()->GetCurrentBrush();
}

// Reloads the textures through the environment and logs the time with the number of texture files
// the brush names. It takes no lock itself; activateBrush() reaches it while holding the thumbnail
// mutex.
void loadBrushTexture(vask::CBrushInfo& brush)
{
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    const int64_t start = vask::GetTimeMs();
    vask::ReloadBrushTextures(*brushListEnv(), brush);
    const std::vector<vask::WString> files = brush.GetTextureFiles();
    debugLog(QStringLiteral("LoadBrushTexture: %1 [ms] %2 [texture]").arg(vask::GetTimeMs() - start).arg(files.size()));
    vask::EndWaitCursor(cursor);
}

void loadUnifiedBrushImages(vask::CBrushInfo& brush)
{
    vask::LoadUnifiedTipImages(brushListEnv()->GetBrushImages(), brush);
    loadBrushTexture(brush);
}

WidgetBrushList::WidgetBrushList(QWidget* parent)
    : QWidget(parent),
      m_groupName(new QAction(textBrushPanel(8), this)),
      m_groupDelete(new QAction(textBrushPanel(9), this)),
      m_groupUpper(new QAction(textBrushPanel(11), this)),
      m_groupLower(new QAction(textBrushPanel(12), this)),
      m_exportAction(new QAction(textBrushPanel(31) + QStringLiteral("..."), this)),
      m_importAction(new QAction(textBrushPanel(32) + QStringLiteral("..."), this)),
      m_scrollBar(new QScrollBar(Qt::Vertical, this)),
      m_deleteMenu(new QMenu(this))
{
    // Without tracking, Qt delivers moves only while a button is held, and the list engine would
    // not learn which row the pointer hovers over.
    setMouseTracking(true);
    // Using the scroll bar must not take the keyboard focus from another widget.
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    QAction* remove = m_deleteMenu->addAction(textBrushMenu(2));
    connect(m_scrollBar, SIGNAL(valueChanged(int)), this, SLOT(onScroll(int)));
    connect(m_scrollBar, SIGNAL(sliderReleased()), this, SLOT(onSliderReleased()));
    connect(remove, SIGNAL(triggered()), this, SLOT(onRemove()));
    connect(m_groupName, SIGNAL(triggered()), this, SLOT(onMenuGroupName()));
    connect(m_groupDelete, SIGNAL(triggered()), this, SLOT(onMenuGroupDelete()));
    connect(m_groupUpper, SIGNAL(triggered()), this, SLOT(onMenuGroupUpper()));
    connect(m_groupLower, SIGNAL(triggered()), this, SLOT(onMenuGroupLower()));
    connect(m_exportAction, SIGNAL(triggered()), this, SLOT(onMenuExport()));
    connect(m_importAction, SIGNAL(triggered()), this, SLOT(onMenuImport()));
    // The list engine needs a bound list before an entry can be selected, so this comes before
    // Select().
    setListKind(0);
    m_listView.Select(0);
    installPresetCanvases(m_refusedCopies);
    // Dark ink: the icon is drawn on the selection, light in either style.
    const QImage gear(QStringLiteral(":/images/gear_12.png"));
    const int side = vask::ScaleUI(12);
    if (!gear.isNull())
        vask::QImageToImage(gear.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation), m_gearIcon);
    // The engine is given the address of the member, not of the local image, which ends with the
    // constructor.
    m_listView.SetEditIcon(&m_gearIcon);
    // The timer drives timerEvent(), which scrolls during a drag and picks up finished thumbnails
    // about every 50 ms.
    m_timerId = startTimer(50, Qt::CoarseTimer);
}

WidgetBrushList::~WidgetBrushList()
{
    // The environment must not keep pointing into lists that go away.
    vask::CBrushEnv* env = brushListEnv();
    // The attached brush is looked up by address in all four lists, full and search, brushes and
    // erasers. If it lies in the storage of one of them, the environment is moved to its own
    // default brush before the vectors are destroyed.
    const vask::CBrushInfo* attached = env->GetStrokeBrush();
    for (int view = 0; view < 2; ++view) {
        for (int kind = 0; kind < 2; ++kind) {
            const std::vector<vask::CBrushInfo>& list = brushesOf(kind, view);
            if (!list.empty() && attached >= list.data() && attached < list.data() + list.size())
                env->SetBrush(env->GetDefaultBrush());
        }
    }
}

// The lookups from here to scrollOf() share one scheme: kind 1 means erasers and any other value
// brushes, view 1 means search results and any other value the full list. They return references,
// so callers can change the state or pass its address to the list engine.
std::vector<vask::CBrushInfo>& WidgetBrushList::brushesOf(int kind, int view)
{
    if (view == 1)
        return kind == 1 ? m_filteredErasers : m_filteredBrushes;
    return kind == 1 ? m_erasers : m_brushes;
}

std::vector<vask::TBrushGroup>& WidgetBrushList::groupsOf(int kind, int view)
{
    if (view == 1)
        return m_filteredGroups[kind == 1 ? 1 : 0];
    return kind == 1 ? m_eraserGroups : m_brushGroups;
}

int& WidgetBrushList::activeOf(int kind, int view)
{
    if (view == 1)
        return m_filteredActive[kind == 1 ? 1 : 0];
    return kind == 1 ? m_eraserActive : m_brushActive;
}

int& WidgetBrushList::scrollOf(int kind, int view)
{
    // The four positions lie in one array: 0 brushes, 1 erasers, 2 found brushes, 3 found erasers.
    // Found erasers give 1 + 2 = 3.
    return m_scrollPos[(kind == 1 ? 1 : 0) + (view == 1 ? 2 : 0)];
}

// Counts the list the engine is bound to, which may be a search result, and gives 0 while nothing
// is bound.
int WidgetBrushList::brushCount() const
{
    return m_listView.m_brushes != nullptr ? static_cast<int>(m_listView.m_brushes->size()) : 0;
}

// Reads the index through the engine's pointer to the active entry. The value may lie outside the
// list, for instance when the list is empty, so callers that index with it check the range first.
int WidgetBrushList::currentIndex() const
{
    return m_listView.m_current != nullptr ? *m_listView.m_current : -1;
}

// Appends to the entries already there; restoreDefaultBrushes() clears the list first. Refused
// copies are collected in m_refusedCopies until warnRefusedCopies() reports them.
void WidgetBrushList::loadDefaultBrushSet()
{
    appendDefaultBrushSet(m_brushes, brushPresetFolder(), m_refusedCopies);
    updateList();
}

void WidgetBrushList::makePresetBrushList()
{
    appendPresetBrushes(m_brushes, m_refusedCopies);
}

void WidgetBrushList::warnRefusedCopies()
{
    TUnsavedFiles refused;
    // The swap empties the member before the warning is shown, so the same files are not reported
    // again by the next call.
    refused.swap(m_refusedCopies);
    warnBrushFiles(this, unsavedFileLines(refused));
}

void WidgetBrushList::makeDefaultErasers()
{
    appendDefaultErasers(m_erasers);
}

// Rebuilds both full lists and then everything derived from them. Pointers into the old entries
// are dropped first, the active indexes are reset before the search copies are made from them, and
// the engine is bound again before an entry is selected and the lists are saved.
void WidgetBrushList::restoreDefaultBrushes()
{
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    // Nothing may keep pointing at the entries about to be destroyed.
    if (m_brushEdit != nullptr)
        m_brushEdit->detachBrush();
    vask::CBrushEnv* env = brushListEnv();
    env->SetBrush(env->GetDefaultBrush());
    m_brushes.clear();
    loadDefaultBrushSet();
    m_erasers.clear();
    makeDefaultErasers();
    // The old indexes may lie beyond the end of the new lists, so both start again at the first
    // entry.
    m_brushActive = 0;
    m_eraserActive = 0;
    brushesChanged();
    // The search results are copies of the old entries.
    if (m_filtered == 1)
        search();
    setListKind(m_kind);
    selectBrush(0);
    updateList();
    if (CWindowHost* window = windowHost())
        window->saveBrushLists();
    // The wait cursor ends before the warning, so the user does not meet a busy pointer while
    // reading it.
    vask::EndWaitCursor(cursor);
    warnRefusedCopies();
}

// Kinds 0 and 1 bind the engine to the matching list, in its full or search form. Any other kind
// is only remembered, and the engine keeps its previous binding. The engine receives addresses of
// the active index and scroll position, so each list and view has its own.
void WidgetBrushList::setListKind(int kind)
{
    m_kind = kind;
    if (kind == 0 || kind == 1)
        m_listView.SetList(m_scrollBar, 0, &boundBrushes(), &boundGroups(), &activeOf(kind, m_filtered),
                           &scrollOf(kind, m_filtered));
    updateList();
}

void WidgetBrushList::placeScrollBar()
{
    const int width = vask::ScaleUI(20);
    m_scrollBar->setGeometry(this->width() - width, 0, width, height());
}

void WidgetBrushList::updateList()
{
    // The scroll bar is placed first because the next line subtracts its width from the list's.
    // Both sizes are kept at 1 or more, so a tiny or not yet laid out widget does not pass zero or
    // a negative size.
    placeScrollBar();
    m_listView.Resize(std::max(1, width() - m_scrollBar->width()), std::max(1, height()));
    update();
}

void WidgetBrushList::selectBrush(int index)
{
    const int last = brushCount() - 1;
    // The lower bound is applied last, which covers the empty list: last is -1, the minimum
    // becomes -1 and the result is 0. In a list of five, index 7 becomes 4.
    m_listView.Select(std::max(0, std::min(index, last)));
    activateBrush();
}

// There is no wrap-around: on the last entry the clamp in selectBrush() keeps the selection where
// it is, and prevBrush() does the same on the first.
void WidgetBrushList::nextBrush()
{
    selectBrush(currentIndex() + 1);
    repaintList();
}

void WidgetBrushList::prevBrush()
{
    selectBrush(currentIndex() - 1);
    repaintList();
}

// Makes the active entry the brush of the engine and then refreshes the control panel, preview,
// open editor and canvas. An empty list or an index of -1 falls back to the default brush. When
// the entry and the tool's sub-kind are both unchanged, it returns before any loading or
// refreshing.
void WidgetBrushList::activateBrush()
{
    vask::CMangaEngine* engine = vask::GetMangaEngine();
    vask::CBrushEnv* env = engine->GetBrushEnv();
    if (brushCount() == 0) {
        env->SetBrush(env->GetDefaultBrush());
        brushesChanged();
        return;
    }
    m_listView.ClampCurrent();
    const int n = currentIndex();
    vask::CBrushInfo* brush = nullptr;
    if (n == -1) {
        env->SetBrush(env->GetDefaultBrush());
    } else {
        brush = &boundBrushes()[static_cast<size_t>(n)];
        const int subKind = static_cast<int>(engine->GetToolState()->GetSubKind(vask::CToolState::kBrushGroup));
        // The sub-kind takes part in the test, so after a change of tool the same brush is
        // selected again instead of being skipped.
        if (subKind == m_lastToolSubKind) {
            // Address and id are compared together: after an insertion or removal another brush
            // can occupy the same address, and a search copy can share the id of its original.
            if (brush == m_lastBrush && brush->GetId() == m_lastBrushId) {
                debugLog(QStringLiteral("Brush Not Changed"));
                return;
            }
            debugLog(QStringLiteral("Current Brush: ") + QString::fromStdU16String(brush->m_name));
        }
        const vask::TCursorHandle cursor = vask::BeginWaitCursor();
        // Tables from an earlier activation are dropped first; they are built again below with the
        // current foreground and background colours.
        brush->ReleaseTables();
        engine->SelectBrush(brush);
        m_lastBrush = brush;
        m_lastBrushId = brush->GetId();
        m_lastToolSubKind = subKind;
        int64_t start = vask::GetTimeMs();
        brush->PrepareTables(env->GetForeColor(), env->GetBackColor());
        benchStep("bi->Activate: ", start);
        start = vask::GetTimeMs();
        {
            // The mutex is held until the images are complete, so other code that takes it does
            // not see them half loaded. The scope ends before the panels are refreshed.
            QMutexLocker lock(&vask::BrushThumbMutex());
            if (brush->IsUnified())
                loadUnifiedBrushImages(*brush);
            else
                vask::LoadBrushImages(env->GetBrushImages(), *brush);
        }
        benchStep("LoadBrushFiles: ", start);
        vask::EndWaitCursor(cursor);
    }
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    UIHub* hub = UIHub::instance();
    int64_t start = vask::GetTimeMs();
    if (hub->m_widgetBrushControl != nullptr)
        hub->m_widgetBrushControl->updateControl();
    benchStep("updateControl: ", start);
    start = vask::GetTimeMs();
    // The panels may not exist yet, so each pointer of the hub is checked before use.
    if (hub->m_widgetBrushPreview != nullptr) {
        hub->m_widgetBrushPreview->renderStroke();
        hub->m_widgetBrushPreview->renderSize();
    }
    benchStep("UpdateBrush/View: ", start);
    // The editor is refilled only while it is visible; editActiveBrush() and editBrush() fill it
    // before showing it.
    if (m_brushEdit != nullptr && brush != nullptr && m_brushEdit->isVisible()) {
        start = vask::GetTimeMs();
        m_brushEdit->getBrushInfo(brush, true, true);
        benchStep("getBrushInfo: ", start);
    }
    WidgetCanvas* canvas = hub->m_mainWindow != nullptr ? hub->m_mainWindow->currentCanvas() : nullptr;
    if (canvas != nullptr) {
        start = vask::GetTimeMs();
        // The brush is null here when the index was -1 and the default brush was set.
        canvas->mangaCanvas()->GetView()->SetBrush(brush);
        canvas->onUpdate();
        benchStep("onUpdate: ", start);
    }
    benchLog(QString());
    if (isBrushScriptEditorVisible())
        brushScriptEditor()->updateImportButtons();
    vask::EndWaitCursor(cursor);
}

// Rebuilds both result lists from the full lists, whichever kind is shown. With an empty text
// nothing is matched, and each result list holds just the active entry of its full list. The
// results are copies, so edits to them reach the originals through syncFiltered().
void WidgetBrushList::search()
{
    const int64_t start = vask::GetTimeMs();
    m_filteredBrushes.clear();
    m_filteredErasers.clear();
    // The old copies have just been destroyed, so the change is announced before new ones can take
    // over their addresses.
    brushesChanged();
    const QString text = m_searchEdit != nullptr ? m_searchEdit->text().toLower() : QString();
    int count = 0;
    if (!text.isEmpty()) {
        // The logged number counts the brushes found; the erasers are searched too but are not
        // part of it.
        count = copyMatches(m_brushes, text.toStdU16String(), m_filteredBrushes);
        copyMatches(m_erasers, text.toStdU16String(), m_filteredErasers);
    }
    copyActiveWhenEmpty(m_brushes, m_brushActive, m_filteredBrushes);
    copyActiveWhenEmpty(m_erasers, m_eraserActive, m_filteredErasers);
    // The engine's pending thumbnail requests point at entries; rendering the
    // list again without a painter collects them anew from live entries.
    m_listView.Paint(nullptr);
    debugLog(QStringLiteral("Search: %1 ms").arg(vask::GetTimeMs() - start));
    debugLog(QStringLiteral("Num: %1").arg(count));
}

// Carries an edit of the active search result back to its original, which is found by id because
// positions differ between the lists. Outside the search view the entry edited is the original
// itself, so there is nothing to do.
void WidgetBrushList::syncFiltered()
{
    if (m_filtered != 1)
        return;
    std::vector<vask::CBrushInfo>& filtered = brushesOf(m_kind, 1);
    const int active = activeOf(m_kind, 1);
    if (filtered.empty() || active < 0 || active >= static_cast<int>(filtered.size()))
        return;
    const vask::CBrushInfo& edited = filtered[static_cast<size_t>(active)];
    for (vask::CBrushInfo& brush : brushesOf(m_kind, 0)) {
        if (brush.GetId() != edited.GetId())
            continue;
        // The copy carries no group; the original keeps its own.
        const int32_t group = brush.m_group;
        // The assignment replaces every field, including the group with the copy's -1, so the
        // group is saved before and put back after it.
        brush = edited;
        brush.m_group = group;
        debugLog((m_kind == 1 ? QStringLiteral("SyncFiltered Eraser: ") : QStringLiteral("SyncFiltered Brush: ")) +
                 QString::number(edited.GetId()));
        return;
    }
}
