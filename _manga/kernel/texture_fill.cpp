/*
 * Fills the selected part of up to three layers, 32-bit, 8-bit and 1-bit, with a repeating or
 * single texture that may be moved, scaled and turned. A fill computes one linear mapping from
 * layer to texture, takes the destination tiles for writing, and builds one work item per tile
 * cell. Workers then walk the items in parallel, turning each selected pixel into a texel and
 * handing it to a painter that writes every destination present. The items share the texture,
 * mask, dither and parameters by pointer, so these must stay alive and unchanged until the run has
 * ended.
 */
#include "_manga/kernel/texture_fill.h"

#include "_manga/core/maths.h"
#include "_manga/core/parallel.h"
#include "_manga/image/colour_conversion.h"
#include "_manga/kernel/mono_dither.h"
#include "_manga/pixel/pixel_math.h"
#include "_manga/resample/sampler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace vask {

namespace {

constexpr int32_t kTileSize = CImageTile8::kTileSize;
// Steps and origins are held where the sums of a tile walk stay within 64 bits.
constexpr int64_t kMaxStep = int64_t(1) << 30;
// A step of 2^30 times a tile coordinate below 2^31 stays below 2^61, so two such products plus an
// origin of 2^47 remain well under 2^63.
constexpr int64_t kMaxOrigin = int64_t(1) << 47;
// The most texels recoloured in advance.
constexpr int64_t kMaxRecolorPixels = 65535;

// trunc(v) held at -limit .. limit; NaN gives 0.
int64_t TruncHeld(double v, int64_t limit)
{
    // NaN has to be caught first: clamp would hand it through, and converting it to an integer is
    // undefined.
    if (std::isnan(v))
        return 0;
    return static_cast<int64_t>(std::clamp(v, -static_cast<double>(limit), static_cast<double>(limit)));
}

int64_t FloorMod(int64_t a, int64_t b)
{
    // The % operator takes the sign of a, so -1 % 8 is -1; adding b turns it into 7, the texel
    // left of the seam. b must be above 0.
    const int64_t r = a % b;
    return r < 0 ? r + b : r;
}

// A 16.16 position for the samplers: reduced by one texture period when the
// texture repeats, held at the int32 range.
int32_t SamplerPosition(int64_t p, int32_t size, bool wrap)
{
    // For a texture 64 wide, position -65536, one texel before the start, becomes 63 * 65536.
    if (wrap)
        p = FloorMod(p, int64_t(size) << 16);
    // Clamping keeps a far position far outside, where a plain cast could wrap it back onto the
    // texture.
    return static_cast<int32_t>(
        std::clamp<int64_t>(p, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

uint32_t ScaleBy(uint32_t t, uint32_t factor)
{
    // Full strength returns t as it is and spares the division; factor is expected in 0..255.
    return factor == 255 ? t : Div255(t * factor);
}

uint32_t Binarized(uint32_t v)
{
    return v >= 128 ? 255 : 0;
}

TPixel32 ShiftTexelHue(TPixel32 p, double shift)
{
    float h, l, s;
    RgbToHls8(p.m_v, h, l, s);
    uint32_t v = p.m_v;
    HlsToRgb8(static_cast<float>(h + shift), l, s, v);
    return TPixel32{v};
}

// The texel at a 16.16 position without interpolation: the texture repeats
// with m_tile, else a position outside it gives false.
template <class TTexture>
bool NearestTexel(const TTextureTile& item, const TTexture& texture, int64_t tx, int64_t ty,
                  typename TTexture::TPixel& out)
{
    // The shift rounds down for negative positions as well: half a texel before the origin,
    // -32768, gives -1 rather than 0, so texel 0 is not drawn double width.
    int64_t u = item.m_texOfsX + (tx >> 16);
    int64_t v = item.m_texOfsY + (ty >> 16);
    if (item.m_param->m_tile) {
        u = FloorMod(u, item.m_texW);
        v = FloorMod(v, item.m_texH);
    } else if (u < 0 || v < 0 || u >= item.m_texW || v >= item.m_texH) {
        return false;
    }
    out = texture.GetPixel(static_cast<int32_t>(u), static_cast<int32_t>(v));
    return true;
}

// The texel of a 32-bit or 8-bit texture: bilinear when turned, else the nearest.
template <class TTexture>
bool SampleTexel(const TTextureTile& item, const TTexture& texture, int64_t tx, int64_t ty,
                 typename TTexture::TPixel& out)
{
    const TTextureParam& param = *item.m_param;
    if (!param.m_rotated)
        return NearestTexel(item, texture, tx, ty, out);
    // The offset is multiplied, not shifted, because it can be negative, and in 64 bits so that it
    // cannot overflow. Unlike the nearest path, this one reports a texel for every position and
    // leaves those outside a single texture to SampleBilinear.
    const int32_t x = SamplerPosition(tx + int64_t(item.m_texOfsX) * 65536, item.m_texW, param.m_tile);
    const int32_t y = SamplerPosition(ty + int64_t(item.m_texOfsY) * 65536, item.m_texH, param.m_tile);
    if (param.m_tile)
        SampleBilinearWrap(texture, x, y, &out);
    else
        SampleBilinear(texture, x, y, &out);
    return true;
}

// Walks the 128 x 128 pixels of the item's tile: skips pixels outside the
// selection, fetches the texel with texel(tx, ty, value) and hands it to
// paint(x, y within the tile, X, Y in the layer, selection value, value).
template <class TValue, class TTexel, class TPaint>
void WalkTile(const TTextureTile& item, TTexel texel, TPaint paint)
{
    const TTextureParam& param = *item.m_param;
    // The start is computed from the tile's own layer position and not carried over from a
    // neighbour, so tiles can run in any order and still meet without a seam. The Col steps are
    // added per pixel to the right, the Row steps per line down.
    int64_t rowX = item.m_originX + item.m_tileX * item.m_stepXCol + item.m_tileY * item.m_stepXRow;
    int64_t rowY = item.m_originY + item.m_tileX * item.m_stepYCol + item.m_tileY * item.m_stepYRow;
    for (int32_t y = 0; y < kTileSize; ++y, rowX += item.m_stepXRow, rowY += item.m_stepYRow) {
        int64_t tx = rowX;
        int64_t ty = rowY;
        const int32_t layerY = item.m_tileY + y;
        // The texture position advances in the loop header, so a continue for an unselected pixel
        // still keeps it in step with x.
        for (int32_t x = 0; x < kTileSize; ++x, tx += item.m_stepXCol, ty += item.m_stepYCol) {
            const int32_t layerX = item.m_tileX + x;
            uint32_t t = 255;
            if (item.m_mask != nullptr) {
                // The mask has its own origin, offset from the layer's. A pixel that falls outside
                // the mask counts as unselected, while having no mask at all selects everything at
                // 255.
                const int64_t mx = int64_t(layerX) + param.m_ofsX;
                const int64_t my = int64_t(layerY) + param.m_ofsY;
                if (mx < 0 || my < 0 || mx >= item.m_mask->m_width || my >= item.m_mask->m_height)
                    continue;
                t = item.m_mask->GetPixel(static_cast<int32_t>(mx), static_cast<int32_t>(my)).m_v;
                if (t == 0)
                    continue;
            }
            TValue value;
            if (texel(tx, ty, value))
                paint(x, y, layerX, layerY, t, value);
        }
    }
}

void BlendColour(const TTextureTile& item, int32_t x, int32_t y, TPixel32 p, uint32_t t)
{
    if (item.m_param->m_protectAlpha)
        item.m_dst32->BlendPixelOpaque(x, y, p, t);
    else
        item.m_dst32->BlendPixel(x, y, p, t);
}

// Ink of coverage h (255 for a set bit of a 1-bit texture) at selection value t.
void PaintInk(const TTextureTile& item, int32_t x, int32_t y, int32_t layerX, int32_t layerY, uint32_t t, uint32_t h)
{
    const TTextureParam& param = *item.m_param;
    // Selection value, opacity and texel coverage multiply together: 255, 128 and 255 give 128.
    const uint32_t opaque = ScaleBy(t, param.m_opacity);
    const uint32_t covered = ScaleBy(opaque, h);
    if (item.m_dst32 != nullptr)
        BlendColour(item, x, y, TPixel32{0xFF000000u}, covered);
    // In the 8-bit layer 255 is full ink. With binarize the coverage itself becomes 0 or 255, so
    // no partial ink is blended in.
    if (item.m_dst8 != nullptr)
        item.m_dst8->BlendPixelOpaque(x, y, TPixel8{255}, param.m_binarize ? Binarized(covered) : covered);
    // Only sets pixels: where the dither test fails, the old pixel stays. The test uses layer
    // coordinates, not tile ones, so the dither pattern runs on across tile borders.
    if (item.m_dst1 != nullptr && item.m_dither->Test(layerX, layerY, static_cast<int32_t>(covered)) != 0)
        item.m_dst1->SetPixel(x, y, TPixel1{1});
}

void PaintColourTexel(const TTextureTile& item, int32_t x, int32_t y, int32_t layerX, int32_t layerY, uint32_t t,
                      TPixel32 p)
{
    const TTextureParam& param = *item.m_param;
    uint32_t a = p.m_v >> 24;
    if (a == 0)
        return;
    // Turns darkness into opacity and the colour into black. An opaque texel of luminance 155
    // becomes black with alpha 100, and a white one vanishes.
    if (param.m_darknessToAlpha) {
        a = Div255((255 - GetLuminance(p)) * a);
        p.m_v = a << 24;
    }
    if (item.m_hueShiftPerPixel)
        p = ShiftTexelHue(p, param.m_hueShift);
    // The texel's own alpha is still in p, so only selection and opacity are passed. The 8-bit and
    // 1-bit layers get no alpha with their value, which is why covered includes a.
    if (item.m_dst32 != nullptr)
        BlendColour(item, x, y, p, ScaleBy(t, param.m_opacity));
    const uint32_t ink = 255 - GetLuminance(p);
    const uint32_t covered = ScaleBy(ScaleBy(t, a), param.m_opacity);
    if (item.m_dst8 != nullptr) {
        // Value and coverage are thresholded separately, so a light texel with enough coverage
        // paints 0 over existing ink.
        const bool binarize = param.m_binarize;
        item.m_dst8->BlendPixelOpaque(x, y, TPixel8{static_cast<uint8_t>(binarize ? Binarized(ink) : ink)},
                                      binarize ? Binarized(covered) : covered);
    }
    // Unlike PaintInk, this writes 0 as well as 1, so light texels erase. Coverage below half
    // leaves the pixel alone, and the dither decides on the ink value only.
    if (item.m_dst1 != nullptr && covered >= 128)
        item.m_dst1->SetPixel(x, y, TPixel1{static_cast<uint8_t>(item.m_dither->Test(layerX, layerY, ink) != 0)});
}

const TTextureTile& ItemOf(void* param)
{
    int index, count, id;
    return *static_cast<const TTextureTile*>(static_cast<TParallelFuncParam*>(param)->Get(index, count, id));
}

void RunItems(TParallelWorkFunc worker, const std::vector<TTextureTile>& items, TProgressFunc progress)
{
    TParallelFunc job(worker, progress);
    ParallelForEach(job, items);
}

// Takes the destination's tile (col, row) for writing; false when the image
// is given but the tile is outside its grid or cannot be created.
template <class TTiled>
bool TakeTile(TTiled* image, int32_t col, int32_t row, typename TTiled::TImageType*& tile)
{
    // A missing layer counts as success with a null tile, which is what the painters test before
    // writing.
    tile = nullptr;
    if (image == nullptr)
        return true;
    tile = image->GetTileForWrite(col, row);
    return tile != nullptr;
}

// Builds one work item per tile cell of the area and runs them.
template <class TTexture>
void FillTextureOf(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const TRect& area,
                   const CImageTile8* mask, const TTexture& texture, const TTextureParam& param,
                   const CMonoDither& dither, bool hueShiftPerPixel,
                   void (*run)(const std::vector<TTextureTile>&, TProgressFunc))
{
    // The negated comparison also rejects NaN, along with zero and negative scales; the mapping
    // divides by the scale.
    if (!(param.m_scale > 0) || !std::isfinite(param.m_scale))
        return;
    TTextureTile base{};
    // At least 1, because FloorMod divides by these sizes.
    base.m_texW = std::max(texture.m_width, 1);
    base.m_texH = std::max(texture.m_height, 1);
    CalcTextureMapping(param, base.m_texW, base.m_texH, base.m_texOfsX, base.m_texOfsY, base.m_originX,
                       base.m_originY, base.m_stepXCol, base.m_stepYCol, base.m_stepXRow, base.m_stepYRow);
    base.m_mask = mask;
    base.m_dither = &dither;
    base.m_param = &param;
    base.m_hueShiftPerPixel = hueShiftPerPixel;
    // Only the pointer of the texture's own type is set, so the run function passed in must belong
    // to that same type.
    if constexpr (std::is_same<TTexture, CImageTile32>::value)
        base.m_texture32 = &texture;
    else if constexpr (std::is_same<TTexture, CImageTile8>::value)
        base.m_texture8 = &texture;
    else
        base.m_texture1 = &texture;
    // The area only picks tiles. WalkTile covers each picked tile whole, so limiting the fill to a
    // shape inside them is the mask's job.
    TRect cells = area;
    cells.ToCells(kTileSize);
    std::vector<TTextureTile> items;
    for (int32_t row = cells.y; row < cells.y + cells.h; ++row) {
        for (int32_t col = cells.x; col < cells.x + cells.w; ++col) {
            TTextureTile item = base;
            // Tiles are taken here, before the parallel run, so workers do not touch the tile grid
            // and each writes to tiles of its own. If one layer's tile cannot be had, the cell is
            // skipped for all layers.
            if (!TakeTile(dst32, col, row, item.m_dst32) || !TakeTile(dst8, col, row, item.m_dst8) ||
                !TakeTile(dst1, col, row, item.m_dst1))
                continue;
            item.m_tileX = col * kTileSize;
            item.m_tileY = row * kTileSize;
            items.push_back(item);
        }
    }
    run(items, param.m_progress);
}

} // namespace

// The angle and m_rotated are independent: the mapping always uses the angle, while m_rotated only
// switches SampleTexel to bilinear sampling. A caller that turns the texture sets both.
TTextureParam::TTextureParam()
    : m_opacity(255), m_hueShift(0), m_zoom(1.0), m_ofsX(0), m_ofsY(0), m_texOfsX(0), m_texOfsY(0), m_scale(1.0),
      m_angle(0), m_rotated(false), m_tile(true), m_pivotX(0), m_pivotY(0), m_protectAlpha(false),
      m_binarize(false), m_darknessToAlpha(false), m_progress(nullptr)
{
}

void CalcTextureMapping(const TTextureParam& param, double texW, double texH, int32_t& texOfsX, int32_t& texOfsY,
                        int64_t& originX, int64_t& originY, int64_t& stepXCol, int64_t& stepYCol,
                        int64_t& stepXRow, int64_t& stepYRow)
{
    // The mapping runs from layer to texture, so it undoes the placement: it turns by the negative
    // angle and divides by the scale.
    const double c = std::cos(-param.m_angle);
    const double s = std::sin(-param.m_angle);
    const double r = 1 / param.m_scale;
    const double z = param.m_zoom;
    double px = param.m_pivotX * c - s * param.m_pivotY;
    double py = s * param.m_pivotX + c * param.m_pivotY;
    // Only a zoom below 1 shrinks the pivot, whereas the texture offset further down is multiplied
    // by any zoom.
    if (z < 1) {
        px *= z;
        py *= z;
    }
    // Puts the texture's centre on the pivot. For a 64 wide texture at scale 2 with no angle and
    // pivot x 100, the origin is 32 - 50 = -18 texels; at half a texel per pixel, layer x 100 then
    // reaches texel 32.
    originX = TruncHeld((texW * 0.5 - std::trunc(px * r)) * 65536, kMaxOrigin);
    originY = TruncHeld((texH * 0.5 - std::trunc(py * r)) * 65536, kMaxOrigin);
    texOfsX = TruncToInt32(z * (c * param.m_texOfsX - s * param.m_texOfsY));
    texOfsY = TruncToInt32(z * (s * param.m_texOfsX + c * param.m_texOfsY));
    // The steps form a rotation matrix over the scale. At scale 2 without an angle they are 32768,
    // 0, 0 and 32768, half a texel per pixel along each axis.
    stepXCol = TruncHeld(c * r * 65536, kMaxStep);
    stepYCol = TruncHeld(s * r * 65536, kMaxStep);
    stepXRow = TruncHeld(-s * r * 65536, kMaxStep);
    stepYRow = TruncHeld(c * r * 65536, kMaxStep);
}

bool IsTextureTooLargeToRecolor(int32_t w, int32_t h, const TTextureParam& param)
{
    // The product is taken in 64 bits. 255 x 257 is 65535 and still fits, while 256 x 256 is one
    // too many.
    return param.m_hueShift != 0 && int64_t(w) * h > kMaxRecolorPixels;
}

bool RecolorTexture(CImageTile32& dst, const CImageTile32& texture, const TTextureParam& param)
{
    // Refused before dst is touched. False, here or from a failed Resize, tells FillTexture32 to
    // shift the hue pixel by pixel instead.
    if (int64_t(texture.m_width) * texture.m_height > kMaxRecolorPixels)
        return false;
    if (!dst.Resize(texture.m_width, texture.m_height))
        return false;
    for (int32_t y = 0; y < texture.m_height; ++y)
        for (int32_t x = 0; x < texture.m_width; ++x)
            dst.SetPixel(x, y, ShiftTexelHue(texture.GetPixel(x, y), param.m_hueShift));
    return true;
}

bool RecolorTextureIfShifted(CImageTile32& dst, const CImageTile32& texture, const TTextureParam& param)
{
    return param.m_hueShift != 0 && RecolorTexture(dst, texture, param);
}

void FillTextureTile32(void* param)
{
    const TTextureTile& item = ItemOf(param);
    const CImageTile32& texture = *item.m_texture32;
    WalkTile<TPixel32>(
        item, [&](int64_t tx, int64_t ty, TPixel32& p) { return SampleTexel(item, texture, tx, ty, p); },
        [&](int32_t x, int32_t y, int32_t layerX, int32_t layerY, uint32_t t, TPixel32 p) {
            PaintColourTexel(item, x, y, layerX, layerY, t, p);
        });
}

void FillTextureTile8(void* param)
{
    const TTextureTile& item = ItemOf(param);
    const CImageTile8& texture = *item.m_texture8;
    WalkTile<TPixel8>(
        item, [&](int64_t tx, int64_t ty, TPixel8& h) { return SampleTexel(item, texture, tx, ty, h); },
        [&](int32_t x, int32_t y, int32_t layerX, int32_t layerY, uint32_t t, TPixel8 h) {
            // The texel value is ink coverage, so 0 leaves the layers as they are.
            if (h.m_v != 0)
                PaintInk(item, x, y, layerX, layerY, t, h.m_v);
        });
}

void FillTextureTile1(void* param)
{
    const TTextureTile& item = ItemOf(param);
    const CImageTile1& texture = *item.m_texture1;
    // A 1-bit texel cannot be interpolated, so the nearest one is used even when the texture is
    // turned, and a set bit counts as full coverage.
    WalkTile<TPixel1>(
        item, [&](int64_t tx, int64_t ty, TPixel1& b) { return NearestTexel(item, texture, tx, ty, b); },
        [&](int32_t x, int32_t y, int32_t layerX, int32_t layerY, uint32_t t, TPixel1 b) {
            if (b.m_v != 0)
                PaintInk(item, x, y, layerX, layerY, t, 255);
        });
}

void RunFillTexture32(const std::vector<TTextureTile>& items, TProgressFunc progress)
{
    RunItems(FillTextureTile32, items, progress);
}

void RunFillTexture8(const std::vector<TTextureTile>& items, TProgressFunc progress)
{
    RunItems(FillTextureTile8, items, progress);
}

void RunFillTexture1(const std::vector<TTextureTile>& items, TProgressFunc progress)
{
    RunItems(FillTextureTile1, items, progress);
}

void FillTexture32(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const TRect& area,
                   const CImageTile8* mask, const CImageTile32& texture, const TTextureParam& param,
                   const CMonoDither& dither)
{
    // Lives until the fill returns, since the work items point at it when the copy succeeds.
    CImageTile32 recoloured(0, 0);
    const bool copied = RecolorTextureIfShifted(recoloured, texture, param);
    // The hue is shifted exactly once, either in the copy or per pixel after sampling. With the
    // copy, bilinear sampling mixes colours that are already shifted.
    FillTextureOf(dst32, dst8, dst1, area, mask, copied ? recoloured : texture, param, dither,
                  param.m_hueShift != 0 && !copied, RunFillTexture32);
}

void FillTexture8(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const TRect& area,
                  const CImageTile8* mask, const CImageTile8& texture, const TTextureParam& param,
                  const CMonoDither& dither)
{
    // The texels carry coverage and no colour, so a hue shift has nothing to act on and is passed
    // as false.
    FillTextureOf(dst32, dst8, dst1, area, mask, texture, param, dither, false, RunFillTexture8);
}

void FillTexture1(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const TRect& area,
                  const CImageTile8* mask, const CImageTile1& texture, const TTextureParam& param,
                  const CMonoDither& dither)
{
    FillTextureOf(dst32, dst8, dst1, area, mask, texture, param, dither, false, RunFillTexture1);
}

} // namespace vask
