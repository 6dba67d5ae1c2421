// The frame every undoable filter operation follows on the document of a
// canvas: which layers it works on, the filter context of each image, the
// undo record pushed before the pixels change, the kernel chosen by the
// layer's depth and the refresh afterwards.
//
// Three forms: the target layers with a context built from each layer's
// edit target (RunTargetLayerFilter), the target layers with a context built
// from each layer bitmap and its layer offset, never the mask
// (RunTargetImageFilter), and the current layer alone
// (RunCurrentLayerFilter). Operations run on the GUI thread, set no busy flag
// and return when pixels, undo record and refresh are done.
#pragma once

#include "_manga/core/progress.h"
#include "_manga/image/image_fwd.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vask {

class CMangaCanvas;
class CMangaEdit;
class CMangaLayer;
struct TFilterContext;

// The kernels of one filter by depth; an empty entry means the filter has no
// kernel of that depth and leaves such a layer unchanged.
struct TFilterKernels {
    std::function<void(const TFilterContext&, CImageTile64&)> m_kernel64;
    std::function<void(const TFilterContext&, CImageTile32&)> m_kernel32;
    std::function<void(const TFilterContext&, CImageTile8&)> m_kernel8;
    std::function<void(const TFilterContext&, CImageTile1&)> m_kernel1;
    // Runs on the 16-bit mask image while the mask is the edit target.
    std::function<void(const TFilterContext&, CImageTile16&)> m_kernelMask;
    // The filtered layer's tile revisions advance by one.
    bool m_keepRevisions = false;
    // The pixel kernels run also while the layer's mask is the edit target
    // (and the mask kernel is not used).
    bool m_ignoreEditTarget = false;
};

// Fills a cleared context for the edit target of the layer: the current
// selection's mask when it has an allocated tile, the edit offset, and as
// work rectangle the whole edit image or the selection's tile bounds moved
// into the edit image's coordinates (not clipped to it).
void SetupFilterContext(TFilterContext& context, CMangaCanvas* canvas, const CMangaLayer* layer,
                        TProgressFunc progress);

// First step of a target-layer filter: a pending liquify committed, then
// one record snapshotting every listed layer. An empty list pushes nothing.
void BeginFilterUndo(CMangaEdit* edit, const std::vector<int32_t>& targets, const std::string& caption);
// Last step: each listed layer's uniform tiles folded, then its pixels or
// its mask refreshed by its edit target.
void EndFilterUndo(CMangaEdit* edit, const std::vector<int32_t>& targets);

// First step of a current-layer filter: the rectangle of the current
// layer's bitmap that the selection's tile bounds cover (the whole bitmap
// without a selection) recorded by the layer's depth. False, with nothing
// pushed, without a current layer or for a kind without a bitmap record.
bool BeginLayerFilterUndo(CMangaEdit* edit, const std::string& caption);
// Last step: the bitmap's uniform tiles folded and the same rectangle refreshed.
void EndLayerFilterUndo(CMangaEdit* edit);

// The target layers, each through SetupFilterContext: pixel kernels on the
// edited pixels, the mask kernel on an edited mask.
void RunTargetLayerFilter(CMangaCanvas* canvas, const std::string& caption, const TFilterKernels& kernels,
                          TProgressFunc progress);
// The target layers' bitmaps (64, 32 and 8 bits) with contexts from
// TFilterContext::Init64/32/8 at the layer offset; the mask is never filtered.
void RunTargetImageFilter(CMangaCanvas* canvas, const std::string& caption, const TFilterKernels& kernels,
                          TProgressFunc progress);
// The current layer alone through SetupFilterContext, with the kernel of its
// kind. Nothing, not even an undo record, without a current layer or
// without a kernel for its kind.
void RunCurrentLayerFilter(CMangaCanvas* canvas, const std::string& caption, const TFilterKernels& kernels,
                           TProgressFunc progress);

} // namespace vask
