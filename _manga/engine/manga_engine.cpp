/*
 * Keeps the open documents in a fixed array of slots with a parallel array of reference counts,
 * and carries layers between documents through a clipboard of its own. A null slot is free;
 * opening fills it with a count of 1, and the release that brings the count to 0 deletes the
 * holder and frees the slot. Copy and cut store layers in the own clipboard, and paste inserts
 * them with an undo record. Documents made here share one tool state, brush environment and
 * settings, which the brush selection and startup defaults also work on.
 */
#include "_manga/engine/manga_engine.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/pixel/global_options.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/clipboard_ops.h"
#include "_manga/edit/layer_stack_ops.h"
#include "_manga/image/clipboard.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/undo/manga_undo.h"

#include "platform/memory_available.h"

#include <algorithm>
#include <vector>

namespace vask {

namespace {

const int32_t kStartSelectionOutlineMode = 3;
const int32_t kStartRotateStep = 30;
const uint64_t kMinDocumentMemory = 64ull * 1024 * 1024;
// NAVI_R, OBJECT_R, CHILD_R and LAYER_R.
const uint32_t kPasteUpdateFlags = 0x20 | 0x80 | 0x200 | 0x800;
const char kPasteOwnCaption[] = "Paste Own Clipboard";

} // namespace

CMangaEngine::CMangaEngine() : m_singleTouchPaint(0), m_multiTouchRotate(0)
{
    m_slots.fill(nullptr);
    m_refCounts.fill(0);
}

CMangaEngine::~CMangaEngine()
{
    // Holders still open go here whatever their reference counts say.
    for (CMangaDocHolder*& holder : m_slots) {
        delete holder;
        holder = nullptr;
    }
    // Emptied in the body, while the tool state, brush environment and settings still exist: the
    // clipboard's document was made over pointers to them.
    m_ownClipboard.Clear();
}

CMangaDoc* CMangaEngine::NewDocument(CSnapRuler* snapRuler)
{
    return new CMangaDoc(&m_toolState, &m_brushEnv, snapRuler, &m_settings);
}

// ---- document registry ----

int32_t CMangaEngine::FindSlot(const CMangaDocHolder* holder) const
{
    // Free slots hold null, so a search for null would report a free slot as a registered
    // document.
    if (holder == nullptr)
        return -1;
    const auto it = std::find(m_slots.begin(), m_slots.end(), holder);
    return it != m_slots.end() ? static_cast<int32_t>(it - m_slots.begin()) : -1;
}

bool CMangaEngine::CanOpenDocument() const
{
    return std::find(m_slots.begin(), m_slots.end(), nullptr) != m_slots.end();
}

CMangaDocHolder* CMangaEngine::OpenDocument()
{
    const auto it = std::find(m_slots.begin(), m_slots.end(), nullptr);
    if (it == m_slots.end())
        return nullptr;
    *it = new CMangaDocHolder(this);
    m_refCounts[static_cast<size_t>(it - m_slots.begin())] = 1;
    return *it;
}

CMangaDocHolder* CMangaEngine::AddDocumentRef(CMangaDocHolder* holder)
{
    const int32_t slot = FindSlot(holder);
    // A holder outside the slots, such as the own clipboard's, gets no reference and the caller
    // receives null.
    if (slot < 0)
        return nullptr;
    ++m_refCounts[static_cast<size_t>(slot)];
    return holder;
}

int32_t CMangaEngine::GetDocumentRefCount(const CMangaDocHolder* holder) const
{
    const int32_t slot = FindSlot(holder);
    return slot >= 0 ? m_refCounts[static_cast<size_t>(slot)] : 0;
}

void CMangaEngine::ReleaseDocument(CMangaDocHolder* holder)
{
    const int32_t slot = FindSlot(holder);
    if (slot < 0)
        return;
    const size_t i = static_cast<size_t>(slot);
    // With two views the first release takes the count from 2 to 1 and stops here; the second
    // reaches 0 and deletes the holder, after which no pointer to it may be used.
    if (--m_refCounts[i] > 0)
        return;
    delete m_slots[i];
    m_slots[i] = nullptr;
}

// ---- clipboards ----

bool CMangaEngine::CopyLayers(CMangaCanvas* canvas)
{
    // When the selection copy fails, the own clipboard keeps its earlier layers.
    if (!CopySelection(canvas->GetEdit()))
        return false;
    m_ownClipboard.Store(this, canvas->GetDoc());
    return true;
}

bool CMangaEngine::CutLayers(CMangaCanvas* canvas)
{
    // The layers are stored in a local clipboard before the cut changes the document, because a
    // refusal is known only afterwards. A refused cut drops the local one and leaves the engine's
    // untouched; otherwise the swap hands the old contents to the local, which takes them along on
    // return.
    COwnClipboard layers;
    layers.Store(this, canvas->GetDoc());
    bool refused = false;
    CutSelection(canvas->GetEdit(), false, refused);
    if (refused)
        return false;
    m_ownClipboard.Swap(layers);
    return true;
}

bool CMangaEngine::HasClipboardImage() const
{
    return ClipboardHasImage();
}

// The two sources exclude each other: own picks the engine's layers, otherwise the system
// clipboard's image is used. The same update flags come back even when nothing was pasted.
uint32_t CMangaEngine::PasteLayers(CMangaCanvas* canvas, bool own)
{
    if (!own && HasClipboardImage())
        vask::Paste(canvas->GetEdit());
    if (own && HasOwnClipboard() && CanPasteOwnLayers(*canvas->GetDoc())) {
        bool pasted = true;
        if (GetOwnClipboardLayerCount() == 1)
            PasteOwnLayer(canvas);
        else
            pasted = PasteOwnLayers(canvas);
        if (pasted) {
            canvas->GetDoc()->RefreshCurrentLayer();
            canvas->GetDoc()->SetModified();
        }
    }
    return kPasteUpdateFlags;
}

int32_t CMangaEngine::GetOwnClipboardLayerCount() const
{
    return HasOwnClipboard() ? m_ownClipboard.GetHolder()->GetDoc()->GetLayerCount() : 0;
}

bool CMangaEngine::CanPasteOwnLayers(const CMangaDoc& doc) const
{
    // Filling the document exactly to the limit is allowed: three clipboard layers need three free
    // places.
    return GetOwnClipboardLayerCount() <= CMangaDoc::kMaxLayers - doc.GetLayerCount();
}

// The one clipboard layer directly above the current layer, in its folder,
// back where it was copied from, with the next free id.
void CMangaEngine::PasteOwnLayer(CMangaCanvas* canvas)
{
    CMangaDoc* doc = canvas->GetDoc();
    const CMangaDoc* clip = m_ownClipboard.GetHolder()->GetDoc();
    const TRect& source = m_ownClipboard.GetSourceRect();
    // Id, index and parent are read before the insertion, which changes the stack and the current
    // layer. Without a current layer the parent is -1, the top level.
    const int32_t id = doc->GetNewLayerId();
    const int32_t previous = doc->GetCurrentIndex();
    const CMangaLayer* current = doc->GetLayer(previous);
    const int32_t parentId = current != nullptr ? current->GetParentId() : -1;
    CMangaLayer* copy = doc->InsertLayerCopy(previous, clip->GetLayer(0));
    if (copy == nullptr)
        return;
    // The source rectangle's corner is the offset: for a copy taken at (120, 80), the layer's
    // point (5, 5) lands at (125, 85).
    copy->Move(source.x, source.y);
    copy->SetId(id);
    copy->SetParentId(parentId);
    canvas->GetHolder()->GetUndo()->PushLayerAdd(doc->GetCurrentIndex(), previous, kPasteOwnCaption);
}

// Every clipboard layer on top of the stack with ids above the document's
// (the folder links among them kept), then moved as one block above the
// layer that was current, at top level.
bool CMangaEngine::PasteOwnLayers(CMangaCanvas* canvas)
{
    CMangaDoc* doc = canvas->GetDoc();
    const CMangaDoc* clip = m_ownClipboard.GetHolder()->GetDoc();
    const TRect& source = m_ownClipboard.GetSourceRect();
    // Recorded before the first insertion, so a failure here returns with the document unchanged.
    if (!canvas->GetHolder()->GetUndo()->PushAll(*doc, nullptr, kPasteOwnCaption))
        return false;
    // One base serves all copies, so a layer and the folder it points to are renumbered alike.
    const int32_t base = doc->GetCopyIdBase(*clip);
    const int32_t previous = doc->GetCurrentIndex();
    std::vector<int32_t> pasted;
    for (int32_t i = 0; i < clip->GetLayerCount(); ++i) {
        const int32_t index = doc->GetLayerCount();
        CMangaLayer* copy = doc->InsertLayerCopy(index - 1, clip->GetLayer(i));
        // A failed copy ends the loop, but the layers already inserted are still selected and
        // moved, and the record above covers them.
        if (copy == nullptr)
            break;
        pasted.push_back(index);
        copy->Move(source.x, source.y);
        doc->RemapCopiedLayerIds(copy, *clip, clip->GetLayer(i), base);
    }
    doc->SelectLayers(pasted);
    // With five layers, layer 2 current and two pasted, the copies first stand at 5 and 6;
    // previous + 1 is 3, the place directly above the former current layer.
    MoveLayersInStack(canvas->GetEdit(), previous + 1, doc->GetCurrentIndex(), -1, false);
    return true;
}

// ---- brush, settings, checks ----

void CMangaEngine::SelectBrush(CBrushInfo* brush)
{
    // Clone, liquify and dot modes, tested in this order, replace the caller's brush with their
    // own; in other modes the brush passed in reaches the stroke.
    if (m_toolState.IsClone())
        brush = m_brushEnv.GetPatternBrush();
    else if (m_toolState.IsLiquify())
        brush = m_brushEnv.GetLiquifyBrush();
    else if (m_toolState.IsDot())
        brush = m_brushEnv.GetDotBrush();
    m_brushEnv.GetStroke().SetBrush(brush);
}

void CMangaEngine::ApplyStartupDefaults()
{
    m_settings.m_showRuler = 0;
    m_settings.m_grid.SetGridVisible(false);
    m_settings.m_selectionOutlineMode = kStartSelectionOutlineMode;
    m_settings.m_wheel = 0;
    m_settings.m_rotateStep = kStartRotateStep;
    m_settings.m_rightSpoit = 1;
    m_settings.m_zoomType = 1;
    m_settings.m_layerFolderType = 1;
    SetBrushDirty(true);
}

bool CMangaEngine::CheckMemoryForDocument(const CMangaDoc* doc, uint64_t& size) const
{
    // A document whose largest layer needs 10 MiB is checked for 64 MiB, one needing 200 MiB for
    // 200. The size is filled in even when the answer is false, so the caller can report it.
    size = std::max(doc->GetLargestLayerMemory(), kMinDocumentMemory);
    return IsMemoryAvailable(size);
}

CMangaEngine* GetMangaEngine()
{
    // Made on the first call and not deleted at exit, so the engine outlasts the static objects.
    static CMangaEngine* engine = new CMangaEngine();
    return engine;
}

} // namespace vask
