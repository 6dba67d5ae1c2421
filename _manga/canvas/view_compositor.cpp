/*
 * Renders one display tile of the view: background, the composited layers, placed images, colour
 * conversion, checkerboard and selection tint, in that order. RenderTile takes the layers from the
 * document's finished mipmap when there is one, and otherwise CompositeLayers runs a
 * CViewTilePass, which walks the layers by rising index and draws each into the tile, its folder's
 * band image or its clipping group's scratch image. Those intermediate images belong to the layers
 * and are kept per worker slot, so two passes running at once need different slots. StartTilePass,
 * MeasureLayers and EndTilePass bracket a batch of tiles and let them share the layer bounds and
 * the held selection. During a mesh transform PrepareTransformPreview has to run for the level
 * before the tiles, because they read the quads it builds.
 */
#include "_manga/canvas/view_compositor.h"

#include "_manga/canvas/filter_preview.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/core/profiling.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/color_manager.h"
#include "_manga/document/doc_mipmap.h"
#include "_manga/document/layer_compositor.h"
#include "_manga/document/manga_anime.h"
#include "_manga/document/manga_doc.h"
#include "_manga/document/mipmap_list.h"
#include "_manga/document/mipmap_pyramid.h"
#include "_manga/image/blt.h"
#include "_manga/image/image.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/material_list.h"
#include "_manga/layer/reduction_levels.h"
#include "_manga/layer/select_mask.h"
#include "_manga/resample/mesh_grid.h"
#include "_manga/resample/perspective_grid.h"
#include "_manga/resample/quad_grid.h"
#include "_manga/resample/transform_polygon.h"
#include "_manga/canvas/transform_session.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

typedef TBltContext<CImage32> TContext32;

// Folder bands and group scratch images start from this value, so untouched pixels add nothing
// when they are blended on.
const uint32_t kTransparent = 0;
const uint32_t kMaskGrey = 0xff808080u;
// Upper bound on the frames drawn on each side, whatever count the animation asks for.
const int32_t kOnionFrames = 3;
// Factor from one onion frame to the next: an opacity of 255 goes to 140 and then 77, the fraction
// being cut off each time.
const double kOnionFade = 0.55;
const int32_t kPerspectiveHalvings = 3;
const int32_t kMeshCells = 10;

// Per-worker profiling of the compositor's steps.
enum {
    PROFILE_ONION = 0,
    PROFILE_SLOTS = 1,
    PROFILE_TARGET = 2,
    PROFILE_SCRATCH = 3,
    PROFILE_DIRECT = 4,
    PROFILE_TRANSFORM = 5,
    PROFILE_MATERIALS = 6,
    PROFILE_FOLDERS = 7,
    PROFILE_GROUP_END = 8,
};

// Times a block for one worker: the constructor starts the slot's timer and the destructor stops
// it, so early returns are timed correctly too. Copying is disabled because a copy would stop the
// same timer twice.
class CWorkerProfileScope {
public:
    CWorkerProfileScope(int32_t worker, int slot) : m_worker(worker), m_slot(slot)
    {
        GetThreadProfileTimer().Start(worker, slot);
    }
    ~CWorkerProfileScope() { GetThreadProfileTimer().Stop(m_worker, m_slot); }
    CWorkerProfileScope(const CWorkerProfileScope&) = delete;
    CWorkerProfileScope& operator=(const CWorkerProfileScope&) = delete;

private:
    int32_t m_worker;
    int m_slot;
};

// floor(scale * v) as the tile offset of a document coordinate.
int32_t ToTile(double scale, double v)
{
    // Floor, not a cast, because offsets are often negative: -0.5 must become -1, while a cast
    // would give 0 and shift content left of the tile origin by a pixel.
    return static_cast<int32_t>(std::floor(scale * v));
}

// Builds the blit context that nearly every draw here starts from. Opacity is clamped before it is
// narrowed to a byte, so 300 becomes 255 and does not wrap to 44.
TContext32 MakeContext(int32_t op, int32_t opacity, uint32_t colour, int32_t worker)
{
    TContext32 ctx;
    ctx.m_op = op;
    ctx.m_opacity = static_cast<uint8_t>(std::clamp(opacity, 0, 255));
    ctx.m_color = TPixel32{colour};
    ctx.m_thread = worker;
    return ctx;
}

// The layer's pixels at the level, by kind; null when it has none there.
struct TLayerSource {
    // BltSource draws the first pointer that is set, in the order 64, 32, 8, 1, 16, so a source
    // needs just one of them.
    const CImageTile64* m_image64 = nullptr;
    const CImageTile32* m_image32 = nullptr;
    const CImageTile8* m_image8 = nullptr;
    const CImageTile1* m_image1 = nullptr;
    const CImageTile16* m_image16 = nullptr; // 16-bit grey, drawn by its high bytes
};

// The mask has a present tile or a non-zero uniform value.
bool HoldsSelection(const CImageTile8& mask)
{
    // Stops at the first tile that counts. A tile that is present counts without its pixels being
    // read, so a mask whose allocated tiles are all zero still answers true.
    const int32_t n = mask.m_tilesX * mask.m_tilesY;
    for (int32_t i = 0; i < n; ++i) {
        if (mask.m_tiles[i] != nullptr || mask.m_uniform[i].m_v != 0)
            return true;
    }
    return false;
}

// The free transform's record of this layer, while a transform runs; null
// for a layer it does not move.
const TTransformLayer* TransformRecord(const CTransformSession* session, int32_t index)
{
    // A null session is normal: the pass holds none when the walk options leave the transform
    // preview out.
    if (session == nullptr || !session->IsActive())
        return nullptr;
    // FindLayer gives a position in the session's own list, negative when the layer is not part of
    // the transform.
    const int32_t at = session->FindLayer(index);
    return at >= 0 ? &session->GetLayer(at) : nullptr;
}

bool IsTransformed(const CTransformSession* session, int32_t index)
{
    return TransformRecord(session, index) != nullptr;
}

// The record's working copy at a level: level 0 is the copy itself.
template <class TTile, class TLevels>
const TTile* LevelOf(const std::unique_ptr<TLevels>& levels, int32_t level)
{
    // Null when the record holds no copy of this pixel kind, which lets callers try one kind after
    // another.
    return levels ? levels->template Level<TTile>(level) : nullptr;
}

// The mask copy of the record at the level, null when there is none; callers test for that before
// mapping it.
const CImageTile16* MaskLevel(const TTransformLayer& record, int32_t level)
{
    return LevelOf<CImageTile16>(record.m_levelsMask, level);
}

// Leaves w and h untouched when there is no image, so the || chain in CopySize stops at the first
// copy that exists.
template <class TTile>
bool SizeOf(const TTile* image, int32_t& w, int32_t& h)
{
    if (image == nullptr)
        return false;
    w = image->m_width;
    h = image->m_height;
    return true;
}

// The size of the record's pixel copy at a level; false without one.
bool CopySize(const TTransformLayer& r, int32_t level, int32_t& w, int32_t& h)
{
    // A 1-bit copy exists as such at level 0; at the reduced levels its 8-bit coverage stands in
    // for it, as in DrawTransformed.
    return SizeOf(LevelOf<CImageTile64>(r.m_levels64, level), w, h) ||
           SizeOf(LevelOf<CImageTile32>(r.m_levels32, level), w, h) ||
           SizeOf(LevelOf<CImageTile16>(r.m_levels16, level), w, h) ||
           SizeOf(LevelOf<CImageTile8>(r.m_levels8, level), w, h) ||
           (level == 0 ? SizeOf(r.m_work1.get(), w, h) : SizeOf(LevelOf<CImageTile8>(r.m_levels1, level), w, h));
}

// One tile pass of the layer walk.
class CViewTilePass {
public:
    // The session is kept only when the options ask for the transform preview. With a null session
    // the TransformActive and TransformRecord tests fail, and the layers draw as they are stored.
    CViewTilePass(CViewCompositor& owner, CMangaView& view, CImage32& tile, const TRect& rect, int32_t level,
                  double scale, int32_t worker, const TLayerWalkOptions& options)
        : m_owner(owner), m_view(view), m_doc(*view.GetDoc()), m_tile(tile), m_rect(rect), m_level(level),
          m_scale(scale), m_worker(worker),
          m_session(options.m_transformPreview ? view.GetTransformSession() : nullptr),
          m_preview(view.GetFilterPreview()), m_drafts(options.m_drafts != 0)
    {
        // One copy serves the entire tile, so its layers and masks are placed by the same geometry
        // even if the session moves on while the tile is drawn.
        if (TransformActive())
            m_geometry = m_session->CopyPreview();
    }

    // Sets the state the visits depend on (m_activeOnly, m_animated, m_currentTop), then visits
    // the layers by rising index, later ones over earlier ones. Edited masks come last so that no
    // layer covers them.
    void Run()
    {
        {
            CWorkerProfileScope scope(m_worker, PROFILE_SLOTS);
            // SelectTarget and VisitLayer decide by this slot's clear flags whether a band image
            // holds content of this tile, so the reset has to come before the first visit.
            m_doc.ResetCompositeSlots(Slot());
        }
        const int32_t current = m_doc.GetCurrentIndex();
        m_activeOnly = m_doc.IsShowActiveLayerOnly();
        const CMangaAnime* anime = m_doc.GetAnime();
        m_animated = anime != nullptr && anime->IsEnabled();
        m_currentTop = current >= 0 ? m_doc.GetTopLevelIndex(current) : -1;
        for (int32_t i = 0; i < m_doc.GetLayerCount(); ++i)
            VisitLayer(i);
        DrawEditedMasks();
    }

private:
    // Worker -1 uses slot 0, the same as worker 0, so a pass without a worker must not run beside
    // worker 0.
    int32_t Slot() const { return m_worker < 0 ? 0 : m_worker; }
    // Document x to tile pixel x: with scale 0.5 and a tile starting at 256, document x 300 gives
    // floor(0.5 * 44) = 22.
    int32_t TileX(double x) const { return ToTile(m_scale, x - m_rect.x); }
    int32_t TileY(double y) const { return ToTile(m_scale, y - m_rect.y); }
    bool TransformActive() const { return m_session != nullptr && m_session->IsActive(); }

    // Cuts the walk short for animations by leaving out layers in the folders of other frames. It
    // answers true without an animation, for the current layer, and for every layer when the
    // current layer is itself at the top level.
    bool IsFrameVisited(int32_t index) const
    {
        if (!m_animated || index == m_doc.GetCurrentIndex() || m_currentTop == m_doc.GetCurrentIndex())
            return true;
        const int32_t top = m_doc.GetTopLevelIndex(index);
        const CMangaLayer* folder = m_doc.GetLayer(top);
        // Top-level layers and those whose top-level ancestor is no folder do not belong to a
        // frame folder, so they stay in the walk.
        if (top == index || folder == nullptr || !folder->IsFolder())
            return true;
        if (top == m_currentTop)
            return true;
        const std::vector<int32_t>& frames = m_doc.GetAnime()->GetFrameList();
        // With a base layer in use, the folder that is first in the frame list is walked along
        // with the current one.
        return m_doc.GetAnime()->IsBaseLayer() && !frames.empty() && frames.front() == top;
    }

    // With only the active layer shown, a current folder brings everything inside it along; any
    // other current layer stands alone.
    bool IsInActiveOnly(int32_t index) const
    {
        const int32_t current = m_doc.GetCurrentIndex();
        if (index == current)
            return true;
        const CMangaLayer* layer = m_doc.GetLayer(current);
        return layer != nullptr && layer->IsFolder() && m_doc.IsInFolder(index, layer->GetId());
    }

    // The frame and active-only filters come after ForceClipGroupEnd and can only take layers away
    // from the tree's answer.
    bool IsVisited(int32_t index) const
    {
        bool broken = false;
        bool visit = m_doc.IsShownInTree(index, broken);
        m_doc.ForceClipGroupEnd(index, visit);
        return visit && IsFrameVisited(index) && (!m_activeOnly || IsInActiveOnly(index));
    }

    // The pending move of the edited part (pixels or mask), 0 otherwise.
    void PendingMove(const CMangaLayer& layer, bool mask, double& dx, double& dy) const
    {
        // Zeroed first, so callers can add the result without checking whether the part is being
        // edited.
        dx = 0.0;
        dy = 0.0;
        const bool edited = mask ? layer.IsEditingMask() : layer.IsEditingLayer();
        // Vector pixels report no pending move here, but the mask of a vector layer does.
        if (edited && !(!mask && layer.IsVector())) {
            dx = layer.GetMoveDX();
            dy = layer.GetMoveDY();
        }
    }

    // Picks the image to draw: the filter preview's result if it has one for this layer, otherwise
    // the layer's stored pixels at the pass's level. The result can be empty, and BltSource then
    // draws nothing.
    TLayerSource FindSource(CMangaLayer& layer, int32_t index) const
    {
        TLayerSource src;
        // A preview made for another scale has the wrong pixel size for this tile, so the scales
        // must be exactly equal; otherwise the unfiltered layer shows.
        const bool previewing = m_preview->IsActive() && !layer.IsVector() && !layer.IsText() &&
                                layer.IsEditingLayer() && m_preview->GetScale() == m_scale;
        const int32_t entry = previewing ? m_preview->FindLayer(index) : -1;
        if (entry >= 0) {
            const TFilterPreviewEntry& e = m_preview->GetEntry(entry);
            src.m_image64 = e.m_image64;
            src.m_image32 = e.m_image32;
            src.m_image8 = e.m_image8;
            src.m_image1 = e.m_image1;
            // An entry without pixels falls through to the layer's own image.
            if (src.m_image64 || src.m_image32 || src.m_image8 || src.m_image1)
                return src;
        }
        // An 8-bit layer with a halftone draws from its 1-bit image. While a transform or a filter
        // preview runs, it draws as plain grey instead.
        const bool halftone = layer.IsKind8() && layer.GetHalftoneType() != 0 && !TransformActive() &&
                              !m_preview->IsActive();
        // At full size the 1-bit dots are drawn directly; a reduced level of them is an 8-bit
        // coverage image.
        if (layer.IsKind1() || halftone) {
            if (m_level == 0)
                src.m_image1 = &layer.m_image1;
            else
                src.m_image8 = GetReductionLevel<CImageTile8, CImageTile1>(layer.GetLevels1(m_level), m_level);
        } else if (layer.IsKind8()) {
            src.m_image8 = m_level == 0 ? &layer.m_image8 : GetReductionLevel<CImageTile8>(layer.GetLevels8(m_level), m_level);
        } else if (layer.IsKind16()) {
            src.m_image16 = m_level == 0 ? &layer.m_image16
                                         : GetReductionLevel<CImageTile16>(layer.GetLevels16(m_level), m_level);
        } else if (layer.IsKind64()) {
            src.m_image64 = layer.GetRenderImage64(m_level);
        } else if (layer.UsesImage32OrVector()) {
            src.m_image32 = layer.GetRenderImage32(m_level);
        }
        return src;
    }

    // Expects an owner that has a mask, since level 0 takes the address of its image without a
    // test; the callers check IsMaskEnabled first. A reduced level may be null, and AddMask then
    // leaves the mask out.
    const CImageTile16* MaskImage(const CMangaLayer& owner, int32_t index) const
    {
        const CLayerMask* mask = owner.GetMask();
        const int32_t entry = m_preview->IsActive() && owner.IsEditingMask() && m_preview->GetScale() == m_scale
                                  ? m_preview->FindLayer(index)
                                  : -1;
        if (entry >= 0 && m_preview->GetEntry(entry).m_mask != nullptr)
            return m_preview->GetEntry(entry).m_mask;
        return m_level == 0 ? &mask->m_image : GetReductionLevel<CImageTile16>(mask->m_levels, m_level);
    }

    // A mask placed for a source drawn at tile position (x, y).
    void AddMask(TBltMaskList& list, const CMangaLayer& owner, int32_t index, int32_t x, int32_t y, bool moved)
    {
        const CImageTile16* image = MaskImage(owner, index);
        if (image == nullptr)
            return;
        // The pending move counts for a layer's own mask while it is edited; folder masks are
        // added with moved false and stay where they are stored.
        double dx = 0.0;
        double dy = 0.0;
        if (moved)
            PendingMove(owner, true, dx, dy);
        const CLayerMask* mask = owner.GetMask();
        // The offset is the source position minus the mask position. With the source at tile x 10
        // and the mask at 4 it is 6: mask pixel 6 lies over source pixel 0.
        list.push_back(TBltMask{image, x - TileX(mask->GetOfsX() + dx), y - TileY(mask->GetOfsY() + dy)});
    }

    // Masks of pass-through folders have to be applied to each layer inside, because the layers of
    // such a folder are not gathered in an image that could be masked once.
    void AddFolderMasks(TBltMaskList& list, int32_t index, int32_t x, int32_t y)
    {
        for (const CMangaLayer* folder : m_doc.GetPassThroughAncestors(index, true)) {
            if (folder->IsMaskEnabled())
                AddMask(list, *folder, m_doc.FindLayerIndex(folder->GetId()), x, y, false);
        }
    }

    // The image a layer composites into: the tile for -1, otherwise the band image of the given
    // folder, which may be null.
    CImage32* SelectTarget(int32_t folder)
    {
        if (folder == -1)
            return &m_tile;
        CMangaLayer* layer = m_doc.GetLayer(folder);
        CImage32* image = layer->GetBandImage32(Slot());
        // The band is sized and cleared when the first layer of this tile reaches it, so folders
        // that receive nothing cost no fill. Dropping the flag also tells VisitLayer that the
        // folder has something to draw.
        if (image != nullptr && layer->IsBandClear(Slot())) {
            image->Resize(m_tile.GetWidth(), m_tile.GetHeight());
            image->Fill(TPixel32{kTransparent});
            layer->SetBandClear(false, Slot());
        }
        return image;
    }

    // Turns the route into a blend: 0 is the layer's own blend into its target, 1 draws on the
    // group while keeping the group's alpha, 2 erases from the group, 3 lays down the group's
    // base.
    TContext32 RouteContext(const CMangaLayer& layer, int32_t index, int32_t route, int32_t opacity) const
    {
        int32_t op = layer.GetBlendOp();
        if (route == 1) {
            op = layer.GetBlendOpKeepAlpha();
        } else if (route == 2) {
            // A stencil keeps what lies under it and erases the rest; other masking layers erase
            // where they have pixels.
            op = layer.IsStencilType() ? PAINT_ERASE_OUTSIDE : PAINT_ERASE;
            // While the current stencil is being transformed it is drawn as ordinary pixels, so it
            // does not erase the group.
            if (op == PAINT_ERASE_OUTSIDE && TransformActive() && index == m_doc.GetCurrentIndex())
                op = PAINT_NORMAL;
            opacity = layer.GetAlpha();
        } else if (route == 3) {
            // The base goes into the empty scratch image with a plain blend but with its opacity;
            // its own blend mode waits for EndGroup, where the group meets the picture.
            op = PAINT_NORMAL;
        }
        return MakeContext(op, opacity, layer.GetColor(), m_worker);
    }

    bool MeetsTile(CMangaLayer& layer, const TRect& bounds) const
    {
        double dx = 0.0;
        double dy = 0.0;
        PendingMove(layer, false, dx, dy);
        // The floor can drop almost a pixel of the move, and the margin of one makes up for it: a
        // move of 2.5 shifts the bounds by 2 and the inflated edge reaches 3.
        TRect placed(bounds, static_cast<int32_t>(std::floor(dx)), static_cast<int32_t>(std::floor(dy)));
        placed.Inflate(1, 1);
        return !GetIntersectRect(placed, m_rect).IsEmpty();
    }

    // Saves the blit for plain raster layers whose bounds miss the tile. The current layer, group
    // bases and layers with materials are always drawn, since their pixel bounds alone do not
    // settle what they show.
    bool IsSkippedOutside(CMangaLayer& layer, int32_t index, bool isBase) const
    {
        if (!layer.IsRaster() || layer.GetMaterials().HasItems() || index == m_doc.GetCurrentIndex() || isBase)
            return false;
        // A stencil erases outside its pixels, so it changes tiles that its own bounds do not
        // touch.
        if (layer.IsMasking() && layer.IsStencilType() && layer.IsGrey())
            return false;
        return !MeetsTile(layer, m_owner.GetDraftRectInDoc(layer, index));
    }

    // A group base is drawn by the whole blit, whose dirty rectangle bounds
    // what its group shows; every other layer leaves out the empty parts of
    // its source and reads present tiles in place (BltTiledContent).
    template <class TTiled>
    static void BltLayer(TContext32& ctx, CImage32& dst, int32_t x, int32_t y, const TTiled& src,
                         const TBltMaskList* masks, bool groupBase)
    {
        if (groupBase)
            BltWhole<CImage32, TTiled>(ctx, dst, x, y, src, masks);
        else
            BltTiledContent<TTiled>(ctx, dst, x, y, src, masks);
    }

    // Draws the first image the source holds, at tile position (x, y).
    void BltSource(TContext32& ctx, CImage32& dst, const TLayerSource& src, int32_t x, int32_t y,
                   const TBltMaskList* masks, bool groupBase)
    {
        if (src.m_image64 != nullptr)
            BltLayer(ctx, dst, x, y, *src.m_image64, masks, groupBase);
        else if (src.m_image32 != nullptr)
            BltLayer(ctx, dst, x, y, *src.m_image32, masks, groupBase);
        else if (src.m_image8 != nullptr)
            BltLayer(ctx, dst, x, y, *src.m_image8, masks, groupBase);
        else if (src.m_image1 != nullptr)
            BltLayer(ctx, dst, x, y, *src.m_image1, masks, groupBase);
        else if (src.m_image16 != nullptr)
            BltGrey16(ctx, dst, x, y, *src.m_image16, masks);
    }

    // A 16-bit grey layer draws as the 8-bit grey layer of its high bytes.
    void BltGrey16(TContext32& ctx, CImage32& dst, int32_t x, int32_t y, const CImageTile16& src,
                   const TBltMaskList* masks)
    {
        CImageTile8 grey(src.m_width, src.m_height);
        TBltContext<CImageTile8> copy;
        copy.m_op = PAINT_COPY;
        copy.m_thread = m_worker;
        // The part of the source under the tile, in source pixels: with x = -100 and a tile 128
        // wide it runs from 100 to 228, cut at the image's edge. Only this part is converted.
        const TRect part = GetIntersectRect(TRect(-x, -y, dst.GetWidth(), dst.GetHeight()),
                                            TRect(src.m_width, src.m_height));
        if (part.IsEmpty())
            return;
        Blt<CImageTile8, CImageTile16>(copy, grey, part.x, part.y, src, part);
        BltWhole<CImage32, CImageTile8>(ctx, dst, x, y, grey, masks);
    }

    // Runs one layer through the pass: choose its target, prepare the group scratch image if it is
    // a base, draw it, merge it if it is a folder, and close a group that ends here. The order
    // matters, because each step uses images that the earlier ones cleared or filled.
    void VisitLayer(int32_t index)
    {
        if (!IsVisited(index))
            return;
        CMangaLayer& layer = *m_doc.GetLayer(index);
        int32_t base = -1;
        TRect groupRect;
        CImage32* group = m_doc.GetClipGroupImage32(index, groupRect, base, Slot());
        const bool clipped = layer.IsClippingOrMasking() && !m_activeOnly;
        // Clipped layers show only through their base, so without a visible base there is nothing
        // to draw. In active-only mode clipping is ignored and the layer draws by itself.
        if (clipped && (base == -1 || !m_doc.GetLayer(base)->IsVisible()))
            return;
        bool visible = layer.IsVisible();
        int32_t opacity = layer.GetAlpha();
        CImage32* target = nullptr;
        {
            CWorkerProfileScope scope(m_worker, PROFILE_TARGET);
            // Done before the visibility tests below, so the target is ready for EndGroup even
            // when this layer itself ends up hidden.
            target = SelectTarget(m_doc.GetCompositeTarget(index, visible, opacity, -1));
        }
        // A layer outside the current frame, or a draft when drafts are off, is hidden but not
        // returned from: its scratch reset and the end of its group must still happen.
        if (m_animated && !m_doc.GetAnime()->IsInCurrentFrame(index))
            visible = false;
        if (!m_drafts && m_doc.IsDraftInTree(index))
            visible = false;
        const bool isBase = !m_activeOnly && layer.IsClipBase() && m_doc.HasClippedLayers(index);
        if (isBase && group != nullptr) {
            CWorkerProfileScope scope(m_worker, PROFILE_SCRATCH);
            // The scratch image is this slot's and may hold the last tile, so it is cleared along
            // with the changed rectangle. If the base then draws nothing, the empty rectangle
            // makes EndGroup skip the group.
            group->Resize(m_tile.GetWidth(), m_tile.GetHeight());
            group->Fill(TPixel32{kTransparent});
            *layer.GetClipRect(Slot()) = TRect();
            layer.SetClipClear(false, Slot());
        }
        const int32_t route = GetCompositeRoute(layer, isBase, m_activeOnly);
        // Route 0 draws straight into the tile or folder band; the other routes build up the
        // group's scratch image.
        CImage32* dst = route == 0 ? target : group;
        if (dst != nullptr && visible && !IsSkippedOutside(layer, index, isBase)) {
            TContext32 ctx = RouteContext(layer, index, route, opacity);
            DrawLayer(ctx, *dst, layer, index, route == 3);
            // Only the base widens the rectangle: the clipped layers keep the group's alpha or
            // erase from it, so they show nothing beyond the base.
            if (route == 3)
                layer.GetClipRect(Slot())->Include(ctx.m_dirty);
        }
        // Layers with lower indices have already drawn into the band by the time the walk reaches
        // their folder. A band still marked clear received nothing for this tile, and merging it
        // could bring in old pixels.
        if (layer.IsFolder() && visible && !layer.IsBandClear(Slot()) && target != nullptr) {
            CWorkerProfileScope scope(m_worker, PROFILE_FOLDERS);
            DrawFolder(*target, layer, index, opacity);
        }
        CWorkerProfileScope scope(m_worker, PROFILE_GROUP_END);
        // Reached for hidden layers too, because the last member of a group may be invisible while
        // the rest of the group still has to be shown.
        EndGroup(index, target);
    }

    // Draws the stored or previewed pixels, then the transformed copy over them, then the
    // materials. Folders and adjustment layers have no pixels of their own here and go straight to
    // the materials.
    void DrawLayer(TContext32& ctx, CImage32& dst, CMangaLayer& layer, int32_t index, bool groupBase)
    {
        const bool transformed = IsTransformed(m_session, index);
        bool pixels = false;
        bool mask = false;
        layer.GetEditTargets(pixels, mask);
        if (!layer.IsFolder() && !layer.IsAdjust()) {
            double dx = 0.0;
            double dy = 0.0;
            PendingMove(layer, false, dx, dy);
            const double textX = layer.IsText() ? layer.GetText().GetOfsX() : 0;
            const double textY = layer.IsText() ? layer.GetText().GetOfsY() : 0;
            const int32_t x = TileX(layer.GetOfsX() + textX + dx);
            const int32_t y = TileY(layer.GetOfsY() + textY + dy);
            TBltMaskList masks;
            AddFolderMasks(masks, index, x, y);
            // When the transform moves only the mask, the pixels are drawn without it, and
            // DrawEditedMasks shows the moving mask in grey.
            const bool ownMask = layer.IsMaskEnabled() && !(transformed && mask && !pixels);
            if (ownMask)
                AddMask(masks, layer, index, x, y, true);
            const TBltMaskList* list = masks.empty() ? nullptr : &masks;
            {
                CWorkerProfileScope scope(m_worker, PROFILE_DIRECT);
                BltSource(ctx, dst, FindSource(layer, index), x, y, list, groupBase);
            }
            if (transformed && pixels) {
                CWorkerProfileScope scope(m_worker, PROFILE_TRANSFORM);
                DrawTransformed(ctx, dst, layer, index, mask);
            }
        }
        if (layer.GetMaterials().HasItems()) {
            CWorkerProfileScope scope(m_worker, PROFILE_MATERIALS);
            // Materials lie at the document origin, without the layer's offset or masks, but share
            // its context and so its blend and opacity.
            if (const CImageTile32* materials = layer.GetMaterials().GetRenderedCacheLevel(m_level))
                BltWhole<CImage32, CImageTile32>(ctx, dst, TileX(0), TileY(0), *materials);
        }
    }

    void DrawFolder(CImage32& target, CMangaLayer& folder, int32_t index, int32_t opacity)
    {
        const CImage32* composite = folder.GetBandImage32(Slot());
        if (composite == nullptr)
            return;
        TContext32 ctx = MakeContext(folder.GetBlendOp(), opacity, folder.GetColor(), m_worker);
        TBltMaskList masks;
        // The band has the tile's size and origin, so masks are placed for a source at (0, 0).
        AddFolderMasks(masks, index, 0, 0);
        if (folder.IsMaskEnabled())
            AddMask(masks, folder, index, 0, 0, false);
        if (masks.empty()) {
            BltWhole<CImage32, CImage32>(ctx, target, 0, 0, *composite);
            return;
        }
        // The masked blit works on a tiled source, so the band is copied into one, but only when
        // there is a mask.
        const CImageTile32 tiled(*composite);
        BltWhole<CImage32, CImageTile32>(ctx, target, 0, 0, tiled, &masks);
    }

    // Merges a finished group into its target once the walk reaches the group's last layer. Other
    // layers get -1 and return.
    void EndGroup(int32_t index, CImage32* target)
    {
        const int32_t end = m_doc.GetClipGroupEnd(index);
        if (end == -1 || target == nullptr || m_activeOnly)
            return;
        CMangaLayer& base = *m_doc.GetLayer(end);
        const CImage32* group = base.GetClipImage32(Slot());
        const TRect* changed = base.GetClipRect(Slot());
        if (group == nullptr || changed == nullptr || changed->IsEmpty())
            return;
        // Opacity is 255 because the base was already drawn into the group with its own; using it
        // again would turn half opacity into a quarter.
        TContext32 ctx = MakeContext(base.GetBlendOp(), 255, 0xff000000u, m_worker);
        // Source and destination share the tile's origin, so the changed rectangle serves for
        // both.
        Blt<CImage32, CImage32>(ctx, *target, changed->x, changed->y, *group, *changed);
    }

    // ---- free-transform preview ----

    void TransformQuads(const CMangaLayer& layer, int32_t w, int32_t h, bool forMask,
                        std::vector<TQuadPoints>& quads)
    {
        // Yields quads whose x and y are tile pixels and whose u and v are pixels of the w x h
        // copy. The quads are appended to the list.
        const TTransformState& s = m_geometry.m_state;
        // Flipping swaps the ends of u or v and leaves the corners in place: for w = 200 flipped,
        // the left edge reads u = 200 and the right edge u = 0.
        const double u0 = s.m_flipH ? w : 0;
        const double u1 = s.m_flipH ? 0 : w;
        const double v0 = s.m_flipV ? h : 0;
        const double v1 = s.m_flipV ? 0 : h;
        const double us[4] = {u0, u1, u1, u0};
        const double vs[4] = {v0, v0, v1, v1};
        if (s.m_mode == TRANSFORM_MESH) {
            // The prepared quads are in document coordinates with u and v for one level's copy, so
            // each tile just shifts and scales the positions.
            const std::vector<TQuadPoints>& mesh = forMask ? m_owner.GetMaskMeshQuads() : m_owner.GetImageMeshQuads();
            for (const TQuadPoints& q : mesh) {
                TQuadPoints moved;
                for (int32_t i = 0; i < q.GetCount(); ++i) {
                    const TQuadPoint& p = q.m_points[i];
                    moved.Add(m_scale * p.m_x - m_scale * m_rect.x, m_scale * p.m_y - m_scale * m_rect.y, p.m_u, p.m_v);
                }
                quads.push_back(moved);
            }
            return;
        }
        TQuadPoints quad;
        if (s.m_mode == TRANSFORM_CORNER) {
            for (int32_t i = 0; i < 4; ++i)
                quad.Add(m_scale * (s.m_corners[i].x - m_rect.x), m_scale * (s.m_corners[i].y - m_rect.y), us[i], vs[i]);
            TPerspectiveGrid perspective;
            perspective.m_levels = kPerspectiveHalvings;
            // If the perspective division is not wanted or does not succeed, the quad is divided
            // into an even grid instead, so a corner transform still draws something.
            if (s.m_perspective && perspective.Divide(quad, quads))
                return;
            TQuadGrid<CImageTile32, CImageTile32> grid;
            grid.m_count = kMeshCells;
            grid.Divide(quad, quads);
            return;
        }
        const double signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        const double c = std::cos(s.m_angle);
        const double sn = std::sin(s.m_angle);
        const TTransformPreview& g = m_geometry;
        // The centre of the transformed rectangle in tile pixels. The snapped move is added only
        // for a layer whose pixels are edited.
        const double cx = m_scale * (g.m_rectX + g.m_rectW / 2.0 + (layer.IsEditingLayer() ? g.m_snappedX : 0) - m_rect.x);
        const double cy = m_scale * (g.m_rectY + g.m_rectH / 2.0 + (layer.IsEditingLayer() ? g.m_snappedY : 0) - m_rect.y);
        for (int32_t i = 0; i < 4; ++i) {
            // Scale first, then rotate about the centre. For a 200 x 100 copy turned by 90
            // degrees, the first corner (-100, -50) lands at (cx + 50, cy - 100). The copy's size
            // is already that of the level, so m_scale is not applied again.
            const double px = signs[i][0] * w / 2.0 * s.m_scaleX;
            const double py = signs[i][1] * h / 2.0 * s.m_scaleY;
            quad.Add(cx + px * c - py * sn, cy + px * sn + py * c, us[i], vs[i]);
        }
        quads.push_back(quad);
    }

    // Maps a source through the quads into a tile-sized image, one polygon at a time. The colour
    // is passed along for sources that carry none of their own.
    template <class TSrc>
    void MapInto(CImageTile32& out, const TSrc& src, const CMangaLayer& layer, bool forMask, uint32_t colour)
    {
        std::vector<TQuadPoints> quads;
        TransformQuads(layer, src.m_width, src.m_height, forMask, quads);
        TTransformParam param;
        param.m_interpolation = static_cast<int32_t>(m_owner.GetPreviewFilter());
        param.m_color = TPixel32{colour};
        for (const TQuadPoints& q : quads)
            TransformPolygon<CImageTile32, TSrc>(param, out, src, nullptr, q);
    }

    // The transformed copy of the layer's pixels into dst; with the mask
    // edited too, multiplied by the transformed mask, else by the mask as it is.
    void DrawTransformed(TContext32& ctx, CImage32& dst, CMangaLayer& layer, int32_t index, bool mask)
    {
        // Tries the record's copies in turn and maps the first that exists at the level; without
        // one the layer shows no transformed pixels.
        const TTransformLayer* record = TransformRecord(m_session, index);
        if (record == nullptr)
            return;
        const TTransformLayer& r = *record;
        CImageTile32 mapped(m_tile.GetWidth(), m_tile.GetHeight());
        const uint32_t colour = layer.GetColor();
        if (const CImageTile64* copy64 = LevelOf<CImageTile64>(r.m_levels64, m_level))
            MapInto(mapped, *copy64, layer, false, colour);
        else if (const CImageTile32* copy32 = LevelOf<CImageTile32>(r.m_levels32, m_level))
            MapInto(mapped, *copy32, layer, false, colour);
        else if (const CImageTile16* copy16 = LevelOf<CImageTile16>(r.m_levels16, m_level))
            MapInto(mapped, *copy16, layer, false, colour);
        else if (m_level == 0 && r.m_work1)
            MapInto(mapped, *r.m_work1, layer, false, colour);
        else if (const CImageTile8* copy8 = LevelOf<CImageTile8>(r.m_levels8, m_level))
            MapInto(mapped, *copy8, layer, false, colour);
        else if (const CImageTile8* coverage = LevelOf<CImageTile8>(r.m_levels1, m_level))
            MapInto(mapped, *coverage, layer, false, colour);
        else
            return;
        TBltMaskList masks;
        AddFolderMasks(masks, index, 0, 0);
        // Lives to the end of the function because the mask list keeps a pointer to it until the
        // blit.
        CImageTile16 mappedMask(m_tile.GetWidth(), m_tile.GetHeight());
        if (layer.IsMaskEnabled() && mask && MaskLevel(r, m_level) != nullptr) {
            MapMask(mappedMask, layer, *MaskLevel(r, m_level));
            masks.push_back(TBltMask{&mappedMask, 0, 0});
        } else if (layer.IsMaskEnabled()) {
            // Covers a mask that is not being edited, and one with no copy at this level: the
            // stored mask is used with its pending move.
            AddMask(masks, layer, index, 0, 0, true);
        }
        BltWhole<CImage32, CImageTile32>(ctx, dst, 0, 0, mapped, masks.empty() ? nullptr : &masks);
    }

    // The mask copy of the level through the transform into a 16-bit image.
    void MapMask(CImageTile16& out, const CMangaLayer& layer, const CImageTile16& src)
    {
        std::vector<TQuadPoints> quads;
        TransformQuads(layer, src.m_width, src.m_height, true, quads);
        TTransformParam param;
        param.m_interpolation = static_cast<int32_t>(m_owner.GetPreviewFilter());
        for (const TQuadPoints& q : quads)
            TransformPolygon<CImageTile16, CImageTile16>(param, out, src, nullptr, q);
    }

    // Masks edited under the transform show transformed in grey.
    void DrawEditedMasks()
    {
        if (!TransformActive())
            return;
        for (int32_t i = 0; i < m_doc.GetLayerCount(); ++i) {
            // The masks are drawn onto the finished tile, past folders and groups, so an edited
            // mask shows wherever its layer sits in the tree.
            const CMangaLayer& layer = *m_doc.GetLayer(i);
            const TTransformLayer* record = TransformRecord(m_session, i);
            if (!layer.IsEditingMask() || !layer.IsMaskEnabled() || record == nullptr ||
                MaskLevel(*record, m_level) == nullptr)
                continue;
            CImageTile16 mapped(m_tile.GetWidth(), m_tile.GetHeight());
            MapMask(mapped, layer, *MaskLevel(*record, m_level));
            // The mapped mask is first turned into grey pixels of their own, then blended over the
            // tile, so the picture stays visible where the mask is empty.
            CImage32 grey(m_tile.GetWidth(), m_tile.GetHeight());
            TContext32 copy = MakeContext(PAINT_COPY, 255, kMaskGrey, m_worker);
            BltGrey16(copy, grey, 0, 0, mapped, nullptr);
            TContext32 over = MakeContext(PAINT_NORMAL, 255, kMaskGrey, m_worker);
            BltWhole<CImage32, CImage32>(over, m_tile, 0, 0, grey);
        }
    }

    CViewCompositor& m_owner;
    CMangaView& m_view;
    CMangaDoc& m_doc;
    CImage32& m_tile;
    // In document coordinates, while m_tile is in display pixels; TileX and TileY convert between
    // the two.
    TRect m_rect;
    int32_t m_level;
    double m_scale;
    int32_t m_worker;
    // Null when the pass draws without the transform preview.
    CTransformSession* m_session;
    // The session's geometry, copied when the pass starts.
    TTransformPreview m_geometry;
    const CFilterPreview* m_preview;
    bool m_drafts;
    bool m_activeOnly = false;
    bool m_animated = false;
    // Top-level ancestor of the current layer, -1 without a current layer.
    int32_t m_currentTop = -1;
};

} // namespace

int32_t FadeOnionOpacity(int32_t opacity)
{
    // The cast cuts the fraction off, so repeated fading reaches 0: an opacity of 1 becomes 0.
    return static_cast<int32_t>(opacity * kOnionFade);
}

int32_t GetLevelOfScale(double scale)
{
    // The nearest power of two, halving per level: 1 gives 0, 0.5 gives 1, 0.25 gives 2 and 0.3
    // also gives 2. Enlarged scales give negative values (2 gives -1); a scale of 0 or below gives
    // 0.
    return scale > 0.0 ? static_cast<int32_t>(std::lround(-std::log2(scale))) : 0;
}

// For tiles that reach over the document's right or bottom edge. The surround goes on last so that
// it covers the background, checkerboard and tint there.
void CViewCompositor::RenderTileEdge(CImage32* tile, const TRect& rect, int32_t level, double scale, int32_t worker)
{
    RenderTile(tile, rect, level, scale, worker);
    FillBeyondDoc(tile, rect, scale);
}

// Builds the whole tile from scratch. Colour conversion comes after all picture content but before
// the checkerboard and the tint, so those two keep the colours from the settings.
void CViewCompositor::RenderTile(CImage32* tile, const TRect& rect, int32_t level, double scale, int32_t worker)
{
    CMangaDoc* doc = m_view->GetDoc();
    if (tile == nullptr || doc == nullptr)
        return;
    // With a checkerboard the tile has to stay transparent, since the flattening below shows the
    // pattern through what is left uncovered.
    tile->Fill(TPixel32{doc->IsCheckerBG() ? kTransparent : doc->GetBackgroundColor()});
    const CDocMipmap* mipmap = doc->GetMipmap();
    // A finished mipmap already contains the composited layers, so one blit replaces the walk. An
    // incomplete one is passed over.
    if (mipmap != nullptr && mipmap->IsEnabled() && mipmap->IsComplete()) {
        if (const CImageTile32* composite = mipmap->GetLevel(level)) {
            TContext32 ctx = MakeContext(PAINT_NORMAL, 255, 0xff000000u, worker);
            BltWhole<CImage32, CImageTile32>(ctx, *tile, ToTile(scale, -rect.x), ToTile(scale, -rect.y), *composite);
        }
    } else {
        CompositeLayers(tile, rect, level, scale, worker);
    }
    DrawDocImages(tile, rect, scale);
    if (doc->GetColorManager() != nullptr && doc->GetColorManager()->IsEnabled())
        doc->GetColorManager()->ConvertForDisplay(*tile);
    const CMangaSettings& settings = *doc->GetSettings();
    if (doc->IsCheckerBG()) {
        const bool dark = doc->IsCheckerDark();
        const TPixel32 c1{dark ? settings.m_checkerDark1 : settings.m_checkerLight1};
        const TPixel32 c2{dark ? settings.m_checkerDark2 : settings.m_checkerLight2};
        const int32_t period = ScaleUIStep(dark ? settings.m_checkerDarkSize : settings.m_checkerLightSize);
        // The pattern's origin is the document's origin in tile pixels, so neighbouring tiles
        // continue the same squares.
        tile->FlattenOnCheckerRect(0, 0, tile->GetWidth(), tile->GetHeight(), c1, c2, period, ToTile(scale, -rect.x),
                                   ToTile(scale, -rect.y));
    }
    // The selection tint is left out while a transform is in progress.
    if (!IsTransformIdle(m_view->GetTransformSession()))
        return;
    if (const CSelectMask* selection = GetHeldSelection())
        DrawHeldSelectionTint(*tile, *selection, settings, level, ToTile(scale, -rect.x), ToTile(scale, -rect.y),
                              worker);
}

void CViewCompositor::CompositeLayers(CImage32* tile, const TRect& rect, int32_t level, double scale, int32_t worker,
                                      const TLayerWalkOptions& options)
{
    // The worker number picks a band slot on the layers, so it must be below kBandSlots; -1 is
    // allowed and uses slot 0. Anything else leaves the tile unchanged.
    if (tile == nullptr || m_view->GetDoc() == nullptr || worker < -1 || worker >= CMangaLayer::kBandSlots)
        return;
    // Drawn before the layers, so the neighbouring frames lie beneath them.
    if (options.m_onionSkin) {
        CWorkerProfileScope scope(worker, PROFILE_ONION);
        DrawOnionSkin(tile, rect, scale);
    }
    CViewTilePass pass(*this, *m_view, *tile, rect, level, scale, worker, options);
    pass.Run();
}

// Builds the mesh quads once per level so that the tiles can share them. Other transform modes
// need no preparation, because TransformQuads works those out directly. Call it again when the
// mesh or the level changes.
void CViewCompositor::PrepareTransformPreview(int32_t level)
{
    CTransformSession* session = m_view->GetTransformSession();
    CMangaDoc* doc = m_view->GetDoc();
    if (session == nullptr || !session->IsActive() || doc == nullptr)
        return;
    // A copy of the geometry, so the mask and image quads come from the same state.
    const TTransformState geometry = session->CopyPreview().m_state;
    if (geometry.m_mode != TRANSFORM_MESH || level < 0 || level >= CTransformSession::kLevelCount)
        return;
    for (int32_t i = 0; i < doc->GetLayerCount(); ++i) {
        const CMangaLayer& layer = *doc->GetLayer(i);
        const TTransformLayer* record = TransformRecord(session, i);
        if (record == nullptr)
            continue;
        // Mask and pixels get separate quads because u and v depend on the size of the copy being
        // mapped.
        const CImageTile16* mask = MaskLevel(*record, level);
        if (layer.IsEditingMask() && layer.IsMaskEnabled() && mask != nullptr)
            BuildMeshQuads(geometry, mask->m_width, mask->m_height, m_maskMeshQuads);
        int32_t w = 0;
        int32_t h = 0;
        if (CopySize(*record, level, w, h))
            BuildMeshQuads(geometry, w, h, m_imageMeshQuads);
    }
}

// Opens a batch of tiles and forgets earlier measurements. Reduced levels are brought up to date
// here, before tiles read them; level 0 is the layers' own images and needs no flush.
void CViewCompositor::StartTilePass(int32_t level)
{
    if (level != 0 && m_view->GetDoc() != nullptr)
        m_view->GetDoc()->FlushStaleLevelsThrough(level);
    m_draftRects.clear();
    m_measured = false;
    m_inTilePass = true;
}

// Records each layer's bounds and the held selection once for the batch. Outside a batch it just
// clears, so nothing measured can outlive the tiles it was made for.
void CViewCompositor::MeasureLayers()
{
    m_draftRects.clear();
    m_measured = false;
    CMangaDoc* doc = m_view->GetDoc();
    if (!m_inTilePass || doc == nullptr)
        return;
    // Stored by layer index, so layers must not be added, removed or reordered before EndTilePass.
    for (int32_t i = 0; i < doc->GetLayerCount(); ++i)
        m_draftRects.push_back(doc->GetLayer(i)->GetDraftRectInDoc());
    m_heldSelection = FindHeldSelection(*doc);
    // Set last; from here on GetHeldSelection and GetDraftRectInDoc only read the stored results.
    m_measured = true;
}

// Closes the batch. The stored selection pointer may remain, but GetHeldSelection does not read it
// until it has been measured again.
void CViewCompositor::EndTilePass()
{
    m_draftRects.clear();
    m_measured = false;
    m_inTilePass = false;
}

const CSelectMask* CViewCompositor::GetHeldSelection()
{
    // Outside a batch the answer is looked up afresh each time, as nothing guards a stored one
    // against edits. This path expects a document.
    if (!m_inTilePass)
        return FindHeldSelection(*m_view->GetDoc());
    if (!m_measured)
        MeasureLayers();
    return m_heldSelection;
}

TRect CViewCompositor::GetDraftRectInDoc(const CMangaLayer& layer, int32_t index)
{
    if (m_inTilePass && !m_measured)
        MeasureLayers();
    // An index without a measured entry, or any index outside a batch, falls back to asking the
    // layer itself.
    if (index >= 0 && static_cast<size_t>(index) < m_draftRects.size())
        return m_draftRects[static_cast<size_t>(index)];
    return layer.GetDraftRectInDoc();
}

// Spreads a w x h image evenly over the mesh points and divides it into quads in document
// coordinates.
void CViewCompositor::BuildMeshQuads(const TTransformState& session, int32_t w, int32_t h,
                                     std::vector<TQuadPoints>& quads)
{
    // Cleared before the checks, so an unusable mesh leaves no quads from an earlier one and
    // simply draws nothing.
    quads.clear();
    const int32_t columns = session.m_meshColumns;
    const int32_t rows = session.m_meshRows;
    // Two points each way are the least that enclose an area, and they keep columns - 1 and rows -
    // 1 below from being zero.
    if (columns < 2 || rows < 2 || session.m_mesh.size() < static_cast<size_t>(columns * rows))
        return;
    TMeshRows mesh(static_cast<size_t>(rows));
    for (int32_t i = 0; i < rows; ++i) {
        for (int32_t j = 0; j < columns; ++j) {
            // Points are stored row by row: in a mesh of 5 columns, row 1 column 2 is entry 7.
            const TPointD& p = session.m_mesh[static_cast<size_t>(i * columns + j)];
            TMeshPoint point;
            point.m_x = p.x;
            point.m_y = p.y;
            // Column j takes its share of the width: with 5 columns and w = 400, column 2 reads u
            // = 200 and the last column u = 400.
            point.m_u = static_cast<double>(j) * w / (columns - 1);
            point.m_v = static_cast<double>(i) * h / (rows - 1);
            mesh[static_cast<size_t>(i)].push_back(point);
        }
    }
    TMeshGrid<CImageTile32, CImageTile32> grid;
    grid.m_count = 1;
    grid.Divide(mesh, quads);
}

// Blends neighbouring frames in their own tints, the previous ones first and the next ones over
// them. It does nothing unless the animation is enabled and set to show them.
void CViewCompositor::DrawOnionSkin(CImage32* tile, const TRect& rect, double scale)
{
    CMangaDoc* doc = m_view->GetDoc();
    CMangaAnime* anime = doc->GetAnime();
    if (anime == nullptr || !anime->IsEnabled() || !anime->IsShowNextPrev())
        return;
    const CMangaSettings& settings = *doc->GetSettings();
    const int32_t level = GetLevelOfScale(scale);
    const int32_t count = std::min(anime->GetOnionCount(), kOnionFrames);
    for (int32_t side = 0; side < 2; ++side) {
        // Reset for each side, so both start at the full onion opacity.
        int32_t opacity = settings.m_onionOpacity;
        const uint32_t colour = side == 0 ? settings.m_onionColorPrev : settings.m_onionColorNext;
        for (int32_t i = 0; i < count; ++i) {
            const TTilePyramid* pyramid = side == 0 ? anime->GetPrevPyramid(i) : anime->GetNextPyramid(i);
            const CImageTile8* image = pyramid != nullptr ? pyramid->GetLevel<CImageTile8>(level) : nullptr;
            // Without a pyramid the full-size image can still serve level 0; at other levels that
            // frame is left out.
            if (image == nullptr && level == 0)
                image = side == 0 ? anime->GetPrevImage(i) : anime->GetNextImage(i);
            if (image != nullptr) {
                TContext32 ctx = MakeContext(PAINT_NORMAL, opacity, colour, -1);
                BltWhole<CImage32, CImageTile8>(ctx, *tile, ToTile(scale, -rect.x), ToTile(scale, -rect.y), *image);
            }
            // Fades even when the frame had no image, so a gap does not make the later frames
            // stronger.
            opacity = FadeOnionOpacity(opacity);
        }
    }
}

// Draws the document's placed images in list order, over the layers. An image without the wanted
// level is skipped.
void CViewCompositor::DrawDocImages(CImage32* tile, const TRect& rect, double scale)
{
    const CMipmapList* list = m_view->GetDoc()->GetMipmapList();
    if (list == nullptr)
        return;
    const int32_t level = GetLevelOfScale(scale);
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        const TMipmapPyramid* pyramid = list->GetItem(i);
        const CImageTile32* image = pyramid->m_levels.GetLevel<CImageTile32>(level);
        if (image == nullptr)
            continue;
        TContext32 ctx = MakeContext(PAINT_NORMAL, 255, 0xff000000u, -1);
        // The offset is scaled as one difference: an image at 300 on a tile starting at 256 lands
        // at 22 for scale 0.5.
        BltWhole<CImage32, CImageTile32>(ctx, *tile, ToTile(scale, pyramid->m_x - rect.x),
                                         ToTile(scale, pyramid->m_y - rect.y), *image);
    }
}

// Paints the surround colour over the part of an edge tile beyond the document. The remainder
// below works for tiles that start at a multiple of 128 display pixels and contain the document's
// edge.
void CViewCompositor::FillBeyondDoc(CImage32* tile, const TRect& rect, double scale)
{
    const CMangaDoc* doc = m_view->GetDoc();
    if (tile == nullptr || doc == nullptr)
        return;
    const TPixel32 surround{doc->GetSettings()->m_outsideColor};
    const int32_t tileSize = 128;
    if (doc->GetWidth() < rect.GetRight()) {
        // For a document 1000 wide at scale 0.5 the edge is at display pixel 500, and 500 % 128 =
        // 116, so the tile is filled from column 116 on.
        const int32_t x = static_cast<int32_t>(scale * doc->GetWidth()) % tileSize;
        tile->FillRect(x, 0, tile->GetWidth() - x, tile->GetHeight(), surround);
    }
    if (doc->GetHeight() < rect.GetBottom()) {
        const int32_t y = static_cast<int32_t>(scale * doc->GetHeight()) % tileSize;
        tile->FillRect(0, y, tile->GetWidth(), tile->GetHeight() - y, surround);
    }
}

// Sets operation, colour and opacity for tinting through a selection. If both flags are set the
// inside settings win, being written last; with neither the context keeps what it had.
void SetSelectionTint(TPaintContext<TPixel32>& ctx, const CMangaSettings& settings, bool outside, bool inside)
{
    if (outside) {
        ctx.m_op = PAINT_PROTECT_OUTSIDE;
        ctx.m_color = TPixel32{settings.m_selectionOutsideColor};
        ctx.m_opacity = static_cast<uint8_t>(settings.m_selectionOutsideOpacity);
    }
    if (inside) {
        ctx.m_op = PAINT_PROTECT_NORMAL;
        ctx.m_color = TPixel32{settings.m_selectionInsideColor};
        ctx.m_opacity = static_cast<uint8_t>(settings.m_selectionInsideOpacity);
    }
}

// Treats a selection that holds nothing like no selection, so the outside tint does not cover the
// whole page when nothing is selected.
CSelectMask* FindHeldSelection(CMangaDoc& doc)
{
    CSelectMask* selection = doc.GetCurrentSelectMask();
    return selection != nullptr && HoldsSelection(selection->GetMask()) ? selection : nullptr;
}

// Looks the selection up for each call. A caller that already holds one uses DrawHeldSelectionTint
// and saves the scan of the mask's tiles.
void DrawSelectionTint(CImage32& image, CMangaDoc& doc, int32_t level, int32_t x, int32_t y, int32_t worker)
{
    if (const CSelectMask* selection = FindHeldSelection(doc))
        DrawHeldSelectionTint(image, *selection, *doc.GetSettings(), level, x, y, worker);
}

void DrawHeldSelectionTint(CImage32& image, const CSelectMask& selection, const CMangaSettings& settings,
                           int32_t level, int32_t x, int32_t y, int32_t worker)
{
    // The selection pen takes precedence: while it is on, the inside is tinted and the outline
    // mode is not consulted.
    const bool inside = settings.m_selectionPenMode != 0;
    const bool outside = !inside && (settings.m_selectionOutlineMode == 2 || settings.m_selectionOutlineMode == 3);
    const CImageTile8* level8 = selection.GetLevel(level);
    if ((!inside && !outside) || level8 == nullptr)
        return;
    // Placeholder operation and colour; SetSelectionTint replaces them, since at least one flag is
    // set by now.
    TContext32 ctx = MakeContext(PAINT_NORMAL, 255, 0, worker);
    SetSelectionTint(ctx, settings, outside, inside);
    // x and y are where the document's origin falls in the image, so they are zero or negative for
    // a tile inside the page.
    BltWhole<CImage32, CImageTile8>(ctx, image, x, y, *level8);
}

} // namespace vask
