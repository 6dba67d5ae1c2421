// The key groups of the main settings file: the colour panels and the view,
// the option bars, the transform bars and the colours to restore, the
// environment, the gap closing, the onion skin and the time-lapse. Each group
// is one table that both passes walk, so every key read at start is written
// at close from the same home. The brush search bar reads and writes its own.
#include "app/main_window.h"

#include "_manga/brush/brush_env.h"
#include "_manga/document/brush_preview.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/layer/manga_settings.h"
#include "app/ui_main_window.h"
#include "controls/settings_keys.h"
#include "controls/small_widgets.h"
#include "dialogs/dialog_layer_opacity.h"
#include "host/app_context.h"
#include "panels/widget_brush.h"
#include "panels/widget_color.h"
#include "panels/widget_color_history.h"
#include "panels/widget_color_picker.h"
#include "panels/widget_navi.h"
#include "panels/widget_palette.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QSettings>
#include <QSpinBox>

#include <algorithm>

namespace {

// Hands out a reference into the object the running engine returns. The engine pointer is not
// tested, so the engine must exist before a table is built. The table lambdas keep references to
// fields of this object and must not outlive it.
vask::CMangaSettings& engineSettings()
{
    return *vask::GetMangaEngine()->GetSettings();
}

// The environment sits between the option bars and the file for many tool keys: reading fills the
// bars, and writing takes the fields here, which is why writeSettingGroups first calls
// readOptionBars.
vask::CBrushEnv& brushEnv()
{
    return *vask::GetMangaEngine()->GetBrushEnv();
}

// The stroke correction list: the levels 0 to 40, then 50 to 100 in tens.
int correctionIndexOfLevel(int level)
{
    // Levels up to 40 are their own index. Above that each ten is one entry: 50 gives (50 - 40) /
    // 10 + 40 = 41 and 100 gives 46. A level between the tens rounds down, so 57 also gives 41. A
    // negative level comes back unchanged, and the caller clamps it.
    return level <= 40 ? level : (level - 40) / 10 + 40;
}

// "view/gridUnit" numbers the units 0 px, 1 cm, 2 divisions, 3 mm.
constexpr int32_t kGridUnitOfStored[] = {vask::CGridSettings::kUnitPixels, vask::CGridSettings::kUnitCm,
                                         vask::CGridSettings::kUnitDivisions, vask::CGridSettings::kUnitMm};

// The inverse of the table lookup in the "view/gridUnit" reader: it searches for the unit and
// returns its position, so kUnitMm is written as 3. Reordering the table would change the meaning
// of numbers already stored in users' files.
int storedGridUnit(int32_t unit)
{
    // The limit 4 is the length of the table and appears again in the "view/gridUnit" reader. A
    // unit added to the table needs both places changed.
    for (int stored = 0; stored < 4; ++stored) {
        if (kGridUnitOfStored[stored] == unit)
            return stored;
    }
    // A unit that is not in the table is written under its own number. If that number is outside 0
    // to 3, the reader ignores it at the next start and the grid keeps the unit it has.
    return unit;
}

// A combo box index from the settings: one outside the list selects the
// list's start entry instead.
void setIndexOrInitial(QComboBox* box, int index, int initial)
{
    // With five entries, index 4 is selected, while 5 and -1 select the initial entry. The initial
    // index is not checked itself, so callers must pass an entry the list has.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : initial);
}

// The file number and the box index differ by the offset, added when reading and subtracted when
// writing. With offset 1, a stored 2 selects index 3 and is written back as 2. The box is the only
// home of the value, and nothing passes through the brush environment.
SettingKey comboKey(const char* name, QComboBox* box, int offset, int initial)
{
    // The captures copy the box pointer and the two numbers, so the key stays valid after this
    // function returns, but only as long as the box lives.
    return intKey(
        name, [box, offset, initial](int v) { setIndexOrInitial(box, v + offset, initial); },
        [box, offset]() { return box->currentIndex() - offset; });
}

// The box itself is both source and target here. barFlagKey differs in that it writes from an
// environment field.
SettingKey checkKey(const char* name, QCheckBox* box)
{
    return boolKey(
        name, [box](bool on) { box->setChecked(on); }, [box]() { return box->isChecked(); });
}

// A key whose value the option bar shows but the brush environment holds for
// writing: read into the bar, written from the environment after the bars
// were copied into it.
SettingKey barFlagKey(const char* name, QCheckBox* box, const bool& envField)
{
    // The getter holds a reference to the field, not its value at the time the table is built. It
    // therefore reports what the field contains when the key is written.
    return boolKey(
        name, [box](bool on) { box->setChecked(on); }, [&envField]() { return envField; });
}

// Works like barFlagKey for a slider: reading moves the slider only, and the environment field is
// what gets written. A change of the slider reaches the file only after the bars have been copied
// into the environment.
SettingKey sliderKey(const char* name, QSliderAlpha* slider, const int32_t& envField)
{
    return intKey(
        name, [slider](int v) { slider->setValue(v); }, [&envField]() { return envField; });
}

// Restored at start, never written: the file keeps what it held.
SettingKey readOnlyKey(SettingKey key)
{
    // Dropping the getter is what marks the key as one to read only, since the getter supplies the
    // value to write. The setter stays in place.
    key.value = nullptr;
    return key;
}

// Takes the key by value and returns the changed copy, so it can wrap any of the key builders
// inside a table's initialiser list.
SettingKey withFallback(SettingKey key, const QVariant& fallback)
{
    // The fallback is in the form the file uses, not in the form of the control. For
    // "tool/brushCorrection" the 2 is a correction level, which the setter still turns into a list
    // index.
    key.fallback = fallback;
    return key;
}

// One 8-bit channel of a packed colour as its own key. The two directions use different homes:
// reading changes the caller's variable, while writing asks the brush environment through the
// getter passed in. The variable is held by reference and must live as long as the key is in use.
SettingKey colorChannelKey(const char* name, uint32_t& color, int shift, uint32_t (vask::CBrushEnv::*get)() const)
{
    SettingKey key{name,
                   SettingKey::Type::Byte,
                   0,
                   0,
                   QVariant(),
                   [&color, shift](const QVariant& v) {
                       // Clears the channel's eight bits, then puts the new value there, leaving
                       // the other channels and the top byte alone. With colour 0xFF102030, shift
                       // 8 and a stored 128, the result is 0xFF108030. Three such keys together
                       // rebuild the colour, in any order.
                       color = (color & ~(0xFFu << shift)) | (static_cast<uint32_t>(v.toInt()) << shift);
                   },
                   [shift, get]() {
                       // The cast keeps the low eight bits after the shift: 0xFF102030 shifted by
                       // 8 is 0xFF1020, which leaves 0x20. The colour is fetched at the moment of
                       // writing.
                       return QVariant::fromValue(static_cast<unsigned char>((brushEnv().*get)() >> shift));
                   }};
    return key;
}

// The whole colour is one unsigned number here, unlike the fore and back colours with their key
// per channel.
SettingKey onionColorKey(const char* name, uint32_t& field)
{
    // Reading forces the top byte to 255, so a stored 0x00102030 becomes 0xFF102030 and a stored 0
    // becomes 0xFF000000. Writing passes the field on as it is.
    return SettingKey{name,
                      SettingKey::Type::Unsigned,
                      0,
                      0,
                      QVariant(),
                      [&field](const QVariant& v) { field = v.toUInt() | 0xFF000000u; },
                      [&field]() { return QVariant(static_cast<unsigned>(field)); }};
}

} // namespace

// Needs the colour, palette and history widgets to exist, because the lambdas and the
// "color/lockPalette" entry reach straight into them. The grid values go through the grid's
// setters and getters, while the ruler and guide entries bind to the settings fields directly.
std::vector<SettingKey> MainWindow::colorViewSettingKeys()
{
    vask::CMangaSettings& view = engineSettings();
    vask::CGridSettings& grid = view.m_grid;
    return {
        intKey(
            "color/type", [this](int v) { widgetColor->m_picker->setPickerType(v); },
            [this]() { return widgetColor->m_picker->m_picker.GetKind(); }),
        withFallback(boolKey(
                         "color/largePalette",
                         [this](bool large) {
                             // One flag sets the scale of both swatch lists, so palette and
                             // history stay the same size. The casts give the two pointers a
                             // common type for the braced list. Writing looks at the palette
                             // alone: 1.3 is above 1.0 and is written as true.
                             for (WidgetSwatchGrid* list : {static_cast<WidgetSwatchGrid*>(widgetPalette->m_list),
                                                            static_cast<WidgetSwatchGrid*>(widgetColorHistory->m_list)})
                                 list->m_list.SetScale(large ? 1.3 : 1.0);
                         },
                         [this]() { return widgetPalette->swatchScale() > 1.0; }),
                     true),
        boolKey("color/lockPalette", widgetPalette->m_list->m_list.m_locked),
        intKey(
            "color/paletteIndex", 0, WidgetPaletteList::kPaletteCount - 1,
            [this](int v) {
                // The combo box and the shown palette are set separately, so that both follow the
                // stored index without relying on the box's change signal. The box's index is what
                // is written at close.
                widgetPalette->m_combo->setCurrentIndex(v);
                widgetPalette->setCurrentPalette(v);
            },
            [this]() { return widgetPalette->m_combo->currentIndex(); }),
        boolKey(
            "view/grid", [&grid](bool on) { grid.SetGridVisible(on); }, [&grid]() { return grid.IsGridVisible(); }),
        boolKey(
            "view/gridPixel", [&grid](bool on) { grid.SetPixelGridVisible(on); },
            [&grid]() { return grid.IsPixelGridVisible(); }),
        boolKey("view/ruler", view.m_showRuler),
        intKey("view/rulerType", view.m_rulerType),
        boolKey("view/guides", view.m_showGuides),
        intKey(
            "view/gridUnit",
            [&grid](int v) {
                // This test guards the array access below it. A number such as 4 or -1 changes
                // nothing, so the grid keeps its present unit.
                if (v >= 0 && v < 4)
                    grid.SetUnit(kGridUnitOfStored[v]);
            },
            [&grid]() { return storedGridUnit(grid.GetUnit()); }),
        intKey(
            "view/gridSub", 1, 10, [&grid](int v) { grid.SetSubdivisions(v); },
            [&grid]() { return grid.GetSubdivisions(); }),
        doubleKey(
            "view/gridCmX", 0.1, 100, [&grid](double v) { grid.SetCmWidth(v); },
            [&grid]() { return grid.GetCmWidth(); }),
        doubleKey(
            "view/gridCmY", 0.1, 100, [&grid](double v) { grid.SetCmHeight(v); },
            [&grid]() { return grid.GetCmHeight(); }),
        doubleKey(
            "view/gridMmX", 1, 1000, [&grid](double v) { grid.SetMmWidth(v); },
            [&grid]() { return grid.GetMmWidth(); }),
        doubleKey(
            "view/gridMmY", 1, 1000, [&grid](double v) { grid.SetMmHeight(v); },
            [&grid]() { return grid.GetMmHeight(); }),
        intKey(
            "view/gridPixelX", 5, 1000, [&grid](int v) { grid.SetPixelWidth(v); },
            [&grid]() { return grid.GetPixelWidth(); }),
        intKey(
            "view/gridPixelY", 5, 1000, [&grid](int v) { grid.SetPixelHeight(v); },
            [&grid]() { return grid.GetPixelHeight(); }),
        intKey(
            "view/gridDivX", 1, 100, [&grid](int v) { grid.SetDivisionsX(v); },
            [&grid]() { return grid.GetDivisionsX(); }),
        intKey(
            "view/gridDivY", 1, 100, [&grid](int v) { grid.SetDivisionsY(v); },
            [&grid]() { return grid.GetDivisionsY(); }),
        boolKey(
            "view/brushSize",
            [this, &view](bool on) {
                // The flag has two homes, the engine's integer and the window's own bool. Both are
                // set here so they agree after the start; only the engine's one is read when
                // writing.
                view.m_showBrushSize = on ? 1 : 0;
                viewBrushSize = on;
            },
            [&view]() { return view.m_showBrushSize != 0; }),
    };
}

// Three kinds of entry are mixed here. Some show in a bar and are written from the environment,
// some live only in a control or window member, and the eyedropper and path flags bind to the
// environment alone. For the last kind readSettingGroups has to set the check boxes afterwards.
std::vector<SettingKey> MainWindow::toolSettingKeys()
{
    vask::CBrushEnv& env = brushEnv();
    QComboBox* correction = barBrushCorrection;
    return {
        barFlagKey("tool/brushAA", barBrushAA, env.m_brushAA),
        withFallback(intKey(
                         "tool/brushCorrection",
                         [correction](int level) {
                             // Clamped to the ends of the list instead of falling back to an
                             // initial entry: level -5 selects index 0, and a level past the end
                             // selects the last entry. The file holds the level from the
                             // environment, not this index.
                             correction->setCurrentIndex(
                                 std::min(std::max(correctionIndexOfLevel(level), 0), correction->count() - 1));
                         },
                         [&env]() { return env.m_brushCorrection; }),
                     2),
        readOnlyKey(checkKey("tool/eraserEdge", barEraserEdge)),
        barFlagKey("tool/brushBothZero", barBrushBothZero, env.m_brushBothZero),
        intKey(
            "tool/dotPixel", [this](int size) { setIndexOrInitial(barDotPx, size - 1, 0); },
            [&env]() { return env.m_dotPixel; }),
        barFlagKey("tool/fillAA", barFillAA, env.m_fillAA),
        sliderKey("tool/fillLassoThre", barFillLassoTolerance, env.m_fillLassoThre),
        barFlagKey("tool/fillLassoNarrow", barFillLassoNarrow, env.m_fillLassoNarrow),
        barFlagKey("tool/selectAA", barSelectAA, env.m_selectAA),
        barFlagKey("tool/selectPenAA", barSelectPenAA, env.m_selectPenAA),
        barFlagKey("tool/bucketAA", barBucketAA, env.m_bucketAA),
        intKey(
            "tool/bucketExtend", [this](int v) { setIndexOrInitial(barBucketExpand, v + 3, 3); },
            [&env]() { return env.m_bucketExtend; }),
        sliderKey("tool/bucketThre", barBucketTolerance, env.m_bucketThre),
        barFlagKey("tool/wandAA", barWandAA, env.m_wandAA),
        intKey(
            "tool/wandExtend", [this](int v) { setIndexOrInitial(barWandExpand, v + 3, 3); },
            [&env]() { return env.m_wandExtend; }),
        sliderKey("tool/wandThre", barWandTolerance, env.m_wandThre),
        barFlagKey("tool/moveUndoEach", barMoveEach, env.m_moveUndoEach),
        intKey(
            "tool/divideX", [this](int v) { barDivideX->setValue(v); }, [this]() { return barDivideX->value(); }),
        intKey(
            "tool/divideY", [this](int v) { barDivideY->setValue(v); }, [this]() { return barDivideY->value(); }),
        comboKey("tool/divideUnitX", barDivideUnitX, 0, 1),
        comboKey("tool/divideUnitY", barDivideUnitY, 0, 1),
        checkKey("tool/textAA", barTextAA),
        boolKey("tool/textVertical", textVertical),
        intKey("tool/frameWidth", frameLineWidth),
        boolKey("tool/spoitIgnoreLayerColor", env.m_spoitIgnoreLayerColor),
        boolKey("tool/spoitIgnoreDraft", env.m_spoitIgnoreDraft),
        boolKey("tool/spoitTransparent", env.m_spoitTransparent),
        boolKey("tool/spoitDrag", env.m_spoitDrag),
        comboKey("tool/spoitAverage", barSpoitAverage, 0, 0),
        boolKey("tool/pathIgnoreDraft", env.m_pathIgnoreDraft),
    };
}

// Must be read before the colours, because "etc/colorRestore" decides whether restoreColors runs
// at all.
std::vector<SettingKey> MainWindow::transformSettingKeys()
{
    AppContext* context = AppContext::instance();
    // A nearest-neighbour filter stored at the last close starts as bilinear;
    // a number outside the filter list as bicubic.
    const auto filterKey = [](const char* name, int& field) {
        // Only reading remaps: 0 becomes 1, 1 and 2 stay, and 3 or -1 becomes 2. The field is
        // written unchanged, so a 0 chosen during a session does reach the file and turns into 1
        // at the next start.
        return intKey(
            name, [&field](int v) { field = v == 0 ? 1 : v > 2 || v < 0 ? 2 : v; }, [&field]() { return field; });
    };
    return {
        filterKey("etc/transformFilter", context->m_transformFilter),
        filterKey("etc/meshFilter", context->m_meshFilter),
        intKey("etc/transformAnchor", context->m_transformAnchor),
        boolKey(
            "etc/colorRestore", [this](bool on) { ui->action_ColorRestore->setChecked(on); },
            [this]() { return ui->action_ColorRestore->isChecked(); }),
    };
}

// The two arguments are targets for reading only. The caller fills them beforehand and hands the
// result to the environment afterwards; for writing their contents do not matter, as the values
// come from the two getters.
std::vector<SettingKey> MainWindow::colorSettingKeys(uint32_t& fore, uint32_t& back)
{
    const auto foreColor = &vask::CBrushEnv::GetForeColor;
    const auto backColor = &vask::CBrushEnv::GetBackColor;
    return {
        colorChannelKey("etc/colorForeR", fore, 16, foreColor), colorChannelKey("etc/colorForeG", fore, 8, foreColor),
        colorChannelKey("etc/colorForeB", fore, 0, foreColor),  colorChannelKey("etc/colorBgR", back, 16, backColor),
        colorChannelKey("etc/colorBgG", back, 8, backColor),    colorChannelKey("etc/colorBgB", back, 0, backColor),
    };
}

// The values are spread over the engine, its settings, the brush environment, the application
// context and this window, and most entries bind directly to a field. Several need follow-up work
// that the table does not do, such as the tablet option and the preview's handedness, which
// readSettingGroups does once the table has been read.
std::vector<SettingKey> MainWindow::environmentSettingKeys()
{
    vask::CMangaSettings& settings = engineSettings();
    vask::CBrushEnv& env = brushEnv();
    vask::CMangaEngine* engine = vask::GetMangaEngine();
    AppContext* context = AppContext::instance();
    return {
        boolKey("env/wheel", settings.m_wheel),
        boolKey("env/wheelSmooth", settings.m_wheelSmooth),
        intKey("env/rotate", settings.m_rotateStep, 1, 90),
        intKey("env/jpeg", context->m_jpegQuality),
        boolKey("env/hideBrushCursor", hideBrushCursor),
        intKey("env/zoomType", settings.m_zoomType),
        intKey("env/zoomDir", settings.m_zoomDir),
        intKey(
            "env/tabletAPI3",
            [this](int v) {
                // The member is set before the call because applyTabletApi takes no argument.
                // Reading this key therefore has an effect at once, in the middle of walking the
                // table.
                tabletApi = v;
                applyTabletApi();
            },
            [this]() { return tabletApi; }),
        boolKey("env/wintabSens", settings.m_wintabSens),
        boolKey("env/rotateSnap", settings.m_rotateSnap),
        boolKey("env/doubleTapUndo", settings.m_doubleTapUndo),
        boolKey("env/tripleTapRedo", settings.m_tripleTapRedo),
        intKey("env/brushCoord", brushCoord),
        boolKey("env/initAA", initAA),
        boolKey("env/showNaviRot", showNaviRot),
        boolKey("env/fullPath", context->m_showFullPath),
        boolKey("env/huion", huionTablet),
        boolKey("env/rightSpoit", settings.m_rightSpoit),
        doubleKey(
            "env/brushPressureGamma", 0.2, 4.0, [&env](double v) { env.m_pressureGamma = v; },
            [&env]() { return env.m_pressureGamma; }),
        boolKey("env/autoSave", autoSave.enabled),
        boolKey("env/autoSaveHistory", autoSave.keepHistory),
        boolKey("env/useMonitorProfile", context->m_useMonitorProfile),
        boolKey("env/referenceSync", context->m_referenceSync),
        boolKey("env/rightHanded", settings.m_rightHanded),
        boolKey("env/showVornelButton", showVornelButton),
        boolKey("env/showPixivButton", showPixivButton),
        boolKey(
            "env/multiTouchRotate", [engine](bool on) { engine->SetMultiTouchRotate(on); },
            [engine]() { return engine->IsMultiTouchRotate(); }),
        boolKey(
            "env/singleTouchPaint", [engine](bool on) { engine->SetSingleTouchPaint(on); },
            [engine]() { return engine->IsSingleTouchPaint(); }),
        boolKey("env/undoLayerVisible", settings.m_undoLayerVisible),
        intKey("env/layerFolderType", settings.m_layerFolderType),
        boolKey("env/layerThumbMin", settings.m_layerThumbMin),
        intKey("env/layerCustomOpacity", setLayerCustomOpacity, layerCustomOpacity),
        boolKey("env/layerRemoveWarning", layerRemoveWarning),
        boolKey("env/autoThumb", autoThumb),
        SettingKey{"env/autoThumbFolder", SettingKey::Type::String, 0, 0, QVariant(),
                   [this](const QVariant& v) { autoThumbFolder = v.toString(); },
                   [this]() { return QVariant(autoThumbFolder); }},
        intKey("env/autoThumbMax", autoThumbMax),
    };
}

// Read by readLateSettingGroups, apart from the other tool keys. Each entry carries a fallback:
// leak closing off at the list's first level, and fast saving on. The leak controls are written
// from the boxes themselves, without the environment.
std::vector<SettingKey> MainWindow::lateToolSettingKeys()
{
    return {
        withFallback(checkKey("tool/BucketLeakChk", barBucketLeak), false),
        withFallback(comboKey("tool/BucketLeakCmbIdx", barBucketLeakLevel, 0, 0), 0),
        withFallback(checkKey("tool/WandLeakChk", barWandLeak), false),
        withFallback(comboKey("tool/WandLeakCmbIdx", barWandLeakLevel, 0, 0), 0),
        withFallback(checkKey("tool/FillLassoLeakChk", barFillLassoLeak), false),
        withFallback(comboKey("tool/FillLassoLeakCmbIdx", barFillLassoLeakLevel, 0, 0), 0),
        withFallback(boolKey("tool/saveKzpFast", saveKzpFast), true),
    };
}

std::vector<SettingKey> MainWindow::animeSettingKeys()
{
    vask::CMangaSettings& settings = engineSettings();
    return {
        onionColorKey("anime/onionColorPrev", settings.m_onionColorPrev),
        onionColorKey("anime/onionColorNext", settings.m_onionColorNext),
        boolKey("timelapse/always", timelapseAlways),
        boolKey("timelapse/mirror", timelapseMirror),
        boolKey("timelapse/select", timelapseSelect),
        boolKey("timelapse/draft", timelapseDraft),
    };
}

// The order matters: tool keys come before the anti-aliasing override at the end, the restore
// switch before the colours, and the environment defaults before the environment table.
void MainWindow::readSettingGroups(const QSettings& store)
{
    readSettingKeys(store, colorViewSettingKeys());
    readSettingKeys(store, toolSettingKeys());
    // The bars show what the brush environment holds, read or not.
    vask::CBrushEnv& env = brushEnv();
    // The keys behind these five boxes write into environment fields and never touch the boxes.
    // Without these lines a box could disagree with the field it stands for.
    barSpoitIgnoreLayerColor->setChecked(env.m_spoitIgnoreLayerColor);
    barSpoitIgnoreDraft->setChecked(env.m_spoitIgnoreDraft);
    barSpoitTransparent->setChecked(env.m_spoitTransparent);
    barSpoitDrag->setChecked(env.m_spoitDrag);
    barPathIgnoreDraft->setChecked(env.m_pathIgnoreDraft);

    readSettingKeys(store, transformSettingKeys());
    // The action was set by the table just read, so this tests the stored choice. When it is off,
    // the environment's present colours stay.
    if (ui->action_ColorRestore->isChecked())
        restoreColors(store);

    // Starting values for the table below, which replaces them with what the file holds. Set after
    // that call, they would overwrite the user's choices.
    showVornelButton = true;
    showPixivButton = true;
    vask::GetMangaEngine()->SetMultiTouchRotate(true);
    vask::GetMangaEngine()->SetSingleTouchPaint(true);
    layerRemoveWarning = false;
    readSettingKeys(store, environmentSettingKeys());
    // Comes after the environment table because "env/showNaviRot" is read there. The navigation
    // panel may be absent.
    if (widgetNavi != nullptr)
        widgetNavi->updateRotationBar();
    // The environment holds the opposite of the "env/huion" flag, so it has to be derived again
    // after each read of that flag.
    env.m_tabletOption = !huionTablet;
    vask::SetPreviewRightHanded(engineSettings().m_rightHanded != 0);
    // Overrides the four anti-aliasing boxes that the tool table set earlier, so a stored false
    // for "tool/brushAA" still starts checked. The bucket, wand and text boxes keep their stored
    // state.
    if (initAA) {
        for (QCheckBox* box : {barBrushAA, barFillAA, barSelectAA, barSelectPenAA})
            box->setChecked(true);
    }
}

// The second part of reading. The brush panel is checked for null, and its search bar handles its
// own keys from the same store.
void MainWindow::readLateSettingGroups(const QSettings& store)
{
    readSettingKeys(store, lateToolSettingKeys());
    readSettingKeys(store, animeSettingKeys());
    if (widgetBrush != nullptr)
        widgetBrush->top->loadSettings(store);
}

void MainWindow::restoreColors(const QSettings& store)
{
    vask::CBrushEnv& env = brushEnv();
    // The locals start from the present colours, so bits that no channel key touches, among them
    // the top byte, carry over.
    uint32_t fore = env.GetForeColor();
    uint32_t back = env.GetBackColor();
    readSettingKeys(store, colorSettingKeys(fore, back));
    // The foreground is always made opaque, while the background keeps the top byte it had before
    // reading. The environment receives each colour once, complete, and the display is refreshed
    // after both.
    env.SetForeColor(fore | 0xFF000000u);
    env.SetBackColor(back);
    refreshColors();
}

void MainWindow::writeSettingGroups(QSettings& store)
{
    // Must come before writing: the bar keys are written from the environment, so without this
    // copy the file would get values from before the last changes in the bars.
    readOptionBars();
    // Placeholders for the colour table's reference parameters. The zeros never reach the file,
    // because those keys get their values from the environment.
    uint32_t fore = 0;
    uint32_t back = 0;
    // The colours are written whether or not restoring is switched on, so switching it on later
    // finds values in the file. The initialiser list keeps all the tables alive for the whole
    // loop.
    for (const std::vector<SettingKey>& keys : {colorViewSettingKeys(), toolSettingKeys(), transformSettingKeys(),
                                                colorSettingKeys(fore, back), environmentSettingKeys(),
                                                lateToolSettingKeys(), animeSettingKeys()})
        writeSettingKeys(store, keys);
    if (widgetBrush != nullptr)
        widgetBrush->top->saveSettings(store);
}
