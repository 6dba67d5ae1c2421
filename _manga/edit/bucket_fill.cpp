/*
 * Fills the area around a pressed point, and builds the wall masks that the bucket and the wand
 * use for closing gaps. A press picks its source, the current layer's own pixels or the composite,
 * and finds a region there, either by a direct seed fill or, when a gap width is set, by marking
 * dissimilar pixels as walls and filling between them. The region is then grown or shrunk,
 * optionally anti-aliased and painted into the edit target as an undo step. Last it joins an
 * accumulation mask owned by the caller, which later presses consult to leave covered pixels
 * alone.
 */
#include "_manga/edit/bucket_fill.h"

#include "_manga/brush/brush_env.h"
#include "_manga/core/profiling.h"
#include "_manga/document/layer_compositor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/gap_closing.h"
#include "_manga/edit/layer_refresh.h"
#include "_manga/edit/mask_antialias.h"
#include "_manga/edit/mask_passes.h"
#include "_manga/edit/reference_layers_scope.h"
#include "_manga/edit/seed_fill.h"
#include "_manga/edit/coverage_fill.h"
#include "_manga/kernel/dilate.h"
#include "_manga/image/image_tile.h"
#include "_manga/image/image_tile_format.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/material_list.h"
#include "_manga/layer/select_mask.h"
#include "_manga/layer/wait_scope.h"
#include "_manga/tool/manga_edit.h"

#include <cstdlib>

namespace vask {

namespace {

// Values of the environment's m_bucketReference. BUCKET_CANVAS is not tested by name: whatever is
// not BUCKET_CURRENT_LAYER takes the composite path, and BUCKET_REFERENCE_LAYERS additionally
// turns on the reference scope there.
enum TBucketReference : int32_t { BUCKET_CANVAS = 0, BUCKET_CURRENT_LAYER = 1, BUCKET_REFERENCE_LAYERS = 2 };

const uint8_t kWall = 255;
const uint8_t kFilled = 255;
// Profiling slots of the fill's steps.
const int kProbeSlot = 44;
const int kWallSlot = 45;
const int kExpandSlot = 46;
const int kFillSlot = 50;
const int kPaintSlot = 52;
// The probe's limit on the area of its spans' bounding box.
const int32_t kProbeArea = 2048 * 2048;

// One-bit pixels are either equal or not, so the tolerance is ignored.
bool IsSimilar(TPixel1 v, TPixel1 seed, int32_t)
{
    return v.m_v == seed.m_v;
}
bool IsSimilar(TPixel8 v, TPixel8 seed, int32_t tolerance)
{
    // The limit is inclusive: with seed 100 and tolerance 10, the values 90 to 110 are similar and
    // 111 is a wall.
    return std::abs(v.m_v - seed.m_v) <= tolerance;
}
bool IsSimilar(TPixel16 v, TPixel16 seed, int32_t tolerance)
{
    // The tolerance is given in 8-bit steps and scaled to 16 bits: 2 allows a difference of up to
    // 512.
    return std::abs(v.m_v - seed.m_v) <= 256 * tolerance;
}
bool IsSimilar(TPixel32 v, TPixel32 seed, int32_t tolerance)
{
    return IsBeyondTolerance32(v.m_v, seed.m_v, tolerance) == 0;
}
bool IsSimilar(TPixel64 v, TPixel64 seed, int32_t tolerance)
{
    return !IsBeyondTolerance64(PixelBits64(v), PixelBits64(seed), tolerance);
}

template <class TTile>
typename TTile::TPixel GetSeed(const TTile& ref, int32_t x, int32_t y)
{
    // A press outside the image has no pixel to read, so the zero pixel stands in as the seed and
    // the walls are whatever differs from it.
    if (x < 0 || y < 0 || x >= ref.m_width || y >= ref.m_height)
        return typename TTile::TPixel{0};
    return ref.GetPixel(x, y);
}

// Marks every pixel that is not similar to the seed. Similar pixels are never written, so the wall
// mask has to arrive empty; old marks would stay as walls.
template <class TTile>
void BuildWalls(const TTile& ref, CImageTile8& wall, int32_t x, int32_t y, int32_t tolerance)
{
    const typename TTile::TPixel seed = GetSeed(ref, x, y);
    for (int32_t row = 0; row < wall.m_tilesY; ++row) {
        for (int32_t col = 0; col < wall.m_tilesX; ++col) {
            // The loop runs over the wall's tiles, which may outnumber those of the reference. The
            // index n is valid only inside the reference's grid, and a tile beyond it is judged by
            // the default pixel.
            const bool inGrid = col < ref.m_tilesX && row < ref.m_tilesY;
            const int32_t n = row * ref.m_tilesX + col;
            const typename TTile::TImageType* tile = inGrid ? ref.m_tiles[n] : nullptr;
            // A tile without an image has one value throughout, so a single comparison decides all
            // 128 x 128 pixels: the whole tile becomes wall or stays open.
            if (tile == nullptr) {
                if (!IsSimilar(inGrid ? ref.m_uniform[n] : ref.m_default, seed, tolerance))
                    wall.FillTile(col, row, TPixel8{kWall});
                continue;
            }
            CImage8* out = nullptr;
            for (int32_t ty = 0; ty < 128; ++ty) {
                for (int32_t tx = 0; tx < 128; ++tx) {
                    if (IsSimilar(tile->GetPixel(tx, ty), seed, tolerance))
                        continue;
                    // The wall tile is requested at the first dissimilar pixel, so a tile that
                    // matches the seed completely is never requested for writing.
                    if (out == nullptr)
                        out = wall.GetTileForWrite(col, row);
                    if (out != nullptr)
                        out->SetPixel(tx, ty, TPixel8{kWall});
                }
            }
        }
    }
}

// Being no template, this overload is preferred for 1-bit images, which lets BuildWallsPlaced call
// BuildWalls alike for all depths. The tolerance is dropped on the way.
void BuildWalls(const CImageTile1& ref, CImageTile8& wall, int32_t x, int32_t y, int32_t)
{
    BuildFillWalls1(ref, wall, x, y);
}

// The image at (ox, oy) of a document-sized copy.
template <class TTile>
void BuildWallsPlaced(const TTile& image, int32_t ox, int32_t oy, CImageTile8& wall, int32_t x, int32_t y,
                      int32_t tolerance)
{
    // An image that already matches the wall in place and size is read directly, which saves a
    // copy.
    if (ox == 0 && oy == 0 && image.m_width == wall.m_width && image.m_height == wall.m_height) {
        BuildWalls(image, wall, x, y, tolerance);
        return;
    }
    // Otherwise the image is copied to its place in an image of the wall's size, so that the seed
    // position, the pixels and the wall share one coordinate system.
    TTile placed(wall.m_width, wall.m_height);
    placed.CopyAt(ox, oy, image);
    BuildWalls(placed, wall, x, y, tolerance);
}

// The 32-bit image as it shows, with the materials drawn over it at (dx, dy)
// of their cache; the image itself when the layer has none.
const CImageTile32& GetShownImage32(CMangaLayer& layer, CImageTile32& shown, int32_t dx, int32_t dy)
{
    if (!layer.GetMaterials().HasItems())
        return layer.m_image32;
    // The composition goes into the caller's image and the layer itself is not touched. The
    // returned reference may point to that image, so it has to outlive the use of the result.
    shown.Copy(layer.m_image32);
    shown.BltAll(TPaintContext32(PAINT_NORMAL), dx, dy, layer.GetMaterials().GetRenderedCache());
    return shown;
}

// Walls of the edit target; doc places the image at its offset in a
// document-sized mask.
bool BuildTargetWalls(CMangaLayer& layer, CImageTile8& wall, int32_t x, int32_t y, int32_t tolerance, bool doc)
{
    const int32_t ox = doc ? layer.GetEditOfsX() : 0;
    const int32_t oy = doc ? layer.GetEditOfsY() : 0;
    // Asked before the kind, because a raster layer whose mask is being edited still has its kind
    // and would otherwise be read by its own pixels.
    if (layer.IsEditingMask()) {
        BuildWallsPlaced(layer.GetMask()->m_image, ox, oy, wall, x, y, tolerance);
        return true;
    }
    if (layer.IsKind64())
        BuildWallsPlaced(layer.m_image64, ox, oy, wall, x, y, tolerance);
    else if (layer.IsKind32()) {
        CImageTile32 shown(0, 0);
        BuildWallsPlaced(GetShownImage32(layer, shown, -layer.GetOfsX(), -layer.GetOfsY()), ox, oy, wall, x, y,
                         tolerance);
    } else if (layer.IsKind8())
        BuildWallsPlaced(layer.m_image8, ox, oy, wall, x, y, tolerance);
    else if (layer.IsKind1())
        BuildWallsPlaced(layer.m_image1, ox, oy, wall, x, y, tolerance);
    else
        return false;
    return true;
}

// The render parameters of the composite walls: the composite the seed
// fills read (transparent background, grey layers by their pixels, the
// show-active-layer-only option), with the tolerance.
TRenderParam GetWallRenderParam(const CMangaDoc& doc, int32_t tolerance)
{
    TRenderParam param;
    param.m_background = 0;
    param.m_noHalftone = 1;
    param.m_activeLayerOnly = doc.IsShowActiveLayerOnly() ? 1 : 0;
    param.m_tolerance = tolerance;
    return param;
}

// The clip of a press: the bounds of the selection's non-zero pixels; false
// when the point is not selected.
bool GetSelectionClip(CMangaDoc* doc, int32_t x, int32_t y, TRect& clip, bool& clipped)
{
    clipped = false;
    CSelectMask* selection = doc->GetCurrentSelectMask();
    // A selection without content counts as no selection: the press is allowed and stays
    // unclipped.
    if (selection == nullptr || !selection->GetMask().HasContent())
        return true;
    if (selection->GetMask().GetPixel(x, y).m_v == 0)
        return false;
    // Only the bounding box is passed on. Unselected pixels inside it, such as the corners around
    // a round selection, are not held back by this clip.
    clip = selection->GetMask().GetContentBounds();
    clipped = true;
    return true;
}

// The EndWait of a press on every way out.
class CBucketWaitScope {
public:
    // Pairs one BeginWait with one EndWait. Copying is disabled because a copy would end the wait
    // a second time. The layer has to live as long as the scope.
    explicit CBucketWaitScope(CMangaLayer* layer) : m_layer(layer) { BeginWait(1); }
    ~CBucketWaitScope() { EndWait(m_layer); }
    CBucketWaitScope(const CBucketWaitScope&) = delete;
    CBucketWaitScope& operator=(const CBucketWaitScope&) = delete;

private:
    CMangaLayer* m_layer;
};

void FillOnComposite(CMangaEdit* edit, CMangaDoc* doc, int32_t x, int32_t y, uint32_t colour, CMangaLayer* layer,
                     const TRect* clip, CImageTile8& accumulation)
{
    const CBrushEnv* env = edit->GetEnv();
    // Declared before the gap branch so that it stays in force for both ways of finding the
    // region, and ends when the function returns.
    CReferenceLayersScope references(doc, env->m_bucketReference == BUCKET_REFERENCE_LAYERS);
    if (env->m_bucketGap > 0) {
        BucketFillCompositeGap(edit, x, y, colour, layer, clip, accumulation);
        return;
    }
    CImageTile8 region(doc->GetWidth(), doc->GetHeight());
    GetProfileTimer().Start(kFillSlot);
    const bool done =
        SeedFillComposite(*doc, region, x, y, kFilled, env->m_bucketThre, false, clip, nullptr) != 0;
    doc->ClearCompositeCache();
    GetProfileTimer().Stop(kFillSlot);
    if (done)
        ApplyBucketFill(edit, region, colour, layer);
    // Comes after ApplyBucketFill, which changes the region in place: the accumulation thus
    // receives the area as grown, shrunk and anti-aliased, not the raw fill.
    Accumulate(region, accumulation);
}

template <class TTile>
bool SeedFillPlaced(const TTile& image, int32_t ox, int32_t oy, CImageTile8& region, int32_t x, int32_t y,
                    int32_t tolerance, const TRect* clip)
{
    // Required by SeedFillMask but not used further; the callers need only the success flag and
    // the region.
    TFillResult result;
    if (ox == 0 && oy == 0 && image.m_width == region.m_width && image.m_height == region.m_height)
        return SeedFillMask(image, region, x, y, kFilled, tolerance, clip, result);
    TTile placed(region.m_width, region.m_height);
    placed.CopyAt(ox, oy, image);
    return SeedFillMask(placed, region, x, y, kFilled, tolerance, clip, result);
}

// The gap-0 region of the active layer's edit target, in document coordinates.
bool SeedFillLayer(CMangaLayer& layer, CImageTile8& region, int32_t x, int32_t y, int32_t tolerance,
                   const TRect* clip)
{
    const int32_t ox = layer.GetEditOfsX();
    const int32_t oy = layer.GetEditOfsY();
    if (layer.IsEditingMask())
        return SeedFillPlaced(layer.GetMask()->m_image, ox, oy, region, x, y, tolerance, clip);
    if (layer.IsKind64())
        return SeedFillPlaced(layer.m_image64, ox, oy, region, x, y, tolerance, clip);
    if (layer.IsKind32()) {
        // Lives in this block because GetShownImage32 may return a reference to it, which the seed
        // fill reads before the block ends.
        CImageTile32 shown(0, 0);
        return SeedFillPlaced(GetShownImage32(layer, shown, -ox, -oy), ox, oy, region, x, y, tolerance, clip);
    }
    if (layer.IsKind8())
        return SeedFillPlaced(layer.m_image8, ox, oy, region, x, y, tolerance, clip);
    if (layer.IsKind1())
        return SeedFillPlaced(layer.m_image1, ox, oy, region, x, y, tolerance, clip);
    return false;
}

void FillOnLayer(CMangaEdit* edit, CMangaDoc* doc, int32_t x, int32_t y, uint32_t colour, CMangaLayer* layer,
                 const TRect* clip, CImageTile8& accumulation)
{
    const CBrushEnv* env = edit->GetEnv();
    if (env->m_bucketGap > 0) {
        BucketFillLayerGap(edit, x, y, colour, layer, clip, accumulation);
        return;
    }
    CImageTile8 region(doc->GetWidth(), doc->GetHeight());
    GetProfileTimer().Start(kFillSlot);
    const bool filled = SeedFillLayer(*layer, region, x, y, env->m_bucketThre, clip);
    GetProfileTimer().Stop(kFillSlot);
    // False for a layer kind without pixels to fill, or when the seed fill fails; neither the
    // layer nor the accumulation is changed then.
    if (!filled)
        return;
    ApplyBucketFill(edit, region, colour, layer);
    Accumulate(region, accumulation);
}

} // namespace

void Accumulate(const CImageTile8& region, CImageTile8& accumulation)
{
    // Limits the merge to the region's tile bounds, so a small fill in a large document does not
    // cost a pass over all of it. An empty region ends here.
    const TRect bounds = region.GetTileBounds();
    if (bounds.w <= 0 || bounds.h <= 0)
        return;
    // United, not overwritten, so what earlier fills covered remains covered.
    TPaintContext8 unite(PAINT_OR);
    accumulation.Blt(unite, bounds.x, bounds.y, region, bounds.x, bounds.y, bounds.w, bounds.h);
}

void BuildFillWalls64(const CImageTile64& ref, CImageTile8& wall, int32_t x, int32_t y, int32_t tolerance)
{
    BuildWalls(ref, wall, x, y, tolerance);
}

void BuildFillWalls32(const CImageTile32& ref, CImageTile8& wall, int32_t x, int32_t y, int32_t tolerance)
{
    BuildWalls(ref, wall, x, y, tolerance);
}

void BuildFillWalls16(const CImageTile16& ref, CImageTile8& wall, int32_t x, int32_t y, int32_t tolerance)
{
    BuildWalls(ref, wall, x, y, tolerance);
}

void BuildFillWalls8(const CImageTile8& ref, CImageTile8& wall, int32_t x, int32_t y, int32_t tolerance)
{
    BuildWalls(ref, wall, x, y, tolerance);
}

void BuildFillWalls1(const CImageTile1& ref, CImageTile8& wall, int32_t x, int32_t y)
{
    // The explicit template argument is essential: a plain call would choose the CImageTile1
    // overload, which calls this function again, without end.
    BuildWalls<CImageTile1>(ref, wall, x, y, 0);
}

bool BuildLayerWalls(CMangaLayer& layer, CImageTile8& wall, int32_t x, int32_t y, int32_t tolerance)
{
    // No offset is applied, so x and y are taken in the coordinates of the edited image.
    return BuildTargetWalls(layer, wall, x, y, tolerance, false);
}

bool BuildLayerWallsDoc(CMangaLayer& layer, CImageTile8& wall, int32_t x, int32_t y, int32_t tolerance)
{
    // Here x and y are document coordinates, and the edited image is shifted by its offset to
    // match.
    return BuildTargetWalls(layer, wall, x, y, tolerance, true);
}

void BuildCompositeWalls(CMangaDoc& doc, CImageTile8& wall, int32_t x, int32_t y, int32_t tolerance)
{
    CProfileTimer& timer = GetProfileTimer();
    const uint32_t seed = doc.GetCompositePixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    timer.Start(kProbeSlot);
    CImageTile8 probe(doc.GetWidth(), doc.GetHeight());
    // A trial fill without gap closing or clip, which gives up once its bounding box passes
    // kProbeArea, that is 4,194,304 pixels.
    const bool complete =
        SeedFillComposite(doc, probe, x, y, kFilled, tolerance, false, nullptr, &kProbeArea) != 0;
    doc.ClearCompositeCache();
    timer.Stop(kProbeSlot);
    timer.Start(kWallSlot);
    const TRenderParam param = GetWallRenderParam(doc, tolerance);
    // If the trial finished, its region is handed to the tile builder, so the work can follow the
    // area around the press. If it was cut short, the region is incomplete and cannot serve as a
    // guide; the band builder then works without it.
    if (complete)
        doc.GetCompositor()->BuildCompositeWallTiles(wall, probe, &param, seed);
    else
        doc.BuildCompositeWallBands(wall, param, seed, nullptr, nullptr);
    timer.Stop(kWallSlot);
}

void BuildCompositeWallsForWand(CMangaDoc& doc, CImageTile8& wall, int32_t x, int32_t y, bool addSelection)
{
    const uint32_t seed = doc.GetCompositePixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    // The tolerance is the constant 1 here, while WandLayerWithGapClosing takes the wand's
    // threshold from the environment.
    doc.BuildCompositeWallBands(wall, GetWallRenderParam(doc, 1), seed, nullptr, nullptr);
    CSelectMask* selection = doc.GetCurrentSelectMask();
    // Pixels that are already selected are added to the walls, so the new fill stops at them just
    // as it does at dissimilar ones.
    if (addSelection && selection != nullptr && selection->GetMask().HasContent()) {
        TPaintContext8 add(PAINT_PROTECT_ADD);
        wall.BltAll(add, 0, 0, selection->GetMask());
        wall.Optimize();
    }
}

bool WandCompositeWithGapClosing(CMangaEdit* edit, int32_t x, int32_t y, CImageTile8& mask, bool addSelection)
{
    CMangaDoc* doc = edit->GetDoc();
    CImageTile8 wall(doc->GetWidth(), doc->GetHeight());
    BuildCompositeWallsForWand(*doc, wall, x, y, addSelection);
    return FillWithGapClosing(x, y, nullptr, wall, mask, edit->GetEnv()->m_wandGap);
}

bool WandLayerWithGapClosing(CMangaEdit* edit, int32_t x, int32_t y, CMangaLayer* layer, const TRect* clip,
                             CImageTile8& mask)
{
    // Sized after the mask and not the document: x, y, the clip and the mask must all be in the
    // coordinates of the layer's image, as BuildLayerWalls adds no offset.
    CImageTile8 wall(mask.m_width, mask.m_height);
    // The null test has to stand first, since the second operand dereferences the layer.
    if (layer == nullptr || !BuildLayerWalls(*layer, wall, x, y, edit->GetEnv()->m_wandThre))
        return false;
    return FillWithGapClosing(x, y, clip, wall, mask, edit->GetEnv()->m_wandGap);
}

bool FillCompositeWithGapClosing(CMangaEdit* edit, int32_t x, int32_t y, CImageTile8& region, const TRect* clip)
{
    CMangaDoc* doc = edit->GetDoc();
    CImageTile8 wall(doc->GetWidth(), doc->GetHeight());
    BuildCompositeWalls(*doc, wall, x, y, edit->GetEnv()->m_bucketThre);
    return FillWithGapClosing(x, y, clip, wall, region, edit->GetEnv()->m_bucketGap);
}

void BucketFillCompositeGap(CMangaEdit* edit, int32_t x, int32_t y, uint32_t colour, CMangaLayer* layer,
                            const TRect* clip, CImageTile8& accumulation)
{
    CMangaDoc* doc = edit->GetDoc();
    CImageTile8 region(doc->GetWidth(), doc->GetHeight());
    if (FillCompositeWithGapClosing(edit, x, y, region, clip))
        ApplyBucketFill(edit, region, colour, layer);
    Accumulate(region, accumulation);
}

void BucketFillLayerGap(CMangaEdit* edit, int32_t x, int32_t y, uint32_t colour, CMangaLayer* layer,
                        const TRect* clip, CImageTile8& accumulation)
{
    CMangaDoc* doc = edit->GetDoc();
    const CBrushEnv* env = edit->GetEnv();
    // Document-sized, unlike in WandLayerWithGapClosing, because the region is painted and
    // accumulated in document coordinates.
    CImageTile8 wall(doc->GetWidth(), doc->GetHeight());
    if (!BuildLayerWallsDoc(*layer, wall, x, y, env->m_bucketThre))
        return;
    CImageTile8 region(doc->GetWidth(), doc->GetHeight());
    if (!FillWithGapClosing(x, y, clip, wall, region, env->m_bucketGap))
        return;
    ApplyBucketFill(edit, region, colour, layer);
    Accumulate(region, accumulation);
}

void ApplyBucketFill(CMangaEdit* edit, CImageTile8& region, uint32_t colour, CMangaLayer* layer)
{
    // BucketFill has done this already, but the gap fills can also be called directly and reach
    // the paint step through here.
    CommitLiquify(edit);
    const CBrushEnv* env = edit->GetEnv();
    CProfileTimer& timer = GetProfileTimer();
    timer.Start(kExpandSlot);
    // The sign picks the operation and the magnitude its reach: -3 shrinks the region by 3, 3
    // grows it by 3, and 0 leaves it alone.
    if (env->m_bucketExtend < 0)
        MaskShrinkSquare(region, -env->m_bucketExtend, nullptr);
    else if (env->m_bucketExtend > 0)
        DilateSquare8(region, env->m_bucketExtend, nullptr);
    timer.Stop(kExpandSlot);
    // Follows the resizing so that the soft edge lies on the final outline; the bounds are also
    // read only now, when they include the grown part.
    if (env->m_bucketAA)
        AntiAliasMask(region, region.GetTileBounds());
    CMangaDoc* doc = edit->GetDoc();
    CMangaUndo* undo = edit->GetUndo();
    const TPixel32 paint{colour};
    TRect changed;
    timer.Start(kPaintSlot);
    // The mask comes first for the same reason as in BuildTargetWalls: the layer's kind would
    // otherwise send the paint to its pixels. This way out stops the timer itself.
    if (layer->IsEditingMask()) {
        FillCoverageMask(changed, paint, region, doc, undo, "Fill Mask (Bucket)");
        timer.Stop(kPaintSlot);
        UpdateMaskRect(edit->GetView(), layer, changed);
        return;
    }
    const std::string caption = "Fill (Bucket)";
    if (layer->IsKind64())
        FillCoverage64(changed, paint, region, doc, undo, caption);
    else if (layer->IsKind32())
        FillCoverage32(changed, paint, region, doc, undo, caption);
    else if (layer->IsKind8())
        FillCoverage8(changed, paint, region, doc, undo, caption);
    else if (layer->IsKind1())
        FillCoverage1(changed, paint, region, doc, undo, caption);
    timer.Stop(kPaintSlot);
    // The paint call has stored the rectangle it changed, so only that part of the layer is
    // refreshed.
    UpdateLayerRect(edit->GetView(), layer, changed);
}

void BucketFill(CMangaEdit* edit, int32_t x, int32_t y, uint32_t colour, CImageTile8& accumulation)
{
    // Has to precede the reading of pixels, so that the walls and the seed come from the committed
    // state of the layer.
    CommitLiquify(edit);
    CMangaDoc* doc = edit->GetDoc();
    CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    if (layer == nullptr || layer->IsLockedOrHidden() || !layer->IsRaster())
        return;
    // The point was covered by an earlier fill that shares this accumulation. Repeated calls along
    // a drag therefore fill each area once and do not stack undo steps.
    if (accumulation.GetPixel(x, y).m_v != 0)
        return;
    const CBrushEnv* env = edit->GetEnv();
    // The mask removes the top byte, leaving the three colour bytes: 0xFF000000 gives 0 and the
    // press is ignored, 0xFF010000 goes on. Holding Ctrl alone lifts the guard.
    if (env->m_bucketBlackGuard && !edit->IsCtrlOnly() &&
        (doc->GetCompositePixelOnBackground(x, y) & 0x00FFFFFFu) == 0)
        return;
    TRect clipRect;
    bool clipped = false;
    if (!GetSelectionClip(doc, x, y, clipRect, clipped))
        return;
    const TRect* clip = clipped ? &clipRect : nullptr;
    // Created after the last refusal, so a rejected press never starts a wait.
    CBucketWaitScope wait(layer);
    // Erasing runs through the same fill with a colour whose alpha and channels are all 0; the
    // caller's colour is ignored.
    if (env->m_bucketErase)
        colour = 0;
    if (env->m_bucketReference == BUCKET_CURRENT_LAYER)
        FillOnLayer(edit, doc, x, y, colour, layer, clip, accumulation);
    else
        FillOnComposite(edit, doc, x, y, colour, layer, clip, accumulation);
}

} // namespace vask
