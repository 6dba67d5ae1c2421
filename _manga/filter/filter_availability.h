// Whether each filter command (and the layer alignment command) can run on
// the document of a canvas: by the depth of the selected layers, the mask
// editing of the current layer, the number of target layers and the current
// selection. The predicates only read the document; each checks its
// conditions in the order several targets, mask editing, selection, depth
// and returns false at the first that fails.
#pragma once

#include <cstdint>

namespace vask {

class CMangaCanvas;

// The highest depth among the selected raster layers that are neither
// hidden nor locked: 32 (32- and 64-bit), 8 (8- and 16-bit), 1, or 0.
int32_t GetFilterBitDepth(const CMangaCanvas* canvas);
// The current layer has a mask and the mask is its edit target.
bool IsEditingCurrentMask(const CMangaCanvas* canvas);
// Two or more target layers.
bool HasSeveralFilterTargets(const CMangaCanvas* canvas);
// The current selection's outline reports a selection.
bool HasCurrentSelection(const CMangaCanvas* canvas);

bool CanFilterLevel(const CMangaCanvas* canvas);
bool CanFilterBrightness(const CMangaCanvas* canvas);
bool CanFilterHue(const CMangaCanvas* canvas);
bool CanFilterHLS(const CMangaCanvas* canvas);
bool CanFilterHCL(const CMangaCanvas* canvas);
bool CanFilterToneCurve(const CMangaCanvas* canvas);
bool CanFilterToneCurve2(const CMangaCanvas* canvas);
bool CanFilterPoster(const CMangaCanvas* canvas);
bool CanFilterNegaPosi(const CMangaCanvas* canvas);
bool CanFilterMono(const CMangaCanvas* canvas);
bool CanFilterChannelOp(const CMangaCanvas* canvas);
bool CanFilterChromaticAb(const CMangaCanvas* canvas);
bool CanFilterGradMap(const CMangaCanvas* canvas);
bool CanFilterBalance(const CMangaCanvas* canvas);
bool CanFilterUnsharpMask(const CMangaCanvas* canvas);
bool CanFilterGauss(const CMangaCanvas* canvas);
bool CanFilterMedian(const CMangaCanvas* canvas);
bool CanFilterMosaic(const CMangaCanvas* canvas);
bool CanFilterLineExt(const CMangaCanvas* canvas);
bool CanFilterSwirl(const CMangaCanvas* canvas);
bool CanFilterWave(const CMangaCanvas* canvas);
// Mode 0 Cloud, 1 Sand; false for a mode above 3.
bool CanFilterCloud(const CMangaCanvas* canvas, int32_t mode);
bool CanFilterWagara(const CMangaCanvas* canvas);
bool CanFilterNoise(const CMangaCanvas* canvas);
bool CanLayerAlign(const CMangaCanvas* canvas);

} // namespace vask
