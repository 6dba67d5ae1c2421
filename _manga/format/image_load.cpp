#include "_manga/format/image_load.h"

#include "_manga/core/file.h"
#include "_manga/core/file_path.h"
#include "_manga/core/zlib_block.h"
#include "_manga/format/png_codec.h"
#include "_manga/format/psd_read.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/resample/resize.h"
#include "_manga/core/text_encoding.h"
#include "_manga/image/tiff_read.h"
#include "_manga/core/ui_scale.h"

#include <QImage>
#include <QImageReader>

namespace vask {

namespace {

constexpr int32_t kDefaultDpi = 600;
constexpr int32_t kRgbDepth = 24;

bool LoadTiffRgb(CImage32& image, const WString& path, int32_t& dpi, int32_t& depth)
{
    CImage8 image8;
    CImage1 image1;
    const bool read = ReadTiff(&image, &image8, &image1, dpi, depth, path, nullptr);
    return read && depth == kRgbDepth;
}

// The most pixels one byte of a compressed picture gives: a byte of 1-bit
// PNG rows holds 8 and a zlib byte inflates to at most kZlibMaxRatio; the
// codes of GIF and JPEG give fewer.
constexpr int64_t kMaxPixelsPerFileByte = 8 * kZlibMaxRatio;

// Whether the file could hold the pixels its header claims, asked before
// anything is decoded: an uncompressed BMP stores its bits for every pixel,
// any other picture at most kMaxPixelsPerFileByte pixels a byte.
bool CouldHoldPixels(const WString& path, const QImageReader& reader)
{
    const QSize size = reader.size();
    if (!size.isValid())
        return true;
    const int64_t pixels = static_cast<int64_t>(size.width()) * size.height();
    const int64_t bytes = GetFileLength(path);
    int32_t bits = 0;
    bool compressed = false;
    bool colour = false;
    if (ProbeBmp(path, bits, compressed, colour) && !compressed)
        return pixels / 8 * bits <= bytes;
    return pixels <= kMaxPixelsPerFileByte * bytes;
}

bool LoadWithQt(CImage32& image, const WString& path)
{
    QImage qimage;
    QImageReader reader(ToQString(path));
    if (!CouldHoldPixels(path, reader) || !reader.read(&qimage))
        return false;
    if (qimage.depth() != 32)
        qimage = qimage.convertToFormat(QImage::Format_ARGB32);
    return QImageToImage(qimage, image);
}

} // namespace

bool LoadImageFile(CImage32& image, const WString& path, int32_t& dpi, int32_t& depth)
{
    return LoadImageByExt(image, path, GetFileExtLower(path), dpi, depth);
}

bool LoadImageByExt(CImage32& image, const WString& path, const WString& extension, int32_t& dpi,
                    int32_t& depth)
{
    dpi = kDefaultDpi;
    if (extension == u".psd")
        return ReadPsdImage(path, image);
    if (extension == u".tif" || extension == u".tiff")
        return LoadTiffRgb(image, path, dpi, depth);
    return LoadWithQt(image, path);
}

void ScaleIconImage(CImage32& image, double factor)
{
    if (factor == 1.0 && GetUIScale() == 1.0)
        return;
    const CImage32 source(image);
    image.Resize(ScaleUIInt(image.m_width, factor), ScaleUIInt(image.m_height, factor));
    Resize(image, source, RESIZE_AREA, nullptr);
}

void ScaleIconToUI(CImage32& image)
{
    const double scale = GetUIScale();
    if (scale == 1.0)
        return;
    const CImage32 source(image);
    image.Resize(static_cast<int32_t>(image.m_width * scale), static_cast<int32_t>(image.m_height * scale));
    Resize(image, source, RESIZE_AREA, nullptr);
}

} // namespace vask
