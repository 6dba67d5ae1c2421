// The strip above the layer list: the current layer's opacity (a bar, a
// clickable percentage with preset values and an entry dialog), its blend
// mode and its flags, each change one undo step; and the layer flag
// commands the main window's layer menu shares.
#pragma once

#include <QLabel>
#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class WidgetTrackbarSimple;

// A label that reports presses of any mouse button.
class MyLabel : public QLabel
{
    Q_OBJECT

public:
    MyLabel(const QString& text, QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

class WidgetLayerPanel : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetLayerPanel(QWidget* parent = nullptr);
    ~WidgetLayerPanel() override;

    // The one strip; the opacity bar's notifications reach it through this.
    static WidgetLayerPanel* s_instance;

    // The 22 blend-mode rows (modes 6 and 16 have none).
    static void addLayerBlend(QComboBox* combo);
    // The rows again, with "Pass Through" first when not building and the
    // current layer is a folder.
    void fillBlendCombo(bool building);
    // Shows the current canvas's current layer; everything off without one.
    virtual void updateControl();
    // The opacity 0..255 for the current or every marked layer, one undo step.
    void applyOpacity(int alpha);

    // Commands of the layer menu too; nothing without a canvas. The toggles
    // flip the flag stored in the layer whatever the check box shows.
    static void setLayerVisible(bool visible);
    static void toggleProtectAlpha(bool checked);
    static void toggleClipping(bool checked);
    static void toggleLock(bool checked);
    static void toggleReference(bool checked);
    static void toggleDraft(bool checked);

    QComboBox* m_blendCombo;
    WidgetTrackbarSimple* m_opacityBar;
    MyLabel* m_opacityLabel;
    QAction* m_presetActions[10];
    QAction* m_customAction;
    QAction* m_dialogAction;
    QCheckBox* m_protectAlphaBox;
    QCheckBox* m_clippingBox;
    QCheckBox* m_lockBox;
    QCheckBox* m_showActiveBox;
    QCheckBox* m_referenceBox;

public Q_SLOTS:
    void modeChange(int row);
    void onProtect();
    void onClip();
    void onLock();
    void onShowActive();
    void onReference();
    void onLabelAlpha();
    void onActAlpha(int k);
    void onActAlpha0();
    void onActAlpha1();
    void onActAlpha2();
    void onActAlpha3();
    void onActAlpha4();
    void onActAlpha5();
    void onActAlpha6();
    void onActAlpha7();
    void onActAlpha8();
    void onActAlpha9();
    void onActAlphaCustom();
    void onActAlphaDialog();

private:
    void clearControls();
};

// The opacity bar's notifications: the label follows a drag, the release
// applies the value.
void onOpacityTrackDrag();
void onOpacityTrackRelease();
