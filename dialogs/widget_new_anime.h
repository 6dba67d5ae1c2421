// The "Animation" page of the new-canvas dialog: size (each side in pixels,
// centimetres or inches), resolution, background, number of frames, a folder
// per frame and the frame rate. Sizes follow the standard page's rules.
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class WidgetNewAnime : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetNewAnime(QWidget* parent = nullptr);

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    int getWidthUnit() const;
    int getHeightUnit() const;
    // The resolution text clamped to 1..2400 (1 when it is no number).
    int getDpi() const;
    // 0 "Transparent", 1 "White".
    int getBGIndex() const;
    // The frame count text clamped to 1..180 (1 when it is no number).
    int getFrameCount() const;
    bool isFolderPerFrame() const;
    // The chosen frame rate; 8 when none is chosen.
    int getFps() const;

    // Store the pixel size and write it as an integer, whatever the unit.
    void setWidth(int pixels);
    void setHeight(int pixels);
    void setWidthUnit(int unit);
    void setHeightUnit(int unit);
    void setDpi(int dpi);
    void setBGIndex(int index);
    void setFrameCount(int count);
    void setFolderPerFrame(bool on);
    // A rate not in the list leaves the choice as it is.
    void setFps(int fps);

    QLineEdit* widthEdit() const { return m_editWidth; }
    QLineEdit* heightEdit() const { return m_editHeight; }
    QComboBox* dpiCombo() const { return m_comboDpi; }
    QComboBox* widthUnitCombo() const { return m_comboUnitX; }
    QComboBox* heightUnitCombo() const { return m_comboUnitY; }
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

    QLineEdit* m_editWidth;
    QLineEdit* m_editHeight;
    QComboBox* m_comboDpi;
    QComboBox* m_comboUnitX;
    QComboBox* m_comboUnitY;
    QPushButton* m_buttonExchange;
    QComboBox* m_comboBG;
    QComboBox* m_comboFrames;
    QCheckBox* m_checkFolder;
    QComboBox* m_comboFps;
    int m_widthUnit = 0;
    int m_heightUnit = 0;
    int m_width = 1600;
    int m_height = 1200;
};
