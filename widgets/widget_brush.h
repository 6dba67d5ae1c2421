// The brush panel. Only what the main window calls exists yet.
#pragma once

#include <QDialog>
#include <QWidget>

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
    // Brush and eraser lists rebuilt from the built-in set, entry 0 chosen, lists saved.
    virtual void restoreDefaultBrushes() {}
};

class WidgetBrush : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetBrush(QWidget* parent = nullptr) : QWidget(parent), brushList(new WidgetBrushList(this)) {}

    // Makes the brush list's current brush the active brush.
    void activateCurrentBrush() { brushList->activateCurrentBrush(); }

    WidgetBrushList* brushList;
};
