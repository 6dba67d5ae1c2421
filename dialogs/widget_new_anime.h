// The "Animation" page of the new-canvas dialog: size, resolution,
// background, number of frames, a folder per frame and the frame rate. Only
// the values the File > New runner restores and reads exist yet, with their
// starting values; the page's controls and unit handling are not built.
#pragma once

#include <QWidget>

class WidgetNewAnime : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    int getWidthUnit() const { return m_widthUnit; }
    int getHeightUnit() const { return m_heightUnit; }
    int getDpi() const { return m_dpi; }
    // 0 "Transparent", 1 "White".
    int getBGIndex() const { return m_bgIndex; }
    int getFrameCount() const { return m_frameCount; }
    bool isFolderPerFrame() const { return m_folderPerFrame; }
    int getFps() const { return m_fps; }

    void setWidth(int pixels) { m_width = pixels; }
    void setHeight(int pixels) { m_height = pixels; }
    void setWidthUnit(int unit) { m_widthUnit = unit; }
    void setHeightUnit(int unit) { m_heightUnit = unit; }
    void setDpi(int dpi) { m_dpi = dpi; }
    void setBGIndex(int index) { m_bgIndex = index; }
    void setFrameCount(int count) { m_frameCount = count; }
    void setFolderPerFrame(bool on) { m_folderPerFrame = on; }
    void setFps(int fps) { m_fps = fps; }

    // The texts of the width and height fields.
    QString m_widthText = QStringLiteral("1600");
    QString m_heightText = QStringLiteral("1200");

private:
    int m_width = 1600;
    int m_height = 1200;
    int m_widthUnit = 0;
    int m_heightUnit = 0;
    int m_dpi = 350;
    int m_bgIndex = 0;
    int m_frameCount = 8;
    bool m_folderPerFrame = true;
    int m_fps = 10;
};
