// Editing the brush lists: inserting, adding, duplicating and removing
// brushes, importing and exporting brush files.
#include "panels/widget_brush.h"

#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_file.h"
#include "_manga/brush/brush_images.h"
#include "_manga/project/unified_convert.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/core/file.h"
#include "_manga/core/file_path.h"
#include "_manga/pixel/global_options.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/text_encoding.h"
#include "_manga/document/compositor_drivers.h"
#include "_manga/document/layer_compositor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/project/project_file.h"
#include "_manga/project/project_info.h"
#include "_manga/project/project_save_info.h"
#include "host/app_context.h"
#include "host/debug_log.h"
#include "panels/dialog_brush_edit.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "panels/brush_thumb_worker.h"
#include "controls/file_dialog.h"
#include "controls/ui_hub.h"
#include "panels/widget_brush_preview.h"
#include "canvas_window/widget_canvas.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMessageBox>
#include <QMutexLocker>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace {

// The first five constants are entries of the text table read by textBrushPanel(). The constructor
// of the list uses entries 31 and 32 as well, for the export and import actions.
const int kTextEraserName = 3;
const int kTextBrushFileFilter = 30;
const int kTextExportCaption = 31;
const int kTextImportCaption = 32;
const int kTextCanvasTooLarge = 33;
// Both limits are in pixels per side and inclusive: a canvas of 1024 by 1024 is accepted, one 1025
// wide is not.
const int kMaxCanvasSideForBrush = 1024;
const int kMaxProjectTipSide = 2048;

// A file of a brush folder; empty while the folder is not set or when the
// name is not a plain file name ("../x", "a/b"), so that a brush record can
// never have a file deleted elsewhere or under another name.
vask::WString brushFolderFile(const vask::WString& folder, const vask::WString& name)
{
    if (folder.empty())
        return vask::WString();
    const vask::WString path = vask::JoinBrushFolder(folder, name);
    // The check compares the last part of the joined path with the name as given. For "a/b" that
    // part is "b", so the result is empty.
    return !path.empty() && vask::GetFileName(path) == name ? path : vask::WString();
}

// The log texts for one kind of file. The first two stand before the file name, and the third
// stands between the number of users and the file name.
struct TBrushFileUse {
    const char* removed;
    const char* failed;
    const char* using_;
};

// Deletes the folder's file of that name when the brush being removed is its
// only user, and logs the count.
void releaseBrushFile(const std::vector<vask::CBrushInfo*>& all, const vask::WString& folder,
                      const vask::WString& name, const std::function<bool(const vask::CBrushInfo&)>& uses,
                      const TBrushFileUse& texts, bool mayDelete)
{
    // The brush being removed is still in its list at this point and counts itself, so 1 means
    // that no other entry needs the file. With a count of 2 the file stays.
    const long count = std::count_if(all.begin(), all.end(), [&uses](const vask::CBrushInfo* b) { return uses(*b); });
    const QString file = vask::ToQString(name);
    if (count == 1 && mayDelete) {
        const vask::WString path = brushFolderFile(folder, name);
        // An empty path never reaches RemoveFile() and is logged with the failure text.
        const bool removed = !path.empty() && vask::RemoveFile(path);
        debugLog(QLatin1String(removed ? texts.removed : texts.failed) + file);
    }
    debugLog(QString::number(count) + QLatin1String(texts.using_) + file);
}

bool saveBrushProject(vask::CMangaDoc& doc, const QString& path)
{
    vask::TProjectSaveInfo info;
    return vask::SaveProject(doc, vask::FromQString(path), info);
}

// The document composited over its background, saved as a project of that
// one 32-bit layer.
bool saveMergedBrushProject(vask::CMangaDoc& doc, const QString& path)
{
    vask::CImageTile32 merged(doc.GetWidth(), doc.GetHeight());
    vask::TRenderParam param;
    // The background is taken from the document before rendering, so the merged pixels include it.
    param.SetBackground(doc);
    vask::RenderDocumentParallel(merged, doc, param, nullptr);
    // Declared before the document that receives its address, so it is destroyed after it.
    vask::TDocEnv env;
    vask::CMangaDoc single(&env);
    single.ResetFromTile32(merged);
    return saveBrushProject(single, path);
}

} // namespace

// Must run before entries are inserted into or erased from a bound list. The editor lets go of its
// brush and the environment moves to its default brush; afterwards callers finish with
// endListChange() and activate an entry again.
void WidgetBrushList::beginListChange()
{
    // The storage of the entries may move: nothing may keep pointing at it.
    if (m_brushEdit != nullptr)
        m_brushEdit->detachBrush();
    vask::CBrushEnv* env = vask::GetMangaEngine()->GetBrushEnv();
    env->SetBrush(env->GetDefaultBrush());
    brushesChanged();
}

void WidgetBrushList::endListChange()
{
    // Rendering without a painter collects the thumbnail requests anew from
    // the live entries.
    m_listView.Paint(nullptr);
}

// Saves only when this widget is the list of the main brush panel; for any other instance the call
// does nothing.
void WidgetBrushList::saveLists()
{
    CWindowHost* window = windowHost();
    const WidgetBrush* brushPanel = UIHub::instance()->m_widgetBrush;
    if (window != nullptr && brushPanel != nullptr && brushPanel->list == this)
        window->saveBrushLists();
}

// Inserts a copy after the active entry, in the same group, and makes it the active one. It
// returns null for a unified brush or when there is no valid active entry, which includes an empty
// list. The returned pointer refers to the vector's storage and holds until the list changes
// again.
vask::CBrushInfo* WidgetBrushList::insertBrush(const vask::CBrushInfo& brush)
{
    if (brush.IsUnified())
        return nullptr;
    std::vector<vask::CBrushInfo>& list = boundBrushes();
    const int n = currentIndex();
    const int oldSize = static_cast<int>(list.size());
    if (n < 0 || n >= oldSize)
        return nullptr;
    beginListChange();
    // The copy is made before the vector changes, because an insertion may move the storage that
    // the argument refers to.
    vask::CBrushInfo copy(brush);
    copy.m_group = list[static_cast<size_t>(n)].m_group;
    // In the search view the bound list holds copies, so the new brush must also go into the full
    // list or the next search would lose it. The place is given by id, since the positions differ.
    if (m_filtered == 1)
        insertIntoFullList(copy, list[static_cast<size_t>(n)].GetId());
    list.insert(list.begin() + n + 1, copy);
    m_listView.Select(n + 1);
    endListChange();
    saveLists();
    updateList();
    activateBrush();
    // True when the active entry was the last one, for example n = 4 with five entries. The new
    // row is then at the bottom, and the list scrolls to show it.
    if (n + 1 == oldSize)
        m_listView.ScrollToEnd();
    return &list[static_cast<size_t>(n + 1)];
}

// Places the brush after the entry with the given id and in that entry's group. If the id is not
// found, the brush goes to the end without a group.
void WidgetBrushList::insertIntoFullList(const vask::CBrushInfo& brush, int32_t afterId)
{
    std::vector<vask::CBrushInfo>& full = brushesOf(m_kind, 0);
    auto after = std::find_if(full.begin(), full.end(),
                              [afterId](const vask::CBrushInfo& entry) { return entry.GetId() == afterId; });
    vask::CBrushInfo copy(brush);
    // The group is read before the insertion, which may invalidate the iterator. It also replaces
    // the -1 that a brush taken from the search view carries.
    copy.m_group = after != full.end() ? after->m_group : -1;
    full.insert(after != full.end() ? after + 1 : full.end(), copy);
}

// The editor opens only if insertBrush() accepted the brush, and it works on the entry in the
// list, not on the argument.
void WidgetBrushList::insertAndEdit(const vask::CBrushInfo& brush)
{
    if (vask::CBrushInfo* inserted = insertBrush(brush))
        editBrush(inserted);
}

void WidgetBrushList::addBrush()
{
    vask::CBrushInfo brush;
    // Entries are matched by id in activateBrush(), syncFiltered() and insertIntoFullList(), so a
    // new brush needs one of its own.
    brush.RenewId();
    insertAndEdit(brush);
}

void WidgetBrushList::addEraser()
{
    vask::CBrushInfo brush;
    brush.RenewId();
    brush.SetTypeErase();
    brush.m_name = vask::FromQString(textBrushPanel(kTextEraserName));
    insertAndEdit(brush);
}

void WidgetBrushList::addBitmapBrush(const QString& tipFile, const QString& name)
{
    vask::CBrushInfo brush;
    brush.RenewId();
    setupBitmapBrush(brush, tipFile, name);
    {
        // The lock covers just the loading. It has to be released before insertAndEdit(), because
        // that leads to activateBrush(), which takes the same mutex.
        QMutexLocker lock(&vask::BrushThumbMutex());
        vask::LoadBrushImages(vask::GetMangaEngine()->GetBrushEnv()->GetBrushImages(), brush);
    }
    insertAndEdit(brush);
}

void WidgetBrushList::addBitmapBrushFromFile()
{
    const QString path =
        FileDialog::getOpenFileName(this, QString(), vask::GetDesktopFolder(), QStringLiteral("PNG/KZP (*.png *.kzp)"));
    if (path.isEmpty())
        return;
    // The suffix is compared in lower case, so "TIP.KZP" is treated as a project too.
    if (QFileInfo(path).suffix().toLower() == QLatin1String("kzp")) {
        vask::TProjectInfo info;
        // Only the header is read to learn the size. A project with a side above 2048 pixels ends
        // here without being copied, while one whose header cannot be read goes on to the copy
        // step.
        if (vask::ReadProjectHeader(vask::FromQString(path), info) &&
            (info.m_width > kMaxProjectTipSide || info.m_height > kMaxProjectTipSide))
            return;
    }
    addBitmapBrushCopy(path);
}

void WidgetBrushList::addBitmapBrushCopy(const QString& path)
{
    QString baseName;
    // Returns the name the file has in the brush bitmap folder, or an empty one if the copy
    // failed, and fills in the base name that becomes the brush's name.
    const QString name = copyToBrushBitmapFolder(path, baseName);
    if (name.isEmpty()) {
        warnBrushFiles(this, {path});
        return;
    }
    addBitmapBrush(name, baseName);
}

// Turns the current canvas into a bitmap brush by way of a temporary project file, which is then
// copied like a file chosen by the user.
void WidgetBrushList::addBrushFromCanvas(int mode)
{
    CWindowHost* window = windowHost();
    WidgetCanvas* canvas = window != nullptr ? window->currentCanvas() : nullptr;
    if (canvas == nullptr)
        return;
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    if (doc->GetWidth() > kMaxCanvasSideForBrush || doc->GetHeight() > kMaxCanvasSideForBrush) {
        QMessageBox::warning(this, QString(), textBrushPanel(kTextCanvasTooLarge));
        return;
    }
    // The scratch project lives in the data folder's own "tmp", which needs
    // no room in the temporary folder.
    const QString path = AppContext::instance()->m_tmpFolder +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hhmmss")) +
                         QStringLiteral(".kzp");
    // Mode 1 saves the document as it is, and any other mode saves it merged into one layer.
    const bool saved = mode == 1 ? saveBrushProject(*doc, path) : saveMergedBrushProject(*doc, path);
    if (saved)
        addBitmapBrushCopy(path);
    else
        warnBrushFiles(this, {path});
    // The brush uses the copy in the bitmap folder, so the temporary file is removed whether or
    // not saving succeeded.
    vask::RemoveFile(vask::FromQString(path));
}

// The copy is inserted at the index of the original, which moves down by one. The active index
// does not change and so now means the copy: duplicating entry 2 leaves the copy at 2 and the
// original at 3.
void WidgetBrushList::duplicateBrush()
{
    std::vector<vask::CBrushInfo>& list = boundBrushes();
    const int n = currentIndex();
    const int oldSize = static_cast<int>(list.size());
    if (n < 0 || n >= oldSize)
        return;
    beginListChange();
    vask::CBrushInfo copy(list[static_cast<size_t>(n)]);
    // Without a new id the copy could not be told from its original wherever entries are matched
    // by id.
    copy.RenewId();
    list.insert(list.begin() + n, copy);
    endListChange();
    updateList();
    activateBrush();
    if (n == oldSize - 1)
        m_listView.ScrollToEnd();
    saveLists();
}

// The worker is asked with a wait of 0, so the call does not block; the request is simply dropped
// while it is busy.
void WidgetBrushList::removeActiveBrush()
{
    // Nothing is removed while thumbnails are being rendered.
    if (!m_listView.GetThumbWorker().WaitIdle(0) || brushCount() == 0)
        return;
    removeBrush(currentIndex());
}

// Releases the files of the brush first, then erases the entry and selects its successor. The
// order matters because the count of users includes the brush itself, and because b and the
// pointers in all refer to list storage until the erase.
void WidgetBrushList::removeBrush(int index)
{
    std::vector<vask::CBrushInfo>& list = boundBrushes();
    if (index < 0 || index >= static_cast<int>(list.size()))
        return;
    const vask::CBrushInfo& b = list[static_cast<size_t>(index)];
    const std::vector<vask::CBrushInfo*> all = allBrushes();
    // A search result is a copy: its original stays in the full list and
    // keeps its files.
    const bool mayDelete = m_filtered == 0;
    if (b.UsesTipImage()) {
        for (const vask::WString& file : b.GetTipFiles())
            releaseBrushFile(all, vask::GetBrushBitmapFolder(), file,
                             [&file](const vask::CBrushInfo& other) { return other.UsesTipFile(file); },
                             {"Material Removed: ", "Remove Material Failed: ", " Brushes Using: "}, mayDelete);
    }
    const std::vector<vask::WString> textures = b.GetTextureFiles();
    for (const vask::WString& file : textures)
        releaseBrushFile(all, vask::GetBrushTextureFolder(), file,
                         [&file](const vask::CBrushInfo& other) { return other.UsesTextureFile(file); },
                         {"Texture Removed: ", "Remove Texture Failed: ", " Texture Using: "}, mayDelete);
    if (textures.empty())
        debugLog(QStringLiteral("No Texture"));
    if (b.IsProgram()) {
        // The script name is a copy, so the test below does not depend on the entry.
        const vask::WString script = b.m_params.m_scriptFile;
        releaseBrushFile(all, vask::GetBrushScriptFolder(), script,
                         [&script](const vask::CBrushInfo& other) { return other.UsesScriptFile(script); },
                         {"BS Removed: ", "Remove BS Failed: ", " Brushes Using: "}, mayDelete);
    }
    beginListChange();
    list.erase(list.begin() + index);
    endListChange();
    // The same index now means the following entry. After the last one was removed it is clamped
    // to the new last entry, and if the list became empty activateBrush() falls back to the
    // default brush.
    selectBrush(index);
    updateList();
    saveLists();
}

// Covers the full lists of both kinds, because a brush and an eraser can share a file. Search
// results are left out, since as copies they would raise the count. The pointers hold until one of
// the lists changes.
std::vector<vask::CBrushInfo*> WidgetBrushList::allBrushes()
{
    std::vector<vask::CBrushInfo*> all;
    for (std::vector<vask::CBrushInfo>* list : {&m_brushes, &m_erasers}) {
        for (vask::CBrushInfo& brush : *list)
            all.push_back(&brush);
    }
    return all;
}

void WidgetBrushList::onMenuExport()
{
    // The brush comes from the environment rather than from the row under the pointer.
    const vask::CBrushInfo* brush = currentBrush();
    const QString path =
        FileDialog::getSaveFileName(this, textBrushPanel(kTextExportCaption),
                                    vask::GetDesktopFolder() + QStringLiteral("/") + vask::ToQString(brush->m_name),
                                    textBrushPanel(kTextBrushFileFilter));
    if (path.isEmpty())
        return;
    if (!vask::WriteBrushFile(vask::FromQString(path), *brush, vask::GetBrushBitmapFolder(),
                              vask::GetBrushTextureFolder()))
        warnBrushFiles(this, {path});
}

void WidgetBrushList::onMenuImport()
{
    const QStringList paths = FileDialog::getOpenFileNames(this, textBrushPanel(kTextImportCaption),
                                                           vask::GetDesktopFolder(),
                                                           textBrushPanel(kTextBrushFileFilter));
    QStringList failed;
    for (const QString& path : paths) {
        // One failing file does not stop the rest; the failures are gathered and reported in a
        // single warning. Each imported brush becomes active, so the next one is inserted after it
        // and the order of the files is kept.
        if (!insertBrushFile(path))
            failed.append(path);
    }
    updateList();
    warnBrushFiles(this, failed);
}

bool WidgetBrushList::insertBrushFile(const QString& path, const QString& name)
{
    vask::CBrushInfo brush;
    brush.RenewId();
    const vask::WString file = vask::FromQString(path);
    // The type check comes first, so a file of another kind does not reach the reader.
    if (!vask::IsBrushFile(file) ||
        !vask::ReadBrushFile(file, brush, vask::GetBrushBitmapFolder(), vask::GetBrushTextureFolder()))
        return false;
    // A given name replaces the one read from the file, so it has to be set after reading.
    if (!name.isEmpty())
        brush.m_name = vask::FromQString(name);
    insertBrush(brush);
    return true;
}

void WidgetBrushList::onMenuConvert()
{
    vask::CBrushInfo* brush = currentBrush();
    vask::ConvertToUnified(*brush);
    // The brush was converted in place, so the cached thumbnail shows its former state and must be
    // dropped.
    m_listView.ClearThumb(*brush);
    updateList();
    // The preview is redrawn directly, because activateBrush() returns early for an entry with the
    // same address and id.
    if (WidgetBrushPreview* preview = UIHub::instance()->m_widgetBrushPreview) {
        preview->renderStroke();
        preview->renderSize();
    }
}
