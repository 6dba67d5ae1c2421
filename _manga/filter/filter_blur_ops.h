// The blur, noise and generator operations: Gaussian blur, unsharp mask,
// noise, swirl, chromatic aberration, mosaic, motion blur, lens blur and
// the cloud and sand generators, each an undoable apply (DoFilter...) on the
// filter frame and, but for the generators, a preview (PreviewFilter...) on
// the view's preview copies. Their parameters are lengths in pixels, which
// the previews multiply by the preview scale s when it is below 1, so that a
// reduced preview looks like the full-size result.
//
// Gaussian blur, unsharp mask, noise and mosaic filter each target layer's
// edit target; swirl and chromatic aberration the pixels whatever the edit
// target; motion blur, lens blur, cloud and sand the current layer alone.
#pragma once

#include "_manga/core/progress.h"

#include <cstdint>

namespace vask {

class CMangaCanvas;

void DoFilterGauss(CMangaCanvas* canvas, double radius, TProgressFunc progress);
void PreviewFilterGauss(CMangaCanvas* canvas, double radius);
// No mask kernel: a layer whose mask is edited stays.
void DoFilterUnsharpMask(CMangaCanvas* canvas, double radius, int32_t amount, TProgressFunc progress);
void PreviewFilterUnsharpMask(CMangaCanvas* canvas, double radius, int32_t amount);
// amount 0..1 (the dialog's strength / 255); the mode reaches the colour
// kernels only. The preview uses the amount as it is.
void DoFilterNoise(CMangaCanvas* canvas, double amount, int32_t mode);
void PreviewFilterNoise(CMangaCanvas* canvas, double amount, int32_t mode);
// 32- and 8-bit layers. Swirl has no preview: its preview does nothing.
void DoFilterSwirl(CMangaCanvas* canvas, double angle);
void PreviewFilterSwirl(CMangaCanvas* canvas, double angle);
// Red and blue shifted against an unchanged copy of each 64- or 32-bit layer.
void DoFilterChromaticAb(CMangaCanvas* canvas, int32_t shiftX, int32_t shiftY);
void PreviewFilterChromaticAb(CMangaCanvas* canvas, int32_t shiftX, int32_t shiftY);
// Cells of at least 1 x 1; a non-zero flag replaces whole cells.
void DoFilterMosaic(CMangaCanvas* canvas, int32_t cellWidth, int32_t cellHeight, int32_t flag);
void PreviewFilterMosaic(CMangaCanvas* canvas, int32_t cellWidth, int32_t cellHeight, int32_t flag);
// The current layer (32 or 8 bits); a distance of at least 1.
void DoFilterMotionBlur(CMangaCanvas* canvas, double distance, double angle, TProgressFunc progress);
void PreviewFilterMotionBlur(CMangaCanvas* canvas, double distance, double angle);
// The current layer (32 or 64 bits) through the time-sliced lens blur job,
// stepped in 100 ms slices until it is done or cancelled; a cancelled run
// leaves the pixels as they were. The preview has no 64-bit form.
void DoFilterLensBlur(CMangaCanvas* canvas, int32_t radius, double gamma, TProgressFunc progress);
void PreviewFilterLensBlur(CMangaCanvas* canvas, int32_t radius, double gamma);
// Mode 0 cloud and 1 sand by gradient noise, 2 cloud and 3 sand by the
// lattice generator, from the background to the foreground brush colour
// (ink values on 8-bit layers), seeded by the millisecond clock. Other
// layer kinds keep their pixels and get no undo record; the tile revision
// advances and the canvas redraws whatever the kind.
void DoFilterCloud(CMangaCanvas* canvas, int32_t mode, TProgressFunc progress);
// Wave and median do nothing.
void DoFilterWave(CMangaCanvas* canvas);
void PreviewFilterWave(CMangaCanvas* canvas);
void DoFilterMedian(CMangaCanvas* canvas);
void PreviewFilterMedian(CMangaCanvas* canvas);

// The cell side a preview at scale s uses: max(1, trunc(side s)) below
// scale 1, else max(1, side).
int32_t ScalePreviewCell(int32_t side, double scale);

} // namespace vask
