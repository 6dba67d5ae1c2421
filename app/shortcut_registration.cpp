// The captions and categories under which the shortcut editor shows the key
// map's commands: menu texts of the UI language, without accelerator marks
// and trailing ellipses. The table keeps the menus' own order; it names
// FilterColorBalance, which the key map does not hold, and leaves out
// AnimeOnionNextPrevLoop, which keeps its id as caption.
#include "app/main_window.h"

#include "controls/menu_accelerator.h"
#include "controls/ui_hub.h"
#include "text/text_tables.h"

namespace {

using TTextTable = QString (*)(int);

// One command and the place of its caption. The text is kept as a function and a number rather
// than a string, because these tables are constants set up before any UI language could be asked
// for.
struct TRegistration {
    // Must match the key map's id, which can differ from the action's name: "EditTrim" belongs to
    // "action_EditTrimming".
    const char* id;
    // Held per row, since one group may draw on several text tables.
    TTextTable table;
    // Means something only together with the table beside it: message 5 is a different text in
    // textMenuFile and in textMenuEdit.
    int messageId;
};

// One heading and its run of rows. The heading has its own table and number, independent of those
// of the rows.
struct TCategory {
    TTextTable table;
    int messageId;
    // Points into one of the constant arrays below; nothing is owned or freed.
    const TRegistration* first;
    // The pointer carries no length, so this is the only bound on the row loop.
    int count;
};

// Message numbers do not follow the row order: FileOpenAsLayer, number 17, stands between 3 and 5.
// Sorting by number would lose the menu order.
const TRegistration kFile[] = {
    {"FileNew", textMenuFile, 1},          {"FileNewClip", textMenuFile, 2},      {"FileOpen", textMenuFile, 3},
    {"FileOpenAsLayer", textMenuFile, 17}, {"FileSave", textMenuFile, 5},         {"FileSaveAs", textMenuFile, 6},
    {"FileSaveAsDate", textMenuFile, 18},  {"FileLapseBegin", textMenuFile, 28},  {"FileLapseEnd", textMenuFile, 29},
    {"FilePrint", textMenuFile, 11},       {"FileExport", textMenuFile, 13},      {"FileExportCMYK", textMenuFile, 15},
    {"FileExportICO", textMenuFile, 23},   {"FileEnv", textMenuFile, 8},          {"FileShortcut", textMenuFile, 10}};

// The ids are the key map's short forms, such as EditRotLeft, and kRenamedActions ties those to
// differently named actions. Renaming an id here alone would detach its caption from the command.
const TRegistration kEdit[] = {
    {"EditUndo", textMenuEdit, 1},        {"EditRedo", textMenuEdit, 2},        {"EditCut", textMenuEdit, 3},
    {"EditCopy", textMenuEdit, 4},        {"EditCopyMerged", textMenuEdit, 12}, {"EditPaste", textMenuEdit, 5},
    {"EditTrim", textMenuEdit, 6},        {"EditRotLeft", textMenuEdit, 7},     {"EditRotRight", textMenuEdit, 8},
    {"EditRotMirror", textMenuEdit, 9},   {"EditResolution", textMenuEdit, 10}, {"EditResize", textMenuEdit, 11},
    {"EditExpansion", textMenuEdit, 14}};

// The rows from LayerVisible to the end take their captions from textLayer, the ones before from
// textMenuLayer. When a row is moved or copied, its table and number must stay together.
const TRegistration kLayer[] = {{"LayerAdd32", textMenuLayer, 1},
                                {"LayerAdd8", textMenuLayer, 15},
                                {"LayerAdd1", textMenuLayer, 16},
                                {"LayerAddFolder", textMenuLayer, 20},
                                {"LayerAddMask", textMenuLayer, 47},
                                {"LayerAddStencil", textMenuLayer, 48},
                                {"LayerDuplicate", textMenuLayer, 2},
                                {"LayerMerge", textMenuLayer, 3},
                                {"LayerMergeFolder", textMenuLayer, 21},
                                {"LayerCombineInFolder", textMenuLayer, 53},
                                {"LayerMergeAll", textMenuLayer, 30},
                                {"LayerAddKoma", textMenuLayer, 25},
                                {"LayerRasterMaterial", textMenuLayer, 26},
                                {"LayerRemove", textMenuLayer, 4},
                                {"LayerHorizontally", textMenuLayer, 9},
                                {"LayerVertically", textMenuLayer, 8},
                                {"LayerFill", textMenuLayer, 5},
                                {"LayerClear", textMenuLayer, 6},
                                {"LayerClearThrough", textMenuLayer, 72},
                                {"LayerVisible", textLayer, 305},
                                {"LayerPropProtect", textLayer, 302},
                                {"LayerPropClipping", textLayer, 303},
                                {"LayerPropLock", textLayer, 304},
                                {"LayerPropDraft", textLayer, 306},
                                {"LayerPropDialog", textLayer, 307}};

// The filter captions come from the layer menu's table, so their numbers share one range with most
// of kLayer's: 10 is FilterLevel here, while 9 is LayerHorizontally there.
const TRegistration kFilter[] = {
    {"FilterLevel", textMenuLayer, 10},    {"FilterBrightness", textMenuLayer, 77},
    {"FilterHue", textMenuLayer, 11},      {"FilterToneCurve", textMenuLayer, 44},
    {"FilterPoster", textMenuLayer, 78},   {"FilterGradMap", textMenuLayer, 61},
    {"FilterNegaPosi", textMenuLayer, 73}, {"FilterMonoY", textMenuLayer, 74},
    {"FilterMonoRGB", textMenuLayer, 75},  {"FilterColorBalance", textMenuLayer, 45},
    {"FilterChannelOp", textMenuLayer, 46}, {"FilterChromaticAberration", textMenuLayer, 49},
    {"FilterGauss", textMenuLayer, 12},    {"FilterMosaic", textMenuLayer, 13},
    {"FilterExtract", textMenuLayer, 22},  {"FilterCloud", textMenuLayer, 33},
    {"FilterSand", textMenuLayer, 34}};

// Uses messages 1 to 11 once each, but not in sequence: SelectTransform is 8, SelectMesh 10 and
// SelectBorder 9.
const TRegistration kSelect[] = {
    {"SelectAll", textMenuSelect, 1},         {"SelectDeselect", textMenuSelect, 2},
    {"SelectInverse", textMenuSelect, 3},     {"SelectExpand", textMenuSelect, 4},
    {"SelectContract", textMenuSelect, 5},    {"SelectTransform", textMenuSelect, 8},
    {"SelectMesh", textMenuSelect, 10},       {"SelectBorder", textMenuSelect, 9},
    {"SelectHighlight", textMenuSelect, 11},  {"SelectFromOpacity", textMenuSelect, 6},
    {"SelectFromBrightness", textMenuSelect, 7}};

// The numbers have gaps, with no row for 8, 11 or 13, so a row's number cannot be worked out from
// its position.
const TRegistration kSnap[] = {
    {"SnapOff", textMenuSnap, 1},       {"SnapParallel", textMenuSnap, 2},  {"SnapCrisscross", textMenuSnap, 3},
    {"SnapFour", textMenuSnap, 4},      {"SnapRadial", textMenuSnap, 5},    {"SnapCircle", textMenuSnap, 6},
    {"SnapCurve", textMenuSnap, 7},     {"Snap3D", textMenuSnap, 12},       {"SnapGrid", textMenuSnap, 15},
    {"SnapGuide", textMenuSnap, 16},    {"SnapSettings", textMenuSnap, 14}, {"SnapDrawCurve", textMenuSnap, 9},
    {"SnapDrawCurveFade", textMenuSnap, 10}};

// The array size is deduced from the rows, and category() picks it up, so a row can be added
// without changing a count.
const TRegistration kColor[] = {{"ColorTransparent", textMenuColor, 5},
                                {"ColorSwap", textMenuColor, 1},
                                {"ColorInit", textMenuColor, 2},
                                {"ColorGradEdit", textMenuColor, 11}};

// These captions come from textGeneral, where the rows start at 2101, just after the group's
// heading at 2100.
const TRegistration kBrush[] = {{"BrushPrev", textGeneral, 2101},     {"BrushNext", textGeneral, 2102},
                                {"BrushPrevSize", textGeneral, 2103}, {"BrushNextSize", textGeneral, 2104},
                                {"BrushBS", textGeneral, 2105},       {"BrushEdit", textGeneral, 2110}};

// ViewRight, number 6, comes before ViewLeft, number 4; the rows are not to be put in numeric
// order.
const TRegistration kView[] = {
    {"ViewZoomIn", textMenuView, 1},       {"ViewZoomOut", textMenuView, 2},       {"ViewZoomAdjust", textMenuView, 3},
    {"ViewZoom100", textMenuView, 28},     {"ViewZoom200", textMenuView, 29},      {"ViewRight", textMenuView, 6},
    {"ViewLeft", textMenuView, 4},         {"ViewFlipInit", textMenuView, 5},      {"ViewFlip", textMenuView, 7},
    {"ViewActiveLayer", textMenuView, 30}, {"ViewGrid", textMenuView, 8},          {"ViewGridSettings", textMenuView, 27},
    {"ViewTrans", textMenuView, 9},        {"ViewCheckerDark", textMenuView, 31}};

// Only commands with a row get texts from registerCommandTexts, so a new animation command needs
// one here to have its caption set.
const TRegistration kAnimation[] = {
    {"AnimeOnion", textMenuAnimation, 15},        {"AnimeOnionNextPrev", textMenuAnimation, 20},
    {"AnimeOnionBase", textMenuAnimation, 19},    {"AnimeOnionBright", textMenuAnimation, 31},
    {"AnimeOnionOpacity", textMenuAnimation, 32}, {"AnimeOnionPlay", textMenuAnimation, 18},
    {"AnimeOnionUpper", textMenuAnimation, 16},   {"AnimeOnionLower", textMenuAnimation, 17}};

// Messages 1 to 18 each appear once, with ToolDotBrush (3) ahead of ToolEraser (2). A swapped
// number still compiles and shows up only as a wrong caption in the shortcut editor.
const TRegistration kTool[] = {
    {"ToolBrush", textMenuTool, 1},       {"ToolDotBrush", textMenuTool, 3},     {"ToolEraser", textMenuTool, 2},
    {"ToolMove", textMenuTool, 4},        {"ToolBucket", textMenuTool, 6},       {"ToolGradient", textMenuTool, 7},
    {"ToolFill", textMenuTool, 5},        {"ToolFillLasso", textMenuTool, 18},   {"ToolSelect", textMenuTool, 8},
    {"ToolLasso", textMenuTool, 16},      {"ToolWand", textMenuTool, 9},         {"ToolSelectPen", textMenuTool, 10},
    {"ToolSelectErase", textMenuTool, 11}, {"ToolObject", textMenuTool, 15},     {"ToolDivide", textMenuTool, 17},
    {"ToolText", textMenuTool, 14},       {"ToolSpoit", textMenuTool, 12},       {"ToolHand", textMenuTool, 13}};

// Taking the array by reference lets the compiler deduce N, so the count always equals the real
// number of rows: kColor gives 4. A plain pointer parameter would lose the size.
template <int N>
constexpr TCategory category(TTextTable table, int messageId, const TRegistration (&rows)[N])
{
    // The array decays to a pointer to its first row, so it has to outlive the category; the
    // constants above last for the whole run.
    return {table, messageId, rows, N};
}

// The groups are registered in this order, and an array not listed here has no effect. Most
// headings are message 0 of their menu's table; the filters use message 32 of the layer table, and
// the brushes 2100 of textGeneral.
const TCategory kCategories[] = {
    category(textMenuFile, 0, kFile),           category(textMenuEdit, 0, kEdit),
    category(textMenuLayer, 0, kLayer),         category(textMenuLayer, 32, kFilter),
    category(textMenuSelect, 0, kSelect),       category(textMenuSnap, 0, kSnap),
    category(textMenuColor, 0, kColor),         category(textGeneral, 2100, kBrush),
    category(textMenuView, 0, kView),           category(textMenuAnimation, 0, kAnimation),
    category(textMenuTool, 0, kTool)};

} // namespace

// Fetches every text at the moment of the call, so after a change of UI language it has to run
// again for the key map to get the new texts.
void MainWindow::registerCommandTexts()
{
    ShortcutKeyMap& map = UIHub::instance()->m_shortcutKeyMap;
    for (const TCategory& group : kCategories) {
        // Looked up and stripped once per group, then given to every row in it.
        const QString categoryText = stripMenuText(group.table(group.messageId));
        for (int i = 0; i < group.count; ++i) {
            const TRegistration& row = group.first[i];
            // For the EditTrim row the caption is textMenuEdit(6) and the category
            // textMenuEdit(0), both stripped of menu marks.
            map.setCommandText(QLatin1String(row.id), stripMenuText(row.table(row.messageId)), categoryText);
        }
    }
}
