/*
 * Paints a coverage image into the current layer or its mask, as ink, colour, bits or halftone
 * dots. The 64, 32 and 8-bit fills share one template, with a traits struct supplying the layer
 * kind, the image, the undo call and the paint context; the 1-bit, mask and halftone fills are
 * written out. Each one checks its target, works out the rectangles, pushes undo, paints, then
 * folds the painted tiles. Except for the halftone fill, which tests the selection pixel by pixel,
 * the selection is cut into the coverage itself, and that must come after the rectangles are
 * measured from it.
 */
#include "_manga/edit/coverage_fill.h"

#include "_manga/brush/blt_tiles.h"
#include "_manga/core/parallel.h"
#include "_manga/core/profiling.h"
#include "_manga/document/manga_doc.h"
#include "_manga/kernel/halftone_table.h"
#include "_manga/image/blt.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/halftone_view.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "_manga/pixel/paint_context.h"
#include "_manga/undo/manga_undo.h"

namespace vask {

namespace {

// Profile timer slots of the four phases.
enum TCoverageFillPhase {
    PHASE_UNDO = 76,
    PHASE_SELECTION = 77,
    PHASE_PAINT = 78,
    PHASE_FOLD = 79,
};

// Full coverage keeps a pixel painted on a 1-bit layer.
constexpr uint32_t kBitThreshold = 128;

// The selection of the document when its mask holds anything, else null.
CSelectMask* GetActiveSelection(CMangaDoc* doc)
{
    CSelectMask* selection = doc->GetCurrentSelectMask();
    // An empty mask counts as no selection, so the fill is then unrestricted instead of painting
    // nothing.
    return selection != nullptr && selection->GetMask().HasContent() ? selection : nullptr;
}

// The coverage reduced to the selection: max(0, coverage - (255 - selection)).
void ApplySelection(CImageTile8& coverage, CSelectMask* selection, const TRect& source)
{
    if (selection == nullptr)
        return;
    TPaintContext8 ctx(PAINT_CLEAR_OUTSIDE);
    // Both images are in document coordinates, so source serves for both. Coverage 200 under
    // selection 100 becomes 200 - 155 = 45; under selection 255 it stays 200, and under 50 it
    // drops to 0.
    Blt<CImageTile8, CImageTile8>(ctx, coverage, source.x, source.y, selection->GetMask(), source);
}

// The current layer when it has the kind, else null.
CMangaLayer* GetLayerOfKind(CMangaDoc* doc, int32_t kind)
{
    CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    return layer != nullptr && layer->GetKind() == kind ? layer : nullptr;
}

TRect NoFill(TRect& result)
{
    // The caller's rectangle is emptied too, so that it cannot keep the result of an earlier fill.
    result = TRect();
    return result;
}

// What differs between the 64, 32 and 8-bit fills.
template <class TImage>
struct TCoverageFillDepth;

// The kind number here decides which layers a depth accepts: FillCoverageDepth compares it with
// the layer's kind before it touches Image, so the bitmap member and the kind have to match.
template <>
struct TCoverageFillDepth<CImageTile64> {
    static constexpr int32_t kKind = 5;
    static CImageTile64& Image(CMangaLayer& layer) { return layer.m_image64; }
    static bool Push(CMangaUndo* undo, CMangaLayer& layer, const TRect& rect, int32_t index, const std::string& caption)
    {
        return undo->PushRect64(layer.m_image64, rect, index, caption);
    }
    static TPaintContext64 Context(const CMangaLayer& layer, TPixel32 colour)
    {
        // The raw value 0 is tested first, so alpha protection only chooses between the two normal
        // blends. A black with nonzero alpha is not 0 and paints.
        TPaintContext64 ctx(colour.m_v == 0 ? PAINT_ERASE : layer.IsProtectAlpha() ? PAINT_PROTECT_NORMAL : PAINT_NORMAL);
        ctx.m_color = ToPixel64(colour);
        return ctx;
    }
};

template <>
struct TCoverageFillDepth<CImageTile32> {
    static constexpr int32_t kKind = 4;
    static CImageTile32& Image(CMangaLayer& layer) { return layer.m_image32; }
    static bool Push(CMangaUndo* undo, CMangaLayer& layer, const TRect& rect, int32_t index, const std::string& caption)
    {
        return undo->PushRect32(layer.m_image32, rect, index, caption);
    }
    static TPaintContext32 Context(const CMangaLayer& layer, TPixel32 colour)
    {
        TPaintContext32 ctx(colour.m_v == 0 ? PAINT_ERASE : layer.IsProtectAlpha() ? PAINT_PROTECT_NORMAL : PAINT_NORMAL);
        ctx.m_color = colour;
        return ctx;
    }
};

// The ink of a colour on grey images: 255 minus its channel mean.
uint8_t GetInk(TPixel32 colour)
{
    // White gives 0 and black 255; a channel mean of 55 gives 200.
    return static_cast<uint8_t>(255 - GetChannelMean(colour));
}

template <>
struct TCoverageFillDepth<CImageTile8> {
    static constexpr int32_t kKind = 2;
    static CImageTile8& Image(CMangaLayer& layer) { return layer.m_image8; }
    static bool Push(CMangaUndo* undo, CMangaLayer& layer, const TRect& rect, int32_t index, const std::string& caption)
    {
        return undo->PushRect8(layer.m_image8, rect, index, caption);
    }
    // The layer is not asked about alpha protection, as grey pixels carry no alpha. For colour 0
    // the mean is 0 and the ink 255, the full amount, which goes with the subtracting operation.
    static TPaintContext8 Context(const CMangaLayer&, TPixel32 colour)
    {
        TPaintContext8 ctx(colour.m_v == 0 ? PAINT_PROTECT_SUB : PAINT_PROTECT_NORMAL);
        ctx.m_color = TPixel8{GetInk(colour)};
        return ctx;
    }
};

// The painted rectangle in layer coordinates: the source moved by minus the offset.
TRect GetPaintedRect(const TRect& source, int32_t ofsX, int32_t ofsY)
{
    // With a layer offset of 10, a source starting at x = 30 lands at x = 20 in the layer.
    return TRect(source, -ofsX, -ofsY);
}

// Common body of the 64, 32 and 8-bit fills. The undo rectangle is the one cut to the selection's
// tiles, while the blit walks the whole source; the part outside the selection has coverage 0 by
// then.
template <class TImage>
TRect FillCoverageDepth(TRect& result, TPixel32 colour, CImageTile8& coverage, CMangaDoc* doc, CMangaUndo* undo,
                        const std::string& caption)
{
    typedef TCoverageFillDepth<TImage> TDepth;
    CMangaLayer* layer = GetLayerOfKind(doc, TDepth::kKind);
    if (layer == nullptr)
        return NoFill(result);
    CProfileTimer& timer = GetProfileTimer();
    CSelectMask* selection = GetActiveSelection(doc);
    TRect source;
    // Measured before ApplySelection, which can turn coverage to 0 and so change the content
    // bounds.
    GetCoverageFillRects(*layer, selection, coverage, source, result);
    timer.Start(PHASE_UNDO);
    // Has to precede the blit, because the record needs the layer's pixels as they were.
    TDepth::Push(undo, *layer, result, doc->GetCurrentIndex(), caption);
    timer.Stop(PHASE_UNDO);
    timer.Start(PHASE_SELECTION);
    ApplySelection(coverage, selection, source);
    timer.Stop(PHASE_SELECTION);
    timer.Start(PHASE_PAINT);
    TImage& image = TDepth::Image(*layer);
    TBltContext<TImage> ctx = TDepth::Context(*layer, colour);
    const int32_t ofsX = layer->GetOfsX();
    const int32_t ofsY = layer->GetOfsY();
    // A tile-aligned offset puts each coverage tile onto exactly one destination tile, so workers
    // divided by destination tile do not share one. The two calls take different positions: the
    // threaded one the shift of the whole image, the plain one the destination corner of source.
    // With offset 10 and source.x = 30 these are -10 and 20.
    if (IsMultiThread() && layer->IsOfsTileAligned())
        BltTileAlignedMT<TImage, CImageTile8>(ctx, image, -ofsX, -ofsY, coverage, source);
    else
        Blt<TImage, CImageTile8>(ctx, image, source.x - ofsX, source.y - ofsY, coverage, source);
    timer.Stop(PHASE_PAINT);
    timer.Start(PHASE_FOLD);
    // Runs last, since only the finished pixels show whether a tile has become one colour.
    image.OptimizeRect(GetPaintedRect(source, ofsX, ofsY));
    timer.Stop(PHASE_FOLD);
    return result;
}

// Paint operation of a colour on a 1-bit layer: set for dark colours, clear
// for light ones.
int32_t GetBitOp(TPixel32 colour)
{
    // Luminance 127 still sets the bit, 128 clears it.
    return GetLuminance(colour) < kBitThreshold ? PAINT_OR : PAINT_PROTECT_SUB;
}

// Every pixel of the halftone bits inside source where the selection is at
// least 128, set or cleared at the pixel minus the offset.
void PaintSelectedBits(CImageTile1& image, const CImageTile1& bits, CImageTile8& selection, const TRect& source,
                       int32_t op, int32_t ofsX, int32_t ofsY)
{
    // The operation is reduced to the bit to store, as the loop writes pixels directly and uses no
    // paint context.
    const TPixel1 value{static_cast<uint8_t>(op == PAINT_OR ? 1 : 0)};
    for (int32_t y = source.y; y < source.y + source.h; ++y) {
        for (int32_t x = source.x; x < source.x + source.w; ++x) {
            // The dots and the selection are read in document coordinates; only the write is
            // shifted into the layer. A bit cannot be partly selected, so selection 127 leaves the
            // pixel alone and 128 paints it.
            if (bits.GetPixel(x, y).m_v != 0 && selection.GetPixel(x, y).m_v >= kBitThreshold)
                image.SetPixel(x - ofsX, y - ofsY, value);
        }
    }
}

} // namespace

void GetCoverageFillRects(const CMangaLayer& layer, const CSelectMask* selection, const CImageTile8& coverage,
                          TRect& source, TRect& result)
{
    source = coverage.GetContentBounds();
    const int32_t ofsX = layer.GetEditOfsX();
    const int32_t ofsY = layer.GetEditOfsY();
    result = TRect(source, -ofsX, -ofsY);
    if (selection == nullptr)
        return;
    // GetMask is reached through a non-const pointer, though only the content test and the tile
    // bounds are used here.
    CImageTile8& mask = const_cast<CSelectMask*>(selection)->GetMask();
    // A selection without content leaves the result uncut, in line with GetActiveSelection.
    if (!mask.HasContent())
        return;
    const TRect tiles(mask.GetTileBounds(), -ofsX, -ofsY);
    // Copied so that SetIntersect does not read the rectangle it is writing. Example in x: a
    // source from 100, 200 wide, with offset 20 gives 80 to 280; selection tiles from 128, 128
    // wide, give 108 to 236; the result starts at 108 and is 128 wide.
    const TRect cut = result;
    result.SetIntersect(cut, tiles);
}

TRect FillCoverage64(TRect& result, TPixel32 colour, CImageTile8& coverage, CMangaDoc* doc, CMangaUndo* undo,
                     const std::string& caption)
{
    return FillCoverageDepth<CImageTile64>(result, colour, coverage, doc, undo, caption);
}

TRect FillCoverage32(TRect& result, TPixel32 colour, CImageTile8& coverage, CMangaDoc* doc, CMangaUndo* undo,
                     const std::string& caption)
{
    return FillCoverageDepth<CImageTile32>(result, colour, coverage, doc, undo, caption);
}

TRect FillCoverage8(TRect& result, TPixel32 colour, CImageTile8& coverage, CMangaDoc* doc, CMangaUndo* undo,
                    const std::string& caption)
{
    return FillCoverageDepth<CImageTile8>(result, colour, coverage, doc, undo, caption);
}

TRect FillCoverage1(TRect& result, TPixel32 colour, CImageTile8& coverage, CMangaDoc* doc, CMangaUndo* undo,
                    const std::string& caption)
{
    CMangaLayer* layer = GetLayerOfKind(doc, 1);
    if (layer == nullptr)
        return NoFill(result);
    CSelectMask* selection = GetActiveSelection(doc);
    TRect source;
    GetCoverageFillRects(*layer, selection, coverage, source, result);
    undo->PushRect1(layer->m_image1, result, doc->GetCurrentIndex(), caption);
    ApplySelection(coverage, selection, source);
    // The raw value 0 is settled before GetBitOp, so that erasing does not depend on a luminance.
    TPaintContext1 ctx(colour.m_v == 0 ? PAINT_PROTECT_SUB : GetBitOp(colour));
    const TRect painted = GetPaintedRect(source, layer->GetOfsX(), layer->GetOfsY());
    Blt<CImageTile1, CImageTile8>(ctx, layer->m_image1, painted.x, painted.y, coverage, source);
    layer->m_image1.OptimizeRect(painted);
    return result;
}

TRect FillCoverageMask(TRect& result, TPixel32 colour, CImageTile8& coverage, CMangaDoc* doc, CMangaUndo* undo,
                       const std::string& caption)
{
    CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    CLayerMask* mask = layer != nullptr ? layer->GetMask() : nullptr;
    if (mask == nullptr)
        return NoFill(result);
    CSelectMask* selection = GetActiveSelection(doc);
    TRect source;
    GetCoverageFillRects(*layer, selection, coverage, source, result);
    // The mask image has its own undo call; the index is still that of the layer that owns the
    // mask.
    undo->PushRectLM(mask->m_image, result, doc->GetCurrentIndex(), caption);
    ApplySelection(coverage, selection, source);
    TPaintContext16 ctx(colour.m_v == 0 ? PAINT_PROTECT_SUB : PAINT_PROTECT_NORMAL);
    ctx.m_color = ToPixel16(TPixel8{GetInk(colour)});
    // A mask has an offset of its own, so the painted rectangle is built from that and not from
    // the layer's.
    const TRect painted = GetPaintedRect(source, mask->GetOfsX(), mask->GetOfsY());
    Blt<CImageTile16, CImageTile8>(ctx, mask->m_image, painted.x, painted.y, coverage, source);
    mask->m_image.OptimizeRect(painted);
    CImageTile16& working = *doc->GetWorkingCopy16();
    // Comes after the fold, so the working copy receives the tiles in their final state. With no
    // coverage there is nothing to hand over.
    if (!source.IsEmpty())
        working.CopyTilesInRect(mask->m_image, &painted);
    return result;
}

TRect FillCoverage1Halftone(TRect& result, TPixel32 colour, CImageTile8& coverage, int32_t lines, int32_t dpi,
                            CMangaDoc* doc, CMangaUndo* undo, const std::string& caption)
{
    CMangaLayer* layer = GetLayerOfKind(doc, 1);
    // The screen values are tested before the table is built and before undo, so a refused call
    // leaves no record.
    if (layer == nullptr || lines < 1 || dpi < 1)
        return NoFill(result);
    const int32_t ofsX = layer->GetOfsX();
    const int32_t ofsY = layer->GetOfsY();
    // Tile bounds instead of content bounds, so the rectangles are worked out here and not by
    // GetCoverageFillRects; they may reach beyond the covered pixels.
    const TRect source = coverage.GetTileBounds();
    CImageTile1 bits(coverage.m_width, coverage.m_height);
    CHalftoneTable table;
    table.Build(1, lines, dpi);
    // Rendered into a scratch image of the coverage's size, in document coordinates. The layer
    // offset goes in only to place the dot pattern, which is why the result still has to be
    // shifted when painted.
    RenderHalftoneTiles(table, bits, coverage, 0, 0, coverage.m_width, coverage.m_height, ofsX, ofsY);
    CSelectMask* selection = GetActiveSelection(doc);
    result = GetPaintedRect(source, ofsX, ofsY);
    if (selection != nullptr) {
        const TRect cut = result;
        result.SetIntersect(cut, GetPaintedRect(selection->GetMask().GetTileBounds(), ofsX, ofsY));
    }
    undo->PushRect1(layer->m_image1, result, doc->GetCurrentIndex(), caption);
    const int32_t op = GetBitOp(colour);
    const TRect painted = GetPaintedRect(source, ofsX, ofsY);
    // A blit takes one source image, while here both the dot and the selection must agree, hence
    // the loop over single pixels. Without a selection the dots alone decide and one blit does it.
    if (selection != nullptr) {
        PaintSelectedBits(layer->m_image1, bits, selection->GetMask(), source, op, ofsX, ofsY);
    } else {
        TPaintContext1 ctx(op);
        layer->m_image1.Blt(ctx, painted.x, painted.y, bits, source.x, source.y, source.w, source.h);
    }
    layer->m_image1.OptimizeRect(painted);
    return result;
}

} // namespace vask
