/*
 * Reads an image file into a 32-bit image through a reader picked by extension, and scales icon
 * images to the UI.
 */
#include "image_load.h"

#include "file_path.h"
#include "psd_read.h"
#include "qt_bridge.h"
#include "resize.h"
#include "text_encoding.h"
#include "tiff_read.h"
#include "ui_scale.h"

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
    // A file of another depth counts as a failure even when it was read; the 8-bit and 1-bit
    // images end here.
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

// The extension must be lower case with its dot, as the comparisons are exact. The PSD and Qt
// branches leave dpi at 600 and do not touch depth.
bool LoadImageByExt(CImage32& image, const WString& path, const WString& extension, int32_t& dpi,
                    int32_t& depth)
{
    dpi = kDefaultDpi;
    if (extension == u".psd")
        return ReadPsdFlat(path, image);
    if (extension == u".tif" || extension == u".tiff")
        return LoadTiffRgb(image, path, dpi, depth);
    return LoadWithQt(image, path);
}

void ScaleIconImage(CImage32& image, double factor)
{
    if (factor == 1.0 && GetUIScale() == 1.0)
        return;
    // The copy is needed because the resized image is also the target of the resampling.
    const CImage32 source(image);
    image.Resize(ScaleUIInt(image.m_width, factor), ScaleUIInt(image.m_height, factor));
    Resize(image, source, RESIZE_AREA, nullptr);
}

} // namespace vask
