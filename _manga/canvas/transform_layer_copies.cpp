// The layer copies of a free transform: taken when it starts, written back
// on cancel and before the commit, freed at its end.
#include "_manga/canvas/transform_session.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/core/profiling.h"
#include "_manga/document/compositor_drivers.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/blt.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "_manga/pixel/paint_context.h"
#include "_manga/pixel/selected_ops.h"

namespace vask {

namespace {

// Profiler slots of the steps.
enum {
    PROFILE_BOUNDS = 53,
    PROFILE_COPIES = 54,
    PROFILE_MASKING = 55,
    PROFILE_REDUCTIONS = 56,
    PROFILE_CUT = 57,
    PROFILE_CACHES = 58,
    PROFILE_FOLDER = 59,
};

// Lays the selection's origin at (x, y) of the image and applies op through it. The selection is
// in document coordinates, so callers pass the negated document position of the image's own
// origin.
template <class TTile>
void PaintSelection(TTile& image, int32_t op, int32_t x, int32_t y, const CImageTile8& selection)
{
    TBltContext<TTile> ctx(op);
    BltWhole(ctx, image, x, y, selection);
}

// levels := a pyramid over the working copy with empty levels 1..10 of
// TLevel; false when they cannot be had.
template <class TLevel, class TBase>
bool NewPyramid(TBase* work, std::unique_ptr<TOwnedPyramid<TLevel>>& levels)
{
    // Replacing the pointer destroys an earlier pyramid together with its levels 1..10. Level 0 is
    // only borrowed: the record's work pointer goes on owning it.
    levels.reset(new TOwnedPyramid<TLevel>());
    levels->m_pyramid.m_levels[0] = work;
    return AllocatePyramidLevels<TLevel>(levels->m_pyramid);
}

} // namespace

// Levels 1..10 of a working copy: the copy's depth, 8 bits over 1 bit.
void BuildTransformLevels(CImageTile64* work, std::unique_ptr<TOwnedPyramid<CImageTile64>>& levels)
{
    // The levels are filled only when both allocation and resizing succeed. After a failure levels
    // is still non-null, with level 0 set, so a non-null pointer alone does not prove that
    // reductions exist.
    if (NewPyramid(work, levels) && ResizeMipmapLevels<CImageTile64>(levels->m_pyramid))
        levels->m_pyramid.UpdateAll64();
}
void BuildTransformLevels(CImageTile32* work, std::unique_ptr<TOwnedPyramid<CImageTile32>>& levels)
{
    if (NewPyramid(work, levels) && ResizeMipmapLevels<CImageTile32>(levels->m_pyramid))
        levels->m_pyramid.UpdateAll32();
}
void BuildTransformLevels(CImageTile16* work, std::unique_ptr<TOwnedPyramid<CImageTile16>>& levels)
{
    if (NewPyramid(work, levels) && ResizeMipmapLevels<CImageTile16>(levels->m_pyramid))
        levels->m_pyramid.UpdateAll16();
}
void BuildTransformLevels(CImageTile8* work, std::unique_ptr<TOwnedPyramid<CImageTile8>>& levels)
{
    if (NewPyramid(work, levels))
        levels->m_pyramid.Rebuild();
}
void BuildTransformLevels(CImageTile1* work, std::unique_ptr<TOwnedPyramid<CImageTile8>>& levels)
{
    // Here the base type differs from the level type: level 0 stays the 1-bit copy while levels
    // 1..10 are 8-bit, so shades between set and clear pixels can be held.
    if (NewPyramid(work, levels))
        levels->m_pyramid.RebuildFrom1Bit();
}

namespace {

// Where one depth of a layer is copied from and to.
template <class TTile, class TLevels>
struct TDepthCopy {
    // References into the layer and the record, so CopyDepth fills the record in place. The struct
    // is built for a single call and must not outlive either of them.
    TTile& bitmap;
    std::unique_ptr<TTile>& saved;
    std::unique_ptr<TTile>& work;
    std::unique_ptr<TLevels>& levels;
};

// Lets the compiler deduce both types, so that each case of CopyLayer names just its four members.
template <class TTile, class TLevels>
TDepthCopy<TTile, TLevels> Depth(TTile& bitmap, std::unique_ptr<TTile>& saved, std::unique_ptr<TTile>& work,
                                 std::unique_ptr<TLevels>& levels)
{
    return TDepthCopy<TTile, TLevels>{bitmap, saved, work, levels};
}

// saved := the bitmap over layerRect, work := saved inside the keep mask
// (at (-rect.x, -rect.y) when given), its levels, and with cut the kept
// area (or, without a keep mask, everything) erased from the bitmap.
template <class TTile, class TLevels>
void CopyDepth(TDepthCopy<TTile, TLevels> d, const TRect& rect, const TRect& layerRect, const CImageTile8* keep,
               bool cut, int32_t ofsX, int32_t ofsY)
{
    TimeStep(PROFILE_COPIES, [&] {
        // The negative offset brings the rectangle's corner to pixel 0: with layerRect.x = 70,
        // bitmap pixel 70 lands on saved pixel 0. Work is duplicated before any masking, so saved
        // keeps the pixels outside the selection too, which Restore needs.
        d.saved.reset(new TTile(layerRect.w, layerRect.h));
        d.saved->CopyAt(-layerRect.x, -layerRect.y, d.bitmap);
        d.work.reset(new TTile(*d.saved));
    });
    // Work pixel 0 is document pixel rect.x, hence the shift by -rect. The layer's offset plays no
    // part here, unlike in the cut below.
    if (keep != nullptr)
        TimeStep(PROFILE_MASKING, [&] { PaintSelection(*d.work, KeepSelectedOp<TTile>(), -rect.x, -rect.y, *keep); });
    // Must follow the masking, or the reduced levels would still show pixels from outside the
    // selection.
    TimeStep(PROFILE_REDUCTIONS, [&] { BuildTransformLevels(d.work.get(), d.levels); });
    if (!cut)
        return;
    // Erases from the layer itself, so it must come after saved was taken. The bitmap is in layer
    // coordinates, so the mask is shifted by the layer's offset and not by rect: with ofsX = 30,
    // document pixel 100 is erased at bitmap pixel 70.
    TimeStep(PROFILE_CUT, [&] {
        if (keep != nullptr)
            PaintSelection(d.bitmap, EraseSelectedOp<TTile>(), -ofsX, -ofsY, *keep);
        else
            d.bitmap.Clear();
    });
}

// The selection's image when it holds something, else null.
const CImageTile8* SelectionWithContent(CMangaDoc& doc)
{
    // An existing but empty selection counts as no selection, so the layers are then taken
    // unmasked. The returned image belongs to the document's selection mask and is only borrowed
    // by the copy methods.
    CSelectMask* selection = doc.GetCurrentSelectMask();
    if (selection == nullptr || !selection->GetMask().HasContent())
        return nullptr;
    return &selection->GetMask();
}

// A member of a cut folder loses the selected area, or everything.
template <class TTile>
void CutMember(TTile& bitmap, const CImageTile8* selection, int32_t ofsX, int32_t ofsY)
{
    if (selection != nullptr)
        PaintSelection(bitmap, EraseSelectedOp<TTile>(), -ofsX, -ofsY, *selection);
    else
        bitmap.Clear();
}

// The saved bitmap of the layer's kind back at (x, y); false without one.
bool WriteBack(CMangaLayer& layer, const TTransformLayer& record, int32_t x, int32_t y)
{
    // CopyLayer fills only the saved image of the layer's kind at that time. If the layer has
    // since changed to a kind of another depth, the matching pointer is null and false is returned
    // without touching the bitmap.
    switch (layer.GetKind()) {
    case 5: return record.m_saved64 && layer.m_image64.CopyAt(x, y, *record.m_saved64);
    case 4:
    case 9: return record.m_saved32 && layer.m_image32.CopyAt(x, y, *record.m_saved32);
    case 3: return record.m_saved16 && layer.m_image16.CopyAt(x, y, *record.m_saved16);
    case 2: return record.m_saved8 && layer.m_image8.CopyAt(x, y, *record.m_saved8);
    case 1: return record.m_saved1 && layer.m_image1.CopyAt(x, y, *record.m_saved1);
    default: return false;
    }
}

// A folder member's whole bitmap from its copy.
void CopyWholeBitmap(CMangaLayer& layer, const CMangaLayer& copy)
{
    switch (copy.GetKind()) {
    case 5: layer.m_image64.Copy(copy.m_image64); break;
    case 4: layer.m_image32.Copy(copy.m_image32); break;
    case 3: layer.m_image16.Copy(copy.m_image16); break;
    case 2: layer.m_image8.Copy(copy.m_image8); break;
    case 1: layer.m_image1.Copy(copy.m_image1); break;
    default: return;
    }
}

// Every document layer with a copy's id gets the copy's whole bitmap back.
void RestoreFolderMembers(CMangaDoc& doc, const TTransformLayer& record)
{
    for (const std::unique_ptr<CMangaLayer>& copy : record.m_folderLayers) {
        for (int32_t i = 0; i < doc.GetLayerCount(); ++i) {
            CMangaLayer* target = doc.GetLayer(i);
            // Ids are compared because stack positions may have changed since the copy. The kind
            // must agree as well, since the copy's kind decides which image member is written.
            if (target == nullptr || target->GetId() != copy->GetId() || target->GetKind() != copy->GetKind())
                continue;
            target->SuspendTileRevisions();
            CopyWholeBitmap(*target, *copy);
            target->ResumeTileRevisions();
            target->UpdateAll();
        }
    }
}

// Kind 6 passes although CopyLayer has no bitmap case for it; such a layer still gets a record and
// can have its mask copied.
bool IsTransformableKind(int32_t kind)
{
    return (kind >= 1 && kind <= 6) || kind == 9;
}

} // namespace

// ---- Prepare ----

void CTransformSession::Prepare(bool cut)
{
    CMangaDoc* doc = m_view != nullptr ? m_view->GetDoc() : nullptr;
    // The cut argument is handed on only here; CopyLayer and CopyFolder read m_cut instead, so
    // this call has to precede the loop.
    ResetGeometry(cut);
    // Records are gathered locally and handed over by one SwapLayers call at the end, rather than
    // growing the session's list layer by layer. Without a document an empty list is handed over.
    std::vector<TTransformLayer> records;
    if (doc == nullptr) {
        SwapLayers(records);
        return;
    }
    const CImageTile8* selection = SelectionWithContent(*doc);
    TRect rect;
    // Taken once, before any layer is cut, and shared by all the records. It is in document
    // coordinates.
    TimeStep(PROFILE_BOUNDS, [&] { rect = doc->GetSelectionOrLayersBounds(true); });
    {
        // The four values are written under one lock, so a reader holding it cannot see half of an
        // old rectangle and half of a new one. The scope ends before the slow copying starts.
        auto lock = Lock();
        m_rectX = rect.x;
        m_rectY = rect.y;
        m_rectW = rect.w;
        m_rectH = rect.h;
    }
    for (int32_t i = 0; i < doc->GetLayerCount(); ++i) {
        CMangaLayer* layer = doc->GetLayer(i);
        // A layer inside a selected folder is skipped because CopyFolder copies and cuts it along
        // with the folder; handling it here as well would process it twice.
        if (layer == nullptr || !doc->IsLayerMarked(i) || doc->IsEnclosingFolderSelected(i) ||
            !IsTransformableKind(layer->GetKind()))
            continue;
        TTransformLayer record;
        record.m_layerIndex = i;
        record.m_layerId = layer->GetId();
        layer->GetEditTargets(record.m_pixels, record.m_mask);
        // Pixels and mask are independent: a record may hold either, both or neither, and the
        // flags tell RestoreLayer which parts to consider.
        if (record.m_pixels && layer->IsFolder())
            CopyFolder(*doc, i, selection, record);
        else if (record.m_pixels)
            CopyLayer(*doc, i, selection, record);
        if (record.m_mask && layer->HasMask())
            CopyMask(*layer, selection, record);
        // Moving the record moves only the owning pointers. The images stay at their addresses, so
        // level 0 of each pyramid still points at the right working copy.
        records.push_back(std::move(record));
    }
    SwapLayers(records);
}

void CTransformSession::CopyLayer(CMangaDoc& doc, int32_t index, const CImageTile8* selection, TTransformLayer& record)
{
    CMangaLayer& layer = *doc.GetLayer(index);
    const TRect rect(static_cast<int32_t>(m_rectX), static_cast<int32_t>(m_rectY), static_cast<int32_t>(m_rectW),
                     static_cast<int32_t>(m_rectH));
    const int32_t ofsX = layer.GetOfsX();
    const int32_t ofsY = layer.GetOfsY();
    // The session rectangle in the layer's own coordinates: rect.x = 100 with a layer offset of 30
    // gives 70.
    const TRect layerRect(rect.x - ofsX, rect.y - ofsY, rect.w, rect.h);
    const bool cut = m_cut != 0;
    // A pen layer moves its whole rectangle, whatever the selection's shape.
    CImageTile8 wholeRect(0, 0);
    const CImageTile8* keep = selection;
    if (layer.IsPen()) {
        // The substitute mask has the document's size and coordinates, as a selection has, so
        // CopyDepth can treat both alike. It is declared outside this block because keep points at
        // it until the copying is done.
        wholeRect.Resize(doc.GetWidth(), doc.GetHeight());
        wholeRect.FillRect(rect.x, rect.y, rect.w, rect.h, TPixel8{255});
        keep = &wholeRect;
    }
    // No case returns early, so the matching resume at the end is reached for each kind.
    layer.SuspendTileRevisions();
    switch (layer.GetKind()) {
    case 5:
        CopyDepth(Depth(layer.m_image64, record.m_saved64, record.m_work64, record.m_levels64), rect, layerRect, keep,
                  cut, ofsX, ofsY);
        break;
    case 4:
    case 9:
        CopyDepth(Depth(layer.m_image32, record.m_saved32, record.m_work32, record.m_levels32), rect, layerRect, keep,
                  cut, ofsX, ofsY);
        break;
    case 3:
        CopyDepth(Depth(layer.m_image16, record.m_saved16, record.m_work16, record.m_levels16), rect, layerRect, keep,
                  cut, ofsX, ofsY);
        break;
    case 2:
        CopyDepth(Depth(layer.m_image8, record.m_saved8, record.m_work8, record.m_levels8), rect, layerRect, keep, cut,
                  ofsX, ofsY);
        break;
    case 1:
        CopyDepth(Depth(layer.m_image1, record.m_saved1, record.m_work1, record.m_levels1), rect, layerRect, keep, cut,
                  ofsX, ofsY);
        break;
    default: break;
    }
    // Without a cut the bitmap was only read, and its caches still match it.
    if (cut)
        TimeStep(PROFILE_CACHES, [&] { layer.UpdateCacheRect(layerRect); });
    layer.ResumeTileRevisions();
}

void CTransformSession::CopyFolder(CMangaDoc& doc, int32_t index, const CImageTile8* selection, TTransformLayer& record)
{
    CMangaLayer& folder = *doc.GetLayer(index);
    const TRect rect(static_cast<int32_t>(m_rectX), static_cast<int32_t>(m_rectY), static_cast<int32_t>(m_rectW),
                     static_cast<int32_t>(m_rectH));
    const TRect layerRect(rect.x - folder.GetOfsX(), rect.y - folder.GetOfsY(), rect.w, rect.h);
    CImageTile32 composite(0, 0);
    // Must run before the members are cut below, or the composite would lack the very pixels that
    // are to be moved.
    TimeStep(PROFILE_FOLDER, [&] { RenderFolderForTransform(index, composite, doc, nullptr); });
    record.m_work32.reset(new CImageTile32(layerRect.w, layerRect.h));
    record.m_work32->CopyAt(-layerRect.x, -layerRect.y, composite);
    if (selection != nullptr)
        PaintSelection(*record.m_work32, PAINT_ERASE_OUTSIDE, -rect.x, -rect.y, *selection);
    TimeStep(PROFILE_REDUCTIONS, [&] { BuildTransformLevels(record.m_work32.get(), record.m_levels32); });
    // Only given its size here, not the composite's pixels. A folder is restored from
    // m_folderLayers, and RestoreLayer does not write this image back.
    record.m_saved32.reset(new CImageTile32(layerRect.w, layerRect.h));
    int32_t first = index;
    int32_t last = index;
    // Members lie below their folder in the stack. If no range is found, first equals index: the
    // folder alone is copied and the cut loop runs zero times.
    if (!doc.GetFolderRange(index, first, last))
        first = index;
    // The folder itself is included, so the list is not empty for a copied folder; RestoreLayer
    // relies on that to tell a folder's record from a plain layer's. With first = 4 and index = 7,
    // layers 4 to 7 are copied but only 4 to 6 are cut.
    for (int32_t i = first; i <= index; ++i) {
        const CMangaLayer* member = doc.GetLayer(i);
        if (member == nullptr)
            continue;
        std::unique_ptr<CMangaLayer> copy(new CMangaLayer());
        copy->CopyFrom(*member, &doc);
        record.m_folderLayers.push_back(std::move(copy));
    }
    if (m_cut == 0)
        return;
    for (int32_t i = first; i < index; ++i) {
        CMangaLayer& member = *doc.GetLayer(i);
        const int32_t x = member.GetOfsX();
        const int32_t y = member.GetOfsY();
        member.SuspendTileRevisions();
        switch (member.GetKind()) {
        case 5: CutMember(member.m_image64, selection, x, y); break;
        case 4: CutMember(member.m_image32, selection, x, y); break;
        case 3: CutMember(member.m_image16, selection, x, y); break;
        case 2: CutMember(member.m_image8, selection, x, y); break;
        case 1: CutMember(member.m_image1, selection, x, y); break;
        // The continue belongs to the for loop and skips the resume below, so revisions are
        // resumed here first. Nothing was cut, so no cache needs updating.
        default: member.ResumeTileRevisions(); continue;
        }
        member.ResumeTileRevisions();
        // Each member has its own offset, so the session rectangle is converted anew for each one.
        member.UpdateCacheRect(TRect(rect.x - x, rect.y - y, rect.w, rect.h));
    }
}

void CTransformSession::CopyMask(const CMangaLayer& layer, const CImageTile8* selection, TTransformLayer& record)
{
    const CLayerMask& mask = *layer.GetMask();
    const TRect rect(static_cast<int32_t>(m_rectX), static_cast<int32_t>(m_rectY), static_cast<int32_t>(m_rectW),
                     static_cast<int32_t>(m_rectH));
    record.m_savedMask.reset(new CImageTile16(rect.w, rect.h));
    // The mask has an offset of its own, apart from the layer's. With a mask offset of 40 and
    // rect.x = 100 the shift is -60, so mask pixel 60 lands on saved pixel 0.
    record.m_savedMask->CopyAt(mask.GetOfsX() - rect.x, mask.GetOfsY() - rect.y, mask.m_image);
    record.m_workMask.reset(new CImageTile16(*record.m_savedMask));
    // Applied to the working copy only. The layer is const here, so the mask itself stays uncut
    // even when m_cut is set.
    if (selection != nullptr)
        PaintSelection(*record.m_workMask, PAINT_CLEAR_OUTSIDE, -rect.x, -rect.y, *selection);
    BuildTransformLevels(record.m_workMask.get(), record.m_levelsMask);
}

// ---- Restore ----

void CTransformSession::Restore()
{
    CMangaDoc* doc = m_view != nullptr ? m_view->GetDoc() : nullptr;
    if (doc == nullptr)
        return;
    // The records are only read, so the saved pixels remain available for a later restore in the
    // same session.
    for (const TTransformLayer& record : m_layers)
        RestoreLayer(*doc, record);
}

void CTransformSession::RestoreLayer(CMangaDoc& doc, const TTransformLayer& record)
{
    // A layer deleted since the start is skipped, and with it the whole record, including any
    // folder members.
    CMangaLayer* layer = doc.FindLayerById(record.m_layerId);
    if (layer == nullptr)
        return;
    if (record.m_pixels && !record.m_folderLayers.empty())
        RestoreFolderMembers(doc, record);
    const int32_t x = static_cast<int32_t>(m_rectX);
    const int32_t y = static_cast<int32_t>(m_rectY);
    const int32_t w = static_cast<int32_t>(m_rectW);
    const int32_t h = static_cast<int32_t>(m_rectH);
    layer->SuspendTileRevisions();
    if (record.m_pixels && record.m_folderLayers.empty()) {
        // Uses the layer's present offset, so the pixels return to the same place in the document
        // even if the offset has changed: rect.x = 100 gives 70 at offset 30, but 50 at offset 50.
        const int32_t lx = x - layer->GetOfsX();
        const int32_t ly = y - layer->GetOfsY();
        // Caches are refreshed only when pixels were really written; a missing saved image leaves
        // both bitmap and caches alone.
        if (WriteBack(*layer, record, lx, ly))
            layer->UpdateCacheRect(lx, ly, w, h);
    }
    // The mask may have been removed since the start, or may not have existed then, so both the
    // present mask and the saved copy are checked.
    if (record.m_mask && layer->HasMask() && record.m_savedMask) {
        CLayerMask& mask = *layer->GetMask();
        // The reverse of the shift in CopyMask: rect.x = 100 and a mask offset of 40 put saved
        // pixel 0 back on mask pixel 60. The whole rectangle is written, including the part
        // outside the selection.
        const TRect area(x - mask.GetOfsX(), y - mask.GetOfsY(), w, h);
        mask.m_image.CopyAt(area.x, area.y, *record.m_savedMask);
        mask.UpdateReductionsRect(area);
    }
    layer->ResumeTileRevisions();
}

} // namespace vask
