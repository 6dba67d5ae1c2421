/*
 * Holds a heap pixel buffer, an image viewing it and a painter open on that image, and copies
 * pixels between images, painters and widgets. Create builds the three from the buffer up, and
 * Release takes them down in reverse. Widget blits run through BlitImage, while loading and
 * grabbing hand back separate RGB32 images.
 */
#include "platform/dib_view_qt.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <cstdlib>
#include <limits>
#include <utility>

namespace vask {

CDibSection32::~CDibSection32()
{
    Release();
}

bool CDibSection32::Create(int32_t w, int32_t h)
{
    Release();
    if (w <= 0)
        w = 1;
    if (h <= 0)
        h = 1;
    const size_t stride = static_cast<size_t>(w) * 4;
    size_t bytes = 0;
    // QImage takes the stride as an int, so a width of 536870911 (2147483644 bytes) passes and one
    // more pixel is refused.
    if (stride > static_cast<size_t>(std::numeric_limits<int>::max()) ||
        __builtin_mul_overflow(stride, static_cast<size_t>(h), &bytes))
        return false;
    // The pixels are not cleared; their contents are undefined until drawn or written.
    m_bits = static_cast<uint8_t*>(std::malloc(bytes));
    if (m_bits == nullptr)
        return false;
    m_image = new QImage(m_bits, w, h, static_cast<int>(stride), QImage::Format_RGB32);
    m_painter = new QPainter;
    if (m_image->isNull() || !m_painter->begin(m_image)) {
        Release();
        return false;
    }
    return true;
}

void CDibSection32::Release()
{
    // Painter, image, buffer: each uses the next, so the order matters. Null members are
    // tolerated, which lets Create call this on a half-built section and makes a second call
    // harmless.
    if (m_painter != nullptr && m_painter->isActive())
        m_painter->end();
    delete m_painter;
    m_painter = nullptr;
    delete m_image;
    m_image = nullptr;
    std::free(m_bits);
    m_bits = nullptr;
}

void CDibSection32::Swap(CDibSection32& other)
{
    // Image and painter live on the heap, so only pointers move and each painter's device keeps
    // its address.
    std::swap(m_bits, other.m_bits);
    std::swap(m_image, other.m_image);
    std::swap(m_painter, other.m_painter);
}

// Qt copies the alpha bytes of an RGB32 image as they are, so the copied
// part is made opaque first.
void BlitImage(QPainter* dst, int32_t x, int32_t y, const QImage& src, int32_t sx, int32_t sy, int32_t w, int32_t h)
{
    if (dst == nullptr || !dst->isActive())
        return;
    const QRect part = QRect(sx, sy, w, h).intersected(src.rect());
    if (part.isEmpty())
        return;
    QImage opaque = src.copy(part).convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < opaque.height(); ++row) {
        QRgb* p = reinterpret_cast<QRgb*>(opaque.scanLine(row));
        for (int col = 0; col < opaque.width(); ++col)
            p[col] |= 0xFF000000u;
    }
    // Whatever was clipped off the left or top shifts the target: with sx = -5 and x = 10, the
    // part starts at 0 and is drawn at 15.
    dst->drawImage(QPoint(x + part.x() - sx, y + part.y() - sy), opaque);
}

void BlitImageToWidget(QWidget* window, int32_t x, int32_t y, const QImage& src, int32_t sx, int32_t sy, int32_t w,
                       int32_t h)
{
    if (window == nullptr)
        return;
    QPainter painter(window);
    BlitImage(&painter, x, y, src, sx, sy, w, h);
}

bool LoadBitmapImage(const QString& resource, int32_t w, int32_t h, QImage& out)
{
    QImage loaded(resource);
    if (loaded.isNull())
        return false;
    // The colour bits are taken as they are, whatever the alpha (a bitmap
    // blit ignores it), rather than composited over black.
    QImage bits = loaded.convertToFormat(QImage::Format_ARGB32);
    if (!bits.reinterpretAsFormat(QImage::Format_RGB32))
        return false;
    // Fast scaling picks existing pixels, so no blended colours appear.
    out = bits.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return !out.isNull();
}

bool GrabWidgetImage(QWidget* widget, int32_t w, int32_t h, QImage& out)
{
    if (widget == nullptr)
        return false;
    out = widget->grab(QRect(0, 0, w, h)).toImage().convertToFormat(QImage::Format_RGB32);
    return !out.isNull();
}

} // namespace vask
