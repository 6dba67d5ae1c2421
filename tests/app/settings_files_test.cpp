// test-program: own (makes its own Qt application object, one per process)
// The settings folder at start and after a close: its folders, the main
// settings and language stores, the brush, size, palette and colour-history
// files, read at start and written back by the close.
#include "_manga/core/safe_save.h"
#include "_manga/core/settings_ini.h"
#include "_manga/image/qt_bridge.h"
#include "app/main_window.h"
#include "controls/window_state_manager.h"
#include "host/app_context.h"
#include "panels/widget_brush.h"
#include "panels/widget_color_history.h"
#include "panels/widget_palette.h"
#include "controls/unsaved_files.h"
#include "text/text_tables.h"

#include "tests/app/built_in_brushes.h"
#include "tests/support/answer_modal.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/offscreen_screen.h"
#include "tests/support/scoped_env.h"
#include "tests/support/window_test_main.h"

#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

QString dataPath(const char* name)
{
    return AppContext::instance()->m_dataFolder + QLatin1String(name);
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Qt keeps the keys no write took for the next store opened on the file,
// which writes them as it opens: with room again this one does (0), and no
// later start finds them in place of what its own files hold.
int writeKeptKeys(const char* name)
{
    const std::unique_ptr<QSettings> store(vask::NewSettings(dataPath(name)));
    return vask::SyncSettingsFile(*store);
}

void writeText(const char* name, const std::string& text)
{
    QFile file(dataPath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.data(), static_cast<qint64>(text.size()));
}

class SettingsFilesTest : public ::testing::Test
{
protected:
    // Every test starts on an empty settings folder.
    SettingsFilesTest()
    {
        const QString folder = AppContext::instance()->m_dataFolder;
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }

    // A main window as a new process makes it: the recent lists empty, no
    // crash marker left (the finished start of the last one removed it).
    std::unique_ptr<MainWindow> Start()
    {
        AppContext* context = AppContext::instance();
        context->m_recentFiles.clear();
        context->m_recentFolders.clear();
        context->m_closing = false;
        QFile::remove(dataPath("_Abort.dat"));
        return std::unique_ptr<MainWindow>(new MainWindow);
    }

    static void Close(MainWindow& window) { EXPECT_TRUE(window.close()); }

    static std::unique_ptr<QSettings> Config()
    {
        return std::unique_ptr<QSettings>(new QSettings(dataPath("Config.ini"), QSettings::IniFormat));
    }
};

TEST_F(SettingsFilesTest, AFirstStartMakesTheFoldersAndTheCloseWritesEveryFile)
{
    std::unique_ptr<MainWindow> window = Start();
    for (const char* folder : {"brush_bitmap", "brush_path", "brush_script", "brush_texture", "new_template",
                               "timelapse", "_backup_settings", "autosave", "autosave_backup", "autosave_history"})
        EXPECT_TRUE(QDir(dataPath(folder)).exists()) << folder;
    EXPECT_FALSE(QDir(dataPath("debug")).exists());
    EXPECT_EQ(window->debugFolder, dataPath("debug/"));
    EXPECT_TRUE(QSettings(dataPath("Initialize.ini"), QSettings::IniFormat).contains(QStringLiteral("main/version")));
    EXPECT_TRUE(window->isPanelHidden(1)) << "the colour history starts closed";
    EXPECT_FALSE(window->isPanelHidden(0));
    EXPECT_EQ(window->brushSizes.size(), 28u);
    EXPECT_EQ(window->widgetPalette->m_list->m_palettes[0].size(), 110u);
    EXPECT_EQ(window->widgetBrush->list->m_brushes.size(), builtInBrushCount()) << "the built-in set";
    EXPECT_FALSE(window->gradientList().empty());
    const QString uuid = window->installationId;
    window->languageIndex = 3;
    Close(*window);

    for (const char* legacy : {"Brush.ini", "BrushGroup.ini", "Eraser.ini", "EraserGroup.ini", "Palette2.ini"})
        EXPECT_FALSE(QFile::exists(dataPath(legacy))) << legacy;
    for (const char* written : {"BrushNew.xml", "EraserNew.xml", "BrushSize.ini", "Palette.ini", "ColorHistory.ini",
                                "grad.xml", "Language.ini"})
        EXPECT_TRUE(QFile::exists(dataPath(written))) << written;
    EXPECT_FALSE(QFile::exists(dataPath("BrushNewTmp.xml")));
    std::unique_ptr<QSettings> config = Config();
    EXPECT_EQ(config->value(QStringLiteral("uuid")).toString(), uuid);
    EXPECT_EQ(uuid.size(), 38);
    EXPECT_TRUE(uuid.startsWith(QLatin1Char('{')) && uuid.endsWith(QLatin1Char('}')));
    EXPECT_FALSE(config->value(QStringLiteral("colorHistory/visible")).toBool());
    EXPECT_TRUE(config->value(QStringLiteral("color/visible")).toBool());
    EXPECT_TRUE(config->contains(QStringLiteral("main/geometry2")));
    EXPECT_TRUE(config->contains(QStringLiteral("statusBar/visible")));
    EXPECT_FALSE(config->contains(QStringLiteral("language/index")));
    EXPECT_EQ(QSettings(dataPath("Language.ini"), QSettings::IniFormat).value(QStringLiteral("language/index")),
              QVariant(QStringLiteral("3")));
}

TEST_F(SettingsFilesTest, TheInstallationIdentifierStaysUntilItsKeyIsRemoved)
{
    std::unique_ptr<MainWindow> window = Start();
    const QString first = window->installationId;
    Close(*window);
    window = Start();
    EXPECT_EQ(window->installationId, first);
    Close(*window);
    Config()->remove(QStringLiteral("uuid"));
    window = Start();
    EXPECT_NE(window->installationId, first);
    EXPECT_EQ(window->installationId.size(), 38);
    Close(*window);
    // An empty key is made anew too: every web request sends it.
    Config()->setValue(QStringLiteral("uuid"), QString());
    window = Start();
    EXPECT_EQ(window->installationId.size(), 38);
}

TEST_F(SettingsFilesTest, RecentFilesCloseTheirGapsAndLeaveNoStaleKeys)
{
    {
        std::unique_ptr<QSettings> config = Config();
        config->setValue(QStringLiteral("mru/file0"), QStringLiteral("/a.png"));
        config->setValue(QStringLiteral("mru/file2"), QStringLiteral("/b.png"));
        config->setValue(QStringLiteral("mru/file5"), QStringLiteral("/c.png"));
    }
    std::unique_ptr<MainWindow> window = Start();
    EXPECT_EQ(AppContext::instance()->m_recentFiles,
              (std::vector<QString>{QStringLiteral("/a.png"), QStringLiteral("/b.png"), QStringLiteral("/c.png")}));
    Close(*window);
    std::unique_ptr<QSettings> config = Config();
    config->beginGroup(QStringLiteral("mru"));
    EXPECT_EQ(config->childKeys(),
              (QStringList{QStringLiteral("file0"), QStringLiteral("file1"), QStringLiteral("file2")}));
    EXPECT_EQ(config->value(QStringLiteral("file2")).toString(), QStringLiteral("/c.png"));
}

TEST_F(SettingsFilesTest, AMinimisedCloseKeepsTheLayoutAndVisibilityKeysOfThePreviousRun)
{
    {
        std::unique_ptr<QSettings> config = Config();
        config->setValue(QStringLiteral("main/geometry2"), QByteArray("old geometry"));
        config->setValue(QStringLiteral("main/windowState2"), QByteArray("old state"));
        config->setValue(QStringLiteral("main/style"), QStringLiteral("Dark"));
        config->setValue(QStringLiteral("navi/visible"), false);
        config->setValue(QStringLiteral("statusBar/visible"), false);
    }
    std::unique_ptr<MainWindow> window = Start();
    window->setWindowState(Qt::WindowMinimized);
    window->tabletApi = 2;
    Close(*window);
    std::unique_ptr<QSettings> config = Config();
    EXPECT_EQ(config->value(QStringLiteral("main/geometry2")).toByteArray(), QByteArray("old geometry"));
    EXPECT_EQ(config->value(QStringLiteral("main/windowState2")).toByteArray(), QByteArray("old state"));
    EXPECT_EQ(config->value(QStringLiteral("main/style")).toString(), QStringLiteral("Dark"));
    EXPECT_FALSE(config->value(QStringLiteral("navi/visible")).toBool());
    EXPECT_FALSE(config->value(QStringLiteral("statusBar/visible")).toBool());
    EXPECT_FALSE(config->contains(QStringLiteral("color/visible")));
    EXPECT_EQ(config->value(QStringLiteral("env/tabletAPI3")).toInt(), 2) << "every other key is written";
}

TEST_F(SettingsFilesTest, ListsReadAtStartComeBackFromTheClose)
{
    writeText("BrushSize.ini", "[0]\nsize=1\n[1]\nsize=2\n[2]\nsize=3\n[3]\nsize=4\n[4]\nsize=5.5\n[6]\nsize=8\n");
    writeText("Palette3.ini", "[0]\nname=Sky\nr=300\ng=200\nb=255\n[1]\nname=Sea\nr=0\ng=0\nb=128\n");
    writeText("Palette5.ini", "[0]\nname=Gone\nr=1\ng=2\nb=3\n");
    writeText("ColorHistory.ini", "[0]\nr=10\ng=20\nb=30\n[1]\nr=40\ng=50\nb=60\n");
    std::unique_ptr<MainWindow> window = Start();
    EXPECT_EQ(window->brushSizes, (std::vector<double>{1, 2, 3, 4, 5.5}));
    std::array<std::vector<PaletteEntry>, 16>& palettes = window->widgetPalette->m_list->m_palettes;
    ASSERT_EQ(palettes[2].size(), 2u);
    EXPECT_EQ(palettes[2][0].m_color, 0xFF2CC8FFu);
    EXPECT_EQ(palettes[2][1].m_name, u"Sea");
    EXPECT_EQ(palettes[4].size(), 1u);
    EXPECT_TRUE(palettes[3].empty());
    ASSERT_EQ(window->widgetColorHistory->m_list->m_entries.size(), 2u);
    palettes[4].clear();
    palettes[0].clear();
    Close(*window);

    EXPECT_FALSE(QFile::exists(dataPath("Palette5.ini"))) << "an emptied palette loses its file";
    EXPECT_TRUE(QFile::exists(dataPath("Palette.ini"))) << "the first palette stays as an empty file";
    window = Start();
    EXPECT_EQ(window->brushSizes, (std::vector<double>{1, 2, 3, 4, 5.5}));
    EXPECT_TRUE(window->widgetPalette->m_list->m_palettes[0].empty());
    EXPECT_TRUE(window->widgetPalette->m_list->m_palettes[4].empty());
    const std::vector<PaletteEntry>& sky = window->widgetPalette->m_list->m_palettes[2];
    ASSERT_EQ(sky.size(), 2u);
    EXPECT_EQ(sky[0].m_name, u"Sky");
    EXPECT_EQ(sky[0].m_color, 0xFF2CC8FFu);
    const std::vector<PaletteEntry>& history = window->widgetColorHistory->m_list->m_entries;
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[1].m_color, 0xFF28323Cu);
}

// A first start whose tip folder cannot be made (a file in its place) names
// that folder once, with the reason, for the default brushes it could not
// take, and starts with the brushes it could.
TEST_F(SettingsFilesTest, AFirstStartNamesOnceATipFolderTheDefaultBrushesCouldNotGoInto)
{
    writeText("brush_bitmap", "");
    std::unique_ptr<MainWindow> window = Start();
    MessageBoxesAnswered boxes;
    window->widgetBrush->list->warnRefusedCopies();
    window->widgetBrush->list->warnRefusedCopies();
    ASSERT_EQ(boxes.m_texts.size(), 1);
    const QString line = dataPath("brush_bitmap/") + QStringLiteral(" (") +
                         QString::fromLocal8Bit(std::strerror(ENOTDIR)) + QLatin1Char(')');
    EXPECT_EQ(boxes.m_texts[0].count(dataPath("brush_bitmap/")), 1) << boxes.m_texts[0].toStdString();
    EXPECT_TRUE(boxes.m_texts[0].contains(line)) << boxes.m_texts[0].toStdString();
    EXPECT_FALSE(window->widgetBrush->list->m_brushes.empty());
    Close(*window);
}

// List files that could not be read at start are neither removed nor
// written over by the close.
// Without a temporary folder the settings read whole and the close writes
// their changes, naming nothing.
TEST_F(SettingsFilesTest, SettingsNeedNoTemporaryFolder)
{
    writeText("BrushSize.ini", "[0]\nsize=7\n[1]\nsize=11\n");
    writeText("Palette5.ini", "[0]\nname=Kept\nr=1\ng=2\nb=3\n");
    writeText("Config.ini", "[main]\nadjustIconSize=true\n");
    // A file in place of the temporary folder: nothing can be made there.
    const vask::CScopedEnv noTemporaryFolder("TMPDIR", QFile::encodeName(dataPath("Palette5.ini")).toStdString());
    std::unique_ptr<MainWindow> window = Start();
    EXPECT_EQ(window->brushSizes, std::vector<double>({7, 11}));
    ASSERT_EQ(window->widgetPalette->m_list->m_palettes[4].size(), 1u);
    EXPECT_TRUE(window->adjustIconSize);
    window->brushSizes = {8, 12, 30};
    {
        MessageBoxesAnswered boxes;
        window->warnUnreadSettings();
        Close(*window);
        EXPECT_TRUE(boxes.m_texts.isEmpty()) << boxes.m_texts.join(QLatin1Char('|')).toStdString();
    }
    window = Start();
    EXPECT_EQ(window->brushSizes, std::vector<double>({8, 12, 30}));
    EXPECT_EQ(window->widgetPalette->m_list->m_palettes[4].size(), 1u);
}

// Settings files that cannot be read at start are named with the reason;
// the lists are kept as they are and named again at the close, while the
// main store, readable by then, takes the session's changes over what it
// holds.
TEST_F(SettingsFilesTest, SettingsUnreadAtStartAreNamedAndKept)
{
    writeText("BrushSize.ini", "[0]\nsize=7\n[1]\nsize=9\n");
    writeText("Palette5.ini", "[0]\nname=Unread\nr=1\ng=2\nb=3\n");
    writeText("Config.ini", "[main]\nadjustIconSize=true\n[other]\nkept=5\n");
    const QByteArray sizes = bytesOf(dataPath("BrushSize.ini"));
    const QByteArray palette = bytesOf(dataPath("Palette5.ini"));
    std::unique_ptr<MainWindow> window;
    {
        // Not even the copy in memory that the reader reads can be made.
        const vask::CFileSizeLimit limit(1);
        ASSERT_TRUE(limit.IsSet());
        window = Start();
    }
    EXPECT_TRUE(window->widgetPalette->m_list->m_palettes[4].empty());
    EXPECT_FALSE(window->adjustIconSize);
    const QString reason = QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(EFBIG)) + QLatin1Char(')');
    {
        MessageBoxesAnswered boxes;
        window->warnUnreadSettings();
        ASSERT_EQ(boxes.m_texts.size(), 1);
        EXPECT_TRUE(boxes.m_texts[0].startsWith(textFile(37) + QStringLiteral("\n\n"))) << boxes.m_texts[0].toStdString();
        for (const char* name : {"BrushSize.ini", "Palette5.ini", "Config.ini"})
            EXPECT_TRUE(boxes.m_texts[0].contains(dataPath(name) + reason)) << name << boxes.m_texts[0].toStdString();
    }
    window->brushSizes = {42};
    window->settings->setValue(QStringLiteral("main/adjustIconSize"), false);
    {
        MessageBoxesAnswered boxes;
        Close(*window);
        ASSERT_EQ(boxes.m_texts.size(), 1);
        for (const char* name : {"BrushSize.ini", "Palette5.ini"})
            EXPECT_TRUE(boxes.m_texts[0].contains(dataPath(name) + reason)) << name << boxes.m_texts[0].toStdString();
        EXPECT_FALSE(boxes.m_texts[0].contains(dataPath("Config.ini"))) << boxes.m_texts[0].toStdString();
    }
    EXPECT_EQ(bytesOf(dataPath("BrushSize.ini")), sizes);
    EXPECT_EQ(bytesOf(dataPath("Palette5.ini")), palette);
    const std::unique_ptr<QSettings> config = Config();
    EXPECT_EQ(config->value(QStringLiteral("other/kept")).toInt(), 5);
    EXPECT_FALSE(config->value(QStringLiteral("main/adjustIconSize")).toBool());
}

TEST_F(SettingsFilesTest, PaletteImportReplacesOnlyTheCurrentSlotAndSlotsOutsideTheRangeAreIgnored)
{
    std::unique_ptr<MainWindow> window = Start();
    writeText("import.qjp", "[0]\nname=One\nr=1\ng=2\nb=3\n");
    std::array<std::vector<PaletteEntry>, 16>& palettes = window->widgetPalette->m_list->m_palettes;
    window->loadPaletteIni(dataPath("import.qjp"), 7);
    ASSERT_EQ(palettes[7].size(), 1u);
    EXPECT_EQ(palettes[7][0].m_color, 0xFF010203u);
    EXPECT_EQ(palettes[0].size(), 110u);
    for (int slot : {-1, 16})
        window->loadPaletteIni(dataPath("import.qjp"), slot);
    EXPECT_EQ(palettes[0].size(), 110u);
    window->loadPaletteIni(dataPath("missing.qjp"), 7);
    EXPECT_TRUE(palettes[7].empty());
}

TEST_F(SettingsFilesTest, CorruptListsShowTheBuiltInsAndAreNamedAndKeptBeside)
{
    writeText("BrushNew.xml", "<Root><Brushes><Brush");
    writeText("grad.xml", "<Root><Gradients><Gradient>");
    std::unique_ptr<MainWindow> window = Start();
    EXPECT_EQ(window->widgetBrush->list->m_brushes.size(), builtInBrushCount());
    EXPECT_FALSE(window->gradientList().empty());
    const struct {
        const char* file;
        const char* aside;
        QByteArray bytes;
    } lists[] = {{"BrushNew.xml", "BrushNew_2.xml", "<Root><Brushes><Brush"},
                 {"grad.xml", "grad.xml.unreadable", "<Root><Gradients><Gradient>"}};
    {
        MessageBoxesAnswered boxes;
        window->warnUnreadSettings();
        ASSERT_EQ(boxes.m_texts.size(), 1);
        EXPECT_TRUE(boxes.m_texts[0].startsWith(textFile(37) + QStringLiteral("\n\n"))) << boxes.m_texts[0].toStdString();
        for (const auto& list : lists)
            EXPECT_TRUE(boxes.m_texts[0].contains(dataPath(list.file) + QStringLiteral(" -> ") + dataPath(list.aside)))
                << list.file << boxes.m_texts[0].toStdString();
    }
    Close(*window);
    for (const auto& list : lists)
        EXPECT_EQ(bytesOf(dataPath(list.aside)), list.bytes) << list.file;
}

// The settings folder refuses new files while this lives: read-only, or a
// file in its place.
class CRefusingDataFolder
{
public:
    explicit CRefusingDataFolder(bool fileInPlace) : m_fileInPlace(fileInPlace)
    {
        if (fileInPlace) {
            QDir(folder()).removeRecursively();
            QFile(QDir::cleanPath(folder())).open(QIODevice::WriteOnly);
        } else {
            QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
    }
    ~CRefusingDataFolder()
    {
        if (m_fileInPlace) {
            QFile::remove(QDir::cleanPath(folder()));
            QDir().mkpath(folder());
        } else {
            QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
    }

    static QString folder() { return AppContext::instance()->m_dataFolder; }

private:
    bool m_fileInPlace;
};

class RefusingSettingsFolderTest : public SettingsFilesTest
{
protected:
    // A start on a settings folder that takes no new files names it once,
    // with the reason, in the start's warning; the close after the folder
    // is back writes as ever.
    void ExpectNamedAtStart(bool fileInPlace, int error)
    {
        std::unique_ptr<MainWindow> window;
        {
            const CRefusingDataFolder refusing(fileInPlace);
            window = Start();
            MessageBoxesAnswered boxes;
            window->warnUnreadSettings();
            ASSERT_EQ(boxes.m_texts.size(), 1);
            const QString folder = CRefusingDataFolder::folder();
            const QString named = folder + QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(error)) + ')';
            EXPECT_EQ(boxes.m_texts[0].count(folder + QStringLiteral(" (")), 1) << boxes.m_texts[0].toStdString();
            EXPECT_TRUE(boxes.m_texts[0].contains(named)) << boxes.m_texts[0].toStdString();
        }
        MessageBoxesAnswered boxes;
        Close(*window);
    }
};

TEST_F(RefusingSettingsFolderTest, AReadOnlyFolder)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions refuse root nothing";
    ExpectNamedAtStart(false, EACCES);
}

TEST_F(RefusingSettingsFolderTest, AFileInPlaceOfTheFolder)
{
    ExpectNamedAtStart(true, ENOTDIR);
}

// A brush list that can neither be read nor renamed aside (a folder in its
// place) leaves no other name claimed beside it, however often the program
// starts; the built-in brushes come up and the close names the list.
TEST_F(SettingsFilesTest, AListThatCannotBeRenamedAsideClaimsNoName)
{
    ASSERT_TRUE(QDir().mkpath(dataPath("BrushNew.xml") + QStringLiteral("/x")));
    for (int start = 0; start < 2; ++start) {
        std::unique_ptr<MainWindow> window = Start();
        EXPECT_EQ(window->widgetBrush->list->m_brushes.size(), builtInBrushCount());
        MessageBoxesAnswered boxes;
        Close(*window);
        ASSERT_EQ(boxes.m_texts.size(), 1);
        EXPECT_TRUE(boxes.m_texts[0].contains(dataPath("BrushNew.xml"))) << boxes.m_texts[0].toStdString();
    }
    EXPECT_EQ(QDir(AppContext::instance()->m_dataFolder).entryList({QStringLiteral("BrushNew*")}),
              QStringList({"BrushNew.xml", "BrushNewTmp.xml"}));
    ASSERT_TRUE(QDir(dataPath("BrushNew.xml")).removeRecursively());
}

// Every shown dock: its area and its geometry in the window.
std::map<std::string, std::string> dockLayout(MainWindow& window)
{
    std::map<std::string, std::string> layout;
    for (QDockWidget* dock : window.panelDocks()) {
        const QRect box = dock->geometry();
        if (dock->isVisible())
            layout[dock->objectName().toStdString()] =
                QStringLiteral("area %1 at %2,%3 %4x%5")
                    .arg(window.dockWidgetArea(dock))
                    .arg(box.x())
                    .arg(box.y())
                    .arg(box.width())
                    .arg(box.height())
                    .toStdString();
    }
    return layout;
}

// Shown, its user's layout applied and settled.
void showRestored(MainWindow& window)
{
    QSignalSpy restored(window.windowState, &WindowStateManager::restoreFinished);
    window.show();
    if (restored.isEmpty())
        ASSERT_TRUE(restored.wait(30000)) << "the window state was never restored";
    QCoreApplication::processEvents();
}

TEST_F(SettingsFilesTest, PanelSizesAndPlacesComeBackAfterARestart)
{
    // A screen that holds the window: a restored window is kept inside its screen.
    setOffscreenScreenSize(QSize(1920, 1080));
    std::unique_ptr<MainWindow> window = Start();
    showRestored(*window);
    window->showNormal();
    window->setGeometry(40, 30, 1280, 720);
    QCoreApplication::processEvents();
    const std::array<QDockWidget*, MainWindow::kPanelCount> docks = window->panelDocks();
    // The navigator over to the left column, the splitters above the brush
    // list and under the layer panel moved, the left column wider.
    QDockWidget* navigator = docks[6];
    QDockWidget* layers = docks[7];
    QDockWidget* brushes = docks[5];
    window->addDockWidget(Qt::LeftDockWidgetArea, navigator);
    QCoreApplication::processEvents();
    const int brushesHeight = brushes->height();
    const int layersHeight = layers->height();
    const int leftWidth = navigator->width();
    window->resizeDocks({brushes, layers}, {brushesHeight + 30, layersHeight + 60}, Qt::Vertical);
    window->resizeDocks({navigator}, {leftWidth + 40}, Qt::Horizontal);
    QCoreApplication::processEvents();
    ASSERT_GT(brushes->height(), brushesHeight);
    ASSERT_GT(layers->height(), layersHeight);
    ASSERT_GT(navigator->width(), leftWidth);
    const std::map<std::string, std::string> left = dockLayout(*window);
    const QRect geometry = window->geometry();
    Close(*window);
    window.reset();

    window = Start();
    showRestored(*window);
    EXPECT_EQ(window->geometry(), geometry);
    EXPECT_EQ(dockLayout(*window), left);
    setOffscreenScreenSize(QSize(800, 600));
}

bool refuseReplace(const vask::WString&)
{
    return false;
}

TEST_F(SettingsFilesTest, AWritePassFailingAfterItsTemporariesLeavesEveryFileAsItWas)
{
    writeText("Palette5.ini", "[0]\nname=Kept\nr=1\ng=2\nb=3\n");
    std::unique_ptr<MainWindow> window = Start();
    window->widgetPalette->m_list->m_palettes[2].push_back(PaletteEntry());
    Close(*window);
    const char* const files[] = {"BrushNew.xml", "EraserNew.xml", "BrushSize.ini", "Palette.ini",
                                 "Palette5.ini", "ColorHistory.ini", "Palette3.ini"};
    std::map<std::string, QByteArray> before;
    for (const char* name : files)
        before[name] = bytesOf(dataPath(name));

    window = Start();
    window->brushSizes = {42};
    window->widgetPalette->m_list->m_palettes[0].resize(3);
    window->widgetPalette->m_list->m_palettes[4].push_back(PaletteEntry());
    window->widgetColorHistory->m_list->m_entries.resize(9);
    window->widgetBrush->list->m_brushes.assign(2, vask::CBrushInfo());
    vask::SetSaveFaultHook(refuseReplace);
    {
        MessageBoxesAnswered boxes;
        EXPECT_FALSE(window->saveBrushLists());
        EXPECT_EQ(QStringList{unsavedFilesText(
                      {unsavedFile(dataPath("BrushNew.xml"), EIO), unsavedFile(dataPath("EraserNew.xml"), EIO)})},
                  boxes.m_texts);
    }
    {
        MessageBoxesAnswered boxes;
        Close(*window);
        // One warning, the lists named with the other files.
        ASSERT_EQ(boxes.m_texts.size(), 1);
        EXPECT_TRUE(boxes.m_texts[0].startsWith(textFile(32))) << boxes.m_texts[0].toStdString();
        for (const char* name : {"BrushNew.xml", "EraserNew.xml", "BrushSize.ini", "Palette.ini", "Palette5.ini"})
            EXPECT_TRUE(boxes.m_texts[0].contains(dataPath(name))) << name;
    }
    vask::SetSaveFaultHook(nullptr);
    for (const char* name : files)
        EXPECT_EQ(bytesOf(dataPath(name)), before[name]) << name;
}

// A list whose temporary file cannot be copied over it is kept, as is its
// temporary file, and one warning names it, whether the panels saved the
// lists or the close, which names it with the other files it could not
// write; the other list is written.
TEST_F(SettingsFilesTest, AListCopyThatFailsIsNamedInTheSettingsWarning)
{
    struct Case {
        std::vector<const char*> blocked;
        bool atClose;
    } const cases[] = {{{"BrushNew.xml"}, false},
                       {{"EraserNew.xml"}, false},
                       {{"BrushNew.xml", "EraserNew.xml"}, false},
                       {{"EraserNew.xml", "BrushSize.ini"}, true},
                       {{"BrushNew.xml", "EraserNew.xml", "BrushSize.ini"}, true}};
    for (const Case& c : cases) {
        std::unique_ptr<MainWindow> window = Start();
        window->windowState->saveInitialState();
        QStringList blocked;
        TUnsavedFiles named;
        for (const char* name : c.blocked) {
            blocked.append(dataPath(name));
            named.append(unsavedFile(blocked.last(), EISDIR));
            QFile::remove(blocked.last());
            // A folder in the list's place: the copy cannot replace it.
            ASSERT_TRUE(QDir().mkpath(blocked.last() + QStringLiteral("/x")));
        }
        MessageBoxesAnswered boxes;
        if (c.atClose)
            Close(*window);
        else
            EXPECT_TRUE(window->saveBrushLists());
        EXPECT_EQ(QStringList{unsavedFilesText(named)}, boxes.m_texts)
            << c.atClose << ": " << boxes.m_texts.join(QLatin1Char('|')).toStdString();
        for (const char* name : {"BrushNew.xml", "EraserNew.xml"}) {
            const bool isBlocked = blocked.contains(dataPath(name));
            const QString tmp = dataPath(name).replace(QStringLiteral("New.xml"), QStringLiteral("NewTmp.xml"));
            EXPECT_EQ(isBlocked, QFileInfo(dataPath(name)).isDir()) << name;
            EXPECT_EQ(isBlocked, QFile::exists(tmp)) << name << ": the temporary file stays only beside a failed copy";
        }
        for (const QString& path : blocked)
            ASSERT_TRUE(QDir(path).removeRecursively());
    }
}

// An emptied palette whose file cannot be deleted is named at the close,
// and the palettes beside it are written as ever.
TEST_F(SettingsFilesTest, AnEmptiedPaletteWhoseFileCannotBeDeletedIsNamed)
{
    std::unique_ptr<MainWindow> window = Start();
    window->widgetPalette->m_list->m_palettes[2].push_back(PaletteEntry());
    // A folder in the place of the fourth palette's file: it cannot be deleted.
    const QString blocked = dataPath("Palette4.ini");
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/x")));
    MessageBoxesAnswered boxes;
    Close(*window);
    ASSERT_EQ(1, boxes.m_texts.size());
    const QString reason = QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(EISDIR)) + QLatin1Char(')');
    EXPECT_TRUE(boxes.m_texts[0].startsWith(textFile(32) + QStringLiteral("\n\n") + blocked + reason))
        << boxes.m_texts[0].toStdString();
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    EXPECT_TRUE(QFile::exists(dataPath("Palette3.ini")));
    ASSERT_TRUE(QDir(blocked).removeRecursively());
}

TEST_F(SettingsFilesTest, ACloseTheDiskCannotHoldKeepsEveryFileAndSaysWhich)
{
    std::unique_ptr<MainWindow> window = Start();
    Close(*window);
    window = Start();
    const QStringList names = QDir(AppContext::instance()->m_dataFolder).entryList(QDir::Files);
    std::map<QString, QByteArray> before;
    for (const QString& name : names)
        before[name] = bytesOf(dataPath(name.toUtf8().constData()));
    const qint64 oldConfig = before[QStringLiteral("Config.ini")].size();
    ASSERT_GT(oldConfig, 0);

    // Room for more than the old settings, not for the new ones.
    window->settings->setValue(QStringLiteral("main/note"), QString(4096, QLatin1Char('x')));
    MessageBoxesAnswered boxes;
    {
        const vask::CFileSizeLimit limit(static_cast<rlim_t>(oldConfig + 64));
        ASSERT_TRUE(limit.IsSet());
        Close(*window);
    }
    // The first layout is recorded on a timer after the start, small enough to fit.
    for (const QString& name : names)
        if (name != QLatin1String("Initialize.ini"))
            EXPECT_EQ(bytesOf(dataPath(name.toUtf8().constData())), before[name]) << name.toStdString();
    ASSERT_EQ(1, boxes.m_texts.size()) << boxes.m_texts.join(QLatin1Char('|')).toStdString();
    const QString& warning = boxes.m_texts.last();
    EXPECT_TRUE(warning.startsWith(textFile(32) + QStringLiteral("\n\n"))) << warning.toStdString();
    // Each named with the reason its write failed: the file-size cap.
    const QString tooLarge = QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(EFBIG)) + QLatin1Char(')');
    for (const char* name : {"Config.ini", "BrushNew.xml", "EraserNew.xml"})
        EXPECT_TRUE(warning.contains(dataPath(name) + tooLarge)) << name << ": " << warning.toStdString();
    for (const QString& line : warning.split(QLatin1Char('\n')).mid(2))
        EXPECT_TRUE(line.endsWith(tooLarge)) << line.toStdString();
    EXPECT_EQ(writeKeptKeys("Config.ini"), 0);
    EXPECT_EQ(Config()->value(QStringLiteral("main/note")).toString().size(), 4096);
}

// The first layout is written soon after the start; a disk that could not
// take it keeps the old "Initialize.ini" and the close names it.
TEST_F(SettingsFilesTest, AFirstLayoutTheDiskCannotHoldIsNamedAtTheClose)
{
    std::unique_ptr<MainWindow> window = Start();
    Close(*window);
    window = Start();
    const QByteArray before = bytesOf(dataPath("Initialize.ini"));
    ASSERT_FALSE(before.isEmpty());
    {
        const vask::CFileSizeLimit limit(static_cast<rlim_t>(before.size() + 16));
        ASSERT_TRUE(limit.IsSet());
        window->windowState->saveInitialState();
    }
    EXPECT_EQ(bytesOf(dataPath("Initialize.ini")), before);
    MessageBoxesAnswered boxes;
    Close(*window);
    ASSERT_EQ(boxes.m_texts.size(), 1);
    EXPECT_TRUE(boxes.m_texts[0].startsWith(textFile(32) + QStringLiteral("\n\n"))) << boxes.m_texts[0].toStdString();
    EXPECT_TRUE(boxes.m_texts[0].contains(dataPath("Initialize.ini"))) << boxes.m_texts[0].toStdString();
    EXPECT_FALSE(boxes.m_texts[0].contains(dataPath("Config.ini"))) << boxes.m_texts[0].toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
