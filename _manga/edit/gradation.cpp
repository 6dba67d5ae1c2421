#include "_manga/edit/gradation.h"

#include "_manga/brush/brush_env.h"
#include "_manga/core/parallel.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/edit_frame.h"
#include "_manga/edit/gradation_fill.h"
#include "_manga/edit/layer_refresh.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/select_mask.h"
#include "_manga/layer/wait_scope.h"
#include "_manga/undo/manga_undo.h"

namespace vask {

namespace {

const char* const kGradationCaption = "Gradation";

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
template <class TTile>
bool RenderAndCommit(const TGradationJob& job, TTile& work, TTile& image, typename TTile::TPixel a,
                     typename TTile::TPixel b, TPushRect<TTile> push)
{
    if (work.m_width != image.m_width || work.m_height != image.m_height)
        work.Copy(image);
    if (!Render(job, work, a, b)) {
        work.Copy(image);
        return false;
    }
    if (job.shape.protectAlpha)
        work.Optimize();
    (job.edit->GetUndo()->*push)(image, job.rect, job.doc->GetCurrentIndex(), kGradationCaption);
    image.Copy(work);
    return true;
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
    job.edit->GetUndo()->PushRect1(image, job.rect, job.doc->GetCurrentIndex(), kGradationCaption);
    image.Copy(work);
    return true;
}

// The branch of the edit target; true when the layer or mask changed.
bool RenderTarget(const TGradationJob& job)
{
    CMangaDoc* doc = job.doc;
    CMangaLayer* layer = job.layer;
    if (layer->IsEditingMask()) {
        const TPixel16 a = ToPixel16(TPixel8{InkOf(job.fore)});
        const TPixel16 b = ToPixel16(TPixel8{InkOf(job.back)});
        return RenderAndCommit(job, *doc->GetLayerMaskCopy(), layer->GetMask()->m_image, a, b,
                               &CMangaUndo::PushRectLM);
    }
    if (layer->IsKind64())
        return RenderAndCommit(job, *doc->GetWorkingCopy64(), layer->m_image64, ToPixel64(job.fore),
                               ToPixel64(job.back), &CMangaUndo::PushRect64);
    if (layer->IsKind32())
        return RenderAndCommit(job, *doc->GetWorkingCopy32(), layer->m_image32, job.fore, job.back,
                               &CMangaUndo::PushRect32);
    if (layer->IsKind8())
        return RenderAndCommit(job, *doc->GetWorkingCopy8(), layer->m_image8, TPixel8{InkOf(job.fore)},
                               TPixel8{InkOf(job.back)}, &CMangaUndo::PushRect8);
    if (layer->IsKind1())
        return RenderMono(job);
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

} // namespace

void Gradation(CMangaEdit* edit, double x0, double y0, double x1, double y1, TProgressFunc progress)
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
    job.shape.Set(x0 - job.ofsX, y0 - job.ofsY, x1 - job.ofsX, y1 - job.ofsY, env->m_gradOption2,
                  env->m_gradOption3);
    job.shape.antiAlias = true;
    job.shape.protectAlpha = job.layer->IsProtectAlpha();
    job.fore = TPixel32{env->GetForeColor() | 0xFF000000u};
    job.back = TPixel32{env->GetBackColor() | 0xFF000000u};
    job.mode = env->m_gradOption1;
    job.progress = progress;
    CEditBusyGuard busy(edit);
    if (!busy.IsHeld())
        return;
    CGradationWaitScope wait(job.layer);
    if (!RenderTarget(job))
        return;
    if (job.layer->IsEditingMask())
        UpdateMaskRect(edit->GetView(), job.layer, job.rect);
    else
        UpdateLayerRect(edit->GetView(), job.layer, job.rect);
}

} // namespace vask
