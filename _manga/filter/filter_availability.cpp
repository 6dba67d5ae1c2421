/*
 * Answers for each filter command whether it may run on a canvas right now. The public predicates
 * are mostly one-line combinations of four questions: the depth of the selected layers, whether
 * the current layer's mask is being edited, how many target layers there are, and whether a
 * selection exists. Nothing is cached, so each call reflects the document at that moment.
 */
#include "_manga/filter/filter_availability.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"

namespace vask {

namespace {

bool DepthAbove7(const CMangaCanvas* canvas)
{
    // Depths come as 0, 1, 8 or 32, so this accepts grey and colour layers and refuses 1-bit ones
    // and the case of no usable layer.
    return GetFilterBitDepth(canvas) > 7;
}

bool DepthColor(const CMangaCanvas* canvas)
{
    return GetFilterBitDepth(canvas) >= 32;
}

bool UnmaskedDepthAbove7(const CMangaCanvas* canvas)
{
    return !IsEditingCurrentMask(canvas) && DepthAbove7(canvas);
}

bool UnmaskedColor(const CMangaCanvas* canvas)
{
    return !IsEditingCurrentMask(canvas) && DepthColor(canvas);
}

// One unmasked colour target: the rule of the current-layer filters.
bool SingleUnmaskedColor(const CMangaCanvas* canvas)
{
    return !HasSeveralFilterTargets(canvas) && UnmaskedColor(canvas);
}

} // namespace

int32_t GetFilterBitDepth(const CMangaCanvas* canvas)
{
    return canvas->GetDoc()->GetSelectedLayersBitDepth();
}

bool IsEditingCurrentMask(const CMangaCanvas* canvas)
{
    const CMangaDoc* doc = canvas->GetDoc();
    // Mask editing is judged on the current layer alone, while the depth comes from the selected
    // layers, so the two answers may concern different layers.
    const CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    return layer != nullptr && layer->IsEditingMask();
}

bool HasSeveralFilterTargets(const CMangaCanvas* canvas)
{
    return canvas->GetDoc()->GetTargetLayers().size() >= 2;
}

bool HasCurrentSelection(const CMangaCanvas* canvas)
{
    CSelectMask* selection = canvas->GetDoc()->GetCurrentSelectMask();
    // A select mask can exist without anything being selected, so its outline is asked too.
    return selection != nullptr && selection->GetOutline().HasSelection();
}

// Like Poster, Gauss and Mosaic below, this has no mask test and stays available while a mask is
// edited, provided the depth of the selected layers is high enough.
bool CanFilterLevel(const CMangaCanvas* canvas) { return DepthAbove7(canvas); }
bool CanFilterBrightness(const CMangaCanvas* canvas) { return UnmaskedDepthAbove7(canvas); }
bool CanFilterHue(const CMangaCanvas* canvas) { return UnmaskedColor(canvas); }
bool CanFilterHLS(const CMangaCanvas* canvas) { return UnmaskedColor(canvas); }
bool CanFilterHCL(const CMangaCanvas* canvas) { return UnmaskedColor(canvas); }
bool CanFilterToneCurve(const CMangaCanvas* canvas) { return UnmaskedDepthAbove7(canvas); }
bool CanFilterToneCurve2(const CMangaCanvas* canvas) { return UnmaskedDepthAbove7(canvas); }
bool CanFilterPoster(const CMangaCanvas* canvas) { return DepthAbove7(canvas); }
// Any depth above 0 will do, so 1-bit layers are accepted here, as they are by Wagara and Noise.
bool CanFilterNegaPosi(const CMangaCanvas* canvas) { return GetFilterBitDepth(canvas) > 0; }
bool CanFilterMono(const CMangaCanvas* canvas) { return UnmaskedColor(canvas); }

bool CanFilterChannelOp(const CMangaCanvas* canvas)
{
    // The one filter here that an existing selection rules out.
    return !IsEditingCurrentMask(canvas) && !HasCurrentSelection(canvas) && DepthColor(canvas);
}

bool CanFilterChromaticAb(const CMangaCanvas* canvas) { return UnmaskedColor(canvas); }
// Unlike the other colour filters, this one also requires that there are fewer than two target
// layers.
bool CanFilterGradMap(const CMangaCanvas* canvas) { return SingleUnmaskedColor(canvas); }
bool CanFilterBalance(const CMangaCanvas* canvas) { return UnmaskedColor(canvas); }
bool CanFilterUnsharpMask(const CMangaCanvas* canvas) { return UnmaskedDepthAbove7(canvas); }
bool CanFilterGauss(const CMangaCanvas* canvas) { return DepthAbove7(canvas); }
// Always unavailable whatever the document holds, as are Swirl and Wave; the canvas argument is
// not read.
bool CanFilterMedian(const CMangaCanvas*) { return false; }
bool CanFilterMosaic(const CMangaCanvas* canvas) { return DepthAbove7(canvas); }
bool CanFilterLineExt(const CMangaCanvas* canvas) { return UnmaskedColor(canvas); }
bool CanFilterSwirl(const CMangaCanvas*) { return false; }
bool CanFilterWave(const CMangaCanvas*) { return false; }

bool CanFilterCloud(const CMangaCanvas* canvas, int32_t mode)
{
    // Modes up to 3 pass this test. The single-target rule matches that of GradMap, but the depth
    // test below also admits grey layers.
    if (HasSeveralFilterTargets(canvas) || IsEditingCurrentMask(canvas) || mode > 3)
        return false;
    return DepthAbove7(canvas);
}

bool CanFilterWagara(const CMangaCanvas* canvas)
{
    // Differs from Noise only in being refused while the current mask is edited.
    return !IsEditingCurrentMask(canvas) && GetFilterBitDepth(canvas) > 0;
}

bool CanFilterNoise(const CMangaCanvas* canvas) { return GetFilterBitDepth(canvas) > 0; }
bool CanLayerAlign(const CMangaCanvas*) { return true; }

} // namespace vask
