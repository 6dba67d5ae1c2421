// The brush panel: the brush and eraser lists with their groups, the search
// bar above them and the tool bar below.
#pragma once

#include "_manga/brush/brush_info.h"
#include "_manga/brush/brush_list.h"
#include "_manga/image/image.h"
#include "controls/unsaved_files.h"
#include "panels/brush_list_view.h"

#include <QDialog>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

class DialogBrushEdit;
class QAction;
class QCheckBox;
class QDragEnterEvent;
class QDropEvent;
class QHideEvent;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class QSettings;
class QShowEvent;
class QToolBar;
class WidgetBrush;

// The brush every brush control reads and writes: the activated list entry,
// or the brush environment's own default slot while none is attached.
vask::CBrushInfo* currentBrush();
// The texture images of a unified brush's three tip blocks, from the brush
// texture folder into the brush environment.
void loadBrushTexture(vask::CBrushInfo& brush);
// The tip images of a unified brush's three blocks, then its textures.
void loadUnifiedBrushImages(vask::CBrushInfo& brush);

class WidgetBrushList : public QWidget
{
    Q_OBJECT

public:
    // Kinds: 0 brushes, 1 erasers. Views: 0 the full lists, 1 the search results.
    explicit WidgetBrushList(QWidget* parent = nullptr);
    ~WidgetBrushList() override;

    // The list of a kind and view, its groups (none in the search results),
    // its active index and its scroll position.
    std::vector<vask::CBrushInfo>& brushesOf(int kind, int view);
    std::vector<vask::TBrushGroup>& groupsOf(int kind, int view);
    int& activeOf(int kind, int view);
    int& scrollOf(int kind, int view);
    // The list bound to the engine.
    std::vector<vask::CBrushInfo>& boundBrushes() { return brushesOf(m_kind, m_filtered); }
    std::vector<vask::TBrushGroup>& boundGroups() { return groupsOf(m_kind, m_filtered); }

    int listKind() const { return m_kind; }
    // 0 or 1; the caller rebinds with setListKind.
    void setFiltered(int filtered) { m_filtered = filtered; }
    int isFiltered() const { return m_filtered; }
    // Binds the engine to the kind's list of the current view (kinds 0 and 1).
    virtual void setListKind(int kind);
    // Makes the active entry of the bound list the brush of the next stroke.
    virtual void activateBrush();
    // Re-renders the current brush's cached thumbnail (thumbnail view only).
    virtual void updateCurrentThumbCache();
    virtual void repaintList() { update(); }
    // Entries of the bound list and its active index.
    virtual int brushCount() const;
    virtual int currentIndex() const;

    // The built-in brushes: the default brush set into the full brush list
    // (the preset kinds when none of its files is there), the preset kinds
    // appended, the default erasers appended. The files the brush folders
    // could not take are noted for warnRefusedCopies.
    void loadDefaultBrushSet();
    void makePresetBrushList();
    void makeDefaultErasers();
    // Names the files noted since the last call that the brush folders could
    // not take (preset canvases, tips and scripts), each with the reason, in
    // the panel's warning; nothing when there are none.
    void warnRefusedCopies();
    // Clamps the index into the bound list, makes it active and activates it.
    void selectBrush(int index);
    void nextBrush();
    void prevBrush();
    // Rebuilds both search-result lists from the search field's text.
    void search();
    // Copies the active search result back into the full list it came from.
    void syncFiltered();
    // The entries changed in place (moved, replaced, reloaded): the next
    // activation refreshes even when the active storage is the same.
    void brushesChanged() { m_lastBrush = nullptr; }
    // Places the scroll bar, resizes the engine to the widget and repaints.
    void updateList();
    void placeScrollBar();

    // The brush editor, created on first use.
    DialogBrushEdit* brushEditor();
    void editActiveBrush();
    void toggleBrushEdit();
    void editBrush(vask::CBrushInfo* brush);
    bool isGroupEmpty() const;

    // Groups of the bound list; the name dialog proposes the given name.
    virtual void addGroup(const QString& proposedName);
    void swapGroups(int group, int other);

    // The full lists, which the brush-list files store.
    std::vector<vask::CBrushInfo> m_brushes;
    std::vector<vask::CBrushInfo> m_erasers;
    std::vector<vask::TBrushGroup> m_brushGroups;
    std::vector<vask::TBrushGroup> m_eraserGroups;
    int m_brushActive = 0;
    int m_eraserActive = 0;
    // The search results: copies with the ids of their originals and no group.
    std::vector<vask::CBrushInfo> m_filteredBrushes;
    std::vector<vask::CBrushInfo> m_filteredErasers;
    std::vector<vask::TBrushGroup> m_filteredGroups[2];
    int m_filteredActive[2] = {0, 0};
    int m_scrollPos[4] = {0, 0, 0, 0};
    // Milliseconds the last reads of the brush and eraser list files took.
    int64_t m_loadBrushMs = 0;
    int64_t m_loadEraserMs = 0;
    // The built-in files the brush folders could not take, for warnRefusedCopies.
    TUnsavedFiles m_refusedCopies;

    int m_filtered = 0;
    int m_kind = 0;
    vask::CBrushListView m_listView;
    // The entry (and its id) the last activation made current, and the
    // brush-tool sub-kind it was made for.
    const vask::CBrushInfo* m_lastBrush = nullptr;
    int32_t m_lastBrushId = -1;
    int m_lastToolSubKind = -1;
    QAction* m_groupName;
    QAction* m_groupDelete;
    QAction* m_groupUpper;
    QAction* m_groupLower;
    QAction* m_exportAction;
    QAction* m_importAction;
    int m_menuGroup = -1;
    int m_timerId = 0;
    vask::CImage32 m_gearIcon;
    DialogBrushEdit* m_brushEdit = nullptr;
    QScrollBar* m_scrollBar;
    int m_pressButton = 1;
    QMenu* m_deleteMenu;
    // The search bar's field, read by search.
    QLineEdit* m_searchEdit = nullptr;

    // Brush and eraser lists rebuilt from the built-in set, entry 0 chosen, lists saved.
    virtual void restoreDefaultBrushes();
    // Editing the bound list. A copy of the brush goes after the active entry,
    // into its group, and becomes active; null (nothing inserted) for a brush of
    // the unified type or a list without a valid active entry.
    vask::CBrushInfo* insertBrush(const vask::CBrushInfo& brush);
    // A brush read from a brush file, inserted under the name given (else
    // its own); false, adding nothing, when the file cannot be read.
    bool insertBrushFile(const QString& path, const QString& name = QString());
    // New brushes after the active one, opened in the brush editor: a default
    // brush, a default eraser, a bitmap brush of a tip file in the bitmap folder.
    virtual void addBrush();
    virtual void addEraser();
    void addBitmapBrush(const QString& tipFile, const QString& name);
    // A bitmap brush from an image or project file the user chooses.
    virtual void addBitmapBrushFromFile();
    // A bitmap brush from the current canvas: 0 its merged image, 1 its layers.
    virtual void addBrushFromCanvas(int mode);
    // A copy of the active entry takes its place; the source moves down one row.
    virtual void duplicateBrush();
    // Removes the active entry unless thumbnails are being rendered.
    virtual void removeActiveBrush();
    // Removes an entry, deleting the tip, texture and script files no other
    // brush of the full lists uses.
    void removeBrush(int index);
    // Every entry of the full brush and eraser lists.
    std::vector<vask::CBrushInfo*> allBrushes();
    // Forgets every cached thumbnail, so that each entry is drawn anew.
    void clearThumbCache() { m_listView.ClearAllThumbs(); }

public Q_SLOTS:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void onScroll(int value);
    void onSliderReleased();
    void onRemove();
    void onMenuGroupName();
    void onMenuGroupDelete();
    void onMenuGroupUpper();
    void onMenuGroupLower();
    // Writes the current brush as a brush file; reads brush files into the
    // list; converts the current brush to the unified type.
    void onMenuExport();
    void onMenuImport();
    void onMenuConvert();

    // The current canvas window is drawing: the pointer is down on it or was
    // released less than a second ago. Thumbnails wait meanwhile.
    bool canvasBusy() const;

private:
    // Around every change of a list's membership: nothing keeps pointing at
    // the entries while they move, and the thumbnail requests are renewed.
    void beginListChange();
    void endListChange();
    // The brush-list files, when this is the main window's list.
    void saveLists();
    void insertAndEdit(const vask::CBrushInfo& brush);
    // While search results are shown, a new brush also goes into the full
    // list after the original of the active result, so that it outlives the
    // search.
    void insertIntoFullList(const vask::CBrushInfo& brush, int32_t afterId);
    // A bitmap brush of a copy of the file in the bitmap folder; a copy that
    // fails is reported and adds nothing.
    void addBitmapBrushCopy(const QString& path);
    void scrollByRows(int rows);
    void showContextMenu(const QPoint& local);
    void autoScroll();
};

// The search bar above the list: the switch between the full lists and the
// search results, the search text and the button that clears it. The text is
// kept in the settings; the switch is off after every start.
class WidgetBrushTop : public QWidget
{
    Q_OBJECT

public:
    // The bar drives the list and the tool bar of the given panel.
    explicit WidgetBrushTop(WidgetBrush* panel);

    // "brushList/brushSearch": a stored text becomes the field's, without a search.
    void loadSettings(const QSettings& store);
    void saveSettings(QSettings& store) const;
    // The field and the button are enabled exactly while the switch is on.
    void updateEnabled();
    // Binds the list to the search results (searched anew) or to the full
    // list of its kind, and activates the shown list's active entry.
    void applyFilter();

    QCheckBox* filterCheck;
    QLineEdit* searchEdit;
    QPushButton* clearButton;

public Q_SLOTS:
    void onCheck(bool checked);
    void onEdit(const QString& text);
    void onButton(bool checked);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    WidgetBrush* m_panel;
};

// The tool bar under the brush list: the brush store, the add menu, a new
// group, duplicate and delete. Each button runs the list's operation and then
// refreshes the control strip and the preview.
class WidgetBrushBottom : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetBrushBottom(QWidget* parent = nullptr);

    QToolBar* toolBar;
    QAction* actStore;
    QAction* actAdd;
    QAction* actFolder;
    QAction* actDuplicate;
    QAction* actRemove;
    QAction* actAddNormal;
    QAction* actAddBitmap;
    QAction* actAddScript;
    QAction* actAddCanvasMerged;
    QAction* actAddCanvasLayer;
    QAction* actAddPreset;

public Q_SLOTS:
    void onAdd();
    void onAddNormal();
    void onAddBitmap();
    void onAddScript();
    void onAddCanvasMerged();
    void onAddCanvasLayer();
    void onAddPreset();
    void onAddStore();
    void onAddEraser();
    void onFolder();
    void onDuplicate();
    void onRemove();
    // Enable state of the five buttons; all disabled while search results show.
    virtual void updatePanel();

private:
    // The list of the brush panel the bar sits in; null outside one.
    WidgetBrushList* brushList() const;
    // The buttons, the control strip and the preview after a list operation.
    void refreshAfterEdit();
};

class WidgetBrush : public QWidget
{
    Q_OBJECT

public:
    // The search bar, the list and the tool bar, top to bottom.
    explicit WidgetBrush(QWidget* parent = nullptr);

    WidgetBrushTop* top;
    WidgetBrushList* list;
    WidgetBrushBottom* bottom;
    // The dock's visibility as the control strip and the settings see it.
    bool hidden = false;
    bool startupGuard = true;

    // Test-runs a brush script and, when it is quick and sound, adds it as a
    // script brush after the active one.
    void importScript(const QString& path);
    QSize sizeHint() const override;

public Q_SLOTS:
    // Dropped images and project files become bitmap brushes, brush files are
    // read, brush scripts imported.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

// The panel's warning of files it could not take in or copy: "Failed to
// open", then the lines; nothing for none.
void warnBrushFiles(QWidget* parent, const QStringList& lines);
// Copies a file into the brush bitmap or script folder under a name led by
// the time in seconds; returns the new file name and gives the source's base
// name back.
QString copyToBrushBitmapFolder(const QString& source, QString& baseName);
QString copyToBrushScriptFolder(const QString& source, QString& baseName);
// Makes the brush a bitmap or script brush of that file and name, size 70.
void setupBitmapBrush(vask::CBrushInfo& brush, const QString& tipFile, const QString& name);
void setupScriptBrush(vask::CBrushInfo& brush, const QString& scriptFile, const QString& name);
// Asks for a brush script and imports it into the brush panel.
void addScriptBrushFromFile(QWidget* parent);
