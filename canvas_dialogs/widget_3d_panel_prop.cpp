/*
 * Moves values between the 3D editor's property widgets and the working scene's current object.
 * updateControl() copies from the object into the widgets with m_updating set, and the four slots
 * go the other way, each returning at once while that flag is up. Box, plane and check box edits
 * land in the scene straight away, while the field of view stays in the view's camera until the
 * Update button copies that camera into the object. The scene is reached through
 * Dialog3D::instance(), so the dialog has to exist before these controls are used.
 */
#include "canvas_dialogs/widget_3d_panel_prop.h"

#include "_manga/core/ui_scale.h"
#include "_manga/perspective/object_3d.h"
#include "canvas_dialogs/dialog_3d.h"
#include "canvas_dialogs/widget_3d.h"
#include "canvas_dialogs/widget_3d_panel.h"
#include "canvas_dialogs/widget_3d_panel_list.h"
#include "text/text_tables.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

const int kAxisX = 0;
const int kAxisY = 1;
const int kAxisZ = 2;

// Six significant digits without trailing zeros: 100 gives "100" and 12.34567 gives "12.3457".
QString propNumber(double value)
{
    return QString::number(value, 'g', 6);
}

// The size in the field, or old when it holds no finite number above 0.
double sizeOf(const QLineEdit* edit, double old)
{
    bool ok = false;
    const double value = edit->text().toDouble(&ok);
    return ok && std::isfinite(value) && value > 0.0 ? value : old;
}

QString degreesText(const QString& number)
{
    return number + QStringLiteral(" deg");
}

Widget3D* editorView()
{
    return Dialog3D::instance()->m_view;
}

// The working scene's current object, or null.
vask::C3DObject* currentObject()
{
    // A null view counts as having no current object, so callers need just one null test.
    Widget3D* view = editorView();
    return view != nullptr ? view->m_scene.GetCurrentObject() : nullptr;
}

QSpinBox* divisionSpin(QWidget* parent)
{
    auto* spin = new QSpinBox(parent);
    // The range keeps a division count from being 0. Raising the minimum also moves the fresh spin
    // box from 0 to 1, before a slot is connected.
    spin->setRange(1, 100);
    return spin;
}

} // namespace

Widget3DPanelProp::Widget3DPanelProp(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    const char* axes[3] = {"X", "Y", "Z"};
    for (int axis = 0; axis < 3; ++axis) {
        m_axisLabel[axis] = new QLabel(QLatin1String(axes[axis]), this);
        m_sizeEdit[axis] = new QLineEdit(QStringLiteral("100"), this);
        m_unitLabel[axis] = new QLabel(QStringLiteral("cm"), this);
        auto* row = new QHBoxLayout;
        row->addWidget(m_axisLabel[axis], 1);
        row->addWidget(m_sizeEdit[axis], 2);
        row->addWidget(m_unitLabel[axis], 1);
        m_layout->addLayout(row);
        // textEdited comes from typing and not from setText(), so filling a size field does not
        // call the slot.
        connect(m_sizeEdit[axis], SIGNAL(textEdited(QString)), this, SLOT(onEditControl()));
    }
    m_divLong = divisionSpin(this);
    m_divShort = divisionSpin(this);
    QSpinBox* spins[2] = {m_divLong, m_divShort};
    for (int side = 0; side < 2; ++side) {
        m_divLabel[side] = new QLabel(text3D(1 + side), this);
        auto* row = new QHBoxLayout;
        row->addWidget(m_divLabel[side], 2);
        row->addWidget(spins[side], 1);
        m_layout->addLayout(row);
        // Unlike the size fields, a spin box emits textChanged for setValue() too. updateControl()
        // therefore needs m_updating, and checkBoxDivision() can call onEditControl() again from
        // inside an edit.
        connect(spins[side], SIGNAL(textChanged(QString)), this, SLOT(onEditControl()));
    }
    m_fovLabel = new QLabel(text3D(6), this);
    m_fovSlider = new QSlider(Qt::Horizontal, this);
    m_fovSlider->setRange(30, 135);
    m_fovValue = new QLabel(QStringLiteral("90 ") + text3D(7), this);
    auto* fovRow = new QHBoxLayout;
    fovRow->addWidget(m_fovLabel, 1);
    fovRow->addWidget(m_fovSlider, 2);
    fovRow->addWidget(m_fovValue, 1);
    m_layout->addLayout(fovRow);
    m_defaultCheck = new QCheckBox(text3D(3), this);
    m_layout->addWidget(m_defaultCheck);
    m_updateButton = new QPushButton(text3D(4), this);
    m_layout->addWidget(m_updateButton);
    m_layout->addStretch();
    connect(m_fovSlider, SIGNAL(valueChanged(int)), this, SLOT(onSlider(int)));
    // clicked is emitted for the user's click but not for setChecked(), so loading the flag does
    // not make a camera the default.
    connect(m_defaultCheck, SIGNAL(clicked(bool)), this, SLOT(onCheck(bool)));
    connect(m_updateButton, SIGNAL(clicked(bool)), this, SLOT(onButton(bool)));
}

QSize Widget3DPanelProp::sizeHint() const
{
    return QSize(vask::ScaleUI(220), vask::ScaleUI(150));
}

void Widget3DPanelProp::showSizeRow(int axis, bool shown)
{
    m_axisLabel[axis]->setVisible(shown);
    m_sizeEdit[axis]->setVisible(shown);
    m_unitLabel[axis]->setVisible(shown);
}

void Widget3DPanelProp::showControls(int kind)
{
    // A plane has an X and a Z size but no Y row; a kind that is none of these three hides every
    // control.
    const bool box = kind == vask::C3DObject::KIND_BOX;
    const bool plane = kind == vask::C3DObject::KIND_PLANE;
    const bool camera = kind == vask::C3DObject::KIND_CAMERA;
    showSizeRow(kAxisX, box || plane);
    showSizeRow(kAxisY, box);
    showSizeRow(kAxisZ, box || plane);
    // The casts give the braced list a single element type; with mixed pointer types the loop
    // would not compile.
    for (QWidget* widget : {static_cast<QWidget*>(m_divLabel[0]), static_cast<QWidget*>(m_divLabel[1]),
                            static_cast<QWidget*>(m_divLong), static_cast<QWidget*>(m_divShort)})
        widget->setVisible(box || plane);
    for (QWidget* widget : {static_cast<QWidget*>(m_fovLabel), static_cast<QWidget*>(m_fovSlider),
                            static_cast<QWidget*>(m_fovValue), static_cast<QWidget*>(m_defaultCheck),
                            static_cast<QWidget*>(m_updateButton)})
        widget->setVisible(camera);
}

void Widget3DPanelProp::setKind(int kind)
{
    // Objects of the same kind share one set of visible controls, so moving between two boxes
    // changes no visibility.
    if (kind == m_shownKind)
        return;
    m_shownKind = kind;
    showControls(kind);
}

void Widget3DPanelProp::checkBoxDivision(double x, double y, double z)
{
    // The comparison is exact: 100, 100, 100 locks the long count, while 100, 100, 100.001 leaves
    // it editable. When the sides stop being equal the field is enabled again but stays at 1, as
    // the earlier count is not remembered.
    const bool equal = x == y && y == z;
    m_divLong->setEnabled(!equal);
    if (equal)
        m_divLong->setValue(1);
}

void Widget3DPanelProp::checkPlaneDivision(double width, double depth)
{
    // Passing the width twice reduces the test to width == depth: 200 by 200 is equal, 200 by 100
    // is not.
    checkBoxDivision(width, width, depth);
}

void Widget3DPanelProp::updateControl()
{
    // Setting the spin boxes and the slider emits their signals at once. Without the flag, setting
    // m_divLong would run onEditControl() while m_divShort still shows the previous object's
    // count, and that count would be stored in this object.
    m_updating = true;
    const vask::C3DObject* object = currentObject();
    if (object != nullptr) {
        setKind(object->m_kind);
        if (object->m_kind == vask::C3DObject::KIND_BOX) {
            m_sizeEdit[kAxisX]->setText(propNumber(object->m_boxX));
            m_sizeEdit[kAxisY]->setText(propNumber(object->m_boxY));
            m_sizeEdit[kAxisZ]->setText(propNumber(object->m_boxZ));
            m_divLong->setValue(object->m_divLong);
            m_divShort->setValue(object->m_divShort);
            // Has to follow the setValue() calls, because for equal sides it replaces the loaded
            // long count by 1. Only the field changes here: m_updating keeps the object's own
            // count as it was.
            checkBoxDivision(object->m_boxX, object->m_boxY, object->m_boxZ);
        } else if (object->m_kind == vask::C3DObject::KIND_PLANE) {
            m_sizeEdit[kAxisX]->setText(propNumber(object->m_planeX));
            m_sizeEdit[kAxisZ]->setText(propNumber(object->m_planeZ));
            m_divLong->setValue(object->m_divLong);
            m_divShort->setValue(object->m_divShort);
            checkPlaneDivision(object->m_planeX, object->m_planeZ);
        } else if (object->IsCamera()) {
            // The slider takes whole degrees from 30 to 135, so 75.8 puts it at 75, while the
            // label shows the stored 75.8.
            m_fovSlider->setValue(static_cast<int>(object->m_camera.angle));
            m_fovValue->setText(degreesText(propNumber(object->m_camera.angle)));
            m_defaultCheck->setChecked(object->m_camera.isDefault);
            // The default camera's box is locked, so the flag is moved by checking it on another
            // camera and cannot simply be cleared.
            m_defaultCheck->setEnabled(!object->m_camera.isDefault);
        }
    }
    updateButton();
    m_updating = false;
}

void Widget3DPanelProp::updateButton()
{
    const vask::C3DObject* object = currentObject();
    if (object != nullptr && object->IsCamera())
        m_updateButton->setEnabled(!editorView()->m_camera.Equals(object->m_camera));
}

void Widget3DPanelProp::editBox(vask::C3DObject& object)
{
    // All three sizes are read whichever field was edited; one without a usable number keeps the
    // object's value.
    object.m_boxX = sizeOf(m_sizeEdit[kAxisX], object.m_boxX);
    object.m_boxY = sizeOf(m_sizeEdit[kAxisY], object.m_boxY);
    object.m_boxZ = sizeOf(m_sizeEdit[kAxisZ], object.m_boxZ);
    object.m_divLong = m_divLong->value();
    object.m_divShort = m_divShort->value();
    // If the sides have just become equal and the count was 4, setting the field to 1 emits
    // textChanged and runs onEditControl() a second time, nested in this call. That inner run
    // stores 1 in m_divLong, replacing the 4 stored above. It ends there, because setting 1 again
    // emits nothing.
    checkBoxDivision(object.m_boxX, object.m_boxY, object.m_boxZ);
    // Comes after the fields are stored, so that Update() works from the new sizes and counts.
    object.Update();
}

void Widget3DPanelProp::editPlane(vask::C3DObject& object)
{
    object.m_planeX = sizeOf(m_sizeEdit[kAxisX], object.m_planeX);
    object.m_planeZ = sizeOf(m_sizeEdit[kAxisZ], object.m_planeZ);
    object.m_divLong = m_divLong->value();
    object.m_divShort = m_divShort->value();
    checkPlaneDivision(object.m_planeX, object.m_planeZ);
    object.Update();
}

void Widget3DPanelProp::refreshView()
{
    Dialog3D* dialog = Dialog3D::instance();
    dialog->m_view->updateView();
    dialog->m_panel->update();
    dialog->m_panel->m_list->update();
}

void Widget3DPanelProp::onEditControl()
{
    vask::C3DObject* object = currentObject();
    if (m_updating || object == nullptr)
        return;
    if (object->m_kind == vask::C3DObject::KIND_BOX)
        editBox(*object);
    else if (object->m_kind == vask::C3DObject::KIND_PLANE)
        editPlane(*object);
    refreshView();
    editorView()->m_control->m_modified = true;
}

void Widget3DPanelProp::onSlider(int value)
{
    vask::C3DObject* object = currentObject();
    if (m_updating || object == nullptr)
        return;
    if (object->IsCamera()) {
        m_fovValue->setText(degreesText(QString::number(value)));
        // Changes the view's camera alone. The object keeps its stored angle, and updateButton()
        // compares the two to decide whether there is something to store.
        editorView()->m_camera.m_angle = value;
        updateButton();
    }
    refreshView();
}

void Widget3DPanelProp::onCheck(bool checked)
{
    vask::C3DObject* object = currentObject();
    if (m_updating || object == nullptr)
        return;
    if (object->IsCamera()) {
        m_defaultCheck->setEnabled(!checked);
        vask::C3DScene& scene = editorView()->m_scene;
        scene.SetDefaultCamera(scene.GetCurrentIndex());
    }
    refreshView();
}

void Widget3DPanelProp::onButton(bool)
{
    vask::C3DObject* object = currentObject();
    if (m_updating || object == nullptr)
        return;
    if (object->IsCamera()) {
        // The assignment below replaces the whole parameter set, isDefault included. The flag is
        // kept aside and put back, so storing a view cannot change which camera is the default.
        const bool isDefault = object->m_camera.isDefault;
        object->m_camera = editorView()->m_camera.GetParam();
        object->m_camera.isDefault = isDefault;
        object->Update();
        updateButton();
    }
    refreshView();
}
