/*
 * Converts the engine image to a 32-bit QImage, lets Qt's JPEG writer fill a byte array in memory,
 * and copies those bytes into a malloc block for the caller.
 */
#include "canvas_window/jpeg_thumbnail.h"

#include "_manga/image/qt_bridge.h"
#include "_manga/image/image.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include <cstdlib>
#include <cstring>

uint8_t* encodeJpegCallback(const vask::CImage32& image, int32_t& size)
{
    // Cleared first, so each early return pairs null with size 0; the real size is set only after
    // the copy.
    size = 0;
    QImage picture(image.GetWidth(), image.GetHeight(), QImage::Format_RGB32);
    if (picture.isNull())
        return nullptr;
    vask::ImageToQImage(image, picture, 0.0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    if (!writer.write(picture) || bytes.isEmpty())
        return nullptr;
    auto* data = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(bytes.size())));
    if (data == nullptr)
        return nullptr;
    std::memcpy(data, bytes.constData(), static_cast<size_t>(bytes.size()));
    size = bytes.size();
    return data;
}
