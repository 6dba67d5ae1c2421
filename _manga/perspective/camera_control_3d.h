// The engine behind the 3D view of the perspective editor: it owns the
// view's images, renders the scene through the view camera on a checkerboard
// (with an optional canvas background, faint shadows, a frame outline and,
// for the rotate tool, three rotation bars) and turns presses, drags, wheel
// steps and keys into changes of the camera (orbit, pan, zoom) or of the
// current object (move, lift, rotate). Coordinates are view-image pixels.
#pragma once

#include "_manga/core/rect.h"
#include "_manga/image/image.h"
#include "_manga/image/image_view.h"
#include "_manga/perspective/camera_3d.h"

#include <cstdint>
#include <memory>

class QPainter;

namespace vask {

class C3DCameraControl {
public:
    enum { TOOL_SELECT = 0, TOOL_MOVE = 1, TOOL_ROTATE = 2 };
    enum { BUTTON_LEFT = 1, BUTTON_RIGHT = 2 };
    // Results of Move.
    enum { MOVE_NONE = 0, MOVE_ROTATED = 1, MOVE_MOVED = 2, MOVE_REFUSED = 3 };

    // The camera is not owned; scale is the UI scale of the rotation bars.
    C3DCameraControl(C3DCamera* camera, double scale);
    ~C3DCameraControl();
    C3DCameraControl(const C3DCameraControl&) = delete;
    C3DCameraControl& operator=(const C3DCameraControl&) = delete;

    // The frame's aspect fitted into w x h.
    TRect GetFitRect(int32_t w, int32_t h) const;
    // Render and shadow images to the fitted size, the view to w x h, then Render.
    void Resize(QPainter* painter, int32_t w, int32_t h);
    // Nothing without a current object; with a painter it ends with Paint.
    void Render(QPainter* painter);
    void Paint(QPainter* painter);

    // button: BUTTON_RIGHT, or BUTTON_LEFT for every other button.
    void Press(QPainter* painter, int32_t x, int32_t y, int32_t button);
    // One of the MOVE_ results.
    int32_t Move(QPainter* painter, int32_t x, int32_t y);
    void Release();
    // One wheel step towards or away from the target (no lower limit).
    void ZoomIn(QPainter* painter);
    void ZoomOut(QPainter* painter);
    // Page Up / Down, numeric and plain plus and minus zoom; with the rotate
    // tool the arrows turn the current object to the next multiple of 15 degrees.
    void KeyPress(QPainter* painter, int32_t virtualKey);

    // The scene object under a view-image point (C3DCamera::HitTest).
    int32_t HitTestView(int32_t x, int32_t y);
    bool CanRotateX(const C3DObject& object) const;
    bool CanRotateY(const C3DObject& object) const;
    bool CanRotateZ(const C3DObject& object) const;
    // Keys held at this moment decide what a drag does.
    bool IsCameraDrag() const;
    bool IsZoomDrag() const;
    bool IsPlainClick() const;

    TRect GetRotateYBar() const;
    TRect GetRotateXBar() const;
    TRect GetRotateZBar() const;
    // Step tables by |distance|: a wheel step (a zoom drag moves half of
    // it), a pan step per pixel and a move step per pixel.
    static double GetZoomStep(double distance);
    static double GetPanStep(double distance);
    static double GetMoveStep(double distance);

    const CImageView& GetViewImage() const { return *m_view; }
    const CImage32& GetRenderImage() const { return *m_render; }

    C3DCamera* m_camera; // not owned
    double m_scale;
    // The composite canvas under the object; not owned, null for none.
    const CImage32* m_background = nullptr;
    // Only its aspect is used.
    TRect m_frame = TRect(0, 0, 640, 480);
    // Set by every change made here; the editor reads and clears it.
    bool m_modified = false;
    bool m_pressed = false;
    int32_t m_lastX = 0;
    int32_t m_lastY = 0;
    int32_t m_button = BUTTON_LEFT;
    bool m_cameraMode = false;
    bool m_dragRotateY = false;
    bool m_dragRotateX = false;
    bool m_dragRotateZ = false;
    int32_t m_tool = TOOL_SELECT;

private:
    C3DObject* GetCurrentObject() const;
    // Bar length scaled by the UI scale, truncated.
    int32_t Scaled(double length) const;
    void DrawBars(const C3DObject& object);
    void DrawBarTicks(const TRect& bar, bool vertical);
    void PressBar(C3DObject* object, int32_t x, int32_t y, int32_t button);
    // The bar drags; MOVE_NONE when none is on.
    int32_t DragBars(C3DObject& object, int32_t x, int32_t y);
    void DragCamera(int32_t dx, int32_t dy);
    void DragZoom(int32_t dy);
    int32_t DragObject(C3DObject& object, int32_t dx, int32_t dy);
    // Whole degrees of the angle stepped to the next multiple of 15 up or down.
    static double StepTo15(double angle, bool up);

    std::unique_ptr<CImageView> m_view;
    std::unique_ptr<CImage32> m_render;
    std::unique_ptr<CImage32> m_shadow;
};

} // namespace vask
