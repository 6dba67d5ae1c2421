// File > New: restores the new-canvas dialog from the "newDialog" settings
// keys, runs it, and on OK creates the document of the current tab and
// writes that tab's keys back. Cancel writes nothing.
#include "canvas_dialogs/dialog_new.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/document/manga_anime.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "controls/unsaved_files.h"
#include "dialogs/size_units.h"
#include "canvas_dialogs/widget_bg.h"
#include "canvas_dialogs/widget_new_anime.h"
#include "canvas_dialogs/widget_new_comic.h"
#include "canvas_dialogs/widget_new_file.h"
#include "canvas_dialogs/widget_new_standard.h"
#include "canvas_dialogs/widget_select_color_profile.h"
#include "host/window_host.h"
#include "text/core_text.h"
#include "text/text_tables.h"
#include "canvas_window/widget_canvas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QVariant>

#include <cerrno>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

// This index goes to textNewCanvas, the next one to GetMessageText; they belong to different
// tables.
enum { kTextFrame = 63 };
constexpr int kLayerNameMessage = 0;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// Puts each setting into one group: "width" becomes "newDialog/width".
QString newKey(const char* name)
{
    return QStringLiteral("newDialog/") + QLatin1String(name);
}

// Runs apply with the key's value when the key is present.
void withKey(const QSettings& settings, const char* name, const std::function<void(const QVariant&)>& apply)
{
    // A missing key gives an invalid QVariant and apply is not called, so the page keeps the value
    // it was built with. This is what makes a first run, or a newly added key, work without stored
    // defaults.
    const QVariant value = settings.value(newKey(name));
    if (value.isValid())
        apply(value);
}

void withInt(const QSettings& settings, const char* name, const std::function<void(int)>& apply)
{
    // A stored value that is not a number still reaches apply, as 0. Capturing apply by reference
    // is enough because withKey calls the lambda before it returns.
    withKey(settings, name, [&apply](const QVariant& v) { apply(v.toInt()); });
}

void withText(const QSettings& settings, const char* name, const std::function<void(const QString&)>& apply)
{
    withKey(settings, name, [&apply](const QVariant& v) { apply(v.toString()); });
}

// The canvas side a page value gives: at most 20000 and at least 1 pixel.
int canvasSide(int pixels)
{
    // 25000 gives 20000, while 0 and -5 both give 1, so a document is not created with an empty
    // side.
    return std::max(1, std::min(pixels, kMaxCanvasSide));
}

// ---- restoring ----

void restoreStandard(const QSettings& s, WidgetNewStandard& page)
{
    withInt(s, "width", [&page](int v) { page.setWidth(v); });
    withInt(s, "height", [&page](int v) { page.setHeight(v); });
    withInt(s, "dpi", [&page](int v) { page.setDpi(v); });
    withInt(s, "layer", [&page](int v) { page.setLayerIndex(v); });
    withInt(s, "widthUnit", [&page](int v) { page.setWidthUnit(v); });
    withInt(s, "heightUnit", [&page](int v) { page.setHeightUnit(v); });
    // The texts are set after the pixel sizes, the resolution and the units, so the stored text
    // has the last word on what the fields show, whatever the earlier setters put there.
    withText(s, "widthStr", [&page](const QString& v) { page.widthEdit()->setText(v); });
    withText(s, "heightStr", [&page](const QString& v) { page.heightEdit()->setText(v); });
    withInt(s, "bgIndex", [](int v) { setNewStandardBGIndex(v); });
}

// Starts from opaque white and replaces one byte for each stored channel. A missing channel stays
// 0xFF, and so does the alpha byte, which none of the shifts reach: with only red stored, as 0x12,
// the result is 0xFF12FFFF.
uint32_t restoredBackground(const QSettings& s)
{
    uint32_t color = kOpaqueWhite;
    const std::pair<const char*, int> channels[] = {{"bgColorR", 16}, {"bgColorG", 8}, {"bgColorB", 0}};
    for (const auto& channel : channels) {
        const int shift = channel.second;
        withInt(s, channel.first, [&color, shift](int v) {
            // Clears the channel's byte, then inserts the low 8 bits of the value. Green 0x80 on
            // white gives 0xFFFF80FF; a stored 300 is cut to 44 and cannot spill into the
            // neighbouring channel.
            color = (color & ~(0xFFu << shift)) | ((static_cast<uint32_t>(v) & 0xFFu) << shift);
        });
    }
    return color;
}

// A unit index selects the combo and becomes the field's recorded unit; the text stays.
void restoreComicUnit(const QSettings& s, const char* name, QComboBox* combo, int* recorded)
{
    withInt(s, name, [combo, recorded](int v) {
        // The recorded unit is written after the combo, so it ends as the stored index even if a
        // handler of the combo's change has set it.
        combo->setCurrentIndex(v);
        *recorded = v;
    });
}

void restoreComic(const QSettings& s, WidgetNewComic& page)
{
    // The template is chosen before the single fields, so the stored sizes, bleed and resolution
    // override anything the choice fills in.
    withInt(s, "comicTemplate2", [&page](int v) { page.m_comboTemplate->setCurrentIndex(v); });
    // Restored as text rather than as a list index, so a resolution typed by hand comes back too.
    withText(s, "comicDpi", [&page](const QString& v) { page.m_comboDpi->setEditText(v); });
    withText(s, "comicNuritashi", [&page](const QString& v) { page.m_editBleed->setText(v); });
    withInt(s, "comicFrameWidth", [&page](int v) { page.m_spinFrameWidth->setValue(v); });
    withInt(s, "comicBgIndex", [&page](int v) { page.setBGIndex(v); });
    withText(s, "comicOuterWidth", [&page](const QString& v) { page.m_editOuterWidth->setText(v); });
    withText(s, "comicOuterHeight", [&page](const QString& v) { page.m_editOuterHeight->setText(v); });
    withText(s, "comicInnerWidth", [&page](const QString& v) { page.m_editInnerWidth->setText(v); });
    withText(s, "comicInnerHeight", [&page](const QString& v) { page.m_editInnerHeight->setText(v); });
    restoreComicUnit(s, "comicOuterWidthUnit", page.m_comboOuterWidthUnit, &page.m_outerWidthUnit);
    restoreComicUnit(s, "comicOuterHeightUnit", page.m_comboOuterHeightUnit, &page.m_outerHeightUnit);
    restoreComicUnit(s, "comicInnerWidthUnit", page.m_comboInnerWidthUnit, &page.m_innerWidthUnit);
    restoreComicUnit(s, "comicInnerHeightUnit", page.m_comboInnerHeightUnit, &page.m_innerHeightUnit);
    // These run after every field is set, and also when no key was stored, so the parts of the
    // page that depend on the fields match their final values.
    page.updateFrameWidthState();
    page.updateCaption();
    page.updateSizes();
}

void restoreAnime(const QSettings& s, WidgetNewAnime& page)
{
    withInt(s, "animeWidth", [&page](int v) { page.setWidth(v); });
    withInt(s, "animeHeight", [&page](int v) { page.setHeight(v); });
    withInt(s, "animeDpi", [&page](int v) { page.setDpi(v); });
    withInt(s, "animeWidthUnit", [&page](int v) { page.setWidthUnit(v); });
    withInt(s, "animeHeightUnit", [&page](int v) { page.setHeightUnit(v); });
    withText(s, "animeWidthStr", [&page](const QString& v) { page.widthEdit()->setText(v); });
    withText(s, "animeHeightStr", [&page](const QString& v) { page.heightEdit()->setText(v); });
    withInt(s, "animeFrame", [&page](int v) { page.setFrameCount(v); });
    withInt(s, "animeFps", [&page](int v) { page.setFps(v); });
    withInt(s, "animeBgIndex", [&page](int v) { page.setBGIndex(v); });
}

void restoreDialog(const QSettings& s, DialogNew& dialog, const QString& historyPath)
{
    // The index is only noted in the dialog here; this line does not switch the tab.
    withInt(s, "tabIndex", [&dialog](int v) { dialog.tabIndexToShow = v; });
    WidgetSelectColorProfile* profiles = dialog.profileSelector();
    withText(s, "profileRGB", [profiles](const QString& v) { profiles->m_profileRGB = v; });
    withText(s, "profileCMYK", [profiles](const QString& v) { profiles->m_profileCMYK = v; });
    // The profile names above are written straight into the members, so the labels have to be
    // brought up to date by hand.
    profiles->updateLabels();
    WidgetNewStandard& standard = *dialog.standardPage();
    restoreStandard(s, standard);
    const uint32_t background = restoredBackground(s);
    // An empty path means no history: it is not loaded here, and createStandard does not save it
    // either.
    if (!historyPath.isEmpty()) {
        standard.loadHistory(historyPath);
        standard.updateHistoryList();
    }
    // Needs restoreStandard to have run, because the index is read back from the page while the
    // colour comes from its own three keys.
    standard.swatch()->setBG(standard.getBGIndex(), background);
    restoreComic(s, *dialog.comicPage());
    restoreAnime(s, *dialog.animePage());
}

// ---- creating ----

vask::CMangaDoc* documentOf(WidgetCanvas* canvas)
{
    return canvas->mangaCanvas()->GetDoc();
}

const vask::CMangaSettings& engineSettings()
{
    return *vask::GetMangaEngine()->GetSettings();
}

WidgetCanvas* createStandard(QWidget* parent, QSettings& s, DialogNew& dialog, const QString& historyPath)
{
    WidgetNewStandard& page = *dialog.standardPage();
    auto* canvas = new WidgetCanvas(parent, nullptr);
    // Only the upper limit is applied here, and these values are the ones stored; the lower limit
    // is added for the document alone. A page width of 30000 is used and stored as 20000, while 0
    // makes a canvas 1 pixel wide and is stored as 0.
    const int w = std::min(page.getWidth(), kMaxCanvasSide);
    const int h = std::min(page.getHeight(), kMaxCanvasSide);
    const int dpi = page.getDpi();
    // The page only chooses between grey (index 1) and colour; which layer kind each of them means
    // comes from the engine's settings.
    const int kind =
        page.getLayerIndex() == 1 ? engineSettings().GetGreyLayerKind() : engineSettings().GetColorLayerKind();
    // The document has to be created before its colour manager and background can be set below.
    canvas->newDocument(canvasSide(w), canvasSide(h), dpi, kind);
    vask::CMangaDoc* doc = documentOf(canvas);
    dialog.profileSelector()->applyToColorManager(doc->GetColorManager());
    const int bgIndex = page.getBGIndex();
    // Index 0 stands for the checkerboard; the document's background colour is then left alone.
    doc->SetCheckerBG(bgIndex == 0);
    if (bgIndex != 0)
        doc->SetBackgroundColor(page.getBGColor());
    s.setValue(newKey("width"), w);
    s.setValue(newKey("height"), h);
    s.setValue(newKey("widthUnit"), page.getWidthUnit());
    s.setValue(newKey("heightUnit"), page.getHeightUnit());
    s.setValue(newKey("widthStr"), page.widthEdit()->text());
    s.setValue(newKey("heightStr"), page.heightEdit()->text());
    s.setValue(newKey("dpi"), dpi);
    s.setValue(newKey("layer"), page.getLayerIndex());
    s.setValue(newKey("bgIndex"), bgIndex);
    // With the checkerboard the colour keys are not touched, so the last chosen colour is still
    // there next time. A document colour of 0xFF336699 is stored as 51, 102 and 153, the form
    // restoredBackground puts together again.
    if (bgIndex != 0) {
        const uint32_t color = doc->GetBackgroundColor();
        s.setValue(newKey("bgColorR"), static_cast<int>((color >> 16) & 0xFFu));
        s.setValue(newKey("bgColorG"), static_cast<int>((color >> 8) & 0xFFu));
        s.setValue(newKey("bgColorB"), static_cast<int>(color & 0xFFu));
    }
    // The new entry has to be added before the save, or the file would lack it.
    page.addHistory();
    // errno is read right after the failed save, before another call can change it. The failure is
    // only reported: the document exists already and the canvas is still returned.
    if (!historyPath.isEmpty() && !page.saveHistory(historyPath))
        warnUnsavedFiles(parent, {unsavedFile(historyPath, errno)});
    return canvas;
}

WidgetCanvas* createComic(QWidget* parent, QSettings& s, DialogNew& dialog)
{
    WidgetNewComic& page = *dialog.comicPage();
    auto* canvas = new WidgetCanvas(parent, nullptr);
    canvas->newDocument(canvasSide(page.getCanvasWidth()), canvasSide(page.getCanvasHeight()), page.getDpi(),
                        engineSettings().GetColorLayerKind());
    // Works on the view of the document just created, so it cannot move above newDocument.
    page.applyToDocument(canvas->mangaCanvas()->GetView());
    dialog.profileSelector()->applyToColorManager(documentOf(canvas)->GetColorManager());
    // Each key below has a reader of the same name and value type in restoreComic. Change them in
    // pairs: a key that is not found is skipped without any sign.
    s.setValue(newKey("comicTemplate2"), page.m_comboTemplate->currentIndex());
    s.setValue(newKey("comicDpi"), page.m_comboDpi->currentText());
    s.setValue(newKey("comicNuritashi"), page.m_editBleed->text());
    s.setValue(newKey("comicFrameWidth"), page.m_spinFrameWidth->value());
    s.setValue(newKey("comicBgIndex"), page.getBGIndex());
    s.setValue(newKey("comicOuterWidth"), page.m_editOuterWidth->text());
    s.setValue(newKey("comicOuterHeight"), page.m_editOuterHeight->text());
    s.setValue(newKey("comicInnerWidth"), page.m_editInnerWidth->text());
    s.setValue(newKey("comicInnerHeight"), page.m_editInnerHeight->text());
    s.setValue(newKey("comicOuterWidthUnit"), page.m_comboOuterWidthUnit->currentIndex());
    s.setValue(newKey("comicOuterHeightUnit"), page.m_comboOuterHeightUnit->currentIndex());
    s.setValue(newKey("comicInnerWidthUnit"), page.m_comboInnerWidthUnit->currentIndex());
    s.setValue(newKey("comicInnerHeightUnit"), page.m_comboInnerHeightUnit->currentIndex());
    return canvas;
}

// The initial layer leaves; then per frame a 32-bit layer named "Layer" inside a folder "Frame i".
// Both are added at top level, directly above the last frame, so the frames stand side by side
// (the folder just made is open and current: a relative add would go inside it).
void addFramesInFolders(vask::CMangaDoc& doc, int frames)
{
    // Takes out the layer the new document came with, since every frame gets its own layer in the
    // loop.
    doc.RemoveLayer(0);
    const vask::WString layerName = GetMessageText(kLayerNameMessage);
    const vask::WString frameName = textNewCanvas(kTextFrame).toStdU16String();
    for (int i = 1; i <= frames; ++i) {
        // Receives the position of the added layer and then of the folder; it starts afresh for
        // each frame.
        int32_t index = 0;
        vask::CMangaLayer* layer = doc.AddLayer32(&index, false, false);
        // A failed add ends the work early and keeps the frames made so far, so the document can
        // have fewer than were asked for.
        if (layer == nullptr)
            return;
        layer->SetName(layerName);
        vask::CMangaLayer* folder = doc.AddFolder(&index, false);
        if (folder == nullptr)
            return;
        folder->SetName(frameName + u" " + QString::number(i).toStdU16String());
        // The layer is made before its folder, so it starts outside; the parent id is what puts it
        // inside. It must be set after AddFolder, as the folder's id does not exist earlier.
        layer->SetParentId(folder->GetId());
    }
}

void addFrameLayers(vask::CMangaDoc& doc, int frames, bool folderPerFrame)
{
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    if (folderPerFrame) {
        addFramesInFolders(doc, frames);
    } else {
        // Counts from 1 because the document's initial layer serves as the first frame: 24 frames
        // add 23 layers. The folder variant removes that layer and therefore makes all of them.
        for (int i = 1; i < frames; ++i) {
            int32_t index = 0;
            if (doc.AddLayer32(&index, true, false) == nullptr)
                break;
        }
    }
    // The early returns in addFramesInFolders leave only that function, and the loop above uses
    // break, so a failed add still gets here and the wait cursor ends.
    vask::EndWaitCursor(cursor);
}

WidgetCanvas* createAnime(QWidget* parent, QSettings& s, DialogNew& dialog)
{
    WidgetNewAnime& page = *dialog.animePage();
    auto* canvas = new WidgetCanvas(parent, nullptr);
    const int frames = page.getFrameCount();
    const int fps = page.getFps();
    canvas->newDocument(canvasSide(page.getWidth()), canvasSide(page.getHeight()), page.getDpi(),
                        engineSettings().GetColorLayerKind());
    vask::CMangaDoc& doc = *documentOf(canvas);
    addFrameLayers(doc, frames, page.isFolderPerFrame());
    // Adding layers moves the current one, so the selection is put back to index 0 once all frames
    // exist.
    doc.SetCurrentLayer(0);
    doc.GetAnime()->SetEnabled(true);
    doc.GetAnime()->SetFps(fps);
    dialog.profileSelector()->applyToColorManager(doc.GetColorManager());
    doc.SetCheckerBG(page.getBGIndex() == 0);
    // The sizes are stored as the page gives them, not as limited for the document: 30000 stays
    // 30000 here while the canvas gets 20000.
    s.setValue(newKey("animeWidth"), page.getWidth());
    s.setValue(newKey("animeHeight"), page.getHeight());
    s.setValue(newKey("animeDpi"), page.getDpi());
    s.setValue(newKey("animeWidthUnit"), page.getWidthUnit());
    s.setValue(newKey("animeHeightUnit"), page.getHeightUnit());
    s.setValue(newKey("animeWidthStr"), page.widthEdit()->text());
    s.setValue(newKey("animeHeightStr"), page.heightEdit()->text());
    s.setValue(newKey("animeFrame"), frames);
    s.setValue(newKey("animeFps"), fps);
    s.setValue(newKey("animeBgIndex"), page.getBGIndex());
    return canvas;
}

void openTemplate(QSettings& s, DialogNew& dialog)
{
    const QComboBox* combo = dialog.filePage()->m_comboTemplate;
    CWindowHost* window = windowHost();
    // Folder and name are joined with nothing between them, so templateFolder has to end with a
    // separator. With no templates the combo is empty, nothing is opened, and the index stored
    // below is -1.
    if (window != nullptr && combo->count() > 0)
        window->openFile(window->templateFolder() + combo->currentText(), false, true);
    s.setValue(newKey("templateIndex"), combo->currentIndex());
}

} // namespace

// Null does not only mean cancel: the template tab also returns it, because there the window opens
// the file itself. A caller that needs to know which it was cannot tell from the result. The
// settings pointer is used unchecked and must not be null.
WidgetCanvas* runDialogNew(QWidget* parent, QSettings* settings, const QString& historyPath)
{
    // The dialog has a parent but is deleted here when the function returns; a deleted QWidget
    // leaves its parent's child list, so it is not deleted twice.
    const std::unique_ptr<DialogNew> dialog(new DialogNew(parent));
    restoreDialog(*settings, *dialog, historyPath);
    if (dialog->exec() != QDialog::Accepted)
        return nullptr;
    const int tab = dialog->tabs()->currentIndex();
    // Stored for every accepted tab, so the next run can start on the page used last.
    settings->setValue(newKey("tabIndex"), tab);
    WidgetCanvas* canvas = nullptr;
    switch (tab) {
    case DialogNew::kTabStandard:
        canvas = createStandard(parent, *settings, *dialog, historyPath);
        break;
    case DialogNew::kTabComic:
        canvas = createComic(parent, *settings, *dialog);
        break;
    case DialogNew::kTabAnime:
        canvas = createAnime(parent, *settings, *dialog);
        break;
    // Every tab other than the three above ends here, and canvas stays null.
    default:
        openTemplate(*settings, *dialog);
        break;
    }
    // The profiles belong to the dialog and not to one page, so they are stored after OK on any
    // tab, the template one included.
    settings->setValue(newKey("profileRGB"), dialog->getProfileRGB());
    settings->setValue(newKey("profileCMYK"), dialog->getProfileCMYK());
    return canvas;
}
