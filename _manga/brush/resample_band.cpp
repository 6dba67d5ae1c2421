/*
 * Passes the full image height to TransformImageRows as the rectangle and y and h only as the rows
 * to write, so each band of an image shares one mapping.
 */
#include "_manga/brush/resample_band.h"

#include "_manga/resample/transform_image_rows.h"

namespace vask {

void ResampleRotatedBand(CImage8& dst, const CImage8& src, const TTurn& turn, double scale, int32_t kind,
                         const double* stepScaleXY, int32_t x, int32_t y, int32_t w, int32_t h, double srcCenterX,
                         double srcCenterY, double offsetX, double offsetY)
{
    TransformImageRows(dst, src, turn, scale, kind, stepScaleXY, x, 0, w, dst.m_height, y, h, srcCenterX, srcCenterY,
                       offsetX, offsetY);
}

} // namespace vask
