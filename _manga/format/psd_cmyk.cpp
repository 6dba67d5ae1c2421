/*
 * Turns CMYK samples kept as the file stores them, where 255 means no ink, into RGB pixels with
 * alpha. The conversion is split in two: ConvertCells and ConvertPlaneRows walk the pixels and
 * gather rows of packed pixels, and a TRowConvert changes one row in place. The public functions
 * pair a walk with a row converter, the simple formula when the transform is null and Little CMS
 * otherwise. Both walks hand over the same byte order, so a new converter works with either.
 */
#include "_manga/format/psd_cmyk.h"

#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace vask {

namespace {

// Index 0 is the lowest byte, so of 0xAARRGGBB index 2 gives the red byte.
uint8_t PixelByte(uint32_t pixel, int32_t index)
{
    return static_cast<uint8_t>(pixel >> (8 * index));
}

// The light left by a stored sample times the light left by black, in 0..255.
uint8_t RemainingLight(uint8_t stored, long double blackLight)
{
    // The expression comes to stored / 255, the share of light the ink lets through. The product
    // is cut, not rounded: a stored 128 under a stored black of 128 gives 128 * 128 / 255 = 64.25
    // and so 64. A stored 0, full ink, gives 0 under any black.
    const long double light = 1.0L - (255.0L - stored) / 255.0L;
    return static_cast<uint8_t>(static_cast<int32_t>(blackLight * light * 255.0L));
}

uint32_t WithAlpha(uint32_t pixel, uint8_t alpha)
{
    return (pixel & 0x00FFFFFFu) | static_cast<uint32_t>(alpha) << 24;
}

// Does no range check of its own; ConvertPlaneRows stays inside the area that PlaneArea found.
uint8_t PlaneSample(const CImage8& plane, int32_t x, int32_t y)
{
    return plane.GetPixel(x, y).m_v;
}

// The packed stored-form pixel at (x, y) of the four planes.
uint32_t PackPlanes(const CImage8* const planes[4], int32_t x, int32_t y)
{
    // The planes come in the order cyan, magenta, yellow, black, but black goes to byte 2 and
    // yellow to byte 0. Both row converters read this layout, so it must change together with
    // them.
    return static_cast<uint32_t>(PlaneSample(*planes[0], x, y)) << 24 |
           static_cast<uint32_t>(PlaneSample(*planes[1], x, y)) << 8 |
           static_cast<uint32_t>(PlaneSample(*planes[3], x, y)) << 16 | PlaneSample(*planes[2], x, y);
}

// Converts count packed pixels in place, each taking its alpha.
typedef std::function<void(uint32_t* pixels, const uint8_t* alphas, int32_t count)> TRowConvert;

void SimpleRow(uint32_t* pixels, const uint8_t* alphas, int32_t count)
{
    for (int32_t x = 0; x < count; ++x) {
        // The formula leaves cyan's sample in byte 3, so the alpha has to be put in after it and
        // not before.
        PsdCmykPixelToRgb(pixels[x]);
        pixels[x] = WithAlpha(pixels[x], alphas[x]);
    }
}

TRowConvert TransformRow(cmsHTRANSFORM transform)
{
    // The handle is captured by value and not owned: the transform must stay open for as long as
    // the returned function is used.
    return [transform](uint32_t* pixels, const uint8_t* alphas, int32_t count) {
        std::vector<uint8_t> inks(static_cast<size_t>(count) * 4);
        std::vector<uint8_t> rgb(static_cast<size_t>(count) * 3);
        for (int32_t x = 0; x < count; ++x) {
            uint8_t* ink = &inks[static_cast<size_t>(x) * 4];
            // Little CMS is given ink amounts, so the stored samples are turned round here: a
            // stored 255 becomes ink 0. The order written is cyan, magenta, yellow, black, picked
            // from bytes 3, 1, 0 and 2.
            ink[0] = static_cast<uint8_t>(255 - PixelByte(pixels[x], 3));
            ink[1] = static_cast<uint8_t>(255 - PixelByte(pixels[x], 1));
            ink[2] = static_cast<uint8_t>(255 - PixelByte(pixels[x], 0));
            ink[3] = static_cast<uint8_t>(255 - PixelByte(pixels[x], 2));
        }
        cmsDoTransform(transform, inks.data(), rgb.data(), static_cast<cmsUInt32Number>(count));
        for (int32_t x = 0; x < count; ++x) {
            const uint8_t* out = &rgb[static_cast<size_t>(x) * 3];
            pixels[x] = static_cast<uint32_t>(alphas[x]) << 24 | static_cast<uint32_t>(out[0]) << 16 |
                        static_cast<uint32_t>(out[1]) << 8 | out[2];
        }
    };
}

// Tile cell by tile cell: a cell absent from both images takes the converted
// value of its two uniform values and stays absent; the others convert row
// by row.
void ConvertCells(CImageTile32& image, const CImageTile8& alpha, const TRowConvert& convert)
{
    constexpr int32_t size = CImageTile32::kTileSize;
    // One cell number n is used for both images below, which holds only when they have the same
    // size; otherwise the image is left unconverted.
    if (alpha.m_width != image.m_width || alpha.m_height != image.m_height)
        return;
    std::vector<uint32_t> pixels(size);
    std::vector<uint8_t> alphas(size);
    for (int32_t row = 0; row < image.m_tilesY; ++row) {
        for (int32_t col = 0; col < image.m_tilesX; ++col) {
            const int32_t n = col + row * image.m_tilesX;
            const CImage8* alphaTile = alpha.m_tiles[n];
            if (image.m_tiles[n] == nullptr && alphaTile == nullptr) {
                // One pixel stands for the whole cell, so a large empty area costs a single
                // conversion and no tile memory.
                uint32_t value = image.m_uniform[n].m_v;
                const uint8_t a = alpha.m_uniform[n].m_v;
                convert(&value, &a, 1);
                image.FillTile(col, row, TPixel32{value});
                continue;
            }
            CImage32* tile = image.GetTileForWrite(col, row);
            if (tile == nullptr)
                continue;
            // Cells of the last column and row can reach past the image; only the part inside it
            // is converted.
            const int32_t width = std::min(size, image.m_width - col * size);
            const int32_t height = std::min(size, image.m_height - row * size);
            for (int32_t y = 0; y < height; ++y) {
                TPixel32* line = tile->PixelPtr(0, y);
                for (int32_t x = 0; x < width; ++x) {
                    pixels[static_cast<size_t>(x)] = line[x].m_v;
                    // The alpha image may lack this cell while the colour image has it; its
                    // uniform value then serves every pixel.
                    alphas[static_cast<size_t>(x)] =
                        alphaTile != nullptr ? alphaTile->m_pixels[static_cast<ptrdiff_t>(y) * alphaTile->m_stride + x]
                                             : alpha.m_uniform[n].m_v;
                }
                convert(pixels.data(), alphas.data(), width);
                for (int32_t x = 0; x < width; ++x)
                    line[x].m_v = pixels[static_cast<size_t>(x)];
            }
        }
    }
}

// The common size of the planes and the image.
void PlaneArea(const CImage8* const planes[4], const CImageTile32& image, int32_t& width, int32_t& height)
{
    // Taking the smallest sides keeps reads inside each plane and writes inside the image,
    // whichever is smaller. Pixels of the image beyond that area are not written.
    width = image.m_width;
    height = image.m_height;
    for (int32_t k = 0; k < 4; ++k) {
        width = std::min(width, planes[k]->m_width);
        height = std::min(height, planes[k]->m_height);
    }
}

// The four planes row by row into the image, opaque.
void ConvertPlaneRows(const CImage8* const planes[4], CImageTile32& image, const TRowConvert& convert)
{
    int32_t width = 0;
    int32_t height = 0;
    PlaneArea(planes, image, width, height);
    std::vector<uint32_t> pixels(static_cast<size_t>(std::max(width, 0)));
    const std::vector<uint8_t> alphas(pixels.size(), 255);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x)
            pixels[static_cast<size_t>(x)] = PackPlanes(planes, x, y);
        convert(pixels.data(), alphas.data(), width);
        for (int32_t x = 0; x < width; ++x)
            image.SetPixel(x, y, TPixel32{pixels[static_cast<size_t>(x)]});
    }
}

} // namespace

void PsdCmykPixelToRgb(uint32_t& pixel)
{
    // Black is worked out once and shared by the three inks. All samples are read before pixel is
    // overwritten, since red lands in black's byte and green in magenta's.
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
        ConvertCells(image, alpha, TransformRow(transform));
}

void ConvertPsdCmykTilesSimple(CImageTile32& image, const CImageTile8& alpha)
{
    ConvertCells(image, alpha, SimpleRow);
}

void ConvertPsdCmykPlanes(const CImage8& cyan, const CImage8& magenta, const CImage8& yellow, const CImage8& black,
                          CImageTile32& image, cmsHTRANSFORM transform)
{
    if (transform == nullptr) {
        ConvertPsdCmykPlanesSimple(cyan, magenta, yellow, black, image);
        return;
    }
    const CImage8* const planes[4] = {&cyan, &magenta, &yellow, &black};
    ConvertPlaneRows(planes, image, TransformRow(transform));
}

void ConvertPsdCmykPlanesSimple(const CImage8& cyan, const CImage8& magenta, const CImage8& yellow,
                                const CImage8& black, CImageTile32& image)
{
    const CImage8* const planes[4] = {&cyan, &magenta, &yellow, &black};
    ConvertPlaneRows(planes, image, SimpleRow);
}

} // namespace vask
