// The UI-side application context: the per-user data folders, the options
// the settings store keeps for the transform bars, exports, titles and colour
// management, the Alt-key state, the status text and the recent-file and
// recent-folder lists. One per process, created on first use and never freed;
// GUI thread only. Declared here for every window; the context's own code is
// in app/.
#pragma once

#include "_manga/core/wstring.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class QAction;
class QEvent;
class QKeyEvent;
class QMdiSubWindow;
class QMenu;
class QSettings;
class QWidget;
class WidgetCanvas;

// Drops the current canvas's running free transform without applying it;
// a selection lifted by the move tool stays for endFloating to put down.
void discardCurrentTransform();

// Stores the monitor profile file the colour system reports for the screen;
// 0 stops the enumeration at the first one. data is not used.
int monitorProfileCallback(const vask::WString& name, intptr_t data);

class AppContext
{
public:
    static constexpr int kRecentCount = 8;

    // The one context, constructed on the first call.
    static AppContext* instance();

    // The main window's key hook, asked about every event before Qt handles
    // it. refreshMenus: the menus must recompute their states (a shortcut
    // override or a key press); swallow: the event is an auto-repeated key
    // press or release and must go no further.
    void handleKeyEvent(bool& refreshMenus, bool& swallow, QEvent* e);

    // The shared-configuration marker: the file "use_shared_config" in the
    // program's own settings folder. While it exists, every start uses the
    // sibling folder named like the settings folder with "-free" appended.
    bool usesSharedConfig() const;
    // Creates the empty marker (true) or removes it (false).
    void setSharedConfig(bool on);
    // The settings folder of a start whose own folder is ownFolder (no
    // trailing "/"): that folder, or the "-free" sibling while the marker
    // exists (made when missing); with a trailing "/".
    static QString settingsFolderOf(const QString& ownFolder);

    // Remove the "(&X)" accelerator group from the menu's title or the
    // action's text; nothing is set when nothing changes.
    void stripMenuTitle(QMenu* menu);
    void stripActionText(QAction* action);

    // The five transform commands: ends a running transform of the current
    // canvas (applied when changed, else discarded), or starts one of the
    // kind (0 free, 1 mesh, 2 corner) when the canvas allows it.
    void toggleTransform(int kind);
    // False without a current canvas.
    bool startTransform(int kind);
    // True when the canvas's running transform changed anything and was
    // applied; an unchanged one is discarded.
    bool finishTransform(WidgetCanvas* canvas);
    // The transform bars show the canvas's transform in progress as it was
    // left (the mesh bar for a mesh, the free bar otherwise); both are hidden
    // without one, and for a selection the move tool lifted.
    void showTransformOf(WidgetCanvas* canvas);

    // Recomposes the status-bar line from the current canvas.
    void updateStatus();
    // The status-bar line to show at the next status flush.
    void setStatusText(const QString& text);
    // The frame-rate text of a redraw time: empty for 0, else 1000 / ms, "120+" above 120.
    void setFrameTime(unsigned ms);
    // A changed line reaches the status bar unless a stroke is being drawn.
    void flushStatus();
    // A command refused while a stroke holds the current canvas's document
    // says so: "finish the stroke first" shows in the status line at once
    // and stays there until that document is free.
    void sayFinishTheStroke();

    // ---- canvas windows of the document area, in creation order ----
    // Adds the canvas as a maximised subwindow, names its document, marks it
    // ready, retitles every window, fits a document larger than the view and
    // recomposes the status line.
    void addCanvasWindow(WidgetCanvas* canvas, const std::u16string& name);
    // The first subwindow whose canvas's document name equals name exactly; null when none.
    QMdiSubWindow* findCanvasWindow(const QString& name) const;
    std::vector<WidgetCanvas*> canvasWindows() const;
    bool hasCanvasWindows() const;
    // A stroke is drawn or pen events are queued on a canvas of any window
    // (WidgetCanvas::isDocumentDrawing): the brush settings every canvas
    // shares, which a stroke reads as it draws, must not change now.
    bool isAnyCanvasDrawing() const;
    // 1 for the first window of its document, 2 for the next one, ...
    int viewNumber(const WidgetCanvas* canvas) const;
    void updateAllTitles();
    // The file name, the full path when shown, the view number when the
    // document has several windows and the colour profile when managed.
    void updateWindowTitle(WidgetCanvas* canvas);

    // ---- recent files and folders ----
    // A file was opened or saved: it goes to the front of the file list and
    // its folder to the front of the folder list.
    void addRecent(const QString& path);
    void addRecentFile(const QString& path);
    void addRecentFolder(const QString& path);
    // "mru/file" and "mru/folder" with the index 0..7.
    void loadRecent(const QSettings& settings);
    void saveRecent(QSettings& settings) const;

    // The monitor's ICC profile and the installed and user profile folders.
    void initColorProfiles();
    // Registers the profiles of the system colour folders and their
    // sub-folders (vask::FindSystemColorProfiles), then those of
    // m_iccProfileFolder, in the engine's profile list.
    void scanProfileFolders();
    // Registers every *.icc and *.icm file directly in the folder (subfolders
    // are not entered); files that are no RGB or CMYK profile add nothing.
    void scanProfileFolder(const QString& folder);

    QString m_dataFolder;
    QString m_iccProfileFolder;
    QString m_tmpFolder;
    QString m_debugFolder;
    QString m_configSwitchPath;
    QString m_fpsText;
    // Resampling filter of the free and the mesh transform bar: 0 nearest,
    // 1 bilinear, 2 bicubic.
    int m_transformFilter = 2;
    int m_meshFilter = 2;
    // 0 fixes the centre, 1 the diagonal.
    int m_transformAnchor = 0;
    int m_jpegQuality = 95;
    bool m_altDown = false;
    bool m_closing = false;
    bool m_showFullPath = false;
    bool m_useMonitorProfile = true;
    bool m_referenceSync = true;
    QString m_statusText;
    bool m_statusDirty = false;
    // The line is sayFinishTheStroke's, kept while the document is drawn.
    bool m_statusHeld = false;
    // Newest first, at most kRecentCount each.
    std::vector<QString> m_recentFiles;
    QAction* m_recentFileActions[kRecentCount] = {};
    std::vector<QString> m_recentFolders;
    QAction* m_recentFolderActions[kRecentCount] = {};

private:
    AppContext();
    // A key press or release: auto-repeats are swallowed, presses refresh
    // the menus, Alt sets or clears m_altDown.
    void handleKey(bool& refreshMenus, bool& swallow, QKeyEvent* key);
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;
};
