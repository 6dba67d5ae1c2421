// The roller brush: a strip of the brush's tip images unrolled along the
// stroke. Each dab maps the slice of the strip rolled since the previous dab
// onto the band between the last two dab centres, so the images follow the
// stroke's direction and keep their aspect ratio.
#include "_manga/brush/roller_renderer.h"

#include "_manga/brush/brush_dab.h"
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_images.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/dab_render_params.h"
#include "_manga/brush/dab_renderer.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/brush/stroke_color.h"
#include "_manga/core/maths.h"
#include "_manga/pixel/colour_model.h"
#include "_manga/resample/transform_polygon.h"

#include <algorithm>
#include <vector>

namespace vask {

namespace {

// A full hue circle in tenths of a degree.
constexpr int32_t kHueTurn = 3600;

// Positions in the brush's m_params.m_value, so the numbers must stay in step with the order of
// that array.
enum TRollerParam : int32_t {
    kRollerForeColor = 0,
    kRollerHue = 1,
    kRollerHueJitter = 2,
    kRollerSinglePass = 3,
    kRollerRepeat = 4,
    kRollerRandom = 5,
};

int32_t RollerParam(const CBrushInfo& brush, TRollerParam index)
{
    return brush.m_params.m_value[index];
}

// Blends from fore at grey 0 to back at grey 255. The added 1 and the two shifts divide by 255
// without a division: fore 0, back 255, grey 128 gives t = 32641, then (32641 + 127) >> 8 = 128.
uint32_t MixRollerChannel(uint32_t fore, uint32_t back, uint32_t grey)
{
    const uint32_t t = fore * (255 - grey) + back * grey + 1;
    return (t + (t >> 8)) >> 8;
}

void ApplyForeAndBack(CImage32& image, uint32_t fore, uint32_t back)
{
    for (int32_t y = 0; y < image.m_height; ++y) {
        for (int32_t x = 0; x < image.m_width; ++x) {
            const uint32_t p = image.GetPixel(x, y).m_v;
            // The plain mean of the three channels is the blend weight; alpha is carried over
            // unchanged.
            const uint32_t grey = ((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF)) / 3;
            uint32_t out = p & 0xFF000000u;
            for (int shift = 0; shift <= 16; shift += 8)
                out |= MixRollerChannel((fore >> shift) & 0xFF, (back >> shift) & 0xFF, grey) << shift;
            image.SetPixel(x, y, TPixel32{out});
        }
    }
}

// Brings a hue into 0..3599 by at most two turns down or one turn up, so the input has to lie in
// -3600..10799.
int32_t WrapHueTenths(int32_t hue)
{
    for (int i = 0; i < 2 && hue > kHueTurn - 1; ++i)
        hue -= kHueTurn;
    if (hue < 0)
        hue += kHueTurn;
    return hue;
}

void TurnHue(CImage32& image, int32_t shift)
{
    for (int32_t y = 0; y < image.m_height; ++y) {
        for (int32_t x = 0; x < image.m_width; ++x) {
            uint32_t p = image.GetPixel(x, y).m_v;
            const uint32_t b = p & 0xFF;
            // Equal channels have no hue to turn, so the pixel is left exactly as it is.
            if (b == ((p >> 8) & 0xFF) && b == ((p >> 16) & 0xFF))
                continue;
            int32_t h = 0;
            int32_t s = 0;
            int32_t v = 0;
            RgbToHsv(p, h, s, v);
            HsvToRgb(WrapHueTenths(h + shift), s, v, p);
            image.SetPixel(x, y, TPixel32{p});
        }
    }
}

// The pyramid level for a dab of the radius over a tip of the base height.
int32_t ChooseRollerLevel(double radius, int32_t baseHeight, bool antiAlias)
{
    // The ratio is dab diameter to tip height, so radius 16 over a height of 128 asks for the
    // level for 0.25. Without antialiasing the full-size level 0 is used.
    return antiAlias ? ChooseTipLevel(2.0 * radius / std::max(baseHeight, 1)) : 0;
}

// What one dab of the roll needs to fill and place its strip.
struct TRollerStep {
    const CBrushInfo* m_brush = nullptr;
    const TDab* m_dab = nullptr;
    uint32_t m_seed = 0;
    int32_t m_count = 0;
    // The whole part of the trail position: the roller step shown in the strip's first slot.
    int32_t m_first = 0;
    int32_t m_level = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_stripWidth = 0;
    bool m_recolor = false;
};

// The unnamed pointer only selects the overload: FillStrip passes a null of its strip's image type
// to get the matching colour or ink level.
const CImage32& LevelOf(const TTipImage& entry, int32_t level, const CImage32*)
{
    return entry.GetColorLevel(level);
}

const CImage8& LevelOf(const TTipImage& entry, int32_t level, const CImage8*)
{
    return entry.GetInkLevel(level);
}

void PlaceInStrip(CImage32& strip, int32_t x, const CImage32& image, const TRollerStep& step, int32_t n)
{
    if (!step.m_recolor) {
        strip.CopyAt(x, 1, image);
        return;
    }
    // The level belongs to the tip cache and is reused by later dabs, so recolouring works on a
    // copy. If copying fails, the slot stays empty.
    CImage32 copy;
    if (!copy.Copy(image))
        return;
    ColorizeRollerImage(n, copy, *step.m_dab, step.m_seed);
    strip.CopyAt(x, 1, copy);
}

void PlaceInStrip(CImage8& strip, int32_t x, const CImage8& image, const TRollerStep&, int32_t)
{
    strip.CopyAt(x, 1, image);
}

// The strip from the current step on; false when it cannot be allocated.
template <class TImage>
bool FillStrip(TImage& strip, const TRollerStep& step)
{
    // The two extra rows stay zero above and below the images, which are placed from row 1, so
    // bilinear sampling fades out at the strip's long edges.
    if (!strip.Resize(step.m_stripWidth, step.m_height + 2) || strip.m_width != step.m_stripWidth)
        return false;
    strip.Fill(typename TImage::TPixel{0});
    // Slots are spaced by the first image's width. A missing image or level ends the filling and
    // leaves the rest of the strip zero.
    for (int32_t x = 0, n = step.m_first; x < step.m_stripWidth; x += step.m_width, ++n) {
        const TTipImage* entry = GetRollerTipImage(n, step.m_count - 1, *step.m_brush, step.m_seed);
        if (entry == nullptr || !entry->HasLevel(step.m_level))
            break;
        PlaceInStrip(strip, x, LevelOf(*entry, step.m_level, static_cast<const TImage*>(nullptr)), step, n);
    }
    return true;
}

// Single pass over several images: the slot after the last image stays empty.
template <class TImage>
void ClearNextSlot(TImage& strip, const TRollerStep& step)
{
    for (int32_t y = 1; y <= step.m_height; ++y) {
        for (int32_t x = step.m_width; x < std::min(2 * step.m_width, strip.m_width); ++x)
            strip.SetPixel(x, y, typename TImage::TPixel{0});
    }
}

template <class TDst, class TImage>
bool DrawStrip(CBrushEngine& engine, TDst& target, const TRollerStep& step, TTransformParam param,
               const std::vector<TPointD>& corners, double before, double advance)
{
    TImage strip;
    if (!FillStrip(strip, step))
        return false;
    const bool singlePass = RollerParam(*step.m_brush, kRollerSinglePass) != 0;
    // A lone image must not repeat, so wrapping is turned off. With several images, the step
    // lookup may return an image again past the last one, so the slot after it is cleared instead.
    if (singlePass && step.m_count == 1)
        param.m_wrap = false;
    else if (singlePass && step.m_first >= step.m_count - 1)
        ClearNextSlot(strip, step);
    // Turns the roll position into strip pixels, counted from the first slot: position 2.25 with
    // width 40 starts at 10, and an advance of 0.5 images ends at 30.
    const double u0 = step.m_width * (before - step.m_first);
    const double u1 = u0 + step.m_width * advance;
    double top = 0.0;
    double bottom = step.m_height + 2.0;
    // Swapping the strip's edges flips the images across the stroke while their order along it
    // stays the same.
    if (step.m_dab->m_mirror != 0)
        std::swap(top, bottom);
    TQuadPoints quad;
    // Corners 0 and 3 take the start of the slice and corners 1 and 2 its end, so this relies on
    // the order in which AdvanceTrail fills them.
    quad.Add(corners[0].x, corners[0].y, u0, top);
    quad.Add(corners[1].x, corners[1].y, u1, top);
    quad.Add(corners[2].x, corners[2].y, u1, bottom);
    quad.Add(corners[3].x, corners[3].y, u0, bottom);
    return TransformPolygon(param, target, strip, engine.GetTarget().m_mask, quad);
}

} // namespace

const TTipImage* GetRollerTipImage(int32_t n, int32_t last, const CBrushInfo& brush, uint32_t seed)
{
    const bool repeat = RollerParam(brush, kRollerRepeat) != 0;
    int32_t index = n;
    // With repeat off, every step from last on hashes the same number, so the random choice also
    // settles on one image.
    if (RollerParam(brush, kRollerRandom) != 0)
        index = static_cast<int32_t>(HashIntSeedPositive(n < last || repeat ? n : last, seed));
    else if (!repeat && n >= last)
        index = last;
    double relativeSize = 1.0;
    return brush.m_unified.m_blocks[0].GetClassicTipImage(index, relativeSize);
}

void ColorizeRollerImage(int32_t n, CImage32& image, const TDab& dab, uint32_t seed)
{
    const CBrushInfo& brush = BrushOf(dab);
    if (brush.AppliesForeColor() && dab.m_color != nullptr)
        ApplyForeAndBack(image, dab.m_color->m_fore, dab.m_color->m_back);
    const int32_t hue = RollerParam(brush, kRollerHue);
    const int32_t jitter = RollerParam(brush, kRollerHueJitter);
    if (hue == 0 && jitter == 0)
        return;
    // Hashing the step rather than drawing a new number gives an image the same jitter in every
    // dab of the stroke that shows it.
    const int32_t random = static_cast<int32_t>(HashIntSeedPositive(n, seed) % 1800);
    // At jitter 100 the first term is -3600..-1801, which wraps to a forward turn of 0..1799.
    // Jitter 50, random 600 and hue 10 give -1500 + 360 = -1140, so hue 200 becomes -940 and wraps
    // to 2660.
    TurnHue(image, jitter * (random - kHueTurn) / 100 + hue * 36);
}

void RenderDabRoller(CBrushEngine* engine, TDab* dab, uint8_t* drawn)
{
    const CBrushInfo& brush = BrushOf(*dab);
    const TTipImageCache* cache = brush.m_unified.m_blocks[0].GetImageCache();
    if (cache == nullptr || dab->m_copyIndex < 0 || dab->m_copyIndex >= engine->GetTrailCount(dab->m_tip))
        return;
    // A reference, because the roll position has to carry over to the next dab of this symmetry
    // copy.
    TDabTrail& trail = engine->GetTrail(dab->m_tip, dab->m_copyIndex);
    std::vector<TPointD> corners;
    double advance = 0.0;
    // The trail is kept in coordinates shifted by the area origin; the bounds update below shifts
    // the corners back.
    if (!CBrushEngine::AdvanceTrail(trail, dab->m_x + engine->GetAreaOriginX(), dab->m_y + engine->GetAreaOriginY(),
                                    dab->m_radius, corners, advance))
        return;
    dab->IncludePoints(corners, -engine->GetAreaOriginX(), -engine->GetAreaOriginY());
    const int32_t kind = engine->GetTargetKind();
    CStrokeBuffer* buffer = engine->GetTarget().m_buffer;
    if (kind == kTargetNone || kind == kTarget16 || buffer == nullptr)
        return;
    const bool antiAlias = dab->m_color->m_antiAlias != 0;
    TTransformParam param;
    param.m_color = TPixel32{0xFF000000u};
    param.m_interpolation = antiAlias ? INTERPOLATION_BILINEAR : INTERPOLATION_NEAREST;
    param.m_wrap = true;
    param.m_opacity = Opacity8(dab->m_pressureOpacity);
    TRollerStep step;
    step.m_brush = &brush;
    step.m_dab = dab;
    step.m_seed = engine->GetStrokeStartTime();
    step.m_count = cache->CountImages();
    step.m_first = TruncToInt32(trail.m_position);
    // A single pass is over once the position has moved past the last image; later dabs draw
    // nothing.
    if (step.m_count <= 0 || (RollerParam(brush, kRollerSinglePass) != 0 && step.m_first >= step.m_count))
        return;
    const TTipImage* entry = GetRollerTipImage(step.m_first, step.m_count - 1, brush, step.m_seed);
    if (entry == nullptr)
        return;
    step.m_level = ChooseRollerLevel(dab->m_radius, entry->m_color.m_height, antiAlias);
    if (!entry->HasLevel(step.m_level))
        return;
    // The size comes from the colour level for 8-bit targets too, so the ink levels are laid out
    // by the same measure.
    step.m_width = entry->GetColorLevel(step.m_level).m_width;
    step.m_height = entry->GetColorLevel(step.m_level).m_height;
    // The slice starts inside the first slot and is height x advance pixels long, so for an
    // advance up to 1 it ends within width + height, which twice the larger side covers. A 40 x
    // 100 image gets 200 pixels, or five slots. One image needs only its own width, as wrapping
    // repeats it.
    step.m_stripWidth = step.m_count > 1 ? 2 * std::max(step.m_width, step.m_height) : step.m_width;
    step.m_recolor = RollerParam(brush, kRollerForeColor) != 0 || RollerParam(brush, kRollerHue) != 0 ||
                     RollerParam(brush, kRollerHueJitter) != 0;
    const double before = trail.m_position;
    // Converts the advance into images, keeping the aspect ratio: at 40 x 100, an advance of 0.2
    // rolls 0.5 images, or 20 pixels, which is 0.2 of the height.
    const double rolled = static_cast<double>(step.m_height) / std::max(step.m_width, 1) * advance;
    trail.m_position += rolled;
    // Both colour targets draw from a 32-bit strip; the remaining kind draws the ink levels into
    // the coverage buffer. The position from before the update is passed, since the slice starts
    // there.
    if (kind == kTarget64)
        DrawStrip<CImageTile64, CImage32>(*engine, buffer->m_color64[0], step, param, corners, before, rolled);
    else if (kind == kTarget32)
        DrawStrip<CImageTile32, CImage32>(*engine, buffer->m_color32, step, param, corners, before, rolled);
    else
        DrawStrip<CImageTile8, CImage8>(*engine, buffer->m_coverage8, step, param, corners, before, rolled);
    *drawn = 1;
}

} // namespace vask
