// One open canvas: the layer stack and what describes the picture as a whole
// (size, resolution, background, comic guide, guides, saved snap rulers), the
// caches that rendering needs (composite tiles and rows, the view images) and
// the working images that hold the current layer while it is edited.
//
// The layers lie in one flat list, index 0 at the bottom; folders are layers
// of kind 6 whose contents carry the folder's id as parent id and lie in the
// contiguous block of indices directly below it. Beside every layer lies a
// selection mark. The tree queries climb parent links either by ids or by
// the cached parent indices; a damaged file may link parents in a cycle, so
// every climb stops after as many steps as there are layers and then counts
// as ending at a missing parent.
//
// No lock: one thread at a time uses a document.
#pragma once

#include "_manga/brush/brush_env.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/ruler/saved_snap.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/core/marked_list.h"
#include "_manga/core/progress.h"
#include "_manga/core/rect.h"
#include "_manga/core/wstring.h"
#include "_manga/document/comic_guide.h"
#include "_manga/document/doc_values.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/layer_prop.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/brush/tool_state.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace vask {

class CColorManager;
class CDocMipmap;
class CLayerCompositor;
class CMangaAnime;
class CMangaLayer;
class CMipmapList;
class CSelectMask;
class CVectorList;
class CVectorObject;
struct TRenderParam;

// The engine parts of a private document (brush preview, temporary loads,
// undo snapshots); the record must outlive the document built from it.
struct TDocEnv {
    CToolState m_toolState;
    CBrushEnv m_brushEnv;
    CSnapRuler m_snapRuler;
    CMangaSettings m_settings;
};

typedef TMarkedList<CMangaLayer> TLayerList;

// Whether a merge can draw into the layer: kinds 1, 2, 4 and 5.
bool TakesMergedPixels(const CMangaLayer& layer);

// Sets the layer's clipping flag when on; never clears it.
void SetClippingIf(CMangaLayer* layer, bool on);

// The mark normalisation of the layer list: with no layer marked the current
// one is; when the current one is not marked the topmost marked layer becomes
// current; the current mark follows the current layer.
void NormalizeLayerMarks(TLayerList& list);

// Over the tiles of a displacement field that the rectangle touches (absent
// tiles skipped): the largest x and y displacement magnitudes in whole
// pixels plus 1; 1 and 1 for a rectangle without height.
void GetDisplacementExtent(const CImageTile64& field, const TRect& rect, int32_t& dx, int32_t& dy);

// (layer index, dx, dy) of one layer move.
typedef std::array<int32_t, 3> TLayerMove;

// The project file a document last wrote or loaded, as it was then: its
// size, modification time and the save identifier its XML holds. An empty
// identifier matches no file.
struct TProjectFileStamp {
    int64_t m_size = -1;
    int64_t m_modTime = -1;
    std::string m_saveId;
};

class CMangaDoc {
public:
    static constexpr int32_t kMaxLayers = TLayerList::kCapacity;
    static constexpr int32_t kMaxSelectMasks = 16;

    // The four engine parts are referred to, not owned (any may be null).
    CMangaDoc(CToolState* toolState, CBrushEnv* brushEnv, CSnapRuler* snapRuler, CMangaSettings* settings);
    explicit CMangaDoc(TDocEnv* env);
    // Also forgets the document as the settings record's clipboard source.
    ~CMangaDoc();
    CMangaDoc(const CMangaDoc&) = delete;
    CMangaDoc& operator=(const CMangaDoc&) = delete;

    // ---- engine parts ----
    CToolState* GetToolState() const { return m_toolState; }
    CBrushEnv* GetBrushEnv() const { return m_brushEnv; }
    CSnapRuler* GetSnapRuler() const { return m_snapRuler; }
    CMangaSettings* GetSettings() const { return m_settings; }

    // ---- size and resolution ----
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    // Each side clamped to 1..32760; sizes every canvas buffer, emptied.
    void SetSize(int32_t width, int32_t height);
    // Stores the size without touching any buffer.
    void SetSizeValues(int32_t width, int32_t height);
    // SetSize, no layers, one selection mask, the comic guide fitted and hidden.
    void Clear(int32_t width, int32_t height);
    // A stored value of 0 or less reads as 600.
    int32_t GetDpi() const;
    // 0 or less stores 600.
    void SetDpi(int32_t dpi);
    // Opaque black for a colour of luminance 127 or less, else opaque white.
    static uint32_t GetMonoColor(uint32_t colour);
    bool IsInside(int32_t x, int32_t y) const { return x >= 0 && x < m_width && y >= 0 && y < m_height; }
    bool IsOutside(int32_t x, int32_t y) const { return !IsInside(x, y); }
    // Where a w x h rectangle goes for anchor 0..8 (rows top to bottom, each
    // left to right); another anchor leaves x and y unchanged.
    void GetAnchorOffset(int32_t w, int32_t h, int32_t anchor, int32_t& x, int32_t& y) const;

    // ---- bits per channel and depth mode ----
    // 8 or 16; other values are ignored.
    void SetBitsPerChannel(int32_t bits);
    int32_t GetBitsPerChannel() const { return m_bitsPerChannel; }
    bool Is8BitsPerChannel() const { return m_bitsPerChannel == 8; }
    bool Is16BitsPerChannel() const { return m_bitsPerChannel == 16; }
    void SetImageBitsPerChannel(int32_t bits);
    int32_t GetImageBitsPerChannel() const { return m_imageBitsPerChannel; }
    bool IsImage8BitsPerChannel() const { return m_imageBitsPerChannel == 8; }
    bool IsImage16BitsPerChannel() const { return m_imageBitsPerChannel == 16; }
    // 0: 8 bits per colour channel, 1: 16.
    int32_t GetDepthMode() const { return m_depthMode; }
    bool IsDepthMode8() const { return m_depthMode == 0; }
    bool IsDepthMode16() const { return m_depthMode == 1; }
    void SetDepthMode(int32_t mode) { m_depthMode = mode; }
    // 1 for kinds 3 and 5, else 0.
    void SetDepthModeFromKind(int32_t kind) { m_depthMode = (kind == 3 || kind == 5) ? 1 : 0; }

    // ---- state flags ----
    void SetModified() { m_modified = 1; }
    bool IsModified() const { return m_modified != 0; }
    void ClearModified() { m_modified = 0; }
    int32_t GetChangeCount() const { return m_changeCount; }
    void SetChangeCount(int32_t n) { m_changeCount = n; }
    void IncrementChangeCount() { ++m_changeCount; }
    void DecrementChangeCount() { --m_changeCount; }
    // The scroll position of the layer list while this document was last current.
    int32_t GetLayerListScroll() const { return m_layerListScroll; }
    void SetLayerListScroll(int32_t position) { m_layerListScroll = position; }
    void SetBusy(bool on) { m_busy = on ? 1 : 0; }
    bool IsBusy() const { return m_busy != 0; }
    void SetShowActiveLayerOnly(bool on) { m_showActiveLayerOnly = on ? 1 : 0; }
    bool IsShowActiveLayerOnly() const { return m_showActiveLayerOnly != 0; }
    // Samples whether Shift and Control are held.
    void UpdateModifierKeys();
    bool IsShiftDown() const { return m_shiftDown != 0; }
    bool IsCtrlDown() const { return m_ctrlDown != 0; }
    // While set, a layer drag keeps only the larger of its two move components.
    void SetMoveAxisLock(bool on) { m_moveAxisLock = on ? 1 : 0; }
    bool IsMoveAxisLock() const { return m_moveAxisLock != 0; }
    void SetMoveModifier(bool on) { m_moveModifier = on ? 1 : 0; }
    bool GetMoveModifier() const { return m_moveModifier != 0; }
    // The vector handle being dragged is drawn highlighted (index -1 none).
    void SetVectorHandleHighlight(bool on, int32_t index)
    {
        m_handleHighlight = on ? 1 : 0;
        m_handleHighlightIndex = index;
    }
    bool IsVectorHandleHighlight() const { return m_handleHighlight != 0; }
    int32_t GetVectorHandleHighlightIndex() const { return m_handleHighlightIndex; }
    // The vector object under edit (flag and index, (off, -1) when none).
    void SetVectorEditMark(bool on, int32_t index);
    bool IsVectorEditMarked() const { return m_vectorEditMark != 0; }
    int32_t GetVectorEditIndex() const { return m_vectorEditIndex; }
    bool IsLiquifyPending() const { return m_liquifyPending != 0; }
    void SetLiquifyPending(bool on) { m_liquifyPending = on ? 1 : 0; }

    // ---- name and project bookkeeping ----
    WString GetName() const { return m_name; }
    void SetName(const WString& name) { m_name = name; }
    // Seconds since 1970 (UTC); 0 when not yet saved.
    int64_t GetCreateTime() const { return m_createTime; }
    void SetCreateTime(int64_t t) { m_createTime = t; }
    int32_t GetRevision() const { return m_revision; }
    void SetRevision(int32_t n) { m_revision = n; }
    void IncrementRevision() { ++m_revision; }
    const TProjectFileStamp& GetProjectFileStamp() const { return m_projectFileStamp; }
    void SetProjectFileStamp(const TProjectFileStamp& stamp) { m_projectFileStamp = stamp; }
    // The document-wide values (not checkerDark, no layer, image, cache or
    // owned part); SetValues stores them, the size without touching any buffer.
    TDocValues GetValues() const;
    void SetValues(const TDocValues& values);

    // ---- background ----
    uint32_t GetBackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(uint32_t color) { m_backgroundColor = color; }
    bool IsCheckerBG() const { return m_checkerBG != 0; }
    void SetCheckerBG(bool on) { m_checkerBG = on ? 1 : 0; }
    bool IsCheckerDark() const { return m_checkerDark != 0; }
    void SetCheckerDark(bool on) { m_checkerDark = on ? 1 : 0; }

    // ---- view images ----
    // The view image to w x h; the reduced view image to the largest
    // power-of-two reduction (down to 1/1024) whose half fits into w x h.
    void SetViewImageSize(int32_t w, int32_t h);
    void SaveViewImages(CImage32& view, CImage32& reduced, double& scale) const;
    void RestoreViewImages(const CImage32& view, const CImage32& reduced, double scale);
    CImage32* GetViewImage() const { return m_viewImage; }
    CImage32* GetReducedViewImage() const { return m_reducedViewImage; }
    double GetViewScale() const { return m_viewScale; }

    // ---- caches and bounds ----
    // Frees every composite row and empties the composite tiles.
    void ClearCompositeCache();
    // The union of the document-space bounds of every layer that is not a folder.
    void UpdateDocumentBounds();
    TRect* GetDocumentBounds() { return &m_documentBounds; }
    void ResizeStrokeBuffers();
    CStrokeBuffer& GetStrokeBuffer() { return m_strokeBuffer; }
    int32_t GetCompositeRowCount() const { return m_compositeRowCount; }
    uint32_t* GetCompositeRow(int32_t y) const;
    // Row y of the composite (manga_doc_composite.cpp): null outside the
    // canvas; otherwise its 64-row band is rendered on a transparent
    // background and cached on first use. With inSelection the current
    // selection is first marked into the band (paint op 62), and null comes
    // back when there is no current selection. The fallback row stands in for
    // a band or row that cannot be allocated. Cached rows keep the mode that
    // filled them until ClearCompositeCache. Safe to call from several
    // threads at once (one lock; each band is filled once).
    uint32_t* GetCompositeRow(int32_t y, bool inSelection);
    // The bucket fill's walls of the whole composite (compositor_drivers.cpp),
    // one 128-row band per job on the parallel-for, only the bands meeting
    // rows when given: 255 wherever the composite rendered by param is not
    // similar to seed at its m_tolerance (IsBeyondTolerance32), then uniform
    // tiles folded. The wall mask has the document's size (else false,
    // nothing written) and is empty on entry. False also when progress
    // stopped the run.
    bool BuildCompositeWallBands(CImageTile8& wall, const TRenderParam& param, uint32_t seed, const TRect* rows,
                                 TProgressFunc progress);
    // ---- single composite points (manga_doc_composite.cpp) ----
    // Each composites the one document row of the point. The picked colour
    // lies on the document's background, blended over opaque white; with
    // strict a point outside gives 0 and a transparent pixel comes back as it is.
    uint32_t PickCompositeColor(int32_t x, int32_t y, bool forceBlack, bool skipDrafts, bool strict);
    // On the document's background.
    uint32_t GetCompositePixelOnBackground(int32_t x, int32_t y);
    // One-bit and grey layers black or white by luminance, on opaque white.
    uint32_t GetCompositePixelMono(int32_t x, int32_t y);
    uint32_t* GetFallbackRow() const { return m_fallbackRow; }
    CImageTile32& GetCompositeTiles() { return m_compositeTiles; }

    // ---- working copies (manga_doc_working.cpp) ----
    CImageTile64* GetWorkingCopy64() { return &m_workingCopy64; }
    CImageTile32* GetWorkingCopy32() { return &m_workingCopy32; }
    CImageTile16* GetWorkingCopy16() { return &m_workingCopy16; }
    CImageTile8* GetWorkingCopy8() { return &m_workingCopy8; }
    CImageTile1* GetWorkingCopy1() { return &m_workingCopy1; }
    CImageTile8* GetSelectionCopy() { return &m_selectionCopy; }
    CImageTile16* GetLayerMaskCopy() { return &m_layerMaskCopy; }
    int32_t GetWorkingCopyLayerId() const { return m_workingCopyLayerId; }
    // Empties the working copies of the other depths; the current layer's
    // bitmap copied into the one of its depth (pen layers: 32 bits), over
    // the tiles it already holds, its id recorded, the stroke buffer's layer
    // images sized to it.
    void SnapshotCurrentLayer();
    // The current selection mask's image into the emptied selection copy.
    void SnapshotSelection();
    // The current layer's mask image into the emptied layer-mask copy.
    void SnapshotLayerMask();
    // Moves every listed bitmap, text or vector layer by (dx, dy), or by
    // (-dx, -dy) when reverse, then SnapshotCurrentLayer.
    void MoveLayersAndSnapshot(const std::vector<TLayerMove>& moves, bool reverse);

    // ---- working-copy restores (manga_doc_restore.cpp) ----
    // The rectangle (layer coordinates) of the working copy of the current
    // layer's depth (pen layers: 32 bits) copied back into its bitmap and
    // its caches refreshed there; false without a bitmap or pen layer.
    bool RestoreCurrentLayerRect(const TRect& rect);
    // The current selection into the selection copy: wholly for its full
    // rectangle, else only the rectangle.
    void SyncSelectionCopy(int32_t x, int32_t y, int32_t w, int32_t h);
    // The rectangle of the selection copy back into the current selection,
    // its reduction levels rebuilt over it. 0 without a selection, else 1.
    int32_t RestoreSelectMaskRect(const TRect& rect);

    // ---- working-copy sync, composite pixel, bounds (manga_doc_sync.cpp) ----
    // After the current layer changed in the rectangle (layer coordinates):
    // the whole-bitmap rectangle replaces the copy of its depth, another one
    // (not all-zero) copies the tiles it touches into a copy of the same
    // size; then the stroke buffer's layer images are emptied.
    void SyncWorkingCopies(int32_t x, int32_t y, int32_t w, int32_t h);
    // The current layer's mask into the mask copy over the rectangle.
    void SyncMaskCopy(int32_t x, int32_t y, int32_t w, int32_t h);
    // The working copy of the current layer's depth back into its bitmap;
    // UpdateAll for bitmap and pen layers, false for other kinds.
    bool RestoreCurrentLayerFromCopies();
    // The composite at the point (0 outside), composited tile by tile into
    // the composite cache on first use (transparent background, grey layers
    // by their values).
    uint32_t GetCompositePixel(uint32_t x, uint32_t y);
    // The union of the bitmaps' bounds (tight with exact, else tile-level) of
    // the 1, 8, 32 and 64-bit layers inside the folder, in document
    // coordinates; all-zero when the index names no folder with contents.
    TRect GetFolderContentBounds(int32_t folderIndex, bool exact) const;
    TRect GetCurrentFolderContentBounds(bool exact) const;
    // The selection's bounds (tight ones grown by 1), else those of what the
    // marked layers edit, grown by 1.
    TRect GetSelectionOrLayersBounds(bool exact);
    // 8-bit layers: the halftone dots become the pixels (255 or 0) and the
    // halftone is switched off. Other kinds: their kind number, at once.
    bool BakeCurrentHalftone(TProgressFunc progress);
    // 32-bit layers: composited over white / alpha from darkness in the colour.
    bool FlattenCurrentLayerOnWhite(TProgressFunc progress);
    bool CurrentLayerAlphaFromDarkness(uint32_t colour, TProgressFunc progress);

    // ---- colour probe (manga_doc_probe.cpp) ----
    // The visible colour at the point computed from the layers themselves,
    // composited onto white: always opaque.
    uint32_t GetVisibleColorAt(int32_t x, int32_t y) const;
    // A nearest-sample reduction of the source rectangle into the image,
    // sized to the destination; nothing for a destination without area.
    void SampleRect(const TRect& source, int32_t width, int32_t height, CImage32& image) const;

    // ---- depth conversions (manga_doc_convert.cpp) ----
    // A bitmap layer to one bit per pixel: grey by its halftone dots or from
    // 128 on, colour by the luminance over white (16-bit grey by its high bytes).
    void ConvertLayerTo1Bit(CMangaLayer* layer, TProgressFunc progress);
    // To 8-bit grey; a 1-bit layer with darkness takes 255 - the luminance of
    // its colour and draws in black afterwards.
    void ConvertLayerTo8Bit(CMangaLayer* layer, bool darkness, TProgressFunc progress);
    // To 32-bit colour; text, vector and pen layers by their rendering, the
    // text placed at its offset. Adjustment layers stay as they are. False
    // when nothing was converted.
    bool ConvertLayerTo32Bit(CMangaLayer* layer, TProgressFunc progress);
    // To 64-bit colour; text, vector and pen layers through 32 bits first.
    bool ConvertLayerTo64Bit(CMangaLayer* layer, TProgressFunc progress);
    // Every layer but folders and adjustment layers.
    void ConvertAllLayersTo32Bit();
    void ConvertAllLayersTo64Bit();
    // Grey layers lose their halftone, 1-bit layers become grey, vector layers 32-bit.
    void ConvertLayersToPlainKinds();
    // Stores the mode; 1 turns the 32-bit layers to 64 bits, 0 the 64-bit ones to 32.
    void ConvertDepthMode(int32_t mode);

    // ---- copy and reset (manga_doc_copy.cpp) ----
    // Clear, then one new layer of the kind at that size with the first default name, id 0,
    // current and marked, and the full refresh.
    void Reset(int32_t width, int32_t height, int32_t kind);
    // The document-wide values with the buffers sized to their size, layers
    // empty layers (the last current) and selectMasks empty selection masks;
    // no refresh.
    void CopyStructure(const TDocValues& values, int32_t layers, int32_t selectMasks);
    // A full copy of the source: layers with ids from 1, masks, pyramids.
    void CopyFrom(const CMangaDoc& source);

    // ---- whole-canvas changes (manga_doc_canvas.cpp) ----
    // Each sets the busy flag for its run, keeps the layer selection by
    // index and returns 1. The factors and rectangles follow the size the
    // canvas really takes (SetSize clamps it).
    // Every layer, selection mask, guide and snap ruler scaled to width x height.
    int32_t ScaleCanvas(int32_t width, int32_t height, int32_t unused, TProgressFunc progress);
    // The canvas becomes rect (old canvas coordinates); cropBitmaps cuts the
    // bitmaps to it, else the layers only move by (-rect.x, -rect.y).
    int32_t CropCanvas(const TRect& rect, bool cropBitmaps, TProgressFunc progress);
    // CropCanvas to a width x height rectangle placed by the anchor 0..8.
    int32_t ResizeCanvas(int32_t width, int32_t height, int32_t anchor, bool cropBitmaps, TProgressFunc progress);
    // Some bitmap layer (kinds 1..5) is offset or its bitmap is not the canvas's size.
    bool IsLayerOutsideCanvas() const;
    // kind 0 turns right, 1 left, 2 mirrors left-right, 3 top-bottom, 4
    // turns half round: bitmaps, masks, vector objects, pen strokes and
    // selections; quarter turns swap the size and a single page's comic
    // guide. Guides stay.
    int32_t TransformCanvas(int32_t kind, TProgressFunc progress);
    int32_t RotateCanvasRight(TProgressFunc progress);
    int32_t RotateCanvasLeft(TProgressFunc progress);
    int32_t FlipCanvasHorizontal(TProgressFunc progress);
    int32_t FlipCanvasVertical(TProgressFunc progress);
    int32_t RotateCanvas180(TProgressFunc progress);

    // ---- merging layers (manga_doc_merge.cpp) ----
    // The layer at index into the one below it, converted to its kind and
    // drawn with its mode and opacity (its mask into the lower one's), then
    // removed. Nothing for a missing pair or a lower layer that takes no
    // pixels (16-bit grey, folder, vector, text, pen, adjustment).
    void MergeDown(int32_t index);
    void MergeCurrentDown();
    // The current folder becomes one 32-bit layer that looks like it, with
    // its name, mode (pass-through becomes normal), flags and visibility.
    void MergeFolder();
    // The expanded selection (two layers or more) becomes one layer holding
    // its composite, just above the layer below the group.
    void MergeSelected();
    // The folder at index is removed; its direct children move to its
    // parent. Always 0.
    int32_t CancelFolder(int32_t index);

    // ---- resets from images (manga_doc_reset.cpp) ----
    // Reset to the image's size with one layer of the image's kind (64-bit
    // 5, 32-bit 4, 8-bit 2, one-bit 1) holding a copy of it.
    void ResetFromTile64(const CImageTile64& image);
    void ResetFromTile32(const CImageTile32& image);
    void ResetFromTile8(const CImageTile8& image);
    void ResetFromTile1(const CImageTile1& image);
    void ResetFromImage(const CImage32& image);
    void ResetFromImage8(const CImage8& image);
    void ResetFromImage1(const CImage1& image);
    // An empty colour layer of the settings' colour depth.
    void ResetDefault(int32_t width, int32_t height);
    // One layer per image, the first giving the size (320 x 240 and one empty
    // layer for none); with eachInFolder each layer in a top-level folder of its own.
    void ResetFromImages(const std::vector<const CImage32*>& images, bool eachInFolder);
    // A new layer at index from the given flat images (AddLayerFromImages).
    void InsertLayerFromImages(int32_t index, const CImage32* image32, const CImage8* image8, const CImage1* image1);
    // The last step of a reset: the layer's caches and histogram, the refresh.
    void FinishReset(CMangaLayer* layer);
    // Copies of the source's expanded selection, cleared outside its first
    // selection and cropped to that selection's bounds.
    void CopySelectedLayersFrom(const CMangaDoc& source);

    // ---- target layers, deletion, duplication (manga_doc_targets.cpp) ----
    // The indices a filter acts on: a folder editing its mask alone, else the
    // shown, unlocked bitmap layers (and folders editing their masks)
    // selected in the tree.
    std::vector<int32_t> GetTargetLayers() const;
    // The current index followed by the other marked indices.
    std::vector<int32_t> GetLayerSelection() const;
    void RestoreLayerSelection(const std::vector<int32_t>& selection);
    void SelectLayerById(int32_t id);
    // A frame layer current: a folder's remembered or first child.
    void SelectFrame(int32_t index);
    // The next or previous frame, wrapping.
    void SelectAdjacentFrame(bool next);
    // The clamped index current; its mark kept among the others when set.
    void SetCurrentLayerKeepMarks(int32_t index);
    // The layer, or a folder with everything inside it.
    void DeleteLayer(int32_t index);
    // Removes the expanded selection; unless forced, never every layer.
    void RemoveExpandedSelection(bool force);
    void DeleteSelectedLayers() { RemoveExpandedSelection(false); }
    // A copy of the current layer above it with a new id and the same name
    // (index written), or for a folder with contents copies of the whole
    // folder (null returned); null when the stack is full.
    CMangaLayer* DuplicateCurrentLayer(int32_t* index);
    // Copies of the expanded selection in one block above its topmost layer;
    // false, with nothing inserted, when the stack has no room for them all.
    bool DuplicateSelectedLayers();
    // The layers not hidden in a closed folder, with their indices.
    void GetTreeRows(std::vector<CMangaLayer*>& layers, std::vector<int32_t>& indices) const;
    // Layers whose parent is missing or does not enclose them move to the top level.
    void RepairFolderTree() { RepairFolderTree(0, GetLayerCount()); }
    // The same for the count layers from index from only.
    void RepairFolderTree(int32_t from, int32_t count);
    std::vector<TLayerProp> GetLayerProps() const;
    // The names of the 3D objects of the vector layers, each once.
    void CollectObjectNames(std::vector<WString>& names) const;

    // ---- liquify ----
    // Some layer's liquify region is not empty.
    bool HasPendingLiquify() const;
    // Re-samples every shown, unlocked layer marked in the tree inside the
    // rectangle (grown by the displacement extent when grow is set) from its
    // pre-stroke tiles through the stroke buffer's displacement field.
    void ApplyLiquify(CBrushEnv* env, const TRect& rect, bool grow, bool markChanged);
    // Empties the displacement field, its companion and every pre-stroke tile set.
    void ResetLiquify();
    // Empties every layer's pre-stroke tile set and liquify region.
    void ClearSavedTiles();
    // Clears the stroke buffer (with its edge pair) and its layer images,
    // and with the flag also ClearSavedTiles.
    void ResetStrokeState(bool clearSavedTiles);
    // Every layer's pre-stroke tiles back over the cells of its liquify region.
    void RestoreLiquifyTiles();
    void ClearLiquifyRegions();
    // Every layer whose cached bounds meet the rectangle (document
    // coordinates) refreshes its caches there.
    void UpdateLayersInRect(const TRect& rect);
    // Every shown, unlocked layer marked in the tree makes the tiles under
    // the rectangle present.
    void TouchMarkedLayersInRect(const TRect& rect);

    // ---- reduction sizing ----
    // ResizeStrokeBuffers, then the levels of the layer's own kind from its base.
    void ResizeLayerReductions(CMangaLayer* layer);
    // Empties the 32-bit, 8-bit and 1-bit pyramids' levels of every layer.
    void ClearLayerReductions();
    // Every layer's stale levels brought up to date (CMangaLayer::FlushStaleLevels).
    void FlushStaleLevels();
    // The same for levels 1..level (CMangaLayer::FlushStaleLevelsThrough).
    void FlushStaleLevelsThrough(int32_t level);

    // ---- memory ----
    // Estimate of the bytes the document holds.
    uint64_t GetMemoryUsage() const;
    // The largest bitmap memory of a single layer of its own kind.
    uint64_t GetLargestLayerMemory() const;

    // ---- owned parts ----
    CMangaAnime* GetAnime() const { return m_anime; }
    CDocMipmap* GetMipmap() const { return m_mipmap; }
    CLayerCompositor* GetCompositor() const { return m_compositor; }
    CMipmapList* GetMipmapList() const { return m_mipmapList; }
    CColorManager* GetColorManager() const { return m_colorManager; }

    // ---- comic guide, guides, saved snaps ----
    TComicGuide& GetComicGuide() { return m_comicGuide; }
    // Shows or hides the comic guide lines; the flag is saved with the
    // project, so a change marks the document modified (a view switch, it
    // records no undo step).
    void ShowComicGuide(bool shown);
    std::vector<TGuide>& GetGuides() { return m_guides; }
    std::vector<TSavedSnap>& GetSavedSnaps() { return m_savedSnaps; }

    // ---- layer list (manga_doc_layers.cpp) ----
    int32_t GetLayerCount() const { return m_layers.m_count; }
    int32_t GetCurrentIndex() const { return m_layers.m_current; }
    TLayerList& GetLayerList() { return m_layers; }
    // A new default layer at index (appended for an index outside the list),
    // current and the only marked one; null when 1024 layers exist.
    CMangaLayer* InsertLayer(int32_t index);
    // Deletes the layer and its mark; false for an index outside the list.
    bool RemoveLayer(int32_t index);
    CMangaLayer* GetLayer(int32_t index) const { return m_layers.GetItem(index); }
    bool CanAddLayer() const { return !m_layers.IsFull(); }
    bool IsLayerMarked(int32_t index) const { return m_layers.IsMarked(index); }
    // The lowest-index layer with the id; null for -1 or when none.
    CMangaLayer* FindLayerById(int32_t id) const;
    int32_t FindLayerIndex(int32_t id) const;
    // The largest id, at least 0.
    int32_t GetMaxLayerId() const;
    // FindFreeLayerIds(1): GetMaxLayerId + 1 below the int limit.
    int32_t GetNewLayerId() const;
    // The first of count consecutive ids that no layer has: GetMaxLayerId + 1
    // when they fit below the int limit, else the lowest such run from 1.
    // The layers keep their ids, so the undo records, the working copies and
    // the folders' remembered layers still name them.
    int32_t FindFreeLayerIds(int64_t count) const;
    // The base RemapCopiedLayerIds gives copies of every layer of the source:
    // below a free run as wide as the source's ids spread (GetMaxLayerId when
    // that fits above it), else below a free run for the copies by their
    // place, so high that RemapCopiedLayerIds numbers them so.
    int32_t GetCopyIdBase(const CMangaDoc& source) const;
    // The smallest id, 9999999 for an empty list.
    int32_t GetMinLayerId() const;
    // Gives every later duplicate id a new id; the layers inside the
    // duplicate's old id move to the top level.
    void FixDuplicateLayerIds();
    // Renumbers a copied layer: base + (its id - the source's smallest id) +
    // 1, its parent moved by the same amount (-1 when the source parent is
    // missing). Copies whose ids would leave the int range are numbered
    // base + their place in the source + 1 (GetCopyIdBase finds a base that
    // keeps them apart from this document's ids).
    void RemapCopiedLayerIds(CMangaLayer* layer, const CMangaDoc& source, const CMangaLayer* sourceLayer,
                             int32_t base);
    // Every layer's cached parent index.
    void UpdateParentIndices();
    // base followed by the first n = 1, 2, ... that no layer's name equals.
    WString MakeUniqueLayerName(const WString& base) const;
    // Kind from depth (1, 8, 16, 32, 64) at the canvas size, a new id, a
    // default name (8-bit sub-types 1 mask and 2 stencil), and the parent.
    void InitNewLayer(int32_t depth, int32_t subType, const CMangaLayer* parent, CMangaLayer* layer);
    // false when the count differs from the layer count; else each record into its layer.
    bool SetLayerProps(const std::vector<TLayerProp>& props);
    void DestroyLayers();
    void DestroyMarks();
    // Deletes every selection mask and frees their array.
    void DestroySelectMasks();
    // Deletes every selection mask; the array stays for new ones.
    void DeleteSelectMasks();
    // 0 for a negative row, the listed entry inside the list, the layer count past its end.
    int32_t GetRowLayerIndex(const std::vector<int32_t>& rows, int32_t row) const;

    // ---- adding layers (manga_doc_add.cpp) ----
    // Every adder writes the stack index it inserted at and returns the new
    // layer, current and the only marked one; null when 1024 layers exist.
    // relative: placed by the current layer (user commands); otherwise
    // directly above it at top level (loaders).
    // Where a new layer goes: writes the index and returns the parent folder
    // or null; hasParent and below are set as the placement decides.
    CMangaLayer* PrepareNewLayer(bool* hasParent, bool* below, bool addingFolder, bool relative, int32_t* index);
    CMangaLayer* AddLayer32(int32_t* index, bool relative, bool below);
    CMangaLayer* AddLayer64(int32_t* index, bool relative, bool below);
    // AddLayer32 or AddLayer64 by the bits per channel.
    CMangaLayer* AddColorLayer(int32_t* index, bool relative, bool below);
    // subType: 0 plain, 1 mask layer, 2 stencil layer.
    CMangaLayer* AddLayer8(int32_t* index, bool relative, int32_t subType);
    // A 16-bit layer holding 65535 in (100, 100, 400, 300).
    CMangaLayer* AddLayer16(int32_t* index, bool relative, int32_t subType);
    // AddLayer8 or AddLayer16 by the bits per channel.
    CMangaLayer* AddGrayLayer(int32_t* index, bool relative, int32_t subType);
    CMangaLayer* AddLayer1(int32_t* index, bool relative);
    // A pass-through folder; in animation mode over a top-level folder a
    // frame folder ("Frame" and the number of top-level layers) above it.
    CMangaLayer* AddFolder(int32_t* index, bool relative);
    CMangaLayer* AddVectorLayer(int32_t* index, bool relative);
    CMangaLayer* AddTextLayer(int32_t* index, bool relative);
    CMangaLayer* AddPenLayer(int32_t* index, bool relative);
    // An adjustment layer without size or name; its command completes it.
    CMangaLayer* AddLayerKind10(int32_t* index, bool relative);
    // A copy of source at index + 1; null when the stack is full.
    CMangaLayer* InsertLayerCopy(int32_t index, const CMangaLayer* source);
    // Copies of the sources (bottom to top, a folder after its contents) at
    // index + 1, index + 2, ... with ids in a new block above every existing
    // id; parent links inside the set follow it, the last copy keeps its
    // source's parent. False, with nothing inserted, when the stack has no
    // room for them all.
    bool InsertLayerCopies(const std::vector<CMangaLayer*>& sources, int32_t index);
    // A one-bit layer "BG" at the bottom, every pixel set, drawing in color.
    CMangaLayer* AddBackgroundLayer(uint32_t color);
    // A layer at index copying the given images (32-bit, 8-bit, then one-bit;
    // the last one given decides the kind).
    void AddLayerFromImages(int32_t index, const CImageTile32* image32, const CImageTile8* image8,
                            const CImageTile1* image1);
    // Stores layer in the slot (the old occupant is the caller's); the marks
    // cleared and normalised. Nothing for an index outside the stack.
    void SetLayerAt(int32_t index, CMangaLayer* layer);

    // ---- current layer and layer-tree caches (manga_doc_current.cpp) ----
    // The clamped index becomes current and the only marked layer, then the
    // refresh. The result carries no meaning.
    bool SetCurrentLayer(int32_t index);
    bool RefreshCurrentLayer();
    // Working copies, stroke buffers, parent indices, pass-through chains,
    // folder and document bounds and, in animation mode, the frames.
    void OnCurrentLayerChanged(int32_t index);
    // Marks the valid listed layers in addition to those marked.
    void SelectLayers(const std::vector<int32_t>& indices);
    void UpdatePassThroughChains(bool stopAtFolder);
    // The enclosing pass-through folders by cached parent indices, nearest
    // first; with stopAtFolder only the direct parent. Empty for a folder.
    std::vector<CMangaLayer*> GetPassThroughAncestors(int32_t index, bool stopAtFolder) const;
    // Every folder's bounds: the union of the cached bounds of the visible
    // non-folder layers inside it.
    void UpdateAllFolderBounds();
    void RemoveCurrentLayerMask();
    void ApplyCurrentLayerMask();

    // ---- selection queries and command checks (manga_doc_select.cpp) ----
    std::vector<int32_t> GetMarkedLayers() const;
    std::vector<int32_t> GetSelectedLayers() const;
    std::vector<int32_t> GetSelectedPaintableLayers(bool onlyPaintable) const;
    std::vector<int32_t> GetSelectedRootLayers() const;
    std::vector<int32_t> GetSelectedRasterLayers() const;
    std::vector<int32_t> GetExpandedSelection() const;
    std::vector<int32_t> GetDescendants(int32_t folderIndex) const;
    // target 1, 8 or 32.
    std::vector<int32_t> GetLayersToConvert(int32_t target) const;
    // target bits per channel 8 or 16.
    std::vector<int32_t> GetLayersToConvertDepth(int32_t bits) const;
    void GetVisibilityFlags(std::vector<int32_t>& flags) const;
    // Shown, unlocked non-folder layers whose cached bounds meet the
    // rectangle (document coordinates).
    std::vector<int32_t> GetLayersInRect(const TRect& rect, bool selectedOnly, bool skipClipping) const;
    // Appends the layers with ink at the point, topmost first; true when the list is not empty.
    bool GetLayersAtPoint(int32_t x, int32_t y, bool skipDrafts, std::vector<int32_t>& layers) const;
    bool HasMultipleSelection() const;
    bool HasSelectionOnSingleLayer(bool force) const;
    bool IsCurrentSingleLayer() const;
    bool CanMergeFolder() const;
    // Fewer than 1024 layers.
    bool CanCombineInFolder() const { return CanAddLayer(); }
    // At most one marked layer, a folder current and more than one layer.
    bool CanUngroup() const;
    // Two or more marked layers.
    bool CanMergeSelected() const { return GetMarkedLayers().size() >= 2; }
    // At most one marked layer, and the current one's mask is the edit
    // target, or it is a vector layer, a bitmap or pen layer with pixels or
    // a folder whose contents cover something.
    bool CanSelectPixels() const;
    // The layers a duplication adds: the expanded selection when other than
    // one layer is marked, else the current layer, or its folder with
    // everything inside it.
    int32_t GetDuplicateLayerCount() const;
    bool CanDuplicateLayers() const;
    bool CanRemoveLayers() const;
    // False also when source names no layer.
    bool CanMoveLayer(int32_t target, int32_t source, int32_t newParent) const;
    bool LayerHasContent(const CMangaLayer* layer) const;
    bool AnySelectedLayerHasContent() const;
    bool CurrentLayerHasContent() const;
    bool HasEditableSelectedContent() const;

    // ---- command checks (manga_doc_checks.cpp) ----
    // Each check answers false without a current layer.
    // Same folder, neither locked nor a folder, the lower one takes pixels
    // (kinds 1, 2, 4 and 5: 16-bit grey, pen and adjustment layers take
    // none), compatible kinds and blend modes, and the clip group kept.
    bool CanMergeDown() const;
    // No layer mask yet and not a text layer.
    bool CanAddLayerMask() const;
    bool HasCurrentLayerMask() const;
    // A bitmap layer whose mask is enabled.
    bool CanApplyLayerMask() const;
    // Clipping (to turn it off); else, when not masking, a layer at
    // 0..limit-1 that does not clip.
    bool CanSetClipping(int32_t limit) const;
    // Masking; or an 8-bit layer that does not clip, when allowed.
    bool CanSetMasking(bool allow) const;
    // Exactly one layer marked; the current one shown, unlocked and a bitmap
    // layer or a folder editing its mask.
    bool CanFillCurrent() const;
    // The current selection mask holds something.
    bool HasSelection() const;
    bool CanCopyLayer() const { return true; }
    // At most one mark, a folder current and more than one layer.
    bool IsSingleFolderCurrent() const;
    // Whether a project's layers may be added above the current layer: room
    // for a layer, the current one at top level and the one above it (if
    // any) neither clipping nor masking; true for an empty list.
    bool CanImportProject() const;
    // flag 1 when the layer directly above the current one clips and neither is a folder.
    void IsLayerAboveClipping(int32_t& flag) const;
    // Shown and unlocked: a bitmap or pen layer; a folder or vector layer
    // only through the erase-through or liquify brush or while editing its mask.
    bool CanDrawOnCurrent(bool eraseThrough, bool liquify) const;
    // Shown and unlocked: a bitmap or vector layer, or a folder editing its mask.
    bool CanEditCurrent() const;
    bool HasMaterialAfterCurrent() const;
    bool HasMaterialBeforeCurrent() const;
    // The current material's kind: 1 or 2 has properties, 1 is divisible.
    void GetCurrentMaterialFlags(bool& hasProperties, bool& divisible) const;
    bool CanRaiseCurrent() const;
    bool CanLowerCurrent() const;
    bool IsVectorOrFolderCurrent() const;
    // Shown and unlocked in the tree, with something its edit target can act on.
    bool HasEditableContent(const CMangaLayer* layer) const;
    // A new mask, edited, for a current layer without one.
    void EnsureCurrentLayerMask();

    // ---- whole-stack queries and updates (manga_doc_checks.cpp) ----
    bool AnyClippingLayer() const;
    bool AnyMaskingLayer() const;
    bool AnyVectorLayer() const;
    bool AnyTextLayer() const;
    bool Any64BitLayer() const;
    // An 8-bit layer with a halftone type.
    bool AnyHalftoneLayer() const;
    // A 1-bit or 8-bit layer drawing in neither opaque black nor opaque white.
    bool HasColoredMonoLayers() const;
    // A bitmap layer off the origin or of another size than the canvas.
    bool HasMovedOrResizedLayers() const;
    // 32 when a visible layer needs colour, else 8.
    int32_t GetExportBitDepth() const;
    int32_t CountVisibleVectorObjects() const;
    int32_t CountComicObjects() const;
    int32_t CountNonFolderLayers() const;
    // Every layer's modified and new flags cleared (after a save).
    void ClearLayerModifiedFlags();
    void MarkAllLayersChanged();
    // Layer i visible exactly when flags[i] is 1.
    void SetVisibilityFromList(const std::vector<int32_t>& flags);
    // Hides every non-folder layer that is not a reference in the tree.
    void HideNonReferenceLayers();
    // Only the layer at index is the reference (none for -1).
    void SetReferenceLayer(int32_t index);
    void ClearReferenceLayer() { SetReferenceLayer(-1); }
    // The processing flag of every object of every vector layer cleared.
    void ClearVectorObjectFlags();
    void SetDpiAndRefresh(int32_t dpi);
    // Halftones and 3D objects rendered afresh at the document resolution.
    void RefreshResolutionDependent();
    void UpdateAllThumbs();
    void UpdateAllLayers();

    // ---- animation frames ----
    // The layer belongs to the frame being edited (or to the base frame).
    bool IsInCurrentFrame(int32_t index) const;
    // Animation mode is on and the layer is a top-level folder.
    bool IsFrameFolder(int32_t index) const;

    // ---- vector objects ----
    // A new object at index of the vector layer's list (appended for an index
    // outside it), current and the only marked one, owned by this document;
    // null for a missing or non-vector layer or a full list.
    CVectorObject* InsertVectorObject(CMangaLayer* layer, int32_t index);
    // Null for a layer that is not a vector layer or an object index outside its list.
    CVectorObject* GetVectorObject(int32_t layerIndex, int32_t objectIndex) const;
    // The current layer's object list when it is a vector layer, else null.
    CVectorList* GetCurrentVectorList() const;

    // ---- selection masks ----
    int32_t GetSelectMaskCount() const { return m_selectMaskCount; }
    int32_t GetCurrentSelectMaskIndex() const { return m_currentSelectMask; }
    CSelectMask* GetSelectMask(int32_t index) const;
    CSelectMask* GetCurrentSelectMask() const { return GetSelectMask(m_currentSelectMask); }
    // Appends a width x height selection as the current one; ignored when 16 exist.
    void AddSelectMask(int32_t width, int32_t height);
    // Appends an unsized selection as the current one; null when 16 exist.
    CSelectMask* AddSelectMaskSlot(int32_t& index);

    // ---- tree structure (manga_doc_tree.cpp) ----
    int32_t GetParentIndex(int32_t index) const;
    int32_t GetLayerDepth(int32_t index) const;
    bool IsInFolder(int32_t index, int32_t folderId) const;
    bool GetFolderRange(int32_t index, int32_t& first, int32_t& last) const;
    bool GetFolderBlock(int32_t index, int32_t& first, int32_t& last) const;
    bool IsInParentBlock(int32_t index) const;
    bool IsTreeConsistent() const;
    int32_t GetTopLevelIndex(int32_t index) const;
    CMangaLayer* GetTopLevelFolder(int32_t id) const;
    CMangaLayer* GetTopLevelFolderByIds(int32_t id) const;
    int32_t CountTopLevelLayers() const;
    void RememberActiveChild();
    void MarkLayerChanged(CMangaLayer* layer);
    void OpenEnclosingFolders(int32_t index);
    int32_t GetRowIndent(int32_t index, bool& clipped) const;

    // ---- marks in the tree ----
    bool IsEnclosingFolderSelected(int32_t index) const;
    bool IsLayerSelectedInTree(int32_t index) const;
    bool IsMarkedInTree(int32_t index) const;
    int32_t GetSelectedLayersBitDepth() const;
    bool IsIdInIndexList(const std::vector<int32_t>& indices, int32_t id) const;

    // ---- inherited flags ----
    bool IsLayerVisibleInTree(int32_t index) const;
    bool IsShownInTree(int32_t index, bool& broken) const;
    bool HasHiddenAncestor(int32_t index) const;
    bool IsLayerLockedInTree(int32_t index) const;
    bool IsTreeEditable(int32_t index) const;
    bool IsDraftInTree(int32_t index) const;
    bool IsReferenceInTree(int32_t index) const;
    bool IsOpenInTree(int32_t index) const;
    bool HasHiddenBitmap(int32_t index) const;
    int32_t GetVisibleRowIndex(int32_t index) const;

    // ---- clipping groups ----
    bool HasClippedLayers(int32_t index) const;
    int32_t GetClippingBase(int32_t index) const;
    int32_t GetClipGroupEnd(int32_t index) const;
    void ForceClipGroupEnd(int32_t index, bool& end) const;
    CImage32* GetClipGroupImage32(int32_t index, TRect& rect, int32_t& baseIndex, int32_t slot) const;
    CImage64* GetClipGroupImage64(int32_t index, TRect& rect, int32_t& baseIndex, int32_t slot) const;
    void ResetCompositeSlots(int32_t slot);
    int32_t GetCompositeTarget(int32_t index, bool& visible, int32_t& opacity, int32_t stop) const;
    CMangaLayer* GetMaskLayerAbove(const CMangaLayer* layer, bool& stencil) const;

private:
    // Calls f(index) on every enclosing folder of the layer at index, nearest
    // first, climbing by ids (the lowest layer with the parent id) or by the
    // cached parent indices, until f returns true. The result: the climb
    // ended at the top level; false at a missing parent, a cycle (more steps
    // than layers), an index outside the list or when f stopped it.
    template <class TFunc>
    bool Climb(int32_t index, bool byIds, TFunc f) const;
    // The nearest layer at or below index with the same parent id that
    // passes test; -1 when none.
    template <class TTest>
    int32_t FindInGroupBelow(int32_t index, TTest test) const;
    // The flag of the layer or of an enclosing folder (climbing by ids).
    bool HasFlagInTree(int32_t index, bool (CMangaLayer::*flag)() const) const;
    // Starting at the layer with the id and climbing by ids or by cached
    // indices: the first folder at the top level; null when none is met.
    CMangaLayer* FindTopLevelFolder(int32_t id, bool byIds) const;
    // The ids 1..n in list order, parent ids following their folders.
    void CreateOwnedParts();
    // The busy flag and the saved layer selection around work(); 1.
    template <class TWork>
    int32_t RunCanvasOperation(TWork work);
    // Layers plus selection masks: the steps of a canvas operation's progress.
    int32_t CountCanvasItems() const;
    // The pixels of MergeDown by the lower layer's kind, at (dx, dy).
    void MergePixelsDown(CMangaLayer& upper, CMangaLayer& lower, int32_t dx, int32_t dy, bool clip);
    // Reset with one layer of the kind; that layer, null when none is current.
    CMangaLayer* ResetForImage(int32_t width, int32_t height, int32_t kind);
    template <class TTile>
    void ResetFromTiled(const TTile& image, int32_t kind, TTile CMangaLayer::*bitmap);
    template <class TTile, class TFlat>
    void ResetFromFlat(const TFlat& image, int32_t kind, TTile CMangaLayer::*bitmap);
    // The defaults of the point samplers: no halftone, the show-active-layer-only option.
    TRenderParam GetPointRenderParam() const;
    // The composite pixel (x, y) of one rendered document row; 0 outside it.
    uint32_t GetCompositePoint(int32_t x, int32_t y, const TRenderParam& param);
    // One layer's part of TransformCanvas, the canvas still at its old size.
    void TurnCanvasLayer(CMangaLayer& layer, int32_t kind);
    // A 32-bit pixel operation over the current layer (kind 4 only).
    bool ApplyCurrentPixelOperation(int32_t op, uint32_t colour, TProgressFunc progress);
    // The frame of the single-layer conversions around fill(source kind), for
    // the target kind; the result of UpdateAll, false when nothing was converted.
    template <class TFill>
    bool ConvertLayerFrame(CMangaLayer* layer, int32_t kind, TFill fill);

    CToolState* m_toolState;
    CBrushEnv* m_brushEnv;
    CSnapRuler* m_snapRuler;
    CMangaSettings* m_settings;
    uint8_t m_modified;
    int32_t m_changeCount;
    WString m_name;
    TProjectFileStamp m_projectFileStamp;
    int64_t m_createTime;
    int32_t m_revision;
    int32_t m_width;
    int32_t m_height;
    int32_t m_dpi;
    int32_t m_imageBitsPerChannel;
    int32_t m_bitsPerChannel;
    uint32_t m_backgroundColor;
    uint8_t m_checkerBG;
    uint8_t m_checkerDark;
    CImage32* m_viewImage;
    CImage32* m_reducedViewImage;
    double m_viewScale;
    CImageTile64 m_workingCopy64;
    CImageTile32 m_workingCopy32;
    CImageTile16 m_workingCopy16;
    CImageTile8 m_workingCopy8;
    CImageTile1 m_workingCopy1;
    CImageTile8 m_selectionCopy;
    CImageTile16 m_layerMaskCopy;
    int32_t m_workingCopyLayerId;
    uint8_t m_vectorEditMark;
    int32_t m_vectorEditIndex;
    TComicGuide m_comicGuide;
    std::vector<TSavedSnap> m_savedSnaps;
    std::vector<TGuide> m_guides;
    uint8_t m_shiftDown;
    uint8_t m_ctrlDown;
    uint8_t m_moveAxisLock;
    uint8_t m_moveModifier;
    uint8_t m_handleHighlight = 0;
    int32_t m_handleHighlightIndex = -1;
    int32_t m_layerListScroll = 0;
    uint8_t m_busy;
    uint8_t m_liquifyPending;
    uint8_t m_showActiveLayerOnly;
    int32_t m_depthMode;
    TLayerList m_layers;
    int32_t m_selectMaskCount;
    CSelectMask** m_selectMasks;
    int32_t m_currentSelectMask;
    CImageTile32 m_compositeTiles;
    TRect m_documentBounds;
    uint32_t** m_compositeRows;
    int32_t m_compositeRowCount;
    uint32_t* m_fallbackRow;
    std::mutex m_compositeRowLock;
    CMangaAnime* m_anime;
    CDocMipmap* m_mipmap;
    CLayerCompositor* m_compositor;
    CMipmapList* m_mipmapList;
    CColorManager* m_colorManager;
    CStrokeBuffer m_strokeBuffer;
};

} // namespace vask
