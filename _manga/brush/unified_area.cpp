// Area application of the unified brush: each enabled block's coverage or
// colour image is composited into the layer, straight for a single block
// above the layer, else through the composition image of the layer's depth;
// a "layer" brush instead copies its mixed canvas image back into the layer.
// Like every area application it rebuilds the rectangle from the working
// copy and the whole stroke's work images on every call.
#include "_manga/brush/brush_engine.h"

#include "_manga/brush/blt_tiles.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/brush/stroke_color.h"
#include "_manga/core/maths.h"
#include "_manga/image/blt.h"
#include "_manga/image/image_tile_format.h"
#include "_manga/pixel/blend.h"

#include <type_traits>

namespace vask {

namespace {

enum TUnifiedPath : int32_t {
    kPathCoverage = 0,
    kPathColour = 1,
    kPathLayer = 2,
};

// What one application decides before it touches pixels.
struct TUnifiedArea {
    uint32_t m_alpha8 = 0;
    uint32_t m_alpha16 = 0;
    int32_t m_blendOp = PAINT_NORMAL;
    bool m_erasing = false;
    bool m_through = false;
    bool m_below = false;
    bool m_restore = false;
    int32_t m_enabled = 0;
    int32_t m_path = kPathCoverage;
    bool m_direct = false;
    // Document coordinates.
    TRect m_docRect;
};

// The per-depth constants of the steps: the paint, erase and stencil
// operations, 16-bit opacities, and whether the layer holds colours.
template <int32_t TPaint, int32_t TErase, int32_t TStencil, bool TWide, bool TColour>
struct TDepthOps {
    static constexpr int32_t kPaintOp = TPaint;
    static constexpr int32_t kEraseOp = TErase;
    static constexpr int32_t kStencilOp = TStencil;
    static constexpr bool kWide = TWide;
    static constexpr bool kColour = TColour;
};

template <class TTile>
struct TUnifiedDepth;
template <>
struct TUnifiedDepth<CImageTile1> : TDepthOps<PAINT_OR, PAINT_PROTECT_SUB, PAINT_CLEAR_OUTSIDE, false, false> {};
template <>
struct TUnifiedDepth<CImageTile8>
    : TDepthOps<PAINT_PROTECT_NORMAL, PAINT_PROTECT_SUB, PAINT_CLEAR_OUTSIDE, false, false> {};
template <>
struct TUnifiedDepth<CImageTile16>
    : TDepthOps<PAINT_PROTECT_NORMAL, PAINT_PROTECT_SUB, PAINT_CLEAR_OUTSIDE, true, false> {};
template <>
struct TUnifiedDepth<CImageTile32>
    : TDepthOps<PAINT_NORMAL, PAINT_ERASE_SCALE, PAINT_ERASE_OUTSIDE_SCALE, false, true> {};
template <>
struct TUnifiedDepth<CImageTile64>
    : TDepthOps<PAINT_NORMAL, PAINT_ERASE_SCALE, PAINT_ERASE_OUTSIDE_SCALE, true, true> {};

// The coverage colour of a block for each depth: the stroke colour record's
// fore or back colour, or the block's own colour for "spec" (full ink on
// grey layers; the fore bit on 1-bit layers).
TPixel1 BlockColour(const TUnifiedTip& block, const TStrokeColor& color, TPixel1)
{
    return TPixel1{block.IsStrokeColorBg() ? color.GetBack1() : color.GetFore1()};
}
TPixel8 BlockColour(const TUnifiedTip& block, const TStrokeColor& color, TPixel8)
{
    if (block.IsStrokeColorSpec())
        return TPixel8{255};
    return TPixel8{block.IsStrokeColorBg() ? color.GetBack8() : color.GetFore8()};
}
TPixel16 BlockColour(const TUnifiedTip& block, const TStrokeColor& color, TPixel16)
{
    if (block.IsStrokeColorSpec())
        return TPixel16{65535};
    return TPixel16{block.IsStrokeColorBg() ? color.GetBack16() : color.GetFore16()};
}
TPixel32 BlockColour(const TUnifiedTip& block, const TStrokeColor& color, TPixel32)
{
    if (block.IsStrokeColorSpec())
        return TPixel32{block.m_strokeColorSpec};
    return TPixel32{block.IsStrokeColorBg() ? color.m_back : color.m_fore};
}
TPixel64 BlockColour(const TUnifiedTip& block, const TStrokeColor& color, TPixel64)
{
    if (block.IsStrokeColorSpec())
        return ToPixel64(TPixel32{block.m_strokeColorSpec});
    return block.IsStrokeColorBg() ? color.GetBack64() : color.GetFore64();
}

TUnifiedArea DecideUnifiedArea(const CBrushInfo& brush, const CBrushEngine& engine, const TRect& rect, int32_t kind)
{
    const TUnifiedBrush& unified = brush.m_unified;
    TUnifiedArea area;
    area.m_alpha8 = static_cast<uint32_t>(TruncToInt32(brush.m_alpha * 255.0));
    area.m_alpha16 = static_cast<uint32_t>(TruncToInt32(brush.m_alpha * 65535.0));
    area.m_blendOp = GetPaintOpForBlendMode(brush.m_blend, engine.IsProtectAlpha() ? 1 : 0);
    area.m_erasing = engine.IsEraseMode() || unified.GetEraser();
    area.m_through = area.m_erasing && unified.GetEraseThrough() && engine.GetTarget().m_doc != nullptr;
    area.m_below = unified.IsOrderBelow() && !unified.GetEraser();
    area.m_restore = unified.IsOrderAbove() || unified.GetEraser();
    area.m_enabled = unified.CountEnabledBlocks();
    if (kind == kTarget1 || kind == kTarget16 || area.m_erasing || unified.IsDestMono())
        area.m_path = kPathCoverage;
    else
        area.m_path = unified.IsDestColor() ? kPathColour : kPathLayer;
    area.m_direct = area.m_enabled == 1 && !area.m_below;
    area.m_docRect = TRect(rect, engine.GetAreaOriginX(), engine.GetAreaOriginY());
    return area;
}

// The tiled compositing of a work image into dst, over the worker threads
// unless asked otherwise or textured (the texture follows the span position,
// which the parallel form does not hand on); pairs it does not exist for draw
// nothing (no path asks for them).
template <class TDst, class TSrc>
void CompositeTiles(const TBltContext<TDst>& ctx, TDst& dst, int32_t dx, int32_t dy, const TSrc& src,
                    const TRect& srcRect, bool parallel)
{
    if constexpr (TIsBltTilesPair<TDst, TSrc>::value) {
        if (parallel && ctx.m_texture == nullptr) {
            BltTileAlignedMT(ctx, dst, dx, dy, src, srcRect);
        } else {
            TBltContext<TDst> serial = ctx;
            BltTiles(serial, dst, dx, dy, src, srcRect);
        }
    }
}

// The composition image at the document rectangle onto the layer at rect
// (1-bit layers through the general blit).
template <class TTile>
void CompositeComposition(TTile& layer, const TTile& composition, const TRect& rect, const TRect& docRect,
                          int32_t op, uint32_t opacity)
{
    TBltContext<TTile> ctx = MakeTileContext<TBltContext<TTile>>(op, opacity, typename TTile::TPixel());
    if constexpr (std::is_same<TTile, CImageTile1>::value)
        Blt(ctx, layer, rect.x, rect.y, composition, docRect);
    else
        CompositeTiles(ctx, layer, rect.x - docRect.x, rect.y - docRect.y, composition, docRect, true);
}

// The working copy's rectangle over the layer's, so that the stroke shows
// only where the layer was not opaque.
template <class TTile>
void PaintCopyOver(TTile& layer, const TTile* copy, const TRect& rect)
{
    if (copy == nullptr)
        return;
    typedef TUnifiedDepth<TTile> TDepth;
    const uint32_t full = TDepth::kWide ? 65535u : 255u;
    TBltContext<TTile> ctx = MakeTileContext<TBltContext<TTile>>(TDepth::kPaintOp, full, typename TTile::TPixel());
    if constexpr (std::is_same<TTile, CImageTile1>::value)
        Blt(ctx, layer, rect.x, rect.y, *copy, rect);
    else
        BltTiles(ctx, layer, 0, 0, *copy, rect);
}

// The blocks of the coverage and colour paths on a layer of one depth.
template <class TTile>
class CUnifiedBlocks {
public:
    typedef TUnifiedDepth<TTile> TDepth;
    typedef typename TTile::TPixel TPixel;

    CUnifiedBlocks(CBrushEngine& engine, CBrushInfo& brush, const TStrokeColor& color, const TUnifiedArea& area,
                   CStrokeBuffer& buffer)
        : m_engine(engine), m_brush(brush), m_color(color), m_area(area), m_buffer(buffer)
    {
    }

    void Apply(TTile& layer, const TTile* copy, TTile& composition, const TRect& rect)
    {
        const TRect& docRect = m_area.m_docRect;
        TTile& dst = m_area.m_direct ? layer : composition;
        const int32_t dx = m_area.m_direct ? -m_engine.GetAreaOriginX() : 0;
        const int32_t dy = m_area.m_direct ? -m_engine.GetAreaOriginY() : 0;
        if (!m_area.m_direct)
            composition.ClearRect(docRect);
        uint32_t opacity = TDepth::kWide ? 65535u : 255u;
        if (m_area.m_restore) {
            if (copy != nullptr)
                layer.CopyRectByTiles(*copy, rect);
            if (m_area.m_direct)
                opacity = TDepth::kWide ? m_area.m_alpha16 : m_area.m_alpha8;
        }
        if (m_area.m_below)
            layer.ClearRect(rect);
        const bool singleThrough = m_area.m_through && m_area.m_enabled == 1;
        bool first = true;
        for (int32_t i = 0; i < CStrokeBuffer::kBlockCount; ++i) {
            const TUnifiedTip& block = m_brush.m_unified.m_blocks[i];
            if (!block.IsEnabled())
                continue;
            if (singleThrough)
                m_engine.ApplyEraseThrough(&m_brush, docRect, m_buffer.m_coverage16[i]);
            else
                CompositeBlock(i, first, opacity, dst, dx, dy);
            first = false;
        }
        const uint32_t alpha = TDepth::kWide ? m_area.m_alpha16 : m_area.m_alpha8;
        const uint32_t compositionOpacity = std::is_same<TTile, CImageTile1>::value ? 255u : alpha;
        const int32_t layerOp = TDepth::kColour ? m_area.m_blendOp : TDepth::kPaintOp;
        if (!m_area.m_direct && m_area.m_restore && !m_area.m_through) {
            const int32_t op = m_area.m_erasing ? TDepth::kEraseOp : layerOp;
            CompositeComposition(layer, composition, rect, docRect, op, compositionOpacity);
        }
        if (m_area.m_below && !m_area.m_through) {
            if (!m_area.m_direct)
                CompositeComposition(layer, composition, rect, docRect, layerOp, compositionOpacity);
            PaintCopyOver(layer, copy, rect);
        }
    }

private:
    int32_t BlockOp(const TUnifiedTip& block, bool first) const
    {
        int32_t op = TDepth::kPaintOp;
        if (TDepth::kColour) {
            const bool clip = !first && block.IsMergeClipping();
            op = m_area.m_direct ? m_area.m_blendOp : GetPaintOpForBlendMode(BLEND_NORMAL, clip ? 1 : 0);
        }
        if (!first && block.IsMergeMask())
            op = TDepth::kEraseOp;
        else if (!first && block.IsMergeStencil())
            op = TDepth::kStencilOp;
        if (m_area.m_direct && m_area.m_erasing)
            op = TDepth::kEraseOp;
        return op;
    }

    void SetTexture(TBltContext<TTile>& ctx, const TUnifiedTip& block, int32_t i) const
    {
        ctx.m_texture = block.GetAreaTexture();
        ctx.m_textureMode = block.GetTextureOp();
        ctx.m_textureStrength = block.GetTextureStrength8();
        ctx.m_textureX = m_engine.GetTexOffsetX(i);
        ctx.m_textureY = m_engine.GetTexOffsetY(i);
    }

    void CompositeBlock(int32_t i, bool first, uint32_t opacity, TTile& dst, int32_t dx, int32_t dy)
    {
        const TUnifiedTip& block = m_brush.m_unified.m_blocks[i];
        TBltContext<TTile> ctx = MakeTileContext<TBltContext<TTile>>(BlockOp(block, first), opacity, TPixel());
        SetTexture(ctx, block, i);
        if (m_area.m_path == kPathCoverage) {
            ctx.m_color = BlockColour(block, m_color, TPixel());
            CompositeTiles(ctx, dst, dx, dy, m_buffer.m_coverage16[i], m_area.m_docRect, true);
        } else {
            CompositeTiles(ctx, dst, dx, dy, m_buffer.m_color64[i], m_area.m_docRect, true);
        }
    }

    CBrushEngine& m_engine;
    CBrushInfo& m_brush;
    const TStrokeColor& m_color;
    const TUnifiedArea& m_area;
    CStrokeBuffer& m_buffer;
};

template <class TTile>
void ApplyUnifiedBlocks(CBrushEngine& engine, CBrushInfo& brush, const TStrokeColor& color, const TUnifiedArea& area,
                        CStrokeBuffer& buffer, TTile* layer, const TTile* copy, TTile& composition,
                        const TRect& rect)
{
    if (layer != nullptr)
        CUnifiedBlocks<TTile>(engine, brush, color, area, buffer).Apply(*layer, copy, composition, rect);
}

// The "layer" destination: block 0's colour image holds the layer's
// stroke-start pixels with the stroke mixed in; it replaces the rectangle
// outright, or at the brush's alpha over the working copy.
template <class TTile>
void ApplyMixedCanvas(const CBrushInfo& brush, const TUnifiedArea& area, CStrokeBuffer& buffer, TTile* layer,
                      const TTile* copy, const TRect& rect)
{
    if (layer == nullptr)
        return;
    const TRect& docRect = area.m_docRect;
    const TUnifiedTip& block = brush.m_unified.m_blocks[0];
    if (block.IsMixSmudge() || block.IsMixBlur() || brush.m_alpha == 1.0 || copy == nullptr) {
        CopyRectAt(*layer, rect.x, rect.y, buffer.m_color64[0], docRect, nullptr);
        return;
    }
    CImageTile64& scratch = buffer.m_color64[1];
    CopyRectAt(scratch, docRect.x, docRect.y, *copy, rect, nullptr);
    TPaintContext64 ctx = MakeTileContext<TPaintContext64>(PAINT_NORMAL_SKIP_EQUAL, area.m_alpha16, TPixel64());
    Blt(ctx, scratch, docRect.x, docRect.y, buffer.m_color64[0], docRect);
    CopyRectAt(*layer, rect.x, rect.y, scratch, docRect, nullptr);
}

} // namespace

void CBrushEngine::ApplyUnifiedArea(CBrushInfo* brush, TStrokeColor* color, const TRect& rect, int32_t kind)
{
    CStrokeBuffer* buffer = m_target.m_buffer;
    if (buffer == nullptr || brush == nullptr || color == nullptr)
        return;
    const TUnifiedArea area = DecideUnifiedArea(*brush, *this, rect, kind);
    if (area.m_path == kPathLayer) {
        BackupLayerTip(area.m_docRect, 0, kind);
        if (kind == kTarget64)
            ApplyMixedCanvas(*brush, area, *buffer, m_target.m_layer64, m_target.m_copy64, rect);
        else if (kind == kTarget32)
            ApplyMixedCanvas(*brush, area, *buffer, m_target.m_layer32, m_target.m_copy32, rect);
        else
            ApplyMixedCanvas(*brush, area, *buffer, m_target.m_layer8, m_target.m_copy8, rect);
        return;
    }
    switch (kind) {
    case kTarget64:
        ApplyUnifiedBlocks(*this, *brush, *color, area, *buffer, m_target.m_layer64, m_target.m_copy64,
                           buffer->m_unified64, rect);
        break;
    case kTarget32:
        ApplyUnifiedBlocks(*this, *brush, *color, area, *buffer, m_target.m_layer32, m_target.m_copy32,
                           buffer->m_unified32, rect);
        break;
    case kTarget16:
        ApplyUnifiedBlocks(*this, *brush, *color, area, *buffer, m_target.m_layer16, m_target.m_copy16,
                           buffer->m_unified16, rect);
        break;
    case kTarget8:
        ApplyUnifiedBlocks(*this, *brush, *color, area, *buffer, m_target.m_layer8, m_target.m_copy8,
                           buffer->m_unified8, rect);
        break;
    case kTarget1:
        ApplyUnifiedBlocks(*this, *brush, *color, area, *buffer, m_target.m_layer1, m_target.m_copy1,
                           buffer->m_unified1, rect);
        break;
    default:
        break;
    }
}

} // namespace vask
