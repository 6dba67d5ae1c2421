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
#include <sstream>
#include <string>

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

} // namespace vask
