// The property controls of the 3D editor's current object: the sizes and
// guide-line divisions of a box or plane, and for a camera its field of
// view (shown by the view camera), its default flag and the Update button
// that stores the view into it. Only the controls of the object's kind show.
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QVBoxLayout;

namespace vask {
class C3DObject;
}

class Widget3DPanelProp : public QWidget
{
    Q_OBJECT

public:
    explicit Widget3DPanelProp(QWidget* parent);
    QSize sizeHint() const override;

    // The controls filled from the current object.
    void updateControl();
    // For a camera: enabled while the view differs from the stored camera.
    void updateButton();
    // Only the controls of the kind shown.
    void showControls(int kind);
    void setKind(int kind);
    // Equal sides have no long side: its count is 1 and cannot be changed.
    void checkBoxDivision(double x, double y, double z);
    void checkPlaneDivision(double width, double depth);

    bool m_updating = false;
    QVBoxLayout* m_layout;
    QLabel* m_axisLabel[3];
    QLineEdit* m_sizeEdit[3];
    QLabel* m_unitLabel[3];
    QLabel* m_divLabel[2];
    QSpinBox* m_divLong;
    QSpinBox* m_divShort;
    QLabel* m_fovLabel;
    QSlider* m_fovSlider;
    QLabel* m_fovValue;
    QCheckBox* m_defaultCheck;
    QPushButton* m_updateButton;
    int m_shownKind = 0;

public Q_SLOTS:
    void onEditControl();
    void onSlider(int value);
    void onCheck(bool checked);
    void onButton(bool checked);

private:
    void showSizeRow(int axis, bool shown);
    // After an edit: the view renders again, the panel repaints.
    void refreshView();
    void editBox(vask::C3DObject& object);
    void editPlane(vask::C3DObject& object);
};
