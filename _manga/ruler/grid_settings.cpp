/*
 * Keeps grid sizes within fixed limits by clamping them in the setters, so out-of-range input is
 * stored as the nearest limit and not rejected. The two-value setters also switch m_unit, while
 * the single-value ones leave it alone. Each unit has its own size fields, so switching units does
 * not disturb the sizes of the others.
 */
#include "_manga/ruler/grid_settings.h"

#include <algorithm>

namespace vask {

namespace {

const int32_t kMinPixels = 5;
const int32_t kMaxPixels = 1000;
const double kMinCm = 0.1;
const double kMaxCm = 100.0;
// The same physical range as the centimetre limits, so both units allow the same grids.
const double kMinMm = 1.0;
const double kMaxMm = 1000.0;
const int32_t kMaxDivisions = 100;
const int32_t kMaxSubdivisions = 10;
const double kCmPerInch = 2.54;
const double kFineCmPixels = 100.0;

} // namespace

void CGridSettings::SetPixelGrid(int32_t width, int32_t height)
{
    m_unit = kUnitPixels;
    SetPixelWidth(width);
    SetPixelHeight(height);
}

void CGridSettings::SetCmGrid(double width, double height)
{
    m_unit = kUnitCm;
    SetCmWidth(width);
    SetCmHeight(height);
}

void CGridSettings::SetMmGrid(double width, double height)
{
    m_unit = kUnitMm;
    SetMmWidth(width);
    SetMmHeight(height);
}

void CGridSettings::SetDivisionGrid(int32_t x, int32_t y)
{
    m_unit = kUnitDivisions;
    SetDivisionsX(x);
    SetDivisionsY(y);
}

void CGridSettings::SetPixelWidth(int32_t v)
{
    m_pixelWidth = std::clamp(v, kMinPixels, kMaxPixels);
}

void CGridSettings::SetPixelHeight(int32_t v)
{
    m_pixelHeight = std::clamp(v, kMinPixels, kMaxPixels);
}

void CGridSettings::SetCmWidth(double v)
{
    m_cmWidth = std::clamp(v, kMinCm, kMaxCm);
}

void CGridSettings::SetCmHeight(double v)
{
    m_cmHeight = std::clamp(v, kMinCm, kMaxCm);
}

void CGridSettings::SetMmWidth(double v)
{
    m_mmWidth = std::clamp(v, kMinMm, kMaxMm);
}

void CGridSettings::SetMmHeight(double v)
{
    m_mmHeight = std::clamp(v, kMinMm, kMaxMm);
}

void CGridSettings::SetDivisionsX(int32_t v)
{
    m_divisionsX = std::clamp(v, 1, kMaxDivisions);
}

void CGridSettings::SetDivisionsY(int32_t v)
{
    m_divisionsY = std::clamp(v, 1, kMaxDivisions);
}

void CGridSettings::SetSubdivisions(int32_t count)
{
    m_subdivisions = std::clamp(count, 1, kMaxSubdivisions);
}

bool CGridSettings::IsFineCm(double zoom, int32_t dpi) const
{
    // Only a grid of exactly 1 x 1 cm qualifies. m_unit is not consulted, so the answer concerns
    // the stored centimetre sizes whichever unit is active.
    if (m_cmWidth != 1.0 || m_cmHeight != 1.0)
        return false;
    const double cm = std::min(m_cmWidth, m_cmHeight);
    // Measures one cell in screen pixels: at 72 dpi 1 cm is about 28.3 pixels, so zoom 3 gives 85
    // (false) and zoom 4 gives 113 (true).
    return zoom * (cm * dpi / kCmPerInch) >= kFineCmPixels;
}

bool CGridSettings::operator==(const CGridSettings& o) const
{
    // Sizes of inactive units count too, so two settings with the same active grid can still
    // differ. A new field has to be added here by hand.
    return m_unit == o.m_unit && m_showGrid == o.m_showGrid && m_pixelWidth == o.m_pixelWidth &&
           m_pixelHeight == o.m_pixelHeight && m_cmWidth == o.m_cmWidth && m_cmHeight == o.m_cmHeight &&
           m_mmWidth == o.m_mmWidth && m_mmHeight == o.m_mmHeight && m_divisionsX == o.m_divisionsX &&
           m_divisionsY == o.m_divisionsY && m_subdivisions == o.m_subdivisions &&
           m_showPixelGrid == o.m_showPixelGrid && m_pixelGridInterval == o.m_pixelGridInterval &&
           m_pixelGridMinZoom == o.m_pixelGridMinZoom;
}

} // namespace vask
