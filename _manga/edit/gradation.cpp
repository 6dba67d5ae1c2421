#include "_manga/edit/gradation.h"

#include "_manga/brush/brush_env.h"
#include "_manga/core/parallel.h"
#include "_manga/document/manga_doc.h"
#include "_manga/tool/edit_frame.h"
#include "_manga/edit/gradation_fill.h"
#include "_manga/edit/gradient_table_fill.h"
#include "_manga/image/gradient_render.h"
#include "_manga/kernel/mono_dither.h"
#include "_manga/image/blt.h"
#include "_manga/edit/layer_refresh.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/select_mask.h"
#include "_manga/layer/wait_scope.h"
#include "_manga/pixel/blend.h"
#include "_manga/undo/manga_undo.h"

namespace vask {

namespace {

const char* const kGradationCaption = "Gradation";
const char* const kGradation2Caption = "Gradation2";

// What every branch needs: the area in edit-target coordinates, the
// selection (or null) read at target + offset, the geometry and colours.
struct TGradationJob {
    CMangaEdit* edit;
    CMangaDoc* doc;
    CMangaLayer* layer;
    const CImageTile8* selection;
    TRect rect;
    int32_t ofsX;
    int32_t ofsY;
    TGradationShape shape;
    TPixel32 fore;
    TPixel32 back;
    int mode;
    TProgressFunc progress;
    const char* caption;
};

template <class TTile>
bool Render(const TGradationJob& job, TTile& target, typename TTile::TPixel a, typename TTile::TPixel b)
{
    if (IsMultiThread())
        return FillGradation(target, job.selection, job.rect, job.ofsX, job.ofsY, job.shape, a, b, job.mode,
                             job.progress);
    return FillGradationSerial(target, job.selection, job.rect, job.ofsX, job.ofsY, job.shape, a, b, job.mode,
                               job.progress);
}

uint8_t InkOf(TPixel32 colour)
{
    return static_cast<uint8_t>(255 - GetLuminance(colour));
}

template <class TTile>
using TPushRect = bool (CMangaUndo::*)(const TTile&, const TRect&, int, const std::string&);

// Renders into the image's working copy (taken again when its size does not
// match); on success records the rectangle and copies the working copy into
// the image, else restores the working copy. True when the image changed.
template <class TTile, class TRender>
bool RenderAndCommit(const TGradationJob& job, TTile& work, TTile& image, TRender render, TPushRect<TTile> push)
{
    if (work.m_width != image.m_width || work.m_height != image.m_height)
        work.Copy(image);
    if (!render(work)) {
        work.Copy(image);
        return false;
    }
    if (job.shape.protectAlpha)
        work.Optimize();
    (job.edit->GetUndo()->*push)(image, job.rect, job.doc->GetCurrentIndex(), job.caption);
    image.Copy(work);
    return true;
}

template <class TTile>
bool RenderTwoColours(const TGradationJob& job, TTile& work, TTile& image, typename TTile::TPixel a,
                      typename TTile::TPixel b, TPushRect<TTile> push)
{
    return RenderAndCommit(job, work, image, [&](TTile& target) { return Render(job, target, a, b); }, push);
}

bool RenderMono(const TGradationJob& job)
{
    CImageTile1& work = *job.doc->GetWorkingCopy1();
    CImageTile1& image = job.layer->m_image1;
    const CMonoDither& dither = job.doc->GetSettings()->m_monoDither;
    if (work.m_width != image.m_width || work.m_height != image.m_height)
        work.Copy(image);
    if (!FillGradationMono(work, job.selection, job.rect, job.ofsX, job.ofsY, job.shape, InkOf(job.fore),
                           InkOf(job.back), job.mode, dither, job.progress)) {
        work.Copy(image);
        return false;
    }
    job.edit->GetUndo()->PushRect1(image, job.rect, job.doc->GetCurrentIndex(), job.caption);
    image.Copy(work);
    return true;
}

// The two-colour branch of the edit target; true when the layer or mask changed.
bool RenderTarget(const TGradationJob& job)
{
    CMangaDoc* doc = job.doc;
    CMangaLayer* layer = job.layer;
    if (layer->IsEditingMask()) {
        const TPixel16 a = ToPixel16(TPixel8{InkOf(job.fore)});
        const TPixel16 b = ToPixel16(TPixel8{InkOf(job.back)});
        return RenderTwoColours(job, *doc->GetLayerMaskCopy(), layer->GetMask()->m_image, a, b,
                                &CMangaUndo::PushRectLM);
    }
    if (layer->IsKind64())
        return RenderTwoColours(job, *doc->GetWorkingCopy64(), layer->m_image64, ToPixel64(job.fore),
                                ToPixel64(job.back), &CMangaUndo::PushRect64);
    if (layer->IsKind32())
        return RenderTwoColours(job, *doc->GetWorkingCopy32(), layer->m_image32, job.fore, job.back,
                                &CMangaUndo::PushRect32);
    if (layer->IsKind8())
        return RenderTwoColours(job, *doc->GetWorkingCopy8(), layer->m_image8, TPixel8{InkOf(job.fore)},
                                TPixel8{InkOf(job.back)}, &CMangaUndo::PushRect8);
    if (layer->IsKind1())
        return RenderMono(job);
    return false;
}

// The custom table (grown to full size in spare when it is shorter, so that
// the environment's table is only read).
template <class TEntry>
std::vector<TEntry>& FullTable(std::vector<TEntry>& table, std::vector<TEntry>& spare)
{
    if (table.size() >= kGradientTableSize)
        return table;
    spare = table;
    return spare;
}

template <class TTile, class TEntry>
bool RenderTable(const TGradationJob& job, TTile& target, std::vector<TEntry>& table)
{
    std::vector<TEntry> spare;
    return FillGradientTable(target, job.selection, job.rect, job.ofsX, job.ofsY, job.shape,
                             FullTable(table, spare), job.progress);
}

// The 1-bit layer from the rendered colours: each pixel blended over white,
// or over opaque black where its bit is set, then dithered by the
// document's halftone.
void DitherOverBits(const CImageTile32& colours, CImageTile1& image, const CMonoDither& dither)
{
    for (int32_t y = 0; y < image.m_height; ++y) {
        for (int32_t x = 0; x < image.m_width; ++x) {
            uint32_t base = image.GetPixel(x, y).m_v != 0 ? 0xFF000000u : 0xFFFFFFFFu;
            BlendNormal32(base, colours.GetPixel(x, y).m_v, 255);
            const int32_t bit = dither.Test(x, y, 255 - static_cast<int32_t>(GetLuminance(TPixel32{base})));
            image.SetPixel(x, y, TPixel1{static_cast<uint8_t>(bit != 0 ? 1 : 0)});
        }
    }
}

// 8 and 1-bit layers: the table drawn into a 32-bit image of the layer's
// size, then painted (8 bits) or dithered (1 bit) into the layer.
bool RenderTableGrey(const TGradationJob& job, CBrushEnv& env)
{
    CMangaLayer* layer = job.layer;
    CImageTile32 colours(layer->GetWidth(), layer->GetHeight());
    if (!RenderTable(job, colours, env.m_gradTable32.entries))
        return false;
    const int32_t index = job.doc->GetCurrentIndex();
    if (layer->IsKind8()) {
        job.edit->GetUndo()->PushRect8(layer->m_image8, job.rect, index, job.caption);
        TPaintContext8 normal(PAINT_NORMAL);
        Blt(normal, layer->m_image8, job.rect.x, job.rect.y, colours, job.rect);
        job.doc->GetWorkingCopy8()->Copy(layer->m_image8);
        return true;
    }
    job.edit->GetUndo()->PushRect1(layer->m_image1, job.rect, index, job.caption);
    DitherOverBits(colours, layer->m_image1, job.doc->GetSettings()->m_monoDither);
    job.doc->GetWorkingCopy1()->Copy(layer->m_image1);
    return true;
}

// The mask: the 64-bit table drawn into an image of the mask's size, then
// painted into the mask.
bool RenderTableMask(const TGradationJob& job, CBrushEnv& env)
{
    CImageTile16& mask = job.layer->GetMask()->m_image;
    CImageTile64 colours(mask.m_width, mask.m_height);
    if (!RenderTable(job, colours, env.m_gradTable64.entries))
        return false;
    job.edit->GetUndo()->PushRectLM(mask, job.rect, job.doc->GetCurrentIndex(), job.caption);
    TPaintContext16 normal(PAINT_NORMAL);
    Blt(normal, mask, job.rect.x, job.rect.y, colours, job.rect);
    job.doc->GetLayerMaskCopy()->Copy(mask);
    return true;
}

// The custom branch of the edit target; true when the layer or mask changed.
bool RenderTableTarget(const TGradationJob& job)
{
    CMangaDoc* doc = job.doc;
    CMangaLayer* layer = job.layer;
    CBrushEnv& env = *job.edit->GetEnv();
    if (layer->IsEditingMask())
        return RenderTableMask(job, env);
    if (layer->IsKind64())
        return RenderAndCommit(
            job, *doc->GetWorkingCopy64(), layer->m_image64,
            [&](CImageTile64& target) { return RenderTable(job, target, env.m_gradTable64.entries); },
            &CMangaUndo::PushRect64);
    if (layer->IsKind32())
        return RenderAndCommit(
            job, *doc->GetWorkingCopy32(), layer->m_image32,
            [&](CImageTile32& target) { return RenderTable(job, target, env.m_gradTable32.entries); },
            &CMangaUndo::PushRect32);
    if (layer->IsKind8() || layer->IsKind1())
        return RenderTableGrey(job, env);
    return false;
}

// EndWait with the layer on every way out.
class CGradationWaitScope {
public:
    explicit CGradationWaitScope(CMangaLayer* layer) : m_layer(layer) { BeginWait(0); }
    ~CGradationWaitScope() { EndWait(m_layer); }
    CGradationWaitScope(const CGradationWaitScope&) = delete;
    CGradationWaitScope& operator=(const CGradationWaitScope&) = delete;

private:
    CMangaLayer* m_layer;
};

// The frame both operations share: refusals, the rectangle, the geometry in
// edit-target coordinates and the busy flag around the branch. The shape,
// spread and anti-aliasing come from the caller.
void RunGradation(CMangaEdit* edit, double x0, double y0, double x1, double y1, TProgressFunc progress,
                  const char* caption, int shape, int spread, bool antiAlias, bool (*branch)(const TGradationJob&))
{
    CommitLiquify(edit);
    if (x0 == x1 && y0 == y1)
        return;
    TGradationJob job;
    job.edit = edit;
    job.doc = edit->GetDoc();
    job.layer = job.doc->GetLayer(job.doc->GetCurrentIndex());
    if (job.layer == nullptr || job.layer->IsLockedOrHidden())
        return;
    CSelectMask* selection = job.doc->GetCurrentSelectMask();
    job.selection = selection != nullptr && selection->GetMask().HasContent() ? &selection->GetMask() : nullptr;
    job.ofsX = job.layer->GetEditOfsX();
    job.ofsY = job.layer->GetEditOfsY();
    job.rect = job.selection != nullptr ? TRect(job.selection->GetTileBounds(), -job.ofsX, -job.ofsY)
                                        : TRect(0, 0, job.layer->GetEditWidth(), job.layer->GetEditHeight());
    const CBrushEnv* env = edit->GetEnv();
    job.shape.Set(x0 - job.ofsX, y0 - job.ofsY, x1 - job.ofsX, y1 - job.ofsY, shape, spread);
    job.shape.antiAlias = antiAlias;
    job.shape.protectAlpha = job.layer->IsProtectAlpha();
    job.fore = TPixel32{env->GetForeColor() | 0xFF000000u};
    job.back = TPixel32{env->GetBackColor() | 0xFF000000u};
    job.mode = env->m_gradOption1;
    job.progress = progress;
    job.caption = caption;
    CEditBusyGuard busy(edit);
    if (!busy.IsHeld())
        return;
    CGradationWaitScope wait(job.layer);
    if (!branch(job))
        return;
    if (job.layer->IsEditingMask())
        UpdateMaskRect(edit->GetView(), job.layer, job.rect);
    else
        UpdateLayerRect(edit->GetView(), job.layer, job.rect);
}

} // namespace

void Gradation(CMangaEdit* edit, double x0, double y0, double x1, double y1, TProgressFunc progress)
{
    const CBrushEnv* env = edit->GetEnv();
    RunGradation(edit, x0, y0, x1, y1, progress, kGradationCaption, env->m_gradOption2, env->m_gradOption3, true,
                 RenderTarget);
}

void Gradation2(CMangaEdit* edit, double x0, double y0, double x1, double y1, TProgressFunc progress)
{
    const TGradientTable32& table = edit->GetEnv()->m_gradTable32;
    RunGradation(edit, x0, y0, x1, y1, progress, kGradation2Caption, table.type, table.spread, table.antiAlias,
                 RenderTableTarget);
}

} // namespace vask
