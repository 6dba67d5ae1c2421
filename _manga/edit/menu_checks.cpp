/*
 * Answers whether layer commands can run now, from the view's transform session, the document and
 * its current layer. The conversion and pending-move checks depend on RunningTransform, the
 * transform and align checks on SingleCurrentLayer, and the mask checks pass the question on to
 * the document.
 */
#include "_manga/edit/menu_checks.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/canvas/transform_session.h"

namespace vask {

namespace {

// A session that exists but is not active counts as none, so callers need only test for null.
const CTransformSession* RunningTransform(CMangaEdit* edit)
{
    const CTransformSession* session = edit->GetView()->GetTransformSession();
    return session != nullptr && session->IsActive() ? session : nullptr;
}

// The current layer while at most one layer is marked, else null.
const CMangaLayer* SingleCurrentLayer(const CMangaDoc* doc)
{
    // One marked layer is accepted without comparing it to the current layer, which is the one
    // returned.
    if (doc->GetMarkedLayers().size() > 1)
        return nullptr;
    return doc->GetLayer(doc->GetCurrentIndex());
}

} // namespace

bool CanConvertLayers(CMangaEdit* edit, int32_t depth)
{
    if (RunningTransform(edit) != nullptr)
        return false;
    return !edit->GetDoc()->GetLayersToConvert(depth).empty();
}

bool CanTransformCurrentLayer(CMangaEdit* edit)
{
    const CMangaDoc* doc = edit->GetDoc();
    const CMangaLayer* layer = SingleCurrentLayer(doc);
    if (layer == nullptr)
        return false;
    // A selection rules out folders only; raster and vector layers pass with or without one.
    return layer->IsRaster() || layer->IsVector() || (layer->IsFolder() && !doc->HasSelection());
}

bool CanAlignLayer(CMangaEdit* edit)
{
    const CMangaLayer* layer = SingleCurrentLayer(edit->GetDoc());
    if (layer == nullptr || layer->IsLockedOrHidden())
        return false;
    // Text layers and folders pass without a pixel test, a raster layer must hold pixels, and
    // other kinds get false.
    if (layer->IsText() || layer->IsFolder())
        return true;
    return layer->IsRaster() && layer->HasPixels();
}

bool HasPendingLayerMove(CMangaEdit* edit)
{
    return edit->HasPendingMove() && IsTransformIdleOrPreview(edit);
}

bool IsTransformIdleOrPreview(CMangaEdit* edit)
{
    const CTransformSession* session = RunningTransform(edit);
    return session == nullptr || session->IsToolStarted();
}

bool CanAddLayerMask(CMangaEdit* edit)
{
    return edit->GetDoc()->CanAddLayerMask();
}

bool CanRemoveLayerMask(CMangaEdit* edit)
{
    return edit->GetDoc()->HasCurrentLayerMask();
}

bool CanApplyLayerMask(CMangaEdit* edit)
{
    return edit->GetDoc()->CanApplyLayerMask();
}

bool CanToggleLayerMask(CMangaEdit* edit)
{
    return edit->GetDoc()->HasCurrentLayerMask();
}

} // namespace vask
