// test-program: own (makes its own Qt application object, one per process)
// The key groups of the main settings file: what a start makes of stored
// values (clamps, mappings, start values of missing keys) and what the close
// writes back.
#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/layer/manga_settings.h"
#include "app/main_window.h"
#include "app/ui_main_window.h"
#include "controls/settings_keys.h"
#include "dialogs/dialog_layer_opacity.h"
#include "host/app_context.h"
#include "panels/widget_brush.h"
#include "panels/widget_color_history.h"
#include "panels/widget_palette.h"

#include "_manga/pixel/global_options.h"
#include "tests/support/answer_modal.h"
#include "tests/support/window_test_main.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QRect>
#include <QSettings>
#include <QStringList>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The name is appended without a separator, so m_dataFolder has to end in a slash already.
QString dataPath(const char* name)
{
    return AppContext::instance()->m_dataFolder + QLatin1String(name);
}

// The settings belong to the process-wide engine, not to a window. What one window puts in them is
// still there when the next one starts.
vask::CMangaSettings& engineSettings()
{
    return *vask::GetMangaEngine()->GetSettings();
}

vask::CBrushEnv& brushEnv()
{
    return *vask::GetMangaEngine()->GetBrushEnv();
}

using Stored = std::vector<std::pair<const char*, QVariant>>;

// Several values live in the engine, the brush environment or the application context, and these
// outlive each window. A missing key leaves such a value as it stands, so the constructor sets
// known ones before every test; otherwise the expectations would depend on the order of the tests.
class SettingsKeysTest : public ::testing::Test
{
protected:
    SettingsKeysTest()
    {
        const QString folder = AppContext::instance()->m_dataFolder;
        // removeRecursively deletes the folder itself along with its contents, so it has to be
        // made again before a settings file can be written there.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        brushEnv().ResetColors();
        engineSettings().m_grid.SetUnit(vask::CGridSettings::kUnitCm);
        // The missing-keys test finds these numbers again in the written file: 66 as "66",
        // 0xFFFF0000 as "4294901760", 0xFF00FF00 as "4278255360" and the transform filter as "2".
        // Change them here and there together.
        setLayerCustomOpacity(66);
        engineSettings().m_onionColorPrev = 0xFFFF0000u;
        engineSettings().m_onionColorNext = 0xFF00FF00u;
        AppContext::instance()->m_transformFilter = 2;
        AppContext::instance()->m_meshFilter = 2;
    }

    // Builds a window over a settings file that holds exactly the given keys. Shared engine values
    // are not reset here; a test that starts several windows does that itself between them.
    static std::unique_ptr<MainWindow> Start(const Stored& stored)
    {
        {
            // The inner scope ends the QSettings object before the window is made. Its destructor
            // writes pending changes out, so the window finds a complete file.
            QSettings config(dataPath("Config.ini"), QSettings::IniFormat);
            // Drops the keys an earlier close wrote. Without this a key left out of the list would
            // still be found and would not count as missing.
            config.clear();
            for (const auto& entry : stored)
                config.setValue(QLatin1String(entry.first), entry.second);
        }
        QFile::remove(dataPath("_Abort.dat"));
        // The flag sits in the shared context and not in the window, so a new window would
        // otherwise see whatever the previous one left.
        AppContext::instance()->m_closing = false;
        return std::unique_ptr<MainWindow>(new MainWindow);
    }

    // Closes the window and returns the key's text in the file it wrote.
    static std::unique_ptr<QSettings> Close(std::unique_ptr<MainWindow>& window)
    {
        // The close does the writing, so it must come before the file is opened below. EXPECT is
        // used because an ASSERT macro returns without a value and does not compile in a function
        // that returns one. The caller's pointer is null afterwards, so anything needed from the
        // window has to be read before this call.
        EXPECT_TRUE(window->close());
        window.reset();
        return std::unique_ptr<QSettings>(new QSettings(dataPath("Config.ini"), QSettings::IniFormat));
    }
};

// What a stored value becomes, and what the close writes back from there.
TEST_F(SettingsKeysTest, StoredValuesAreClampedAndMappedAndWrittenBackFromTheirHomes)
{
    // Each row names a key, the value put in the file and the text expected after start and close.
    // The onion colour 255 is 0x000000FF; it gains full alpha and comes back as 0xFF0000FF, or
    // 4278190335. The text "abc" counts as 0 and is then clamped, giving 1 for the rotation. The
    // correction 45 lands on the step 40, while 60 is a step of its own. The inner bound of 14
    // must match the rows: a shorter round would be padded with rows whose key is null.
    const struct {
        const char* key;
        QVariant stored;
        const char* written;
    } rounds[][14] = {
        {
            {"color/paletteIndex", 25, "15"},
            {"view/gridPixelX", 2, "5"},
            {"view/gridCmX", 0, "0.1"},
            {"view/gridMmY", 5000, "1000"},
            {"view/gridSub", 0, "1"},
            {"view/gridUnit", 2, "2"},
            {"view/rulerType", 9, "9"},
            {"tool/brushCorrection", 60, "60"},
            {"tool/bucketExtend", -3, "-3"},
            {"env/rotate", 0, "1"},
            {"env/brushPressureGamma", 0.05, "0.2"},
            {"env/tabletAPI3", 5, "5"},
            {"etc/transformFilter", 0, "1"},
            {"anime/onionColorPrev", 255, "4278190335"},
        },
        {
            {"color/paletteIndex", -3, "0"},
            {"view/gridPixelY", 1001, "1000"},
            {"view/gridCmY", "abc", "0.1"},
            {"view/gridMmX", 2.5, "2.5"},
            {"view/gridDivX", 101, "100"},
            {"view/gridUnit", 3, "3"},
            {"tool/brushCorrection", 45, "40"},
            {"tool/dotPixel", 3, "3"},
            {"env/rotate", 180, "90"},
            {"env/brushPressureGamma", 10, "4"},
            {"env/autoThumbMax", 3, "3"},
            {"env/layerCustomOpacity", 40, "40"},
            {"etc/meshFilter", 2, "2"},
            {"timelapse/select", true, "true"},
        },
        {
            {"tool/brushCorrection", 500, "100"},
            {"view/gridUnit", 7, "1"},
            {"env/rotate", "abc", "1"},
            {"env/brushPressureGamma", "nan", "1"},
            {"env/jpeg", 80, "80"},
            {"env/zoomType", 2, "2"},
            {"tool/divideX", 7, "7"},
            {"tool/spoitDrag", true, "true"},
            {"color/lockPalette", true, "true"},
            {"color/type", 0, "0"},
            {"env/wheel", true, "true"},
            {"anime/onionColorNext", "inf", "4278255360"},
            {"view/rulerType", 1, "1"},
            {"env/autoThumbFolder", "thumbs", "thumbs"},
        },
    };
    // A file holds one value per key, so keys with several cases, such as the brush correction
    // with 60, 45 and 500, need one window per case.
    for (const auto& round : rounds) {
        Stored stored;
        for (const auto& row : round)
            stored.emplace_back(row.key, row.stored);
        // "nan" in the third round reads as a missing key and leaves the gamma alone. The expected
        // "1" is this value; without the reset it would be the 4 left by the second round.
        brushEnv().m_pressureGamma = 1.0;
        // The same holds for the unit: the second round ends on 3, while the third stores 7, which
        // is no valid unit, and expects 1.
        engineSettings().m_grid.SetUnit(vask::CGridSettings::kUnitCm);
        std::unique_ptr<MainWindow> window = Start(stored);
        std::unique_ptr<QSettings> config = Close(window);
        for (const auto& row : round)
            EXPECT_EQ(config->value(QLatin1String(row.key)).toString(), QLatin1String(row.written))
                << row.key << " stored as " << row.stored.toString().toStdString();
    }
}

// Looks at the widgets and engine values while the window is still open. The round trip through
// the file alone could not show whether a value had reached the places that use it.
TEST_F(SettingsKeysTest, StoredValuesReachTheirHomesAtStart)
{
    std::unique_ptr<MainWindow> window = Start({{"color/paletteIndex", 25},
                                                {"color/largePalette", false},
                                                {"view/gridUnit", 2},
                                                {"tool/brushCorrection", 60},
                                                {"tool/dotPixel", 3},
                                                {"env/tabletAPI3", 5},
                                                {"env/layerCustomOpacity", 40},
                                                {"anime/onionColorPrev", 255},
                                                {"brushList/brushSearch", "mark"}});
    // The stored 25 is clamped to 15, and the combo box and the palette list must both follow it.
    EXPECT_EQ(window->widgetPalette->m_combo->currentIndex(), 15);
    EXPECT_EQ(window->widgetPalette->m_list->currentPalette(), 15);
    // One key drives two panels: off gives the scale 1.0 in both the palette and the colour
    // history, and a missing key gives 1.3.
    EXPECT_EQ(window->widgetPalette->swatchScale(), 1.0);
    EXPECT_EQ(window->widgetColorHistory->m_list->m_list.GetScale(), 1.0);
    EXPECT_TRUE(engineSettings().m_grid.IsUnitDivisions());
    // The key holds the correction's value, not its position in the box: 60 sits at index 42.
    EXPECT_EQ(window->barBrushCorrection->currentIndex(), 42);
    EXPECT_EQ(window->barDotPx->currentText(), QStringLiteral("3"));
    // The window keeps the number as stored while the engine receives a different one, 2. The
    // close can therefore write 5 back unchanged, which the engine's value alone would not allow.
    EXPECT_EQ(window->tabletApi, 5);
    EXPECT_EQ(engineSettings().GetTabletApi(), 2);
    EXPECT_EQ(layerCustomOpacity(), 40);
    EXPECT_EQ(engineSettings().m_onionColorPrev, 0xFF0000FFu);
    EXPECT_EQ(window->widgetBrush->top->searchEdit->text(), QStringLiteral("mark"));
    Close(window);
}

// A file without the keys: the owners' start values, or the keys' own
// defaults where the keys name one; the close then writes every key.
TEST_F(SettingsKeysTest, MissingKeysGiveTheStartValuesAndTheCloseWritesEveryKey)
{
    std::unique_ptr<MainWindow> window = Start({});
    EXPECT_EQ(window->widgetPalette->swatchScale(), 1.3);
    EXPECT_EQ(window->widgetColorHistory->m_list->m_list.GetScale(), 1.3);
    EXPECT_EQ(window->barBrushCorrection->currentIndex(), 2);
    EXPECT_EQ(window->barBucketLeakLevel->currentIndex(), 0) << "the gap keys' default, not the bar's";
    EXPECT_FALSE(window->barBucketLeak->isChecked());
    EXPECT_TRUE(window->saveKzpFast);
    EXPECT_TRUE(window->showVornelButton && window->showPixivButton);
    EXPECT_TRUE(vask::GetMangaEngine()->IsMultiTouchRotate() && vask::GetMangaEngine()->IsSingleTouchPaint());
    EXPECT_FALSE(window->layerRemoveWarning);
    EXPECT_EQ(window->tabletApi, -1);
    EXPECT_FALSE(window->timelapseAlways || window->timelapseMirror || window->timelapseSelect);
    EXPECT_TRUE(window->timelapseDraft);
    EXPECT_EQ(window->widgetBrush->top->searchEdit->text(), QStringLiteral("Pen"));
    EXPECT_FALSE(window->widgetBrush->top->searchEdit->isEnabled());
    // The names are gathered before the close because the window that supplies the keys is gone
    // after it. Only the pointers are kept, so the name texts must outlive the window, as string
    // literals do.
    std::vector<const char*> names;
    // Only the names of the colour keys matter here, so any two colours will do as arguments.
    uint32_t fore = 0;
    uint32_t back = 0;
    for (const std::vector<SettingKey>& keys :
         {window->colorViewSettingKeys(), window->toolSettingKeys(), window->transformSettingKeys(),
          window->colorSettingKeys(fore, back), window->environmentSettingKeys(), window->lateToolSettingKeys(),
          window->animeSettingKeys()}) {
        for (const SettingKey& key : keys) {
            // A key whose value member is empty is left out, so the close is not expected to write
            // it.
            if (key.value)
                names.push_back(key.name);
        }
    }
    std::unique_ptr<QSettings> config = Close(window);
    for (const char* name : names)
        EXPECT_TRUE(config->contains(QLatin1String(name))) << name;
    // Exact texts for keys whose start value is known, since the loop above only proves that a key
    // exists. The two colours are the fixture's, in decimal.
    const std::pair<const char*, const char*> written[] = {
        {"color/largePalette", "true"},       {"env/autoThumbMax", "512"},     {"env/autoThumbFolder", "_thumb_"},
        {"env/layerCustomOpacity", "66"},     {"env/referenceSync", "true"},   {"tool/brushCorrection", "2"},
        {"anime/onionColorPrev", "4294901760"}, {"anime/onionColorNext", "4278255360"}, {"timelapse/draft", "true"},
        {"tool/saveKzpFast", "true"},         {"env/tabletAPI3", "-1"},        {"etc/transformFilter", "2"},
        {"brushList/brushSearch", "Pen"},
    };
    for (const auto& row : written)
        EXPECT_EQ(config->value(QLatin1String(row.first)).toString(), QLatin1String(row.second)) << row.first;
}

// The eraser's soft edge is restored at start but never written: the file
// keeps what it held, whatever the box shows at close.
TEST_F(SettingsKeysTest, EraserSoftEdgeIsRestoredButNeverWritten)
{
    // The box is set to the opposite of the stored value before the close, so a write would show
    // up as a flipped text: with true stored and the box cleared, the file must still say "true".
    for (const bool stored : {true, false}) {
        std::unique_ptr<MainWindow> window = Start({{"tool/eraserEdge", stored}});
        EXPECT_EQ(window->barEraserEdge->isChecked(), stored);
        window->barEraserEdge->setChecked(!stored);
        std::unique_ptr<QSettings> config = Close(window);
        EXPECT_EQ(config->value(QStringLiteral("tool/eraserEdge")).toString(),
                  stored ? QStringLiteral("true") : QStringLiteral("false"));
    }
    // With no key in the file, a checked box must not create one either.
    std::unique_ptr<MainWindow> window = Start({});
    EXPECT_FALSE(window->barEraserEdge->isChecked());
    window->barEraserEdge->setChecked(true);
    EXPECT_FALSE(Close(window)->contains(QStringLiteral("tool/eraserEdge")));
}

TEST_F(SettingsKeysTest, AntiAliasingAtStartOverridesFourBarKeys)
{
    // All three keys are stored as false. Without "env/initAA" the option counts as on, and the
    // brush and fill boxes start checked in spite of the file. With the option stored as false
    // they stay as stored. The bucket's box ends unchecked in both rows.
    const struct {
        QVariant initAA;
        bool brushChecked;
        bool bucketChecked;
    } cases[] = {
        {QVariant(), true, false},
        {false, false, false},
    };
    for (const auto& c : cases) {
        Stored stored{{"tool/brushAA", false}, {"tool/fillAA", false}, {"tool/bucketAA", false}};
        // An empty QVariant stands for "leave the key out", which is the case that tests the
        // option's default.
        if (!c.initAA.isNull())
            stored.emplace_back("env/initAA", c.initAA);
        std::unique_ptr<MainWindow> window = Start(stored);
        EXPECT_EQ(window->barBrushAA->isChecked(), c.brushChecked);
        EXPECT_EQ(window->barFillAA->isChecked(), c.brushChecked);
        EXPECT_EQ(window->barBucketAA->isChecked(), c.bucketChecked);
        std::unique_ptr<QSettings> config = Close(window);
        // The override is not only for display: in the first row the file held false and the close
        // writes true.
        EXPECT_EQ(config->value(QStringLiteral("tool/brushAA")).toBool(), c.brushChecked);
    }
}

TEST_F(SettingsKeysTest, ColoursAreRestoredChannelByChannelOnlyWhileTheOptionIsOn)
{
    // Channels that are not restored keep the reset colours, black in front and white behind. With
    // only green stored as 128, which is 0x80, the front colour becomes 0xFF008000. With the
    // option off, the stored red of 255 is ignored.
    const struct {
        Stored stored;
        uint32_t fore;
        uint32_t back;
    } cases[] = {
        {{{"etc/colorRestore", true},
          {"etc/colorForeR", 255},
          {"etc/colorForeG", 0},
          {"etc/colorForeB", 0},
          {"etc/colorBgR", 0},
          {"etc/colorBgG", 0},
          {"etc/colorBgB", 255}},
         0xFFFF0000u,
         0xFF0000FFu},
        {{{"etc/colorRestore", false}, {"etc/colorForeR", 255}, {"etc/colorBgB", 0}}, 0xFF000000u, 0xFFFFFFFFu},
        {{{"etc/colorRestore", true}, {"etc/colorForeG", 128}}, 0xFF008000u, 0xFFFFFFFFu},
        {{{"etc/colorRestore", true}, {"etc/colorForeR", 0x1FF}}, 0xFFFF0000u, 0xFFFFFFFFu},
    };
    for (const auto& c : cases) {
        // The brush environment outlives the window, so without this the second case would begin
        // with the red and blue of the first instead of black and white.
        brushEnv().ResetColors();
        std::unique_ptr<MainWindow> window = Start(c.stored);
        EXPECT_EQ(brushEnv().GetForeColor(), c.fore);
        EXPECT_EQ(brushEnv().GetBackColor(), c.back);
        std::unique_ptr<QSettings> config = Close(window);
        // The colours are written even with the option off: in the second case the stored red of
        // 255 is replaced by 0.
        EXPECT_EQ(config->value(QStringLiteral("etc/colorForeR")).toInt(), static_cast<int>((c.fore >> 16) & 0xFF));
        EXPECT_EQ(config->value(QStringLiteral("etc/colorBgB")).toInt(), static_cast<int>(c.back & 0xFF));
    }
}

// The one reader behind every key: types, clamps, and numbers that are not
// finite read as a missing key.
// Window > Style: choosing an entry stores "main/style" and the next start
// applies it; "Fusion dark" is the Fusion style with the dark switch.
TEST_F(SettingsKeysTest, TheChosenWindowStyleIsStoredAndAppliedAtTheNextStart)
{
    std::unique_ptr<MainWindow> window = Start({});
    auto* menu = window->findChild<QMenu*>(QStringLiteral("menu_Style"));
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    // The menu holds one entry per style that Qt offers, plus "Default" at the top and "Fusion
    // dark" at the bottom. The number of styles depends on the platform, so it is asked for and
    // not fixed.
    ASSERT_EQ(actions.size(), QStyleFactory::keys().size() + 2);
    EXPECT_EQ(actions.first()->data().toString(), QStringLiteral("Default"));
    EXPECT_EQ(actions.last()->data().toString(), QStringLiteral("Fusion dark"));
    // Each choice must take effect and be stored at once, without waiting for the close. The dark
    // entry comes last, and the colour, style and palette checks after the loop rely on that.
    for (QAction* action : actions) {
        action->trigger();
        EXPECT_TRUE(action->isChecked());
        EXPECT_EQ(window->settings->value(QStringLiteral("main/style")).toString(), action->data().toString());
        EXPECT_EQ(vask::IsDarkTheme(), action == actions.last());
    }
    EXPECT_EQ(engineSettings().m_outsideColor, 0xFF383838u);
    EXPECT_EQ(QApplication::style()->objectName().toLower(), QStringLiteral("fusion"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(53, 53, 53));
    const QString stored = Close(window)->value(QStringLiteral("main/style")).toString();
    EXPECT_EQ(stored, QStringLiteral("Fusion dark"));

    // The dark switch is process-wide and still on from the loop. Turning it off here makes sure
    // that only the stored key can turn it on at the next start.
    vask::SetDarkTheme(false);
    window = Start({{"main/style", stored}});
    EXPECT_TRUE(window->findChild<QMenu*>(QStringLiteral("menu_Style"))->actions().last()->isChecked());
    EXPECT_TRUE(vask::IsDarkTheme());
    EXPECT_EQ(engineSettings().m_outsideColor, 0xFF383838u);
    // Going back to the first entry must undo the dark switch and the outside colour at once. It
    // also leaves the switch off for the tests that follow.
    window->findChild<QMenu*>(QStringLiteral("menu_Style"))->actions().first()->trigger();
    EXPECT_FALSE(vask::IsDarkTheme());
    EXPECT_EQ(engineSettings().m_outsideColor, 0xFF707070u);
    Close(window);
}

// Help > the shared configuration: OK creates the marker beside the own
// settings, OK again removes it; while it exists a start uses the "-free"
// sibling folder, made when missing.
TEST_F(SettingsKeysTest, TheSharedConfigurationSwitchGoesBothWays)
{
    AppContext* context = AppContext::instance();
    // The loop expects the first call to switch on and the second to switch off, so it only makes
    // sense when the marker is absent at the beginning.
    ASSERT_FALSE(context->usesSharedConfig());
    for (const bool on : {true, false}) {
        std::unique_ptr<MainWindow> window = Start({});
        window->show();
        // Has to exist before the call below, since that opens a modal box which would otherwise
        // wait for a user.
        MessageBoxesAnswered answered;
        window->onHelpUseQjConfig();
        EXPECT_EQ(answered.m_texts.size(), 1);
        EXPECT_EQ(context->usesSharedConfig(), on);
        EXPECT_FALSE(window->isVisible()) << "closed for the restart";
        window.reset();
    }

    // The folder rule is tried on a temporary path, as settingsFolderOf takes the folder as an
    // argument and needs no window.
    QTemporaryDir home;
    const QString own = home.filePath(QStringLiteral("Quillmoss"));
    QDir().mkpath(own);
    EXPECT_EQ(AppContext::settingsFolderOf(own), own + QLatin1Char('/'));
    QFile marker(own + QStringLiteral("/use_shared_config"));
    // Opening for writing creates the file. It stays empty, as its existence alone decides.
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    EXPECT_EQ(AppContext::settingsFolderOf(own), own + QStringLiteral("-free/"));
    EXPECT_TRUE(QFileInfo(own + QStringLiteral("-free")).isDir());
}

TEST(SettingValueTest, ConvertsClampsAndRefusesNonFiniteNumbers)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QSettings store(folder.filePath(QStringLiteral("Config.ini")), QSettings::IniFormat);
    // Builds a key without a fallback, so a value that cannot be read shows as a false result and
    // not as some default.
    const auto key = [](SettingKey::Type type, double low, double high) {
        return SettingKey{"k", type, low, high, QVariant(), nullptr, nullptr};
    };
    // Numbers are limited before they become integers: "1e300" ends at INT32_MAX, and 7.9 loses
    // its fraction and gives 7. "words" counts as 0 and is raised to the low bound 1, whereas
    // "nan" is refused outright. The bounds 0 and 0 do not limit the unsigned and byte types:
    // 4294967295 passes whole, and 300 keeps its low byte, 300 - 256 = 44. Rectangles, lists and
    // byte arrays are refused even when their content looks like a number.
    const struct {
        QVariant stored;
        SettingKey key;
        bool present;
        QVariant value;
    } cases[] = {
        {QVariant(), key(SettingKey::Type::Int, 0, 9), false, QVariant()},
        {"12", key(SettingKey::Type::Int, 0, 9), true, 9},
        {"-5", key(SettingKey::Type::Int, 1, 90), true, 1},
        {"7.9", key(SettingKey::Type::Int, 1, 90), true, 7},
        {"1e300", key(SettingKey::Type::Int, INT32_MIN, INT32_MAX), true, INT32_MAX},
        {2.5, key(SettingKey::Type::Int, 0, 9), true, 2},
        {"words", key(SettingKey::Type::Int, 1, 90), true, 1},
        {"nan", key(SettingKey::Type::Int, 1, 90), false, QVariant()},
        {"nan", key(SettingKey::Type::Double, 0.2, 4.0), false, QVariant()},
        {"-inf", key(SettingKey::Type::Double, 0.2, 4.0), false, QVariant()},
        {"0.05", key(SettingKey::Type::Double, 0.2, 4.0), true, 0.2},
        {"-1", key(SettingKey::Type::Unsigned, 0, 0), true, 0u},
        {"4294967295", key(SettingKey::Type::Unsigned, 0, 0), true, 4294967295u},
        {"300", key(SettingKey::Type::Byte, 0, 0), true, 44},
        {"true", key(SettingKey::Type::Bool, 0, 0), true, true},
        {QRect(1, 2, 3, 4), key(SettingKey::Type::Int, 0, 9), false, QVariant()},
        {QStringList({"5"}), key(SettingKey::Type::String, 0, 0), false, QVariant()},
        {QByteArray("5"), key(SettingKey::Type::Int, 0, 9), false, QVariant()},
    };
    for (const auto& c : cases) {
        // All rows share one store and one key name, so a row's value has to go before the next;
        // the first row needs the key to be absent.
        store.clear();
        if (!c.stored.isNull())
            store.setValue(QStringLiteral("k"), c.stored);
        QVariant value;
        EXPECT_EQ(readSettingValue(store, c.key, value), c.present) << c.stored.toString().toStdString();
        if (c.present) {
            EXPECT_EQ(value, c.value) << c.stored.toString().toStdString();
        }
    }
    // A fallback passes through the same limits as a stored value: 7 with the range 0 to 4 gives
    // 4, and the key counts as present.
    SettingKey fallback = key(SettingKey::Type::Int, 0, 4);
    fallback.fallback = 7;
    QVariant value;
    store.clear();
    EXPECT_TRUE(readSettingValue(store, fallback, value));
    EXPECT_EQ(value, QVariant(4));
}

// A damaged main settings file with a serialized value among its keys: that
// key falls back to its default, the others read as stored.
TEST(SettingValueTest, SerializedValuesInTheFileReadAsMissingKeys)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Config.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Written as raw bytes because the test needs this exact text in the file. The doubled
    // backslashes become single ones there, which the INI format reads as escapes.
    file.write("[env]\nrotate=@Variant(\\0\\0\\0\\t\\0\\0\\0\\x1\\0\\0\\0\\x2\\0\\0\\0\\x5)\nzoom=3\n");
    file.close();
    // Opened through the engine's own helper and not as a plain QSettings. The file must be closed
    // first, so that the buffered text has reached the disk.
    const std::unique_ptr<QSettings> store(vask::NewSettings(path));
    const auto intKey = [](const char* name) {
        return SettingKey{name, SettingKey::Type::Int, 0, 90, QVariant(), nullptr, nullptr};
    };
    QVariant value;
    // The key has no fallback, so being treated as missing shows as false. The neighbour in the
    // same group must still read as 3, which proves that the rest of the file is not given up.
    EXPECT_FALSE(readSettingValue(*store, intKey("env/rotate"), value));
    ASSERT_TRUE(readSettingValue(*store, intKey("env/zoom"), value));
    EXPECT_EQ(value, QVariant(3));
}

} // namespace

// The stock main of GoogleTest makes no Qt application object, which the windows here need, so the
// program brings its own.
int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
