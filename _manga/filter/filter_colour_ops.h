// The colour adjustment operations: each filter as an undoable apply
// (DoFilter...) on the filter frame and a preview (PreviewFilter...) that
// runs the same kernels on the view's preview copies. None of them moves
// pixels, so the previews scale nothing.
//
// Forms (filter_frame.h): negative-positive, monochrome, levels,
// brightness/contrast, line extraction and the hue family filter the target
// layers through each layer's edit target; posterization, tone curves,
// channel operation and colour balance filter the target layers' bitmaps
// at their layer offsets; the gradient map the current layer alone. Undo
// captions are "Filter (" + the short name + ")", empty for tone curves and
// the channel operation.
#pragma once

#include "_manga/core/progress.h"
#include "_manga/kernel/pixel_maps.h"

#include <cstdint>

namespace vask {

class CGradient;
class CMangaCanvas;
struct TFilterKernels;

// Entries of a tone curve: one per 16-bit input value, output 0..65535.
constexpr int32_t kToneCurveSize = 65536;
// Entries of a tone table: one per 8-bit input value, output 0..255.996.
constexpr int32_t kToneTableSize = 256;

void DoFilterNegaPosi(CMangaCanvas* canvas, TProgressFunc progress);
void PreviewFilterNegaPosi(CMangaCanvas* canvas);
void DoFilterPoster(CMangaCanvas* canvas, int32_t levels, TProgressFunc progress);
void PreviewFilterPoster(CMangaCanvas* canvas, int32_t levels);
// Mode 0 grey by luminance, 1 by the channel average; any other mode runs
// no kernel under an empty caption.
void DoFilterMono(CMangaCanvas* canvas, int32_t mode, TProgressFunc progress);
void PreviewFilterMono(CMangaCanvas* canvas, int32_t mode);
void DoFilterLevel(CMangaCanvas* canvas, const TLevelParam& level, TProgressFunc progress);
void PreviewFilterLevel(CMangaCanvas* canvas, const TLevelParam& level);
// 8-bit layers hold ink density: their kernel gets the brightness negated.
void DoFilterBrightness(CMangaCanvas* canvas, int32_t brightness, int32_t contrast, TProgressFunc progress);
void PreviewFilterBrightness(CMangaCanvas* canvas, int32_t brightness, int32_t contrast);
void DoFilterLineExt(CMangaCanvas* canvas, const TLevelParam& level, TProgressFunc progress);
void PreviewFilterLineExt(CMangaCanvas* canvas, const TLevelParam& level);
// Hue in degrees, the two others percentages.
void DoFilterHLS(CMangaCanvas* canvas, int32_t hue, int32_t saturation, int32_t lightness, TProgressFunc progress);
void PreviewFilterHLS(CMangaCanvas* canvas, int32_t hue, int32_t saturation, int32_t lightness);
void DoFilterHLS2(CMangaCanvas* canvas, int32_t hue, int32_t saturation, int32_t lightness, TProgressFunc progress);
void PreviewFilterHLS2(CMangaCanvas* canvas, int32_t hue, int32_t saturation, int32_t lightness);
void DoFilterHCL(CMangaCanvas* canvas, float hue, float chroma, float luminance, TProgressFunc progress);
void PreviewFilterHCL(CMangaCanvas* canvas, float hue, float chroma, float luminance);
void DoFilterHSV(CMangaCanvas* canvas, int32_t hue, int32_t saturation, int32_t value, TProgressFunc progress);
void PreviewFilterHSV(CMangaCanvas* canvas, int32_t hue, int32_t saturation, int32_t value);
// Four curves of kToneCurveSize entries: 64-bit layers take the red, green
// and blue curves, 32-bit layers their tables (MakeToneTable), 8-bit
// layers the master table.
void DoFilterToneCurve(CMangaCanvas* canvas, const double* master, const double* red, const double* green,
                       const double* blue, TProgressFunc progress);
void PreviewFilterToneCurve(CMangaCanvas* canvas, const double* master, const double* red, const double* green,
                            const double* blue);
// Four ready tables of kToneTableSize entries; 64-bit layers stay.
void DoFilterToneCurveTables(CMangaCanvas* canvas, const double* master, const double* red, const double* green,
                             const double* blue, TProgressFunc progress);
void PreviewFilterToneCurveTables(CMangaCanvas* canvas, const double* master, const double* red,
                                  const double* green, const double* blue);
// The source choice of each output channel (FilterChannelOp32); no progress.
void DoFilterChannelOp(CMangaCanvas* canvas, int32_t alpha, int32_t red, int32_t green, int32_t blue);
void PreviewFilterChannelOp(CMangaCanvas* canvas, int32_t alpha, int32_t red, int32_t green, int32_t blue);
// 32-bit layers only.
void DoFilterBalance(CMangaCanvas* canvas, const TColorBalanceParam& balance, TProgressFunc progress);
void PreviewFilterBalance(CMangaCanvas* canvas, const TColorBalanceParam& balance);
// The current layer (64 or 32 bits) through the gradient, whose foreground
// and background stops take the brush colours.
void DoFilterGradMap(CMangaCanvas* canvas, const CGradient& gradient, TProgressFunc progress);
void PreviewFilterGradMap(CMangaCanvas* canvas, const CGradient& gradient);

// table[j] = curve[j x 256] / 256 for j = 0..255.
void MakeToneTable(double table[kToneTableSize], const double* curve);

} // namespace vask
