/*
 * Maps mouse positions to objects of a scene and turns presses and drags into changes of
 * selection, visibility and order. MouseMove stores the pointer position that hit testing,
 * dropping and painting all read, so it has to run before the calls that depend on it. A press
 * past the eye column records the drag source, DropIndex derives a target from the pointer, and
 * MouseRelease carries out the move. Paint uses the same DropIndex, so the preview and the final
 * drop agree. Rows and object indexes run in opposite directions, with IndexOfRow converting
 * between them.
 */
#include "_manga/perspective/object_list_3d.h"

#include "_manga/pixel/global_options.h"
#include "_manga/core/key_state.h"
#include "_manga/core/lexical.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/ui_scale.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/perspective/camera_3d.h"
#include "_manga/perspective/scene_3d.h"
#include "_manga/pixel/paint_context.h"
#include "_manga/pixel/pixel.h"
#include "_manga/raster/disc.h"
#include "_manga/raster/line_draw.h"

#include <QAbstractSlider>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <cstdlib>

namespace vask {

namespace {

const int kCtrlKey = 17;
const TPixel32 kListInk{0xFF000000u};
const TPixel32 kListPaper{0xFFFFFFFFu};
const TPixel32 kEyeMark{0xFFFF0000u};
const TPixel32 kSwatchRim{0xFF808080u};
const int32_t kDragShift = 10;

WString Sizes(std::initializer_list<double> values)
{
    WString text;
    for (double value : values) {
        if (!text.empty())
            text += u" x ";
        text += DoubleToWStr(value, 2);
    }
    return text;
}

void FillDisc(CImageView& row, double x, double y, double radius, TPixel32 colour, uint8_t opacity)
{
    TDabParam<TPixel32> style;
    style.m_value = colour;
    style.m_opacity = opacity;
    style.m_antiAlias = 1;
    style.m_normalBlend = 1;
    TDabCircle disc;
    disc.m_x = x;
    disc.m_y = y;
    disc.m_radius = radius;
    FillCircle<CImageView>(style, row, disc);
}

} // namespace

C3DObjectList::C3DObjectList() = default;

int32_t C3DObjectList::RowHeight()
{
    return ScaleUI(40);
}

int32_t C3DObjectList::EyeWidth()
{
    return ScaleUI(20);
}

WString C3DObjectList::RowTitle(const C3DObject& o)
{
    switch (o.m_kind) {
    case C3DObject::KIND_CAMERA:
        return WString(o.m_camera.isDefault ? u"*" : u"") + u"Camera [" + DoubleToWStr(o.m_camera.angle, 2) +
               u" deg]";
    case C3DObject::KIND_BOX:
        return u"Box [" + Sizes({o.m_boxX, o.m_boxY, o.m_boxZ}) + u" cm]";
    case C3DObject::KIND_PLANE:
        return u"Plane [" + Sizes({o.m_planeX, o.m_planeZ}) + u" cm]";
    case C3DObject::KIND_ROOF:
        return u"Roof [" + Sizes({o.m_roofX, o.m_roofY, o.m_roofZ}) + u" cm]";
    case C3DObject::KIND_STAIRWAY:
        // These are the measures of a single step and the step count is left out, so stairways of
        // different length can share a title.
        return u"Stairway [" + Sizes({o.m_stairX, o.m_stairY, o.m_stairZ}) + u" cm]";
    case C3DObject::KIND_MESH:
        return u"Obj [" + IntToWStr(o.m_vertices.GetCount()) + u" vertices]";
    default:
        return WString();
    }
}

WString C3DObjectList::RowName(const C3DObject& o)
{
    return o.IsCamera() && o.m_camera.isDefault ? u"*" + o.m_name : o.m_name;
}

void C3DObjectList::SetScrollBar(QAbstractSlider* scrollBar, int32_t top)
{
    m_scrollBar = scrollBar;
    m_top = top;
}

void C3DObjectList::SetScene(C3DScene* scene, C3DCamera* camera)
{
    m_scene = scene;
    m_camera = camera;
}

void C3DObjectList::Resize(int32_t width, int32_t height)
{
    m_image.Resize(width, height);
}

int32_t C3DObjectList::Count() const
{
    return m_scene != nullptr ? m_scene->GetCount() : 0;
}

int32_t C3DObjectList::ScrollValue() const
{
    return m_scrollBar != nullptr ? m_scrollBar->value() : 0;
}

int32_t C3DObjectList::IndexOfRow(int32_t row) const
{
    // With 5 objects row 0 is object 4 and row 4 is object 0. Rows past the last object give -1.
    return row >= 0 && row < Count() ? Count() - row - 1 : -1;
}

int32_t C3DObjectList::HitTest() const
{
    // The test for negative values is needed because integer division rounds towards zero: at
    // scroll 0 a y of -1 would otherwise hit row 0. x plays no part, so the eye column counts as
    // part of its row.
    if (m_mouseY < 0 || m_mouseY >= m_image.GetHeight())
        return -1;
    // With a row height of 40, scroll 30 and the mouse at 55, 85 / 40 gives row 2, which is object
    // 3 of 6.
    return IndexOfRow((m_mouseY + ScrollValue()) / RowHeight());
}

void C3DObjectList::MouseMove(int32_t x, int32_t y)
{
    m_mouseX = x - m_left;
    m_mouseY = y - m_top;
    m_hovered = HitTest();
}

void C3DObjectList::ToggleVisible(int32_t index)
{
    C3DObject* object = m_scene->GetObject(index);
    if (object != nullptr && !object->IsCamera())
        object->m_visible = !object->m_visible;
}

void C3DObjectList::MousePress(int32_t x, int32_t y, int32_t button)
{
    m_pressed = true;
    m_pressX = x - m_left;
    m_pressY = y - m_top;
    if (m_pressX < 0)
        return;
    // A press following DoubleClick is used up here, so it neither selects a row nor starts a
    // drag.
    if (m_doubleClickPending) {
        m_doubleClickPending = false;
        m_pressed = false;
        return;
    }
    // The row comes from the last MouseMove and not from x and y, while the column test below uses
    // the press itself.
    const int32_t index = HitTest();
    if (index < 0 || button != 1)
        return;
    if (m_pressX < EyeWidth()) {
        if (IsKeyDown(kCtrlKey)) {
            // Each other object is inverted, not simply hidden: shown ones vanish and hidden ones
            // appear. Cameras keep their state, as ToggleVisible passes over them.
            for (int32_t i = 0; i < Count(); ++i)
                if (i != index)
                    ToggleVisible(i);
        } else {
            ToggleVisible(index);
        }
        return;
    }
    // A press on the current row skips the selection but still goes on to the camera and the drag
    // source.
    if (Count() == 0 || index != m_scene->GetCurrentIndex()) {
        const TCursorHandle cursor = BeginWaitCursor();
        m_scene->SelectOnly(index);
        EndWaitCursor(cursor);
    }
    const C3DObject* object = m_scene->GetObject(index);
    // Runs for the current row too, so pressing a camera again brings the view back to its stored
    // values.
    if (object->IsCamera() && m_camera != nullptr)
        m_camera->SetFromObject(object->m_camera);
    m_dragSource = index;
}

int32_t C3DObjectList::DoubleClick()
{
    m_doubleClickPending = true;
    if (m_mouseX >= EyeWidth())
        return HitTest();
    MousePress(m_left + m_mouseX, m_top + m_mouseY, 1);
    return -1;
}

int32_t C3DObjectList::DropIndex() const
{
    const int32_t h = RowHeight();
    if (HitTest() == m_dragSource)
        return -1;
    // Less than half a row of vertical travel counts as a click, even if the pointer has crossed a
    // row border.
    if (std::abs(m_mouseY - m_pressY) < h / 2)
        return -1;
    if (m_mouseY < 0 || m_mouseY >= m_image.GetHeight())
        return -1;
    int32_t p = ScrollValue() + m_mouseY;
    // The half row delays the change until the pointer passes the middle of a neighbouring row.
    // With rows of 40, scroll 0 and a press at 100 in row 2, the pointer at 65 gives 85 / 40 = 2,
    // still the source, and at 50 it gives 70 / 40 = 1.
    p += m_mouseY < m_pressY ? h / 2 : -(h / 2);
    return IndexOfRow(p / h);
}

void C3DObjectList::MouseRelease()
{
    // Taken before m_dragSource is reset, because DropIndex compares against it.
    const int32_t target = DropIndex();
    // DropIndex can name a row when no drag is under way, and it can name the source itself, so
    // both are ruled out here.
    if (target != -1 && m_dragSource != -1 && target != m_dragSource) {
        const TCursorHandle cursor = BeginWaitCursor();
        m_scene->MoveObject(m_dragSource, target);
        EndWaitCursor(cursor);
    }
    m_dragSource = -1;
    m_pressed = false;
}

void C3DObjectList::PaintRowTexts(const C3DObject& object, bool current, CImageView& row) const
{
    QImage* pixels = row.GetQImage();
    if (pixels == nullptr)
        return;
    QPainter painter(pixels);
    painter.setPen(IsDarkTheme() ? Qt::white : Qt::black);
    const int x = EyeWidth() + ScaleUI(8);
    QFont font = painter.font();
    font.setPixelSize(ScaleUI(12));
    font.setWeight(50);
    painter.setFont(font);
    // drawText takes the baseline, not the top. Where ScaleUI leaves its argument unchanged, the
    // two lines sit at 15 and 33.
    painter.drawText(x, ScaleUI(10) + 5, ToQString(RowTitle(object)));
    font.setPixelSize(ScaleUI(14));
    font.setWeight(current ? 75 : 50);
    painter.setFont(font);
    painter.drawText(x, ScaleUI(10) + ScaleUI(18) + 5, ToQString(RowName(object)));
}

void C3DObjectList::PaintRow(int32_t index, int32_t eyeMode, CImageView& row)
{
    const C3DObject& object = *m_scene->GetObject(index);
    const int32_t w = row.GetWidth();
    const int32_t h = row.GetHeight();
    const int32_t e = EyeWidth();
    const bool dark = IsDarkTheme();
    row.FillRect(0, 0, w, h, GetListBgColor());
    // The highlight starts right of the eye column, which leaves that column free for its own tint
    // further down.
    if (index == m_scene->GetCurrentIndex())
        row.BlendRect(e, 0, w - e, h, GetAccentLightColor(), dark ? 196 : 128);
    if (index == m_hovered && eyeMode == 0 && m_dragSource == -1)
        row.BlendRect(e, 0, w - e, h, GetAccentLightColor(), 24);
    DrawRectOutline(row, 0, 0, e, h, kListInk, 128);
    if (object.m_visible) {
        const bool camera = object.IsCamera();
        // A large disc with a smaller light one on top makes the eye. In the light theme a
        // camera's eye is fainter; a press can't toggle it.
        FillDisc(row, e / 2, h / 2, ScaleUIF(5), dark ? kListPaper : kListInk, dark ? 160 : (camera ? 16 : 64));
        FillDisc(row, e / 2, h / 2, ScaleUIF(2.5), kListPaper, dark ? 160 : (camera ? 24 : 96));
    }
    // Previews what a press would address: the hovered row alone, or with Ctrl held every row but
    // that one.
    if ((eyeMode == 1 && index == m_hovered) || (eyeMode == 2 && index != m_hovered))
        row.BlendRect(0, 0, e, h, kEyeMark, 12);
    PaintRowTexts(object, index == m_scene->GetCurrentIndex(), row);
    DrawRectOutline(row, 0, 0, w, h, kListInk, 255);
    if (!object.IsCamera()) {
        const int32_t s = ScaleUI(10);
        // The rim is 2 pixels larger than the swatch and starts 1 pixel earlier, which leaves a
        // frame of 1 pixel on each side.
        row.FillRect(w - s - 6, h - s - ScaleUI(5) - 1, s + 2, s + 2, kSwatchRim);
        row.FillRect(w - s - 5, h - s - ScaleUI(5), s, s, TPixel32{object.m_color});
    }
}

int32_t C3DObjectList::ShiftOfRow(int32_t index, int32_t target) const
{
    const int32_t source = m_dragSource;
    // A higher index lies further up the list, so a source below its target in index is being
    // dragged upwards and the rows it passes give way downwards. Source 1 and target 3 shift
    // objects 2 and 3 by 10 pixels; the source row itself is painted without a shift.
    if (source < target && index >= source && index <= target)
        return kDragShift;
    if (target < source && index >= target && index <= source)
        return -kDragShift;
    return 0;
}

void C3DObjectList::Paint(QPainter* painter)
{
    m_image.Fill(GetListLineColor());
    if (m_scene == nullptr) {
        m_image.DrawAt(painter, m_left, m_top);
        return;
    }
    const int32_t w = m_image.GetWidth();
    const int32_t h = RowHeight();
    const int32_t eyeMode = m_mouseX >= 0 && m_mouseX < EyeWidth() ? (IsKeyDown(kCtrlKey) ? 2 : 1) : 0;
    const int32_t target = DropIndex();
    // A press makes the dragged row the current one, so the last test drops a target that equals
    // the source.
    const bool dragging = target != -1 && m_dragSource != -1 && target != m_scene->GetCurrentIndex();
    CImageView row(w, h);
    // The row image is reused for each object, so the dragged row needs a copy that lasts beyond
    // the loop.
    CImageView dragged(w, h);
    for (int32_t i = 0; i < Count(); ++i) {
        const int32_t index = IndexOfRow(i);
        int32_t y = i * h - ScrollValue();
        if (!m_image.IntersectsRect(0, y, w, h))
            continue;
        PaintRow(index, eyeMode, row);
        if (dragging && index == m_dragSource) {
            // The source row stays visible in its old place, but faint.
            TPaintContext32 faint(PAINT_PROTECT_NORMAL);
            faint.m_opacity = 64;
            m_image.BltAll(faint, 0, y, row);
            dragged.CopyAt(0, 0, row);
            continue;
        }
        if (dragging)
            y += ShiftOfRow(index, target);
        m_image.BltAll(TPaintContext32(PAINT_COPY), 0, y, row);
    }
    // Drawn after the loop so that it lies over the other rows. It follows the pointer, centred
    // vertically and set 50 pixels to the right.
    if (dragging)
        m_image.CopyAt(m_mouseX - m_pressX + 50, m_mouseY - h / 2, dragged);
    m_image.DrawAt(painter, m_left, m_top);
}

} // namespace vask
