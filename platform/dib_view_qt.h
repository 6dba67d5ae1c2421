// A device-independent 32-bit bitmap with a drawing context, built on Qt: a
// heap buffer of top-down rows of 4 x width bytes (pixels 0xAARRGGBB, bytes
// B, G, R, A), a QImage of format RGB32 over that buffer, and a QPainter open
// on it for drawing into the pixels. Copies to other painters and to widgets
// are plain copies: the alpha bytes are ignored, as a bitmap blit does.
#pragma once

#include <cstdint>

class QImage;
class QPainter;
class QString;
class QWidget;

namespace vask {

class CDibSection32 {
public:
    CDibSection32() = default;
    ~CDibSection32();
    CDibSection32(const CDibSection32&) = delete;
    CDibSection32& operator=(const CDibSection32&) = delete;

    // Allocates w x h pixels (sizes of 0 or less become 1) and opens the
    // painter; false, leaving the section empty, when that fails.
    bool Create(int32_t w, int32_t h);
    // Closes the painter and frees the pixels.
    void Release();
    // Exchanges the bitmaps (the painters stay with their pixels).
    void Swap(CDibSection32& other);

    bool IsValid() const { return m_bits != nullptr; }
    // First byte of row 0; null when empty.
    uint8_t* GetBits() const { return m_bits; }
    // The painter drawing into the pixels; null when empty.
    QPainter* GetPainter() const { return m_painter; }
    // The pixels as an image; null when empty.
    const QImage* GetImage() const { return m_image; }

private:
    uint8_t* m_bits = nullptr;
    QImage* m_image = nullptr;
    QPainter* m_painter = nullptr;
};

// Copies the source rectangle (sx, sy, w, h) of an image to (x, y) of a
// painter, replacing what is there. Nothing without a painter.
void BlitImage(QPainter* dst, int32_t x, int32_t y, const QImage& src, int32_t sx, int32_t sy, int32_t w,
               int32_t h);
// The same onto a widget; valid inside the widget's paint event only, and
// nothing when no painter can be opened on the widget.
void BlitImageToWidget(QWidget* window, int32_t x, int32_t y, const QImage& src, int32_t sx, int32_t sy, int32_t w,
                       int32_t h);

// Reads a bitmap resource (a Qt resource path such as ":/images/x.bmp", or
// any image file), stretched to w x h, as RGB32; false when it cannot be read.
bool LoadBitmapImage(const QString& resource, int32_t w, int32_t h, QImage& out);
// The (0, 0, w, h) area of a widget's rendering as RGB32; false without a
// widget or when nothing could be grabbed.
bool GrabWidgetImage(QWidget* widget, int32_t w, int32_t h, QImage& out);

} // namespace vask
