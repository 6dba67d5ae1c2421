/*
 * Turns pointer and key input into changes of the camera or the scene's current object and redraws
 * the view after them. Press records the button and position, starts a bar drag or a selection and
 * passes on to Move; Move applies the distance since the last event, and Release ends the drag.
 * Render draws the scene and its shadows into two equally large buffers, combines them centred in
 * the view buffer, adds the rotation bars and paints. Resize must give the buffers their size
 * first. Drawing, hit testing and dragging share the same bar rectangles, so they stay in step.
 */
#include "_manga/perspective/camera_control_3d.h"

#include "_manga/core/geometry_d.h"
#include "_manga/core/key_state.h"
#include "_manga/core/maths.h"
#include "_manga/raster/line_draw.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

const TPixel32 kCheckerLight{0xFFE8E8E8u};
const TPixel32 kCheckerDark{0xFFD0D0D0u};
// Cells of 8 pixels.
const int32_t kCheckerPeriod = 16;
const TPixel32 kBarWhite{0xFFFFFFFFu};
const TPixel32 kLineBlack{0xFF000000u};
const TPixel32 kValueRed{0xFFFF0000u};
// Shadow pixels of this colour are no shadow.
const TPixel32 kShadowKey{0xFFFF0000u};
// On a scale where 255 is opaque, this is a tint of about 6 percent.
const uint8_t kShadowOpacity = 16;
const uint8_t kFrameOpacity = 128;
const uint8_t kTickOpacity = 128;
const uint32_t kGreyedOpacity = 64;
// Orbit per pixel, radians.
const double kOrbitStep = 0.01;

// These are the Windows virtual key codes.
const int kVkPageUp = 33;
const int kVkPageDown = 34;
const int kVkLeft = 37;
const int kVkUp = 38;
const int kVkRight = 39;
const int kVkDown = 40;
const int kVkControl = 17;
const int kVkAlt = 18;
const int kVkSpace = 32;
const int kVkNumPlus = 107;
const int kVkNumMinus = 109;
const int kVkPlus = 187;
const int kVkMinus = 189;

// The first step whose limit |distance| is below, else the last.
double StepBelow(double distance, const double (*table)[2], int32_t count, double last)
{
    // The sign is dropped because zooming in has no lower limit here and can take the distance
    // below 0. Limits must rise through the table, and a distance equal to a limit belongs to the
    // next row: 30 in the zoom table gives 5, not 2.
    const double d = std::fabs(distance);
    for (int32_t i = 0; i < count; ++i) {
        if (d < table[i][0])
            return table[i][1];
    }
    return last;
}

// Pointer position along a bar as an angle: 0 at its centre, -pi and pi at its ends.
double BarAngle(int32_t position, int32_t start, int32_t length)
{
    // For a bar from 10 with length 180, position 145 is 45 past the centre, half of 90, and gives
    // pi / 2. A bar shorter than 2 has no half and yields 0. Positions off the bar go beyond pi,
    // which is why callers clamp.
    const int32_t half = length / 2;
    if (half == 0)
        return 0.0;
    return static_cast<double>(position - start - half) / half * kPi;
}

double ClampAngle(double angle)
{
    return std::min(std::max(angle, -kPi), kPi);
}

// Where a value line of the angle crosses a bar.
int32_t BarValue(double angle, int32_t start, int32_t length)
{
    // The inverse of BarAngle: 90 degrees on a bar from 10 with length 180 gives 10 + 90 + 45 =
    // 145.
    return start + length / 2 + TruncToInt32(RadToDeg(angle) / 360.0 * length);
}

} // namespace

// The image sizes are placeholders until Resize sets the real ones.
C3DCameraControl::C3DCameraControl(C3DCamera* camera, double scale)
    : m_camera(camera), m_scale(scale), m_view(new CImageView(8, 8)), m_render(new CImage32(1, 1)),
      m_shadow(new CImage32(1, 1))
{
}

C3DCameraControl::~C3DCameraControl() = default;

C3DObject* C3DCameraControl::GetCurrentObject() const
{
    // Null when the camera, its scene or a current object is missing; Render, Move and KeyPress
    // then do nothing.
    const C3DScene* scene = m_camera != nullptr ? m_camera->GetScene() : nullptr;
    return scene != nullptr ? scene->GetCurrentObject() : nullptr;
}

TRect C3DCameraControl::GetFitRect(int32_t w, int32_t h) const
{
    return GetFitAspectRect(w, h, m_frame.w, m_frame.h);
}

void C3DCameraControl::Resize(QPainter* painter, int32_t w, int32_t h)
{
    const TRect fit = GetFitRect(w, h);
    // Render and shadow buffers need the same size, because Render lays both over the view at one
    // offset. All three must be resized before Render runs.
    m_render->Resize(fit.w, fit.h);
    m_shadow->Resize(fit.w, fit.h);
    m_view->Resize(w, h);
    Render(painter);
}

int32_t C3DCameraControl::Scaled(double length) const
{
    return TruncToInt32(length * m_scale);
}

TRect C3DCameraControl::GetRotateYBar() const
{
    // Each length is scaled and truncated by itself, so this bar ends exactly where the x bar
    // begins. At scale 1 in a view 800 wide it spans 590 to 770, and the x bar starts at 770, just
    // below it.
    return TRect(m_view->m_width - Scaled(10) - Scaled(20) - Scaled(180), Scaled(10), Scaled(180), Scaled(20));
}

TRect C3DCameraControl::GetRotateXBar() const
{
    return TRect(m_view->m_width - Scaled(10) - Scaled(20), Scaled(10) + Scaled(20), Scaled(20), Scaled(180));
}

TRect C3DCameraControl::GetRotateZBar() const
{
    return TRect(Scaled(10), m_view->m_height - Scaled(10) - Scaled(20), Scaled(180), Scaled(20));
}

void C3DCameraControl::Render(QPainter* painter)
{
    const C3DObject* object = GetCurrentObject();
    if (object == nullptr)
        return;
    m_view->FillChecker(kCheckerDark, kCheckerLight, kCheckerPeriod);
    m_render->Fill(kBarWhite);
    if (m_background != nullptr) {
        TPaintContext32 ctx;
        ctx.m_op = PAINT_NORMAL;
        ctx.m_opacity = 255;
        m_render->BltAll(ctx, 0, 0, *m_background);
    }
    // Fills the buffer with the key colour, so wherever no shadow is drawn the keyed blend below
    // leaves the view unchanged.
    m_shadow->Fill(kShadowKey);
    // Dragging, zooming and keys change the camera's angles, target and distance without moving
    // the eye; it catches up here, before anything is projected.
    m_camera->UpdateEye();
    const int32_t w = m_render->m_width;
    const int32_t h = m_render->m_height;
    m_camera->DrawScene(*m_render, *m_shadow, TRect(0, 0, w, h));

    // Halves are taken separately, as in HitTestView, so both round alike: a view 801 wide and a
    // buffer 640 wide give 400 - 320 = 80.
    const int32_t t = m_view->m_width / 2 - w / 2;
    const int32_t u = m_view->m_height / 2 - h / 2;
    TPaintContext32 copy;
    m_view->BltAll(copy, t, u, *m_render);
    TPaintContext32 keyed;
    keyed.m_op = PAINT_KEYED;
    keyed.m_opacity = kShadowOpacity;
    keyed.m_keyColor = kShadowKey;
    // Laid over the finished drawing, so shadows tint object lines as well as the background.
    m_view->BltAll(keyed, t, u, *m_shadow);
    DrawRectOutline(*m_view, t, u, w, h, kLineBlack, kFrameOpacity);
    if (m_tool == TOOL_ROTATE && !object->IsStage() && !object->IsCamera())
        DrawBars(*object);
    Paint(painter);
}

void C3DCameraControl::DrawBarTicks(const TRect& bar, bool vertical)
{
    for (int32_t i = 0; i < 4; ++i) {
        // Marks the centre, angle 0, with a longer tick. On a bar of 180 the ticks stand at 0, 45,
        // 90 and 135, which is -180, -90, 0 and 90 degrees on the x and z bars.
        const int32_t length = i == 2 ? 6 : 4;
        if (vertical) {
            const int32_t y = bar.y + i * (bar.h / 4);
            DrawLine(*m_view, bar.x, y, bar.x + length - 1, y, kLineBlack, kTickOpacity);
        } else {
            const int32_t x = bar.x + i * (bar.w / 4);
            DrawLine(*m_view, x, bar.y, x, bar.y + length - 1, kLineBlack, kTickOpacity);
        }
    }
}

void C3DCameraControl::DrawBars(const C3DObject& object)
{
    const TRect yBar = GetRotateYBar();
    const TRect xBar = GetRotateXBar();
    const TRect zBar = GetRotateZBar();
    for (const TRect* bar : {&yBar, &xBar, &zBar}) {
        m_view->FillTRect(*bar, kBarWhite);
        DrawBarTicks(*bar, bar == &xBar);
    }
    const bool canRotateY = CanRotateY(object);
    if (canRotateY) {
        // This bar runs the other way, so the offset is subtracted, and DragBars negates the angle
        // it reads from it. Changing one sign alone would make the line run away from the pointer.
        const int32_t x = yBar.x + yBar.w / 2 - TruncToInt32(RadToDeg(object.m_ry) / 360.0 * yBar.w);
        DrawLine(*m_view, x, yBar.y, x, yBar.y + yBar.h - 1, kValueRed, 255);
    }
    const int32_t y = BarValue(object.m_rx, xBar.y, xBar.h);
    DrawLine(*m_view, xBar.x, y, xBar.x + xBar.w - 1, y, kValueRed, 255);
    const int32_t z = BarValue(object.m_rz, zBar.x, zBar.w);
    DrawLine(*m_view, z, zBar.y, z, zBar.y + zBar.h - 1, kValueRed, 255);
    // Outlines come after ticks and value lines so that those don't cut into the border.
    for (const TRect* bar : {&yBar, &xBar, &zBar})
        DrawRectOutline(*m_view, bar->x, bar->y, bar->w, bar->h, kLineBlack, 255);
    // The grey goes on last to dim the whole bar, border included.
    if (!canRotateY)
        m_view->BlendRect(yBar.x, yBar.y, yBar.w, yBar.h, kLineBlack, kGreyedOpacity);
}

void C3DCameraControl::Paint(QPainter* painter)
{
    if (painter != nullptr)
        m_view->Draw(painter);
}

bool C3DCameraControl::CanRotateX(const C3DObject& object) const
{
    return m_tool == TOOL_ROTATE && !object.IsStage() && !object.IsCamera();
}

bool C3DCameraControl::CanRotateY(const C3DObject& object) const
{
    // A billboard takes its y turn from the camera, so turning its own ry would show nothing.
    return CanRotateX(object) && !object.m_billboard;
}

bool C3DCameraControl::CanRotateZ(const C3DObject& object) const
{
    return CanRotateX(object);
}

bool C3DCameraControl::IsCameraDrag() const
{
    // Control separates the two camera gestures: Space or Alt alone moves the camera, while with
    // Control it zooms, so IsZoomDrag and this are never both true. In camera mode, Control
    // without Space or Alt selects neither and lets the tool act.
    const bool ctrl = IsKeyDown(kVkControl);
    return ((m_cameraMode || IsKeyDown(kVkSpace)) && !ctrl) || (IsKeyDown(kVkAlt) && !ctrl);
}

bool C3DCameraControl::IsZoomDrag() const
{
    return (IsKeyDown(kVkSpace) || IsKeyDown(kVkAlt)) && IsKeyDown(kVkControl);
}

bool C3DCameraControl::IsPlainClick() const
{
    return !IsKeyDown(kVkAlt) && !IsKeyDown(kVkControl) && !IsKeyDown(kVkSpace);
}

int32_t C3DCameraControl::HitTestView(int32_t x, int32_t y)
{
    const int32_t w = m_render->m_width;
    const int32_t h = m_render->m_height;
    // Undoes the centring of Render: with a view 800 wide and a buffer 640 wide, x = 400 becomes
    // 320, the buffer's centre.
    return m_camera->HitTest(TRect(0, 0, w, h), x + w / 2 - m_view->m_width / 2,
                             y + h / 2 - m_view->m_height / 2);
}

void C3DCameraControl::PressBar(C3DObject* object, int32_t x, int32_t y, int32_t button)
{
    // The entries of drags, bars and angles belong together by index: y, x, z.
    bool* drags[3] = {&m_dragRotateY, &m_dragRotateX, &m_dragRotateZ};
    const TRect bars[3] = {GetRotateYBar(), GetRotateXBar(), GetRotateZBar()};
    for (int32_t i = 0; i < 3; ++i) {
        if (!bars[i].Contains(x, y))
            continue;
        // A left press arms the drag even when the turn isn't allowed; DragBars then reports the
        // refusal. The right button sets the angle back to 0 instead.
        if (button == BUTTON_LEFT) {
            *drags[i] = true;
        } else if (object != nullptr) {
            double* angles[3] = {&object->m_ry, &object->m_rx, &object->m_rz};
            *angles[i] = 0.0;
            m_modified = true;
        }
        return;
    }
}

void C3DCameraControl::Press(QPainter* painter, int32_t x, int32_t y, int32_t button)
{
    m_pressed = true;
    // Set before Move is called at the end, so that call sees a distance of 0. It still applies a
    // bar drag, which makes the angle jump to the clicked spot at once, and it redraws.
    m_lastX = x;
    m_lastY = y;
    m_button = button == BUTTON_RIGHT ? BUTTON_RIGHT : BUTTON_LEFT;
    C3DScene* scene = m_camera->GetScene();
    if (m_tool == TOOL_ROTATE) {
        PressBar(GetCurrentObject(), x, y, m_button);
    } else if (m_tool == TOOL_SELECT && IsPlainClick() && scene != nullptr) {
        int32_t index = HitTestView(x, y);
        // With no current object -1 is used, which equals the result of a miss, so nothing is
        // selected then.
        const int32_t current = scene->GetCurrentObject() != nullptr ? scene->GetCurrentIndex() : -1;
        if (index != current) {
            if (index == -1)
                index = scene->FindStage();
            scene->SelectOnly(index);
        }
    }
    Move(painter, x, y);
}

int32_t C3DCameraControl::DragBars(C3DObject& object, int32_t x, int32_t y)
{
    int32_t result = MOVE_NONE;
    if (m_dragRotateY) {
        const TRect bar = GetRotateYBar();
        if (CanRotateY(object)) {
            // The angle follows the pointer's place on the bar rather than its movement, so
            // skipped events cause no drift, and dragging past an end holds at pi or -pi.
            object.m_ry = ClampAngle(-BarAngle(x, bar.x, bar.w));
            result = MOVE_ROTATED;
        } else {
            result = MOVE_REFUSED;
        }
    }
    if (m_dragRotateX) {
        const TRect bar = GetRotateXBar();
        if (CanRotateX(object)) {
            object.m_rx = ClampAngle(BarAngle(y, bar.y, bar.h));
            result = MOVE_ROTATED;
        } else {
            result = MOVE_REFUSED;
        }
    }
    if (m_dragRotateZ) {
        const TRect bar = GetRotateZBar();
        if (CanRotateZ(object)) {
            object.m_rz = ClampAngle(BarAngle(x, bar.x, bar.w));
            result = MOVE_ROTATED;
        } else {
            result = MOVE_REFUSED;
        }
    }
    // Added to the flag rather than assigned, so a refused drag can't erase an earlier change.
    m_modified = m_modified || result == MOVE_ROTATED;
    return result;
}

void C3DCameraControl::DragCamera(int32_t dx, int32_t dy)
{
    C3DCamera& camera = *m_camera;
    if (m_button == BUTTON_LEFT) {
        // 100 pixels turn the view by 1 radian, about 57 degrees.
        camera.m_rx -= dy * kOrbitStep;
        camera.m_ry -= dx * kOrbitStep;
    } else {
        // Points to the left so that the target moves against the pointer and the scene appears to
        // follow it. Both axes take the turns in the order of UpdateEye, which keeps them parallel
        // to the image.
        TPoint3D right(-1, 0, 0);
        TPoint3D up(0, 1, 0);
        for (TPoint3D* axis : {&right, &up}) {
            axis->RotateX(camera.m_rx);
            axis->RotateY(camera.m_ry);
        }
        // At distance 600 each pixel moves the target by 2 units.
        const double k = GetPanStep(camera.m_distance);
        camera.m_target += right * (k * dx) + up * (k * dy);
    }
    m_modified = true;
}

void C3DCameraControl::DragZoom(int32_t dy)
{
    // Half the step of ZoomIn, applied once per event: just the direction of dy counts, not its
    // size. At distance 600 that is 20 / 2 = 10 units.
    const double step = GetZoomStep(m_camera->m_distance) / 2;
    if (dy > 0)
        m_camera->m_distance -= step;
    else if (dy < 0)
        m_camera->m_distance += step;
    m_modified = true;
}

int32_t C3DCameraControl::DragObject(C3DObject& object, int32_t dx, int32_t dy)
{
    if (object.IsStage())
        return MOVE_REFUSED;
    const double step = GetMoveStep(m_camera->m_distance);
    if (m_button == BUTTON_LEFT) {
        // Turning the pointer movement by the camera's ry makes the object follow the screen's
        // directions from whichever side it is viewed. Upward movement is negative dy and pushes
        // it away from the viewer.
        TPointD across(dx, 0);
        TPointD along(0, -dy);
        across.Rotate(m_camera->m_ry);
        along.Rotate(m_camera->m_ry);
        object.MoveXZ((across.x + along.x) * step, (across.y + along.y) * step);
    } else {
        object.MoveY(-step * dy);
    }
    m_modified = true;
    return MOVE_MOVED;
}

int32_t C3DCameraControl::Move(QPainter* painter, int32_t x, int32_t y)
{
    C3DObject* object = GetCurrentObject();
    // Movement without a press is ignored, and so is a drag with no current object, even one meant
    // for the camera.
    if (!m_pressed || object == nullptr)
        return MOVE_NONE;
    const int32_t dx = x - m_lastX;
    const int32_t dy = y - m_lastY;
    int32_t result = DragBars(*object, x, y);
    // Camera gestures win over the move tool, so holding Space or Alt shifts the view without
    // disturbing the object. The returned value is then still that of the bars.
    if (IsCameraDrag())
        DragCamera(dx, dy);
    else if (IsZoomDrag())
        DragZoom(dy);
    else if (m_tool == TOOL_MOVE && !object->IsCamera())
        result = DragObject(*object, dx, dy);
    Render(painter);
    // Updated after the movement was applied, so the next event measures from here.
    m_lastX = x;
    m_lastY = y;
    return result;
}

void C3DCameraControl::Release()
{
    m_pressed = false;
    // A flag left set would let the next press anywhere in the view go on turning the object.
    m_dragRotateY = false;
    m_dragRotateX = false;
    m_dragRotateZ = false;
}

void C3DCameraControl::ZoomIn(QPainter* painter)
{
    // The step is chosen from the distance before the change, so zooming slows down near the
    // target: 600 goes to 580, while 20 goes to 18.
    m_camera->m_distance -= GetZoomStep(m_camera->m_distance);
    Render(painter);
    m_modified = true;
}

void C3DCameraControl::ZoomOut(QPainter* painter)
{
    m_camera->m_distance += GetZoomStep(m_camera->m_distance);
    Render(painter);
    m_modified = true;
}

double C3DCameraControl::StepTo15(double angle, bool up)
{
    // Works in whole degrees with the fraction cut off. From 20 degrees, up gives 20 - 5 + 15 = 30
    // and down gives 15; from 30, which is already a multiple, they give 45 and 15.
    const int32_t d = TruncToInt32(RadToDeg(angle));
    const int32_t rest = d % 15;
    if (up)
        return DegToRad(d - rest + 15);
    return DegToRad(rest != 0 ? d - rest : d - 15);
}

void C3DCameraControl::KeyPress(QPainter* painter, int32_t virtualKey)
{
    C3DObject* object = GetCurrentObject();
    if (object == nullptr)
        return;
    switch (virtualKey) {
    case kVkPageUp:
    case kVkNumPlus:
    case kVkPlus:
        m_camera->m_distance -= GetZoomStep(m_camera->m_distance);
        break;
    case kVkPageDown:
    case kVkNumMinus:
    case kVkMinus:
        m_camera->m_distance += GetZoomStep(m_camera->m_distance);
        break;
    case kVkUp:
    case kVkDown:
        if (m_tool != TOOL_ROTATE)
            return;
        object->m_rx = StepTo15(object->m_rx, virtualKey == kVkUp);
        // The angle that isn't stepped loses its fraction too, so 12.7 degrees becomes 12.
        object->m_ry = DegToRad(TruncToInt32(RadToDeg(object->m_ry)));
        break;
    case kVkRight:
    case kVkLeft:
        if (m_tool != TOOL_ROTATE)
            return;
        object->m_ry = StepTo15(object->m_ry, virtualKey == kVkRight);
        object->m_rx = DegToRad(TruncToInt32(RadToDeg(object->m_rx)));
        break;
    default:
        // Unknown keys, and arrow keys outside the rotate tool, leave without a redraw.
        return;
    }
    Render(painter);
}

double C3DCameraControl::GetZoomStep(double distance)
{
    // Pairs of distance limit and step, which grow together so that a zoom step stays in
    // proportion to the distance. The row count passed below must match the table; from 2000 on
    // the step is 100.
    static const double kTable[][2] = {{10, 1}, {30, 2}, {100, 5}, {400, 10}, {600, 15}, {800, 20}, {2000, 40}};
    return StepBelow(distance, kTable, 7, 100);
}

double C3DCameraControl::GetPanStep(double distance)
{
    static const double kTable[][2] = {{10, 0.1}, {30, 0.25}, {100, 0.5}, {500, 1}, {1000, 2}};
    return StepBelow(distance, kTable, 5, 5);
}

double C3DCameraControl::GetMoveStep(double distance)
{
    // Units per pixel of pointer movement: 0.25 below 300, 1 at the default distance of 600, and 5
    // from 3000 on.
    static const double kTable[][2] = {{300, 0.25}, {1000, 1}, {3000, 2}};
    return StepBelow(distance, kTable, 3, 5);
}

} // namespace vask
