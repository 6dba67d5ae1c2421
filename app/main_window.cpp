/*
 * Builds the main window in a fixed sequence of traced steps and handles its window-wide events.
 * The constructor registers the window globally, chooses the language, creates the central area,
 * bars and panels, and then loads settings into them, so each step may use what earlier ones made.
 * Events pass through the application context first, which can swallow them or ask for a menu
 * refresh. The first layout request queues the one-time saving of the initial dock layout. The
 * remaining methods write the start-up log and find the current canvas.
 */
#include "app/main_window.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/core/file.h"
#include "_manga/core/profiling.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/core/text_encoding.h"
#include "_manga/format/image_load.h"
#include "_manga/brush/brush_script_host.h"
#include "host/app_context.h"
#include "host/debug_log.h"
#include "app/engine_start.h"
#include "app/program_start.h"
#include "app/ui_language_choice.h"
#include "app/ui_main_window.h"
#include "text/ui_language.h"
#include "controls/dialog_focus_return.h"
#include "controls/field_keys.h"
#include "controls/ui_hub.h"
#include "panels/widget_brush.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"
#include "controls/window_state_manager.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QLibraryInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <QTranslator>

#include <sys/sysinfo.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

MainWindow* g_mainWindow = nullptr;

// Below this height the tool bars take small icons.
const int kSmallIconHeight = 800;

void traceLine(const QString& text)
{
    vask::WriteTraceLog(text.toStdString());
}

// Begin line, the work, End line.
template <typename TWork>
void traceStep(const char* name, TWork work)
{
    vask::TraceBegin(name);
    work();
    vask::TraceEnd();
}

// Total and available physical memory in MiB; false when unreadable.
bool systemMemoryMiB(uint64_t& total, uint64_t& available)
{
    struct sysinfo info {};
    if (sysinfo(&info) != 0)
        return false;
    // A unit of 0 is taken as sizes already in bytes; multiplying by it would report no memory at
    // all.
    const uint64_t unit = info.mem_unit == 0 ? 1 : info.mem_unit;
    // Widening to 64 bits comes before the multiplication, so large totals cannot wrap. For
    // example, 4194304 units of 4096 bytes shifted right by 20 give 16384 MiB.
    total = (static_cast<uint64_t>(info.totalram) * unit) >> 20;
    // Free memory plus buffers only; the page cache is not counted, so the figure can be well
    // below what the system could make available.
    available = ((static_cast<uint64_t>(info.freeram) + info.bufferram) * unit) >> 20;
    return true;
}

// The curve ruler's title-bar buttons, by the UI scale: close, mirror,
// up-down and rotate.
void loadCurveRulerIcons()
{
    static const char* const paths[vask::CSnapRuler::kCurveIcons] = {
        ":/images/curve_close.png", ":/images/curve_mirror.png", ":/images/curve_updown.png",
        ":/images/curve_rotate.png"};
    // The position in paths is the icon index, so the two orders must stay the same. Each icon is
    // loaded and scaled in place through the reference.
    for (int32_t i = 0; i < vask::CSnapRuler::kCurveIcons; ++i) {
        vask::CImage32& icon = vask::GetCurveIcon(i);
        vask::LoadImageQt(QString::fromLatin1(paths[i]), icon);
        vask::ScaleIconImage(icon, 1.0);
    }
}

} // namespace

MainWindow* mainWindow()
{
    return g_mainWindow;
}

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), ui(new Ui_MainWindow)
{
    // Set before anything else, so that code run by the later steps already gets this window from
    // mainWindow().
    g_mainWindow = this;
    setWindowHost(this);
    ui->setupUi(this);
    setContextMenuPolicy(Qt::NoContextMenu);
    DialogFocusReturn::install();
    FieldKeys::install();
    setProgramNames();
    InitPaths();
    vask::TraceBegin("Init MainWindow");
    // The language is chosen first because every other call in this step depends on the result.
    // Language 0 keeps the texts that setupUi gave the menus.
    traceStep("Locale", [this] {
        chooseLanguage();
        if (UILanguage::instance()->language() != 0)
            translateMenu();
        registerCommandTexts();
        vask::SetScriptLanguageCode(UILanguage::instance()->code().toStdString());
        installQtTranslator();
    });
    // currentCanvas() uses this pointer without a null check, so it must be set before anything
    // asks for the canvas, resizeEvent included.
    central = new WidgetCentral();
    setCentralWidget(central);
    traceStep("openSettingsBrushSize", [this] { openSettingsBrushSize(); });
    traceStep("InitAction", [this] { InitAction(); });
    traceStep("InitToolbar", [this] { InitToolbar(); });
    traceStep("InitWidgets", [this] { InitWidgets(); });
    traceStep("Init etc", [this] {
        InitRecentMenu();
        InitConnection();
    });
    // The panel pointers are handed over by value and are null until InitWidgets has run, so this
    // call cannot move above that step.
    UIHub::instance()->setWidgets(this, widgetNavi, widgetLayer, widgetBrush, widgetBrushControl, widgetBrushPreview,
                                  widgetBrushSize, widgetColor, widgetColorHistory, widgetPalette, central,
                                  widgetReference);
    // Defaults go in before openSettings; applied afterwards they could overwrite values just
    // restored from the user's settings.
    applyEngineStartValues();
    traceStep("SetCurrentBrush", [this] {
        if (widgetBrush != nullptr)
            widgetBrush->list->activateBrush();
    });
    traceStep("openSettings", [this] { openSettings(); });
    traceStep("openSettingsBrush", [this] { openSettingsBrush(); });
    traceStep("openSettingsBrushGroup", [this] { openSettingsBrushGroup(); });
    traceStep("openSettingsColorPalette", [this] { openSettingsColorPalette(); });
    traceStep("openSettingsColorHistory", [this] { openSettingsColorHistory(); });
    traceStep("Shortcut", [this] { reloadShortcuts(); });
    traceStep("Grads", [this] { loadGradients(); });
    syncGapControls();
    updateSnapButton();
    initSymmetryPresets();
    loadCurveRulerIcons();
    setAttribute(Qt::WA_InputMethodEnabled, false);
    AppContext::instance()->initColorProfiles();
    vask::TraceEnd();
}

MainWindow::~MainWindow()
{
    delete ui;
    // Closing normally releases the stores first; a window that was never
    // closed must not leak them.
    delete settings;
    delete languageSettings;
    // Only the registered window clears the registration, so destroying another instance leaves
    // the current one reachable.
    if (g_mainWindow == this) {
        g_mainWindow = nullptr;
        setWindowHost(nullptr);
    }
}

void MainWindow::checkAbortMarker()
{
    const vask::WString marker = vask::FromQString(abortMarkerPath);
    // Tested before the CreateAbort step below, which writes this same file; after that step the
    // test could no longer tell a leftover marker from a new one.
    const bool markerLeft = vask::FileExists(marker);
    startupLogActive = isFirstInstance() && markerLeft;
    if (startupLogActive)
        writeStartupLogHeader();
    traceStep("HelpConfig", [this, markerLeft] {
        if (markerLeft)
            // Shown without a box: the start goes on whether it opens or not.
            traceStep("HelpConfig Open", [] { tryOpenFolderInBrowser(AppContext::instance()->m_dataFolder); });
    });
    traceLine(QString());
    traceStep("CreateAbort", [&marker] {
        vask::CFile file;
        if (!file.OpenWrite(marker))
            traceLine(QStringLiteral("CreateAbort Failed"));
    });
    traceLine(QString());
}

void MainWindow::writeStartupLogHeader()
{
    const QString now = QDateTime::currentDateTime().toString(Qt::TextDate);
    vask::OpenTraceLog(vask::FromQString(startupLogPath));
    traceLine(QStringLiteral("Startup Log: ") + now);
    traceLine(QString());
    // The lower bound keeps the logged count at 1 or more even if Qt reports no usable number.
    traceLine(QStringLiteral("CPU Threads: ") + QString::number(std::max(1, QThread::idealThreadCount())));
    traceLine(QStringLiteral("OS: ") + QLatin1String(kProcessBits));
    uint64_t total = 0;
    uint64_t available = 0;
    if (systemMemoryMiB(total, available)) {
        traceLine(QStringLiteral("TotalPhys: ") + QString::number(total) + QStringLiteral(" MB"));
        traceLine(QStringLiteral("AvailPhys: ") + QString::number(available) + QStringLiteral(" MB"));
    }
    traceLine(QString());
}

void MainWindow::chooseLanguage()
{
    languageIndex = 0;
    const QLocale locale;
    languageSettings = vask::NewSettings(languageIniPath);
    const QVariant stored = languageSettings->value(QStringLiteral("language/index"));
    // A missing key leaves 0, the automatic choice; stored text that is not a number also becomes
    // 0 through toInt.
    if (!stored.isNull())
        languageIndex = stored.toInt();
    chooseUILanguage(languageIndex, locale);
}

void MainWindow::installQtTranslator()
{
    auto* translator = new QTranslator(this);
    const bool loaded = translator->load(UILanguage::instance()->locale(), QStringLiteral("qt"), QStringLiteral("_"),
                                         QLibraryInfo::location(QLibraryInfo::TranslationsPath), QString());
    // installTranslator takes no ownership: the window stays the parent and must outlive the use
    // of the texts. A translator that failed to load is deleted at once instead of staying until
    // the window goes.
    if (loaded)
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

void MainWindow::applyEngineStartValues()
{
    vask::CMangaEngine* engine = vask::GetMangaEngine();
    // The defaults come first because the scaling works on the settings they fill; in the other
    // order they could replace the scaled sizes.
    engine->ApplyStartupDefaults();
    scaleEngineStartSizes(*engine->GetSettings());
}

WidgetCanvas* MainWindow::currentCanvas() const
{
    QMdiSubWindow* subWindow = central->mdiArea()->currentSubWindow();
    if (subWindow == nullptr)
        return nullptr;
    return dynamic_cast<WidgetCanvas*>(subWindow->widget());
}

void MainWindow::setStatusText(const QString& text)
{
    AppContext::instance()->setStatusText(text);
}

void MainWindow::debugLogLines(const std::vector<std::u16string>& lines)
{
    for (const std::u16string& line : lines)
        debugLog(QString::fromStdU16String(line));
}

void MainWindow::benchLogLines(const std::vector<std::u16string>& lines)
{
    for (const std::u16string& line : lines)
        benchLog(QString::fromStdU16String(line));
}

bool MainWindow::event(QEvent* e)
{
    bool refreshMenus = false;
    bool swallow = false;
    // Called for every event, not just key events. A swallowed event returns below before any menu
    // refresh and never reaches QMainWindow.
    AppContext::instance()->handleKeyEvent(refreshMenus, swallow, e);
    if (swallow)
        return true;
    if (refreshMenus)
        updateAllMenus();
    if (e->type() == QEvent::LayoutRequest && windowState != nullptr)
        queueInitialWindowState();
    return QMainWindow::event(e);
}

void MainWindow::queueInitialWindowState()
{
    if (m_initialStateQueued)
        return;
    // Set before the stored-state test, so later layout requests return at once. When a state is
    // already stored, nothing is saved or restored here.
    m_initialStateQueued = true;
    if (windowState->hasInitialState())
        return;
    // The zero timer runs once control is back in the event loop, after the current layout
    // request. The order inside matters: the arranged layout is what gets saved, and restore comes
    // after it. With this as context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this] {
        arrangeFirstLayout();
        windowState->saveInitialState();
        windowState->restore();
    });
}

void MainWindow::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    // The new height decides: 799 gives small icons, 800 does not.
    setSmallIcon(e->size().height() < kSmallIconHeight);
    WidgetCanvas* canvas = currentCanvas();
    if (canvas != nullptr && canvas->mangaCanvas()->IsTransforming())
        resizedDuringTransform = true;
}

void MainWindow::comeToFront()
{
    // Clears only the minimised bit, so a window that was maximised comes back maximised. The
    // QWidget:: qualifier is needed because the member windowState hides the function of that
    // name.
    if (isMinimized())
        setWindowState(QWidget::windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

// Also run from event(), not just for a menu about to open: a disabled QAction ignores its
// shortcut, so stale states would block or admit the wrong commands.
void MainWindow::updateAllMenus()
{
    updateFileMenu();
    updateEditMenu();
    updateLayerMenu();
    updateFilterMenu();
    updateSelectMenu();
    updateSnapMenu();
    updateColorMenu();
    updateBrushMenu();
    updateToolMenu();
    updateViewMenu();
    updateAnimeMenu();
    updateWindowMenu();
    updateHelpMenu();
}
