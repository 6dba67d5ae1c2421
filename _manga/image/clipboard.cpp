#include "_manga/image/clipboard.h"

#include "_manga/image/blt.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/image/qt_bridge.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QThread>
#include <QVector>

namespace vask {

namespace {

// The clipboard of a GUI application; null without one and off its GUI
// thread (Qt's clipboard is not thread-safe).
QClipboard* GetClipboard()
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (qobject_cast<const QGuiApplication*>(app) == nullptr || QThread::currentThread() != app->thread()) {
        return nullptr;
    }
    return QGuiApplication::clipboard();
}

const QMimeData* GetClipboardData()
{
    QClipboard* clipboard = GetClipboard();
    return clipboard != nullptr ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
}

// A QImage of the tiled image's size; null when a non-empty one cannot be had.
bool MakeClipboardImage(int32_t w, int32_t h, QImage::Format format, QImage& qimage)
{
    qimage = QImage(w, h, format);
    return !(qimage.isNull() && w > 0 && h > 0);
}

QVector<QRgb> GreyTable()
{
    QVector<QRgb> table(256);
    for (int i = 0; i < 256; ++i) {
        table[i] = qRgb(i, i, i);
    }
    return table;
}

// image32 resized to the flat source and painted from it with the copy
// painter: black with the source value as alpha.
template <class TSrc>
bool CopyInkToImage32(const TSrc& src, CImage32& image32)
{
    if (!image32.Resize(src.GetWidth(), src.GetHeight())) {
        return false;
    }
    CopyAt(image32, 0, 0, src);
    return true;
}

// Makes a w x h clipboard image of the format, lets draw fill it and puts
// it on the clipboard; false without a clipboard or image.
template <class TDraw>
bool PutImageOnClipboard(int32_t w, int32_t h, QImage::Format format, TDraw draw)
{
    QClipboard* clipboard = GetClipboard();
    QImage qimage;
    if (clipboard == nullptr || !MakeClipboardImage(w, h, format, qimage))
        return false;
    draw(qimage);
    clipboard->setImage(qimage, QClipboard::Clipboard);
    return true;
}

} // namespace

bool CopyTileImage32ToClipboard(const CImageTile32& tiled)
{
    return PutImageOnClipboard(tiled.m_width, tiled.m_height, QImage::Format_ARGB32,
                               [&tiled](QImage& qimage) { TileImageToQImage(tiled, qimage, -1); });
}

bool CopyTileImage64ToClipboard(const CImageTile64& tiled)
{
    CImageTile32 converted(tiled.m_width, tiled.m_height);
    CopyAt(converted, 0, 0, tiled);
    return CopyTileImage32ToClipboard(converted);
}

bool CopyTileImage8ToClipboard(const CImageTile8& tiled)
{
    return PutImageOnClipboard(tiled.m_width, tiled.m_height, QImage::Format_Indexed8, [&tiled](QImage& qimage) {
        qimage.setColorTable(GreyTable());
        TileImage8ToQImage(tiled, qimage, -1);
    });
}

bool CopyTileImage16ToClipboard(const CImageTile16& tiled)
{
    CImageTile8 converted(tiled.m_width, tiled.m_height);
    CopyAt(converted, 0, 0, tiled);
    return CopyTileImage8ToClipboard(converted);
}

bool CopyTileImage1ToClipboard(const CImageTile1& tiled)
{
    return PutImageOnClipboard(tiled.m_width, tiled.m_height, QImage::Format_Mono,
                               [&tiled](QImage& qimage) { TileImage1ToQImage(tiled, qimage, -1); });
}

bool ClipboardHasImage()
{
    const QMimeData* data = GetClipboardData();
    return data != nullptr && data->hasImage();
}

bool ClipboardHasText()
{
    const QMimeData* data = GetClipboardData();
    return data != nullptr && data->hasText();
}

bool PasteFromClipboard(CImage32& image32, CImage8& image8, CImage1& image1, int32_t& depth)
{
    if (!ClipboardHasImage()) {
        return false;
    }
    QImage qimage = GetClipboard()->image(QClipboard::Clipboard);
    switch (qimage.depth()) {
    case 32:
    case 24:
        depth = 32;
        QImageToImage(qimage.convertToFormat(QImage::Format_ARGB32), image32);
        break;
    case 1:
        depth = 1;
        qimage.invertPixels();
        QImageToImage1(qimage, image1);
        break;
    default:
        depth = 8;
        QImageToImage8(qimage.convertToFormat(QImage::Format_Indexed8), image8);
        break;
    }
    return true;
}

bool PasteImage32FromClipboard(CImage32& image32, int32_t& depth)
{
    CImage8 image8;
    CImage1 image1;
    if (!PasteFromClipboard(image32, image8, image1, depth)) {
        return false;
    }
    switch (depth) {
    case 32:
        return true;
    case 8:
        return CopyInkToImage32(image8, image32);
    case 1:
        return CopyInkToImage32(image1, image32);
    default:
        return false;
    }
}

} // namespace vask
