/*
 * Twists an image round its centre by computing, for each destination pixel, the source point to
 * sample. The in-place functions copy the image and then run the same loop as the two-image ones,
 * which need src and dst to be different images because samples may come from pixels already
 * written.
 */
#include "_manga/kernel/swirl.h"

#include "_manga/resample/sampler.h"

#include <cmath>

namespace vask {

namespace {

// The radius of the ellipse with semi-axes cx, cy in direction theta.
double GetEllipseRadius(double cx, double cy, double theta)
{
    const double s = std::sin(theta);
    const double c = std::cos(theta);
    // With semi-axes 200 and 100 this gives 200 along x and 100 along y. Both must be above 0,
    // which holds whenever the loops below have a pixel to visit.
    return cx * cy / std::sqrt(cx * cx * s * s + cy * cy * c * c);
}

template <class TTiled>
void SwirlOf(const TTiled& src, TTiled& dst, double angle)
{
    if (!std::isfinite(angle))
        return;
    const double cx = src.m_width * 0.5;
    const double cy = src.m_height * 0.5;
    for (int32_t j = 0; j < src.m_height; ++j)
        for (int32_t i = 0; i < src.m_width; ++i) {
            const double dx = i - cx;
            const double dy = j - cy;
            const double theta = dx == 0 && dy == 0 ? 0.0 : std::atan2(dy, dx);
            const double dd = dx * dx + dy * dy;
            const double d = dd > 0 ? std::sqrt(dd) : 0.0;
            const double r = GetEllipseRadius(cx, cy, theta);
            // Pixels on or outside the ellipse keep this value, as no sample replaces it.
            typename TTiled::TPixel value = src.GetPixel(i, j);
            if (d < r) {
                const double turned = theta + angle * (1 - d / r);
                // Keeps the relative distance from the centre, so the point stays inside the
                // ellipse. With semi-axes 200 and 100 and an angle of pi, a pixel 100 to the right
                // is half way out, turns 90 degrees and reads 50 below the centre.
                const double rho = d / r * GetEllipseRadius(cx, cy, turned);
                const auto x = static_cast<int32_t>((cx + rho * std::cos(turned)) * 65536);
                const auto y = static_cast<int32_t>((cy + rho * std::sin(turned)) * 65536);
                SampleBilinear(src, x, y, &value);
            }
            dst.SetPixel(i, j, value);
        }
}

template <class TTiled>
void FilterSwirlOf(TTiled& image, double angle)
{
    // Tested before Clear, because SwirlOf would return without writing and leave the image empty.
    if (!std::isfinite(angle))
        return;
    const TTiled copy(image);
    // A copy of another size means the copying failed; returning here keeps the image's content.
    if (copy.m_width != image.m_width || copy.m_height != image.m_height)
        return;
    image.Clear();
    SwirlOf(copy, image, angle);
}

} // namespace

void FilterSwirl32(const TFilterContext&, CImageTile32& image, double angle)
{
    FilterSwirlOf(image, angle);
}

void FilterSwirl8(const TFilterContext&, CImageTile8& image, double angle)
{
    FilterSwirlOf(image, angle);
}

void SwirlImage32(const TFilterContext&, const CImageTile32& src, CImageTile32& dst, double angle)
{
    SwirlOf(src, dst, angle);
}

void SwirlImage8(const TFilterContext&, const CImageTile8& src, CImageTile8& dst, double angle)
{
    SwirlOf(src, dst, angle);
}

} // namespace vask
