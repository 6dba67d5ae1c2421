/*
 * Checks the conversion of PSD ink samples to RGB, both by the simple formula and through a Little
 * CMS transform. The formula is tested on single pixels first; then layer tiles and merged planes
 * are converted, where a null transform selects the formula. The last test feeds the same samples
 * to Little CMS directly and expects identical colours from both converters. Samples are in stored
 * form throughout, where 255 means no ink.
 */
#include "_manga/format/psd_cmyk.h"

#include "_manga/core/file.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vask;

namespace {

// Appears only in the skip message. The test loads the profile through a UTF-16 literal of the
// same path, so the two must be changed together.
const char kCmykProfilePath[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";

// Stored-form samples packed as the import packs them.
uint32_t Packed(uint8_t c, uint8_t m, uint8_t y, uint8_t k)
{
    // Black sits between cyan and magenta, so the bytes from the top are C, K, M, Y.
    return static_cast<uint32_t>(c) << 24 | static_cast<uint32_t>(k) << 16 | static_cast<uint32_t>(m) << 8 | y;
}

// Masks off the top byte, which the conversion does not turn into alpha.
uint32_t Simple(uint32_t pixel)
{
    PsdCmykPixelToRgb(pixel);
    return pixel & 0x00FFFFFFu;
}

void FillPlane(CImage8& plane, uint8_t value)
{
    for (int32_t y = 0; y < plane.m_height; ++y)
        for (int32_t x = 0; x < plane.m_width; ++x)
            plane.SetPixel(x, y, TPixel8{value});
}

} // namespace

// Red, green and blue are the stored cyan, magenta and yellow, each scaled by the stored black:
// 128 * 128 / 255 is 64, or 0x40. A stored black of 0 is full ink and gives black whatever the
// others hold.
TEST(PsdCmyk, SimpleFormula)
{
    EXPECT_EQ(0xFFFFFFu, Simple(Packed(255, 255, 255, 255)));
    EXPECT_EQ(0x000000u, Simple(Packed(255, 255, 255, 0)));
    EXPECT_EQ(0x000000u, Simple(Packed(10, 200, 90, 0)));
    EXPECT_EQ(0x00FFFFu, Simple(Packed(0, 255, 255, 255)));
    EXPECT_EQ(0x404040u, Simple(Packed(128, 128, 128, 128)));
    // Byte 3 (the stored cyan) is left for the caller.
    uint32_t pixel = Packed(255, 0, 255, 255);
    PsdCmykPixelToRgb(pixel);
    EXPECT_EQ(0xFFFF00FFu, pixel);
}

TEST(PsdCmyk, TilesTakeTheirAlphaAndPlanesAreOpaque)
{
    CImageTile32 layer(200, 2);
    CImageTile8 alpha(200, 2);
    layer.Fill(TPixel32{Packed(0, 255, 255, 255)});
    alpha.SetPixel(150, 1, TPixel8{255});
    // Converts in place: the layer goes in as packed inks and comes out as ARGB, with its alpha
    // taken from the second tile. Pixel (3, 0) was given no alpha and stays transparent.
    ConvertPsdCmykTiles(layer, alpha, nullptr);
    EXPECT_EQ(0xFF00FFFFu, layer.GetPixel(150, 1).m_v);
    EXPECT_EQ(0u, layer.GetPixel(3, 0).m_v >> 24);

    CImage8 c(3, 2), m(3, 2), y(3, 2), k(3, 2);
    FillPlane(c, 128);
    FillPlane(m, 128);
    FillPlane(y, 128);
    FillPlane(k, 128);
    CImageTile32 merged(3, 2);
    ConvertPsdCmykPlanes(c, m, y, k, merged, nullptr);
    EXPECT_EQ(0xFF404040u, merged.GetPixel(2, 1).m_v);
}

TEST(PsdCmyk, TransformEqualsLittleCmsCalledDirectly)
{
    CMemBlock profileBytes;
    if (!profileBytes.LoadFile(u"/usr/share/color/icc/ghostscript/default_cmyk.icc"))
        GTEST_SKIP() << kCmykProfilePath << " is missing";
    cmsHPROFILE cmyk = cmsOpenProfileFromMem(profileBytes.GetData(), static_cast<cmsUInt32Number>(profileBytes.GetSize()));
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    ASSERT_NE(nullptr, cmyk);
    cmsHTRANSFORM transform = cmsCreateTransform(cmyk, TYPE_CMYK_8, srgb, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
    ASSERT_NE(nullptr, transform);

    // Stored samples per pixel: cyan, magenta, yellow, black.
    const std::vector<std::vector<uint8_t>> stored = {
        {255, 255, 255, 255}, {0, 255, 255, 255}, {128, 64, 32, 200}, {10, 20, 30, 0}, {200, 150, 100, 50}};
    const int32_t n = static_cast<int32_t>(stored.size());
    CImageTile32 layer(n, 1);
    CImageTile8 alpha(n, 1);
    CImage8 c(n, 1), m(n, 1), y(n, 1), k(n, 1);
    std::vector<uint8_t> inks;
    for (int32_t x = 0; x < n; ++x) {
        const std::vector<uint8_t>& s = stored[static_cast<size_t>(x)];
        layer.SetPixel(x, 0, TPixel32{Packed(s[0], s[1], s[2], s[3])});
        // A different alpha for each pixel, so a value taken from the wrong place would show.
        alpha.SetPixel(x, 0, TPixel8{static_cast<uint8_t>(50 + x)});
        c.SetPixel(x, 0, TPixel8{s[0]});
        m.SetPixel(x, 0, TPixel8{s[1]});
        y.SetPixel(x, 0, TPixel8{s[2]});
        k.SetPixel(x, 0, TPixel8{s[3]});
        for (uint8_t sample : s)
            inks.push_back(static_cast<uint8_t>(255 - sample));
    }
    std::vector<uint8_t> rgb(static_cast<size_t>(n) * 3);
    cmsDoTransform(transform, inks.data(), rgb.data(), static_cast<cmsUInt32Number>(n));

    ConvertPsdCmykTiles(layer, alpha, transform);
    CImageTile32 merged(n, 1);
    ConvertPsdCmykPlanes(c, m, y, k, merged, transform);
    for (int32_t x = 0; x < n; ++x) {
        const uint8_t* out = &rgb[static_cast<size_t>(x) * 3];
        // The reference output is three bytes per pixel, red first. Both converters must match it
        // exactly; they differ only in alpha, 50 + x for the layer and 255 for the merged image.
        const uint32_t colour = static_cast<uint32_t>(out[0]) << 16 | static_cast<uint32_t>(out[1]) << 8 | out[2];
        EXPECT_EQ(static_cast<uint32_t>(50 + x) << 24 | colour, layer.GetPixel(x, 0).m_v) << x;
        EXPECT_EQ(0xFF000000u | colour, merged.GetPixel(x, 0).m_v) << x;
    }
    // Little CMS handles are not freed by themselves; the transform and both profiles have to be
    // released here.
    cmsDeleteTransform(transform);
    cmsCloseProfile(cmyk);
    cmsCloseProfile(srgb);
}
