#include "clipboard.h"

#include "image.h"
#include "image_tile.h"
#include "paint_context.h"
#include "qt_bridge.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QVector>

#include <vector>

namespace vask {

namespace {

// The clipboard of a GUI application; null without one.
QClipboard* GetClipboard()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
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

bool PutImage(QClipboard* clipboard, const QImage& qimage)
{
    clipboard->setImage(qimage, QClipboard::Clipboard);
    return true;
}

QVector<QRgb> GreyTable()
{
    QVector<QRgb> table(256);
    for (int i = 0; i < 256; ++i) {
        table[i] = qRgb(i, i, i);
    }
    return table;
}

// Paints the whole source into an empty tiled image of the same size with a
// default context (copy at full opacity), row by row as a blit does.
template <class TDst, class TSrc, class TPainter>
void CopyConverted(TDst& dst, const TSrc& src, TPainter paint)
{
    typename TDst::TContext ctx;
    std::vector<typename TSrc::TRow> srcRow(static_cast<size_t>(src.m_tilesX) * TSrc::kTileSize);
    std::vector<typename TDst::TRow> dstRow(srcRow.size());
    for (int32_t y = 0; y < src.m_height; ++y) {
        if (!src.RowHasContent(0, y, src.m_width) && CanSkipEmptySource(ctx.m_op)) {
            continue;
        }
        src.LoadRow(srcRow.data(), 0, y, src.m_width);
        dst.LoadRow(dstRow.data(), 0, y, src.m_width);
        ctx.m_spanX = 0;
        ctx.m_spanY = y;
        paint(ctx, srcRow.data(), 0, dstRow.data(), 0, src.m_width);
        dst.StoreRow(dstRow.data(), 0, y, src.m_width);
    }
}

// Each row of the flat source painted into image32 (resized to it and
// cleared) with a default context: the context colour, opaque black, with
// the source value as coverage.
template <class TSrc, class TPainter>
bool PaintInk(const TSrc& src, CImage32& image32, TPainter paint)
{
    if (!image32.Resize(src.GetWidth(), src.GetHeight())) {
        return false;
    }
    image32.Fill(TPixel32{0});
    const TPaintContext32 ctx;
    for (int32_t y = 0; y < src.GetHeight(); ++y) {
        paint(ctx, src.RowPtrConst(0, y, src.GetWidth()), 0, image32.PixelPtr(0, y), 0, src.GetWidth());
    }
    return true;
}

} // namespace

bool CopyTileImage32ToClipboard(const CImageTile32& tiled)
{
    QClipboard* clipboard = GetClipboard();
    QImage qimage;
    if (clipboard == nullptr || !MakeClipboardImage(tiled.m_width, tiled.m_height, QImage::Format_ARGB32, qimage)) {
        return false;
    }
    TileImageToQImage(tiled, qimage, -1);
    return PutImage(clipboard, qimage);
}

bool CopyTileImage64ToClipboard(const CImageTile64& tiled)
{
    CImageTile32 converted(tiled.m_width, tiled.m_height);
    CopyConverted(converted, tiled, PaintSpan64To32);
    return CopyTileImage32ToClipboard(converted);
}

bool CopyTileImage8ToClipboard(const CImageTile8& tiled)
{
    QClipboard* clipboard = GetClipboard();
    QImage qimage;
    if (clipboard == nullptr || !MakeClipboardImage(tiled.m_width, tiled.m_height, QImage::Format_Indexed8, qimage)) {
        return false;
    }
    qimage.setColorTable(GreyTable());
    TileImage8ToQImage(tiled, qimage, -1);
    return PutImage(clipboard, qimage);
}

bool CopyTileImage16ToClipboard(const CImageTile16& tiled)
{
    CImageTile8 converted(tiled.m_width, tiled.m_height);
    CopyConverted(converted, tiled, PaintSpan16To8);
    return CopyTileImage8ToClipboard(converted);
}

bool CopyTileImage1ToClipboard(const CImageTile1& tiled)
{
    QClipboard* clipboard = GetClipboard();
    QImage qimage;
    if (clipboard == nullptr || !MakeClipboardImage(tiled.m_width, tiled.m_height, QImage::Format_Mono, qimage)) {
        return false;
    }
    TileImage1ToQImage(tiled, qimage, -1);
    return PutImage(clipboard, qimage);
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
        return PaintInk(image8, image32, PaintSpan8To32);
    case 1:
        return PaintInk(image1, image32, PaintSpan1To32);
    default:
        return false;
    }
}

} // namespace vask
