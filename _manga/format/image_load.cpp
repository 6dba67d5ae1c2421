#include "_manga/format/image_load.h"

#include "_manga/core/file_path.h"
#include "_manga/format/psd_read.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/resample/resize.h"
#include "_manga/core/text_encoding.h"
#include "_manga/image/tiff_read.h"
#include "_manga/core/ui_scale.h"

#include <QImage>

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

bool LoadWithQt(CImage32& image, const WString& path)
{
    QImage qimage;
    if (!qimage.load(ToQString(path)))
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
