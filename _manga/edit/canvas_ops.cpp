// Whole-canvas operations through the edit context.
#include "_manga/edit/canvas_ops.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/core/timing.h"
#include "_manga/document/comic_guide.h"
#include "_manga/document/manga_doc.h"
#include "_manga/tool/edit_frame.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/select_mask.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"

namespace vask {

namespace {

const int32_t kRemoveRelationFlags = 2320;

// The index of the first draft layer, -1 when none.
int32_t FindDraftLayer(const CMangaDoc& doc)
{
    // The scan runs upward from index 0, so with drafts at 2 and 5 it gives 2. DeleteDraftLayers
    // calls it again after each removal.
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i) {
        if (doc.GetLayer(i)->IsDraft())
            return i;
    }
    return -1;
}

} // namespace

// The kind indexes two tables: the undo step gets the kind itself, the document gets the mapped
// transform. Kind 2, for example, is recorded as 2 with "Rotate (180deg)" but carried out as
// transform 4. Both tables must keep the same order and length as the range check.
void RotateCanvas(CMangaEdit* edit, int32_t kind, TProgressFunc progress)
{
    static const char* const kCaptions[] = {"Rotate (Right)", "Rotate (Left)", "Rotate (180deg)", "Rotate (Mirror)",
                                            "Rotate (Upside Down)"};
    // The document's own transform kind of each rotation kind.
    static const int32_t kTransforms[] = {0, 1, 4, 2, 3};
    // Comes before the record, so whatever it changes in the document is already in place when the
    // undo step is taken.
    CommitLiquify(edit);
    CWaitCursorScope wait;
    CMangaDoc* doc = edit->GetDoc();
    if (kind >= 0 && kind <= 4) {
        edit->GetUndo()->PushRot(kind, kCaptions[kind]);
        doc->TransformCanvas(kTransforms[kind], progress);
    }
    doc->SetModified();
}

// With time stamps 1000, 1040 and 1300, undoMs is 40, executeMs is 260 and 1300 is returned. If
// the record fails, executeMs is 0 and the result is 1040, with the document untouched.
int64_t ChangeResolution(CMangaEdit* edit, int32_t width, int32_t height, int32_t dpi, int64_t& undoMs,
                         int64_t& executeMs, TProgressFunc progress)
{
    CMangaDoc* doc = edit->GetDoc();
    const int64_t start = GetTimeMs();
    const bool recordedUndo = edit->GetUndo()->PushAll(*doc, progress, "Resolution");
    const int64_t recorded = GetTimeMs();
    undoMs = recorded - start;
    executeMs = 0;
    if (!recordedUndo)
        return recorded;
    doc->SetDpi(dpi);
    doc->ScaleCanvas(width, height, 0, progress);
    doc->SetModified();
    const int64_t done = GetTimeMs();
    executeMs = done - recorded;
    return done;
}

void ResizeCanvasRect(CMangaEdit* edit, const TRect& rect, bool crop, TProgressFunc progress)
{
    CMangaDoc* doc = edit->GetDoc();
    if (!edit->GetUndo()->PushAll(*doc, nullptr, "Resize"))
        return;
    doc->CropCanvas(rect, crop, progress);
    doc->SetModified();
}

void ResizeCanvasAnchored(CMangaEdit* edit, int32_t anchor, int32_t width, int32_t height, bool crop,
                          TProgressFunc progress)
{
    CMangaDoc* doc = edit->GetDoc();
    if (!edit->GetUndo()->PushAll(*doc, progress, "Resize"))
        return;
    doc->ResizeCanvas(width, height, anchor, crop, progress);
    doc->SetModified();
}

void TrimToSelection(CMangaEdit* edit, bool crop, TProgressFunc progress)
{
    CEditBusyGuard busy(edit);
    if (!busy.IsHeld())
        return;
    CommitLiquify(edit);
    CMangaDoc* doc = edit->GetDoc();
    CSelectMask* selection = doc->GetCurrentSelectMask();
    if (selection == nullptr)
        return;
    // Taken by value before the selection may be cleared below, because the crop still needs these
    // bounds afterwards.
    const TRect rect = selection->GetMask().GetContentBounds();
    if (rect.w <= 0 || rect.h <= 0)
        return;
    if (!edit->GetUndo()->PushAll(*doc, nullptr, "Trimming"))
        return;
    // Waits until the record has succeeded, so a failed one leaves the selection as it was.
    // Selections of other kinds are not cleared here.
    if (selection->GetKind() == 1)
        selection->Clear();
    doc->CropCanvas(rect, crop, progress);
    doc->SetModified();
}

void SetCanvasColorMode(CMangaEdit* edit, int32_t mode, bool convert)
{
    CMangaDoc* doc = edit->GetDoc();
    if (mode == doc->GetDepthMode())
        return;
    // Converting takes a record of the whole document, which can fail and then leaves the mode
    // alone. Setting the mode only needs the smaller record, whose outcome is not checked.
    if (convert) {
        if (!edit->GetUndo()->PushAll(*doc, nullptr, "Canvas LC (convert)"))
            return;
        doc->ConvertDepthMode(mode);
    } else {
        edit->GetUndo()->PushCanvasLC(*doc, "Canvas LC");
        doc->SetDepthMode(mode);
    }
    doc->SetModified();
}

void AddGuide(CMangaEdit* edit, const TGuide& guide)
{
    CMangaDoc* doc = edit->GetDoc();
    // Recorded before the list changes, so the step holds the guides without the new one.
    edit->GetUndo()->PushGuide(*doc, "Guide Add");
    doc->GetGuides().push_back(guide);
    doc->SetModified();
}

void ClearGuides(CMangaEdit* edit)
{
    CMangaDoc* doc = edit->GetDoc();
    edit->GetUndo()->PushGuide(*doc, "Guide Clear");
    doc->GetGuides().clear();
    doc->SetModified();
}

void DeleteDraftLayers(CMangaEdit* edit)
{
    CommitLiquify(edit);
    CMangaDoc* doc = edit->GetDoc();
    {
        CWaitCursorScope wait;
        if (!edit->GetUndo()->PushAll(*doc, nullptr, "Delete Draft"))
            return;
    }
    CMangaSettings* settings = doc->GetSettings();
    // Held at 0 while the layers are removed and set to 1 at the end. The early return above
    // leaves it unchanged.
    settings->m_deleteDraftLayers = 0;
    // Searches afresh after each removal, since removing a layer shifts the indices above it: with
    // drafts at 1 and 2, the second is found at 1 on the next pass.
    for (int32_t i = FindDraftLayer(*doc); i >= 0; i = FindDraftLayer(*doc))
        doc->RemoveLayer(i);
    doc->SetModified();
    // The index is taken from the count after the removals. If every layer was a draft it is -1.
    doc->SetCurrentLayer(doc->GetLayerCount() - 1);
    settings->m_deleteDraftLayers = 1;
}

// Returns 0 when the record fails, so the caller has nothing to update. Folders stay in the list
// as layers; only the parent links are cut.
int32_t RemoveLayerRelations(CMangaEdit* edit)
{
    CWaitCursorScope wait;
    CMangaDoc* doc = edit->GetDoc();
    if (!edit->GetUndo()->PushAll(*doc, nullptr, "Remove Layer Relation"))
        return 0;
    for (int32_t i = 0; i < doc->GetLayerCount(); ++i)
        doc->GetLayer(i)->SetParentId(-1);
    doc->RefreshCurrentLayer();
    doc->SetModified();
    if (edit->GetView() != nullptr)
        edit->GetView()->UpdateAll();
    return kRemoveRelationFlags;
}

// Requiring a plain layer as well means that deleting the drafts leaves at least one layer. A null
// view, a view without a document and a document without layers all give false.
bool HasDeletableDrafts(const CMangaView* view)
{
    const CMangaDoc* doc = view != nullptr ? view->GetDocConst() : nullptr;
    if (doc == nullptr)
        return false;
    bool draft = false;
    bool plain = false;
    for (int32_t i = 0; i < doc->GetLayerCount(); ++i) {
        if (doc->GetLayer(i)->IsDraft())
            draft = true;
        else
            plain = true;
    }
    return draft && plain;
}

} // namespace vask
