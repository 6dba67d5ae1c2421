// The program's one top-level window: the menu form, the tool and option
// bars, the dock panels, the document area of canvas windows, the settings
// stores and the UI state that belongs to no canvas. Built in a fixed order
// whose steps the start-up log records.
#pragma once

#include "widgets/panels_fwd.h"

#include <QMainWindow>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class QAction;
class QEvent;
class QMenu;
class QResizeEvent;
class QSettings;
class WidgetCanvas;
class WidgetCentral;
class WindowStateManager;
struct Ui_MainWindow;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The canvas window of the document area's current subwindow; null when
    // there is none or it holds another widget. Looked up on every call.
    WidgetCanvas* currentCanvas() const;
    WidgetCentral* widgetCentral() const { return central; }

    // Hands the text to the application context's status line.
    void setStatusText(const QString& text);
    // debugLog and benchLog once per line, in order.
    void debugLogLines(const std::vector<std::u16string>& lines);
    void benchLogLines(const std::vector<std::u16string>& lines);

    // Shrinks the tool bars' icons on a low window when that option is on.
    void setSmallIcon(bool small);
    // Opens the settings folder in the system file browser.
    void onHelpConfig();
    // Tells the brush-script editor, when it exists, that the current brush changed.
    void updateBrushScriptDialog();
    // "main/bsEditorFolder": the folder of the brush-script editor's file
    // dialogs; the desktop folder while none is stored.
    QString bsEditorFolder() const;
    void setBsEditorFolder(const QString& folder);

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
    void mangaUpdate(uint32_t flags);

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
    bool hideBrushCursor = false;
    // "view/brushSize": the brush circle also without the tool's outline request.
    bool viewBrushSize = true;
    // The pen's eraser end is in use: strokes erase until it is put down.
    void switchPenTail(bool eraser);
    // Refreshes the colour-history panel when it is shown.
    void updateColorHistory();
    // Removes the auto-save slot of the canvas's document.
    void removeAutoSave(WidgetCanvas* canvas);

public Q_SLOTS:
    // True while the current canvas is drawing a stroke, has the pointer
    // down, runs a document job or is event-locked: commands then return
    // without acting. Writes the reason to the Debug Log.
    bool isMenuForbidden();
    // False for the select, fill and move tools and for shape brushes;
    // otherwise isMenuForbidden.
    bool isWheelForbidden();
    // Places a pending layer move, applies a changed free transform and,
    // with commitLiquify, records a pending liquify change; refreshes what
    // changed.
    void endFloating(bool commitLiquify);
    void endFloating();
    // Creates the brush-script editor on first use, then hides it when it is
    // shown and shows it otherwise.
    void onBrushBS();

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // Construction steps, in the constructor's order.
    void InitPaths();
    void checkAbortMarker();
    void writeStartupLogHeader();
    void chooseLanguage();
    void registerCommandNames();
    void installQtTranslator();
    void openSettingsBrushSize();
    void InitAction();
    void InitToolbar();
    void InitWidgets();
    void InitRecentMenu();
    void InitConnection();
    void applyEngineStartValues();
    void openSettings();
    void openSettingsBrush();
    void openSettingsBrushGroup();
    void openSettingsColorPalette();
    void openSettingsColorHistory();
    void applyShortcuts();
    void loadGradients();
    void updateSnapButton();
    void initSymmetryPresets();

    // Every main menu recomputes the state of its actions.
    void updateAllMenus();
    void updateFileMenu();
    void updateEditMenu();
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
    // Once per process, at the first layout request: saves the layout as the
    // screen's initial state unless one is stored, then restores.
    void queueInitialWindowState();

    Ui_MainWindow* ui;

    // Refreshes the snap button after its keys.
    friend class WidgetCanvas;
};

// The one main window; null before its constructor has begun.
MainWindow* mainWindow();
