// The pop-up menus of the canvas window's service and pixiv buttons and the
// eight context actions behind their entries.
#include "canvas_window/widget_canvas.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "canvas_window/dialog_post_vornel.h"
#include "host/window_host.h"
#include "net/web_client.h"
#include "text/text_tables.h"
#include "text/ui_language.h"
#include "controls/ui_icon_manager.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace {

// The kGeneral values are row numbers for textGeneral; the last constant is compared with the
// language number of UILanguage instead.
const int kGeneralClearLayer = 30;
const int kGeneralShare = 31;
const int kGeneralShareWeb = 32;
const int kGeneralPixivShare = 34;
const int kGeneralPixivWeb = 35;
const int kGeneralWorkspace = 41;
const int kGeneralLapseBegin = 42;
const int kGeneralLapseEnd = 43;
const int kLanguageJapanese = 1;

// Looks at the raw bytes, so one template serves the pixel types of all the tile images without
// needing a comparison operator from them. Any padding in a pixel type would be compared as well.
template <class TPixel>
bool isZero(const TPixel& value)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    return std::all_of(bytes, bytes + sizeof value, [](unsigned char b) { return b == 0; });
}

// A tile grid with a cell that has a tile or a uniform value other than 0.
template <class TTiled>
bool tilesHoldSomething(const TTiled& image)
{
    if (image.m_tiles == nullptr || image.m_tileCount < 1)
        return false;
    for (int32_t i = 0; i < image.m_tileCount; ++i) {
        // A cell without a tile is filled by its uniform value, so both must be checked. A tile
        // that exists counts as content without its pixels being read: the test stays cheap, but a
        // tile whose pixels are all 0 still makes the layer count as holding something.
        if (image.m_tiles[i] != nullptr || !isZero(image.m_uniform[i]))
            return true;
    }
    return false;
}

// The current layer is a raster layer that holds something (a 16-bit grey
// layer always counts as holding something).
bool canClearCurrentLayer(const vask::CMangaDoc& doc)
{
    const vask::CMangaLayer* layer = doc.GetLayer(doc.GetCurrentIndex());
    if (layer == nullptr)
        return false;
    // The kind decides which image member holds the layer's pixels, so only that one is examined.
    // Kinds not listed here cannot be cleared from the menu.
    switch (layer->GetKind()) {
    case 1:
        return tilesHoldSomething(layer->m_image1);
    case 2:
        return tilesHoldSomething(layer->m_image8);
    case 3:
        return true;
    case 4:
        return tilesHoldSomething(layer->m_image32);
    case 5:
        return tilesHoldSomething(layer->m_image64);
    default:
        return false;
    }
}

// Shows the entries at a point given in the window's own coordinates and returns when the menu
// closes. A null entry becomes a separator. The menu does not take ownership of the actions added
// to it, so they outlive this local menu and can be shown again.
void runMenuAt(QWidget* window, double x, double y, const QList<QAction*>& entries)
{
    QMenu menu;
    for (QAction* entry : entries) {
        if (entry == nullptr)
            menu.addSeparator();
        else
            menu.addAction(entry);
    }
    menu.exec(window->mapToGlobal(QPoint(static_cast<int>(x), static_cast<int>(y))));
}

} // namespace

// Runs on the first menu of either kind. The eight actions are created together, so actClear alone
// tells whether all of them exist; an action added elsewhere would break that test. The window is
// their parent and deletes them.
void WidgetCanvas::createContextActions()
{
    if (actClear != nullptr)
        return;
    const QString serviceIconName = QStringLiteral(":/images/quillmoss24");
    const QString pixivIconName = QStringLiteral(":/images/sketch24");
    actClear = new QAction(textGeneral(kGeneralClearLayer), this);
    actShare = createAction(serviceIconName, textGeneral(kGeneralShare), this, true);
    actShareWeb = createAction(serviceIconName, textGeneral(kGeneralShareWeb), this, true);
    actWork = new QAction(textGeneral(kGeneralWorkspace), this);
    actLapseBegin = new QAction(textGeneral(kGeneralLapseBegin), this);
    actLapseEnd = new QAction(textGeneral(kGeneralLapseEnd), this);
    actPixivShare = createAction(pixivIconName, textGeneral(kGeneralPixivShare), this, true);
    actPixivWeb = createAction(pixivIconName, textGeneral(kGeneralPixivWeb), this, true);
    connect(actClear, &QAction::triggered, this, &WidgetCanvas::onActVornelClear);
    connect(actShare, &QAction::triggered, this, &WidgetCanvas::onActVornelGetShare);
    connect(actShareWeb, &QAction::triggered, this, &WidgetCanvas::onActVornelGetWeb);
    connect(actWork, &QAction::triggered, this, &WidgetCanvas::onActVornelWork);
    connect(actLapseBegin, &QAction::triggered, this, &WidgetCanvas::onActVornelBeginLapse);
    connect(actLapseEnd, &QAction::triggered, this, &WidgetCanvas::onActVornelEndLapse);
    connect(actPixivShare, &QAction::triggered, this, &WidgetCanvas::onActVornelPixivShare);
    connect(actPixivWeb, &QAction::triggered, this, &WidgetCanvas::onActVornelPixivWeb);
}

// Asks the host which canvas is current, which need not be this one, and opens the menu there. The
// argument is ignored, and without a host or a current canvas nothing happens.
void WidgetCanvas::showProductMenuOfCurrent(int32_t)
{
    WidgetCanvas* current = windowHost() != nullptr ? windowHost()->currentCanvas() : nullptr;
    if (current != nullptr)
        current->showProductMenu();
}

void WidgetCanvas::showPixivMenuOfCurrent(int32_t)
{
    WidgetCanvas* current = windowHost() != nullptr ? windowHost()->currentCanvas() : nullptr;
    if (current != nullptr)
        current->showPixivMenu();
}

// The actions are kept between menus, so their enabled states are set anew each time before the
// menu opens.
void WidgetCanvas::showProductMenu()
{
    createContextActions();
    // The layer's tiles are asked only while no view of the document draws
    // into them; the clear refuses meanwhile too.
    actClear->setEnabled(!isDocumentDrawing() && canClearCurrentLayer(*canvas->GetDoc()));
    // Both follow the same recording flag, so exactly one of the pair can be chosen.
    actLapseBegin->setEnabled(!timeLapse.IsRecording());
    actLapseEnd->setEnabled(timeLapse.IsRecording());
    runMenuAt(this, cursorX, cursorY,
              {actClear, nullptr, actShare, actShareWeb, nullptr, actWork, nullptr, actLapseBegin, actLapseEnd});
}

void WidgetCanvas::showPixivMenu()
{
    createContextActions();
    // Requested before the menu opens, ahead of a possible choice of the share entry. The entry is
    // enabled regardless of how the request turns out.
    if (windowHost() != nullptr)
        windowHost()->requestPixivToken();
    actPixivShare->setEnabled(true);
    runMenuAt(this, cursorX, cursorY, {actPixivShare, actPixivWeb});
}

// The clearing itself is left to the host; the check in showProductMenu only decides whether the
// entry can be chosen.
void WidgetCanvas::onActVornelClear(bool)
{
    if (windowHost() != nullptr)
        windowHost()->onLayerClear();
}

// Two dialogs in a row: the first asks for the options, the second posts. The options are copied
// across before canPost and exec, so both already see them. Without a base address there is
// nothing to post to, so the user is warned before any dialog opens.
void WidgetCanvas::onActVornelGetShare(bool)
{
    if (VornelNet::baseUrl().isEmpty()) {
        VornelNet::warnNotSetUp(this);
        return;
    }
    std::unique_ptr<DialogPostVornelParam> options(new DialogPostVornelParam(nullptr));
    if (options->exec() != QDialog::Accepted)
        return;
    std::unique_ptr<DialogPostVornel> post(new DialogPostVornel(nullptr));
    post->m_period = options->period();
    post->m_transparent = options->isTransparent();
    if (post->canPost())
        post->exec();
}

void WidgetCanvas::onActVornelGetWeb(bool)
{
    const QString site = VornelNet::officialSite();
    if (site.isEmpty()) {
        VornelNet::warnNotSetUp(this);
        return;
    }
    const bool japanese = UILanguage::instance()->language() == kLanguageJapanese;
    // The path is appended without a separator, so the site text has to end in a slash. Japanese
    // gets the "ja/" branch, every other language the plain one.
    VornelNet::openInBrowser(QUrl(site + (japanese ? QStringLiteral("ja/get/") : QStringLiteral("get/"))));
}

void WidgetCanvas::onActVornelWork(bool)
{
    fileExportWorkspace();
}

void WidgetCanvas::onActVornelBeginLapse(bool)
{
    fileLapseBegin();
}

void WidgetCanvas::onActVornelEndLapse(bool)
{
    fileLapseEnd(true);
}

// Both addresses are needed before the host is asked to post; one missing is enough for the
// warning.
void WidgetCanvas::onActVornelPixivShare(bool)
{
    if (VornelNet::baseUrl().isEmpty() || VornelNet::pixivRoot().isEmpty()) {
        VornelNet::warnNotSetUp(this);
        return;
    }
    if (windowHost() != nullptr)
        windowHost()->requestPixivPost();
}

// Needs only the page address, so it can work while sharing is not set up.
void WidgetCanvas::onActVornelPixivWeb(bool)
{
    const QString page = VornelNet::pixivPage();
    if (page.isEmpty())
        VornelNet::warnNotSetUp(this);
    else
        VornelNet::openInBrowser(QUrl(page));
}
