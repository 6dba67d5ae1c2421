// The brush panel. Only what the main window calls exists yet.
#pragma once

#include "_manga/brush/brush_info.h"
#include "_manga/brush/brush_list.h"

#include <QDialog>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

class WidgetBrushList : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    // Refreshes the current brush's thumbnail cache.
    virtual void updateCurrentThumb() {}
    // 0 brushes, 1 erasers: reloads the list for that kind.
    virtual void setListKind(int kind) { (void)kind; }
    // Makes the list's current brush the active brush.
    virtual void activateCurrentBrush() {}
    virtual void repaintList() { update(); }
    // Brushes in the current group, the current brush's index, the view
    // (0 group view, 1 search results).
    virtual int brushCount() const { return 0; }
    virtual int currentIndex() const { return 0; }
    virtual int listView() const { return 0; }
    // The brush editor dialog, created on first use.
    virtual QDialog* brushEditor() { return nullptr; }

    // Fill the brush list / eraser list with the built-in set.
    void resetBrushes();
    void resetErasers();
    // Clamps the index to the brush list and makes it the active brush.
    void selectBrush(int index);
    // Re-lays the list out for its size and repaints.
    void updateList() { update(); }

    // The normal list set (the one shown while the brush search is off).
    std::vector<vask::CBrushInfo> m_brushes;
    std::vector<vask::CBrushInfo> m_erasers;
    std::vector<vask::TBrushGroup> m_brushGroups;
    std::vector<vask::TBrushGroup> m_eraserGroups;
    int m_brushActive = 0;
    int m_eraserActive = 0;
    // Milliseconds the last reads of the brush and eraser list files took.
    int64_t m_loadBrushMs = 0;
    int64_t m_loadEraserMs = 0;
    // Brush and eraser lists rebuilt from the built-in set, entry 0 chosen, lists saved.
    virtual void restoreDefaultBrushes() {}

    // The Brush menu's list commands. Not built yet: each does nothing.
    // A new default brush after the current one, opened in the editor.
    virtual void addNewBrush() {}
    // A brush from an image or project file, or from a script file, the user chooses.
    virtual void addMaterialBrush() {}
    virtual void addScriptBrush() {}
    // Asks for a group name, proposing the given one, and adds the group.
    virtual void addGroup(const QString& proposedName) { (void)proposedName; }
    // Writes the current brush as a brush file; reads brush files.
    virtual void onMenuExport() {}
    virtual void onMenuImport() {}
    // Opens the brush editor on the current brush.
    virtual void editCurrentBrush() {}
    // Forgets every cached thumbnail, so that each entry is drawn anew.
    virtual void clearThumbCache() {}
    // The simple display: entries without stroke thumbnails.
    bool m_simple = false;
};

// The brush panel's bottom tool bar. Not built yet: its commands do nothing.
class WidgetBrushBottom : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    // Duplicates the current brush; removes it after asking.
    virtual void onDuplicate() {}
    virtual void onRemove() {}
};

// Reads a legacy brush-list INI file ("Brush.ini", "Eraser.ini") into the
// list; the number of brushes read, 0 meaning failure. The legacy format is
// not read yet: every file fails.
int ReadBrushListIni(const QString& path, std::vector<vask::CBrushInfo>& brushes, int& activeIndex);

class WidgetBrush : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetBrush(QWidget* parent = nullptr)
        : QWidget(parent), brushList(new WidgetBrushList(this)), brushBottom(new WidgetBrushBottom(this))
    {
    }

    // Makes the brush list's current brush the active brush.
    void activateCurrentBrush() { brushList->activateCurrentBrush(); }

    WidgetBrushList* brushList;
    WidgetBrushBottom* brushBottom;
};
