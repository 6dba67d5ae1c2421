#pragma once
// Ink of a chosen colour and coverage put into a raster layer of any kind,
// and the page a document shows, composed in 8 or 16 bits per channel, for
// the tests that fold layers together: the page after a merge against the
// page before it.
#include "_manga/document/layer_compositor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/pixel/pixel.h"

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace vask {

// Ink of colour rgb (0xRRGGBB) at coverage a (0..255) at (x, y) of a layer of
// kind 1, 2, 3, 4 or 5. The one-bit and grey kinds ink in their layer
// colour, which becomes rgb; a one-bit layer inks from half coverage on.
inline void PutInk(CMangaLayer& layer, int32_t x, int32_t y, uint32_t rgb, uint32_t a)
{
    if (a == 0)
        return;
    if (layer.GetKind() <= 3)
        layer.SetColor(0xFF000000u | rgb);
    const TPixel32 colour{(a << 24) | rgb};
    switch (layer.GetKind()) {
    case 1:
        if (a >= 128)
            layer.m_image1.SetPixel(x, y, TPixel1{1});
        break;
    case 2:
        layer.m_image8.SetPixel(x, y, TPixel8{static_cast<uint8_t>(a)});
        break;
    case 3:
        layer.m_image16.SetPixel(x, y, TPixel16{static_cast<uint16_t>(a * 257u)});
        break;
    case 4:
        layer.m_image32.SetPixel(x, y, colour);
        break;
    case 5:
        layer.m_image64.SetPixel(x, y, ToPixel64(colour));
        break;
    default:
        break;
    }
}

// The page: the document composed on opaque white in 8 bits per channel.
inline CImage32 ComposePage32(CMangaDoc& doc)
{
    CImage32 page(doc.GetWidth(), doc.GetHeight());
    TRenderParam param;
    doc.GetCompositor()->RenderBand(&page, nullptr, &param, 0, 0);
    return page;
}

// The page composed in 16 bits per channel, as the document's own merges
// and exports of a 16-bit-per-channel document compose it.
inline CImage64 ComposePage64(CMangaDoc& doc)
{
    CImage64 page(doc.GetWidth(), doc.GetHeight());
    TRenderParam param;
    doc.GetCompositor()->RenderBand(nullptr, &page, &param, 0, 0);
    return page;
}

// The four channels of a page pixel in 8 bits (B, G, R, A).
inline void PageChannels(const CImage32& page, int32_t x, int32_t y, int32_t out[4])
{
    const uint32_t v = page.GetPixel(x, y).m_v;
    for (int k = 0; k < 4; ++k)
        out[k] = static_cast<int32_t>((v >> (8 * k)) & 0xFF);
}

inline void PageChannels(const CImage64& page, int32_t x, int32_t y, int32_t out[4])
{
    const TPixel64 p = page.GetPixel(x, y);
    out[0] = p.m_b >> 8;
    out[1] = p.m_g >> 8;
    out[2] = p.m_r >> 8;
    out[3] = p.m_a >> 8;
}

// Empty when every channel of every pixel of the two pages differs by no
// more than tolerance (in 8-bit steps); else the first pixel that differs
// more, with both values.
template <class TPage>
std::string PageDifference(const TPage& before, const TPage& after, int32_t tolerance)
{
    for (int32_t y = 0; y < before.GetHeight(); ++y) {
        for (int32_t x = 0; x < before.GetWidth(); ++x) {
            int32_t a[4];
            int32_t b[4];
            PageChannels(before, x, y, a);
            PageChannels(after, x, y, b);
            for (int k = 0; k < 4; ++k) {
                if (std::abs(a[k] - b[k]) <= tolerance)
                    continue;
                std::ostringstream out;
                out << "(" << x << ", " << y << ") BGRA before " << a[0] << " " << a[1] << " " << a[2] << " "
                    << a[3] << ", after " << b[0] << " " << b[1] << " " << b[2] << " " << b[3];
                return out.str();
            }
        }
    }
    return std::string();
}


// ---- two inked layers, one case of a table over depths and uses ----

enum TMergeUse { USE_PLAIN, USE_CLIP, USE_MASK, USE_STENCIL };

// The document's depth mode, the kinds of the lower and the upper layer,
// what the upper layer does to the lower one and its opacity.
struct TMergeCase {
    int32_t depthMode;
    int32_t lower;
    int32_t upper;
    TMergeUse use;
    uint8_t opacity;
};

inline std::string Describe(const TMergeCase& c)
{
    static const char* const kUses[] = {"plain", "clipping", "masking", "stencil"};
    std::ostringstream out;
    out << "depth mode " << c.depthMode << ", kind " << c.upper << " over kind " << c.lower << ", "
        << kUses[c.use] << " at opacity " << int(c.opacity);
    return out.str();
}

// Every depth mode, every pair of raster kinds (the lower one of kinds),
// every use, full and partial opacity; one-bit layers below have no partial
// ink to take a partial opacity.
inline std::vector<TMergeCase> MergeCases(std::initializer_list<int32_t> lowerKinds)
{
    std::vector<TMergeCase> cases;
    for (const int32_t depthMode : {0, 1})
        for (const int32_t lower : lowerKinds)
            for (const int32_t upper : {5, 4, 3, 2, 1})
                for (const TMergeUse use : {USE_PLAIN, USE_CLIP, USE_MASK, USE_STENCIL})
                    for (const uint8_t opacity : {255, 160}) {
                        if (lower != 1 || opacity == 255)
                            cases.push_back(TMergeCase{depthMode, lower, upper, use, opacity});
                    }
    return cases;
}

// The side of the square the two layers ink: five cells of eight pixels.
const int32_t kMergeInkSide = 40;

// The lower layer inked in columns of falling coverage, the upper one in
// rows of falling coverage, so that every pair of coverages meets in a cell;
// colour over colour layers, black over grey and one-bit ones (which hold
// no colour). Over a one-bit layer, which holds no partial ink, the upper
// layer inks fully or not at all. Then the case's use and opacity.
inline void InkMergePair(CMangaDoc& doc, CMangaLayer& lower, CMangaLayer& upper, const TMergeCase& c)
{
    static const uint32_t kCoverages[] = {255, 192, 128, 64, 0};
    const int32_t cell = kMergeInkSide / 5;
    doc.SetDepthMode(c.depthMode);
    const bool colour = c.lower == 4 || c.lower == 5;
    for (int32_t n = 0; n < 5; ++n) {
        const uint32_t coverage = kCoverages[n];
        const uint32_t upperCoverage = c.lower == 1 && coverage != 255 ? 0 : coverage;
        for (int32_t i = 0; i < kMergeInkSide; ++i) {
            for (int32_t j = n * cell; j < (n + 1) * cell; ++j) {
                PutInk(lower, j, i, colour ? 0x2050C0u : 0u, coverage);
                PutInk(upper, i, j, colour ? 0xC03010u : 0u, upperCoverage);
            }
        }
    }
    upper.SetAlpha(c.opacity);
    upper.SetClipping(c.use == USE_CLIP);
    upper.SetMasking(c.use == USE_MASK || c.use == USE_STENCIL);
    upper.SetMaskingType(c.use == USE_STENCIL ? 1 : 0);
    lower.UpdateAll();
    upper.UpdateAll();
}

} // namespace vask
