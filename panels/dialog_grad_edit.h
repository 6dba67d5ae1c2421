// The gradient editor: the one editor of the application's gradient list,
// which it edits in place. A modeless "Gradient Edit" window made once and
// then shown and hidden, or a modal "Gradient Map" dialog made for each run
// of the gradient map filter, which previews the current gradient as a map on
// the current canvas after every change.
#pragma once

#include <QDialog>

class QAction;
class QHideEvent;
class QPaintEvent;
class QShowEvent;
class QToolBar;
class WidgetGradList;
class WidgetGradProp;

namespace vask {
class CGradient;
}

// Where the last gradient editor of either role was hidden.
struct TGradEditPlace {
    int x = 0;
    int y = 0;
    bool stored = false;
};

class DialogGradEdit : public QDialog
{
    Q_OBJECT

public:
    explicit DialogGradEdit(QWidget* parent);
    ~DialogGradEdit() override;
    QSize sizeHint() const override;

    // 0 "Gradient Edit", 1 "Gradient Map" (shape and spread off, OK and
    // Cancel shown), 2 OK and Cancel shown; any value is stored.
    void setMode(int mode);
    // The list lays out anew (its thumbnails drawn again), the dialog
    // repaints, and the gradation bar's choices and button follow.
    void refresh();
    // After a change of the list itself: the panel shows the current
    // gradient again, then refresh.
    void listChanged();

    int m_mode = 0;
    QToolBar* m_toolBar = nullptr;
    QAction* m_actionAdd = nullptr;
    QAction* m_actionDuplicate = nullptr;
    QAction* m_actionRemove = nullptr;
    QAction* m_actionExport = nullptr;
    QAction* m_actionImport = nullptr;
    WidgetGradList* m_list = nullptr;
    WidgetGradProp* m_prop = nullptr;

    static TGradEditPlace s_place;

public Q_SLOTS:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void onAdd();
    void onDuplicate();
    void onRemove();
    void onExport();
    void onImport();
};

// Makes the modeless editor on first use, selects the gradation tool with
// the kind "Custom" and shows the editor.
DialogGradEdit* showGradientEditor();
void hideGradientEditor();
// Refreshes the editor while it is shown (after a colour change or a new
// built-in set).
void refreshGradientEditor();
bool isGradientEditorVisible();
// The main window's current gradient index brought into its list; -1 for an
// empty list or without a main window.
int clampedGradientIndex();
// The gradient at clampedGradientIndex, or null.
vask::CGradient* currentGradient();
// The current gradient as a gradient map preview on the current canvas.
void previewGradientMap();
// The gradient map of the current layer of the current canvas, with undo,
// timed into the benchmark log.
void applyGradientMap();
// After the built-in set was rebuilt: gradient 0 becomes current in the main
// window and in the editor's list, when the editor exists.
void selectFirstGradient();
