// The Window menu: the dock panels' and the status bar's switches, hiding all
// panels and bringing them back, resetting the layout, the window style, and
// the panel visibility the settings keep.
#include "app/main_window.h"

#include "_manga/engine/manga_engine.h"
#include "_manga/pixel/global_options.h"
#include "_manga/core/timing.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/layer/manga_settings.h"
#include "host/debug_log.h"
#include "app/ui_main_window.h"
#include "host/update_flags.h"
#include "net/http.h"
#include "net/web_client.h"
#include "platform/window_frame.h"
#include "canvas_window/widget_central.h"
#include "controls/contrast_style.h"
#include "controls/ui_icon_manager.h"
#include "controls/window_state_manager.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDockWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QNetworkReply>
#include <QPalette>
#include <QSettings>
#include <QStatusBar>
#include <QStyleFactory>

namespace {

// A null widget is skipped, so a menu handler does nothing when its panel has not been created.
// isVisible() is also false for a widget whose parent is hidden; such a widget gets
// setVisible(true) and appears together with its parent.
void toggleVisible(QWidget* widget)
{
    if (widget != nullptr)
        widget->setVisible(!widget->isVisible());
}

// Opaque ARGB greys, 56 and 112 in each channel. setDarkStyle hands one of them to the engine as
// the colour outside the page, and onWindowStyle paints the empty workspace with the dark one, so
// both areas match in the dark style.
const uint32_t kCanvasSurroundDark = 0xFF383838u;
const uint32_t kCanvasSurroundLight = 0xFF707070u;

} // namespace

void MainWindow::onWindowColor()
{
    toggleVisible(dockColor);
}

void MainWindow::onWindowColorHistory()
{
    toggleVisible(dockColorHistory);
}

void MainWindow::onWindowPalette()
{
    toggleVisible(dockPalette);
}

void MainWindow::onWindowBrushPreview()
{
    toggleVisible(dockBrushPreview);
}

void MainWindow::onWindowBrushControl()
{
    toggleVisible(dockBrushControl);
}

void MainWindow::onWindowBrush()
{
    toggleVisible(dockBrush);
}

void MainWindow::onWindowNavigator()
{
    toggleVisible(dockNavi);
}

void MainWindow::onWindowLayer()
{
    toggleVisible(dockLayer);
}

void MainWindow::onWindowReference()
{
    toggleVisible(dockReference);
}

void MainWindow::onWindowBrushSize()
{
    toggleVisible(dockBrushSize);
}

void MainWindow::onWindowStatus()
{
    // QMainWindow creates the status bar on the first call to statusBar(), so there is always a
    // widget to toggle here.
    toggleVisible(statusBar());
}

// The hold keeps each panel's closed flag as the user left it, so that the
// settings written at close describe the user's panels, not the hidden state.
void MainWindow::onWindowShowHide()
{
    // Leaves before the wait cursor and the hold begin; past this point every path has to reach
    // the calls that end them.
    if (isMenuForbidden())
        return;
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    setPanelsHold(true);
    if (panelsHidden) {
        // Puts positions and sizes back as well as visibility, so dock changes made while the
        // panels were hidden are overwritten. The version number 0 must equal the one given to
        // saveState, or Qt refuses the state and changes nothing.
        restoreState(panelsState, 0);
    } else {
        // Taken before the first hide(); a later snapshot would record the panels as hidden, and
        // the next call could not bring them back.
        panelsState = saveState(0);
        const std::array<QDockWidget*, kPanelCount> docks = panelDocks();
        // The index i addresses both isPanelHidden and panelDocks, so the two must number the
        // panels in the same order. Panels already marked hidden are passed over, as are null
        // entries.
        for (int i = 0; i < kPanelCount; ++i) {
            if (!isPanelHidden(i) && docks[static_cast<size_t>(i)] != nullptr)
                docks[static_cast<size_t>(i)]->hide();
        }
    }
    setPanelsHold(false);
    panelsHidden = !panelsHidden;
    vask::EndWaitCursor(cursor);
}

void MainWindow::onWindowInitialize()
{
    // Closing the box with Escape counts as Cancel, so the layout is reset on an explicit Ok and
    // otherwise left alone.
    const QMessageBox::StandardButton answer =
        QMessageBox::question(this, QString(), toolText(62), QMessageBox::Ok | QMessageBox::Cancel,
                              QMessageBox::NoButton);
    if (answer == QMessageBox::Ok)
        initializeWindowLayout();
}

void MainWindow::initializeWindowLayout()
{
    // Shows the docks first, so that the initial state restored next has the last word on them.
    // Without a state manager they simply all stay visible.
    setAllDocksVisible(true);
    if (windowState != nullptr)
        windowState->restoreInitialState();
    showMaximized();
    statusBar()->show();
    setBrushTool();
}

void MainWindow::setDarkStyle(bool dark)
{
    vask::SetDarkTheme(dark);
    vask::GetMangaEngine()->GetSettings()->m_outsideColor = dark ? kCanvasSurroundDark : kCanvasSurroundLight;
}

bool MainWindow::isDarkStyle() const
{
    return vask::IsDarkTheme();
}

namespace {

// Light text on dark grey, blue selections.
QPalette darkPalette()
{
    const QColor window(53, 53, 53);
    const QColor base(42, 42, 42);
    const QColor accent(42, 130, 218);
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::ToolTipText, Qt::white);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Link, accent);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, Qt::black);
    // setColor without a group writes the active, inactive and disabled colours alike, so the grey
    // for disabled text has to come after the white set above, which would otherwise replace it.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, Qt::gray);
    return palette;
}

// The style's own palette with greyed text that stays readable: 3:1 at
// least on its panels and fields, well below its plain text.
QPalette lightPalette()
{
    // Reads the application's current style, so the new style must be installed before this is
    // called.
    QPalette palette = QApplication::style()->standardPalette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    return palette;
}

} // namespace

void MainWindow::buildStyleMenu()
{
    auto* menu = new QMenu(QStringLiteral("Style"), this);
    menu->setObjectName(QStringLiteral("menu_Style"));
    // An action group is exclusive by default: checking one style unchecks the one before. Its
    // single triggered signal serves all the entries.
    auto* group = new QActionGroup(menu);
    const QStringList names =
        QStringList{QStringLiteral("Default")} + QStyleFactory::keys() + QStringList{QStringLiteral("Fusion dark")};
    for (const QString& name : names) {
        QAction* action = menu->addAction(name);
        // onWindowStyle reads the name from this data, not from the text shown, so the text may
        // change without affecting which style is chosen or stored.
        action->setData(name);
        action->setCheckable(true);
        group->addAction(action);
    }
    connect(group, &QActionGroup::triggered, this, &MainWindow::onWindowStyle);
    ui->menu_Window->insertMenu(ui->action_WindowInitialize, menu);
}

void MainWindow::onWindowStyle(QAction* action)
{
    const QString name = action->data().toString();
    // The match is case-sensitive and covers any style name containing "dark", not just the added
    // "Fusion dark" entry.
    const bool dark = name.contains(QLatin1String("dark"));
    setDarkStyle(dark);
    QString iconSuffix;
    if (name != QLatin1String("Default")) {
        // "Fusion dark": the Fusion style under the dark palette.
        QApplication::setStyle(new ContrastStyle(QStyleFactory::create(name.section(QLatin1String(" dark"), 0, 0))));
        // Icons get the whole name in lower case: "Fusion dark" asks for "fusion dark", although
        // the style created above is plain "Fusion". A name without " dark" passes through
        // section() unchanged.
        iconSuffix = name.toLower();
    } else {
        QApplication::setStyle(new ContrastStyle(nullptr));
    }
    // Has to follow setStyle, because lightPalette takes its colours from the style now in place.
    QApplication::setPalette(dark ? darkPalette() : lightPalette());
    // The empty workspace: the colour around the page in the dark style,
    // the area's own grey in the light one.
    central->mdiArea()->setBackground(dark ? QBrush(QColor(QRgb(kCanvasSurroundDark))) : QBrush(Qt::gray));
    // Without a settings object the style still applies, but the choice is not stored.
    if (settings != nullptr)
        settings->setValue(QStringLiteral("main/style"), name);
    if (UIIconManager* icons = UIIconManager::instance())
        icons->updateIcons(iconSuffix);
    mangaUpdate(0);
    mangaUpdate(UpdateFlags::BRUSHCONTROLFIXED);
    vask::SetWindowFrameDark(this, dark);
}

void MainWindow::initNetwork()
{
    // Runs on every request, even when Http::init then returns false and the rest is skipped.
    endFloating(true);
    const int64_t start = vask::GetTimeMs();
    if (!Http::init(this))
        return;
    // Connected only after Http::init returns true. Each further connection would make
    // replyFinished run once more for the same reply.
    connect(Http::manager(), &QNetworkAccessManager::finished, this, &MainWindow::replyFinished);
    debugLog(QString::number(vask::GetTimeMs() - start) + QStringLiteral(" ms [Http::Init]"));
}

void MainWindow::replyFinished(QNetworkReply* reply)
{
    VornelNet::onReplyFinished(reply);
}

void MainWindow::requestPixivPost()
{
    // The network is set up before the request is made; the other request and download methods
    // below keep the same order.
    initNetwork();
    VornelNet::pixivSketchPost();
}

void MainWindow::requestPixivToken()
{
    initNetwork();
    VornelNet::pixivSketchToken();
}

void MainWindow::downloadBrush(int item)
{
    initNetwork();
    VornelNet::brushDownload(item);
}

void MainWindow::downloadTemplate(int item)
{
    initNetwork();
    VornelNet::templateDownload(item);
}
