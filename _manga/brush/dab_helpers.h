// Small dab operations that the dab placement, several dab renderers and the
// pen layers share: finishing a placed dab (size, angle, tip image, scatter
// jitter), the tip-index rules of unified blocks, the rotation rules of tips,
// scatter sizes and amounts, the size of a rotated dab image and the tip
// image of a dab. Random choices use the process's C-style generator (Rand,
// RandUnit); per-dab tip choices of unified blocks hash the dab serial.
#pragma once

#include <cstdint>

namespace vask {

class CBrushEngine;
class CBrushInfo;
class TUnifiedTip;
struct TBrushTip;
struct TDab;
struct TTipImage;
struct TTurn;

// Completes a placed dab: size, and for bitmap, scatter and unified brushes
// the angle, the tip image and the scatter offsets.
void FinishDab(CBrushInfo& brush, const CBrushEngine& engine, TDab& dab);

// The tip index of dab serial n of a block that has tips, by the block's
// tip-index mode and order; seed feeds the weighted random choice.
int32_t GetTipIndex(int32_t n, double pressure, double speed, uint32_t seed, TUnifiedTip& block);

// 2 x radius x size / 100, times (1 - RandUnit x random / 100) when random > 0.
double GetScatterSize(double radius, double sizePercent, double randomPercent);

// angle = (along ? angle : 0) - (angleParam - 50) / 50 x pi, then plus or
// minus (even Rand: minus) RandUnit x randomParam / 100 x pi.
void ApplyClassicRotation(bool along, int32_t angleParam, int32_t randomParam, double& angle);

// angle -= degrees in radians, then plus RandUnit x (+-randomPercent) / 100
// x pi (odd Rand: plus).
void ApplyTipRotation(double degrees, double randomPercent, double& angle);

// The angle of the dab's tip: 0, along the stroke or by the pen azimuth,
// then turned by the tip's own rotation.
double GetTipAngle(const CBrushInfo& brush, const TDab& dab, int32_t block);

// Whether the dabs of the block need the previous dab (direction or trail).
bool IsGatedBlock(const CBrushInfo& brush, const CBrushEngine& engine, int32_t block);

// Unified brushes below size 30 with tri-linear sampling on, unless they
// draw on the layer with block 0 mixing the stroke.
bool UseTriLinear(const CBrushInfo& brush, double size);

// Type parameter 0 / 100 x 121.
double GetScatterStrength(const CBrushInfo& brush);
// strength x distance / (2 x radius); 0 for radius 0.
double GetScatterAmount(double strength, double distance, double radius);

// The w x h box rotated by the turn's angle, times scale, rounded up, made
// odd and widened by 2.
void GetRotatedDabSize(int32_t w, int32_t h, double scale, const TTurn& turn, int32_t& outW, int32_t& outH);

// The tip image of a dab with its size, angle (negated when mirrored) and
// the scale from the image's larger side to the size; null without one.
const TTipImage* GetDabTipEntry(double& size, double& angle, double& scale, const CBrushInfo& brush, const TDab& dab);

// False when the tip takes its colour from the material.
bool UsesPlainColor(const TUnifiedTip& block, const TBrushTip& tip);

} // namespace vask
