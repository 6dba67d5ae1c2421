// The layer panel: the layer list, its property strip and its button bar.
#pragma once

#include "_manga/image/image.h"
#include "_manga/project/project_file.h"
#include "panels/layer_list.h"
#include "panels/widget_layer_bottom.h"
#include "panels/widget_layer_panel.h"

#include <array>
#include <memory>

#include <QMenu>
#include <QScrollBar>
#include <QWidget>

class WidgetLayerList : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetLayerList(QWidget* parent = nullptr);
    ~WidgetLayerList() override;

    // Places the scroll bar and recomputes the list layout for the current
    // document, then repaints.
    virtual void updateList();
    // Centres the current layer's row unless the scroll bar is disabled; repaints.
    virtual void scrollToCurrent();
    virtual void repaintList() { update(); }

    // The editor of the current canvas's layer by its kind: the 3D editor for
    // a vector layer's current 3D object, the text dialog for a text layer,
    // the property dialog for the others. An accepted edit is one undo step,
    // a cancelled one leaves the layer as it was (layer_editor_dispatch.cpp).
    // Neither opens while the layer panel is blocked (isLayerPanelBlocked).
    void openLayerDialog(int layer);
    // The text dialog for a text object of a vector layer, the same way.
    void editVectorText(int layer, int object);
    // Adds an image file as a layer or a project's layers to the current document.
    void importFile(const QString& path);
    // importFile for each file in order while the document has room for a
    // layer (an image into a current vector layer, which takes it as an
    // object, only when intoVectorLayer); then says how many did not come in.
    // Nothing while a view of the document draws.
    void importFiles(const QStringList& paths, bool intoVectorLayer);

    vask::CLayerList& engine() { return m_list; }

    // The context menu of a right click: its entries enabled and checked
    // for the right-clicked layer and the current document.
    std::unique_ptr<QMenu> prepareLayerMenu();
    // The label colour of menu entry n (0 none, 1..10) on the marked layers.
    void setUIColor(int n);

    // Its value is the list's scroll position.
    QScrollBar* scrollBar;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void leaveEvent(QEvent* event) override;

protected Q_SLOTS:
    // Slots too, so that drops can be delivered without a drag in progress.
    void dropEvent(QDropEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;

public Q_SLOTS:
    void onMenuFore2Lc();
    void onMenuLc2Fore();
    void onMenuCombineInFolder();
    void onMenuCancelFolder();
    void onMenuMergeFolder();
    void onMenuMergeSelected();
    void onMenuImportAsSelection();
    void onMenuImportAsSelectionAdd();
    void onMenuImportImageFile();
    void onMenuTextToImage();
    void onMenuEditID();
    void onMenuUIColor0();
    void onMenuUIColor1();
    void onMenuUIColor2();
    void onMenuUIColor3();
    void onMenuUIColor4();
    void onMenuUIColor5();
    void onMenuUIColor6();
    void onMenuUIColor7();
    void onMenuUIColor8();
    void onMenuUIColor9();
    void onMenuUIColor10();

private Q_SLOTS:
    void mousePress(vask::CMangaEvent* edit, int x, int y, vask::TButtonType button);
    void onScrollValueChanged(int value);

private:
    void updateCursor();
    void refreshPanels();
    void scrollBy(int delta);
    void importProject(const QString& path);
    // Why a project's layers did not come in: the file at path holding
    // layers, the document having room for room more.
    void warnImportRefused(vask::TProjectImport reason, const vask::WString& path, int layers, int room);
    // Actions 4 to 7 of a press.
    void carryOut(vask::CMangaEvent* edit, const vask::TLayerListAction& action);
    // After a layer move: the onion-skin play window and the debug log.
    void reportMove();

    vask::CImage32 m_lockIcon;
    vask::CImage32 m_draftIcon;
    vask::CImage32 m_clipIcon;
    vask::CImage32 m_folderOpenIcon;
    vask::CImage32 m_folderCloseIcon;
    vask::CImage32 m_gearIcon;
    vask::CLayerList m_list;
    int m_timerId = 0;
    // Stack index under the last right press, -1 for none.
    int m_rightClickedLayer = -1;

    // The context menu's entries, made once by the constructor.
    void createMenuActions();
    void showLayerMenu(const QPoint& globalPos);
    void runMerge(void (*merge)(vask::CMangaEdit*), const QString& label);
    void selectLayerPixels(bool add);
    QAction* m_actFore2Lc = nullptr;
    QAction* m_actLc2Fore = nullptr;
    QAction* m_actCombineInFolder = nullptr;
    QAction* m_actCancelFolder = nullptr;
    QAction* m_actMergeFolder = nullptr;
    QAction* m_actMergeSelected = nullptr;
    QAction* m_actImportAsSelection = nullptr;
    QAction* m_actImportAsSelectionAdd = nullptr;
    QAction* m_actImportImageFile = nullptr;
    QAction* m_actTextToImage = nullptr;
    QAction* m_actEditID = nullptr;
    std::array<QAction*, 11> m_actUIColors{};

public:
    int rightClickedLayer() const { return m_rightClickedLayer; }
};

class WidgetLayer : public QWidget
{
    Q_OBJECT

public:
    // The strip, the list and the button bar, top to bottom.
    explicit WidgetLayer(QWidget* parent = nullptr);

    QSize sizeHint() const override;

    WidgetLayerList* list;
    WidgetLayerPanel* panel;
    WidgetLayerBottom* bottom;
};
