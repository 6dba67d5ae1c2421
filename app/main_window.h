// The program's one top-level window: the menu form, the tool and option
// bars, the dock panels, the document area of canvas windows, the settings
// stores and the UI state that belongs to no canvas. Built in a fixed order
// whose steps the start-up log records.
#pragma once

#include "_manga/ruler/symmetry_ruler.h"
#include "_manga/gradient/gradient.h"
#include "_manga/image/image_fwd.h"
#include "app/auto_save.h"
#include "host/window_host.h"
#include "controls/panels_fwd.h"
#include "controls/unsaved_files.h"

#include <QByteArray>
#include <QHash>
#include <QMainWindow>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QCloseEvent;
class QDockWidget;
class QKeyEvent;
class QKeySequence;
class QShowEvent;
class QTimerEvent;
class QComboBox;
class QPushButton;
class QLabel;
class QSliderAlpha;
class QToolBar;
class QToolButton;
class QRadioButton;
class QSpinBox;
class WidgetGrad;
class QEvent;
class QMenu;
class QNetworkReply;
class QResizeEvent;
class QSettings;
class WidgetCanvas;
namespace vask {
class CMangaDoc;
class CMangaLayer;
class CSnapRuler;
struct TSavedSnap;
} // namespace vask
class WidgetCentral;
class PanelVisibility;
struct PaletteEntry;
class WindowStateManager;
struct Ui_MainWindow;
struct SettingKey;

class MainWindow : public QMainWindow, public CWindowHost
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // What the code below reads and writes of the members further down.
    QWidget* hostWidget() override { return this; }
    QSettings* settingsStore() const override { return settings; }
    const std::vector<double>& brushSizeList() const override { return brushSizes; }
    void setBrushSizeList(const std::vector<double>& sizes) override { brushSizes = sizes; }
    bool isTextVertical() const override { return textVertical; }
    void setTextVertical(bool vertical) override { textVertical = vertical; }
    bool isTextAntialiased() const override;
    bool isBrushSizeViewed() const override { return viewBrushSize; }
    bool isNaviRotationShown() const override { return showNaviRot; }
    bool isBrushCursorHidden() const override { return hideBrushCursor; }
    bool isFastKzpSave() const override { return saveKzpFast; }
    bool isVornelButtonShown() const override { return showVornelButton; }
    bool isPixivButtonShown() const override { return showPixivButton; }
    bool isHuionTablet() const override { return huionTablet; }
    int brushCoordMode() const override { return brushCoord; }
    bool wasResizedDuringTransform() const override { return resizedDuringTransform; }
    void setResizedDuringTransform(bool resized) override { resizedDuringTransform = resized; }
    bool pointerPenActive() const override { return m_pointerPenActive; }
    void setPointerPenActive(bool active) override { m_pointerPenActive = active; }
    bool pointerPenPressed() const override { return m_pointerPenPressed; }
    void setPointerPenPressed(bool pressed) override { m_pointerPenPressed = pressed; }
    bool lapseAlways() const override { return timelapseAlways; }
    bool lapseMirror() const override { return timelapseMirror; }
    void setLapseMirror(bool mirror) override { timelapseMirror = mirror; }
    bool lapseSelect() const override { return timelapseSelect; }
    void setLapseSelect(bool select) override { timelapseSelect = select; }
    bool lapseDraft() const override { return timelapseDraft; }
    void setLapseDraft(bool draft) override { timelapseDraft = draft; }
    int thumbnailMax() const override { return autoThumbMax; }
    void setThumbnailMax(int side) override { autoThumbMax = side; }
    QString thumbnailFolder() const override { return autoThumbFolder; }
    void setThumbnailFolder(const QString& folder) override { autoThumbFolder = folder; }
    int32_t translateMenuTime() const override { return translateMenuMs; }
    QString templateFolder() const override { return newTemplateFolder; }
    QString lapseFolder() const override { return timelapseFolder; }
    QString settingsBackupFolder() const override { return backupSettingsFolder; }
    QString installId() const override { return installationId; }

    // The canvas window of the document area's current subwindow; null when
    // there is none or it holds another widget. Looked up on every call.
    WidgetCanvas* currentCanvas() const override;
    WidgetCentral* widgetCentral() const override { return central; }
    // The snap ruler of the current canvas's document, which the Snap menu
    // and buttons show and set; the engine's while no canvas is current.
    vask::CSnapRuler* snapRuler() const;

    // Hands the text to the application context's status line.
    void setStatusText(const QString& text);
    // debugLog and benchLog once per line, in order.
    void debugLogLines(const std::vector<std::u16string>& lines) override;
    void benchLogLines(const std::vector<std::u16string>& lines) override;

    // Tells the brush-script editor, when it exists, that the current brush changed.
    void updateBrushScriptDialog();
    // "main/bsEditorFolder": the folder of the brush-script editor's file
    // dialogs; the desktop folder while none is stored.
    QString bsEditorFolder() const override;
    void setBsEditorFolder(const QString& folder) override;
    // "main/openFolder": the folder of the last opened file; the last save
    // folder (saveFolder) while none is stored.
    QString openFolder() const;
    void setOpenFolder(const QString& folder);
    // "main/printFolder": the folder of the last PDF file printed into; the
    // last save folder (saveFolder) while none is stored.
    QString printFolder() const override;
    void setPrintFolder(const QString& folder) override;

    // 0 automatic, 1 English, 2..13 the other UI languages ("language/index").
    int languageIndex = 0;
    // Paths of the files in the settings folder.
    QString initializeIniPath, configIniPath, languageIniPath, colorHistoryIniPath, newHistoryIniPath,
        shortcutIniPath, gradXmlPath, abortMarkerPath, startupLogPath, brushIniPath, brushGroupIniPath,
        eraserIniPath, eraserGroupIniPath, brushSizeIniPath, brushListPath, eraserListPath, brushListTmpPath,
        eraserListTmpPath;
    // Sub-folders of the settings folder, each ending with "/".
    QString brushBitmapFolder, brushPathFolder, brushScriptFolder, brushTextureFolder, newTemplateFolder,
        timelapseFolder, debugFolder, backupSettingsFolder;
    // Made by openSettings on "Config.ini".
    QSettings* settings = nullptr;
    // The store on "Language.ini".
    QSettings* languageSettings = nullptr;
    // This start writes the start-up log.
    bool startupLogActive = false;
    WindowStateManager* windowState = nullptr;
    bool smallIcon = false;
    // Gives the menus and actions the texts of the UI language; the
    // constructor calls it once, for a language other than English.
    void translateMenu();
    // Removes the "(&X)" groups of the translated menus and actions, except
    // those of a fixed list of members. Nothing calls it at start.
    void stripMenuAccelerators();
    // Set the title or text unless the text is empty.
    static void setMenuTitle(QMenu* menu, const QString& text);
    static void setActionText(QAction* action, const QString& text);
    // textTool(id), unchanged.
    static QString toolText(int id);

    // Time taken by translateMenu, in milliseconds; the start time while it runs.
    int32_t translateMenuMs = 0;
    // The dock panels (made by InitWidgets).
    WidgetColor* widgetColor = nullptr;
    WidgetColorHistory* widgetColorHistory = nullptr;
    WidgetPalette* widgetPalette = nullptr;
    WidgetBrushPreview* widgetBrushPreview = nullptr;
    WidgetBrushControl* widgetBrushControl = nullptr;
    WidgetBrushSize* widgetBrushSize = nullptr;
    WidgetBrush* widgetBrush = nullptr;
    WidgetNavi* widgetNavi = nullptr;
    WidgetLayer* widgetLayer = nullptr;
    WidgetReference* widgetReference = nullptr;
    WidgetCentral* central = nullptr;

    // Refreshes what the UpdateFlags bits name, then the per-call work: the
    // canvas's dirty rectangles, the layer panels, the undo buttons and the
    // option-bar controls. GUI thread only.
    void mangaUpdate(uint32_t flags) override;
    // Enable the undo bar's buttons and the canvas-dependent option-bar
    // controls from the current canvas (all off without one).
    void updateUndoButtons() override;
    void updateToolBarControls();
    // The Edit menu follows the canvas's undo and redo at once.
    void updateEditActions();

    // The core of every tool switch: drops a running free transform, ends
    // the floating state, stores the selection-paint flag and redraws the
    // canvas as cheaply as the change allows; then the undo buttons and no
    // tool checked, no option bar shown.
    void setToolIndex(bool selectionPaint, int previousTool, bool rebuildView);
    // Unchecks the tool actions and hides the option bars.
    void clearToolSelection();
    // 0 brushes, 1 erasers: the brush panel shows that list and its current
    // brush becomes the active brush.
    void selectBrushList(int listKind);
    // Runs the tool command of a tool index (3 and values outside 0..18 do nothing).
    void setTool(int index);

    std::vector<vask::CGradient>& gradientList() override { return gradients; }
    int gradientIndex() const override { return m_currentGradientIndex; }
    // Stores the index as it is.
    void setGradientIndex(int index) override { m_currentGradientIndex = index; }
    // A default record while the index names no gradient.
    vask::CGradient currentGradientCopy() const;
    // Renders the current gradient into the brush environment's table.
    void applyCurrentGradient();
    // The gradation bar's kind box on "Custom", without its activated signal.
    void selectCustomGradation() override;
    // The colour panel, the palette selection, the gradient editor's stops
    // and the gradient preview follow the brush colours.
    void refreshColors() override;
    // Adds the foreground colour to the colour history while its panel is shown.
    void recordColorHistory() override;
    // Removes every file of the canvas's auto-save slot.
    void removeAutoSave(WidgetCanvas* canvas) override;
    // 10 with "10 px" checked, else 1.
    int moveStep() const;

    // The tool actions in tool-index order (index 3 is the liquify tool's).
    static constexpr int kToolCount = 19;
    QAction* toolActions[kToolCount] = {};
    // The tools tool bar ("ToolBar") and the undo bar ("UndoBar").
    QToolBar* toolBar = nullptr;
    QToolBar* undoBar = nullptr;
    // The option bars, one per tool or tool group; only the current tool's is shown.
    QToolBar* brushBar = nullptr;
    QToolBar* dotBar = nullptr;
    QToolBar* fillBar = nullptr;
    QToolBar* fillLassoBar = nullptr;
    QToolBar* bucketBar = nullptr;
    QToolBar* wandBar = nullptr;
    QToolBar* gradBar = nullptr;
    QToolBar* moveBar = nullptr;
    QToolBar* divideBar = nullptr;
    QToolBar* selectBar = nullptr;
    QToolBar* selectPenBar = nullptr;
    QToolBar* textBar = nullptr;
    QToolBar* spoitBar = nullptr;
    QToolBar* liquifyBar = nullptr;
    QToolBar* pathBar = nullptr;
    QToolBar* nullBar = nullptr;
    // The snap buttons on BrushBar: ten modes, then the setting button.
    QAction* snapOff = nullptr;
    QAction* snapPara = nullptr;
    QAction* snapXY = nullptr;
    QAction* snapFour = nullptr;
    QAction* snapRadial = nullptr;
    QAction* snapCircle = nullptr;
    QAction* snapCurve = nullptr;
    QAction* snap3D = nullptr;
    QAction* snapGrid = nullptr;
    QAction* snapGuide = nullptr;
    QAction* snapSetting = nullptr;
    // The symmetry choices of the brush and dot tools (18 presets) and of the
    // fill tool (13); a combo box's index is the index into its list.
    QComboBox* barBrushSymmetryKind = nullptr;
    QComboBox* barDotSymmetryKind = nullptr;
    QComboBox* barFillSymmetryKind = nullptr;
    std::vector<vask::CSymmetryRuler> symmetryPresets;
    std::vector<vask::CSymmetryRuler> shapeSymmetryPresets;
    // The corner-ratio percentages of the brush, fill and select bars.
    QComboBox* barBrushCornerRatio = nullptr;
    // BrushBar.
    QCheckBox* barBrushShape = nullptr;
    QComboBox* barBrushType = nullptr;
    QCheckBox* barBrushFromCenter = nullptr;
    QCheckBox* barBrushRoundCorner = nullptr;
    QCheckBox* barBrushSymmetry = nullptr;
    QPushButton* barBrushSymmetryCenter = nullptr;
    QCheckBox* barBrushAA = nullptr;
    QComboBox* barBrushCorrection = nullptr;
    // "Soft Edge" of the eraser.
    QCheckBox* barEraserEdge = nullptr;
    QCheckBox* barBrushBothZero = nullptr;
    // DotBar.
    QCheckBox* barDotShape = nullptr;
    QComboBox* barDotType = nullptr;
    QComboBox* barDotPx = nullptr;
    QSliderAlpha* barDotAlpha = nullptr;
    QLabel* barDotAlphaLabel = nullptr;
    QCheckBox* barDotAA = nullptr;
    QCheckBox* barDotSymmetry = nullptr;
    QPushButton* barDotSymmetryCenter = nullptr;
    // FillBar.
    QCheckBox* barFillSymmetry = nullptr;
    QPushButton* barFillSymmetryCenter = nullptr;
    QCheckBox* barFillAA = nullptr;
    QCheckBox* barFillRoundCorner = nullptr;
    QCheckBox* barFillFromCenter = nullptr;
    QCheckBox* barFillKeepRatio = nullptr;
    QSliderAlpha* barFillAlpha = nullptr;
    QLabel* barFillAlphaLabel = nullptr;
    // FillLassoBar.
    QCheckBox* barFillLassoClosed = nullptr;
    QComboBox* barFillLassoTarget = nullptr;
    QComboBox* barFillLassoRef = nullptr;
    QSliderAlpha* barFillLassoTolerance = nullptr;
    QLabel* barFillLassoToleranceLabel = nullptr;
    QCheckBox* barFillLassoAA = nullptr;
    QComboBox* barFillLassoExpand = nullptr;
    QSliderAlpha* barFillLassoAlpha = nullptr;
    QLabel* barFillLassoAlphaLabel = nullptr;
    QCheckBox* barFillLassoNarrow = nullptr;
    QCheckBox* barFillLassoLeak = nullptr;
    QComboBox* barFillLassoLeakLevel = nullptr;
    // Fill an empty combo box with the 18 presets' names, or the first 13; disabled.
    void initSymmetryCombo(QComboBox* box);
    void initShapeSymmetryCombo(QComboBox* box);
    QComboBox* barFillCornerRatio = nullptr;
    QComboBox* barSelectCornerRatio = nullptr;
    std::vector<vask::CGradient> gradients;
    // The undo bar's buttons and the option-bar controls whose enabled
    // state follows the canvas (made by InitToolbar).
    QToolButton* undoUndo = nullptr;
    QToolButton* undoRedo = nullptr;
    QPushButton* barSelectDeselect = nullptr;
    QPushButton* barWandDeselect = nullptr;
    QPushButton* barSelectPenDeselect = nullptr;
    QPushButton* barSelectTransform = nullptr;
    QPushButton* barSelectFree = nullptr;
    QPushButton* barSelectMesh = nullptr;
    QCheckBox* barFillSnapGrid = nullptr;
    QCheckBox* barGradSnapGrid = nullptr;
    QCheckBox* barSelectSnapGrid = nullptr;
    QPushButton* barMoveDetermin = nullptr;
    QAction* barMoveLeft = nullptr;
    QAction* barMoveUp = nullptr;
    QAction* barMoveDown = nullptr;
    QAction* barMoveRight = nullptr;
    QPushButton* barDivideAdd = nullptr;
    QPushButton* barDivideDiv = nullptr;
    QPushButton* barLiquifyDone = nullptr;
    QCheckBox* barMoveTen = nullptr;
    QComboBox* barFillType = nullptr;
    QComboBox* barSelectType = nullptr;
    QComboBox* barGradType = nullptr;
    // BucketBar.
    QComboBox* barBucketRef = nullptr;
    QSliderAlpha* barBucketTolerance = nullptr;
    QLabel* barBucketToleranceLabel = nullptr;
    QCheckBox* barBucketErase = nullptr;
    QCheckBox* barBucketAA = nullptr;
    QComboBox* barBucketExpand = nullptr;
    QCheckBox* barBucketLeak = nullptr;
    QComboBox* barBucketLeakLevel = nullptr;
    // WandBar.
    QComboBox* barWandRef = nullptr;
    QSliderAlpha* barWandTolerance = nullptr;
    QLabel* barWandToleranceLabel = nullptr;
    QCheckBox* barWandAA = nullptr;
    QComboBox* barWandExpand = nullptr;
    QCheckBox* barWandLeak = nullptr;
    QComboBox* barWandLeakLevel = nullptr;
    // GradBar.
    QComboBox* barGradShape = nullptr;
    QComboBox* barGradSpread = nullptr;
    WidgetGrad* barGradPreview = nullptr;
    // MoveBar.
    QCheckBox* barMoveEach = nullptr;
    QCheckBox* barMovePickLayer = nullptr;
    // DivideBar.
    QSpinBox* barDivideX = nullptr;
    QComboBox* barDivideUnitX = nullptr;
    QSpinBox* barDivideY = nullptr;
    QComboBox* barDivideUnitY = nullptr;
    // SelectBar: the combine modes new, add, subtract and intersect.
    QAction* barSelectNew = nullptr;
    QAction* barSelectAdd = nullptr;
    QAction* barSelectSub = nullptr;
    QAction* barSelectAnd = nullptr;
    QCheckBox* barSelectAA = nullptr;
    QCheckBox* barSelectRoundCorner = nullptr;
    QCheckBox* barSelectFromCenter = nullptr;
    QCheckBox* barSelectKeepRatio = nullptr;
    // SelectPenBar.
    QCheckBox* barSelectPenAA = nullptr;
    // TextBar.
    QCheckBox* barTextAA = nullptr;
    // SpoitBar.
    QComboBox* barSpoitRef = nullptr;
    QCheckBox* barSpoitIgnoreLayerColor = nullptr;
    QCheckBox* barSpoitIgnoreDraft = nullptr;
    QCheckBox* barSpoitTransparent = nullptr;
    QCheckBox* barSpoitDrag = nullptr;
    QComboBox* barSpoitAverage = nullptr;
    // LiquifyBar: the five modes in mode order.
    QAction* barLiquify0 = nullptr;
    QAction* barLiquify1 = nullptr;
    QAction* barLiquify2 = nullptr;
    QAction* barLiquify3 = nullptr;
    QAction* barLiquify4 = nullptr;
    QSliderAlpha* barLiquifyValue = nullptr;
    QLabel* barLiquifyValueLabel = nullptr;
    QCheckBox* barLiquifyFixed = nullptr;
    // PathBar.
    QRadioButton* barPathOp0 = nullptr;
    QRadioButton* barPathOp1 = nullptr;
    QCheckBox* barPathIgnoreDraft = nullptr;
    // NullBar.
    QLabel* barNullLabel = nullptr;
    // "env/initAA": the anti-aliasing boxes of the brush, fill, select and
    // selection-pen bars start checked whatever their keys say.
    bool initAA = true;
    // "main/adjustIconSize": setSmallIcon may shrink the tool bars' icons.
    bool adjustIconSize = false;
    // The brush sizes of the size list, ascending.
    std::vector<double> brushSizes;
    // The dock windows of the ten panels (made by InitWidgets).
    QDockWidget* dockColor = nullptr;
    QDockWidget* dockColorHistory = nullptr;
    QDockWidget* dockPalette = nullptr;
    QDockWidget* dockBrushPreview = nullptr;
    QDockWidget* dockBrushControl = nullptr;
    QDockWidget* dockBrush = nullptr;
    QDockWidget* dockNavi = nullptr;
    QDockWidget* dockLayer = nullptr;
    QDockWidget* dockReference = nullptr;
    QDockWidget* dockBrushSize = nullptr;
    // The ten panels and their docks in creation order (null before InitWidgets).
    static constexpr int kPanelCount = 10;
    std::array<QWidget*, kPanelCount> panelWidgets() const;
    std::array<QDockWidget*, kPanelCount> panelDocks() const;
    // The hidden flag of panel i (creation order): its last show or hide
    // event while not frozen hid it.
    bool isPanelHidden(int index) const;
    void setPanelHidden(int index, bool hidden);
    // The settings key of panel i's visibility, "color/visible" ...
    static const char* panelVisibleKey(int index);
    // Shows or hides all ten docks.
    void setAllDocksVisible(bool visible);
    // The panels are hidden by the show/hide command.
    bool panelsHidden = false;
    // The dock layout saved when that command hid the panels.
    QByteArray panelsState;
    bool hideBrushCursor = false;
    bool saveKzpFast = true;
    // "timelapse/always": every canvas records a time-lapse.
    bool timelapseAlways = false;
    // "timelapse/mirror", "timelapse/select", "timelapse/draft": what a
    // recording draws (the inverted display, the selection, draft layers).
    bool timelapseMirror = false;
    bool timelapseSelect = false;
    bool timelapseDraft = true;
    // "env/autoThumb", "env/autoThumbFolder", "env/autoThumbMax": a PNG
    // thumbnail beside every saved project, in that sub-folder, fitted into
    // a square of that many pixels.
    bool autoThumb = false;
    QString autoThumbFolder = QStringLiteral("_thumb_");
    int autoThumbMax = 512;
    // After a project save: the thumbnail of the canvas's document. code: 0
    // written or switched off (true), 1 the document has no file, 2 the
    // folder could not be made, 3 the picture could not be written (false).
    static bool saveAutoThumbnail(WidgetCanvas* canvas, int& code);
    // The sub-folder name of the thumbnails: the setting when it is one
    // plain folder name, else "_thumb_".
    static QString thumbnailFolderName(const QString& setting);

    // ---- what the canvas windows read and write ----
    // A pointer-message pen is in use: the canvas windows ignore the mouse.
    bool m_pointerPenActive = false;
    // The last pointer-message pen sample had pressure above 0.
    bool m_pointerPenPressed = false;
    // Set by resizeEvent while the current canvas has a free transform;
    // cleared by the canvas window's next layout.
    bool resizedDuringTransform = false;
    // "env/brushCoord": 0 tablet coordinates, 1 mouse coordinates.
    int brushCoord = 0;
    bool showVornelButton = true;
    bool showPixivButton = true;
    // "view/brushSize": the brush circle also without the tool's outline request.
    bool viewBrushSize = true;
    // "env/showNaviRot": the navigator's rotation bar stays shown.
    bool showNaviRot = false;
    // The pen's eraser end came into use (true) or was lifted away (false):
    // the eraser (the select eraser for the select pen) takes over while it
    // is in use, then the tool from before comes back.
    void switchPenTail(bool tail) override;
    // Opens the file in a new canvas window of the document area and returns
    // it; null after the message that says why nothing opened. remember: the
    // file's folder becomes the open folder (also when the open fails) and a
    // successful open goes to the recent lists; untitled: the document is
    // named "Untitled".
    static WidgetCanvas* openFile(const QString& path, bool remember, bool untitled);
    // The name patterns of the files openFile reads: kzp, png, jpg, jpeg, jpe, gif, psd, bmp.
    static QStringList openFileNameFilters();

    // ---- the command slots' shared guards ----
    // Prelude of a filter command: drops a running free transform, asks the
    // gate, ends the floating state; false (canvas null) when the command
    // must not run or there is no current canvas window.
    bool prepareFilterCommand(WidgetCanvas*& canvas);
    // The same prelude for an edit command: the current canvas window, or null.
    WidgetCanvas* prepareEditCommand();
    // Prelude of a layer-structure command: the current canvas window, or
    // null while its event thread holds queued pen events, when a layer
    // would be added to a full document, or when the gate refuses; a running
    // free transform is dropped and the floating state ended first.
    WidgetCanvas* prepareLayerCommand(bool addsLayer);
    // Tail of a layer-structure command: the layer list and navigator
    // refreshed and the current canvas's caches redrawn.
    void afterLayerCommand();

    // ---- canvas windows made without a file ----
    // A new "Untitled" canvas window from a tiled 32-bit or 64-bit image
    // (the first one given).
    void newCanvasFromTiledImage(const vask::CImageTile32* image32, const vask::CImageTile64* image64) override;
    // A new "Untitled" canvas window holding a copy of the multi-layer
    // clipboard's document; nothing when it is empty.
    void newCanvasFromLayerClipboard();
    // A new "Untitled" canvas window from the system clipboard's image;
    // nothing without one.
    void newCanvasFromSystemClipboard();

    // ---- user-data files and remembered folders ----
    // The settings folder's file of palette n (0..15).
    QString palettePath(int n) const;
    // The settings files of the folder in the settings format, read at start.
    QStringList settingsIniPaths() const;
    // Names in one warning the settings folder when it takes no new files
    // (the session's settings cannot be saved), with the reason; the settings
    // files that are there but could not be read, each with the reason; and
    // the list files that could not be read (unreadListFiles, then emptied):
    // the start went on without what they hold, and they are kept as they are.
    void warnUnreadSettings();
    // The brush lists and the gradient list the start could not read, each
    // with the name it was renamed aside to.
    QStringList unreadListFiles;
    // "uuid": the installation identifier, braced; made anew while the key is missing.
    QString installationId;
    // Replaces palette slot (0..15; others are ignored) of the palette panel
    // by the file's entries; without a file slot 0 gets the default palette
    // and the others stay empty.
    void loadPaletteIni(const QString& path, int slot);
    // Appends the 110 built-in swatches, each named "NONAME".
    static void appendDefaultPalette(std::vector<PaletteEntry>& entries);
    // Rewrites the file from palette n of the palette panel (entries "name",
    // "r", "g", "b"); the old file stays when the write fails.
    bool writePalette(const QString& path, int n);
    // The panels' closed flags from the visibility keys (missing keys change
    // nothing) and the status bar, then hideClosedPanels, the first layout of
    // the left column while the user has no layout of their own, and the
    // brush tool.
    void restorePanelVisibility();
    // "main/saveFolder" and "main/openLayerFolder": the desktop folder while none is stored.
    QString saveFolder() const override;
    void setSaveFolder(const QString& folder) override;
    // Stores the absolute folder of the file as the save folder.
    void setSaveFolderFromFile(const QString& file) override;
    QString openLayerFolder() const override;
    void setOpenLayerFolder(const QString& folder) override;

    // ---- timers (started by the first show) ----
    int timer500 = 0;
    int timer50 = 0;
    int timer200 = 0;
    int timer100 = 0;
    int timer80 = 0;
    bool firstShow = true;
    // The canvas window the last 200 ms tick saw; compared only, never used
    // (it may have closed). Meaningless until the first tick.
    WidgetCanvas* lastCanvas = nullptr;
    bool lastCanvasSeen = false;
    // Menu and tool bar states were kept while the current document was
    // drawn (keepsDocumentStates).
    bool documentStatesKept = false;
    // Time of the last idle-repaint check and the least gap to the next, in ms.
    uint32_t idleCheckTime = 0;
    uint32_t idleInterval = 150;
    // "env/tabletAPI3": the chosen pen-input API; -1 asks at start.
    int tabletApi = -1;
    AutoSave autoSave;

    // ---- opening files ----
    // The open dialog shown on the folder; the chosen file is opened.
    void openFileFromFolder(const QString& folder);
    // The "Open Image" dialog in the start folder; "" when cancelled.
    QString getOpenImageFileName(const QString& folder);
    // The "Open Image" dialog in the last open folder; "" when cancelled.
    QString chooseOpenFile();
    // Opens the folder in the system's file browser, under the wait cursor;
    // when the desktop cannot open it (no file browser), a box shows its path
    // as text that can be selected and copied.
    static void openFolderInBrowser(const QString& folder);
    // Each folder the same way, with one box for all that did not open.
    static void openFoldersInBrowser(const QStringList& folders);
    // The same without the box: false when the desktop could not open it.
    static bool tryOpenFolderInBrowser(const QString& folder);
    // Shows the pen-input API question preset to tabletApi; an accepted
    // choice is stored and applied.
    void askTabletApi();
    // The value 1, then tabletApi when not negative, to the engine settings.
    void applyTabletApi();
    // Copies the option bars into the tool settings of the brush environment.
    void readOptionBars();

    // ---- the settings and user-data writers of the close ----
    // saveSettings, saveBrushLists, saveBrushSizes, saveSettingsColorPalette
    // and saveColorHistory, in this order; a file any of them could not
    // write (the old one kept) is named in one warning at the end.
    void saveAllSettings();
    // Reads again the main and language stores' files whose read at start
    // failed: one that reads now takes this session's changes over what it
    // holds. A list file whose read failed (the list in memory never held
    // what it holds) is kept as it is and named in the warning.
    void rereadUnreadSettings();
    void saveSettings();
    // Notes a settings file that could not be written, with the error
    // number of the call that failed, for that warning.
    void noteUnsavedSettings(const QString& path, int error);
    TUnsavedFiles unsavedSettingsFiles;
    // writeBrushLists, the list files it could not replace named in a
    // warning; true when both lists were written to their temporary files.
    bool saveBrushLists() override;
    // The brush and eraser lists written to their temporary files, each then
    // copied over its list file. When either temporary file cannot be
    // written neither list file is touched, both are added to unsaved and
    // the result is false; a list file the copy cannot replace is added.
    bool writeBrushLists(TUnsavedFiles& unsaved);
    void saveBrushSizes();
    void saveSettingsColorPalette() override;
    void saveColorHistory() override;

    // ---- keyboard shortcuts ----
    // Gives the key map's commands their captions and categories from the
    // text tables of the UI language.
    static void registerCommandTexts();
    // Every command action loses its shortcut.
    void clearShortcuts();
    // Every command action takes its command's key from the key map.
    void applyShortcuts();
    // The two About menu roles, Tab for the show/hide command, then applyShortcuts.
    void applyFixedShortcuts();
    // "Shortcut.ini" into the key map, then every action cleared and set again.
    void reloadShortcuts();
    // The action of a key-map command id; null for an unknown id.
    QAction* commandAction(const QString& id) const;

    // ---- panels, window style and the web client ----
    // The hold flag of all ten panels (their show and hide events then leave
    // their closed flags alone).
    void setPanelsHold(bool hold);
    // Clears every hold flag, then hides the docks of the panels marked closed.
    void hideClosedPanels();
    void setDarkStyle(bool dark);
    bool isDarkStyle() const;
    // Window > Style ("menu_Style"): "Default", the Qt styles and "Fusion
    // dark", each action carrying its name as data, one checked at a time.
    void buildStyleMenu();
    // All docks shown, the initial layout restored, maximised, status bar
    // shown, the brush tool chosen.
    void initializeWindowLayout();
    // Ends the floating state and creates the shared web client on first use.
    void initNetwork();
    void requestPixivPost() override;
    void requestPixivToken() override;
    void downloadBrush(int item) override;
    void downloadTemplate(int item) override;

    // Colour swatch files (".aco") of palette n (0..15): the import replaces
    // the palette's colours by the file's and refuses (palette unchanged) a
    // file that cannot be read, is not of version 1 or holds no colour.
    bool importAco(const QString& path, int n);
    bool exportAco(const QString& path, int n);
    // ---- key groups of the main settings file ----
    // Each group's keys in reading and writing order (controls/settings_keys.h).
    std::vector<SettingKey> colorViewSettingKeys();
    std::vector<SettingKey> toolSettingKeys();
    std::vector<SettingKey> transformSettingKeys();
    // The six channels of the colours to restore: read into fore and back,
    // written from the brush environment.
    std::vector<SettingKey> colorSettingKeys(uint32_t& fore, uint32_t& back);
    std::vector<SettingKey> environmentSettingKeys() override;
    std::vector<SettingKey> lateToolSettingKeys();
    std::vector<SettingKey> animeSettingKeys();
    // The groups read before the recent lists, with their start values and
    // after-effects; then the gap, onion-skin and time-lapse groups.
    void readSettingGroups(const QSettings& store);
    void readLateSettingGroups(const QSettings& store);
    // The colour channels over the brush environment's colours, then the
    // colour panels refreshed.
    void restoreColors(const QSettings& store);
    // The option bars copied into the brush environment, then every group.
    void writeSettingGroups(QSettings& store);
    // "env/huion": pen samples skip the tablet's own sample handling and the
    // pen's eraser end never switches tools.
    bool huionTablet = false;
    // "env/layerRemoveWarning": deleting a layer asks first.
    bool layerRemoveWarning = false;
    // "tool/frameWidth": the line width a new panel frame starts from.
    int frameLineWidth = 10;
    // "tool/textVertical": the direction of the last accepted new text; the
    // next new text starts from it.
    bool textVertical = false;

    // ---- settings backup, export and import ----
    // Copies the user data (brush lists, sizes and folders, gradients,
    // palettes, shortcuts, new-canvas history, colour profiles, templates)
    // from source into target (both ending in "/"); reload: each copied group
    // is read into the program again, else "_version.txt" is written. False
    // when something could not be copied or written.
    bool copySettings(const QString& target, const QString& source, bool reload);
    // A copy of the user data in a new folder of the backup folder named by
    // the date and time ("yyyyMMdd_hhmm", made unique), which folder gets; a
    // copy that failed is removed again and answers false.
    bool backupSettings(QString& folder);
    // The backup of that name copied into the settings folder and reloaded,
    // after the current data was written and backed up. Nothing for a name
    // that is no folder of the backup folder. A copy that fails halfway
    // brings that backup back and warns.
    void importSettings(const QString& name);
    // Off in tests: the export's answer Yes opens no file browser.
    static bool browserEnabled;
    // Layer and comic panel commands
    // Adds a mask (0) or stencil (1) layer; any other kind adds nothing;
    // the layer list and navigator are refreshed either way.
    void addMaskLayer(int kind);
    // Alignment 0..8 of a 3 x 3 grid in reading order.
    void onLayerAlign(int align);
    // The current layer turned by degrees counter-clockwise; 0 does nothing.
    void rotateCurrentLayer(double degrees);
    // The current panel frame cut into a grid; 1 x 1 does nothing.
    void divideComicPanels(int horizontal, int vertical);
    // New panel frames of the line width at the position of the comic-panel
    // dialog (0 a margin of a thirtieth of the width, 1 the guide's safe
    // line, 2 its finish line; one frame a page), then the divide tool.
    void addComicPanelFrames(int position, int lineWidth, bool useForeground);
    // The frame properties of the current layer's current panel frame.
    void editMaterialProperty() override;
    // The current layers moved by whole pixels; the move bar's arrows step
    // by 1, or 10 with "10 px" checked.
    void moveLayerBy(int dx, int dy);
    void stepMoveBar(int dx, int dy);

    // Tool selection
    // The eraser end took over from the tool of penTailTool.
    bool penTailActive = false;
    int penTailTool = 0;

    // Option bar commands
    // The shape choice of the brush and dot bars changed: the options read
    // back, the brush bar's shape options enabled for the tool and shape.
    void afterBrushDotTypeIndex();
    // The current canvas window redrawn; nothing without one.
    void repaintCanvas();
    // The option bars read back, then the brush controls refreshed.
    void updateBrushPreview();
    // Liquify mode 0..4: its action alone checked.
    void onLiquifyType(int kind);
    void chooseLiquifyMode(int mode);
    // The brush panel's brush and the brush preview follow the liquify mode.
    void afterOnLiquify();
    // The path tool with operation 0 or 1.
    void choosePathOperation(uint32_t operation);

    // Snap rulers and saved snap sets
    // Snap number 1..10 chooses ruler kind 0..9; any other number unticks
    // every snap button and changes nothing else.
    void onSnap(int number);
    // onSnap, then the snap-setting button's state.
    void chooseSnap(int number);
    // The current brush stroked along the curve ruler's points.
    void drawAlongSnapCurve(bool fade);
    // Asks a name and stores the ruler as the document's newest snap set
    // (ten at most, the oldest dropped).
    void saveSnapSet();
    // The document's snap set at index into the ruler; it becomes the first set.
    void loadSnap(int index);

    // A later start of the program: the window shows (restored when it was
    // minimised), on top of the others and active.
    void comeToFront();

public Q_SLOTS:
    // True while the current canvas is drawing a stroke, has the pointer
    // down, runs a document job or is event-locked: commands then return
    // without acting. Writes the reason to the Debug Log.
    bool isMenuForbidden();
    // False for the select, fill and move tools and for shape brushes;
    // otherwise isMenuForbidden.
    bool isWheelForbidden() override;
    // Places a pending layer move, applies a changed free transform and,
    // with commitLiquify, records a pending liquify change; refreshes what
    // changed.
    void endFloating(bool commitLiquify) override;
    void endFloating() override;
    // The tool index 0..18 of the current tool state (0 for liquify).
    int currentToolIndex() const;

    // Each main menu recomputes its actions' states before it shows.
    void onFileMenu();
    void onEditMenu();
    void onLayerMenu();
    void onFilterMenu();
    void onSelectMenu();
    void onSnapMenu();
    void onColorMenu();
    void onBrushMenu();
    void onToolMenu();
    void onViewMenu();
    void onAnimeMenu();
    void onWindowMenu();
    void onHelpMenu();
    void onMenuShow();
    void onMenuHide();

    // The tool commands: floating state ended, the gate asked, the tool switched.
    void setBrushTool();
    void setEraserTool();
    void setDotTool();
    void setLiquifyTool();
    void setMoveTool();
    void setFillTool();
    void setFillLassoTool();
    void setBucketTool();
    void setGradTool() override;
    void setSelectTool();
    void setLassoTool();
    void setWandTool();
    void setSelectPenTool();
    void setSelectEraseTool();
    void setTextTool();
    void setPathTool();
    void setDivTool();
    void setSpoitTool();
    void setHandTool();

    // Start a free (kind 0), mesh (1) or corner (2) transform, or end the running one.
    void onSelectTransform();
    void onSelectTransformTransform();
    void onSelectTransformFree();
    void onSelectTransformMesh();
    void onSelectMesh();

    // Opens the settings folder in the system file browser.
    void onHelpConfig();

    void onFileNew();
    void onFileNewClip();
    void onFileNewTemplate();
    void onFileOpen() override;
    void onFileOpenAsLayer() override;
    void onFileAutoBackup();
    void onFileSave();
    void onFileSaveAs();
    void onFileSaveAsDate();
    void onFileExport();
    void onFileExportCMYK();
    void onFileExportICO();
    void onFileExportBase64();
    void onFileExportAGIF();
    void onFileExportAPNG();
    void onFileExportMP4();
    void onFileRasterize();
    void onFileSerial();
    void onFilePrint();
    void onFileEnv();
    void onFileEnvBrush();
    void onFileStylusAPI();
    void onFileShortcut();
    void onFileClose();
    void onFileLapseBegin();
    void onFileLapseEnd();
    void onFileLapseAlways();
    void onFileLapseFolder();
    void onEditUndo();
    void onEditRedo();
    void onEditCut();
    void onEditCopy();
    void onEditCopyMerged();
    void onEditPaste();
    void onEditTrimming();
    void onEditRotateLeft();
    void onEditRotateRight();
    void onEditMirror();
    void onEditResolution();
    void onEditResize();
    void onEditExpansion();
    void onLayerAdd32() override;
    void onLayerAdd8() override;
    void onLayerAdd1() override;
    void onLayerAddFolder() override;
    void onLayerAddMask();
    void onLayerAddStencil();
    void onLayerDuplicate() override;
    void onLayerMerge() override;
    void onLayerMergeFolder();
    void onLayerCombineInFolder();
    void onLayerRemove() override;
    void onLayerMergeAll();
    void onLayerMaterialAddKoma();
    void onLayerMaterialRasterize();
    void onLayerFill();
    void onLayerClear() override;
    void onLayerClearThrough();
    void onLayerAlign();
    void onLayerRotateV();
    void onLayerRotateH();
    void onLayerRotateDegree();
    void onLayerAlign0();
    void onLayerAlign1();
    void onLayerAlign2();
    void onLayerAlign3();
    void onLayerAlign4();
    void onLayerAlign5();
    void onLayerAlign6();
    void onLayerAlign7();
    void onLayerAlign8();
    void onLayerConvert32() override;
    void onLayerConvert8();
    void onLayerConvert1();
    void onLayerConvertMask();
    void onLayerConvertStencil();
    void onLayerMaterialProperty();
    void onLayerMaterialDivide();
    void onLayerVisible();
    void onLayerProtectAlpha();
    void onLayerClipping();
    void onLayerLock();
    void onLayerDraft();
    void onLayerPropDialog();
    void onFilterLevel();
    void onFilterBright();
    void onFilterHue();
    void onFilterToneCurve();
    void onFilterPoster();
    void onFilterColorBalance();
    void onFilterGradMap();
    void onFilterNegaPosi();
    void onFilterMonoY();
    void onFilterMonoRGB();
    void onFilterChannelOp();
    void onFilterChromaticAberration();
    void onFilterUnsharpMask();
    void onFilterGauss();
    void onFilterMotionBlur();
    void onFilterRadialBlur();
    void onFilterLensBlur();
    void onFilterMedian();
    void onFilterMosaic();
    void onFilterExtract();
    void onFilterSwirl();
    void onFilterWave();
    void onFilterCloud();
    void onFilterSand();
    void onFilterWagara();
    void onFilterNoise();
    void onFilterLineConcent();
    void onFilterLineRyusen();
    void onFilterLineUrchin();
    void onSelectAll();
    void onSelectDeselect();
    void onSelectInverse();
    void onSelectExpand();
    void onSelectContract();
    void onSelectFromLayerOpacity();
    void onSelectFromLayerBrightness();
    void onSelectFore();
    void onSelectHighlight();
    void onSelectBorder();
    void onSnap0();
    void onSnap1();
    void onSnap2();
    void onSnap3();
    void onSnap4();
    void onSnap5();
    void onSnap6();
    void onSnap7();
    void onSnap8();
    void onSnap9();
    void onSnapOff();
    void onSnapParaButton();
    void onBrushShape(bool on);
    void onDotShape(bool on);
    void onBrushTypeIndex(int index);
    void onDotTypeIndex(int index);
    void onBrushSymmetry(bool on);
    void onDotSymmetry(bool on);
    void onShapeSymmetry(bool on);
    void onBrushSymmetryIndex(int index);
    void onDotSymmetryIndex(int index);
    void onShapeSymmetryIndex(int index);
    void onBrushSymmetryCenter(bool);
    void onDotSymmetryCenter(bool);
    void onShapeSymmetryCenter(bool);
    void onBarDotPxChange(int index);
    void onBarDotAlphaChange(int value);
    void onBarDotAAChange(bool on);
    void onBarFillAlphaChange(int value);
    void onBarFillLassoAlphaChange(int value);
    void onBarFillLassoToleranceChange(int value);
    void onFillLassoLeakChanged(bool on);
    void onBarBucketToleranceChange(int value);
    void onBucketLeakChanged(bool on);
    void onBarWandToleranceChange(int value);
    void onWandLeakChanged(bool on);
    void onGradFill(int index);
    // The gradient option bar into the brush environment and the gradient
    // preview repainted with the current colours (the argument is not used).
    void updateGradPreview(int index) override;
    void onBarMoveEach(bool on);
    void onBarMoveDetermin();
    void onBarMoveLeft(bool);
    void onBarMoveUp(bool);
    void onBarMoveDown(bool);
    void onBarMoveRight(bool);
    void onDivideAddButton();
    void onDivideDivButton();
    void onSelectNew();
    void onSelectAdd();
    void onSelectSub();
    void onSelectAnd();
    void onLiquify0();
    void onLiquify1();
    void onLiquify2();
    void onLiquify3();
    void onLiquify4();
    void onBarLiquifyValueChange(int value);
    void onBarLiquifyValueReleased();
    void onLiquifyDone(bool);
    void onPathOp0(bool on);
    void onPathOp1(bool on);
    // Shrinks every tool bar's icons to three quarters (never below 18) on
    // a low window, and restores them, while "main/adjustIconSize" is on.
    void setSmallIcon(bool small);
    void onSnapParaShortcut();
    void onSnapXY();
    void onSnapFour();
    void onSnapRadial();
    void onSnapCircle();
    void onSnapCurve();
    void onSnap3D();
    void onSnapGrid();
    void onSnapGuide();
    void onSnapSettingButton();
    void onSnapAdd3D();
    void onSnapDraw();
    void onSnapDrawFade();
    void onSnapSave();
    void onSnapEdit();
    void onColorTrans();
    void onColorSwap() override;
    void onColorInitialize();
    void onColorSelectedPalette();
    void onColorRestore();
    void onColorBar();
    void onColorWheel();
    void onColorClearPalette();
    void onColorImportPalette();
    void onColorExportPalette();
    void onColorImportACO();
    void onColorExportACO();
    void onColorLargePalette();
    void onColorLockPalette();
    void onColorGradEdit();
    void onBrushStore();
    void onBrushPrev();
    void onBrushNext();
    void onBrushPrevSize();
    void onBrushNextSize();
    void onBrushSizeEdit();
    void onBrushAdd();
    void onBrushAddMaterial();
    void onBrushAddScript();
    void onBrushAddGroup();
    void onBrushDuplicate();
    void onBrushRemove();
    void onBrushExport();
    void onBrushImport();
    void onBrushInitBase();
    void onBrushListSimple();
    void onBrushEdit();
    void onViewZoomIn();
    void onViewZoomOut();
    void onViewZoomAdjust();
    void onViewZoom100();
    void onViewZoom200();
    void onViewLeft();
    void onViewFlipInit();
    void onViewRight();
    void onViewFlip();
    void onViewActiveLayer();
    void onViewCMS();
    void onViewCMSProof();
    void onViewCMSSettings();
    void onViewGrid();
    void onViewPixelGrid();
    void onViewGridSettings();
    void onViewRuler();
    void onViewGuides();
    void onViewBrushSize();
    void onViewHideBrushCursor();
    void onViewComicShow();
    void onViewComicSettings();
    void onViewTrans();
    void onViewCheckerDark();
    void onViewBG();
    void onViewRulerCm();
    void onViewRulerInch();
    void onViewRulerPixel();
    void onViewGuidesAdd();
    void onViewGuidesClear();
    void onAnimeMode();
    void onAnimeNextPrev();
    void onAnimeNextPrevLoop();
    void onAnimeBase();
    void onAnimeSettings();
    void onAnimeBright();
    void onAnimeOpacity();
    void onAnimeUpper();
    void onAnimeLower();
    void onAnimePlay();
    void onAnimeTimeline();
    void onAnimeTimelineSettings();
    void onAnimeOnion1();
    void onAnimeOnion2();
    void onAnimeOnion3();
    void onWindowNewView();
    void onWindowColor();
    void onWindowColorHistory();
    void onWindowPalette();
    void onWindowBrushPreview();
    void onWindowBrushControl();
    void onWindowBrush();
    void onWindowNavigator();
    void onWindowLayer();
    void onWindowReference();
    void onWindowBrushSize();
    void onWindowStatus();
    void onWindowInitialize();
    void onWindowShowHide();
    void onHelpOfficial();
    void onHelpAbout();
    void onHelpStaff();
    void onHelpDebugDialog();
    void onHelpDebugDialog2();
    void onHelpBenchDialog();
    void onHelpExportSettings();
    void onHelpImportSettings();
    void onHelpUseQjConfig();
    void onHelpMT();
    void onHelpBrushDirty();
    void onHelpFastKZP();
    void onHelpStrokeLog();
    void onHelpLastStroke();
    void onHelpEventThread();
    void onHelpLangAuto();
    void onHelpLangEnglish();
    void onHelpLangJapanese();
    void onHelpLangChineseSimp();
    void onHelpLangChineseTrad();
    void onHelpLangKorean();
    void onHelpLangPortugues();
    void onHelpLangSpanish();
    void onHelpLangGerman();
    void onHelpLangFrench();
    void onHelpLangRussian();
    void onHelpLangHindi();
    void onHelpLangBengali();
    void onHelpLangPolish();
    void onHelpDebug0();
    void onHelpDebug1();
    void onHelpDebug2();
    void onHelpDebug3();
    void onHelpDebug4();
    void onHelpDebugUpdateRegion();
    void onHelpDebugShowStroke();
    void onHelpDebugShowFragment();
    void onHelpDebugLayer();
    void onHelpDebugLayerBound();
    void onHelpDebugLayerTile();
    void onHelpDebugCopyTile();
    void onHelpDebugLayerTileEditCount();
    void onHelpDebugChannel16();
    void onHelpRestoreBrushQJ();
    void onHelpRestoreGrads();
    void onHelpParentLayer();
    void onLayerAddPen();
    void onLayerAddAdjust();
    void onLayerAddLM() override;
    void onLayerRemoveLM();
    void onLayerApplyLM();
    void onLayerEnableLM();
    // Ends the filter preview of the canvas window.
    void afterFilter(WidgetCanvas* canvas) override;
    // Frees the display caches and the undo history of every open canvas window.
    void heapSecure() override;
    // Recent-file entry i opens file i; recent-folder entry i shows the open
    // dialog in folder i. Both first commit the floating state.
    void onFileMRU(int index);
    void onFileMRUFolder(int index);
    void onFileMRU0();
    void onFileMRU1();
    void onFileMRU2();
    void onFileMRU3();
    void onFileMRU4();
    void onFileMRU5();
    void onFileMRU6();
    void onFileMRU7();
    void onFileMRUFolder0();
    void onFileMRUFolder1();
    void onFileMRUFolder2();
    void onFileMRUFolder3();
    void onFileMRUFolder4();
    void onFileMRUFolder5();
    void onFileMRUFolder6();
    void onFileMRUFolder7();
    // Creates the brush-script editor on first use, then hides it when it is
    // shown and shows it otherwise.
    void onBrushBS();
    // Selection: 0 all, 1 clear, 2 inverse; from the current layer's 0
    // opacity or 1 brightness; 0 grow or 1 shrink through the width dialog.
    void onSelect(int kind);
    void onSelectFromLayer(int kind);
    void onSelectExpand(int kind);
    // Checks the selection-mode button of the kind (0 new, 1 add, 2
    // subtract, 3 intersect) and unchecks the other three.
    void onSelectOp(int kind);
    void onLayerAddARGB();
    void onLayerAddDensity();
    void onLayerAdd3D();
    // A new layer of the kind code above the current one, unless the
    // document is full or the command is refused.
    void addLayerOfKind(int kind);
    // The current layer's mask: 0 add, 1 remove, 2 apply, 3 enable or disable.
    void layerMaskCommand(int operation);
    // The refresh after colour management was switched or set up.
    void afterCmsToggle();
    // The refresh after each live change in the colour-management dialog.
    void afterCmsChange(WidgetCanvas* canvas) override;
    // The 80 ms tick: pans the current canvas while a shape or selection
    // drag, a gradation or a point-by-point shape holds the pointer at the
    // view's edge.
    void autoScrollCanvas();
    // The style menu's choice: the action's data names the Qt style.
    void onWindowStyle(QAction* action);
    // Language 0..13 of the Help menu; takes effect at the next start.
    void onHelpLangIndex(int index);
    // Hands a finished web reply to the web client.
    void replyFinished(QNetworkReply* reply);

protected:
    bool event(QEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // The quit's questions, before any window closes: false (nothing closes,
    // the window shown before is shown again) while a canvas cannot close,
    // or when a question is cancelled or its save fails.
    bool confirmQuit();
    // Each modified document is asked about once, shown while asked.
    bool askQuitQuestions();
    // Construction steps, in the constructor's order.
    void InitPaths();
    void checkAbortMarker();
    void writeStartupLogHeader();
    void chooseLanguage();
    void installQtTranslator();
    void openSettingsBrushSize();
    void InitAction();
    void InitToolbar();
    // Places the tool actions on the tools tool bar in their six groups.
    void fillToolBar();
    void initUndoBar();
    void initSnapButtons();
    // A new hidden option bar of that object name in the top area.
    QToolBar* addOptionBar(const char* name);
    // The widgets of the painting tools' bars, added to their bars.
    void initBrushBar(int labelMargin);
    void initDotBar(int labelMargin);
    void initFillBar(int labelMargin);
    void initFillLassoBar(int labelMargin);
    void initBucketBar(int labelMargin);
    void initWandBar(int labelMargin);
    void initGradBar(int labelMargin);
    void initMoveBar();
    void initDivideBar();
    void initSelectBar(int labelMargin);
    void initSelectPenBar(int labelMargin);
    void initTextBar();
    void initSpoitBar(int labelMargin);
    void initLiquifyBar();
    void initPathBar();
    void initNullBar();
    // The gap-size combo boxes enabled exactly while their "Close the gap" box is checked.
    void syncGapControls();
    // The brush bar's corner and from-centre widgets enabled for the chosen
    // shape kind; the fill bar's for its fill shape.
    void enableBrushShapeOptions();
    void enableFillShapeOptions();
    // The select bar's four shape options for select shape 0..3, all
    // disabled for any other value (the lasso).
    void enableSelectShapeOptions(int shape);
    // The undo, redo and snap buttons' and the option widgets' connections.
    void wireOptionBars();
    void InitWidgets();
    void InitRecentMenu();
    void InitConnection();
    void wireMenus();
    // The tool command's own steps after the tool switch: its action
    // checked, its option bar shown.
    void showToolChoice(int index, const char* barName);
    // A tool command: floating state ended, the gate asked, the tool set by
    // select, switched to, then its action, bar and brush list (-1 none).
    // False when the gate refused.
    template <typename TSelect>
    bool switchTool(int index, const char* barName, TSelect select, int listKind);
    void applyEngineStartValues();
    void openSettings();
    // Where the window's natural size is larger than the primary screen's
    // available area, the window takes that area: the maximised state of a
    // first start needs a window manager to act on it.
    void fitFirstWindowToScreen();
    void openSettingsBrush();
    void openSettingsBrushGroup();
    void openSettingsColorPalette();
    void openSettingsColorHistory();
    void loadGradients();
    void updateSnapButton() override;
    // Sets the snap mode buttons' check marks from the snap ruler's kind.
    void applySnapButton();
    void initSymmetryPresets();

    // Every main menu recomputes the state of its actions.
    void updateAllMenus();
    // True while a stroke of any view of the current document is drawn or
    // queued: its worker writes the layers' pixels, the selection and the
    // history that the document's menu entries and tool bar buttons ask
    // about, and scrolls the view and edits the snap ruler the snap menu
    // reads, so they keep the states they showed and are noted for
    // refreshAfterDrawing.
    bool keepsDocumentStates();
    // The states kept while the document was drawn, and the navigator's
    // waiting render, computed again once no view of the current document
    // draws.
    void refreshAfterDrawing();
    void updateFileMenu();
    void updateEditMenu() override;
    void updateLayerMenu();
    void updateFilterMenu();
    void updateSelectMenu();
    void updateSnapMenu();
    void updateColorMenu();
    void updateBrushMenu();
    void updateToolMenu();
    void updateViewMenu();
    void updateAnimeMenu();
    void updateWindowMenu();
    void updateHelpMenu();
    // The Layer menu's states that depend on the current layer.
    void updateLayerMenuForLayer(vask::CMangaDoc* doc, vask::CMangaLayer* layer);
    // Once per window, at its first layout request: saves the layout as the
    // screen's initial state unless one is stored, then restores.
    void queueInitialWindowState();
    // The first layout of the left column: the panels above the brush list
    // as tall as their contents need, the brush list the rest.
    void arrangeFirstLayout();
    // Each dock column of the first layout a quarter of the window's width at most.
    void fitFirstColumnWidths();
    // The layer list of the first layout shows its rows; the navigator and
    // the brush sizes share the rest of the right column.
    void arrangeFirstRightColumn();

    // The work of the 50, 200, 100 and 500 ms timers.
    void timerCanvasUpkeep();
    void timerPanelState();
    void timerIdleRepaint();
    void timerStartup();
    // Step 2 of the 200 ms tick: the last canvas's layer-list position kept,
    // the panels refreshed for the new one, its position restored.
    void switchPanelCanvas(WidgetCanvas* canvas);
    // Ends the transforms in progress in the other views of the shown canvas's document.
    void finishTransformsBehind(WidgetCanvas* shown);
    void refreshPanelsForCanvas();
    // Step 5 onwards of the 200 ms tick: the navigator preview and the layer
    // list once the current layer has rested for a second.
    void refreshRestingLayer(WidgetCanvas* canvas);
    // The idle repaint of the brush outline; false when it is not due.
    bool idleRepaintAllowed(WidgetCanvas* canvas) const;

    Ui_MainWindow* ui;
    int m_currentGradientIndex = -1;
    PanelVisibility* m_panelVisibility[kPanelCount] = {};
    bool m_initialStateQueued = false;
    // The tool bars' icon sizes at the first change of setSmallIcon.
    QHash<QToolBar*, QSize> m_iconSizesAtFirstChange;
    // Timer work is running; a nested event loop of its dialogs must not
    // start more timer work.
    bool m_timerWorkRunning = false;
};

// Makes the empty combo box an editable percentage choice: "100" down to
// "10", "80" as its text, no completion.
void fillPercentCombo(QComboBox* box);

// The least gap before the next idle outline repaint after one that took elapsedMs.
uint32_t idleIntervalAfter(uint32_t elapsedMs);

// File > Rasterize: the current document rendered flat by the rasterize
// dialog's choices into a new "Untitled" canvas window.
void rasterizeToNewCanvas();
// File > serial PNG export: every animation frame as folder/000.png,
// 001.png, ...; nothing is written when one of the files exists already.
// False when nothing or not everything was written.
bool exportSerialPng();
// The files of the serial export: the frame number with at least three digits.
QStringList serialPngPaths(const QString& folder, int count);

// Sets the sequence as the action's shortcut unless it is empty.
void setActionShortcut(QAction* action, const QKeySequence& sequence);

// The one main window; null before its constructor has begun.
MainWindow* mainWindow();
