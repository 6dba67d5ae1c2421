// The right-hand side of the 3D perspective editor: the current object's
// properties, the object list, the tool bar that adds, duplicates and
// deletes objects, and the "Ok" button.
#pragma once

#include <QWidget>

class QAction;
class QPushButton;
class QToolBar;
class Widget3DPanelList;
class Widget3DPanelProp;

class Widget3DPanel : public QWidget
{
    Q_OBJECT

public:
    explicit Widget3DPanel(QWidget* parent);
    QSize sizeHint() const override;

    // Adds need room in the scene; Duplicate also a current object other
    // than the stage; Delete only that.
    void updateActions();

    Widget3DPanelProp* m_prop;
    Widget3DPanelList* m_list;
    QToolBar* m_toolBar;
    QAction* m_actionAddBox;
    QAction* m_actionAddPlane;
    QAction* m_actionAddCamera;
    QAction* m_actionDuplicate;
    QAction* m_actionDelete;
    QPushButton* m_buttonOk;

public Q_SLOTS:
    void onAddBox(bool checked);
    void onAddPlane(bool checked);
    void onAddCamera(bool checked);
    void onDuplicate(bool checked);
    void onDelete(bool checked);
};
