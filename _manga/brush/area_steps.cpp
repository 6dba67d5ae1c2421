// The steps only area application uses: the blur brush's mixing of a
// blurred working copy, the copy stamp, the liquify hand-over and the
// pattern brush on 32-, 8- and 1-bit layers.
#include "_manga/brush/brush_engine.h"

#include "_manga/brush/brush_images.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/brush/stroke_color.h"
#include "_manga/core/profiling.h"
#include "_manga/document/manga_doc.h"
#include "_manga/kernel/filter_context.h"
#include "_manga/kernel/gauss_blur.h"
#include "_manga/kernel/gauss_blur_grey.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/pixel/blend.h"

#include <type_traits>

namespace vask {

namespace {

const int kProbeBlur = 22;

// The overloads let ApplyBlurArea choose the filter by tile type. The image is changed in place,
// so it must be a scratch copy and not the working copy itself.
void BlurInPlace(const TFilterContext& ctx, CImageTile8& image, double radius) { FilterGauss8(&ctx, image, radius); }
void BlurInPlace(const TFilterContext& ctx, CImageTile32& image, double radius) { FilterGauss32(&ctx, image, radius); }
void BlurInPlace(const TFilterContext& ctx, CImageTile64& image, double radius) { FilterGauss64(&ctx, image, radius); }

// (t + (t >> 8)) >> 8 with t = b k + o (255 - k) + 1.
uint32_t MixByCoverage(uint32_t b, uint32_t o, uint32_t k)
{
    // Divides by 255 without a division; for 8-bit values both ends are exact. With b 200 and o
    // 100, k 255 gives t 51001 and the result 200, k 0 gives 100, and k 128 gives 38301 and 150.
    const uint32_t t = b * k + o * (255 - k) + 1;
    return (t + (t >> 8)) >> 8;
}

uint32_t Channel(uint32_t v, int shift) { return (v >> shift) & 0xFF; }

template <class TImage>
bool HasSize(const TImage* image)
{
    // Null and empty images are refused alike, so callers can pass optional images without testing
    // them first.
    return image != nullptr && image->m_width > 0 && image->m_height > 0;
}

// The brush's first tip image when it has pixels.
const TTipImage* GetPatternEntry(const CBrushInfo& brush)
{
    double relativeSize = 1.0;
    const TTipImage* entry = brush.m_unified.m_blocks[0].GetClassicTipImage(0, relativeSize);
    // Only the colour image is checked. Callers may read m_color of a returned entry at once, but
    // have to test m_ink themselves.
    return entry != nullptr && HasSize(&entry->m_color) ? entry : nullptr;
}

// A pattern pixel composited over opaque white.
uint32_t OverWhite(uint32_t pixel)
{
    uint32_t white = 0xFFFFFFFFu;
    BlendNormalProtect32(white, pixel, 255);
    return white;
}

} // namespace

void GetBlurBrushRadius(double size, int32_t amount, double& radius, int32_t& margin)
{
    // Runs linearly from size / 600 at amount 0 to size / 6 at amount 100. Size 60 with amount 50
    // gives 0.1 + 9.9 x 0.5 = 5.05 and a margin of 17; amount 0 gives 0.1, which is raised to 0.5
    // with margin 3.
    radius = size / 600.0 + (size / 6.0 - size / 600.0) * amount / 100.0;
    if (radius < 0.5) {
        radius = 0.5;
        margin = 3;
        return;
    }
    margin = static_cast<int32_t>(3.0 * radius + 2.0);
}

// Blurs the working copy around rect, stores the result in blur, then mixes it with the working
// copy by coverage into the layer. m_target.m_buffer is read without a test, so the caller must
// have checked it.
template <class TTile>
void CBrushEngine::ApplyBlurArea(CBrushInfo* brush, const TRect& rect, TTile& layer, const TTile* copy, TTile& blur)
{
    if (copy == nullptr)
        return;
    double radius = 0.0;
    int32_t margin = 0;
    GetBlurBrushRadius(brush->GetSize(), brush->m_params.m_value[0], radius, margin);
    GetProfileTimer().Start(kProbeBlur);
    // Pixels near the border of rect need neighbours beyond it. The margin brings these in, so
    // that adjoining rectangles blur alike and show no seam.
    TRect grown = rect;
    grown.Inflate(margin, margin);
    {
        // The temporary has the full size of the copy, though only the grown part is filled, so
        // layer coordinates hold without an offset. The inner block frees it before the mixing
        // starts.
        TTile temp(copy->m_width, copy->m_height);
        temp.CopyRectByTiles(*copy, grown);
        TFilterContext ctx;
        ctx.m_rect = grown;
        BlurInPlace(ctx, temp, radius);
        // Only rect is kept: the outer ring of the temporary was blurred without its own full
        // neighbourhood.
        blur.CopyRectByTiles(temp, rect);
    }
    GetProfileTimer().Stop(kProbeBlur);
    const CImageTile8& coverage = m_target.m_buffer->m_coverage8;
    // Chosen at compile time, because each MixBlur method accepts only its own tile type.
    if constexpr (std::is_same<TTile, CImageTile8>::value)
        MixBlur8(rect, layer, blur, *copy, coverage);
    else if constexpr (std::is_same<TTile, CImageTile32>::value)
        MixBlur32(rect, layer, blur, *copy, coverage);
    else
        MixBlur64(rect, layer, blur, *copy, coverage);
}

// The template's body is in this source file while its callers are in another, so each type they
// use must be instantiated here. A further layer type needs a line of its own, or linking fails.
template void CBrushEngine::ApplyBlurArea<CImageTile8>(CBrushInfo*, const TRect&, CImageTile8&, const CImageTile8*,
                                                       CImageTile8&);
template void CBrushEngine::ApplyBlurArea<CImageTile32>(CBrushInfo*, const TRect&, CImageTile32&,
                                                        const CImageTile32*, CImageTile32&);
template void CBrushEngine::ApplyBlurArea<CImageTile64>(CBrushInfo*, const TRect&, CImageTile64&,
                                                        const CImageTile64*, CImageTile64&);

void CBrushEngine::MixBlur8(const TRect& rect, CImageTile8& layer, const CImageTile8& blur, const CImageTile8& copy,
                            const CImageTile8& coverage)
{
    for (int32_t y = rect.y; y < rect.GetBottom(); ++y) {
        for (int32_t x = rect.x; x < rect.GetRight(); ++x) {
            // Layer, blur and copy share layer coordinates; coverage is in document coordinates,
            // hence the origin. Where k is 0 the mix returns the working copy's value, so writing
            // every pixel also does the work of a restore.
            const uint32_t k = coverage.GetPixel(x + m_originX, y + m_originY).m_v;
            const uint32_t v = MixByCoverage(blur.GetPixel(x, y).m_v, copy.GetPixel(x, y).m_v, k);
            layer.SetPixel(x, y, TPixel8{static_cast<uint8_t>(v)});
        }
    }
}

void CBrushEngine::MixBlur32(const TRect& rect, CImageTile32& layer, const CImageTile32& blur,
                             const CImageTile32& copy, const CImageTile8& coverage)
{
    for (int32_t y = rect.y; y < rect.GetBottom(); ++y) {
        for (int32_t x = rect.x; x < rect.GetRight(); ++x) {
            const uint32_t k = coverage.GetPixel(x + m_originX, y + m_originY).m_v;
            const uint32_t o = copy.GetPixel(x, y).m_v;
            const uint32_t b = blur.GetPixel(x, y).m_v;
            // A fully transparent original has no meaningful colour, so the blurred colour is
            // taken unmixed. With o 0 and b 0x40FF0000 at k 128 the result is 0x20FF0000; mixing
            // would have darkened the red to 0x80.
            uint32_t colour = b & 0x00FFFFFFu;
            if ((o >> 24) != 0) {
                colour = (MixByCoverage(Channel(b, 16), Channel(o, 16), k) << 16) |
                         (MixByCoverage(Channel(b, 8), Channel(o, 8), k) << 8) |
                         MixByCoverage(Channel(b, 0), Channel(o, 0), k);
            }
            // With protect-alpha the original alpha stays and only the colour is blurred.
            const uint32_t alpha = m_protectAlpha != 0 ? (o >> 24) : MixByCoverage(b >> 24, o >> 24, k);
            layer.SetPixel(x, y, TPixel32{(alpha << 24) | colour});
        }
    }
}

void CBrushEngine::MixBlur64(const TRect& rect, CImageTile64& layer, const CImageTile64& blur,
                             const CImageTile64& copy, const CImageTile8& coverage)
{
    for (int32_t y = rect.y; y < rect.GetBottom(); ++y) {
        for (int32_t x = rect.x; x < rect.GetRight(); ++x) {
            const uint32_t k = coverage.GetPixel(x + m_originX, y + m_originY).m_v;
            const TPixel64 o = copy.GetPixel(x, y);
            const TPixel64 b = blur.GetPixel(x, y);
            // Starting from the blurred pixel keeps its colour where the original is transparent,
            // as in MixBlur32.
            TPixel64 result = b;
            if (o.m_a != 0) {
                // Coverage stays 8-bit while the channels are 16-bit. The largest sum, 65535 x 255
                // + 1, still fits the 32-bit arithmetic of MixByCoverage.
                result.m_b = static_cast<uint16_t>(MixByCoverage(b.m_b, o.m_b, k));
                result.m_g = static_cast<uint16_t>(MixByCoverage(b.m_g, o.m_g, k));
                result.m_r = static_cast<uint16_t>(MixByCoverage(b.m_r, o.m_r, k));
            }
            result.m_a = m_protectAlpha != 0 ? o.m_a : static_cast<uint16_t>(MixByCoverage(b.m_a, o.m_a, k));
            layer.SetPixel(x, y, result);
        }
    }
}

void ApplyCopyStamp32(CImageTile32& layer, const CImageTile32& copy, const TRect& rect, const CImageTile8& coverage,
                      int32_t dx, int32_t dy, int32_t originX, int32_t originY)
{
    for (int32_t y = rect.y; y < rect.GetBottom(); ++y) {
        for (int32_t x = rect.x; x < rect.GetRight(); ++x) {
            const uint32_t k = coverage.GetPixel(x + originX, y + originY).m_v;
            // With dx 20 the layer pixel at x 5 receives the copy's pixel at x 25. Reading the
            // working copy and not the layer keeps freshly stamped pixels from being stamped again
            // within the stroke. Coverage acts as the opacity.
            if (k != 0)
                layer.BlendPixel(x, y, copy.GetPixel(x + dx, y + dy), k);
        }
    }
}

void CBrushEngine::ApplyLiquifyArea(CBrushInfo*, const TRect& rect)
{
    // Works through the document and not through m_target's layer images, so it needs neither a
    // bound layer nor a stroke buffer. Without a document or a current layer nothing happens.
    CMangaDoc* doc = m_target.m_doc;
    if (doc == nullptr)
        return;
    const CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    if (layer == nullptr)
        return;
    // The rectangle is moved by the current layer's own offset, not by m_originX and m_originY.
    doc->ApplyLiquify(doc->GetBrushEnv(), TRect(rect, layer->GetOfsX(), layer->GetOfsY()), true, false);
}

// For each covered pixel, picks a pattern colour p, optionally turns it into a black tone, then
// erases or blends with the coverage as strength. It expects RunAreaPlan to have restored the
// rectangle, since uncovered pixels are skipped.
void CBrushEngine::ApplyPattern32(CBrushInfo* brush, TStrokeColor* color, const TRect& rect)
{
    CImageTile32* layer = m_target.m_layer32;
    if (layer == nullptr || m_target.m_buffer == nullptr)
        return;
    const CImageTile8& coverage = m_target.m_buffer->m_coverage8;
    const TTipImage* entry = GetPatternEntry(*brush);
    const bool applyFore = brush->m_params.m_value[0] == 1;
    const bool makeTone = brush->m_params.m_value[1] == 1;
    for (int32_t y = rect.y; y < rect.GetBottom(); ++y) {
        for (int32_t x = rect.x; x < rect.GetRight(); ++x) {
            const uint32_t k = coverage.GetPixel(x + m_originX, y + m_originY).m_v;
            if (k == 0)
                continue;
            // Opaque black is the fallback ink: the 8-bit and 1-bit patterns supply only an alpha.
            uint32_t p = applyFore ? color->m_fore : 0xFF000000u;
            auto setAlpha = [&p](uint32_t a) { p = (p & 0x00FFFFFFu) | (a << 24); };
            if (entry != nullptr) {
                // The wrap uses layer coordinates, so the pattern stays fixed to the layer and
                // joins up between rectangles. With the fore colour applied, only the entry's ink
                // image shapes the alpha; without one, p stays the plain fore colour.
                if (!applyFore)
                    p = entry->m_color.GetPixelWrap(x, y).m_v;
                else if (HasSize(&entry->m_ink))
                    setAlpha(entry->m_ink.GetPixelWrap(x, y).m_v);
            } else {
                // The three tests are not exclusive: when several patterns are set, a later one
                // overwrites the alpha left by an earlier one.
                if (HasSize(m_pattern32)) {
                    const uint32_t o = m_pattern32->GetPixelWrap(x, y).m_v;
                    if (!applyFore)
                        p = o;
                    else
                        setAlpha(255 - GetChannelMean(TPixel32{OverWhite(o)}));
                }
                if (HasSize(m_pattern8))
                    setAlpha(m_pattern8->GetPixelWrap(x, y).m_v);
                if (HasSize(m_pattern1))
                    setAlpha(m_pattern1->GetPixelWrap(x, y).m_v != 0 ? 255 : 0);
            }
            if (makeTone) {
                // Tone is black whose alpha is darkness times alpha over 255. Opaque black gives t
                // 65026 and alpha 255; white gives t 1 and alpha 0, so it vanishes.
                const uint32_t t = (255 - GetLuminance(TPixel32{p})) * (p >> 24) + 1;
                p = ((t + (t >> 8)) >> 8) << 24;
            }
            if (m_eraseMode != 0) {
                // The pattern's alpha weakens the erasing. Coverage 128 with alpha 255 gives d
                // 128, which takes a layer alpha of 200 down to 72; the colour bits stay.
                const uint32_t d = k * (p >> 24) / 255;
                if (d == 0 || x < 0 || y < 0 || x >= layer->m_width || y >= layer->m_height)
                    continue;
                const uint32_t l = layer->GetPixel(x, y).m_v;
                // The values are unsigned, so the comparison is needed to stop at 0 instead of
                // wrapping round.
                const uint32_t a = (l >> 24) > d ? (l >> 24) - d : 0;
                layer->SetPixel(x, y, TPixel32{(l & 0x00FFFFFFu) | (a << 24)});
            } else if (m_protectAlpha != 0) {
                layer->BlendPixelOpaque(x, y, TPixel32{p}, k);
            } else {
                layer->BlendPixel(x, y, TPixel32{p}, k);
            }
        }
    }
}

// Same course as ApplyPattern32, but the pattern is reduced to an ink value v and the stroke's
// colours are not used.
void CBrushEngine::ApplyPattern8(CBrushInfo* brush, const TRect& rect)
{
    CImageTile8* layer = m_target.m_layer8;
    if (layer == nullptr || m_target.m_buffer == nullptr)
        return;
    const CImageTile8& coverage = m_target.m_buffer->m_coverage8;
    const TTipImage* entry = GetPatternEntry(*brush);
    const bool makeTone = brush->m_params.m_value[1] == 1;
    for (int32_t y = rect.y; y < rect.GetBottom(); ++y) {
        for (int32_t x = rect.x; x < rect.GetRight(); ++x) {
            uint32_t k = coverage.GetPixel(x + m_originX, y + m_originY).m_v;
            if (k == 0)
                continue;
            uint32_t v = 0;
            bool skip = false;
            if (entry != nullptr) {
                const uint32_t o = entry->m_color.GetPixelWrap(x, y).m_v;
                v = 255 - GetChannelMean(TPixel32{o});
                // A grey layer has no alpha to receive the pattern's, so it is folded into the
                // coverage: 200 with alpha 128 becomes 100.
                if ((o >> 24) < 255)
                    k = k * (o >> 24) / 255;
            } else {
                if (HasSize(m_pattern32)) {
                    const uint32_t o = m_pattern32->GetPixelWrap(x, y).m_v;
                    const uint32_t a = o >> 24;
                    // Once set, skip stays set, even if an 8-bit or 1-bit pattern below supplies a
                    // value.
                    skip = a == 0;
                    v = 255 - GetChannelMean(TPixel32{a == 255 ? o : OverWhite(o)});
                    if (a != 255)
                        k = k * a / 255;
                }
                if (HasSize(m_pattern8))
                    v = m_pattern8->GetPixelWrap(x, y).m_v;
                if (HasSize(m_pattern1)) {
                    v = m_pattern1->GetPixelWrap(x, y).m_v != 0 ? 255 : 0;
                    skip = skip || (v == 0 && m_eraseMode != 0);
                }
            }
            if (skip)
                continue;
            if (m_eraseMode != 0) {
                // Erasing takes away ink in proportion to the pattern: v 255 at full coverage
                // removes everything, v 0 nothing.
                const uint32_t d = k * v / 255;
                const uint32_t l = layer->GetPixel(x, y).m_v;
                if (d > 0)
                    layer->SetPixel(x, y, TPixel8{static_cast<uint8_t>(l > d ? l - d : 0)});
                continue;
            }
            if (makeTone) {
                // Multiplies the remaining white of pattern and layer, so tone only adds ink. With
                // v 128 and layer 100, t is 127 x 155 + 1 = 19686, the quotient 77 and the new v
                // 178, which is then blended by coverage.
                const uint32_t t = (255 - v) * (255 - layer->GetPixel(x, y).m_v) + 1;
                v = 255 - ((t + t / 256) >> 8);
            }
            layer->BlendPixelOpaque(x, y, TPixel8{static_cast<uint8_t>(v)}, k);
        }
    }
}

// Settles one bit per pixel and blends nothing. Any coverage above 0 is enough to paint, and the
// stroke's colours play no part.
void CBrushEngine::ApplyPattern1(CBrushInfo* brush, const TRect& rect)
{
    CImageTile1* layer = m_target.m_layer1;
    if (layer == nullptr || m_target.m_buffer == nullptr)
        return;
    const CImageTile8& coverage = m_target.m_buffer->m_coverage8;
    const TTipImage* entry = GetPatternEntry(*brush);
    const bool makeTone = brush->m_params.m_value[1] == 1;
    // A channel sum under 384 means a mean under 128: grey 0x7F sums to 381 and is dark, 0x80 sums
    // to 384 and is not.
    auto isDark = [](uint32_t o) { return Channel(o, 0) + Channel(o, 8) + Channel(o, 16) < 384; };
    for (int32_t y = rect.y; y < rect.GetBottom(); ++y) {
        for (int32_t x = rect.x; x < rect.GetRight(); ++x) {
            const uint32_t k = coverage.GetPixel(x + m_originX, y + m_originY).m_v;
            if (k == 0)
                continue;
            bool b = false;
            bool skip = false;
            if (entry != nullptr) {
                const uint32_t o = entry->m_color.GetPixelWrap(x, y).m_v;
                // A tip pixel less than half opaque leaves the layer's bit alone, in painting as
                // in erasing.
                skip = (o >> 24) < 128;
                b = isDark(o);
            } else {
                if (HasSize(m_pattern32)) {
                    // Transparent pattern pixels carry no bit, whatever their colour.
                    const uint32_t o = m_pattern32->GetPixelWrap(x, y).m_v;
                    skip = (o >> 24) < 128;
                    b = isDark(o);
                }
                if (HasSize(m_pattern8))
                    b = m_pattern8->GetPixelWrap(x, y).m_v >= 128;
                if (HasSize(m_pattern1))
                    b = m_pattern1->GetPixelWrap(x, y).m_v != 0;
            }
            if (skip)
                continue;
            if (m_eraseMode != 0) {
                // Erasing is stricter than painting: it needs a dark pattern pixel and coverage of
                // at least 128.
                if (b && k >= 128)
                    layer->SetPixel(x, y, TPixel1{0});
            } else if (makeTone) {
                // Tone only sets bits, so light pattern pixels keep what lies beneath. The plain
                // branch writes both values, and there a light pixel clears the bit.
                if (b)
                    layer->SetPixel(x, y, TPixel1{1});
            } else {
                layer->SetPixel(x, y, TPixel1{static_cast<uint8_t>(b ? 1 : 0)});
            }
        }
    }
}

} // namespace vask
