/*
 * Builds sets of per-depth kernels for the blur, noise and distortion filters and hands them to
 * the filter frame. An apply passes its set and an undo caption to RunTargetLayerFilter or
 * RunCurrentLayerFilter. A preview first starts the preview copies, which yields the preview
 * scale, then runs a set through PreviewTargets. The kernels capture their parameters by value, so
 * a set stays usable after the function that built it returns. The cloud generators bypass the
 * frame: DoFilterCloud makes its own context, undo record, revision step and redraw.
 */
#include "_manga/filter/filter_blur_ops.h"

#include "_manga/brush/brush_env.h"
#include "_manga/canvas/filter_preview.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/core/timing.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/kernel/cloud.h"
#include "_manga/kernel/colour_filters.h"
#include "_manga/kernel/filter_context.h"
#include "_manga/filter/filter_frame.h"
#include "_manga/filter/filter_previews.h"
#include "_manga/kernel/gauss_blur.h"
#include "_manga/kernel/gauss_blur_grey.h"
#include "_manga/kernel/lens_blur.h"
#include "_manga/kernel/mosaic.h"
#include "_manga/kernel/motion_blur.h"
#include "_manga/kernel/noise.h"
#include "_manga/kernel/swirl.h"
#include "_manga/kernel/unsharp_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "_manga/tool/manga_edit.h"

#include <algorithm>

namespace vask {

namespace {

// Lengths shrink with the preview; at scale 1 (or the full-size fallback
// above it) they stay.
double ScaleLength(double length, double scale)
{
    // A length of 10 becomes 5 at scale 0.5 but stays 10 at scale 1 or 2. The result is not
    // rounded, so callers that need whole pixels convert it themselves.
    return scale < 1.0 ? length * scale : length;
}

// Expects the preview to be started already: the callers need the scale from that start to build
// the kernels, so it cannot happen in here. The redraw comes last so that it shows the filtered
// copies.
void PreviewTargets(CMangaCanvas* canvas, const TFilterKernels& kernels)
{
    RunFilterPreviewKernels(canvas, kernels);
    canvas->UpdateViewAll();
}

// Fills the 64-, 32- and 8-bit slots and the mask slot, which takes the 16-bit kernel. There is no
// 1-bit kernel. These kernels take the context by pointer, unlike the others in this namespace.
TFilterKernels GaussKernels(double radius)
{
    TFilterKernels k;
    k.m_kernel64 = [radius](const TFilterContext& c, CImageTile64& i) { FilterGauss64(&c, i, radius); };
    k.m_kernel32 = [radius](const TFilterContext& c, CImageTile32& i) { FilterGauss32(&c, i, radius); };
    k.m_kernel8 = [radius](const TFilterContext& c, CImageTile8& i) { FilterGauss8(&c, i, radius); };
    k.m_kernelMask = [radius](const TFilterContext& c, CImageTile16& i) { FilterGauss16(&c, i, radius); };
    k.m_keepRevisions = true;
    return k;
}

// The radius is a length that previews scale before calling this, while the amount is a strength
// and goes through unchanged. The 1-bit slot stays empty, as the mask slot does.
TFilterKernels UnsharpKernels(double radius, int32_t amount)
{
    TFilterKernels k;
    k.m_kernel64 = [=](const TFilterContext& c, CImageTile64& i) { FilterUnsharpMask64(c, i, radius, amount); };
    k.m_kernel32 = [=](const TFilterContext& c, CImageTile32& i) { FilterUnsharpMask32(c, i, radius, amount); };
    k.m_kernel8 = [=](const TFilterContext& c, CImageTile8& i) { FilterUnsharpMask8(c, i, radius, amount); };
    return k;
}

// Fills all five slots, so 1-bit layers get noise too. The 8-bit, 1-bit and mask kernels have no
// mode parameter; changing the mode makes no difference there.
TFilterKernels NoiseKernels(double amount, int32_t mode)
{
    TFilterKernels k;
    k.m_kernel64 = [=](const TFilterContext& c, CImageTile64& i) { FilterNoise64(c, i, amount, mode); };
    k.m_kernel32 = [=](const TFilterContext& c, CImageTile32& i) { FilterNoise32(c, i, amount, mode); };
    k.m_kernel8 = [=](const TFilterContext& c, CImageTile8& i) { FilterNoise8(c, i, amount); };
    k.m_kernel1 = [=](const TFilterContext& c, CImageTile1& i) { FilterNoise1(c, i, amount); };
    k.m_kernelMask = [=](const TFilterContext& c, CImageTile16& i) { FilterNoise16(c, i, amount); };
    k.m_keepRevisions = true;
    return k;
}

// Leaves the 64-bit slot empty. Setting m_ignoreEditTarget makes the run work on the pixels even
// while the mask is being edited, which is why no mask kernel is needed.
TFilterKernels SwirlKernels(double angle)
{
    TFilterKernels k;
    k.m_kernel32 = [angle](const TFilterContext& c, CImageTile32& i) { FilterSwirl32(c, i, angle); };
    k.m_kernel8 = [angle](const TFilterContext& c, CImageTile8& i) { FilterSwirl8(c, i, angle); };
    k.m_ignoreEditTarget = true;
    return k;
}

TFilterKernels ChromaticKernels(int32_t dx, int32_t dy)
{
    TFilterKernels k;
    k.m_kernel64 = [=](const TFilterContext& c, CImageTile64& i) {
        // The copy is taken before the kernel writes, because each shifted channel is read from
        // another position. Reading from the image being written would pick up pixels that were
        // already shifted.
        const CImageTile64 source(i);
        FilterChromaticAb64(c, i, source, dx, dy);
    };
    k.m_kernel32 = [=](const TFilterContext& c, CImageTile32& i) {
        const CImageTile32 source(i);
        FilterChromaticAb32(c, i, source, dx, dy);
    };
    k.m_ignoreEditTarget = true;
    return k;
}

// Each kernel reads cells from a copy made on entry and writes to the image, so finished cells do
// not feed into later ones. The source comes before the image in these calls, the reverse of the
// chromatic aberration kernels. Both sides must be at least 1; the callers clamp them.
TFilterKernels MosaicKernels(int32_t w, int32_t h, int32_t flag)
{
    const bool whole = flag != 0;
    TFilterKernels k;
    k.m_kernel64 = [=](const TFilterContext& c, CImageTile64& i) {
        const CImageTile64 source(i);
        FilterMosaic64(c, source, i, w, h, whole);
    };
    k.m_kernel32 = [=](const TFilterContext& c, CImageTile32& i) {
        const CImageTile32 source(i);
        FilterMosaic32(c, source, i, w, h, whole);
    };
    k.m_kernel8 = [=](const TFilterContext& c, CImageTile8& i) {
        const CImageTile8 source(i);
        FilterMosaic8(c, source, i, w, h, whole);
    };
    k.m_kernelMask = [=](const TFilterContext& c, CImageTile16& i) {
        const CImageTile16 source(i);
        FilterMosaic16(c, source, i, w, h, whole);
    };
    k.m_keepRevisions = true;
    return k;
}

// Takes the distance as already clamped to at least 1 by both callers. Only the distance depends
// on the preview scale; the angle is the same at every size.
TFilterKernels MotionBlurKernels(double distance, double angle)
{
    TFilterKernels k;
    k.m_kernel32 = [=](const TFilterContext& c, CImageTile32& i) { FilterMotionBlur32(c, i, distance, angle); };
    k.m_kernel8 = [=](const TFilterContext& c, CImageTile8& i) { FilterMotionBlur8(c, i, distance, angle); };
    k.m_ignoreEditTarget = true;
    return k;
}

// Steps the job in 100 ms slices; false when it was cancelled.
bool RunLensBlurJob(CLensBlur& job)
{
    // Cancellation is checked between slices, so a cancel takes effect once the current Step
    // returns. A job that is cancelled reports false even if it is also done.
    while (!job.IsDone() && !job.IsCancelled())
        job.Step(100);
    return !job.IsCancelled();
}

// Declared without a general body: only the 32- and 64-bit specialisations below exist. The kernel
// lambdas select one through the type of their image argument, so another tile type would compile
// but fail to link.
template <class TTiled>
void LensBlurInto(const TFilterContext& context, TTiled& image, int32_t radius, double gamma);

template <>
void LensBlurInto<CImageTile32>(const TFilterContext& context, CImageTile32& image, int32_t radius, double gamma)
{
    // The job builds its result in an output of its own, and the image is overwritten only after a
    // complete run. That is what keeps a cancelled blur from leaving a half-filtered layer.
    CLensBlur job;
    job.Init32(context, image, radius, gamma);
    if (RunLensBlurJob(job))
        image.Copy(job.GetOutput32());
}

template <>
void LensBlurInto<CImageTile64>(const TFilterContext& context, CImageTile64& image, int32_t radius, double gamma)
{
    CLensBlur job;
    job.Init64(context, image, radius, gamma);
    if (RunLensBlurJob(job))
        image.Copy(job.GetOutput64());
}

// The current layer's context of the cloud generators: the layer offset
// and the selection's tile bounds moved into the bitmap, or the bitmap.
TFilterContext MakeCloudContext(const CMangaDoc* doc, const CMangaLayer& layer, TProgressFunc progress)
{
    CSelectMask* selection = doc->GetCurrentSelectMask();
    // No selection, or a selection without tiles, gives a null mask, and the rectangle below then
    // spans the whole bitmap.
    const CImageTile8* tiles = selection != nullptr ? selection->GetTilesIfAny() : nullptr;
    TFilterContext context;
    context.m_progress = progress;
    context.m_mask = tiles;
    context.m_ofsX = layer.GetOfsX();
    context.m_ofsY = layer.GetOfsY();
    // Selection bounds are in canvas coordinates, so the layer offset is subtracted. With a layer
    // at x offset 100, tile bounds that begin at x 300 begin at 200 in the bitmap.
    context.m_rect = tiles != nullptr ? TRect(tiles->GetTileBounds(), -layer.GetOfsX(), -layer.GetOfsY())
                                      : TRect(layer.GetWidth(), layer.GetHeight());
    return context;
}

void DrawCloud32(const TFilterContext& context, CMangaLayer& layer, int32_t mode, const CBrushEnv& env)
{
    const TPixel32 fore{env.GetForeColor()};
    const TPixel32 back{env.GetBackColor()};
    // Keeps the low 32 bits of the clock. The lattice branch casts the same value to a signed
    // seed, which may be negative; as a seed only its variation between runs matters.
    const uint32_t seed = static_cast<uint32_t>(GetTimeMs());
    // Modes below 2 use the gradient noise and the rest the lattice. Within each branch only the
    // first mode selects cloud, so any value other than 0 or 2 ends up as sand.
    if (mode < 2) {
        TCloudParam param;
        mode == 0 ? param.SetCloud() : param.SetSand();
        param.m_seed = seed;
        param.m_protectAlpha = layer.IsProtectAlpha();
        FilterCloud32(context, layer.m_image32, fore, back, param);
    } else {
        TCloudLatticeParam param;
        mode == 2 ? param.SetCloud() : param.SetSand();
        param.m_seed = static_cast<int32_t>(seed);
        param.m_protectAlpha = layer.IsProtectAlpha();
        FilterCloudLattice32(context, layer.m_image32, fore, back, param);
    }
}

// Parallels DrawCloud32 with the same choice of generator, but draws with the inverse grey of the
// two brush colours. It leaves m_protectAlpha at the parameter's default instead of taking it from
// the layer.
void DrawCloud8(const TFilterContext& context, CMangaLayer& layer, int32_t mode, const CBrushEnv& env)
{
    const uint32_t fore = static_cast<uint32_t>(env.GetForeInverseGrey());
    const uint32_t back = static_cast<uint32_t>(env.GetBackInverseGrey());
    const uint32_t seed = static_cast<uint32_t>(GetTimeMs());
    if (mode < 2) {
        TCloudParam param;
        mode == 0 ? param.SetCloud() : param.SetSand();
        param.m_seed = seed;
        FilterCloud8(context, layer.m_image8, fore, back, param);
    } else {
        TCloudLatticeParam param;
        mode == 2 ? param.SetCloud() : param.SetSand();
        param.m_seed = static_cast<int32_t>(seed);
        FilterCloudLattice8(context, layer.m_image8, fore, back, param);
    }
}

} // namespace

int32_t ScalePreviewCell(int32_t side, double scale)
{
    const int32_t scaled = scale < 1.0 ? static_cast<int32_t>(side * scale) : side;
    // A side of 3 at scale 0.25 gives 0.75, truncates to 0 and is raised to 1. Without the minimum
    // a small cell would vanish in a strongly reduced preview.
    return std::max(1, scaled);
}

void DoFilterGauss(CMangaCanvas* canvas, double radius, TProgressFunc progress)
{
    RunTargetLayerFilter(canvas, "Filter (Gauss)", GaussKernels(radius), progress);
}

void PreviewFilterGauss(CMangaCanvas* canvas, double radius)
{
    // The start has to come first: it prepares the copies the kernels run on and returns the scale
    // the radius is multiplied by. A radius of 8 at scale 0.5 blurs the preview with 4.
    const double scale = StartTargetLayerPreview(canvas);
    PreviewTargets(canvas, GaussKernels(ScaleLength(radius, scale)));
}

void DoFilterUnsharpMask(CMangaCanvas* canvas, double radius, int32_t amount, TProgressFunc progress)
{
    RunTargetLayerFilter(canvas, "Filter (UnsharpMask)", UnsharpKernels(radius, amount), progress);
}

void PreviewFilterUnsharpMask(CMangaCanvas* canvas, double radius, int32_t amount)
{
    const double scale = StartTargetLayerPreview(canvas);
    PreviewTargets(canvas, UnsharpKernels(ScaleLength(radius, scale), amount));
}

void DoFilterNoise(CMangaCanvas* canvas, double amount, int32_t mode)
{
    RunTargetLayerFilter(canvas, "Filter (Noise)", NoiseKernels(amount, mode), nullptr);
}

void PreviewFilterNoise(CMangaCanvas* canvas, double amount, int32_t mode)
{
    // The call is needed to set up the preview copies. Its returned scale is dropped because
    // neither the amount nor the mode is a length.
    StartTargetLayerPreview(canvas);
    PreviewTargets(canvas, NoiseKernels(amount, mode));
}

void DoFilterSwirl(CMangaCanvas* canvas, double angle)
{
    RunTargetLayerFilter(canvas, "Filter (Swirl)", SwirlKernels(angle), nullptr);
}

void PreviewFilterSwirl(CMangaCanvas*, double) {}

void DoFilterChromaticAb(CMangaCanvas* canvas, int32_t shiftX, int32_t shiftY)
{
    RunTargetLayerFilter(canvas, "Filter (ChromaticAb)", ChromaticKernels(shiftX, shiftY), nullptr);
}

void PreviewFilterChromaticAb(CMangaCanvas* canvas, int32_t shiftX, int32_t shiftY)
{
    const double scale = StartTargetLayerPreview(canvas);
    // Shifts are whole pixels, so the cast truncates towards zero for both signs: 5 at scale 0.5
    // becomes 2 and -5 becomes -2. A shift of 1 at that scale becomes 0.
    const int32_t dx = static_cast<int32_t>(ScaleLength(shiftX, scale));
    const int32_t dy = static_cast<int32_t>(ScaleLength(shiftY, scale));
    PreviewTargets(canvas, ChromaticKernels(dx, dy));
}

void DoFilterMosaic(CMangaCanvas* canvas, int32_t cellWidth, int32_t cellHeight, int32_t flag)
{
    // Zero or negative sides become 1 here, before the kernels capture them. The preview gets the
    // same lower limit from ScalePreviewCell.
    const TFilterKernels kernels = MosaicKernels(std::max(1, cellWidth), std::max(1, cellHeight), flag);
    RunTargetLayerFilter(canvas, "Filter (Mosaic)", kernels, nullptr);
}

void PreviewFilterMosaic(CMangaCanvas* canvas, int32_t cellWidth, int32_t cellHeight, int32_t flag)
{
    const double scale = StartTargetLayerPreview(canvas);
    PreviewTargets(canvas,
                   MosaicKernels(ScalePreviewCell(cellWidth, scale), ScalePreviewCell(cellHeight, scale), flag));
}

void DoFilterMotionBlur(CMangaCanvas* canvas, double distance, double angle, TProgressFunc progress)
{
    RunCurrentLayerFilter(canvas, "Filter (Motion Blur)", MotionBlurKernels(std::max(1.0, distance), angle),
                          progress);
}

void PreviewFilterMotionBlur(CMangaCanvas* canvas, double distance, double angle)
{
    const double scale = StartCurrentLayerPreview(canvas);
    // The minimum is applied after scaling, so a distance of 3 at scale 0.25 gives 0.75 and is
    // raised to 1. Clamping first would let the kernel receive less than 1.
    PreviewTargets(canvas, MotionBlurKernels(std::max(1.0, distance * scale), angle));
}

void DoFilterLensBlur(CMangaCanvas* canvas, int32_t radius, double gamma, TProgressFunc progress)
{
    // Both slots call the same template, which picks the matching job set-up by image type. The
    // progress callback reaches the job through the context.
    TFilterKernels kernels;
    kernels.m_kernel32 = [=](const TFilterContext& c, CImageTile32& i) { LensBlurInto(c, i, radius, gamma); };
    kernels.m_kernel64 = [=](const TFilterContext& c, CImageTile64& i) { LensBlurInto(c, i, radius, gamma); };
    kernels.m_ignoreEditTarget = true;
    RunCurrentLayerFilter(canvas, "Filter (Lens Blur)", kernels, progress);
}

void PreviewFilterLensBlur(CMangaCanvas* canvas, int32_t radius, double gamma)
{
    StartCurrentLayerPreview(canvas);
    TFilterKernels kernels;
    kernels.m_kernel32 = [=](const TFilterContext& c, CImageTile32& i) { LensBlurInto(c, i, radius, gamma); };
    kernels.m_ignoreEditTarget = true;
    PreviewTargets(canvas, kernels);
}

void DoFilterCloud(CMangaCanvas* canvas, int32_t mode, TProgressFunc progress)
{
    CMangaDoc* doc = canvas->GetDoc();
    CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    const CBrushEnv* env = doc->GetBrushEnv();
    // Leaves before the wait cursor is shown, so this early return has nothing to restore. The
    // brush environment is required because the colours come from it.
    if (layer == nullptr || env == nullptr)
        return;
    const TFilterContext context = MakeCloudContext(doc, *layer, progress);
    const TCursorHandle cursor = BeginWaitCursor();
    const char* caption = (mode == 1 || mode == 3) ? "Filter (Sand)" : "Filter (Cloud)";
    // Read before drawing so that the revision ends exactly one above its starting value, even if
    // drawing or the undo record changes it in between.
    const uint32_t revision = layer->GetTileRevision();
    // The kind is tested first, so an unsupported layer never opens an undo record. If the record
    // cannot be opened nothing is drawn, and EndLayerFilterUndo is reached only after a successful
    // begin.
    if ((layer->IsKind32() || layer->IsKind8()) && BeginLayerFilterUndo(canvas->GetEdit(), caption)) {
        if (layer->IsKind32())
            DrawCloud32(context, *layer, mode, *env);
        else
            DrawCloud8(context, *layer, mode, *env);
        EndLayerFilterUndo(canvas->GetEdit());
    }
    // From here on the steps run on every path past the early return, including the one that drew
    // nothing. The cursor must be restored on all of them.
    layer->SetTileRevision(revision + 1);
    canvas->UpdateViewAll();
    EndWaitCursor(cursor);
}

void DoFilterWave(CMangaCanvas*) {}

void PreviewFilterWave(CMangaCanvas*) {}

void DoFilterMedian(CMangaCanvas*) {}

void PreviewFilterMedian(CMangaCanvas*) {}

} // namespace vask
