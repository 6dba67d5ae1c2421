// The object list of the 3D perspective editor: one two-line row per object
// of the working scene, the newest on top. A press selects (a camera also
// moves the view camera to it), a press in the left eye column shows or
// hides objects, a vertical drag moves an object in the scene's order and
// a double click names the row to rename. Drawn into an image of its own.
#pragma once

#include "_manga/core/wstring.h"
#include "_manga/image/image_view.h"

#include <cstdint>

class QAbstractSlider;
class QPainter;

namespace vask {

class C3DCamera;
class C3DObject;
class C3DScene;

class C3DObjectList {
public:
    C3DObjectList();

    // ScaleUI(40) and ScaleUI(20).
    static int32_t RowHeight();
    static int32_t EyeWidth();
    // The row's first line: the kind and its sizes ("Box [100 x 100 x 100 cm]").
    static WString RowTitle(const C3DObject& object);
    // The row's second line: the name, "*" in front for the default camera.
    static WString RowName(const C3DObject& object);

    // The scroll position comes from the bar; list images sit `top` pixels
    // below the widget's top.
    void SetScrollBar(QAbstractSlider* scrollBar, int32_t top);
    // Not owned; the view camera follows a pressed camera row.
    void SetScene(C3DScene* scene, C3DCamera* camera);
    void Resize(int32_t width, int32_t height);

    // The object index under the last mouse position, or -1.
    int32_t HitTest() const;
    void MouseMove(int32_t x, int32_t y);
    void MousePress(int32_t x, int32_t y, int32_t button);
    // The object index to rename, or -1 (in the eye column).
    int32_t DoubleClick();
    // Where the dragged row would land, or -1.
    int32_t DropIndex() const;
    void MouseRelease();
    void Paint(QPainter* painter);

    C3DScene* GetScene() const { return m_scene; }
    int32_t GetHovered() const { return m_hovered; }
    int32_t GetDragSource() const { return m_dragSource; }
    const CImageView& GetImage() const { return m_image; }

private:
    int32_t Count() const;
    int32_t ScrollValue() const;
    // Object index of the list row, newest first.
    int32_t IndexOfRow(int32_t row) const;
    void ToggleVisible(int32_t index);
    // Row of object `index` into row; eyeMode 0 none, 1 the row under the
    // mouse, 2 every other row.
    void PaintRow(int32_t index, int32_t eyeMode, CImageView& row);
    void PaintRowTexts(const C3DObject& object, bool current, CImageView& row) const;
    int32_t ShiftOfRow(int32_t index, int32_t target) const;

    QAbstractSlider* m_scrollBar = nullptr;
    C3DScene* m_scene = nullptr;
    C3DCamera* m_camera = nullptr;
    int32_t m_top = 0;
    int32_t m_left = 0;
    CImageView m_image;
    bool m_pressed = false;
    int32_t m_mouseX = -1;
    int32_t m_mouseY = -1;
    int32_t m_pressX = 0;
    int32_t m_pressY = 0;
    int32_t m_dragSource = -1;
    bool m_doubleClickPending = false;
    int32_t m_hovered = -1;
};

} // namespace vask
