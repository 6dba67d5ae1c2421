// The brush panel: the brush and eraser lists with their groups, the search
// bar above them and the tool bar below.
#pragma once

#include "_manga/brush/brush_info.h"
#include "_manga/brush/brush_list.h"
#include "_manga/image/image.h"
#include "widgets/brush_list_view.h"

#include <QDialog>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

class DialogBrushEdit;
class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class QSettings;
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
    // appended, the default erasers appended.
    void loadDefaultBrushSet();
    void makePresetBrushList();
    void makeDefaultErasers();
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
    // The Brush menu's list commands. Not built yet: each does nothing.
    // A new default brush after the current one, opened in the editor.
    virtual void addNewBrush() {}
    // A brush from an image or project file, or from a script file, the user chooses.
    virtual void addMaterialBrush() {}
    virtual void addScriptBrush() {}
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
    // Writes the current brush as a brush file; reads brush files. Not built yet.
    virtual void onMenuExport() {}
    virtual void onMenuImport() {}
    virtual void onMenuConvert() {}

    // The current canvas window is drawing: the pointer is down on it or was
    // released less than a second ago. Thumbnails wait meanwhile.
    bool canvasBusy() const;

private:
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

private:
    WidgetBrush* m_panel;
};

// The brush panel's bottom tool bar. Not built yet: its commands do nothing
// and only its enable state follows the list.
class WidgetBrushBottom : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    // Enabled except while the panel's list shows search results.
    virtual void updatePanel();
    // Duplicates the current brush; removes it after asking.
    virtual void onDuplicate() {}
    virtual void onRemove() {}
};

class WidgetBrush : public QWidget
{
    Q_OBJECT

public:
    // The search bar, the list and the tool bar, top to bottom.
    explicit WidgetBrush(QWidget* parent = nullptr);

    WidgetBrushTop* brushTop;
    WidgetBrushList* brushList;
    WidgetBrushBottom* brushBottom;
};
