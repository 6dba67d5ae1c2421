// The root object of the core: the parts all documents use together (tool
// state, brush environment, settings record, tablet pen state), the snap
// ruler of no document (each document has its own, kept by its holder), a
// registry of up to 32 open documents with reference counts, and the
// program's own multi-layer clipboard. The process-wide engine comes from
// GetMangaEngine; the reference-image viewer, the preset-canvas store and the
// benchmarks build private engines of their own.
//
// GUI thread only, no lock; while a canvas's event thread is busy it uses the
// tool state, brush environment and its document's snap ruler, and the
// commands that would change them do nothing.
#pragma once

#include "_manga/brush/brush_env.h"
#include "_manga/engine/own_clipboard.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/canvas/tablet_state.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/brush/tool_state.h"

#include <array>
#include <cstdint>

namespace vask {

class CBrushInfo;
class CMangaCanvas;
class CMangaDoc;
class CMangaDocHolder;

class CMangaEngine {
public:
    static constexpr int32_t kMaxDocuments = 32;

    // The parts in the order tool state, snap ruler, brush environment,
    // settings, tablet pen state; both touch flags 0, every slot free, the
    // own clipboard empty.
    CMangaEngine();
    // The documents and the own clipboard go first, while the parts they
    // point at still exist; then the parts.
    ~CMangaEngine();
    CMangaEngine(const CMangaEngine&) = delete;
    CMangaEngine& operator=(const CMangaEngine&) = delete;

    CToolState* GetToolState() { return &m_toolState; }
    // The snap ruler of no document: what the Snap menu shows and sets while
    // no document window is current.
    CSnapRuler* GetSnapRuler() { return &m_snapRuler; }
    CBrushEnv* GetBrushEnv() { return &m_brushEnv; }
    CMangaSettings* GetSettings() { return &m_settings; }
    CTabletState* GetTablet() { return &m_tablet; }
    COwnClipboard* GetOwnClipboard() { return &m_ownClipboard; }

    // A document over this engine's parts and the snap ruler given (which
    // must outlive it); the caller owns it.
    CMangaDoc* NewDocument(CSnapRuler* snapRuler);

    // ---- document registry ----
    // A slot is free.
    bool CanOpenDocument() const;
    // A new holder in the lowest free slot with count 1; null when all 32 are taken.
    CMangaDocHolder* OpenDocument();
    // One more reference of a registered holder; null (nothing changes) for
    // one in no slot.
    CMangaDocHolder* AddDocumentRef(CMangaDocHolder* holder);
    // The holder's count, 0 for one in no slot.
    int32_t GetDocumentRefCount(const CMangaDocHolder* holder) const;
    // One reference less; the last one deletes the holder and frees its
    // slot. A holder in no slot is ignored.
    void ReleaseDocument(CMangaDocHolder* holder);

    // ---- clipboards ----
    // The system-clipboard copy of the canvas's selection, then the layers
    // into the own clipboard; false, with neither clipboard changed, when
    // the system copy was refused (CopySelection).
    bool CopyLayers(CMangaCanvas* canvas);
    // The layers as they were before the cut into the own clipboard, and the
    // system-clipboard cut; false, with neither clipboard nor the document
    // changed, when the system clipboard refused the pixels (CutSelection).
    bool CutLayers(CMangaCanvas* canvas);
    // The system clipboard's image (own false) or the own clipboard's layers
    // (own true, all of them or, when CanPasteOwnLayers says no, none) into
    // the canvas's document, which is marked modified; always the update
    // flags NAVI_R | OBJECT_R | CHILD_R | LAYER_R.
    uint32_t PasteLayers(CMangaCanvas* canvas, bool own);
    // The own clipboard's layers fit under the document's layer limit.
    bool CanPasteOwnLayers(const CMangaDoc& doc) const;
    int32_t GetOwnClipboardLayerCount() const;
    // The canvas window's names of the three clipboard commands.
    bool Cut(CMangaCanvas* canvas) { return CutLayers(canvas); }
    bool Copy(CMangaCanvas* canvas) { return CopyLayers(canvas); }
    uint32_t Paste(CMangaCanvas* canvas, bool fromLayerClipboard) { return PasteLayers(canvas, fromLayerClipboard); }
    // The own clipboard can stand for a plain image (COwnClipboard::IsPlainImage).
    bool IsLayerClipboardPlain() const { return m_ownClipboard.IsPlainImage(); }
    bool HasClipboardImage() const;
    bool HasOwnClipboard() const { return m_ownClipboard.GetHolder() != nullptr; }
    bool CanPaste() const { return HasClipboardImage() || HasOwnClipboard(); }
    bool HasBothClipboards() const { return HasClipboardImage() && HasOwnClipboard(); }

    // ---- brush, settings, checks ----
    // Attaches the brush (or, by the brush group's sub-kind, the
    // environment's fixed pattern, liquify or dot brush) to the
    // environment's stroke.
    void SelectBrush(CBrushInfo* brush);
    // The start values the stored settings may then override: ruler and
    // grid display off, selection highlight 3, wheel not inverted, rotation
    // step 30 degrees, right-button colour pick on, zoom type 1, layer folder
    // type 1; and brush-dirty repainting on.
    void ApplyStartupDefaults();
    bool IsSingleTouchPaint() const { return m_singleTouchPaint != 0; }
    void SetSingleTouchPaint(bool on) { m_singleTouchPaint = on ? 1 : 0; }
    bool IsMultiTouchRotate() const { return m_multiTouchRotate != 0; }
    void SetMultiTouchRotate(bool on) { m_multiTouchRotate = on ? 1 : 0; }
    // size = the document's largest layer in bytes, at least 64 MiB; true
    // when the system can supply that much now.
    bool CheckMemoryForDocument(const CMangaDoc* doc, uint64_t& size) const;

    // The slot of the holder, -1 for none (or null).
    int32_t FindSlot(const CMangaDocHolder* holder) const;

private:
    void PasteOwnLayer(CMangaCanvas* canvas);
    // False, nothing pasted, when the record of the document could not be made.
    bool PasteOwnLayers(CMangaCanvas* canvas);

    CToolState m_toolState;
    CSnapRuler m_snapRuler;
    CBrushEnv m_brushEnv;
    CMangaSettings m_settings;
    CTabletState m_tablet;
    COwnClipboard m_ownClipboard;
    uint8_t m_singleTouchPaint;
    uint8_t m_multiTouchRotate;
    std::array<CMangaDocHolder*, kMaxDocuments> m_slots;
    std::array<int32_t, kMaxDocuments> m_refCounts;
};

// The process-wide engine, created on the first call (on the GUI thread, at
// start-up) and never freed.
CMangaEngine* GetMangaEngine();

} // namespace vask
