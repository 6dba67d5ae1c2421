/*
 * Builds kernel sets for the tone and colour filters and runs them either on the target layers
 * through the filter frame or on the view's preview copies through PreviewTargets. Each apply and
 * its preview share one builder, so both use the same parameters and conversions. Parameters are
 * mostly captured by value, but the tone-curve tables, the 64-bit curves and the gradient are
 * borrowed and must outlive the run. The gradient map differs from the rest: it works on the
 * current layer alone, with its own context and undo record.
 */
#include "_manga/filter/filter_colour_ops.h"

#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/document/manga_doc.h"
#include "_manga/kernel/colour_filters.h"
#include "_manga/kernel/filter_context.h"
#include "_manga/filter/filter_frame.h"
#include "_manga/filter/filter_previews.h"
#include "_manga/kernel/hue_filters.h"
#include "_manga/kernel/mono_filters.h"
#include "_manga/kernel/tone_filters.h"
#include "_manga/gradient/gradient.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "_manga/tool/manga_edit.h"

namespace vask {

namespace {

// How a preview redraws after its kernels ran.
enum TPreviewRedraw { REDRAW_ALL, REDRAW_REFRESH };

// Starts the preview, filters the copies and redraws, in that order. The scale returned by the
// start is ignored, since no kernel set passed here is adjusted to the preview size. Callers must
// not have built anything that depends on it.
void PreviewTargets(CMangaCanvas* canvas, const TFilterKernels& kernels, TPreviewRedraw redraw)
{
    StartTargetLayerPreview(canvas);
    RunFilterPreviewKernels(canvas, kernels);
    if (redraw == REDRAW_REFRESH)
        RefreshFilterPreview(canvas);
    else
        canvas->UpdateViewAll();
}

// Kernels that run on the pixels whatever the edit target.
TFilterKernels PixelsAlways(TFilterKernels kernels)
{
    kernels.m_ignoreEditTarget = true;
    return kernels;
}

// Fills every depth and the mask slot, and does not set m_ignoreEditTarget, so an edited mask is
// inverted instead of the pixels.
TFilterKernels NegaPosiKernels()
{
    TFilterKernels k;
    k.m_kernel64 = [](const TFilterContext& c, CImageTile64& i) { FilterNegaPosi64(c, i); };
    k.m_kernel32 = [](const TFilterContext& c, CImageTile32& i) { FilterNegaPosi32(c, i); };
    k.m_kernel8 = [](const TFilterContext& c, CImageTile8& i) { FilterNegaPosi8(c, i); };
    k.m_kernel1 = [](const TFilterContext& c, CImageTile1& i) { FilterNegaPosi1(c, i); };
    k.m_kernelMask = [](const TFilterContext& c, CImageTile16& i) { FilterNegaPosi16(c, i); };
    return k;
}

// Has 64-, 32- and 8-bit kernels but none for 1-bit layers or masks. PixelsAlways matches that:
// with the mask as edit target the pixels are still the ones processed.
TFilterKernels PosterKernels(int32_t levels)
{
    TFilterKernels k;
    k.m_kernel64 = [levels](const TFilterContext& c, CImageTile64& i) { FilterPoster64(c, i, levels); };
    k.m_kernel32 = [levels](const TFilterContext& c, CImageTile32& i) { FilterPoster32(c, i, levels); };
    k.m_kernel8 = [levels](const TFilterContext& c, CImageTile8& i) { FilterPoster8(c, i, levels); };
    return PixelsAlways(k);
}

// Only modes 0 and 1 fill any slot; another mode returns a set without kernels. Grey layers have
// no kernel in either mode. A new mode needs a branch here and one in MonoCaption.
TFilterKernels MonoKernels(int32_t mode)
{
    TFilterKernels k;
    if (mode == 0) {
        k.m_kernel64 = [](const TFilterContext& c, CImageTile64& i) { FilterMonoY64(c, i); };
        k.m_kernel32 = [](const TFilterContext& c, CImageTile32& i) { FilterMonoY32(c, i); };
    } else if (mode == 1) {
        k.m_kernel64 = [](const TFilterContext& c, CImageTile64& i) { FilterMonoRGB64(c, i); };
        k.m_kernel32 = [](const TFilterContext& c, CImageTile32& i) { FilterMonoRGB32(c, i); };
    }
    return PixelsAlways(k);
}

// Must stay in step with MonoKernels: the same two modes have a caption, and any other gives an
// empty one.
const char* MonoCaption(int32_t mode)
{
    if (mode == 0)
        return "Filter (Mono/Y)";
    if (mode == 1)
        return "Filter (Mono/RGB)";
    return "";
}

TFilterKernels LevelKernels(const TLevelParam& level)
{
    TFilterKernels k;
    // The colour kernels take one setting per channel and get the same one three times, so all
    // three channels change alike. The 8-bit and mask kernels have a single channel and take it
    // once.
    k.m_kernel64 = [level](const TFilterContext& c, CImageTile64& i) { FilterLevel64(c, i, level, level, level); };
    k.m_kernel32 = [level](const TFilterContext& c, CImageTile32& i) { FilterLevel32(c, i, level, level, level); };
    k.m_kernel8 = [level](const TFilterContext& c, CImageTile8& i) { FilterLevel8(c, i, level); };
    k.m_kernelMask = [level](const TFilterContext& c, CImageTile16& i) { FilterLevel16(c, i, level); };
    return k;
}

TFilterKernels BrightnessKernels(int32_t brightness, int32_t contrast)
{
    TFilterKernels k;
    k.m_kernel64 = [=](const TFilterContext& c, CImageTile64& i) { FilterBrightness64(c, i, brightness, contrast); };
    k.m_kernel32 = [=](const TFilterContext& c, CImageTile32& i) { FilterBrightness32(c, i, brightness, contrast); };
    // The sign is flipped because 8-bit layers hold ink, where a larger value is darker. A
    // brightness of 20 is passed as -20 to lighten the layer as it does a colour one; the contrast
    // keeps its sign.
    k.m_kernel8 = [=](const TFilterContext& c, CImageTile8& i) { FilterBrightness8(c, i, -brightness, contrast); };
    return k;
}

// Has kernels for colour layers only. The level is copied into the lambdas, so the caller's
// parameter need not outlive the set.
TFilterKernels LineExtKernels(const TLevelParam& level)
{
    TFilterKernels k;
    k.m_kernel64 = [level](const TFilterContext& c, CImageTile64& i) { FilterLineExt64(c, i, level); };
    k.m_kernel32 = [level](const TFilterContext& c, CImageTile32& i) { FilterLineExt32(c, i, level); };
    return PixelsAlways(k);
}

// Kernels of the hue family: 64 and 32 bits with the three values as given.
template <class T, void (*F64)(const TFilterContext&, CImageTile64&, T, T, T),
          void (*F32)(const TFilterContext&, CImageTile32&, T, T, T)>
TFilterKernels HueKernels(T a, T b, T c)
{
    // The two kernel functions are template arguments and only a, b and c are captured. T must
    // match their signatures exactly: double for HLS, HLS2 and HSV, float for HCL. The meaning of
    // b and c depends on the kernel, so the wrappers below are responsible for the order.
    TFilterKernels k;
    k.m_kernel64 = [=](const TFilterContext& ctx, CImageTile64& i) { F64(ctx, i, a, b, c); };
    k.m_kernel32 = [=](const TFilterContext& ctx, CImageTile32& i) { F32(ctx, i, a, b, c); };
    return PixelsAlways(k);
}

double Percent(int32_t value)
{
    // The cast comes before the division; integer division would turn 50 into 0 instead of 0.5.
    // Negative values keep their sign, so -25 gives -0.25.
    return static_cast<double>(value) / 100.0;
}

TFilterKernels HLSKernels(int32_t hue, int32_t saturation, int32_t lightness)
{
    // Lightness goes before saturation here, the reverse of this function's own parameters. Hue
    // 30, saturation 50 and lightness -20 reach the kernel as 30, -0.2 and 0.5. Swapping the two
    // would still compile, as both are doubles.
    return HueKernels<double, FilterHLS64, FilterHLS32>(hue, Percent(lightness), Percent(saturation));
}

TFilterKernels HLS2Kernels(int32_t hue, int32_t saturation, int32_t lightness)
{
    // Uses the same swapped order as HLSKernels, with lightness ahead of saturation.
    return HueKernels<double, FilterHLS2_64, FilterHLS2_32>(hue, Percent(lightness), Percent(saturation));
}

TFilterKernels HCLKernels(float hue, float chroma, float luminance)
{
    // The floats pass through as given, with no division by 100, so callers supply them in the
    // kernel's own units.
    return HueKernels<float, FilterHCL64, FilterHCL32>(hue, chroma, luminance);
}

TFilterKernels HSVKernels(int32_t hue, int32_t saturation, int32_t value)
{
    // Keeps the order of its parameters, saturation then value, unlike the two HLS builders.
    return HueKernels<double, FilterHSV64, FilterHSV32>(hue, Percent(saturation), Percent(value));
}

// The 256-entry tables of a tone-curve run; the kernels borrow them.
struct TToneTables {
    // Read by the 8-bit kernel alone; the 32-bit kernel uses the three colour tables below and
    // does not combine them with this one.
    double m_master[kToneTableSize];
    double m_red[kToneTableSize];
    double m_green[kToneTableSize];
    double m_blue[kToneTableSize];
};

// The lambdas capture the tables by reference, so the returned set is valid only while t exists.
// Callers keep t in a local variable that spans the whole run.
TFilterKernels ToneTableKernels(const TToneTables& t)
{
    TFilterKernels k;
    k.m_kernel32 = [&t](const TFilterContext& c, CImageTile32& i) {
        FilterToneCurve32(c, i, t.m_red, t.m_green, t.m_blue);
    };
    k.m_kernel8 = [&t](const TFilterContext& c, CImageTile8& i) { FilterToneCurve8(c, i, t.m_master); };
    return PixelsAlways(k);
}

TFilterKernels ToneCurveKernels(const TToneTables& t, const double* red, const double* green, const double* blue)
{
    TFilterKernels k = ToneTableKernels(t);
    // The 64-bit kernel reads the full curves instead of the 256-entry tables, which keeps their
    // finer steps. The capture copies only the pointers, so the curve arrays must stay alive and
    // unchanged during the run.
    k.m_kernel64 = [=](const TFilterContext& c, CImageTile64& i) { FilterToneCurve64(c, i, red, green, blue); };
    return k;
}

// Reduces four full curves to tables. All four pointers are dereferenced, so none may be null,
// even when the layer at hand would use only some of the tables.
void MakeToneTables(TToneTables& t, const double* master, const double* red, const double* green,
                    const double* blue)
{
    MakeToneTable(t.m_master, master);
    MakeToneTable(t.m_red, red);
    MakeToneTable(t.m_green, green);
    MakeToneTable(t.m_blue, blue);
}

void CopyToneTables(TToneTables& t, const double* master, const double* red, const double* green,
                    const double* blue)
{
    // The input is already in table form, so it is copied without the sampling and the division by
    // 256 that MakeToneTable does. Each array must hold kToneTableSize entries.
    for (int32_t j = 0; j < kToneTableSize; ++j) {
        t.m_master[j] = master[j];
        t.m_red[j] = red[j];
        t.m_green[j] = green[j];
        t.m_blue[j] = blue[j];
    }
}

// Serves 64- and 32-bit layers. The four operation values go to the kernels unchanged and
// unchecked, in the order alpha, red, green, blue.
TFilterKernels ChannelOpKernels(int32_t alpha, int32_t red, int32_t green, int32_t blue)
{
    TFilterKernels k;
    k.m_kernel64 = [=](const TFilterContext& c, CImageTile64& i) { FilterChannelOp64(c, i, alpha, red, green, blue); };
    k.m_kernel32 = [=](const TFilterContext& c, CImageTile32& i) { FilterChannelOp32(c, i, alpha, red, green, blue); };
    return PixelsAlways(k);
}

// Fills the 32-bit slot alone. The parameter struct is copied into the lambda.
TFilterKernels BalanceKernels(const TColorBalanceParam& balance)
{
    TFilterKernels k;
    k.m_kernel32 = [balance](const TFilterContext& c, CImageTile32& i) { FilterBalance32(c, i, balance); };
    return PixelsAlways(k);
}

TFilterKernels GradMapKernels(const CMangaCanvas* canvas, const CGradient& gradient)
{
    const CBrushEnv* env = canvas->GetDoc()->GetBrushEnv();
    // Without a brush environment the colours fall back to opaque black and opaque white. They are
    // read once, when the set is built, so a later brush change does not affect it.
    const uint32_t fore = env != nullptr ? env->GetForeColor() : 0xFF000000u;
    const uint32_t back = env != nullptr ? env->GetBackColor() : 0xFFFFFFFFu;
    TFilterKernels k;
    // The colours are captured by value but the gradient by reference, so the caller's gradient
    // has to outlive the kernels.
    k.m_kernel64 = [&gradient, fore, back](const TFilterContext& c, CImageTile64& i) {
        FilterGradMap64(c, i, gradient, fore, back);
    };
    k.m_kernel32 = [&gradient, fore, back](const TFilterContext& c, CImageTile32& i) {
        FilterGradMap32(c, i, gradient, fore, back);
    };
    return PixelsAlways(k);
}

// The current layer's 64- or 32-bit bitmap with a context at its layer
// offset, inside one rectangle undo record.
void RunGradMapOnCurrentLayer(CMangaCanvas* canvas, const TFilterKernels& kernels, TProgressFunc progress)
{
    CMangaDoc* doc = canvas->GetDoc();
    CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    if (layer == nullptr || !layer->IsColor())
        return;
    CSelectMask* selection = doc->GetCurrentSelectMask();
    // A null mask stands for no selection. It is handed to the context below together with the
    // layer offset, which relates bitmap positions to the selection.
    const CImageTile8* mask = selection != nullptr ? &selection->GetMask() : nullptr;
    TFilterContext context;
    if (layer->IsKind64())
        context.Init64(layer->m_image64, layer->GetOfsX(), layer->GetOfsY(), mask, progress);
    else
        context.Init32(layer->m_image32, layer->GetOfsX(), layer->GetOfsY(), mask, progress);
    // The undo record must be open before the kernel changes any pixel. If it cannot be opened the
    // layer stays untouched, and there is no record to end.
    if (!BeginLayerFilterUndo(canvas->GetEdit(), "Filter (GradMap)"))
        return;
    // The kernels are called directly, not through the frame, so m_ignoreEditTarget has no say
    // here. Both slots used must be filled, since calling an empty one would fail; GradMapKernels
    // fills them.
    if (layer->IsKind64())
        kernels.m_kernel64(context, layer->m_image64);
    else
        kernels.m_kernel32(context, layer->m_image32);
    EndLayerFilterUndo(canvas->GetEdit());
}

} // namespace

void MakeToneTable(double table[kToneTableSize], const double* curve)
{
    // Takes every 256th curve entry and scales it from 16-bit to 8-bit range, keeping the
    // fraction. On a straight curve, entry 128 reads curve[32768] = 32768 and becomes 128.0. The
    // last index read is 255 * 256 = 65280, so the curve needs at least 65281 entries.
    for (int32_t j = 0; j < kToneTableSize; ++j)
        table[j] = curve[j * 256] / 256.0;
}

void DoFilterNegaPosi(CMangaCanvas* canvas, TProgressFunc progress)
{
    RunTargetLayerFilter(canvas, "Filter (NegaPosi)", NegaPosiKernels(), progress);
}

void PreviewFilterNegaPosi(CMangaCanvas* canvas)
{
    PreviewTargets(canvas, NegaPosiKernels(), REDRAW_ALL);
}

void DoFilterPoster(CMangaCanvas* canvas, int32_t levels, TProgressFunc progress)
{
    RunTargetImageFilter(canvas, "Filter (Poster)", PosterKernels(levels), progress);
}

void PreviewFilterPoster(CMangaCanvas* canvas, int32_t levels)
{
    PreviewTargets(canvas, PosterKernels(levels), REDRAW_ALL);
}

void DoFilterMono(CMangaCanvas* canvas, int32_t mode, TProgressFunc progress)
{
    RunTargetLayerFilter(canvas, MonoCaption(mode), MonoKernels(mode), progress);
}

void PreviewFilterMono(CMangaCanvas* canvas, int32_t mode)
{
    PreviewTargets(canvas, MonoKernels(mode), REDRAW_ALL);
}

void DoFilterLevel(CMangaCanvas* canvas, const TLevelParam& level, TProgressFunc progress)
{
    RunTargetLayerFilter(canvas, "Filter (Level)", LevelKernels(level), progress);
}

void PreviewFilterLevel(CMangaCanvas* canvas, const TLevelParam& level)
{
    PreviewTargets(canvas, LevelKernels(level), REDRAW_REFRESH);
}

void DoFilterBrightness(CMangaCanvas* canvas, int32_t brightness, int32_t contrast, TProgressFunc progress)
{
    RunTargetLayerFilter(canvas, "Filter (Brightness/Contrast)", BrightnessKernels(brightness, contrast), progress);
}

void PreviewFilterBrightness(CMangaCanvas* canvas, int32_t brightness, int32_t contrast)
{
    PreviewTargets(canvas, BrightnessKernels(brightness, contrast), REDRAW_REFRESH);
}

void DoFilterLineExt(CMangaCanvas* canvas, const TLevelParam& level, TProgressFunc progress)
{
    RunTargetLayerFilter(canvas, "Filter (LineExt)", LineExtKernels(level), progress);
}

void PreviewFilterLineExt(CMangaCanvas* canvas, const TLevelParam& level)
{
    PreviewTargets(canvas, LineExtKernels(level), REDRAW_ALL);
}

void DoFilterHLS(CMangaCanvas* canvas, int32_t hue, int32_t saturation, int32_t lightness, TProgressFunc progress)
{
    RunTargetLayerFilter(canvas, "Filter (HLS)", HLSKernels(hue, saturation, lightness), progress);
}

void PreviewFilterHLS(CMangaCanvas* canvas, int32_t hue, int32_t saturation, int32_t lightness)
{
    PreviewTargets(canvas, HLSKernels(hue, saturation, lightness), REDRAW_ALL);
}

void DoFilterHLS2(CMangaCanvas* canvas, int32_t hue, int32_t saturation, int32_t lightness, TProgressFunc progress)
{
    RunTargetLayerFilter(canvas, "Filter (HLS2)", HLS2Kernels(hue, saturation, lightness), progress);
}

void PreviewFilterHLS2(CMangaCanvas* canvas, int32_t hue, int32_t saturation, int32_t lightness)
{
    PreviewTargets(canvas, HLS2Kernels(hue, saturation, lightness), REDRAW_REFRESH);
}

void DoFilterHCL(CMangaCanvas* canvas, float hue, float chroma, float luminance, TProgressFunc progress)
{
    RunTargetLayerFilter(canvas, "Filter (HCL)", HCLKernels(hue, chroma, luminance), progress);
}

void PreviewFilterHCL(CMangaCanvas* canvas, float hue, float chroma, float luminance)
{
    PreviewTargets(canvas, HCLKernels(hue, chroma, luminance), REDRAW_REFRESH);
}

void DoFilterHSV(CMangaCanvas* canvas, int32_t hue, int32_t saturation, int32_t value, TProgressFunc progress)
{
    RunTargetLayerFilter(canvas, "Filter (HSV)", HSVKernels(hue, saturation, value), progress);
}

void PreviewFilterHSV(CMangaCanvas* canvas, int32_t hue, int32_t saturation, int32_t value)
{
    PreviewTargets(canvas, HSVKernels(hue, saturation, value), REDRAW_ALL);
}

void DoFilterToneCurve(CMangaCanvas* canvas, const double* master, const double* red, const double* green,
                       const double* blue, TProgressFunc progress)
{
    // The kernel set refers to this local, so the run must be finished with it before this
    // function returns. The tables also have to be filled before the run, as the kernels read them
    // only when called.
    TToneTables tables;
    MakeToneTables(tables, master, red, green, blue);
    RunTargetImageFilter(canvas, "", ToneCurveKernels(tables, red, green, blue), progress);
}

void PreviewFilterToneCurve(CMangaCanvas* canvas, const double* master, const double* red, const double* green,
                            const double* blue)
{
    TToneTables tables;
    MakeToneTables(tables, master, red, green, blue);
    PreviewTargets(canvas, ToneCurveKernels(tables, red, green, blue), REDRAW_REFRESH);
}

void DoFilterToneCurveTables(CMangaCanvas* canvas, const double* master, const double* red, const double* green,
                             const double* blue, TProgressFunc progress)
{
    TToneTables tables;
    // The caller's arrays are copied into the local tables, so the kernels do not refer to them.
    // With no full curves available there is no 64-bit kernel in this variant.
    CopyToneTables(tables, master, red, green, blue);
    RunTargetImageFilter(canvas, "", ToneTableKernels(tables), progress);
}

void PreviewFilterToneCurveTables(CMangaCanvas* canvas, const double* master, const double* red,
                                  const double* green, const double* blue)
{
    TToneTables tables;
    CopyToneTables(tables, master, red, green, blue);
    PreviewTargets(canvas, ToneTableKernels(tables), REDRAW_ALL);
}

void DoFilterChannelOp(CMangaCanvas* canvas, int32_t alpha, int32_t red, int32_t green, int32_t blue)
{
    // This apply takes no progress callback and passes null, unlike the others here.
    RunTargetImageFilter(canvas, "", ChannelOpKernels(alpha, red, green, blue), nullptr);
}

void PreviewFilterChannelOp(CMangaCanvas* canvas, int32_t alpha, int32_t red, int32_t green, int32_t blue)
{
    PreviewTargets(canvas, ChannelOpKernels(alpha, red, green, blue), REDRAW_ALL);
}

void DoFilterBalance(CMangaCanvas* canvas, const TColorBalanceParam& balance, TProgressFunc progress)
{
    RunTargetImageFilter(canvas, "Filter (Balance)", BalanceKernels(balance), progress);
}

void PreviewFilterBalance(CMangaCanvas* canvas, const TColorBalanceParam& balance)
{
    PreviewTargets(canvas, BalanceKernels(balance), REDRAW_ALL);
}

void DoFilterGradMap(CMangaCanvas* canvas, const CGradient& gradient, TProgressFunc progress)
{
    // The kernels are built before the current layer is checked, so the document is needed even
    // when the layer turns out to be missing or not in colour.
    RunGradMapOnCurrentLayer(canvas, GradMapKernels(canvas, gradient), progress);
}

void PreviewFilterGradMap(CMangaCanvas* canvas, const CGradient& gradient)
{
    // Spells out the steps of PreviewTargets because that helper starts a preview of the target
    // layers, while the apply changes the current layer alone. The preview must cover the same
    // layer.
    StartCurrentLayerPreview(canvas);
    RunFilterPreviewKernels(canvas, GradMapKernels(canvas, gradient));
    canvas->UpdateViewAll();
}

} // namespace vask
