// What the filter dialogs and commands do with the view's filter preview:
// start it on the target layers or the current layer, run a filter's
// kernels on the reduced copies, redraw, reset and end it. A preview never
// touches the layers or the undo history.
#pragma once

#include "_manga/image/image_fwd.h"
#include "_manga/tool/manga_edit.h"

#include <cstdint>

namespace vask {

class CMangaCanvas;
struct TFilterKernels;

// Starts the preview of the target layers (margin kFilterPreviewMargin) and
// returns its scale, by which pixel-length parameters are to be multiplied.
double StartTargetLayerPreview(CMangaCanvas* canvas);
// The same for the current layer alone.
double StartCurrentLayerPreview(CMangaCanvas* canvas);
// Runs the kernels on every preview entry's copy, with the work rectangle,
// selection and offsets of CMangaView::GetFilterTarget and the edit-target
// tests of the apply.
void RunFilterPreviewKernels(CMangaCanvas* canvas, const TFilterKernels& kernels);

// A fresh unfiltered preview of the current layer, then a full redraw.
void ResetFilterPreview(CMangaCanvas* canvas);
// Ends the preview, redraws everything and sets the tool mode back to 0.
void EndFilterPreview(CMangaCanvas* canvas);
// Ends the preview and redraws, keeping the tool mode.
void EndFilterPreviewKeepMode(CMangaCanvas* canvas);
// Tool mode 1 with the preview of the current layer, and the callback the
// canvas calls while the mode lasts.
void StartFilterPreviewMode(CMangaCanvas* canvas, CMangaEdit::TToolModeCallback callback);
// Full-size buffers for the target layers.
void StartFilterPreviewFull(CMangaCanvas* canvas);
// The redraw after a preview pass: through the display tile cache when the
// settings' tiled display is on, else a full redraw.
void RefreshFilterPreview(CMangaCanvas* canvas);
// CMangaView::UpdateForPreview with tiled display on, else a full redraw.
void RefreshFilterPreviewTiled(CMangaCanvas* canvas);
// While every target is a colour layer: the layer's render caches rebuilt
// from the image of its depth (which must have the bitmap's size) in place
// of its bitmap, when its pixels are the edit target. The bitmap stays.
void ShowLayerSubstitute(CMangaCanvas* canvas, int32_t layerIndex, CImageTile64* image64, CImageTile32* image32);
// Every target layer is a 64- or 32-bit layer (true for none).
bool AreFilterTargetsColor(CMangaCanvas* canvas);

} // namespace vask
