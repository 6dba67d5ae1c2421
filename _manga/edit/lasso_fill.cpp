/*
 * Fills a freehand outline, either as a plain polygon or by finding the closed areas of line art
 * inside it. LassoFill smooths the points and, for the closed form, rasterises them into an 8-bit
 * lasso mask cut to the selection. FillLassoClosed then builds a reference image, from the current
 * layer or a rendered composite, and classifies its pixels as line or not. CClosedAreaSearch
 * floods from unvisited non-line pixels in the lasso and gathers the areas that do not leak into a
 * result mask. That mask is grown or shrunk, optionally smoothed, and painted into the current
 * layer. Reference, lasso and result share one size and one coordinate system.
 */
#include "_manga/edit/lasso_fill.h"

#include "_manga/brush/brush_env.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/core/profiling.h"
#include "_manga/core/spline.h"
#include "_manga/document/layer_compositor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/add_shape.h"
#include "_manga/edit/bucket_fill.h"
#include "_manga/edit/closed_area_fill.h"
#include "_manga/edit/gap_closing.h"
#include "_manga/edit/layer_refresh.h"
#include "_manga/edit/mask_antialias.h"
#include "_manga/edit/mask_passes.h"
#include "_manga/edit/reference_layers_scope.h"
#include "_manga/edit/coverage_fill.h"
#include "_manga/kernel/dilate.h"
#include "_manga/image/blt.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "_manga/raster/polygon_raster.h"
#include "_manga/tool/manga_edit.h"

#include <algorithm>

namespace vask {

namespace {

const char* const kLassoCaption = "FillLasso (Closed)";
// Height of one band given to RenderBand; band n starts at row n x 128.
const int32_t kCompositeBandRows = 128;

// Profiling slots.
enum : int {
    kSlotMask = 66,
    kSlotSelection = 67,
    kSlotClosed = 68,
    kSlotClassify = 69,
    kSlotGap = 70,
    kSlotGapPass = 71,
    kSlotGapAreas = 72,
    kSlotPass = 73,
    kSlotAreas = 74,
};

// Which pixels count as lines. kLinesAll has no case of its own in IsColourLine and classifies as
// kLinesTransparentWhite does; it differs in that Run finally fills the line pixels too.
enum : int32_t { kLinesTransparentWhite = 0, kLinesTransparent = 1, kLinesWhite = 2, kLinesAll = 3 };
// Where the lines are read from; with any other value FindByReference returns false and nothing is
// painted.
enum : int32_t { kRefCanvas = 0, kRefActiveLayer = 1, kRefSpecified = 2 };

// The areas "Do not fill narrow areas" skips have at most this many pixels.
const int32_t kNarrowArea = 4;

// Whether a colour pixel is a line: dark enough (mean at most dark) and / or
// opaque enough (alpha at least opaque), by the kind.
bool IsColourLine(int32_t kind, int32_t mean, int32_t alpha, int32_t dark, int32_t opaque)
{
    switch (kind) {
    case kLinesTransparent:
        return alpha >= opaque;
    case kLinesWhite:
        return mean <= dark;
    // Both tests are needed here: a transparent pixel with zero colour channels has mean 0 and
    // would pass as dark, so its alpha is what rules it out.
    default:
        return mean <= dark && alpha >= opaque;
    }
}

// The tolerance is on the 8-bit scale and is multiplied up to 16 bits. Tolerance 50 gives t =
// 12800: a line has a mean of at most 52735 and an alpha of at least 12800.
struct TLineTest64 {
    int32_t kind, tolerance;
    bool operator()(const CImageTile64& image, int32_t x, int32_t y) const
    {
        const TPixel64 p = image.GetPixel(x, y);
        const int32_t t = tolerance * 256;
        return IsColourLine(kind, (p.m_r + p.m_g + p.m_b) / 3, p.m_a, 65535 - t, t);
    }
};

// Tolerance 50 asks for a mean of at most 205 and an alpha of at least 50, so a higher tolerance
// is stricter on both counts and finds fewer lines.
struct TLineTest32 {
    int32_t kind, tolerance;
    bool operator()(const CImageTile32& image, int32_t x, int32_t y) const
    {
        const uint32_t v = image.GetPixel(x, y).m_v;
        const int32_t mean = static_cast<int32_t>(((v >> 16) & 0xFF) + ((v >> 8) & 0xFF) + (v & 0xFF)) / 3;
        return IsColourLine(kind, mean, static_cast<int32_t>(v >> 24), 255 - tolerance, tolerance);
    }
};

// One channel, so the line kind plays no part in the test. Tolerance 0 makes every pixel a line,
// which leaves no seeds for the search.
struct TLineTest8 {
    int32_t tolerance;
    bool operator()(const CImageTile8& image, int32_t x, int32_t y) const
    {
        return image.GetPixel(x, y).m_v >= tolerance;
    }
};

struct TLineTest1 {
    bool operator()(const CImageTile1& image, int32_t x, int32_t y) const { return image.GetPixel(x, y).m_v != 0; }
};

// The lasso's tile bounds grown by 2 pixels, within the image.
TRect WorkArea(const CImageTile8& lasso)
{
    TRect work = lasso.GetTileBounds();
    // Seeds must lie in the lasso, so the margin adds none; it lets line pixels just outside the
    // lasso's tiles be classified as well. Beyond it the line image stays unset.
    work.Inflate(2, 2);
    return GetIntersectRect(work, TRect(0, 0, lasso.m_width, lasso.m_height));
}

bool IsSet(const CImageTile8& image, int32_t x, int32_t y)
{
    return image.GetPixel(x, y).m_v != 0;
}

bool IsSet(const CImageTile1& image, int32_t x, int32_t y)
{
    return image.GetPixel(x, y).m_v != 0;
}

// The area search over the classified line image (see FindClosedAreas*).
class CClosedAreaSearch {
public:
    // Keeps references to the result, line and lasso images, which must outlive the search. The
    // three working images take the line image's size.
    CClosedAreaSearch(CImageTile8& result, const CImageTile1& line, const CImageTile8& lasso, const TRect& work)
        : m_result(result), m_line(line), m_lasso(lasso), m_work(work), m_barrier(line.m_width, line.m_height),
          m_region(line.m_width, line.m_height), m_processed(line.m_width, line.m_height)
    {
    }

    // Returns the number of areas flooded, including those then dropped for leaking or being
    // narrow. A gap of 0 or less skips the barrier and the gap pass.
    int32_t Run(int32_t kind, uint8_t value, bool narrow, int32_t gap)
    {
        CProfileTimer& timer = GetProfileTimer();
        if (gap > 0) {
            timer.Start(kSlotGap);
            CloseGaps1(m_line, m_barrier, gap);
            timer.Stop(kSlotGap);
        }
        int32_t count = 0;
        // The gap pass must come first. The plain pass ignores the barrier, so it would flood
        // through a gap, mark both sides as processed and leave the gap pass no seeds. Coming
        // second, it takes up what the gap pass left, such as the barrier pixels themselves.
        for (int32_t pass = gap > 0 ? 0 : 1; pass < 2; ++pass) {
            const int slot = pass == 0 ? kSlotGapPass : kSlotPass;
            timer.Start(slot);
            count += RunPass(pass == 0, value, narrow);
            timer.Stop(slot);
        }
        // Line pixels are not seeds in either pass, so this kind adds them separately.
        if (kind == kLinesAll)
            FillLinePixels(value);
        return count;
    }

private:
    // A barrier pixel is refused during the gap pass alone and stays available to the plain pass.
    bool IsSeed(int32_t x, int32_t y, bool gapPass) const
    {
        return !IsSet(m_processed, x, y) && IsSet(m_lasso, x, y) && !IsSet(m_line, x, y) &&
            !(gapPass && IsSet(m_barrier, x, y));
    }

    // Scans the work area row by row, and each seed found floods its whole area before the scan
    // goes on.
    int32_t RunPass(bool gapPass, uint8_t value, bool narrow)
    {
        CProfileTimer& timer = GetProfileTimer();
        int32_t count = 0;
        for (int32_t y = m_work.y; y < m_work.y + m_work.h; ++y)
            for (int32_t x = m_work.x; x < m_work.x + m_work.w; ++x) {
                if (!IsSeed(x, y, gapPass))
                    continue;
                TFillResult stats;
                if (gapPass)
                    FillClosedAreaGap(x, y, m_line, m_region, m_lasso, m_barrier, value, 0, stats);
                else
                    FillClosedArea(x, y, m_line, m_region, m_lasso, value, 0, stats);
                timer.Count(gapPass ? kSlotGapAreas : kSlotAreas);
                ++count;
                // With narrow set, an area of 4 pixels is dropped and one of 5 is kept; without
                // it, size does not matter.
                if (stats.leak == 0 && (!narrow || stats.count > kNarrowArea))
                    Accumulate(m_region, m_result);
                // Dropped areas are marked too, otherwise each of their remaining pixels would
                // start the same flood again. An area that leaks in the gap pass is therefore not
                // tried again in the plain pass.
                Accumulate(m_region, m_processed);
                // The region image is reused; left uncleared, a dropped area would enter the
                // result along with the next one kept.
                m_region.Clear();
            }
        return count;
    }

    // Sets every line pixel inside the lasso, whether or not the areas beside it were kept.
    void FillLinePixels(uint8_t value)
    {
        for (int32_t y = m_work.y; y < m_work.y + m_work.h; ++y)
            for (int32_t x = m_work.x; x < m_work.x + m_work.w; ++x)
                if (IsSet(m_line, x, y) && IsSet(m_lasso, x, y))
                    m_result.SetPixel(x, y, TPixel8{value});
    }

    CImageTile8& m_result;
    const CImageTile1& m_line;
    const CImageTile8& m_lasso;
    TRect m_work;
    // Stays empty unless Run is given a gap to close.
    CImageTile1 m_barrier;
    // Holds the one area being flooded.
    CImageTile8 m_region;
    // Kept across both passes, so an area handled in the first is not flooded again in the second.
    CImageTile8 m_processed;
};

template <class TTile, class TLineTest>
int32_t FindAreas(CImageTile8& result, const TTile& reference, const CImageTile8& lasso, int32_t kind, uint8_t value,
                  bool narrow, int32_t gap, TLineTest isLine)
{
    // Pixels are compared at equal coordinates, so images of different sizes cannot be searched;
    // the result is then left as it was.
    if (reference.m_width != lasso.m_width || reference.m_height != lasso.m_height)
        return 0;
    result.Resize(lasso.m_width, lasso.m_height);
    const TRect work = WorkArea(lasso);
    CImageTile1 line(lasso.m_width, lasso.m_height);
    CProfileTimer& timer = GetProfileTimer();
    timer.Start(kSlotClassify);
    // Classifying once into a 1-bit image lets the search be the same for every reference format.
    for (int32_t y = work.y; y < work.y + work.h; ++y)
        for (int32_t x = work.x; x < work.x + work.w; ++x)
            if (isLine(reference, x, y))
                line.SetPixel(x, y, TPixel1{1});
    timer.Stop(kSlotClassify);
    CClosedAreaSearch search(result, line, lasso, work);
    return search.Run(kind, value, narrow, gap);
}

// The layer's image of its kind placed at its offset in an image of the
// lasso's size, searched.
template <class TTile, class TFind>
void FindOnLayerCopy(CImageTile8& result, const TTile& image, const CMangaLayer& layer, const CImageTile8& lasso,
                     TFind find)
{
    // The search needs a reference with the lasso's size and origin, while the layer's image has
    // its own. With offsets (10, 20), layer pixel (0, 0) is tested against lasso pixel (10, 20).
    TTile copy(lasso.m_width, lasso.m_height);
    copy.CopyAt(layer.GetOfsX(), layer.GetOfsY(), image);
    result.Resize(lasso.m_width, lasso.m_height);
    find(result, copy);
}

// The visible composite over the rows the lasso's tiles cover.
void RenderLassoComposite(CMangaDoc& doc, const CImageTile8& lasso, CImageTile32& composite)
{
    TRenderParam param;
    param.SetBackground(doc);
    // Follows the document's display setting, so lines on other layers do not count while the
    // active layer is shown alone.
    param.m_activeLayerOnly = doc.IsShowActiveLayerOnly() ? 1 : 0;
    const TRect bounds = lasso.GetTileBounds();
    composite.Resize(doc.GetWidth(), doc.GetHeight());
    CImage32 band(doc.GetWidth(), kCompositeBandRows);
    // Rendering is limited to the bands the lasso touches: bounds from row 256, 128 high, render
    // band 2 and stop, as band 3 starts at 384.
    for (int32_t row = bounds.y / kCompositeBandRows; row * kCompositeBandRows < bounds.y + bounds.h; ++row) {
        // One buffer serves every band, so it is emptied to keep the previous band's pixels out of
        // this one.
        band.Fill(TPixel32{0});
        doc.GetCompositor()->RenderBand(&band, nullptr, &param, row, 0);
        CopyAt<CImageTile32, CImage32>(composite, 0, row * kCompositeBandRows, band);
    }
}

// Step 2 of FillLassoClosed: the found areas by the reference option;
// false when the option names no reference that builds them.
bool FindByReference(CMangaDoc& doc, CMangaLayer& layer, const CBrushEnv& env, const CImageTile8& lasso,
                     uint8_t value, CImageTile8& result)
{
    const int32_t kind = env.m_fillLassoTarget;
    const int32_t t = env.m_fillLassoThre;
    const bool narrow = env.m_fillLassoNarrow;
    const int32_t gap = env.m_fillLassoGap;
    const int32_t reference = env.m_fillLassoRef;
    if (reference == kRefActiveLayer) {
        // Layers of this kind are not searched; false makes the caller stop before painting.
        if (layer.IsKind16())
            return false;
        if (layer.IsKind64())
            FindOnLayerCopy(result, layer.m_image64, layer, lasso, [&](CImageTile8& r, const CImageTile64& c) {
                FindClosedAreas64(r, c, lasso, kind, value, t, narrow, gap);
            });
        else if (layer.IsKind32())
            FindOnLayerCopy(result, layer.m_image32, layer, lasso, [&](CImageTile8& r, const CImageTile32& c) {
                FindClosedAreas32(r, c, lasso, kind, value, t, narrow, gap);
            });
        else if (layer.IsKind8())
            FindOnLayerCopy(result, layer.m_image8, layer, lasso, [&](CImageTile8& r, const CImageTile8& c) {
                FindClosedAreas8(r, c, lasso, kind, value, t, narrow, gap);
            });
        else if (layer.IsKind1())
            FindOnLayerCopy(result, layer.m_image1, layer, lasso, [&](CImageTile8& r, const CImageTile1& c) {
                FindClosedAreas1(r, c, lasso, kind, value, t, narrow, gap);
            });
        return true;
    }
    if (reference != kRefCanvas && reference != kRefSpecified)
        return false;
    CImageTile32 composite(lasso.m_width, lasso.m_height);
    {
        // The inner block limits the scope object to the rendering; the search below works on the
        // finished composite. For the canvas reference the scope gets false.
        CReferenceLayersScope specified(&doc, reference == kRefSpecified);
        RenderLassoComposite(doc, lasso, composite);
    }
    // The composite now has the document's size, so the lasso must have it too, or the search
    // finds nothing.
    FindClosedAreas32(result, composite, lasso, kind, value, t, narrow, gap);
    return true;
}

// Steps 5: the colour through the result into the layer's image.
TRect PaintResult(CMangaEdit* edit, CMangaLayer& layer, CImageTile8& result, int32_t colour)
{
    CMangaDoc* doc = edit->GetDoc();
    CMangaUndo* undo = edit->GetUndo();
    // The colour's bits are taken as a 32-bit pixel whatever the layer's format. The opacity is
    // not needed here, as the result mask carries it in its values.
    const TPixel32 paint{static_cast<uint32_t>(colour)};
    TRect changed;
    // The fill functions receive the document and the undo object, not the layer; the layer serves
    // here to choose the pixel format.
    if (layer.IsKind64())
        FillCoverage64(changed, paint, result, doc, undo, kLassoCaption);
    else if (layer.IsKind32())
        FillCoverage32(changed, paint, result, doc, undo, kLassoCaption);
    else if (layer.IsKind8())
        FillCoverage8(changed, paint, result, doc, undo, kLassoCaption);
    else if (layer.IsKind1())
        FillCoverage1(changed, paint, result, doc, undo, kLassoCaption);
    return changed;
}

} // namespace

// The four entry points differ in the reference format and its line test. Each returns the number
// of areas flooded, or 0 when the reference and lasso sizes differ.
int32_t FindClosedAreas64(CImageTile8& result, const CImageTile64& reference, const CImageTile8& lasso, int32_t kind,
                          uint8_t value, int32_t tolerance, bool narrow, int32_t gap)
{
    return FindAreas(result, reference, lasso, kind, value, narrow, gap, TLineTest64{kind, tolerance});
}

int32_t FindClosedAreas32(CImageTile8& result, const CImageTile32& reference, const CImageTile8& lasso, int32_t kind,
                          uint8_t value, int32_t tolerance, bool narrow, int32_t gap)
{
    return FindAreas(result, reference, lasso, kind, value, narrow, gap, TLineTest32{kind, tolerance});
}

// The kind is still passed on, because kLinesAll also fills the line pixels here.
int32_t FindClosedAreas8(CImageTile8& result, const CImageTile8& reference, const CImageTile8& lasso, int32_t kind,
                         uint8_t value, int32_t tolerance, bool narrow, int32_t gap)
{
    return FindAreas(result, reference, lasso, kind, value, narrow, gap, TLineTest8{tolerance});
}

// The tolerance has no name because a 1-bit pixel is a line whenever it is set.
int32_t FindClosedAreas1(CImageTile8& result, const CImageTile1& reference, const CImageTile8& lasso, int32_t kind,
                         uint8_t value, int32_t, bool narrow, int32_t gap)
{
    return FindAreas(result, reference, lasso, kind, value, narrow, gap, TLineTest1{});
}

void FillLassoClosed(CMangaEdit* edit, const CImageTile8& lasso, int32_t colour, int32_t opacity)
{
    // Runs before the layer is fetched, and so also when the checks below end the fill.
    CommitLiquify(edit);
    CMangaDoc* doc = edit->GetDoc();
    CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    if (layer == nullptr || layer->IsLockedOrHidden() || !layer->IsRaster())
        return;
    const CBrushEnv* env = edit->GetEnv();
    CImageTile8 result(lasso.m_width, lasso.m_height);
    // The opacity becomes the value written for found areas. It is cut to 8 bits, so it should be
    // within 0..255: 256 would turn into 0.
    if (!FindByReference(*doc, *layer, *env, lasso, static_cast<uint8_t>(opacity), result))
        return;
    const int32_t expand = env->m_fillLassoExpand;
    // A positive setting grows the areas, a negative one shrinks them by its absolute value (-3
    // shrinks by 3), and 0 leaves them alone.
    if (expand > 0)
        DilateSquare8(result, expand, nullptr);
    else if (expand < 0)
        MaskShrinkSquare(result, -expand, nullptr);
    // Comes after the resizing, so that the smoothing applies to the final outline; the bounds are
    // read afresh because growing may have widened them.
    if (env->m_fillLassoAA)
        AntiAliasMask(result, result.GetTileBounds());
    const TRect changed = PaintResult(edit, *layer, result, colour);
    UpdateLayerRect(edit->GetView(), layer, changed);
}

// Consumes the caller's points: they are replaced by the smoothed outline, and the closed form
// then empties them.
void LassoFill(CMangaEdit* edit, std::vector<TPointD>& points, int32_t colour, int32_t opacity)
{
    std::vector<TPointD> smoothed;
    SmoothPolyline(points, smoothed);
    points.swap(smoothed);
    const CBrushEnv* env = edit->GetEnv();
    CProfileTimer& timer = GetProfileTimer();
    // The plain form hands the polygon straight to AddPolygon; the line search and its settings
    // are not involved.
    if (!env->m_fillLassoClosed) {
        timer.Start(kSlotMask);
        AddPolygon(edit, points, colour, opacity, env->m_fillLassoAA);
        timer.Stop(kSlotMask);
        return;
    }
    CMangaDoc* doc = edit->GetDoc();
    CImageTile8 lasso(doc->GetWidth(), doc->GetHeight());
    timer.Start(kSlotMask);
    TRasterParam param;
    // With non-zero winding, a stroke that loops over itself in the same direction stays filled
    // where it overlaps; an even-odd rule would leave a hole there.
    param.SetNonZeroWinding();
    FillPolygon(param, lasso, points, TPixel8{static_cast<uint8_t>(opacity)}, 255);
    timer.Stop(kSlotMask);
    points.clear();
    if (!lasso.HasContent())
        return;
    CSelectMask* selection = doc->GetCurrentSelectMask();
    // No selection, or an empty one, means no limit. Otherwise the lasso is cut before the search,
    // so areas are started inside the selection alone.
    if (selection != nullptr && selection->GetMask().HasContent()) {
        timer.Start(kSlotSelection);
        TPaintContext8 ctx(PAINT_CLEAR_OUTSIDE);
        const TRect bounds = lasso.GetTileBounds();
        Blt<CImageTile8, CImageTile8>(ctx, lasso, bounds.x, bounds.y, selection->GetMask(), bounds);
        timer.Stop(kSlotSelection);
    }
    timer.Start(kSlotClosed);
    // The opacity is passed again because the search tests the lasso for zero or non-zero and
    // writes its own value into the result.
    FillLassoClosed(edit, lasso, colour, opacity);
    timer.Stop(kSlotClosed);
}

} // namespace vask
