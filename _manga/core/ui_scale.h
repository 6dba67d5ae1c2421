// The UI scale: one process-wide factor by which every pixel size of the user
// interface (widgets, margins, icons, font measures) is multiplied. Set once at
// program start from the primary screen's resolution; read everywhere without
// a lock, written from the GUI thread only.
#pragma once

#include <cstdint>

namespace vask {

// s = scale clamped to 0.1 .. 3.0.
void SetUIScale(double scale);
// The factor of a screen of the given logical dots per inch: the dpi truncated
// to an integer, divided by 96, then clamped as SetUIScale does.
void SetUIScaleFromDpi(double logicalDpi);
double GetUIScale();

// n * s rounded up to the next integer.
int32_t ScaleUI(int32_t n);
// n * s * x rounded up to the next integer.
int32_t ScaleUIInt(int32_t n, double x);
// x * s.
double ScaleUIF(double x);
// n doubled once for each of s >= 2, s >= 4, s >= 8 (icon sizes in
// power-of-two steps).
int32_t ScaleUIStep(int32_t n);
// 1 when s < 1, else s truncated.
int32_t GetUIScaleInt();

} // namespace vask
