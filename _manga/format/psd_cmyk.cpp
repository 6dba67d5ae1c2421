#include "_manga/format/psd_cmyk.h"

#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace vask {

namespace {

uint8_t PixelByte(uint32_t pixel, int32_t index)
{
    return static_cast<uint8_t>(pixel >> (8 * index));
}

// The light left by a stored sample times the light left by black, in 0..255.
uint8_t RemainingLight(uint8_t stored, long double blackLight)
{
    const long double light = 1.0L - (255.0L - stored) / 255.0L;
    return static_cast<uint8_t>(static_cast<int32_t>(blackLight * light * 255.0L));
}

uint32_t WithAlpha(uint32_t pixel, uint8_t alpha)
{
    return (pixel & 0x00FFFFFFu) | static_cast<uint32_t>(alpha) << 24;
}

uint8_t PlaneSample(const CImage8& plane, int32_t x, int32_t y)
{
    return plane.GetPixel(x, y).m_v;
}

// The packed stored-form pixel at (x, y) of the four planes.
uint32_t PackPlanes(const CImage8* const planes[4], int32_t x, int32_t y)
{
    return static_cast<uint32_t>(PlaneSample(*planes[0], x, y)) << 24 |
           static_cast<uint32_t>(PlaneSample(*planes[1], x, y)) << 8 |
           static_cast<uint32_t>(PlaneSample(*planes[3], x, y)) << 16 | PlaneSample(*planes[2], x, y);
}

// The packed pixel and alpha of every position, by row.
typedef std::function<uint32_t(int32_t x, int32_t y, uint8_t& alpha)> TPackedSource;

// One cmsDoTransform per row from ink amounts to RGB.
void TransformRows(CImageTile32& image, int32_t width, int32_t height, cmsHTRANSFORM transform,
                   const TPackedSource& source)
{
    for (int32_t y = 0; y < height; ++y) {
        std::vector<uint8_t> inks(static_cast<size_t>(width) * 4);
        std::vector<uint8_t> rgb(static_cast<size_t>(width) * 3);
        std::vector<uint8_t> alphas(static_cast<size_t>(width));
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t packed = source(x, y, alphas[static_cast<size_t>(x)]);
            uint8_t* ink = &inks[static_cast<size_t>(x) * 4];
            ink[0] = static_cast<uint8_t>(255 - PixelByte(packed, 3));
            ink[1] = static_cast<uint8_t>(255 - PixelByte(packed, 1));
            ink[2] = static_cast<uint8_t>(255 - PixelByte(packed, 0));
            ink[3] = static_cast<uint8_t>(255 - PixelByte(packed, 2));
        }
        cmsDoTransform(transform, inks.data(), rgb.data(), static_cast<cmsUInt32Number>(width));
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* out = &rgb[static_cast<size_t>(x) * 3];
            const uint32_t pixel = static_cast<uint32_t>(alphas[static_cast<size_t>(x)]) << 24 |
                                   static_cast<uint32_t>(out[0]) << 16 | static_cast<uint32_t>(out[1]) << 8 | out[2];
            image.SetPixel(x, y, TPixel32{pixel});
        }
    }
}

void SimpleRows(CImageTile32& image, int32_t width, int32_t height, const TPackedSource& source)
{
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t alpha = 255;
            uint32_t pixel = source(x, y, alpha);
            PsdCmykPixelToRgb(pixel);
            image.SetPixel(x, y, TPixel32{WithAlpha(pixel, alpha)});
        }
    }
}

TPackedSource TileSource(const CImageTile32& image, const CImageTile8& alpha)
{
    return [&image, &alpha](int32_t x, int32_t y, uint8_t& a) {
        a = alpha.GetPixel(x, y).m_v;
        return image.GetPixel(x, y).m_v;
    };
}

// The common size of the planes and the image.
void PlaneArea(const CImage8* const planes[4], const CImageTile32& image, int32_t& width, int32_t& height)
{
    width = image.m_width;
    height = image.m_height;
    for (int32_t k = 0; k < 4; ++k) {
        width = std::min(width, planes[k]->m_width);
        height = std::min(height, planes[k]->m_height);
    }
}

TPackedSource PlaneSource(const CImage8* const planes[4])
{
    return [planes](int32_t x, int32_t y, uint8_t& a) {
        a = 255;
        return PackPlanes(planes, x, y);
    };
}

} // namespace

void PsdCmykPixelToRgb(uint32_t& pixel)
{
    const long double blackLight = 1.0L - (255.0L - PixelByte(pixel, 2)) / 255.0L;
    const uint32_t red = RemainingLight(PixelByte(pixel, 3), blackLight);
    const uint32_t green = RemainingLight(PixelByte(pixel, 1), blackLight);
    const uint32_t blue = RemainingLight(PixelByte(pixel, 0), blackLight);
    pixel = (pixel & 0xFF000000u) | red << 16 | green << 8 | blue;
}

void ConvertPsdCmykTiles(CImageTile32& image, const CImageTile8& alpha, cmsHTRANSFORM transform)
{
    if (transform == nullptr)
        ConvertPsdCmykTilesSimple(image, alpha);
    else
        TransformRows(image, image.m_width, image.m_height, transform, TileSource(image, alpha));
}

void ConvertPsdCmykTilesSimple(CImageTile32& image, const CImageTile8& alpha)
{
    SimpleRows(image, image.m_width, image.m_height, TileSource(image, alpha));
}

void ConvertPsdCmykPlanes(const CImage8& cyan, const CImage8& magenta, const CImage8& yellow, const CImage8& black,
                          CImageTile32& image, cmsHTRANSFORM transform)
{
    if (transform == nullptr) {
        ConvertPsdCmykPlanesSimple(cyan, magenta, yellow, black, image);
        return;
    }
    const CImage8* const planes[4] = {&cyan, &magenta, &yellow, &black};
    int32_t width = 0;
    int32_t height = 0;
    PlaneArea(planes, image, width, height);
    TransformRows(image, width, height, transform, PlaneSource(planes));
}

void ConvertPsdCmykPlanesSimple(const CImage8& cyan, const CImage8& magenta, const CImage8& yellow,
                                const CImage8& black, CImageTile32& image)
{
    const CImage8* const planes[4] = {&cyan, &magenta, &yellow, &black};
    int32_t width = 0;
    int32_t height = 0;
    PlaneArea(planes, image, width, height);
    SimpleRows(image, width, height, PlaneSource(planes));
}

} // namespace vask
