/*
 * Completes a placed dab and answers the questions about tips, sizes and angles that drawing it
 * raises. FinishDab writes size, angle, tip image and scatter offset into the dab, and
 * GetDabTipEntry later reads them back to find the image and its scale. The tip is chosen before
 * size and angle, since both read factors of the chosen tip, and the scatter offset comes last, so
 * that the stroke direction is measured from the unmoved centre. Random values come from one
 * shared generator, so adding, dropping or reordering a draw changes the ones after it.
 */
#include "_manga/brush/dab_helpers.h"

#include "_manga/brush/brush_dab.h"
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_images.h"
#include "_manga/brush/brush_info.h"
#include "_manga/core/maths.h"
#include "_manga/core/rect.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

int32_t TypeParam(const CBrushInfo& brush, int32_t i)
{
    return brush.m_params.m_value[i];
}

// The direction of the stroke at the dab, as the tips turn along it.
double GetStrokeAngle(const TDab& dab)
{
    // A step of (0, 10) gives -pi / 2. A dab that has not moved gives atan2(0, 0), which is 0, so
    // it counts as pointing along +x.
    return -std::atan2(dab.m_y - dab.m_prevY, dab.m_x - dab.m_prevX);
}

// The centre moved by up to `reach` in a random direction.
void ScatterCentre(TDab& dab, double reach)
{
    // The distance is drawn evenly, not by area, so the offsets gather near the centre: about half
    // of them fall within reach / 2, a quarter of the disc.
    const double d = RandUnit() * reach;
    const double direction = 2.0 * kPi * RandUnit();
    dab.m_x += d * std::cos(direction);
    dab.m_y += d * std::sin(direction);
}

// Bitmap types: the angle with the per-stroke rotation of parameter `strokeParam`.
double GetBitmapAngle(const CBrushInfo& brush, const CBrushEngine& engine, const TDab& dab, int32_t strokeParam)
{
    double a = GetStrokeAngle(dab);
    ApplyClassicRotation(TypeParam(brush, 1) == 1, TypeParam(brush, 2), TypeParam(brush, 3), a);
    const int32_t perStroke = TypeParam(brush, strokeParam);
    // The turn is centred on a stroke random of 0.5. With a value of 0 and perStroke 50 it is 0.5
    // x 2 pi x 0.5 = pi / 2.
    if (perStroke > 0)
        a += (0.5 - engine.GetStrokeRandom()) * 2.0 * kPi * perStroke / 100.0;
    return a;
}

// The tip image of a bitmap or scatter dab among g cached images.
int32_t GetClassicTipImage(const CBrushInfo& brush, const TDab& dab, int32_t g)
{
    bool random = brush.IsScatter();
    if (brush.GetType() == kBrushBitmap)
        random = TypeParam(brush, 8) == 1;
    else if (brush.GetType() == kBrushBitmapWc)
        random = TypeParam(brush, 7) == 1;
    // Adding g before the second remainder keeps a negative serial in range: for g = 4, -1 gives
    // 3. The caller makes sure that g is above 0.
    return random ? Rand() % g : ((dab.m_index % g) + g) % g;
}

void FinishUnifiedDab(CBrushInfo& brush, const CBrushEngine& engine, TDab& dab)
{
    TUnifiedTip& block = brush.m_unified.m_blocks[dab.m_tip];
    // Without tips m_tipImage stays as it was, and the brush's first tip supplies the factors
    // below.
    if (block.GetTipCount() > 0)
        dab.m_tipImage = GetTipIndex(dab.m_index, dab.m_pressure, dab.m_speed, engine.GetStrokeStartTime(), block);
    const bool scatter = block.IsScatterOn();
    const double sizePercent = scatter ? std::trunc(block.m_scatterSizePer) : 100.0;
    const double randomPercent = scatter ? std::trunc(block.m_scatterRandomPer) : 0.0;
    const TBrushTip& tip = block.GetTipCount() > 0 ? block.m_tips[static_cast<size_t>(dab.m_tipImage)]
                                                   : brush.GetFirstTip(dab.m_tip);
    // Replaces the size that FinishDab set. Radius 10, size 100 % and m_mul 50 give 10; an
    // m_transformX of 200 then makes m_sizeX 20.
    const double s = GetScatterSize(dab.m_radius, sizePercent, randomPercent) * tip.m_mul / 100.0;
    dab.m_size = s;
    dab.m_sizeX = s * tip.m_transformX / 100.0;
    dab.m_sizeY = s * tip.m_transformY / 100.0;
    // GetTipAngle looks the tip up through m_tipImage, so that must be set by now.
    dab.m_angle = GetTipAngle(brush, dab, dab.m_tip);
    for (double& value : dab.m_random)
        value = RandUnit();
    // The reach follows the dab's radius and not its final size: radius 10 with a spread of 2
    // moves the centre by up to 20.
    if (scatter)
        ScatterCentre(dab, dab.m_radius * block.m_scatterSpread);
}

} // namespace

void FinishDab(CBrushInfo& brush, const CBrushEngine& engine, TDab& dab)
{
    const bool scatter = brush.IsScatter();
    const bool bitmap = brush.IsBitmap();
    // The plain diameter, kept by bitmap brushes and replaced below for scatter and unified ones.
    dab.m_size = 2.0 * dab.m_radius;
    if (scatter) {
        dab.m_size = GetScatterSize(dab.m_radius, TypeParam(brush, 1), TypeParam(brush, 2));
        double a = GetStrokeAngle(dab);
        ApplyClassicRotation(TypeParam(brush, 3) == 1, TypeParam(brush, 4), TypeParam(brush, 5), a);
        dab.m_angle = a;
    } else if (bitmap) {
        // The per-stroke parameter sits one place lower for the other bitmap type, as the
        // random-tip switch does in GetClassicTipImage (8 against 7).
        dab.m_angle = GetBitmapAngle(brush, engine, dab, brush.GetType() == kBrushBitmap ? 7 : 6);
    }
    if (scatter || bitmap) {
        // A count of 0 must not reach GetClassicTipImage, which divides by it.
        const int32_t g = brush.m_unified.m_blocks[dab.m_tip].CountTipImages();
        if (g > 0)
            dab.m_tipImage = GetClassicTipImage(brush, dab, g);
    }
    if (scatter)
        ScatterCentre(dab, dab.m_radius);
    if (brush.IsUnified())
        FinishUnifiedDab(brush, engine, dab);
}

int32_t GetTipIndex(int32_t n, double pressure, double speed, uint32_t seed, TUnifiedTip& block)
{
    const int32_t c = block.GetTipCount();
    if (c <= 0)
        return 0;
    const int32_t m = ((n % c) + c) % c;
    // The plain repeating index, which also serves modes without a case below.
    int32_t r = m;
    switch (block.m_tipIndex) {
    case kTipIndexPad:
        r = std::min(std::max(n, 0), c - 1);
        break;
    case kTipIndexReflect:
        // Runs back and forth without doubling the ends: 4 tips give 0 1 2 3 2 1 0. A single tip
        // would make the period 0, hence the test.
        if (c >= 2) {
            const int32_t period = 2 * (c - 1);
            const int32_t t = ((n % period) + period) % period;
            r = t >= c ? 2 * c - t - 2 : t;
        }
        break;
    case kTipIndexRandom: {
        // Summed in 64 bits so that large weights cannot overflow. Negative weights count as 0,
        // and if nothing is left the first tip is taken.
        int64_t total = 0;
        for (const TBrushTip& tip : block.m_tips)
            total += std::max(tip.m_weight, 0);
        r = 0;
        if (total > 0) {
            const int64_t h = HashIntSeedPositive(n, seed) % total;
            int64_t upper = 0;
            // Weights 1, 0, 3 give a total of 4: h = 0 picks tip 0 and h = 1 to 3 picks tip 2. The
            // strict comparison keeps a tip of weight 0 from being picked.
            for (int32_t i = 0; i < c; ++i) {
                upper += std::max(block.m_tips[static_cast<size_t>(i)].m_weight, 0);
                if (h < upper) {
                    r = i;
                    break;
                }
            }
        }
        break;
    }
    case kTipIndexShuffle:
        // A new order is made at the start of each round of c dabs, or when the tip count no
        // longer fits the list. This changes the block, so asking twice for the same serial can
        // give different tips.
        if (m == 0 || static_cast<int32_t>(block.m_tipOrderList.size()) != c)
            block.ShuffleOrder();
        r = block.m_tipOrderList[static_cast<size_t>(m)];
        break;
    case kTipIndexInput: {
        const double x = block.m_tipIndexControl.Evaluate(pressure, speed);
        // An input of 1 would give c, one past the last tip, so the result is clamped. With 4
        // tips, 0.6 gives tip 2.
        r = std::min(c - 1, std::max(0, TruncToInt32(x * c)));
        break;
    }
    default:
        break;
    }
    return block.m_tipOrder == kTipOrderDescend ? c - r - 1 : r;
}

double GetScatterSize(double radius, double sizePercent, double randomPercent)
{
    // Randomness only shrinks: radius 10, size 150 and random 40 give sizes from 30 down to 18.
    double size = 2.0 * radius * sizePercent / 100.0;
    if (randomPercent > 0.0)
        size *= 1.0 - RandUnit() * randomPercent / 100.0;
    return size;
}

void ApplyClassicRotation(bool along, int32_t angleParam, int32_t randomParam, double& angle)
{
    // 50 is the neutral setting: 0 turns by +pi, 75 by -pi / 2 and 100 by -pi.
    angle = (along ? angle : 0.0) - (angleParam - 50) / 50.0 * kPi;
    const double sign = Rand() % 2 == 0 ? -1.0 : 1.0;
    angle += sign * RandUnit() * randomParam / 100.0 * kPi;
}

void ApplyTipRotation(double degrees, double randomPercent, double& angle)
{
    angle -= DegToRad(degrees);
    // The sign is drawn in its own statement, which fixes the order of the two draws. Both happen
    // even at 0 percent, so the setting does not shift later random values.
    const double sign = Rand() % 2 != 0 ? 1.0 : -1.0;
    angle += RandUnit() * sign * randomPercent / 100.0 * kPi;
}

double GetTipAngle(const CBrushInfo& brush, const TDab& dab, int32_t block)
{
    const TUnifiedTip& tips = brush.m_unified.m_blocks[block];
    // A tip index outside the block falls back to the brush's first tip.
    const TBrushTip& tip = dab.m_tipImage >= 0 && dab.m_tipImage < tips.GetTipCount()
                               ? tips.m_tips[static_cast<size_t>(dab.m_tipImage)]
                               : brush.GetFirstTip(block);
    double angle = 0.0;
    // The azimuth is a fraction of a full turn: 0.25 gives -pi / 2 - pi.
    if (tip.IsRotAlong())
        angle = GetStrokeAngle(dab);
    else if (tip.IsRotAzimuth())
        angle = -(dab.m_azimuth * 2.0 * kPi) - kPi;
    ApplyTipRotation(tip.m_rotDeg, tip.m_rotRandomPer, angle);
    return angle;
}

bool IsGatedBlock(const CBrushInfo& brush, const CBrushEngine&, int32_t block)
{
    if (brush.IsProgram())
        return true;
    if (brush.IsUnified())
        return brush.m_unified.m_blocks[block].NeedsDirection();
    if (brush.IsLiquify())
        return brush.m_params.m_liquifyMode == 2;
    if (brush.IsBitmap())
        return TypeParam(brush, 1) > 0;
    if (brush.IsScatter())
        return TypeParam(brush, 3) > 0;
    return false;
}

bool UseTriLinear(const CBrushInfo& brush, double size)
{
    if (!brush.IsUnified() || !brush.m_unified.GetTriLinear() || !(size < 30.0))
        return false;
    return !brush.m_unified.IsDestLayer() || brush.m_unified.m_blocks[0].IsMixNone();
}

double GetScatterStrength(const CBrushInfo& brush)
{
    return TypeParam(brush, 0) / 100.0 * 121.0;
}

double GetScatterAmount(double strength, double distance, double radius)
{
    return radius == 0.0 ? 0.0 : strength * distance / (2.0 * radius);
}

void GetRotatedDabSize(int32_t w, int32_t h, double scale, const TTurn& turn, int32_t& outW, int32_t& outH)
{
    double bw = 0.0;
    double bh = 0.0;
    GetRotatedBoundsSize(TRect(0, 0, w, h), turn, bw, bh);
    // Bounds of 10 and 10.2 at scale 1 both give 13: 11 is the odd size, plus a pixel on either
    // side.
    const auto side = [scale](double bound) {
        const int32_t e = TruncToInt32(std::ceil(bound * scale));
        return e + (e % 2 == 0 ? 1 : 0) + 2;
    };
    outW = side(bw);
    outH = side(bh);
}

const TTipImage* GetDabTipEntry(double& size, double& angle, double& scale, const CBrushInfo& brush, const TDab& dab)
{
    size = dab.m_size;
    // Size and angle are filled in even when null is returned; scale is not.
    angle = dab.m_mirror != 0 ? -dab.m_angle : dab.m_angle;
    double slotScale = 1.0;
    const TTipImage* entry = brush.IsUnified()
                                 ? brush.m_unified.m_blocks[dab.m_tip].GetTipImage(dab.m_tipImage)
                                 : brush.m_unified.m_blocks[0].GetClassicTipImage(dab.m_tipImage, slotScale);
    if (entry == nullptr)
        return nullptr;
    // The lower limit of 1 keeps an empty image from dividing by 0. Size 50 on a 200 x 100 image
    // gives 0.25, times the slot's own scale.
    const int32_t base = std::max(entry->m_color.m_width, entry->m_color.m_height);
    scale = size / std::max(base, 1) * slotScale;
    return entry;
}

bool UsesPlainColor(const TUnifiedTip& block, const TBrushTip& tip)
{
    return tip.GetUseStrokeColor() ? !block.IsStrokeColorMat() : !tip.IsColorMat();
}

} // namespace vask
