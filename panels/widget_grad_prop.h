// The property panel of the gradient editor: the current gradient's name,
// shape, spread, hue and repeat count, the anchor bar with the stop commands,
// the selected stop's colour source, opacity and curve, and the way back to
// or forward to the saved copy. Every control writes at once into the
// gradient of the application's list.
#pragma once

#include <QString>
#include <QWidget>

class DialogGradEdit;
class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class WidgetGradColor;
class WidgetGradEdit;

namespace vask {
struct TGradientStop;
}

class WidgetGradProp : public QWidget
{
    Q_OBJECT

public:
    WidgetGradProp(QWidget* parent, DialogGradEdit* dialog);
    ~WidgetGradProp() override;
    QSize sizeHint() const override;

    // Every control from the current gradient and stop, and the enabled states.
    void updateControl();
    // "Position: " + the stop's position in whole percent + " %".
    void updatePosition();
    // The stop at the anchor bar's selected index, or null.
    vask::TGradientStop* currentStop();
    // 0 foreground, 1 background, 2 the stop's own colour.
    void setColorType(int type);
    // After a change of the gradient: controls, refresh, map preview.
    void gradientChanged();
    // The dialog's roles: shape and spread apply to the gradation tool only.
    void setShapeSpreadEnabled(bool enabled);
    void setButtonBoxVisible(bool visible);

    DialogGradEdit* m_dialog;
    QLineEdit* m_name;
    QComboBox* m_shape;
    QComboBox* m_spread;
    QSlider* m_hue;
    QLabel* m_hueLabel;
    WidgetGradEdit* m_anchorBar;
    QPushButton* m_add;
    QPushButton* m_remove;
    QPushButton* m_invert;
    QLabel* m_position;
    QGroupBox* m_group;
    QRadioButton* m_radioFore;
    QRadioButton* m_radioBG;
    QRadioButton* m_radioColor;
    WidgetGradColor* m_swatch;
    QPushButton* m_applyFore;
    QSlider* m_opacity;
    QLabel* m_opacityLabel;
    QComboBox* m_repeat;
    QComboBox* m_interpolate;
    QPushButton* m_interpAll;
    QPushButton* m_restore;
    QPushButton* m_default;
    QDialogButtonBox* m_buttons;

public Q_SLOTS:
    void onRadioFore(bool);
    void onRadioBG(bool);
    void onRadioColor(bool);
    void onApplyFore(bool);
    void onEditName(const QString& text);
    void onComboType(int index);
    void onComboSpread(int index);
    void onAnchorAdd(bool);
    void onAnchorRemove(bool);
    void onAnchorInvert(bool);
    void onSliderOpacity(int value);
    void onSliderOpacityRelase();
    void onSliderHue(int value);
    void onSliderHueRelase();
    void onComboInterpolate(int index);
    void onComboRepeat(int index);
    void onButtonInterpAll(bool);
    void onButtonRevert(bool);
    void onButtonDefault(bool);
    void onOk();
    void onCancel();

private:
    void buildLayout();
    void connectControls();
    // refresh and, in the Gradient Map role, the map preview.
    void refreshAndPreview();
};
