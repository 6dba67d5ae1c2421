// Merging layers through the edit context.
#include "_manga/edit/layer_merge_ops.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/document/compositor_drivers.h"
#include "_manga/document/layer_compositor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/tool/edit_frame.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"

#include <vector>

namespace vask {

namespace {

const int32_t kTextObjectKind = 8;
const char kMergeAllCaption[] = "Merge All";

// Reads the vector list without checking the layer's kind, so callers test IsVector first, as
// HoldsText does through its short-circuit.
bool HasTextObject(CMangaLayer& layer)
{
    CVectorList& list = layer.GetVectorList();
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        if (list.GetItem(i)->GetKind() == kTextObjectKind)
            return true;
    }
    return false;
}

// Every object but the text objects removed, last to first.
void KeepOnlyTextObjects(CMangaLayer& layer)
{
    // Going backwards keeps the indices still to be visited valid, since a removal only shifts the
    // items after it.
    CVectorList& list = layer.GetVectorList();
    for (int32_t i = list.GetCount() - 1; i >= 0; --i) {
        if (list.GetItem(i)->GetKind() != kTextObjectKind)
            list.Remove(i);
    }
}

bool HoldsText(CMangaLayer& layer)
{
    return layer.IsText() || (layer.IsVector() && HasTextObject(layer));
}

// Whether the layer at index stays a layer beside the merged composite.
bool SurvivesMergeAll(CMangaDoc& doc, int32_t index, const TMergeAllOptions& options)
{
    CMangaLayer& layer = *doc.GetLayer(index);
    if (options.keepHidden && !doc.IsLayerVisibleInTree(index))
        return true;
    if (options.keepText && HoldsText(layer))
        return true;
    // A folder that passed neither test above is still kept when one of its descendants would be,
    // so a kept layer does not lose the folder around it. With keepText, a folder holding one text
    // layer three levels down survives, and so does each folder between them.
    if (!layer.IsFolder())
        return false;
    for (const int32_t member : doc.GetDescendants(index)) {
        if (options.keepHidden && !doc.IsLayerVisibleInTree(member))
            return true;
        if (options.keepText && HoldsText(*doc.GetLayer(member)))
            return true;
    }
    return false;
}

void RebuildStackAroundComposite(CMangaDoc& doc, const CImageTile32& composite, const TMergeAllOptions& options)
{
    const int32_t count = doc.GetLayerCount();
    if (options.keepText) {
        for (int32_t i = 0; i < count; ++i) {
            if (doc.GetLayer(i)->IsVector())
                KeepOnlyTextObjects(*doc.GetLayer(i));
        }
    }
    // Every answer is settled before the first removal, because SurvivesMergeAll looks at the
    // folder tree and at indices that removals change.
    std::vector<bool> survives(count, false);
    for (int32_t i = 0; i < count; ++i)
        survives[i] = SurvivesMergeAll(doc, i, options);
    // Running from the top down keeps survives[i] matched to layer i. With layers 0 to 3 and only
    // 2 surviving, 3 goes first, then 1 and 0, and none of these removals moves a layer still to
    // be checked.
    for (int32_t i = count - 1; i >= 0; --i) {
        if (!survives[i])
            doc.RemoveLayer(i);
    }
    doc.AddLayerFromImages(0, &composite, nullptr, nullptr);
    doc.SetCurrentLayer(0);
}

} // namespace

TMergeAllOptions& LastMergeAllOptions()
{
    // One shared instance handed out by reference: what a caller writes here is what the next
    // caller reads. MergeAll itself works only from the options passed to it.
    static TMergeAllOptions options;
    return options;
}

bool MergeDown(CMangaEdit* edit)
{
    CommitLiquify(edit);
    CMangaDoc* doc = edit->GetDoc();
    if (doc->GetLayerCount() == 0)
        return false;
    const int32_t index = doc->GetCurrentIndex();
    const CMangaLayer* upper = doc->GetLayer(index);
    // For the bottom layer this asks for index -1, and the merge is refused below before anything
    // is recorded.
    const CMangaLayer* lower = doc->GetLayer(index - 1);
    if (upper == nullptr || lower == nullptr || !doc->CanMergeDown())
        return false;
    CWaitCursorScope wait;
    // Both layers go into the record before the merge, which changes the lower one and uses up the
    // upper one.
    edit->GetUndo()->PushLayerMerge(*upper, index, *lower, index - 1, false, "Merge Down");
    doc->MergeDown(index);
    if (edit->GetView() != nullptr)
        edit->GetView()->InvalidateAll();
    return true;
}

void MergeFolder(CMangaEdit* edit)
{
    CommitLiquify(edit);
    CMangaDoc* doc = edit->GetDoc();
    if (!doc->CanMergeFolder())
        return;
    CWaitCursorScope wait;
    // The whole document is recorded first, and a failed record returns while the stack is still
    // unchanged.
    if (!edit->GetUndo()->PushAll(*doc, nullptr, "Merge Folder"))
        return;
    doc->MergeFolder();
}

void MergeMarked(CMangaEdit* edit)
{
    CommitLiquify(edit);
    CMangaDoc* doc = edit->GetDoc();
    if (!doc->CanMergeSelected())
        return;
    CWaitCursorScope wait;
    if (!edit->GetUndo()->PushAll(*doc, nullptr, "Merge Selected"))
        return;
    doc->MergeSelected();
}

void CancelFolder(CMangaEdit* edit)
{
    CMangaDoc* doc = edit->GetDoc();
    if (!doc->CanUngroup())
        return;
    const int32_t index = doc->GetCurrentIndex();
    edit->GetUndo()->PushLayerCancelFolder(*doc, *doc->GetLayer(index), index, "Cancel Folder");
    doc->CancelFolder(index);
}

void MergeAll(CMangaEdit* edit, const TMergeAllOptions& options)
{
    CommitLiquify(edit);
    CWaitCursorScope wait;
    CMangaDoc* doc = edit->GetDoc();
    if (!edit->GetUndo()->PushAll(*doc, nullptr, kMergeAllCaption))
        return;
    CImageTile32 composite(doc->GetWidth(), doc->GetHeight());
    TRenderParam param;
    if (options.includeBackground)
        param.SetBackground(*doc);
    else
        param.m_background = 0;
    // Text that stays in layers above the composite must not be drawn into it as well, or it would
    // appear twice.
    param.m_excludeText = options.keepText ? 1 : 0;
    doc->GetCompositor()->RenderTile32(composite, &param);
    RebuildStackAroundComposite(*doc, composite, options);
    // The background is now part of the composite's pixels, so the document's own is cleared
    // instead of being applied again beneath them.
    if (options.includeBackground) {
        doc->SetCheckerBG(true);
        doc->SetBackgroundColor(0);
    }
    doc->SetModified();
}

void MergeAllFlat(CMangaEdit* edit)
{
    CommitLiquify(edit);
    CWaitCursorScope wait;
    CMangaDoc* doc = edit->GetDoc();
    CImageTile32 composite(doc->GetWidth(), doc->GetHeight());
    TRenderParam param;
    param.SetBackground(*doc);
    RenderDocumentParallel(composite, *doc, param, nullptr);
    // The composite is rendered before the record here, unlike in MergeAll. Rendering goes to a
    // separate bitmap, so a failed record only discards that bitmap and leaves the document as it
    // was.
    if (!edit->GetUndo()->PushAll(*doc, nullptr, kMergeAllCaption))
        return;
    doc->ResetFromTile32(composite);
}

} // namespace vask
