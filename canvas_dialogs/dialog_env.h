// The environment and brush environment dialogs: application-wide
// preferences on three pages, and the pen-input preferences. Both move
// values between their controls and the records the settings store keeps
// under the "env/" keys; their runners write back only on OK.
#pragma once

#include "dialogs/option_dialog.h"

class CWindowHost;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class QTabWidget;
class WidgetBrushGamma;

// Wheel and drag zoom, rotation step, navigator, file path, canvas buttons
// and touch input.
class WidgetEnvUI : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetEnvUI(QWidget* parent = nullptr);

    QCheckBox* m_wheel;
    QCheckBox* m_wheelSmooth;
    QSlider* m_sensitivity;
    QLabel* m_sensitivityLabel;
    QComboBox* m_rotate;
    QComboBox* m_zoomType;
    QComboBox* m_zoomDir;
    QLabel* m_naviCaption;
    QCheckBox* m_naviRot;
    QLabel* m_pathCaption;
    QCheckBox* m_fullPath;
    QCheckBox* m_vornelButton;
    QCheckBox* m_pixivButton;
    QCheckBox* m_multiTouchRotate;
    QCheckBox* m_singleTouchPaint;
    QCheckBox* m_rotateSnap;
    QCheckBox* m_doubleTapUndo;
    QCheckBox* m_tripleTapRedo;
};

// New layer folders, layer thumbnails and layer deletion.
class WidgetEnvLayer : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetEnvLayer(QWidget* parent = nullptr);

    QComboBox* m_folderType;
    QCheckBox* m_thumbMin;
    QCheckBox* m_removeWarning;
};

// Anti-aliasing at start, undo of layer visibility, reference window,
// dominant hand, automatic thumbnails and auto-save.
class WidgetEnvEtc : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetEnvEtc(QWidget* parent = nullptr);

    QLabel* m_aaCaption;
    QCheckBox* m_initAA;
    QCheckBox* m_undoLayerVisible;
    QCheckBox* m_referenceSync;
    QComboBox* m_hand;
    QCheckBox* m_autoThumb;
    QLineEdit* m_thumbFolder;
    QComboBox* m_thumbMax;
    QCheckBox* m_autoSave;
    // Every completed auto-save is also kept in the history folder.
    QCheckBox* m_autoSaveHistory;
};

class DialogEnv : public OptionDialog
{
    Q_OBJECT

public:
    explicit DialogEnv(QWidget* parent = nullptr);

    // Shows the window's settings and applies them when accepted.
    static void run(CWindowHost* window);

    // The sensitivity's value label and the thumbnail controls' enabled states.
    void updateControl();

    WidgetEnvUI* m_ui;
    WidgetEnvLayer* m_layer;
    WidgetEnvEtc* m_etc;
    QTabWidget* m_tabs;

public Q_SLOTS:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void onSliderMoved(int value);
    void onSliderReleased();
    void onCheckThumb(bool on);
};

class DialogEnvBrush : public OptionDialog
{
    Q_OBJECT

public:
    explicit DialogEnvBrush(QWidget* parent = nullptr);

    // Shows the window's pen-input settings and applies them when accepted.
    static void run(CWindowHost* window);

    QComboBox* m_api;
    QCheckBox* m_wintabSens;
    QComboBox* m_coord;
    QComboBox* m_rightButton;
    QCheckBox* m_huion;
    WidgetBrushGamma* m_gamma;

public Q_SLOTS:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};
