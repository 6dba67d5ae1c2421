// One layer of a document: a bitmap of a fixed depth, a folder, a vector,
// text, pen-stroke or adjustment layer. It keeps its persistent attributes
// in a property record, owns tiled bitmaps of all five depths (only the one
// of its kind holds pixels; an 8-bit layer also keeps its halftone view in
// the 1-bit one), the stroke backup of the same depths, reduction pyramids,
// thumbnails, a halftone table, a histogram, sixteen band slots of the
// compositor and the sub-objects of its kind. The document owns its layers.
//
// Kinds:
//   1 1-bit   m_image1    2 8-bit grey  m_image8    3 16-bit grey  m_image16
//   4 colour  m_image32   5 64-bit      m_image64   6 folder (no pixels)
//   7 vector, 8 text and 9 pen layers render into m_image32
//   10 adjustment (no pixels, draws nothing)
//
// No document is ever required: without one a layer that is not a bitmap
// reports the size 1 x 1 and drags are never axis-locked.
//
// No lock: a layer is used from the thread that owns its document; only the
// band slots are per worker (worker i of the parallel-for uses slot i).
#pragma once

#include "_manga/core/dirty_region.h"
#include "_manga/core/progress.h"
#include "_manga/core/rect.h"
#include "_manga/core/wstring.h"
#include "_manga/kernel/halftone_table.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/image/tile_pyramid.h"
#include "_manga/layer/layer_effect.h"
#include "_manga/layer/layer_prop.h"
#include "_manga/layer/layer_text.h"
#include "_manga/layer/material_list.h"
#include "_manga/layer/stroke_list.h"
#include "_manga/layer/vector_list.h"

#include <cstdint>
#include <set>
#include <vector>

namespace vask {

class CLayerMask;
class CMangaDoc;
class CMangaSettings;

class CMangaLayer {
public:
    static constexpr int32_t kBandSlots = 16;

    // Kind 4 with every default, size 0 x 0, no document, no mask, marked new.
    CMangaLayer();
    // Deletes the mask first, then everything else the layer owns.
    ~CMangaLayer();
    CMangaLayer(const CMangaLayer&) = delete;
    CMangaLayer& operator=(const CMangaLayer&) = delete;

    // ---- lifecycle ----
    // Sets the document, sizes every bitmap (while kind 4 is still in force,
    // so the stroke backup takes the 32-bit bitmap's size), sets the kind and
    // renders the thumbnails.
    void Init(int32_t kind, int32_t width, int32_t height, CMangaDoc* doc);
    // ResizeBitmaps, then ResizeBackups, then the materials and the effect
    // take the size.
    void SetSize(int32_t width, int32_t height);
    // Sets the document, then SetSize.
    void SetDocAndSize(int32_t width, int32_t height, CMangaDoc* doc);
    // Resizes (and so empties) the five main bitmaps and sizes every pyramid's levels.
    void ResizeBitmaps(int32_t width, int32_t height);
    // Resizes the five backup bitmaps to GetWidth x GetHeight and empties the
    // changed-cell grid at that size.
    void ResizeBackups();

    // ---- document ----
    CMangaDoc* GetDoc() const { return m_doc; }
    // The document's settings record, or a default record without one.
    const CMangaSettings& GetSettings() const;

    // ---- property record ----
    TLayerProp& GetProp() { return m_prop; }
    const TLayerProp& GetProp() const { return m_prop; }
    int32_t GetId() const { return m_prop.m_id; }
    void SetId(int32_t id) { m_prop.m_id = id; }
    int32_t GetParentId() const { return m_prop.m_parentId; }
    void SetParentId(int32_t id) { m_prop.m_parentId = id; }
    bool IsTopLevel() const { return m_prop.m_parentId == -1; }
    int32_t GetParentIndex() const { return m_prop.m_parentIndex; }
    void SetParentIndex(int32_t index) { m_prop.m_parentIndex = index; }
    int32_t GetKind() const { return m_prop.m_kind; }
    // Does not convert pixels.
    void SetKind(int32_t kind) { m_prop.m_kind = kind; }
    int32_t GetMode() const { return m_prop.m_mode; }
    void SetMode(int32_t mode) { m_prop.m_mode = mode; }
    bool IsPassThrough() const { return m_prop.m_mode == 0; }
    bool IsVisible() const { return m_prop.m_visible != 0; }
    void SetVisible(bool on) { m_prop.m_visible = on ? 1 : 0; }
    uint8_t GetAlpha() const { return m_prop.m_alpha; }
    void SetAlpha(uint8_t alpha) { m_prop.m_alpha = alpha; }
    // The opacity on 0..65535.
    uint32_t GetAlpha16() const { return m_prop.m_alpha * 257u; }
    uint32_t GetColor() const { return m_prop.m_color; }
    void SetColor(uint32_t color) { m_prop.m_color = color; }
    uint32_t GetUiColor() const { return m_prop.m_uiColor; }
    void SetUiColor(uint32_t color) { m_prop.m_uiColor = color; }
    bool IsDraft() const { return m_prop.m_draft != 0; }
    void SetDraft(bool on) { m_prop.m_draft = on ? 1 : 0; }
    bool IsLocked() const { return m_prop.m_locked != 0; }
    void SetLocked(bool on) { m_prop.m_locked = on ? 1 : 0; }
    // Hidden, or else locked.
    bool IsLockedOrHidden() const { return !IsVisible() || IsLocked(); }
    bool IsClipping() const { return m_prop.m_clipping != 0; }
    void SetClipping(bool on) { m_prop.m_clipping = on ? 1 : 0; }
    bool IsProtectAlpha() const { return m_prop.m_protectAlpha != 0; }
    void SetProtectAlpha(bool on) { m_prop.m_protectAlpha = on ? 1 : 0; }
    bool IsReference() const { return m_prop.m_reference != 0; }
    void SetReference(bool on) { m_prop.m_reference = on ? 1 : 0; }
    int32_t GetFrameNum() const { return m_prop.m_frameNum; }
    void SetFrameNum(int32_t frames) { m_prop.m_frameNum = frames; }
    bool IsFolderOpen() const { return m_prop.m_folderOpen != 0; }
    void SetFolderOpen(bool on) { m_prop.m_folderOpen = on ? 1 : 0; }
    bool IsMasking() const { return m_prop.m_masking != 0; }
    void SetMasking(bool on) { m_prop.m_masking = on ? 1 : 0; }
    int32_t GetMaskingType() const { return m_prop.m_maskingType; }
    void SetMaskingType(int32_t type) { m_prop.m_maskingType = type; }
    bool IsMaskType() const { return m_prop.m_maskingType == 0; }
    bool IsStencilType() const { return m_prop.m_maskingType == 1; }
    bool IsClippingOrMasking() const { return IsClipping() || IsMasking(); }
    int32_t GetHalftoneType() const { return m_prop.m_halftoneType; }
    int32_t GetHalftoneLine() const { return m_prop.m_halftoneLine; }
    int32_t GetAa() const { return m_prop.m_aa; }
    void SetAa(int32_t aa) { m_prop.m_aa = aa; }
    WString& GetName() { return m_prop.m_name; }
    const WString& GetName() const { return m_prop.m_name; }
    void SetName(const WString& name) { m_prop.m_name = name; }
    // A pass-through folder, or any layer that neither clips nor masks.
    bool IsClipBase() const;
    bool HasEffect() const { return m_effect.GetEffect() != 0; }
    // Id of the folder's last current child layer, -1 none.
    int32_t GetActiveChildId() const { return m_activeChildId; }
    void SetActiveChildId(int32_t id) { m_activeChildId = id; }

    // ---- kind predicates ----
    bool IsKind1() const { return GetKind() == 1; }
    bool IsKind8() const { return GetKind() == 2; }
    bool IsKind16() const { return GetKind() == 3; }
    bool IsKind32() const { return GetKind() == 4; }
    bool IsKind64() const { return GetKind() == 5; }
    bool IsFolder() const { return GetKind() == 6; }
    bool IsVector() const { return GetKind() == 7; }
    bool IsText() const { return GetKind() == 8; }
    bool IsPen() const { return GetKind() == 9; }
    bool IsAdjust() const { return GetKind() == 10; }
    bool IsRaster() const { return GetKind() >= 1 && GetKind() <= 5; }
    bool IsRasterOrFolder() const { return GetKind() >= 1 && GetKind() <= 6; }
    bool IsRasterOrPen() const { return IsRaster() || IsPen(); }
    bool IsRasterFolderOrPen() const { return IsRasterOrFolder() || IsPen(); }
    bool IsMono() const { return IsKind1() || IsKind8(); }
    bool IsGrey() const { return IsKind8() || IsKind16(); }
    bool IsColor() const { return IsKind32() || IsKind64(); }
    bool Is32Bit() const { return IsKind32() || IsPen(); }
    bool UsesImage32() const { return IsKind32() || IsText() || IsPen(); }
    bool UsesImage32OrVector() const { return UsesImage32() || IsVector(); }
    bool Is8BitChannel() const { return IsKind8() || IsKind32(); }
    bool Is16BitChannel() const { return IsKind16() || IsKind64(); }

    // ---- sub-objects ----
    CLayerMask* GetMask() const { return m_mask; }
    bool HasMask() const { return m_mask != nullptr; }
    // The mask's enabled flag; false without mask.
    bool IsMaskEnabled() const;
    // Without a mask, false. Otherwise hands the mask's stream entries on to
    // the finalised stream, deletes the mask and makes the pixels the edit
    // target; true.
    bool DeleteMask();
    CMaterialList& GetMaterials() { return m_materials; }
    const CMaterialList& GetMaterials() const { return m_materials; }
    CLayerEffect& GetEffect() { return m_effect; }
    CVectorList& GetVectorList() { return m_vectors; }
    CStrokeList& GetStrokes() { return m_strokes; }
    CLayerText& GetText() { return m_text; }
    const CLayerText& GetText() const { return m_text; }
    // A pen layer whose strokes are being rendered.
    bool IsPenRendering() const { return IsPen() && m_strokes.IsRendering(); }

    // ---- size ----
    // The size of the kind's bitmap (kinds 1..5 and 8), else the document's, 1 without one.
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    // The mask image's size while the mask is edited, else GetWidth / GetHeight.
    int32_t GetEditWidth() const;
    int32_t GetEditHeight() const;

    // ---- offsets and pending move ----
    int32_t GetOfsX() const { return m_prop.m_ofsX; }
    int32_t GetOfsY() const { return m_prop.m_ofsY; }
    void SetOfs(int32_t x, int32_t y)
    {
        m_prop.m_ofsX = x;
        m_prop.m_ofsY = y;
    }
    bool IsOfsZero() const { return GetOfsX() == 0 && GetOfsY() == 0; }
    // Both offsets multiples of 128 (zero included).
    bool IsOfsTileAligned() const;
    // The mask's offset while the mask is edited, else the layer's.
    int32_t GetEditOfsX() const;
    int32_t GetEditOfsY() const;
    // Sets the pending move and its start pair to (dx, dy).
    void SetMoveOffset(double dx, double dy);
    void AddMoveOffset(double dx, double dy);
    // The start pair becomes the pending move.
    void KeepMoveStart();
    bool HasPendingMove() const { return m_prop.m_moveX != 0.0 || m_prop.m_moveY != 0.0; }
    // The pending move under the document's axis lock: while it is on, the
    // component of smaller magnitude reads 0 (equal magnitudes both pass).
    double GetMoveDX() const;
    double GetMoveDY() const;
    double GetMoveStartDX() const;
    double GetMoveStartDY() const;
    // GetMoveDX / GetMoveDY rounded as floor(v + 0.5).
    int32_t GetMoveX() const;
    int32_t GetMoveY() const;

    // ---- edit targets ----
    // Stores t while an enabled mask exists, else 0.
    void SetEditTarget(int32_t t);
    int32_t GetEditTarget() const { return m_prop.m_editTarget; }
    bool IsEditingLayer() const { return m_mask == nullptr || m_prop.m_editTarget == 0; }
    bool IsEditingMask() const { return m_mask != nullptr && m_prop.m_editTarget == 1; }
    // ---- mask (manga_layer_mask.cpp) ----
    // The existing mask unchanged, or a new all-0 mask of width x height
    // whose level base is its image; the edit target becomes the mask when
    // editMask is set.
    CLayerMask* CreateMaskSized(int32_t width, int32_t height, bool editMask = true);
    // CreateMaskSized with the document's size (the layer's without one).
    CLayerMask* CreateMask(bool editMask = true);
    // Moves the mask content and re-fits the mask image by FitBitmapRect;
    // an empty mask takes the document's size at offset 0. Nothing without a
    // mask, and nothing when the new image cannot be made.
    void MoveMask(int32_t dx, int32_t dy);
    // Erases the layer's pixels by the mask (32 and 64 bits: alpha removed by
    // the mask value; 8 and 16 bits: grey lowered by it; 1 bit: cleared from
    // 32768 on), then DeleteMask and its result. Vector layers: false, the
    // mask kept. Other kinds only delete the mask.
    bool ApplyMask();
    // Inserts the finalised stream's entries into set and empties it.
    void FlushFinalizedStream(std::set<int64_t>& set);
    // FlushFinalizedStream, then the mask's and the layer's own stream
    // entries (both kept).
    void CollectStreams(std::set<int64_t>& set);

    // Whether edits go to the pixels and to the mask; a linked mask takes both.
    void GetEditTargets(bool& layer, bool& mask) const;
    // The mask is edited, or else the kind is 1..5.
    bool IsEditingBitmap() const { return IsEditingMask() || IsRaster(); }
    // The mask is not edited and the kind is 7.
    bool IsEditingVectorLayer() const { return !IsEditingMask() && IsVector(); }

    // ---- modification state ----
    // Marks the layer changed now: modified, time stamp, one more edit, not
    // new, histogram and layer panel stale.
    void SetModified();
    bool IsModified() const { return m_modified != 0; }
    // Stores v as the modified flag and clears the new flag, nothing else.
    void SetModifiedFlag(bool v);
    uint32_t GetModifiedTime() const { return m_modifiedTime; }
    uint32_t GetEditCount() const { return m_editCount; }
    bool IsNew() const { return m_isNew != 0; }
    void SetNew(bool v) { m_isNew = v ? 1 : 0; }
    // Modified or new: the project writer writes the layer's pixels.
    bool NeedsSave() const { return IsModified() || IsNew(); }
    bool IsHistogramStale() const { return m_histogramStale != 0; }
    void SetHistogramStale(bool v) { m_histogramStale = v ? 1 : 0; }
    // The panel-stale flag, cleared.
    bool TakePanelStale();

    // ---- blend operation ----
    // The paint operation of the blend mode with source-over alpha (28..51);
    // the luminous variant of mode 3 gives mode 4's.
    int32_t GetBlendOp() const;
    // The same keeping the destination alpha (4..27).
    int32_t GetBlendOpKeepAlpha() const;

    // ---- band slots of the compositor ----
    // Slot i for 0..15, slot 0 for a negative i, null above 15.
    CImage32* GetBandImage32(int32_t i);
    CImage32* GetClipImage32(int32_t i);
    CImage64* GetBandImage64(int32_t i);
    CImage64* GetClipImage64(int32_t i);
    // The band (document rectangle) the clip image of slot i holds while
    // compositing; empty while the clip image holds nothing of this pass.
    TRect* GetClipRect(int32_t i);
    // Slot i for 0..15, slot 0 for any other i.
    void SetBandClear(bool v, int32_t i);
    bool IsBandClear(int32_t i) const;
    // Marking the clip image empty also empties its band rectangle.
    void SetClipClear(bool v, int32_t i);

    // ---- caches (manga_layer_cache.cpp) ----
    // Only the pyramid of the kind is kept: kind 1 m_levels1 (8-bit levels of
    // grey coverage), 2 m_levels8, 3 m_levels16, 4, 7, 8 and 9 m_levels32, 5
    // m_levels64.
    // UpdateCache (true), after any whole-layer change. Always true.
    bool UpdateAll();
    // Rebuilds the kind's levels (kind 7 through UpdateVector) and frees their
    // uniform tiles, renders the effect, re-renders the halftone view of an
    // 8-bit layer, stores GetDraftRect and, when asked, the own thumbnails.
    void UpdateCache(bool withThumbs);
    // Kind 7: renders the vector objects afresh into the emptied m_image32
    // and rebuilds m_levels32, under the wait cursor. Other kinds: nothing.
    void UpdateVector();
    // Kind 8: renders the text record at the document's resolution into
    // m_image32, sized to the rendered text, rebuilds m_levels32, the edge
    // effect, the draft rectangle and the own thumbnails, and marks the
    // layer modified. A text
    // of more pixels than the page allows (GetTextPixelLimit) is drawn only
    // in its part on the page, which the text record keeps (m_partial,
    // m_drawnPart). One whose edges would need work images beyond the limit
    // even for that part is refused, the layer left as it was: false.
    bool RenderText();
    // Kind 8 drawn in part whose page now shows a part that was not drawn
    // (the layer moved, the page changed).
    bool IsTextPartMissing() const;
    // RenderText when IsTextPartMissing; false when that render is refused,
    // the part the page shows left blank.
    bool RefreshTextPart();
    // Whether the layer moved by (dx, dy) as Move moves it would still show
    // its text on the page: true but for a text drawn in part that could not
    // draw the part the page would then show. Nothing is drawn.
    bool CanDrawTextMovedBy(int32_t dx, int32_t dy) const;
    // Kind 8: whether the text's size is one it is drawn at on the
    // document's resolution (CTextInfo::IsSizeDrawable); true for other
    // kinds. The refusal names the layer.
    bool IsTextSizeDrawable() const;
    TTextSizeRefusal GetTextSizeRefusal() const;
    // Kind 8: the whole text into dst at the document's resolution, also
    // the parts a text drawn in part leaves out, square by square within
    // the work limit of RenderText; false, dst empty, when its ink would
    // take more than maxBytes bytes or a square more work than that limit.
    bool RenderWholeText(CImageTile32& dst, uint64_t maxBytes) const;
    // Kind 8 whose pixels came from a file: an image of more pixels than the
    // page allows holds what was drawn of it, its part on the page when the
    // file's page is this document's (samePage); for another page the part
    // this page shows is drawn again. False when that drawing is refused
    // (RefreshTextPart).
    bool MarkStoredTextPart(bool samePage);
    // Pen layers: with a document, starts a render of the strokes into
    // m_image32, the document's 32-bit working copy kept in step, at the
    // document's resolution; without one nothing.
    void RenderPen();
    // A full re-render: full prepare, every stroke dirty, RenderPen, and the
    // whole layer queued, so cells where no stroke lies any more are cleared.
    void RerenderPen();
    // The edge effect of the kind's bitmap inside rect (null: the whole
    // layer); nothing for a layer without an effect.
    void RenderEffect(const TRect* rect);
    // Kind 7: the 3D scenes of every object afresh.
    void Render3DObjects();
    // 8-bit layers: RebuildHalftone; other kinds nothing.
    void UpdateHalftone();
    // Levels 1..10 of the depth's pyramid from image instead of the bitmap
    // (entry 0 points at image for the rebuild only).
    void RebuildLevelsFrom64(CImageTile64& image);
    void RebuildLevelsFrom32(CImageTile32& image);
    void RebuildLevelsFrom8(CImageTile8& image);
    // The image the compositor draws at a level: 0 the bitmap, 1..10 its
    // levels (the effect's render and levels while there is an effect);
    // null for any other level.
    CImageTile32* GetRenderImage32(int32_t level);
    CImageTile64* GetRenderImage64(int32_t level);

    // Exact content bounds in layer coordinates: kinds 1..5 and 9 the
    // non-zero pixels of the bitmap, kind 8 the text's offset and m_image32's
    // size, others the whole layer. InDoc: moved by the offset for kinds 1..5.
    TRect GetDetailRect() const;
    TRect GetDetailRectInDoc() const;
    // m_bounds from the bitmap (kinds 1..5 and 9), the text (8) or the
    // vector objects (7); empty for other kinds.
    void UpdateBounds();
    TRect GetBounds();
    const TRect& GetCachedBounds() const { return m_bounds; }
    // Tile-grained bounds: the 128 x 128 squares of the tiles of the bitmap
    // that are present or of non-zero value, clipped to it (kinds 1..5 and
    // 9); kind 8 the text rectangle; others the whole layer. InDoc: moved by
    // the offset for kinds 1..5.
    TRect GetDraftRect() const;
    TRect GetDraftRectInDoc() const;
    void UpdateDraftRect() { m_tileBounds = GetDraftRect(); }
    void SetDraftRect(const TRect& rect) { m_tileBounds = rect; }

    // The bitmap of kinds 1..5 and 9 has a present tile or a non-zero tile value.
    bool HasPixels() const;
    // The same for a tile whose square meets rect (kinds 1..5).
    bool HasPixelsIn(const TRect& rect) const;
    // Whether "Move Layer" has anything to move; false while locked.
    bool HasMovableContent() const;
    // An unlocked vector layer with a marked path object.
    bool HasEditablePathObject() const;
    // Bytes of the kind's bitmap were every tile allocated; 0 for kinds
    // without a bitmap.
    int64_t GetFullSizeBytes() const;
    // Bytes of the present tiles of the kind's bitmap (kinds 1..5 and 9; 0 for others).
    uint64_t GetBitmapMemory() const;

    // Recounts m_histogram from a level of at most about 1536 pixels a side
    // (kinds 2, 4 and 5; other kinds leave it zero) and clears the stale flag.
    void UpdateHistogram();

    // Empty m_image64 and its levels.
    void ClearImage64();
    // Empty the bitmap of kind 1, 2, 4 or 5 and its levels; other kinds nothing.
    void ClearBitmap(int32_t kind);
    // Bitmap layers of kinds 1, 2, 4 and 5 empty the bitmaps of the other
    // three of those kinds; other kinds nothing.
    void ReleaseOtherBitmaps();
    // Kinds 1..5: uniform tiles of the bitmap become tile values.
    void Optimize();

    // ---- updates for a changed rectangle (manga_layer_update.cpp) ----
    // After a change inside the rectangle (layer coordinates): the kind's
    // levels over it (clipped to the bitmap; uniform level tiles freed), kind
    // 7's vector render, then for every kind the effect over it, the halftone
    // view, the tile bounds and, when asked, the own thumbnails.
    void UpdateCacheRect(int32_t x, int32_t y, int32_t width, int32_t height, bool withThumbs);
    void UpdateCacheRect(const TRect& rect, bool withThumbs);
    void UpdateCacheRect(int32_t x, int32_t y, int32_t width, int32_t height);
    void UpdateCacheRect(const TRect& rect);
    // The per-move form while a stroke is drawn: UpdateCacheRect, except
    // that the kind's levels over the rectangle are only marked stale. They
    // are brought up to date by the first reader of a pyramid (GetLevels64
    // .. GetLevels1, the render images above level 0, the thumbnails) or by
    // FlushStaleLevels, cell by cell, exactly as UpdateCacheRect would have
    // left them. Kinds 1..5 and 9; other kinds update at once.
    void UpdateCacheRectDeferred(const TRect& rect, bool withThumbs);
    // Brings the stale levels up to date (nothing when none are). A thread
    // that starts workers reading the levels calls it first: the workers
    // then find nothing to bring up to date.
    void FlushStaleLevels() const;
    // The same for levels 1..level only (1..10): a view drawing at a reduced
    // level reads no level above its own, so during a stroke the levels
    // above, and the freeing of their uniform tiles, wait for a reader of
    // them or for FlushStaleLevels.
    void FlushStaleLevelsThrough(int32_t level) const;
    // Whether any of levels 1..through waits somewhere.
    bool HasStaleLevels(int32_t through) const;
    // The cells none of whose levels are up to date.
    const CDirtyRegion& GetStaleLevels() const { return m_staleLevels; }
    // The depth's pyramid, its stale levels brought up to date first.
    TTilePyramid& GetLevels64() { return FreshLevels(m_levels64); }
    TTilePyramid& GetLevels32() { return FreshLevels(m_levels32); }
    TTilePyramid& GetLevels16() { return FreshLevels(m_levels16); }
    TTilePyramid& GetLevels8() { return FreshLevels(m_levels8); }
    TTilePyramid& GetLevels1() { return FreshLevels(m_levels1); }
    // The same with levels 1..through up to date, those above perhaps not:
    // for a reader of one level.
    TTilePyramid& GetLevels64(int32_t through) { return FreshLevels(m_levels64, through); }
    TTilePyramid& GetLevels32(int32_t through) { return FreshLevels(m_levels32, through); }
    TTilePyramid& GetLevels16(int32_t through) { return FreshLevels(m_levels16, through); }
    TTilePyramid& GetLevels8(int32_t through) { return FreshLevels(m_levels8, through); }
    TTilePyramid& GetLevels1(int32_t through) { return FreshLevels(m_levels1, through); }
    const TTilePyramid& GetLevels64() const { return FreshLevels(m_levels64); }
    const TTilePyramid& GetLevels32() const { return FreshLevels(m_levels32); }
    const TTilePyramid& GetLevels16() const { return FreshLevels(m_levels16); }
    const TTilePyramid& GetLevels8() const { return FreshLevels(m_levels8); }
    const TTilePyramid& GetLevels1() const { return FreshLevels(m_levels1); }
    // The cheaper form while a stroke is drawn: levels (no tiles freed, no
    // vector render) and the effect only.
    void UpdateLevelsRect(int32_t x, int32_t y, int32_t width, int32_t height);
    void UpdateLevelsRect(const TRect& rect);
    // After the edited bitmap was emptied: its levels (or, while the mask is
    // edited, the mask's levels and thumbnail) emptied, the effect and the
    // thumbnails cleared, an 8-bit layer's halftone rebuilt.
    void ClearLevels();
    // Pen layers: one render step of the strokes within budgetMs, second the
    // image kept in step with m_image32; rect gets the changed cells' bounds,
    // whose caches are updated. done: the render finished. Nothing (done
    // false) while the strokes are not rendering.
    void RenderPenStep(CImageTile32& second, int32_t budgetMs, TRect& rect, bool& done);

    // ---- stroke backup and displacement (manga_layer_backup.cpp) ----
    // Kinds 1..5. Backs up the tiles of the layer-tile rectangles first, then
    // re-samples every tile under the document rectangle whose backup holds
    // something from the backup through the displacement map (document
    // coordinates; liquify_tiles.h) with interpolation 0 nearest, 1
    // bilinear, 2 bicubic.
    void ApplyDisplacement(const std::vector<TRect>& backupRects, const CImageTile64& map, int32_t interpolation,
                           const TRect& docRect);
    // The marked cells of m_origDirty back from the backup, then their caches.
    void RestoreFromBackup();
    // Exchanges bitmap and backup on every backup tile that holds something.
    void SwapWithBackup();
    // m_origDirty becomes the cells of the present backup tiles.
    void MarkBackupDirty();
    // Copies every backup tile that holds something into the bitmap.
    void CopyBackupToImage();
    // Makes the bitmap's and the backup's tiles under the rectangle, grown
    // to reach (-ofsX, -ofsY), present.
    void TouchTiles(const TRect& rect);

    // ---- thumbnails (manga_layer_thumb.cpp) ----
    // Renders the layer into the target of its kind (1 and 2 image8, 3
    // image16, 4, 7, 8 and 9 image32, 5 image64; 6 and 10 none) from the
    // smallest level at most twice the target's size, by area resampling,
    // framed on the drawn tiles when the settings ask for it and whole is
    // off. The layer's own thumbnails among the arguments first take the
    // frame's size (S x S fitted to the layer's aspect). Nothing without a
    // document or target.
    void RenderThumb(CImage64* image64, CImage32* image32, CImage16* image16, CImage8* image8, bool whole);
    // RenderThumb on the own thumbnails, whole off.
    void UpdateThumb();
    // The own thumbnails filled with 0, sizes kept.
    void ClearThumbs();

    // ---- halftone view (manga_layer_halftone.cpp) ----
    // 8-bit layers only (others: nothing, result 0): stores the type (0 none,
    // 1 circle, 2 x-lines, 3 y-lines) and the line count (at least 5) and
    // builds the table at the document's resolution (600 dpi without one);
    // type 0 frees it. With resetView the view and its levels are sized
    // from the 8-bit bitmap (empty). Result 1.
    int32_t SetHalftone(int32_t type, int32_t lines, bool resetView);
    // SetHalftone with the stored type and line count, resetting the view.
    void RefreshHalftone();
    // Empties the view and its levels, then renders it over the tile bounds
    // of the 8-bit bitmap (kind 2 with a halftone type only); those bounds.
    TRect RebuildHalftone();
    // Kind 2 with a halftone type: RenderHalftoneRect.
    void UpdateHalftoneRect(int32_t x, int32_t y, int32_t width, int32_t height);
    TRect UpdateHalftoneRect(const TRect& rect);
    // The view and its levels inside a rectangle of bitmap coordinates.
    void RenderHalftoneRect(int32_t x, int32_t y, int32_t width, int32_t height);

    // ---- size, move, expansion and crop (manga_layer_geometry.cpp) ----
    // Sizes the kind's levels from its bitmap (kind 2 also resets its
    // halftone view; kind 1 the view's 8-bit levels).
    void ResizeLevels();
    // The materials and the effect take the size, then ResizeLevels,
    // ResizeBackups, UpdateCache with thumbnails and the mask's levels and
    // reductions. The main bitmaps keep their size.
    void SetCanvasSize(int32_t width, int32_t height);
    // Moves the layer's own content by (dx, dy) document pixels: raster
    // kinds re-fit their bitmap by FitBitmapRect (an empty one becomes the
    // document's size at offset 0; a bitmap that cannot be made leaves
    // everything as it was); text moves its offset, pen its strokes, vector
    // its objects.
    void MovePixels(int32_t dx, int32_t dy);
    // MovePixels and / or MoveMask as GetEditTargets says.
    void Move(int32_t dx, int32_t dy);
    // Move, but a moved text whose part on the page cannot be drawn at the
    // new place (RefreshTextPart) stays as it was, its mask too: false.
    bool MoveDrawable(int32_t dx, int32_t dy);
    // Grows the raster bitmap and its backup by the margins, content at
    // (left, top); offsets unchanged (the caller moves them). False for four
    // zero margins or a size that cannot be made.
    bool ExpandCanvas(int32_t top, int32_t bottom, int32_t left, int32_t right);
    // Re-fits after loading: Move (0, 0) and UpdateCache, unless the size
    // matches and the offsets are 0.
    void FitToCanvas(int32_t width, int32_t height);
    // Crops (resize) or shifts the layer to rect, the new canvas in old
    // document coordinates.
    void Crop(const TRect& rect, bool resize);

    // ---- scaling and rotation (manga_layer_scale.cpp) ----
    // Scales the layer by (sx, sy), a size s becoming s x factor rounded half
    // away from zero: the bitmap of kinds 2..5 and the mask by area over
    // their tiles that hold something (on the workers when multi-threading
    // is on), kind 1 by nearest pixel centres; the offsets of kinds 1..5 and
    // of the mask and the text offset truncated; pen strokes with their
    // brush sizes and rendered afresh; vector objects; the materials. Then
    // SetCanvasSize with the mask's new size, else the bitmap's (vector and
    // pen layers: the 32-bit one; other kinds the layer's size); without
    // resize the bitmaps are scaled into a second image and that size is
    // first raised to at least the old one. Marks the layer modified.
    void Scale(double sx, double sy, bool resize, TProgressFunc progress);
    // Scales the vector objects (all, or the marked ones) and UpdateCache
    // with thumbnails.
    void ScaleVectorObjects(double sx, double sy, bool selectedOnly, bool keepPosition);
    // Turns the layer by angle radians (positive: counter-clockwise on the
    // screen) about its centre: the bitmap of kinds 1..5 and the mask grow to
    // the rotated bounds plus 4 and are resampled (bilinear with antialias,
    // else and at exactly +-pi/2 and +-pi nearest; 1-bit layers and their
    // mask always nearest); their offsets move back by half the growth,
    // truncated, the content is re-fitted to the tile grid and SetCanvasSize
    // takes the turned size. Text layers turn their text angle (kept in
    // [-pi, pi]) and render afresh. Vector layers do not turn at all; pen,
    // folder and adjustment layers turn only their mask.
    void Rotate(double angle, bool antialias, TProgressFunc progress);
    // Whether a text turned by Rotate's angle would still draw its part on
    // the page: false for a size that is not drawn and for edges too wide
    // for the work limit; true for other kinds. Nothing is drawn.
    bool CanDrawTextTurnedBy(double angle) const;

    // ---- copy (manga_layer_copy.cpp) ----
    // Everything but the pixels, of the given document: the property record
    // (id and name included), with withState the modified flag, edit count
    // and time (the new flag always), the effect parameters, the halftone
    // table of kind 2, independent copies of the vector objects with their
    // marks (kind 7), the text record (8), the strokes (9), the thumbnails.
    void CopyProps(const CMangaLayer& source, CMangaDoc* doc, bool withState = true);
    // CopyProps, then the bitmap of the kind and its levels at the source's
    // size (the effect rendered afresh for kinds 4, 5 and 9, the halftone
    // view for kind 2), the materials when the source has any, the mask
    // (a new one edited; none when the source has none), the histogram and
    // the tile bounds. A text drawn in part copied for another document
    // draws the part that document's page shows.
    void CopyFrom(const CMangaLayer& source, CMangaDoc* doc);

    // ---- colour pick (manga_layer_pick.cpp) ----
    // The colour at document point (x, y), with radius > 0 combined over the
    // (2 radius + 1) square, as a 32-bit colour; positions outside the
    // bitmap read 0. Starts from transparent black, found, when
    // allowTransparent, else from opaque white, not found. Kind 1: opaque
    // black when a pixel is set (found either way); kind 2: 255 - grey in
    // the colour channels (found); kinds 4 and 5: the alpha-weighted mean,
    // taken (and found) unless it is 0; other kinds read nothing. Without
    // allowTransparent the alpha is made 255. Returns found.
    bool PickColor(int32_t x, int32_t y, uint32_t& color, int32_t radius, bool allowTransparent) const;

    // ---- conversion, selection erase, flat rendering, memory (manga_layer_convert.cpp) ----
    // Kind 4 through ConvertColorToMono, kind 2 through ConvertGreyToMono;
    // false for other kinds.
    bool ConvertToMono();
    // A 32-bit layer whose coloured pixels share one colour becomes 1-bit
    // (every alpha 0 or 255: set where 255) or else 8-bit (the alphas as
    // grey), with that colour as the layer colour (black without any); false,
    // unchanged, for two colours.
    bool ConvertColorToMono();
    // An 8-bit layer of only 0 and 255 becomes 1-bit (set where 255); false,
    // unchanged, otherwise.
    bool ConvertGreyToMono();
    // Erases the bitmap of kinds 1, 2, 4 and 5 outside a selection (document
    // coordinates, 255 selected): 32 and 64 bits lose alpha by 255 - s, 8
    // bits grey, 1 bit clears below 128. Nothing for an empty selection.
    void EraseOutside(const CImageTile8& selection);
    // Paints the bitmap of kinds 4, 2 and 1 (ink black) into target, sized to
    // the whole bitmap or, with crop, to its content bounds; false when that
    // is empty or for other kinds.
    bool CopyToImage32(CImage32& target, bool crop) const;
    // Bytes the layer holds: the present tiles of the main and backup
    // bitmaps and of their reduction levels, the vector objects (their own
    // count: bitmaps, levels, points, thumbnails and 3D scenes), the pen
    // strokes' records, the 32-bit band slots the compositor has sized (a
    // 1 x 1 slot counts 0), the materials when there are any and the
    // effect's images. The mask, the thumbnails, the 64-bit band slots, text
    // objects and the images of a pen render are not counted.
    uint64_t GetMemoryUsage() const;
    // Bytes the layer object holds beside what GetMemoryUsage counts: the
    // object itself, the tables and row buffers of its tiled images, its
    // level objects, the item arrays of its vector and material lists, the
    // material cache, the changed-cell grids, the histogram, the band slots
    // GetMemoryUsage leaves out, the thumbnails and the stream entries. The
    // mask, the effect's and the pen render's own parts and the allocator's
    // overhead are not counted: for a layer copy that holds none of them
    // (an undo snapshot's) the two counts come within a tenth of its heap.
    uint64_t GetObjectMemory() const;

    // ---- tile revisions and stroke backup ----
    // The largest revision over the tiles of the kind's bitmap (kinds 1..5, 8
    // and 9); 0 for other kinds or a bitmap without tiles.
    uint32_t GetTileRevision() const;
    // Stores n as the revision of every tile of the kind's bitmap, absent
    // tiles included; nothing while counting is suspended on it or for other
    // kinds. Returns n.
    uint32_t SetTileRevision(uint32_t n);
    // Adds n to the revision of every tile, on the same conditions.
    void AddTileRevision(uint32_t n);
    // Switch revision counting off / on for all five main bitmaps; pairs
    // must close before any other writer runs.
    void SuspendTileRevisions();
    void ResumeTileRevisions();
    // A stroke backup is pending.
    bool HasBackup() const { return !m_origDirty.IsEmpty(); }
    // Empties the five backup bitmaps and the changed-cell grid.
    void ClearBackups();

    // ---- fields ----
    CMangaDoc* m_doc; // not owned
    TLayerProp m_prop;
    std::vector<int64_t> m_stream;
    // Entries handed over by a deleted mask.
    std::vector<int64_t> m_finalizedStream;
    uint8_t m_bandClear[kBandSlots];
    uint8_t m_clipClear[kBandSlots];
    CLayerMask* m_mask; // owned, or null
    CMaterialList m_materials;
    CLayerEffect m_effect;
    CVectorList m_vectors;
    CStrokeList m_strokes;
    CLayerText m_text;
    // The main bitmaps, all sized together.
    CImageTile64 m_image64;
    CImageTile32 m_image32;
    CImageTile16 m_image16;
    CImageTile8 m_image8;
    CImageTile1 m_image1;
    // The stroke backup: tiles as they were before the stroke in progress,
    // and the 128-pixel cells they cover.
    CImageTile64 m_orig64;
    CImageTile32 m_orig32;
    CImageTile16 m_orig16;
    CImageTile8 m_orig8;
    CImageTile1 m_orig1;
    CDirtyRegion m_origDirty;
    CImage64 m_thumb64;
    CImage32 m_thumb32;
    CImage16 m_thumb16;
    CImage8 m_thumb8;
    CHalftoneTable m_halftone;
    TRect m_tileBounds;
    TRect m_bounds;
    // 0 grey (or red, green and blue together), 1 red, 2 green, 3 blue; 256 bins each.
    std::vector<int32_t> m_histogram[4];
    uint8_t m_modified;
    uint32_t m_modifiedTime;
    uint32_t m_editCount;
    uint8_t m_isNew;
    uint8_t m_histogramStale;
    uint8_t m_panelStale;
    int32_t m_activeChildId;
    // Pass-through folders above the layer, nearest first (not owned).
    std::vector<CMangaLayer*> m_throughAncestors;
    // Band slots, 1 x 1 until the compositor sizes them.
    CImage32 m_bandImage32[kBandSlots];
    CImage32 m_clipImage32[kBandSlots];
    CImage64 m_bandImage64[kBandSlots];
    CImage64 m_clipImage64[kBandSlots];
    TRect m_clipRect[kBandSlots];

private:
    // Entry 0 the main bitmap of the depth, 1..10 owned levels (8-bit for
    // m_levels8 and m_levels1). Reached through GetLevels64 .. GetLevels1,
    // which bring them up to date first.
    TTilePyramid m_levels64;
    TTilePyramid m_levels32;
    TTilePyramid m_levels16;
    TTilePyramid m_levels8;
    TTilePyramid m_levels1;
    // The cells of the kind's bitmap whose levels lag behind it (kinds 1..5
    // and 9), left by UpdateCacheRectDeferred. The levels are a cache of the
    // bitmap, so const readers bring them up to date too.
    mutable CDirtyRegion m_staleLevels;
    // The cells whose levels 1..m_freshThrough are up to date and whose
    // levels above lag (FlushStaleLevelsThrough).
    mutable CDirtyRegion m_staleAbove;
    mutable int32_t m_freshThrough = 0;

    // The objects and marks of source, copied for doc.
    void CopyVectorObjects(const CVectorList& source, CMangaDoc* doc);
    // Kind 8's rectangle: the text's offset and m_image32's size.
    TRect GetTextRect() const;
    // The page in the coordinates of the text's image; without a document a
    // rectangle holding any image.
    TRect GetTextPageRect() const;
    // The resolution a text renders at, and the most pixels its drawing may
    // work on (GetTextPixelLimit of the page).
    int32_t GetTextDpi() const;
    int64_t GetTextWorkLimit() const;
    template <class TPyramid>
    TPyramid& FreshLevels(TPyramid& levels, int32_t through = TTilePyramid::kLevelCount - 1) const
    {
        if (HasStaleLevels(through))
            FlushStaleLevelsThrough(through);
        return levels;
    }
    // The derived data of UpdateCacheRect past the kind's levels.
    void UpdateDerivedRect(const TRect& rect, bool withThumbs);
    // The size of the kind's bitmap, or the document's (1 x 1 without one).
    void GetLayerSize(int32_t& width, int32_t& height) const;
    // The axis-locked component a of the pair (a, b).
    double LockedMove(double a, double b) const;
};

} // namespace vask
