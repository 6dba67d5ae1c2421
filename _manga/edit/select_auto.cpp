/*
 * Turns a click into a region mask and blends that mask into the current selection. The search
 * fills a new 8-bit mask from the canvas composite or from the current layer, then the mask is
 * grown or shrunk, smoothed if asked, and combined. TWandRegion carries the mask between these
 * steps together with its document offset, which stays 0 for the canvas and is the edit offset for
 * a layer. The undo record is pushed only in the combine step, so a search or pass that fails
 * leaves the selection mask as it was.
 */
#include "_manga/edit/select_auto.h"

#include "_manga/brush/brush_env.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/bucket_fill.h"
#include "_manga/tool/edit_frame.h"
#include "_manga/edit/layer_refresh.h"
#include "_manga/edit/mask_antialias.h"
#include "_manga/edit/mask_passes.h"
#include "_manga/edit/reference_layers_scope.h"
#include "_manga/edit/seed_fill.h"
#include "_manga/kernel/dilate.h"
#include "_manga/image/blt.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/material_list.h"
#include "_manga/layer/select_mask.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/wait_scope.h"
#include "_manga/pixel/paint_context.h"

#include <memory>
#include <vector>

namespace vask {

namespace {

// FindRegion sends only value 1 to the layer search; any other value searches the canvas, where 2
// narrows it to the reference layers.
enum TWandReference : int32_t { WAND_CANVAS = 0, WAND_CURRENT_LAYER = 1, WAND_REFERENCE_LAYERS = 2 };

const uint8_t kFound = 255;

// The found region: 255 inside, placed at (ox, oy) of the document.
struct TWandRegion {
    // Null until a search allocates it, so it may be read only after the search returned true. It
    // has the size of the searched image, which can differ from the document's.
    std::unique_ptr<CImageTile8> mask;
    int32_t ox = 0;
    int32_t oy = 0;
};

const char* AutoCaption(TSelectMode mode)
{
    switch (mode) {
    case SELECT_ADD:
        return "Select (+Auto)";
    case SELECT_SUBTRACT:
        return "Select (-Auto)";
    case SELECT_INTERSECT:
        return "Select (&Auto)";
    default:
        return "Select (Auto)";
    }
}

// The BeginWait / EndWait pair around the whole operation.
class CWandWaitScope {
public:
    // As a local object it ends the wait on every return path of SelectAuto.
    CWandWaitScope() { BeginWait(0); }
    ~CWandWaitScope() { EndWait(nullptr); }
    CWandWaitScope(const CWandWaitScope&) = delete;
    CWandWaitScope& operator=(const CWandWaitScope&) = delete;
};

// The canvas references: the composite of the visible (or the reference)
// layers, with the selection marked in it.
bool FindOnCanvas(CMangaEdit* edit, CMangaDoc* doc, CSelectMask* selection, int32_t x, int32_t y,
                  TWandRegion& region)
{
    const CBrushEnv* env = edit->GetEnv();
    // Has to stay alive through both searches below, since it is what limits the composite to the
    // reference layers.
    CReferenceLayersScope references(doc, env->m_wandOption1 == WAND_REFERENCE_LAYERS);
    region.mask.reset(new CImageTile8(doc->GetWidth(), doc->GetHeight()));
    if (env->m_wandGap != 0) {
        // A click on an unselected pixel (mask value 0) marks the selection; a click on a pixel
        // with any other level does not. This path does not read m_wandOption2.
        const bool markSelection = selection->GetMask().GetPixel(x, y).m_v == 0;
        return WandCompositeWithGapClosing(edit, x, y, *region.mask, markSelection);
    }
    const bool found =
        SeedFillComposite(*doc, *region.mask, x, y, kFound, env->m_wandThre, env->m_wandOption2, nullptr, nullptr) != 0;
    // Runs whether or not the fill found something, which is why the result is kept in found
    // first.
    doc->ClearCompositeCache();
    return found;
}

template <class TTile>
bool FillFromImage(const TTile& image, int32_t sx, int32_t sy, int32_t tolerance, TWandRegion& region)
{
    // The mask takes the image's size, so sx and sy index both and the found pixels stay in the
    // image's own coordinates.
    region.mask.reset(new CImageTile8(image.m_width, image.m_height));
    TFillResult result;
    return SeedFillMask(image, *region.mask, sx, sy, kFound, tolerance, nullptr, result);
}

// A 32-bit layer as it shows: its materials drawn over a copy of its image.
bool FillFromImage32(const CMangaLayer& layer, int32_t sx, int32_t sy, int32_t tolerance, TWandRegion& region)
{
    if (!layer.GetMaterials().HasItems())
        return FillFromImage(layer.m_image32, sx, sy, tolerance, region);
    // Drawing goes to a copy, so the layer's own image is unchanged. The negative offset shifts
    // document positions into the layer: with ox 10, document column 12 lands in column 2.
    // region.ox and region.oy must therefore be set before this call.
    CImageTile32 shown(layer.m_image32);
    shown.BltAll(TPaintContext32(PAINT_NORMAL), -region.ox, -region.oy, layer.GetMaterials().GetRenderedCache());
    return FillFromImage(shown, sx, sy, tolerance, region);
}

// The vector objects rendered at the document's size.
bool FillFromVectors(CMangaDoc* doc, CMangaLayer& layer, int32_t sx, int32_t sy, int32_t tolerance,
                     TWandRegion& region)
{
    CImageTile32 rendered(doc->GetWidth(), doc->GetHeight());
    layer.GetVectorList().Render(doc->GetWidth(), doc->GetHeight(), rendered, layer.GetAa(), 0, 0);
    return FillFromImage(rendered, sx, sy, tolerance, region);
}

bool FillFromLayer(CMangaDoc* doc, CMangaLayer& layer, int32_t sx, int32_t sy, int32_t tolerance,
                   TWandRegion& region)
{
    // Tested before the kinds, so while the layer's mask is edited the search runs on the mask,
    // whatever kind the layer is.
    if (layer.IsEditingMask())
        return FillFromImage(layer.GetMask()->m_image, sx, sy, tolerance, region);
    if (layer.IsKind64())
        return FillFromImage(layer.m_image64, sx, sy, tolerance, region);
    if (layer.IsKind32())
        return FillFromImage32(layer, sx, sy, tolerance, region);
    if (layer.IsKind8())
        return FillFromImage(layer.m_image8, sx, sy, tolerance, region);
    if (layer.IsKind1())
        return FillFromImage(layer.m_image1, sx, sy, tolerance, region);
    if (layer.IsVector())
        return FillFromVectors(doc, layer, sx, sy, tolerance, region);
    // A layer of no listed kind counts as nothing found, and SelectAuto then stops without an undo
    // record.
    return false;
}

template <class TTile>
bool GetImageSize(const TTile& image, int32_t& width, int32_t& height)
{
    width = image.m_width;
    height = image.m_height;
    // The constant result lets GetGapTargetSize pick the image and report success in one return.
    return true;
}

// The size of the edit target the gap-closing fill works on; false for kinds
// it does not handle.
bool GetGapTargetSize(const CMangaLayer& layer, int32_t& width, int32_t& height)
{
    if (layer.IsEditingMask())
        return GetImageSize(layer.GetMask()->m_image, width, height);
    if (layer.IsKind64())
        return GetImageSize(layer.m_image64, width, height);
    if (layer.IsKind32())
        return GetImageSize(layer.m_image32, width, height);
    if (layer.IsKind8())
        return GetImageSize(layer.m_image8, width, height);
    if (layer.IsKind1())
        return GetImageSize(layer.m_image1, width, height);
    // Vector layers end here too: with a gap size set they find nothing, though FillFromLayer
    // handles them when it is 0.
    return false;
}

// The current layer's edit target, in its own coordinates.
bool FindOnLayer(CMangaEdit* edit, CMangaDoc* doc, int32_t x, int32_t y, TWandRegion& region)
{
    CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    if (layer == nullptr)
        return false;
    // Set before the fill, which may read them. A click at document x 120 on a layer at 100
    // searches from column 20, and CombineRegion adds the 100 back.
    region.ox = layer->GetEditOfsX();
    region.oy = layer->GetEditOfsY();
    const int32_t sx = x - region.ox;
    const int32_t sy = y - region.oy;
    const CBrushEnv* env = edit->GetEnv();
    if (env->m_wandGap == 0)
        return FillFromLayer(doc, *layer, sx, sy, env->m_wandThre, region);
    int32_t width = 0;
    int32_t height = 0;
    if (!GetGapTargetSize(*layer, width, height))
        return false;
    region.mask.reset(new CImageTile8(width, height));
    return WandLayerWithGapClosing(edit, sx, sy, layer, nullptr, *region.mask);
}

bool FindRegion(CMangaEdit* edit, CMangaDoc* doc, CSelectMask* selection, int32_t x, int32_t y, TWandRegion& region)
{
    if (edit->GetEnv()->m_wandOption1 == WAND_CURRENT_LAYER)
        return FindOnLayer(edit, doc, x, y, region);
    return FindOnCanvas(edit, doc, selection, x, y, region);
}

// Grows (extend > 0) or shrinks the region; the pass's result.
bool ExtendRegion(CImageTile8& mask, int32_t extend, TProgressFunc progress)
{
    if (extend > 0)
        return DilateSquare8(mask, extend, progress);
    if (extend < 0)
        return MaskShrinkSquare(mask, -extend, progress);
    // An extend of 0 is a success that changes nothing; false from either pass makes SelectAuto
    // drop the region.
    return true;
}

TRect Moved(TRect rect, int32_t dx, int32_t dy)
{
    rect.x += dx;
    rect.y += dy;
    return rect;
}

// The paint operation that combines the region: subtract and intersect as
// for the shapes; replace (onto the cleared selection) and add take the
// larger sum.
int32_t AutoModeToPaintOp(TSelectMode mode)
{
    return mode == SELECT_SUBTRACT || mode == SELECT_INTERSECT ? SelectModeToPaintOp(mode) : PAINT_PROTECT_ADD;
}

// The undo record, the combine and the refresh. Add and subtract touch the
// region's tile bounds only; intersect multiplies all of the region in.
void CombineRegion(CMangaEdit* edit, CSelectMask* selection, const TWandRegion& region, TSelectMode mode)
{
    const CImageTile8& found = *region.mask;
    CImageTile8& mask = selection->GetMask();
    const bool partial = mode == SELECT_ADD || mode == SELECT_SUBTRACT;
    // Intersect needs the zero pixels as well, since multiplying by 0 is what deselects; the tile
    // bounds of the region could leave them out.
    const TRect source = mode == SELECT_INTERSECT ? TRect(0, 0, found.m_width, found.m_height) : found.GetTileBounds();
    const TRect placed = Moved(source, region.ox, region.oy);
    // The undo record must precede the clear and the blit, as it takes the mask's present pixels.
    // Add and subtract change nothing outside placed, so that rectangle is enough for them.
    if (partial)
        PushSelectUndo(edit, selection, placed.x, placed.y, placed.w, placed.h, AutoCaption(mode));
    else
        PushSelectUndoWhole(edit, selection, AutoCaption(mode));
    CWaitCursorScope waitCursor;
    const bool replace = !partial && mode != SELECT_INTERSECT;
    if (replace)
        mask.Clear();
    TBltContext<CImageTile8> ctx;
    ctx.m_op = AutoModeToPaintOp(mode);
    ctx.m_color = TPixel8{255};
    Blt<CImageTile8, CImageTile8>(ctx, mask, placed.x, placed.y, found, source);
    MarkSelectionShaped(selection);
    // Replace also erased the old selection, which may lie outside placed, so it takes the rebuild
    // call; the other modes changed pixels inside placed only.
    if (replace)
        RebuildSelectionRect(edit->GetView(), selection, placed);
    else
        UpdateSelectionRect(edit->GetView(), selection, placed);
}

} // namespace

void SelectAuto(CMangaEdit* edit, int32_t x, int32_t y, TSelectMode mode, int32_t extend, TProgressFunc progress)
{
    // The busy test in here has to come before the guard takes the busy flag, or the operation
    // would turn itself away.
    CSelectMask* selection = BeginSelectOp(edit, true);
    CEditBusyGuard busy(edit);
    if (selection == nullptr || !busy.IsHeld())
        return;
    CWandWaitScope wait;
    TWandRegion region;
    bool found = FindRegion(edit, edit->GetDoc(), selection, x, y, region);
    if (found)
        found = ExtendRegion(*region.mask, extend, progress);
    if (!found)
        return;
    // Smoothing runs before the combine, so it touches the new region's edge and not the existing
    // selection. The bounds are read here because the extend step may have moved them.
    if (edit->GetEnv()->m_wandAA)
        AntiAliasMask(*region.mask, region.mask->GetTileBounds());
    CombineRegion(edit, selection, region, mode);
}

} // namespace vask
