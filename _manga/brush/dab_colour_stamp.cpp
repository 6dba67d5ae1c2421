#include "_manga/brush/dab_colour_stamp.h"

#include "_manga/brush/brush_dab.h"
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/dab_image.h"
#include "_manga/brush/dab_image_blit.h"
#include "_manga/brush/dab_mask_texture.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/brush/stroke_color.h"
#include "_manga/core/maths.h"
#include "_manga/core/profiling.h"
#include "_manga/core/rect.h"
#include "_manga/image/blt.h"
#include "_manga/pixel/blend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vask {

namespace {

constexpr int kProbeStamp = 27;
constexpr int kProbeBlit = 33;

// Hue (degrees 0..360), saturation and value of B, G, R scaled to 0..1.
void ToHsv(double r, double g, double b, double& h, double& s, double& v)
{
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double delta = max - min;
    v = max;
    s = max == 0.0 ? 0.0 : delta / max;
    h = 0.0;
    if (delta == 0.0)
        return;
    if (max == r)
        h = 60.0 * ((g - b) / delta);
    else if (max == g)
        h = 60.0 * ((b - r) / delta) + 120.0;
    else
        h = 60.0 * ((r - g) / delta) + 240.0;
    if (h < 0.0)
        h += 360.0;
}

// The channels of hue h (0..360) at saturation s and value v, each 0..255.
void FromHsv(double h, double s, double v, uint32_t& r, uint32_t& g, uint32_t& b)
{
    const auto channel = [](double value) { return static_cast<uint32_t>(TruncToInt32(255.0 * value)); };
    if (s == 0.0) {
        r = g = b = channel(v);
        return;
    }
    int32_t sextant = static_cast<int32_t>(std::floor(h / 60.0));
    double f = h / 60.0 - sextant;
    if (sextant >= 6) {
        sextant = 0;
        f = 0.0;
    }
    const double p = v * (1.0 - s);
    const double q = v * (1.0 - s * f);
    const double t = v * (1.0 - s * (1.0 - f));
    const double rgb[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    r = channel(rgb[sextant][0]);
    g = channel(rgb[sextant][1]);
    b = channel(rgb[sextant][2]);
}

void CountBlit()
{
    GetProfileTimer().Count(kProbeBlit);
}

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the covered-pixel scan reads rows as little-endian words");

// The eight coverage bytes from p as one word, the first lowest.
uint64_t CoverageWord(const TPixel8* p)
{
    uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The covered pixels [first, end) of a row of w < 8 pixels: the row read as
// one word (whole when the image's own buffer, ending at imageEnd, reaches
// eight bytes past its start); false when it has none.
bool GetShortRowCover(const TPixel8* row, int32_t w, const uint8_t* imageEnd, int32_t& first, int32_t& end)
{
    uint64_t word = 0;
    if (imageEnd != nullptr && imageEnd - reinterpret_cast<const uint8_t*>(row) >= 8) {
        word = CoverageWord(row) & ((uint64_t(1) << (8 * w)) - 1);
    } else {
        for (int32_t x = 0; x < w; ++x)
            word |= uint64_t(row[x].m_v) << (8 * x);
    }
    if (word == 0)
        return false;
    first = __builtin_ctzll(word) / 8;
    end = (63 - __builtin_clzll(word)) / 8 + 1;
    return true;
}

// The covered pixels [first, end) of a row of w >= 8 pixels, eight at a
// time from either side, the last word read from the left ending at the
// row's end and that from the right starting at its start; false when it
// has none.
bool GetRowCover(const TPixel8* row, int32_t w, int32_t& first, int32_t& end)
{
    for (int32_t x = 0;; x += 8) {
        const int32_t at = std::min(x, w - 8);
        const uint64_t word = CoverageWord(row + at);
        if (word != 0) {
            first = at + __builtin_ctzll(word) / 8;
            break;
        }
        if (at == w - 8)
            return false;
    }
    for (int32_t x = w - 8;; x -= 8) {
        const int32_t at = std::max(x, 0);
        const uint64_t word = CoverageWord(row + at);
        if (word != 0) {
            end = at + (63 - __builtin_clzll(word)) / 8 + 1;
            return true;
        }
    }
}

// The smallest rectangle of the mask holding all its coverage; empty when
// it has none.
TRect GetCoveredRect(const CImage8& mask)
{
    const int32_t w = mask.m_width;
    // Only an image holding its rows in its own buffer is read past a row.
    const uint8_t* imageEnd = mask.HasDirectPixels() ? mask.m_pixels + mask.GetPixelBytes() : nullptr;
    int32_t left = w;
    int32_t right = 0;
    int32_t top = mask.m_height;
    int32_t bottom = 0;
    for (int32_t y = 0; y < mask.m_height; ++y) {
        const TPixel8* row = mask.RowPtrConst(0, y, w);
        int32_t first = 0;
        int32_t end = 0;
        if (!(w < 8 ? GetShortRowCover(row, w, imageEnd, first, end) : GetRowCover(row, w, first, end)))
            continue;
        left = std::min(left, first);
        right = std::max(right, end);
        top = std::min(top, y);
        bottom = y + 1;
    }
    return top < bottom ? TRect(left, top, right - left, bottom - top) : TRect();
}

// Kinds 4 and 5: the 64-bit work image, at the image position plus the area
// origin. Normal paint leaves the pixels of coverage 0 alone, so only the
// mask's covered rectangle is painted.
void StampInto64(CBrushEngine& engine, const CBrushInfo& brush, const TDab& dab, const TBrushTarget& target,
                 const TDabImage& image, uint32_t colour)
{
    if (target.m_buffer == nullptr)
        return;
    TPaintContext64 ctx;
    ctx.m_op = PAINT_NORMAL;
    ctx.m_color = ToPixel64(TPixel32{colour});
    ctx.m_opacity = static_cast<uint16_t>(TruncToInt32(std::min(std::max(dab.m_opacity, 0.0), 1.0) * 65535));
    SetContextTexture(ctx, brush, dab.m_tip, engine);
    CImageTile64& work = target.m_buffer->m_color64[0];
    const int32_t x = image.m_leftInt + engine.GetAreaOriginX();
    const int32_t y = image.m_topInt + engine.GetAreaOriginY();
    if (image.m_mask) {
        const TRect covered = GetCoveredRect(*image.m_mask);
        if (!covered.IsEmpty())
            BltImageToTilesParallel(ctx, work, x + covered.x, y + covered.y, *image.m_mask, covered.x, covered.y,
                                    covered.w, covered.h);
        CountBlit();
    }
    if (image.m_color) {
        BltImageToTilesParallel(ctx, work, x, y, *image.m_color, 0, 0, image.m_color->m_width,
                                image.m_color->m_height);
        CountBlit();
    }
}

uint8_t GetOpacity8(const TDab& dab)
{
    return static_cast<uint8_t>(TruncToInt32(std::min(std::max(dab.m_opacity, 0.0), 1.0) * 255));
}

// Kind 2: the 8-bit layer image, in the ink of the colour.
void StampInto8(CBrushEngine& engine, const CBrushInfo& brush, const TDab& dab, const TBrushTarget& target,
                const TDabImage& image, uint32_t colour)
{
    if (target.m_layer8 == nullptr)
        return;
    TPaintContext8 ctx;
    ctx.m_op = engine.IsEraseMode() ? PAINT_PROTECT_SUB : PAINT_PROTECT_NORMAL;
    ctx.m_color = TPixel8{static_cast<uint8_t>(255 - GetLuminance(TPixel32{colour}))};
    ctx.m_opacity = GetOpacity8(dab);
    SetContextTexture(ctx, brush, dab.m_tip, engine);
    if (image.m_mask) {
        BltImageToTilesParallel(ctx, *target.m_layer8, image.m_leftInt, image.m_topInt, *image.m_mask, 0, 0,
                                image.m_mask->m_width, image.m_mask->m_height);
        CountBlit();
    }
    if (image.m_color) {
        BltImageToTilesParallel(ctx, *target.m_layer8, image.m_leftInt, image.m_topInt, *image.m_color, 0, 0,
                                image.m_color->m_width, image.m_color->m_height);
        CountBlit();
    }
}

// Kind 1: the 1-bit layer image; light colours clear bits.
void StampInto1(CBrushEngine& engine, const TDab& dab, const TBrushTarget& target, const TDabImage& image,
                uint32_t colour)
{
    if (target.m_layer1 == nullptr)
        return;
    TPaintContext1 ctx;
    ctx.m_opacity = GetOpacity8(dab);
    if (image.m_mask) {
        const bool light = GetLuminance(TPixel32{colour}) >= 128;
        ctx.m_op = engine.IsEraseMode() || light ? PAINT_PROTECT_SUB : PAINT_OR;
        BltImageToTiles(ctx, *target.m_layer1, image.m_leftInt, image.m_topInt, *image.m_mask, 0, 0,
                        image.m_mask->m_width, image.m_mask->m_height);
        CountBlit();
    }
    if (image.m_color) {
        ctx.m_op = engine.IsEraseMode() ? PAINT_PROTECT_SUB : PAINT_PROTECT_NORMAL;
        BltImageToTiles(ctx, *target.m_layer1, image.m_leftInt, image.m_topInt, *image.m_color, 0, 0,
                        image.m_color->m_width, image.m_color->m_height);
        CountBlit();
    }
}

} // namespace

void ClipDabImageByMask(const TBrushTarget& target, TDabImage& image)
{
    if (target.m_mask == nullptr)
        return;
    const int32_t docX = -image.m_offsetX;
    const int32_t docY = -image.m_offsetY;
    if (image.m_mask) {
        TPaintContext8 ctx;
        ctx.m_op = PAINT_CLEAR_OUTSIDE;
        Blt(ctx, *image.m_mask, 0, 0, *target.m_mask, docX, docY, image.m_mask->m_width, image.m_mask->m_height);
    }
    if (image.m_color) {
        TPaintContext32 ctx;
        ctx.m_op = PAINT_ERASE_OUTSIDE;
        Blt(ctx, *image.m_color, 0, 0, *target.m_mask, docX, docY, image.m_color->m_width, image.m_color->m_height);
    }
}

void StampDabImageColor(CBrushEngine& engine, const TDab& dab, const TBrushTarget& target, const TDabImage& image,
                        double colourJitter, double hueJitter)
{
    const CBrushInfo* brush = dab.m_stroke != nullptr ? dab.m_stroke->GetBrush() : nullptr;
    if (brush == nullptr || dab.m_color == nullptr)
        return;
    uint32_t colour = dab.m_color->m_fore;
    JitterColorTowardsBack(colour, dab.m_color->m_back, colourJitter);
    GetProfileTimer().Start(kProbeStamp);
    switch (engine.GetTargetKind()) {
    case kTarget32:
    case kTarget64:
        JitterHue(colour, hueJitter);
        StampInto64(engine, *brush, dab, target, image, colour);
        break;
    case kTarget8:
        StampInto8(engine, *brush, dab, target, image, colour);
        break;
    case kTarget1:
        StampInto1(engine, dab, target, image, colour);
        break;
    default:
        break;
    }
    GetProfileTimer().Stop(kProbeStamp);
}

void JitterColorTowardsBack(uint32_t& colour, uint32_t back, double percent)
{
    if (percent > 0.0)
        BlendNormalProtect32(colour, back, static_cast<uint32_t>(TruncToInt32(RandUnit() * percent * 255 / 100)));
}

void JitterHue(uint32_t& colour, double percent)
{
    if (!(percent > 0.0))
        return;
    double h = 0.0;
    double s = 0.0;
    double v = 0.0;
    ToHsv(((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, (colour & 0xFF) / 255.0, h, s, v);
    const int32_t k = TruncToInt32(percent * 360);
    double turned = TruncToInt32(RandUnit() * (k / 100)) - k / 200 + h;
    if (turned > 360.0)
        turned -= 360.0;
    else if (turned < 0.0)
        turned += 360.0;
    uint32_t r = 0;
    uint32_t g = 0;
    uint32_t b = 0;
    FromHsv(turned, s, v, r, g, b);
    colour = (colour & 0xFF000000u) | r << 16 | g << 8 | b;
}

} // namespace vask
