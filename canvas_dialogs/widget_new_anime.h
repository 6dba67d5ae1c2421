// The "Animation" page of the new-canvas dialog: size (each side in pixels,
// centimetres or inches), resolution, background, number of frames, a folder
// per frame and the frame rate. Sizes follow the standard page's rules.
#pragma once

#include "dialogs/size_units.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class WidgetNewAnime : public QWidget, public CSizeFieldPair
{
    Q_OBJECT

public:
    explicit WidgetNewAnime(QWidget* parent = nullptr);

    // 0 "Transparent", 1 "White".
    int getBGIndex() const;
    // The frame count text clamped to 1..180 (1 when it is no number).
    int getFrameCount() const;
    bool isFolderPerFrame() const;
    // The chosen frame rate; 8 when none is chosen.
    int getFps() const;

    void setBGIndex(int index);
    void setFrameCount(int count);
    void setFolderPerFrame(bool on);
    // A rate not in the list leaves the choice as it is.
    void setFps(int fps);

    QPushButton* exchangeButton() const { return m_buttonExchange; }
    QComboBox* bgCombo() const { return m_comboBG; }
    QComboBox* frameCombo() const { return m_comboFrames; }
    QCheckBox* folderCheck() const { return m_checkFolder; }
    QComboBox* fpsCombo() const { return m_comboFps; }

public Q_SLOTS:
    void onWidthKeyUp();
    void onHeightKeyUp();
    void onUnitXChanged(int unit);
    void onUnitYChanged(int unit);
    void onDpiChanged(const QString& text);
    void onDpiChanged2(int index);
    void onExchange();
    void onComboBG(int index);

private:
    void buildRows();
    void connectSlots();

    QPushButton* m_buttonExchange;
    QComboBox* m_comboBG;
    QComboBox* m_comboFrames;
    QCheckBox* m_checkFolder;
    QComboBox* m_comboFps;
};
