/*
 * Holds one factor, 1.0 until it is set, that the scaling functions multiply by. Both setters go
 * through the same clamp.
 */
#include "_manga/core/ui_scale.h"

#include <cmath>

namespace vask {

namespace {

const double kMinScale = 0.1;
const double kMaxScale = 3.0;
const double kBaseDpi = 96.0;

double g_uiScale = 1.0;

} // namespace

void SetUIScale(double scale)
{
    if (scale < kMinScale) {
        scale = kMinScale;
    } else if (scale > kMaxScale) {
        scale = kMaxScale;
    }
    g_uiScale = scale;
}

void SetUIScaleFromDpi(double logicalDpi)
{
    // A dpi of 144.7 counts as 144 and gives 1.5.
    SetUIScale(std::trunc(logicalDpi) / kBaseDpi);
}

double GetUIScale()
{
    return g_uiScale;
}

int32_t ScaleUI(int32_t n)
{
    // At 1.5, 5 becomes 8, and -5 becomes -7 because ceil rounds upward.
    return static_cast<int32_t>(std::ceil(n * g_uiScale));
}

int32_t ScaleUIInt(int32_t n, double x)
{
    return static_cast<int32_t>(std::ceil(n * g_uiScale * x));
}

double ScaleUIF(double x)
{
    return x * g_uiScale;
}

int32_t ScaleUIStep(int32_t n)
{
    for (double step = 2.0; step <= 8.0; step *= 2.0) {
        // At 2.5 only the first step is reached: 16 becomes 32.
        if (g_uiScale >= step) {
            n *= 2;
        }
    }
    return n;
}

int32_t GetUIScaleInt()
{
    return g_uiScale < 1.0 ? 1 : static_cast<int32_t>(g_uiScale);
}

} // namespace vask
