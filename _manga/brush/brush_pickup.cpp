// The per-stroke state of the brushes that do more than stamp a shape: the
// paint a wet brush picks up at stroke begin and the trails of dab centres
// roller and unified brushes draw their bands along.
#include "_manga/brush/brush_engine.h"

#include "_manga/brush/brush_info.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/stroke_color.h"

#include <cmath>

namespace vask {

namespace {

// Odd, so that the middle sample (index 8) falls on the dab centre; a full grid is 289 samples.
const int32_t kPickupGrid = 17;

// Sums over the pick-up grid: alpha-weighted channels and the alpha, or the
// plain value of a grey layer in m_red.
struct TPickupSums {
    double m_red = 0.0;
    double m_green = 0.0;
    double m_blue = 0.0;
    double m_alpha = 0.0;

    void Add(const TPixel64& p)
    {
        // Converted before multiplying: two 16-bit values of 65535 give 4294836225, which no
        // longer fits a 32-bit int.
        m_red += static_cast<double>(p.m_r) * p.m_a;
        m_green += static_cast<double>(p.m_g) * p.m_a;
        m_blue += static_cast<double>(p.m_b) * p.m_a;
        m_alpha += p.m_a;
    }
    void Add(const TPixel32& p)
    {
        const double a = p.m_v >> 24;
        m_red += ((p.m_v >> 16) & 0xFF) * a;
        m_green += ((p.m_v >> 8) & 0xFF) * a;
        m_blue += (p.m_v & 0xFF) * a;
        m_alpha += a;
    }
    // Leaves m_alpha at 0, so grey sums must not go through MixPicked, which would return the
    // stroke value unchanged. PickupColor averages them itself.
    void Add(const TPixel8& p) { m_red += p.m_v; }
};

// The type's colour refill in percent.
int32_t GetColorRefill(const CBrushInfo& brush, int32_t drawType)
{
    // Slots 5 and 7 are where UpgradeBitmapWc and UpgradeScatterWc put the old slots 4 and 5, so a
    // change of layout has to be made in both places.
    switch (drawType) {
    case kBrushBitmapWc:
        return brush.m_params.m_value[5];
    case kBrushScatterWc:
        return brush.m_params.m_value[7];
    default:
        return brush.m_params.m_value[1];
    }
}

// Samples a square around (x, y). With the step from PickupColor it spans half the brush size:
// size 64 gives step 2 and samples from x - 16 to x + 16. For small brushes several samples hit
// the same pixel, which then weighs more. Coordinates are truncated towards zero and reach
// GetPixel without clipping to the layer.
template <class TTile>
TPickupSums SumGrid(const TTile& layer, double x, double y, double step)
{
    TPickupSums sums;
    const int32_t half = kPickupGrid / 2;
    for (int32_t j = 0; j < kPickupGrid; ++j) {
        for (int32_t i = 0; i < kPickupGrid; ++i) {
            const int32_t px = static_cast<int32_t>(x + (i - half) * step);
            const int32_t py = static_cast<int32_t>(y + (j - half) * step);
            sums.Add(layer.GetPixel(px, py));
        }
    }
    return sums;
}

// The stroke channel moved towards the picked one by the picked alpha and the mixing factor.
double MixPicked(double stroke, double sum, const TPickupSums& sums, double full, double factor)
{
    // Nothing but transparent pixels: there is no colour to pick up, and the division below would
    // be by zero.
    if (sums.m_alpha <= 0.0)
        return stroke;
    const double picked = sum / sums.m_alpha;
    const double alpha = sums.m_alpha / (kPickupGrid * kPickupGrid);
    // On a 255 scale, stroke 200, picked 100, mean alpha 127.5 and factor 0.5 give 200 + 0.5 * 0.5
    // * -100 = 175.
    return stroke + alpha / full * factor * (picked - stroke);
}

} // namespace

void CBrushEngine::PickupColor(int32_t copy, CPenStroke& stroke, TStrokeColor& color, double x, double y)
{
    TPickupColor& record = m_pickup[static_cast<size_t>(copy)];
    // Cleared first, so that each early return leaves a default record rather than the paint of
    // the previous stroke. The copy index must already lie within m_pickup.
    record = TPickupColor();
    const CBrushInfo* brush = stroke.GetBrush();
    if (brush == nullptr)
        return;
    // A refill of 100 percent gives factor 0 and keeps the stroke colour; 0 percent gives 1 and
    // the full pick-up.
    const double factor = 1.0 - GetColorRefill(*brush, m_drawType) / 100.0;
    const double step = brush->GetSize() * 0.5 / (kPickupGrid - 1);
    const uint32_t fore = color.m_fore;
    if (m_targetKind == kTarget64 && m_target.m_layer64 != nullptr) {
        const TPickupSums sums = SumGrid(*m_target.m_layer64, x, y, step);
        const TPixel64 c = ToPixel64(TPixel32{fore});
        // Both refill arrays run blue, green, red, the byte order of m_fore from its lowest byte
        // up.
        record.m_refill16[0] = c.m_b;
        record.m_refill16[1] = c.m_g;
        record.m_refill16[2] = c.m_r;
        record.m_red = MixPicked(c.m_r, sums.m_red, sums, 65535.0, factor);
        record.m_green = MixPicked(c.m_g, sums.m_green, sums, 65535.0, factor);
        record.m_blue = MixPicked(c.m_b, sums.m_blue, sums, 65535.0, factor);
    } else if (m_targetKind == kTarget32 && m_target.m_layer32 != nullptr) {
        const TPickupSums sums = SumGrid(*m_target.m_layer32, x, y, step);
        record.m_refill[0] = static_cast<uint8_t>(fore);
        record.m_refill[1] = static_cast<uint8_t>(fore >> 8);
        record.m_refill[2] = static_cast<uint8_t>(fore >> 16);
        record.m_red = MixPicked(record.m_refill[2], sums.m_red, sums, 255.0, factor);
        record.m_green = MixPicked(record.m_refill[1], sums.m_green, sums, 255.0, factor);
        record.m_blue = MixPicked(record.m_refill[0], sums.m_blue, sums, 255.0, factor);
    } else if (m_targetKind == kTarget8 && m_target.m_layer8 != nullptr) {
        const TPickupSums sums = SumGrid(*m_target.m_layer8, x, y, step);
        // Grey layers count the other way round from luminance: a black stroke of luminance 0
        // gives 255. The mean of the grid is mixed in without an alpha weight.
        const double base = 255.0 - GetLuminance(TPixel32{fore});
        record.m_refill[2] = static_cast<uint8_t>(base);
        record.m_red = base + factor * (sums.m_red / (kPickupGrid * kPickupGrid) - base);
    } else {
        return;
    }
    // Reached only after a layer was sampled, so it also tells a filled record from a cleared one.
    record.m_amount = 1.0;
}

// Adds one dab centre and, once three are known, appends the four corners of the band between the
// first two. The band thus lags one dab behind, since the newest point only supplies the direction
// at the band's far end. While it returns false, points and advance are untouched.
bool CBrushEngine::AdvanceTrail(TDabTrail& trail, double x, double y, double r, std::vector<TPointD>& points,
                                double& advance)
{
    trail.m_points.push_back(TPointD(x, y));
    if (trail.m_points.size() < 3)
        return false;
    if (trail.m_points.size() > 3)
        trail.m_points.erase(trail.m_points.begin(), trail.m_points.end() - 3);
    const TPointD p0 = trail.m_points[0];
    const TPointD p1 = trail.m_points[1];
    const TPointD p2 = trail.m_points[2];
    const double lengthA = std::hypot(p1.x - p0.x, p1.y - p0.y);
    const double lengthB = std::hypot(p2.x - p1.x, p2.y - p1.y);
    // The length of the band in brush diameters: 10 pixels at r = 20 give 0.25. It needs r to be
    // non-zero.
    advance = lengthA / (2.0 * r);
    TPointD da(p1.x - p0.x, p1.y - p0.y);
    TPointD db(p2.x - p1.x, p2.y - p1.y);
    // Two equal centres have no direction. The vector stays zero, and the corners built from it
    // fall on the centre instead of becoming NaN.
    if (lengthA != 0.0)
        da = TPointD(da.x / lengthA, da.y / lengthA);
    if (lengthB != 0.0)
        db = TPointD(db.x / lengthB, db.y / lengthB);
    // cos(pi / 2) in doubles: the normals are the directions turned by a quarter.
    const double c = 6.123233995736766e-17;
    // In effect (dy, -dx): the direction (1, 0) gives (0, -1).
    const TPointD na(da.y + da.x * c, da.y * c - da.x);
    const TPointD nb(db.y + db.x * c, db.y * c - db.x);
    // The corners go round the outline, not across it. The far end uses nb, which is na in the
    // next call, so with an unchanged r neighbouring bands share an edge without a gap.
    points.push_back(TPointD(p0.x + r * na.x, p0.y + r * na.y));
    points.push_back(TPointD(p1.x + r * nb.x, p1.y + r * nb.y));
    points.push_back(TPointD(p1.x - r * nb.x, p1.y - r * nb.y));
    points.push_back(TPointD(p0.x - r * na.x, p0.y - r * na.y));
    return true;
}

} // namespace vask
