/*
 * Rasterises circle and path brush tips into flat images sized from the tip itself. The four
 * public functions wrap their value in the pixel type of the image and pass it to one of two
 * templates, which work out the sides, clear the image, draw the shape and time the work. A side
 * of 0 stands for a tip that cannot be built and leads to the 1 x 1 empty image and a false
 * result.
 */
#include "_manga/brush/tip_shape_image.h"

#include "_manga/brush/brush_images.h"
#include "_manga/brush/brush_tip.h"
#include "_manga/core/geometry_d.h"
#include "_manga/core/profiling.h"
#include "_manga/image/image.h"
#include "_manga/raster/disc.h"
#include "_manga/raster/polygon_raster.h"

#include <cmath>

namespace vask {

namespace {

constexpr int kProbePath = 30;
constexpr int kProbeCircle = 31;
constexpr int kProbeCount = 33;

// The side trunc(2 x length) + 2; 0 when it is not finite or above the limit.
int32_t GetTipSide(double length)
{
    const double side = std::trunc(2.0 * length) + 2.0;
    // The range is tested while the side is still a double, so a NaN or a huge length never
    // reaches the integer cast. Length 10.3 gives 20 + 2 = 22.
    return side >= 1.0 && side <= kMaxTipSide ? static_cast<int32_t>(side) : 0;
}

// The image as w x h of zeros; a 1 x 1 one when the side is 0.
template <class TImage>
bool PrepareTipImage(TImage& image, int32_t w, int32_t h)
{
    const bool sized = w > 0 && h > 0;
    image.Resize(sized ? w : 1, sized ? h : 1);
    image.Fill(TPaintTraits<typename TImage::TPixel>::Zero());
    return sized;
}

template <class TImage, class TValue>
bool MakeCircle(TImage& image, double radius, TValue value, uint8_t opacity, bool antiAlias)
{
    GetProfileTimer().Start(kProbeCircle);
    GetProfileTimer().Count(kProbeCount);
    const int32_t side = GetTipSide(radius);
    const bool sized = PrepareTipImage(image, side, side);
    if (sized) {
        typename TDiscStyle<TImage>::TType style;
        style.m_value = value;
        style.m_opacity = opacity;
        style.m_antiAlias = antiAlias ? 1 : 0;
        style.m_samples = 5;
        style.m_stepX = 1;
        style.m_stepY = 1;
        style.m_normalBlend = 1;
        TDabCircle disc;
        // The centre is half the side, which leaves more than half a pixel around the disc: radius
        // 10.3 in side 22 is centred at 11, with 0.7 to spare.
        disc.m_x = side / 2.0;
        disc.m_y = side / 2.0;
        disc.m_radius = radius;
        FillCircle<TImage>(style, image, disc);
    }
    GetProfileTimer().Stop(kProbeCircle);
    return sized;
}

template <class TImage, class TValue>
bool MakePath(TImage& image, const TBrushPath& path, double size, TValue value, bool antiAlias)
{
    GetProfileTimer().Start(kProbePath);
    const TRectD bounds = path.GetShape().GetBounds();
    const int32_t h = path.IsParsed() && bounds.w > 0.0 && bounds.h > 0.0 ? GetTipSide(size) : 0;
    // Height 22 and bounds of 50 x 100 give width 11. With h = 0 the quotient may be NaN, so the
    // next line tests h first; a shape so narrow that the width truncates to 0 is not built
    // either.
    const double width = std::trunc(h * bounds.w / bounds.h);
    const int32_t w = h > 0 && width >= 1.0 && width <= kMaxTipSide ? static_cast<int32_t>(width) : 0;
    const bool sized = PrepareTipImage(image, w, h);
    if (sized) {
        // FitTo changes the shape, so it works on a copy and the brush's path stays as it was.
        CPath shape = path.GetShape();
        shape.FitTo(w / 2.0, h / 2.0, w, h);
        TPolygonList polygons;
        shape.GetPolylines(polygons);
        TRasterParam param(antiAlias);
        param.m_winding = path.GetRule();
        FillPolygon(param, image, polygons, value, 255);
    }
    GetProfileTimer().Stop(kProbePath);
    return sized;
}

} // namespace

bool MakeCircleTipImage8(CImage8& image, double radius, uint8_t value, bool antiAlias)
{
    return MakeCircle(image, radius, TPixel8{value}, 255, antiAlias);
}

bool MakeCircleTipImage32(CImage32& image, double radius, uint32_t colour, uint8_t opacity, bool antiAlias)
{
    return MakeCircle(image, radius, TPixel32{colour}, opacity, antiAlias);
}

bool MakePathTipImage8(CImage8& image, const TBrushPath& path, double size, uint8_t value, bool antiAlias)
{
    return MakePath(image, path, size, TPixel8{value}, antiAlias);
}

bool MakePathTipImage32(CImage32& image, const TBrushPath& path, double size, uint32_t colour, bool antiAlias)
{
    return MakePath(image, path, size, TPixel32{colour}, antiAlias);
}

} // namespace vask
