// The layer panel: the layer list, its property strip and its button bar.
#pragma once

#include "_manga/image/image.h"
#include "widgets/layer_list.h"
#include "widgets/widget_layer_bottom.h"
#include "widgets/widget_layer_panel.h"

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

    // The layer's editor; nothing yet.
    void openLayerDialog(int layer);
    // The text editor of a vector layer's object; nothing yet.
    void editVectorText(int layer, int object);
    // Adds an image file as a layer or a project's layers to the current document.
    void importFile(const QString& path);

    vask::CLayerList& engine() { return m_list; }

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

private Q_SLOTS:
    void mousePress(vask::CMangaEvent* edit, int x, int y, vask::TButtonType button);
    void onScrollValueChanged(int value);

private:
    void updateCursor();
    void refreshPanels();
    void scrollBy(int delta);
    void importProject(const QString& path);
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
