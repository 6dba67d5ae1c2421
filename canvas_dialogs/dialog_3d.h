// The modal editor of a 3D perspective object: a tool bar of tool modes, the
// 3D view with a hint line below it, and the side panel of properties,
// objects and the "Ok" button. It edits a working copy that setObject loads
// and getObject writes back; the caller decides what reaches the document.
// One editor is made and kept; it reopens where it was last closed.
#pragma once

#include <QDialog>

class QAction;
class QLabel;
class QToolBar;
class Widget3D;
class Widget3DPanel;

namespace vask {
class CVectorObject;
}

// Where and how large the editor was when it was last hidden.
struct T3DDialogPlace {
    bool stored = false;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class Dialog3D : public QDialog
{
    Q_OBJECT

public:
    // The one editor, made without a parent on the first call and kept.
    static Dialog3D* instance();

    // Loads the object's scene and camera into the editor's working copy.
    void setObject(const vask::CVectorObject& object);
    // Writes the working copy back into the object.
    void getObject(vask::CVectorObject& object);
    // The hint line from the tool state and the current object.
    void updateHint();
    QSize sizeHint() const override;

    QToolBar* m_toolBar = nullptr;
    Widget3D* m_view = nullptr;
    Widget3DPanel* m_panel = nullptr;
    QLabel* m_hint = nullptr;
    QAction* m_actionCamera = nullptr;
    QAction* m_actionSelect = nullptr;
    QAction* m_actionMove = nullptr;
    QAction* m_actionRotate = nullptr;
    QAction* m_actionMerge = nullptr;
    QAction* m_actionGround = nullptr;

    static T3DDialogPlace s_place;

public Q_SLOTS:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void onButtonOk(bool checked);
    void onActionCamera(bool checked);
    void onActionSelect(bool checked);
    void onActionMove(bool checked);
    void onActionRotate(bool checked);
    void onActionMerge(bool checked);
    void onActionGround(bool checked);

private:
    Dialog3D();
    void buildToolBar();
    // One of Select, Move and Rotate checked, the tool value set.
    void chooseTool(QAction* chosen, int tool);
    // After a tool change: the background and the hint.
    void toolChanged();

    static Dialog3D* s_instance;
};
