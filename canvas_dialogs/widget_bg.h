// The background swatch of the new-canvas pages: the left half of the widget
// shows a grey-and-white checkerboard for a transparent background or the
// chosen colour, inside a dark one-pixel frame. Any click opens the
// background-colour dialog; accepting a colour there switches the standard
// page's background combo to "Color".
#pragma once

#include <QWidget>

#include <cstdint>
#include <memory>

class DialogBgColor;
class QMouseEvent;
class QPaintEvent;
class QShowEvent;

namespace vask {
class CImageView;
}

class WidgetBG : public QWidget
{
    Q_OBJECT

public:
    enum { kModeTransparent = 0, kModeColor = 1 };

    explicit WidgetBG(QWidget* parent = nullptr);
    ~WidgetBG() override;

    // Stores both and redraws the image; does not repaint.
    void setBG(int mode, uint32_t color);
    // Redraws the image from the widget's size, the mode and the colour.
    void updateImage();

    int mode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }
    uint32_t color() const { return m_color; }
    const vask::CImageView& image() const { return *m_image; }

    // The background-colour dialog while a click runs it, else null.
    static DialogBgColor* colorDialog();

public Q_SLOTS:
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    int m_mode = kModeTransparent;
    uint32_t m_color = 0xFFFFFFFFu;
    std::unique_ptr<vask::CImageView> m_image;
};

// The change callback of the colour dialog's code field: repaints the
// dialog's colour picker.
void repaintBgColorPicker();
