// The band resampler's body comes with the per-format dab blits; until then
// it draws nothing.
#include "_manga/brush/resample_band.h"

namespace vask {

void ResampleRotatedBand(CImage8&, const CImage8&, double, double, int32_t, const double*, int32_t, int32_t, int32_t,
                         int32_t, double, double, double, double)
{
}

} // namespace vask
