/*
 * Composites one horizontal band of the layer stack into a 32-bit image, a 64-bit image or both.
 * CBandPass walks the layers from index 0 upward, works out what is shown, where it lands and
 * through which masks, and hands a TLayerDraw to the TBandTargets of each depth. Those draw into
 * the band, a folder's image or a clip group's image; the latter two are merged when the walk
 * reaches the folder or the group's end. Folder and group images are kept per thread slot, so
 * RenderBand resets its slot before each walk.
 */
#include "_manga/document/layer_compositor.h"

#include "_manga/document/color_manager.h"
#include "_manga/document/manga_anime.h"
#include "_manga/document/manga_doc.h"
#include "_manga/document/mipmap_list.h"
#include "_manga/document/mipmap_pyramid.h"
#include "_manga/image/blt.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/material_list.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/layer/vector_render.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace vask {

TRenderParam::TRenderParam()
    : m_background(0xFFFFFFFFu), m_forceMono(0), m_noHalftone(0), m_excludeText(0), m_includeDraft(0),
      m_include3D(0), m_colorManage(0), m_forceBlack(0), m_tolerance(1), m_folderId(-1), m_folderPixelsOnly(0),
      m_activeLayerOnly(0), m_selectedOnly(0)
{
}

void TRenderParam::SetBackground(const CMangaDoc& doc)
{
    SetBackgroundOr(doc, 0);
}

void TRenderParam::SetBackgroundOr(const CMangaDoc& doc, uint32_t colour)
{
    // With the checker on, the band starts from the given colour; SetBackground passes 0, which
    // leaves uncovered pixels transparent.
    m_background = doc.IsCheckerBG() ? colour : doc.GetBackgroundColor();
}

// Picks where and how a layer is drawn: 0 straight into its folder or the band, 1 into the clip
// group keeping the group's alpha, 2 into the group as an eraser, 3 into the group as its base.
// Active-only wins over the rest, so the one layer drawn does not depend on a group whose base is
// left out. The base test precedes masking, so a base never erases from the group it starts.
int32_t GetCompositeRoute(const CMangaLayer& layer, bool isBase, bool activeOnly)
{
    if (activeOnly)
        return 0;
    if (isBase)
        return 3;
    if (layer.IsMasking())
        return 2;
    return layer.IsClipping() ? 1 : 0;
}

TPixel32 AdjustDrawingColour32(uint32_t colour, const TRenderParam& param)
{
    if (param.m_forceMono) {
        // The weights add up to 65535 and the two shifts divide by that, so a grey keeps its
        // value: 127 stays 127 and turns black, 128 stays 128 and turns white. Pure green gives
        // 149 and turns white, pure red gives 76 and turns black. The result is opaque whatever
        // alpha the colour had.
        const uint32_t a = ((colour >> 16) & 0xFF) * 19595u + ((colour >> 8) & 0xFF) * 38469u + (colour & 0xFF) * 7471u + 1;
        colour = ((a + (a >> 16)) >> 16) < 128 ? 0xFF000000u : 0xFFFFFFFFu;
    }
    if (param.m_forceBlack)
        colour = 0xFF000000u;
    return TPixel32{colour};
}

namespace {

enum TSource { SOURCE_NONE = 0, SOURCE_BIT = 1, SOURCE_GREY = 2, SOURCE_RGB = 4, SOURCE_RGB64 = 5, SOURCE_VECTOR = 7 };

const uint32_t kOpaqueBlack = 0xFF000000u;
const uint32_t kOpaqueWhite = 0xFFFFFFFFu;

TPixel64 Widen(uint32_t colour)
{
    TPixel64 p;
    // A factor of 257 repeats the byte in both halves, 0x80 becoming 0x8080, so 0 and 255 map
    // exactly to 0 and 65535.
    p.m_b = static_cast<uint16_t>((colour & 0xFF) * 257);
    p.m_g = static_cast<uint16_t>(((colour >> 8) & 0xFF) * 257);
    p.m_r = static_cast<uint16_t>(((colour >> 16) & 0xFF) * 257);
    p.m_a = static_cast<uint16_t>((colour >> 24) * 257);
    return p;
}

TPixel64 AdjustColour64(uint32_t colour, const TRenderParam& param)
{
    TPixel64 p = Widen(colour);
    if (param.m_forceMono) {
        // The same weighting on widened channels. The limit 0x8000 lies between the widened 127
        // (32639) and 128 (32896), so a grey falls on the same side at both depths.
        const uint64_t a = uint64_t(p.m_r) * 19595u + uint64_t(p.m_g) * 38469u + uint64_t(p.m_b) * 7471u + 1;
        p = Widen(((a + (a >> 16)) >> 16) < 0x8000 ? kOpaqueBlack : kOpaqueWhite);
    }
    if (param.m_forceBlack)
        p = Widen(kOpaqueBlack);
    return p;
}

// Whether a tile column of src holds anything but the default value in tile rows row0 .. row1.
template <class TTiled>
bool ColumnHasContent(const TTiled& src, int32_t column, int32_t row0, int32_t row1)
{
    for (int32_t row = row0; row <= row1; ++row) {
        const int32_t n = row * src.m_tilesX + column;
        // A null tile is not necessarily empty: it can stand for a whole tile of one value, which
        // counts as content unless it is the image's default.
        if (src.m_tiles[n] != nullptr ||
            std::memcmp(&src.m_uniform[n], &src.m_default, sizeof(src.m_default)) != 0)
            return true;
    }
    return false;
}

// Source rows sy0 .. sy1 - 1 of tile columns c0 .. c1 - 1 of src into a
// 32-bit band, at (x, y) as the tiled blit places them, tile by tile: a present tile from its own
// pixels, so that no row is first copied out of the tiles and each tile is
// read as one run of memory, an absent tile of another value than the
// default through the tiled source.
template <class TTiled>
void BltTileColumns(TBltContext<CImage32>& ctx, CImage32& dst, int32_t x, int32_t y, const TTiled& src, int32_t c0,
                    int32_t c1, int32_t sy0, int32_t sy1)
{
    const int32_t size = TTiled::kTileSize;
    for (int32_t c = c0; c < c1; ++c) {
        const int32_t sx = c * size;
        const int32_t w = std::min(size, src.m_width - sx);
        for (int32_t row = sy0 / size; row * size < sy1; ++row) {
            // Only the part of the tile row between sy0 and sy1 is taken. With 128-pixel tiles and
            // source rows 100 to 299 that is 28 rows of tile row 0 starting at its row 100, then
            // 128 rows of tile row 1 and 44 of tile row 2.
            const int32_t top = std::max(row * size, sy0);
            const int32_t h = std::min((row + 1) * size, sy1) - top;
            const int32_t n = row * src.m_tilesX + c;
            if (const typename TTiled::TImageType* tile = src.m_tiles[n])
                Blt<CImage32, typename TTiled::TImageType>(ctx, dst, x + sx, y + top, *tile, 0, top - row * size, w, h);
            else if (std::memcmp(&src.m_uniform[n], &src.m_default, sizeof(src.m_default)) != 0)
                Blt<CImage32, TTiled>(ctx, dst, x + sx, y + top, src, sx, top, w, h, nullptr);
        }
    }
}

// BltWhole of a tiled source into a 32-bit band with an op that skips empty
// source pixels: absent default-valued tiles leave the band as it is, so only
// the runs of tile columns with content meeting the band are drawn, and a
// sparse layer costs what its tiles cost; without masks tile by tile.
template <class TTiled>
void BltContentRuns(TBltContext<CImage32>& ctx, CImage32& dst, int32_t x, int32_t y, const TTiled& src,
                    const TBltMaskList* masks)
{
    // The source rows that fall on the band: with y -256, a band 128 high and a source 300 high
    // they run from 256 up to but not including 300. The 64-bit arithmetic keeps extreme offsets
    // from overflowing.
    const int64_t sy0 = std::max<int64_t>(0, -static_cast<int64_t>(y));
    const int64_t sy1 = std::min<int64_t>(src.m_height, static_cast<int64_t>(dst.GetHeight()) - y);
    const int64_t size = TTiled::kTileSize;
    // The column range is rounded outward. For 128-pixel tiles, x -300 and a band 512 wide it is
    // columns 1 to 6, although column 1 ends left of the band, so the blits may be given columns
    // that lie outside it.
    const int64_t first = std::max<int64_t>(0, -static_cast<int64_t>(x) / size - 1);
    const int64_t last = std::min<int64_t>(src.m_tilesX, (static_cast<int64_t>(dst.GetWidth()) - x) / size + 1);
    if (sy0 >= sy1 || first >= last)
        return;
    const int32_t row0 = static_cast<int32_t>(sy0 / size);
    const int32_t row1 = static_cast<int32_t>((sy1 - 1) / size);
    for (int32_t c = static_cast<int32_t>(first); c < last;) {
        if (!ColumnHasContent(src, c, row0, row1)) {
            ++c;
            continue;
        }
        int32_t end = c + 1;
        while (end < last && ColumnHasContent(src, end, row0, row1))
            ++end;
        // A masked run goes through the tiled source in one blit. Its source position still counts
        // from the image's own corner, so the mask offsets built for the whole layer fit each run.
        const int32_t sx = c * TTiled::kTileSize;
        if (masks == nullptr || masks->empty())
            BltTileColumns<TTiled>(ctx, dst, x, y, src, c, end, static_cast<int32_t>(sy0), static_cast<int32_t>(sy1));
        else
            Blt<CImage32, TTiled>(ctx, dst, x + sx, y + static_cast<int32_t>(sy0), src, sx, static_cast<int32_t>(sy0),
                                  (end - c) * TTiled::kTileSize, static_cast<int32_t>(sy1 - sy0), masks);
        c = end;
    }
}

} // namespace

template <class TTiled>
void BltTiledContent(TBltContext<CImage32>& ctx, CImage32& dst, int32_t x, int32_t y, const TTiled& src,
                     const TBltMaskList* masks)
{
    // Ops under which an empty source pixel still changes the band need the whole source, gaps
    // included.
    if (CanSkipEmptySource(ctx.m_op))
        BltContentRuns<TTiled>(ctx, dst, x, y, src, masks);
    else
        BltWhole<CImage32, TTiled>(ctx, dst, x, y, src, masks);
}

// The template is defined in this file, so other files link to these four instantiations; a
// further source type used from outside needs its own line here.
template void BltTiledContent<CImageTile1>(TBltContext<CImage32>&, CImage32&, int32_t, int32_t, const CImageTile1&,
                                           const TBltMaskList*);
template void BltTiledContent<CImageTile8>(TBltContext<CImage32>&, CImage32&, int32_t, int32_t, const CImageTile8&,
                                           const TBltMaskList*);
template void BltTiledContent<CImageTile32>(TBltContext<CImage32>&, CImage32&, int32_t, int32_t,
                                            const CImageTile32&, const TBltMaskList*);
template void BltTiledContent<CImageTile64>(TBltContext<CImage32>&, CImage32&, int32_t, int32_t,
                                            const CImageTile64&, const TBltMaskList*);

namespace {

// BltWhole of a tiled source, its empty parts left out where they would
// leave the band as it is (BltTiledContent). Into 64 bits some ops of
// narrower sources fall back to a copy, which paints empty pixels too, so
// the 64-bit band takes the whole source.
template <class TImage, class TTiled>
void BltContent(TBltContext<TImage>& ctx, TImage& dst, int32_t x, int32_t y, const TTiled& src,
                const TBltMaskList* masks)
{
    if constexpr (std::is_same<TImage, CImage32>::value)
        BltTiledContent<TTiled>(ctx, dst, x, y, src, masks);
    else
        BltWhole<TImage, TTiled>(ctx, dst, x, y, src, masks);
}

// What differs between the two band depths.
template <class TImage>
struct TBandDepth;

template <>
struct TBandDepth<CImage32> {
    typedef CImageTile32 TTiled;
    static CImage32* Band(CMangaLayer& layer, int32_t slot) { return layer.GetBandImage32(slot); }
    static CImage32* ClipGroup(const CMangaDoc& doc, int32_t index, TRect& rect, int32_t& base, int32_t slot)
    {
        return doc.GetClipGroupImage32(index, rect, base, slot);
    }
    static uint32_t Opacity(int32_t opacity) { return static_cast<uint32_t>(opacity); }
    static TPixel32 Colour(uint32_t colour, const TRenderParam& param) { return AdjustDrawingColour32(colour, param); }
    static TPixel32 Plain(uint32_t colour) { return TPixel32{colour}; }
};

template <>
struct TBandDepth<CImage64> {
    typedef CImageTile64 TTiled;
    static CImage64* Band(CMangaLayer& layer, int32_t slot) { return layer.GetBandImage64(slot); }
    static CImage64* ClipGroup(const CMangaDoc& doc, int32_t index, TRect& rect, int32_t& base, int32_t slot)
    {
        return doc.GetClipGroupImage64(index, rect, base, slot);
    }
    static uint32_t Opacity(int32_t opacity) { return static_cast<uint32_t>(opacity) * 257u; }
    static TPixel64 Colour(uint32_t colour, const TRenderParam& param) { return AdjustColour64(colour, param); }
    static TPixel64 Plain(uint32_t colour) { return Widen(colour); }
};

// Everything one layer needs drawn, shared by both depths.
struct TLayerDraw {
    CMangaLayer* layer = nullptr;
    int32_t route = 0;
    int32_t opacity = 255;
    int32_t source = SOURCE_NONE;
    int32_t x = 0;
    int32_t y = 0;
    // own admits the layer's own pixels and show its visibility in this render. Materials need
    // both, while a folder's composite needs only show.
    bool own = false;
    bool show = false;
    bool drawMaterials = false;
    bool drawComposite = false;
    const TBltMaskList* masks = nullptr;
    const CImageTile8* grey16 = nullptr;   // a 16-bit grey layer's high bytes, band coordinates
    const CImageTile32* vectors = nullptr; // a vector layer's objects, band coordinates
    const TBltMaskList* bandMasks = nullptr; // masks for the band-coordinate images
    const TBltMaskList* folderMasks = nullptr; // the folder composite's own mask, or null
};

// One band pass of one depth: the band, the thread and the layer walk's targets.
template <class TImage>
class TBandTargets {
public:
    typedef TBandDepth<TImage> D;
    typedef TBltContext<TImage> TContext;

    TBandTargets(CMangaDoc& doc, TImage* band, const TRenderParam& param, int32_t thread)
        : m_doc(doc), m_band(band), m_param(param), m_thread(thread), m_target(nullptr), m_group(nullptr)
    {
    }

    bool IsOn() const { return m_band != nullptr; }
    TImage* GetGroup() const { return m_group; }

    // Finds the clip group image and the band it holds; false when the layer has no base.
    bool FindGroup(int32_t index, int32_t& base)
    {
        // Emptied first, so a rectangle still empty after the lookup tells Draw and EndGroup that
        // no base has started the group in this band.
        m_groupRect = TRect();
        m_group = D::ClipGroup(m_doc, index, m_groupRect, base, Slot());
        return base != -1;
    }

    void SelectTarget(int32_t folder)
    {
        m_target = m_band;
        // A pass without a band of this depth draws nothing into folders either.
        if (folder == -1 || m_band == nullptr)
            return;
        CMangaLayer* layer = m_doc.GetLayer(folder);
        m_target = D::Band(*layer, Slot());
        // A folder's image is cleared only when the first layer selects it as target. The flag
        // therefore also tells RenderLayer whether there is a composite: a folder whose flag is
        // still set in this band has received nothing and is left out.
        if (m_target != nullptr && layer->IsBandClear(Slot())) {
            ClearToBandSize(*m_target);
            layer->SetBandClear(false, Slot());
        }
    }

    // The base starts its group: the clip image cleared and marked as
    // holding this band.
    void ClearGroup(CMangaLayer& base)
    {
        if (m_group == nullptr)
            return;
        ClearToBandSize(*m_group);
        // The band in document coordinates: band 2 of 128 rows has origin -256, so the rectangle
        // starts at row 256. It is stored with the base because each later layer of the group
        // calls FindGroup, which starts again from an empty rectangle.
        m_groupRect = TRect(-m_xShift, -m_yOrigin, m_band->GetWidth(), m_band->GetHeight());
        *base.GetClipRect(Slot()) = m_groupRect;
        base.SetClipClear(false, Slot());
    }

    void Draw(const TLayerDraw& d)
    {
        // A group its base did not start in this pass holds another pass's pixels.
        TImage* dst = d.route == 0 ? m_target : (m_groupRect.IsEmpty() ? nullptr : m_group);
        if (dst == nullptr)
            return;
        TContext ctx = RouteContext(*d.layer, d.route, d.opacity);
        if (d.own)
            DrawOwn(*dst, ctx, d);
        if (d.drawMaterials)
            BltContent<TImage, CImageTile32>(ctx, *dst, m_xShift, m_yOrigin, d.layer->GetMaterials().GetRenderedCache(),
                                             nullptr);
        if (d.drawComposite)
            DrawComposite(*dst, ctx, d);
    }

    void EndGroup(const CMangaLayer& base)
    {
        if (m_group == nullptr || m_target == nullptr || m_groupRect.IsEmpty())
            return;
        // Layer opacities were applied while drawing into the group, and the base went in with a
        // plain blend. The base's own blend op is therefore applied here, once, to the finished
        // group at full opacity.
        TContext ctx = Context(base.GetBlendOp(), 255, kOpaqueBlack);
        BltWhole<TImage, TImage>(ctx, *m_target, 0, 0, *m_group);
    }

    void DrawPyramids()
    {
        const CMipmapList* list = m_doc.GetMipmapList();
        if (list == nullptr)
            return;
        for (int32_t i = 0; i < list->GetCount(); ++i) {
            const TMipmapPyramid* pyramid = list->GetItem(i);
            TContext ctx = Context(PAINT_NORMAL, 255, kOpaqueBlack);
            BltContent<TImage, CImageTile32>(ctx, *m_band, pyramid->m_x + m_xShift, pyramid->m_y + m_yOrigin,
                                             pyramid->m_image, nullptr);
        }
    }

    int32_t m_xShift = 0;
    int32_t m_yOrigin = 0;

private:
    // Thread -1 shares slot 0 with worker 0, so the two must not render the same document at the
    // same time.
    int32_t Slot() const { return m_thread < 0 ? 0 : m_thread; }

    void ClearToBandSize(TImage& image) const
    {
        image.Resize(m_band->GetWidth(), m_band->GetHeight());
        image.Fill(D::Plain(0));
    }

    TContext Context(int32_t op, int32_t opacity, uint32_t colour) const
    {
        TContext ctx;
        ctx.m_op = op;
        ctx.m_opacity = D::Opacity(opacity);
        ctx.m_color = D::Plain(colour);
        ctx.m_thread = m_thread;
        return ctx;
    }

    TContext RouteContext(const CMangaLayer& layer, int32_t route, int32_t opacity) const
    {
        int32_t op = layer.GetBlendOp();
        // A clipped layer must not extend the group's alpha, a masking layer only takes away from
        // the group, and a base is laid down plainly because its blend op waits for EndGroup.
        if (route == 1)
            op = layer.GetBlendOpKeepAlpha();
        else if (route == 2)
            op = layer.IsStencilType() ? PAINT_ERASE_OUTSIDE : PAINT_ERASE;
        else if (route == 3)
            op = PAINT_NORMAL;
        TContext ctx = Context(op, opacity, kOpaqueBlack);
        ctx.m_color = D::Colour(layer.GetColor(), m_param);
        return ctx;
    }

    void DrawOwn(TImage& dst, TContext& ctx, const TLayerDraw& d)
    {
        CMangaLayer& layer = *d.layer;
        switch (d.source) {
        case SOURCE_RGB:
            if (!(layer.IsText() && m_param.m_excludeText) && layer.GetRenderImage32(0) != nullptr)
                BltContent<TImage, CImageTile32>(ctx, dst, d.x, d.y, *layer.GetRenderImage32(0), d.masks);
            break;
        case SOURCE_RGB64:
            if (layer.GetRenderImage64(0) != nullptr)
                BltContent<TImage, CImageTile64>(ctx, dst, d.x, d.y, *layer.GetRenderImage64(0), d.masks);
            break;
        case SOURCE_GREY:
            // The grey and vector scratch images are already in band coordinates, hence position
            // 0, 0 and the band masks; images stored in the layer are placed at d.x, d.y with
            // masks offset to match.
            if (d.grey16 != nullptr)
                BltContent<TImage, CImageTile8>(ctx, dst, 0, 0, *d.grey16, d.bandMasks);
            else
                BltContent<TImage, CImageTile8>(ctx, dst, d.x, d.y, layer.m_image8, d.masks);
            break;
        case SOURCE_BIT:
            BltContent<TImage, CImageTile1>(ctx, dst, d.x, d.y, layer.m_image1, d.masks);
            break;
        case SOURCE_VECTOR:
            if (d.vectors != nullptr)
                BltContent<TImage, CImageTile32>(ctx, dst, 0, 0, *d.vectors, d.bandMasks);
            break;
        default:
            break;
        }
    }

    void DrawComposite(TImage& dst, TContext& ctx, const TLayerDraw& d)
    {
        const TImage* composite = D::Band(*d.layer, Slot());
        if (composite == nullptr)
            return;
        if (d.folderMasks == nullptr) {
            BltWhole<TImage, TImage>(ctx, dst, 0, 0, *composite);
            return;
        }
        const typename D::TTiled tiled(*composite);
        BltWhole<TImage, typename D::TTiled>(ctx, dst, 0, 0, tiled, d.folderMasks);
    }

    CMangaDoc& m_doc;
    TImage* m_band;
    const TRenderParam& m_param;
    int32_t m_thread;
    TImage* m_target;
    TImage* m_group;
    TRect m_groupRect;
};

// The walk over the stack for one band.
class CBandPass {
public:
    CBandPass(CMangaDoc& doc, CImage32* dst32, CImage64* dst64, const TRenderParam& param, int32_t band,
              int32_t xShift, int32_t thread)
        : m_doc(doc), m_param(param), m_thread(thread), m_xShift(xShift), m_t32(doc, dst32, param, thread),
          m_t64(doc, dst64, param, thread),
          m_grey16(0, 0), m_vectors(0, 0)
    {
        // When both bands are given they must have the same size, as the scratch images and the
        // origin are derived from one of them.
        m_width = dst64 != nullptr ? dst64->GetWidth() : (dst32 != nullptr ? dst32->GetWidth() : 0);
        m_height = dst64 != nullptr ? dst64->GetHeight() : (dst32 != nullptr ? dst32->GetHeight() : 0);
        // Added to a document row this gives the band row: band 3 of 128 rows has origin -384, so
        // document row 400 lands on band row 16. Since it comes from the band's height, the bands
        // of one render must share one height, the last included.
        m_yOrigin = -band * m_height;
        m_t32.m_xShift = m_t64.m_xShift = xShift;
        m_t32.m_yOrigin = m_t64.m_yOrigin = m_yOrigin;
    }

    void Run()
    {
        // The upward order is required: a folder's contents must be in its image before the folder
        // is reached, and a base must start its group before clipped layers draw into it.
        for (int32_t i = 0; i < m_doc.GetLayerCount(); ++i)
            RenderLayer(i);
        if (m_t32.IsOn())
            m_t32.DrawPyramids();
        if (m_t64.IsOn())
            m_t64.DrawPyramids();
    }

private:
    int32_t Slot() const { return m_thread < 0 ? 0 : m_thread; }

    bool IsProcessed(int32_t index) const
    {
        bool broken = false;
        bool process = m_doc.IsShownInTree(index, broken);
        // This can overrule the tree's answer. A layer rejected here never reaches the EndGroup
        // call at the end of RenderLayer, so a group ending on it would not be merged.
        m_doc.ForceClipGroupEnd(index, process);
        return process;
    }

    bool FindGroups(int32_t index, const CMangaLayer& layer)
    {
        int32_t base = -1;
        if (m_t32.IsOn())
            m_t32.FindGroup(index, base);
        if (m_t64.IsOn())
            m_t64.FindGroup(index, base);
        if (!m_t32.IsOn() && !m_t64.IsOn()) {
            TRect rect;
            m_doc.GetClipGroupImage32(index, rect, base, Slot());
        }
        // Without a base index only a layer that is itself a clip base goes on; otherwise a hidden
        // base takes its whole group with it.
        if (base == -1)
            return layer.IsClipBase();
        return m_doc.GetLayer(base)->IsVisible();
    }

    bool IsShown(int32_t index, const CMangaLayer& layer, bool visible) const
    {
        bool show = visible;
        const bool pixelsOnly = m_param.m_folderId != -1 && m_param.m_folderPixelsOnly;
        if (pixelsOnly) {
            if (!layer.IsRasterOrFolder())
                show = false;
        } else if (!m_param.m_includeDraft && m_doc.IsDraftInTree(index)) {
            show = false;
        }
        // Animation frames restrict only renders without a folder id.
        if (m_param.m_folderId == -1 && m_doc.GetAnime() != nullptr && m_doc.GetAnime()->IsEnabled() &&
            !m_doc.GetAnime()->IsInCurrentFrame(index))
            show = false;
        return show;
    }

    static int32_t Source(const CMangaLayer& layer, bool show, bool noHalftone)
    {
        if (!show)
            return SOURCE_NONE;
        // The order matters: a vector layer draws its objects even if it has an effect, and for
        // the other kinds an effect puts the rendered 32-bit image in place of the kind's own.
        if (layer.IsVector())
            return SOURCE_VECTOR;
        if (layer.HasEffect())
            return SOURCE_RGB;
        switch (layer.GetKind()) {
        case 1:
            return SOURCE_BIT;
        case 2:
            return layer.GetHalftoneType() != 0 && !noHalftone ? SOURCE_BIT : SOURCE_GREY;
        case 3:
            return SOURCE_GREY; // drawn from the high bytes
        case 4:
        case 8:
        case 9:
            return SOURCE_RGB;
        case 5:
            return SOURCE_RGB64;
        default:
            return SOURCE_NONE;
        }
    }

    // The current layer's kind of folder when the folder renders its pixels only.
    bool SkipsAncestorMasks() const
    {
        const CMangaLayer* current = m_doc.GetLayer(m_doc.GetCurrentIndex());
        if (!m_param.m_folderPixelsOnly || current == nullptr || !current->IsFolder() || !current->IsPassThrough())
            return false;
        bool pixels = false;
        bool mask = false;
        current->GetEditTargets(pixels, mask);
        return pixels && !mask;
    }

    bool SkipsOwnMask(const CMangaLayer& layer) const
    {
        const CMangaLayer* current = m_doc.GetLayer(m_doc.GetCurrentIndex());
        return m_param.m_folderPixelsOnly && current == &layer && current->IsFolder() && !current->IsPassThrough();
    }

    void AddMask(const CMangaLayer& owner, int32_t x, int32_t y)
    {
        const CLayerMask* mask = owner.GetMask();
        // The offset turns a source pixel into a mask pixel. With no shift, a layer at x 40 and a
        // mask at x 10 give 30: source column 5 is document column 45 and mask column 35.
        m_masks.push_back(TBltMask{&mask->m_image, x - mask->GetOfsX() - m_xShift, y - mask->GetOfsY() - m_yOrigin});
    }

    void BuildMasks(int32_t index, const CMangaLayer& layer, int32_t x, int32_t y)
    {
        m_masks.clear();
        if (!SkipsAncestorMasks()) {
            for (const CMangaLayer* folder : m_doc.GetPassThroughAncestors(index, m_param.m_folderId != -1)) {
                if (folder->IsMaskEnabled())
                    AddMask(*folder, x, y);
            }
        }
        if (layer.IsMaskEnabled() && !SkipsOwnMask(layer))
            AddMask(layer, x, y);
        // The same masks for images already in band coordinates.
        m_bandMasks = m_masks;
        for (TBltMask& entry : m_bandMasks) {
            entry.m_offsetX -= x;
            entry.m_offsetY -= y;
        }
    }

    void PrepareGrey16(CMangaLayer& layer, int32_t x, int32_t y)
    {
        // One scratch image serves the whole walk, so its pixels are valid only until the next
        // 16-bit layer; clearing removes what the previous one left.
        m_grey16.Resize(m_width, m_height);
        m_grey16.Clear();
        TBltContext<CImageTile8> ctx;
        ctx.m_op = PAINT_COPY;
        ctx.m_thread = m_thread;
        BltWhole<CImageTile8, CImageTile16>(ctx, m_grey16, x, y, layer.m_image16);
    }

    void PrepareVectors(CMangaLayer& layer)
    {
        m_vectors.Resize(m_width, m_height);
        m_vectors.Clear();
        TVectorRenderParam render;
        render.m_offsetX = static_cast<double>(m_xShift);
        render.m_offsetY = static_cast<double>(m_yOrigin);
        render.m_aaMode = layer.GetAa();
        render.m_noDecorations = !m_param.m_include3D;
        render.m_hideText = m_param.m_excludeText != 0;
        CVectorList& list = layer.GetVectorList();
        TVectorOutline outline;
        for (int32_t i = 0; i < list.GetObjects().GetCount(); ++i) {
            const CVectorObject* object = list.GetObjects().GetItem(i);
            if (object == nullptr || !object->IsVisible())
                continue;
            outline.Clear();
            object->BuildOutline(outline, render);
            // The layer's opacity is not passed here but applied by Draw to the finished image, so
            // overlapping objects of a half-transparent layer do not show through one another.
            object->Render(m_vectors, render, outline, 0, m_thread);
        }
    }

    void RenderLayer(int32_t index)
    {
        if (!IsProcessed(index))
            return;
        CMangaLayer& layer = *m_doc.GetLayer(index);
        bool visible = layer.IsVisible();
        int32_t opacity = layer.GetAlpha();
        // Folders pass this test wherever they are, since nested contents reach the outer image
        // only when the walk visits the folder itself.
        if (m_param.m_folderId != -1 && !layer.IsFolder() && !m_doc.IsInFolder(index, m_param.m_folderId))
            return;
        if (!FindGroups(index, layer))
            return;
        // IsShown and d.opacity use visible and opacity as they stand after this call, so it has
        // to come first.
        const int32_t target = m_doc.GetCompositeTarget(index, visible, opacity, -1);
        m_t32.SelectTarget(target);
        m_t64.SelectTarget(target);
        // A base with nothing clipped to it needs no group and takes the ordinary route.
        const bool isBase = layer.IsClipBase() && m_doc.HasClippedLayers(index);
        if (isBase) {
            m_t32.ClearGroup(layer);
            m_t64.ClearGroup(layer);
        }
        TLayerDraw d;
        d.layer = &layer;
        d.opacity = opacity;
        d.show = IsShown(index, layer, visible);
        d.route = GetCompositeRoute(layer, isBase, m_param.m_activeLayerOnly != 0);
        // A text layer adds its text's own offset. In band 2 of 128 rows, a layer at document row
        // 300 gets y 300 - 256 = 44.
        d.x = m_xShift + layer.GetOfsX() + (layer.IsText() ? layer.GetText().GetOfsX() : 0);
        d.y = m_yOrigin + layer.GetOfsY() + (layer.IsText() ? layer.GetText().GetOfsY() : 0);
        BuildMasks(index, layer, d.x, d.y);
        d.masks = m_masks.empty() ? nullptr : &m_masks;
        d.bandMasks = m_bandMasks.empty() ? nullptr : &m_bandMasks;
        d.source = Source(layer, d.show, m_param.m_noHalftone != 0);
        // Layers ruled out here are still walked: they select targets, start and end groups, and
        // as folders still draw their composite.
        d.own = (index == m_doc.GetCurrentIndex() || !m_param.m_activeLayerOnly) &&
                (!m_param.m_selectedOnly || m_doc.IsMarkedInTree(index));
        if (d.own && d.source == SOURCE_GREY && layer.IsKind16() && !layer.HasEffect()) {
            PrepareGrey16(layer, d.x, d.y);
            d.grey16 = &m_grey16;
        }
        if (d.own && d.source == SOURCE_VECTOR) {
            PrepareVectors(layer);
            d.vectors = &m_vectors;
        }
        const bool hasMaterials = layer.GetMaterials().GetCount() > 0;
        d.drawMaterials = hasMaterials && d.show && d.own;
        d.drawComposite = d.show && layer.IsFolder() && !layer.IsBandClear(Slot());
        m_folderMask.clear();
        if (d.drawComposite && !m_masks.empty() && layer.IsMaskEnabled()) {
            const CLayerMask* mask = layer.GetMask();
            // The composite is in band coordinates, so the offset leads from band pixels to mask
            // pixels: in band 2 of 128 rows a mask at y 20 gives 256 - 20 = 236, and band row 0
            // reads mask row 236.
            m_folderMask.push_back(
                TBltMask{&mask->m_image, -m_xShift - mask->GetOfsX(), -m_yOrigin - mask->GetOfsY()});
            d.folderMasks = &m_folderMask;
        }
        if (m_t32.IsOn())
            m_t32.Draw(d);
        if (m_t64.IsOn())
            m_t64.Draw(d);
        // Comes after the drawing above because the layer that ends a group must be in it before
        // the merge.
        const int32_t end = m_doc.GetClipGroupEnd(index);
        if (end != -1) {
            if (m_t32.IsOn())
                m_t32.EndGroup(*m_doc.GetLayer(end));
            if (m_t64.IsOn())
                m_t64.EndGroup(*m_doc.GetLayer(end));
        }
    }

    CMangaDoc& m_doc;
    const TRenderParam& m_param;
    int32_t m_thread;
    int32_t m_xShift;
    int32_t m_yOrigin = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    TBandTargets<CImage32> m_t32;
    TBandTargets<CImage64> m_t64;
    TBltMaskList m_masks;
    TBltMaskList m_bandMasks;
    TBltMaskList m_folderMask;
    CImageTile8 m_grey16;
    CImageTile32 m_vectors;
};

} // namespace

void CLayerCompositor::RenderBand(CImage32* dst32, CImage64* dst64, const TRenderParam* param, int32_t band,
                                  int32_t xShift, int32_t thread)
{
    // Bad arguments leave both bands untouched, background included. The thread number also picks
    // the slot, so it must stay below kBandSlots.
    if (param == nullptr || thread < -1 || thread >= CMangaLayer::kBandSlots)
        return;
    if (dst32 != nullptr)
        dst32->Fill(TPixel32{param->m_background});
    if (dst64 != nullptr)
        dst64->Fill(Widen(param->m_background));
    // Must precede the walk: folder and group images left in this slot by an earlier band would
    // otherwise pass for this band's.
    m_doc->ResetCompositeSlots(thread < 0 ? 0 : thread);
    CBandPass pass(*m_doc, dst32, dst64, *param, band, xShift, thread);
    pass.Run();
    // Conversion waits for the finished band, so layers blend in unconverted colours; the 64-bit
    // band is not converted.
    if (param->m_colorManage && dst32 != nullptr && m_doc->GetColorManager() != nullptr)
        m_doc->GetColorManager()->ConvertForDisplay(*dst32);
}

} // namespace vask
