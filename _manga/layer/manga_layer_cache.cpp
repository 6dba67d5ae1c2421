// The derived data a layer keeps beside its pixels: reduction levels, the
// image the compositor draws per level, bounds, the content tests, the
// histogram, and the whole-bitmap clears.
#include "_manga/layer/manga_layer.h"

#include "_manga/core/wait_cursor.h"
#include "_manga/layer/layer_doc.h"
#include "_manga/kernel/histogram.h"
#include "_manga/image/tile_memory.h"
#include "_manga/layer/layer_bitmaps.h"
#include "_manga/layer/reduction_levels.h"

#include <algorithm>

namespace vask {

namespace {

// The side of the largest level the histogram needs to read no further.
const int64_t kHistogramSide = 768;

// Levels 1..10 from the base, then their uniform tiles freed.
template <class TBase, class TLevel = TBase>
void RebuildAndTidy(const TTilePyramid& pyramid)
{
    const TBase* base = pyramid.GetLevel<TBase>(0);
    // The base is dereferenced only after the rebuild has answered true; on false the levels are
    // left without the tidy pass. The area handed over is the whole base, in level 0 pixels.
    if (RebuildReductionLevels<TBase>(pyramid))
        OptimizeReductionLevels<TLevel>(pyramid, 0, 0, base->m_width, base->m_height);
}

// The level the histogram counts: the smallest one whose next level would
// fit 768 x 768.
template <class TTile>
const TTile* GetHistogramLevel(const TTilePyramid& pyramid)
{
    const TTile* base = pyramid.GetLevel<TTile>(0);
    if (base == nullptr)
        return nullptr;
    return pyramid.GetLevel<TTile>(GetFittingLevel(base->m_width, base->m_height, kHistogramSide, kHistogramSide));
}

// Bytes of one allocated tile.
int64_t GetTileBytes(const CImageTile1&)
{
    // One bit per pixel, hence the division by 8: a tile side of 128 gives 128 * 128 / 8 = 2048
    // bytes.
    return CImageTile1::kTileSize * CImageTile1::kTileSize / 8;
}

template <class TTile>
int64_t GetTileBytes(const TTile&)
{
    // The cast comes first so that the whole product is worked out in 64 bits. A 128 side with
    // 4-byte pixels gives 65536.
    return static_cast<int64_t>(TTile::kTileSize) * TTile::kTileSize * sizeof(typename TTile::TPixel);
}

// Every byte of a tile value is 0.
template <class TPixel>
bool IsZeroValue(const TPixel& v)
{
    // Looking at raw bytes lets one test serve each pixel type, whatever its fields are.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&v);
    return std::all_of(bytes, bytes + sizeof v, [](unsigned char b) { return b == 0; });
}

// The 128 x 128 square of a tile that is present or of non-zero value meets rect.
template <class TTile>
bool HasContentIn(const TTile& image, const TRect& rect)
{
    const int32_t size = TTile::kTileSize;
    TRect cells;
    // The clip is to the tile grid, a whole number of tiles, and not to the bitmap's exact width
    // and height. A rect wholly outside the grid ends in the test below.
    cells.SetIntersect(rect, TRect(image.m_tilesX * size, image.m_tilesY * size));
    if (cells.w <= 0 || cells.h <= 0)
        return false;
    // From here on the rect counts tiles instead of pixels. With a side of 128, pixels 100 to 299
    // touch columns 0, 1 and 2.
    cells.ToCells(size);
    for (int32_t row = cells.y; row < cells.GetBottom(); ++row) {
        for (int32_t col = cells.x; col < cells.GetRight(); ++col) {
            const int32_t n = col + row * image.m_tilesX;
            // A present tile counts without a look at its pixels, so true can also come from an
            // allocated tile that holds nothing but zeros. An absent tile is judged by its uniform
            // value.
            if (image.m_tiles[n] != nullptr || !IsZeroValue(image.m_uniform[n]))
                return true;
        }
    }
    return false;
}

} // namespace

// ---- whole-layer rebuild ----

bool CMangaLayer::UpdateAll()
{
    UpdateCache(true);
    return true;
}

// Brings the derived data in line with the pixels, in order of dependence: first the reduction
// levels, then the effect image, halftone and draft rect, and the thumbnail last. Callers that
// change the kind or the size must do so before this call, since the kind picks the pyramid that
// is rebuilt.
void CMangaLayer::UpdateCache(bool withThumbs)
{
    switch (GetKind()) {
    case 1:
        // A 1-bit base has 8-bit levels above it, so both tile types are named here and the tidy
        // pass works on the 8-bit one.
        ResizeMipmapLevels<CImageTile8, CImageTile1>(GetLevels1());
        RebuildAndTidy<CImageTile1, CImageTile8>(GetLevels1());
        break;
    case 2:
        RebuildAndTidy<CImageTile8>(GetLevels8());
        break;
    case 3:
        RebuildAndTidy<CImageTile16>(GetLevels16());
        break;
    case 4:
    case 8:
    case 9:
        RebuildAndTidy<CImageTile32>(GetLevels32());
        break;
    case 5:
        RebuildAndTidy<CImageTile64>(GetLevels64());
        break;
    case 7:
        // Vector layers have no pixels of their own to reduce: the objects are drawn afresh and
        // the levels rebuilt inside this call.
        UpdateVector();
        break;
    default:
        break;
    }
    RenderEffect(nullptr);
    if (IsKind8())
        UpdateHalftone();
    UpdateDraftRect();
    if (withThumbs)
        UpdateThumb();
}

// Redraws the objects into m_image32. The clear comes first so that nothing of a moved or deleted
// object stays behind, and the levels are rebuilt last because they are reduced from the finished
// drawing.
void CMangaLayer::UpdateVector()
{
    if (!IsVector())
        return;
    const TCursorHandle cursor = BeginWaitCursor();
    m_image32.Clear();
    m_vectors.RenderParallel(GetWidth(), GetHeight(), m_image32, GetAa(), GetMoveX(), GetMoveY());
    RebuildReductionLevels<CImageTile32>(GetLevels32());
    EndWaitCursor(cursor);
}

// Needs the document for its working copy and its dpi; a layer without one keeps the image it has.
void CMangaLayer::RenderPen()
{
    if (m_doc != nullptr)
        m_strokes.BeginRender(m_image32, *GetLayerDocWorkingCopy32(*m_doc), GetLayerDocDpi(*m_doc));
}

void CMangaLayer::RerenderPen()
{
    // The strokes are marked before RenderPen so that the render starts with everything due. The
    // full canvas joins the pending area afterwards.
    m_strokes.RequestFullPrepare(true);
    m_strokes.MarkAllDirty();
    RenderPen();
    m_strokes.m_pending.AddRect(TRect(GetWidth(), GetHeight()));
}

// Redraws the effect's own image from the layer's bitmap; a null rect sets no limit. Kinds 1 and 2
// also hand over the layer colour, because their pixels carry none. Kinds without a case here,
// such as 3 and 7, are left alone.
void CMangaLayer::RenderEffect(const TRect* rect)
{
    if (!HasEffect())
        return;
    switch (GetKind()) {
    case 1:
        m_effect.Render1(m_image1, rect, TPixel32{GetColor()});
        break;
    case 2:
        m_effect.Render8(m_image8, rect, TPixel32{GetColor()});
        break;
    case 4:
    case 8:
    case 9:
        m_effect.Render32(m_image32, rect);
        break;
    case 5:
        m_effect.Render64(m_image64, rect);
        break;
    default:
        break;
    }
}

void CMangaLayer::Render3DObjects()
{
    if (IsVector())
        m_vectors.Render3DAll();
}

void CMangaLayer::RebuildLevelsFrom64(CImageTile64& image)
{
    TTilePyramid& levels = GetLevels64();
    // Level 0 points at the caller's image just for the rebuild, so the layer's own levels are
    // filled from foreign pixels while m_image64 stays unchanged. The pointer must go back
    // afterwards, or later readers of level 0 would hold on to an image the layer does not own.
    levels.m_levels[0] = &image;
    RebuildReductionLevels<CImageTile64>(levels);
    levels.m_levels[0] = &m_image64;
}

void CMangaLayer::RebuildLevelsFrom32(CImageTile32& image)
{
    TTilePyramid& levels = GetLevels32();
    // The same loan of level 0 as in RebuildLevelsFrom64, for the 32-bit pyramid.
    levels.m_levels[0] = &image;
    RebuildReductionLevels<CImageTile32>(levels);
    levels.m_levels[0] = &m_image32;
}

void CMangaLayer::RebuildLevelsFrom8(CImageTile8& image)
{
    TTilePyramid& levels = GetLevels8();
    // The same loan of level 0 again, for the 8-bit pyramid.
    levels.m_levels[0] = &image;
    RebuildReductionLevels<CImageTile8>(levels);
    levels.m_levels[0] = &m_image8;
}

// Level 0 is the bitmap itself: only the reduced levels can lag behind it.
CImageTile32* CMangaLayer::GetRenderImage32(int32_t level)
{
    // GetLevels32(level) is called for a reduced level even when an effect is on, although the
    // image returned then comes from the effect's levels.
    const TTilePyramid& levels = level == 0 ? m_levels32 : GetLevels32(level);
    return GetReductionLevel<CImageTile32>(HasEffect() ? m_effect.m_renderLevels32 : levels, level);
}

CImageTile64* CMangaLayer::GetRenderImage64(int32_t level)
{
    const TTilePyramid& levels = level == 0 ? m_levels64 : GetLevels64(level);
    return GetReductionLevel<CImageTile64>(HasEffect() ? m_effect.m_renderLevels64 : levels, level);
}

// ---- bounds ----

TRect CMangaLayer::GetTextRect() const
{
    return m_text.GetTextRect(m_image32);
}

TRect CMangaLayer::GetDetailRect() const
{
    TRect rect;
    // The rect comes back through the capture, while the return value tells whether the kind has a
    // bitmap to visit. Without one, text measures itself and other kinds answer with the whole
    // canvas.
    if (WithKindBitmap(*this, [&rect](const auto& image) { rect = image.GetContentBounds(); }))
        return rect;
    return IsText() ? GetTextRect() : TRect(GetWidth(), GetHeight());
}

TRect CMangaLayer::GetDetailRectInDoc() const
{
    // A raster layer's rect is in bitmap pixels and needs the layer offset: content at x 50 with
    // an offset of -20 lies at x 30 in the document. For other kinds the rect is used as it
    // stands.
    return IsRaster() ? TRect(GetDetailRect(), GetOfsX(), GetOfsY()) : GetDetailRect();
}

// Unlike GetDetailRect, a vector layer answers with the bounds of its objects here, and a kind
// that fits no case gets an empty rect instead of the full canvas.
void CMangaLayer::UpdateBounds()
{
    if (WithKindBitmap(*this, [this](const auto& image) { m_bounds = image.GetContentBounds(); }))
        return;
    if (IsText())
        m_bounds = GetTextRect();
    else if (IsVector())
        m_bounds = m_vectors.GetBounds();
    else
        m_bounds.Clear();
}

TRect CMangaLayer::GetBounds()
{
    // The bounds are worked out again on each call, so m_bounds needs no stale flag, but the call
    // costs a content scan.
    UpdateBounds();
    return m_bounds;
}

uint64_t CMangaLayer::GetBitmapMemory() const
{
    uint64_t bytes = 0;
    WithKindBitmap(*this, [&bytes](const auto& image) { bytes = GetTileMemory(image); });
    return bytes;
}

TRect CMangaLayer::GetDraftRect() const
{
    TRect rect;
    // Takes the tile bounds where GetDetailRect takes the content bounds; the fallbacks are the
    // same.
    if (WithKindBitmap(*this, [&rect](const auto& image) { rect = image.GetTileBounds(); }))
        return rect;
    return IsText() ? GetTextRect() : TRect(GetWidth(), GetHeight());
}

TRect CMangaLayer::GetDraftRectInDoc() const
{
    return IsRaster() ? TRect(GetDraftRect(), GetOfsX(), GetOfsY()) : GetDraftRect();
}

// ---- content tests ----

bool CMangaLayer::HasPixels() const
{
    bool content = false;
    WithKindBitmap(*this, [&content](const auto& image) { content = image.HasContent(); });
    return content;
}

bool CMangaLayer::HasPixelsIn(const TRect& rect) const
{
    bool content = false;
    // The rect is in bitmap pixels, without the layer offset. Layers that are not raster answer
    // false.
    if (IsRaster())
        WithKindBitmap(*this, [&](const auto& image) { content = HasContentIn(image, rect); });
    return content;
}

bool CMangaLayer::HasMovableContent() const
{
    if (IsLocked())
        return false;
    // Kinds 3, 6 and 8 count as movable even when empty, a vector layer asks its objects, and the
    // rest need pixels.
    switch (GetKind()) {
    case 3:
    case 6:
    case 8:
        return true;
    case 7:
        return m_vectors.HasMovableObject();
    default:
        return HasPixels();
    }
}

bool CMangaLayer::HasEditablePathObject() const
{
    return !IsLocked() && IsVector() && m_vectors.HasEditablePathObject();
}

int64_t CMangaLayer::GetFullSizeBytes() const
{
    int64_t bytes = 0;
    // The image is passed to GetTileBytes just to choose the overload. Six 32-bit tiles with a
    // side of 128 come to 6 * 65536 = 393216 bytes.
    WithKindBitmap(*this, [&bytes](const auto& image) { bytes = image.m_tileCount * GetTileBytes(image); });
    return bytes;
}

// ---- histogram ----

void CMangaLayer::UpdateHistogram()
{
    m_histogramStale = 0;
    // The counters take unsigned tables; the bins are counts all the same.
    uint32_t* bins[4];
    // All four tables are reset whatever the kind is. A grey layer then fills table 0 alone, and a
    // kind without a branch below keeps four tables of zeros.
    for (int32_t i = 0; i < 4; ++i) {
        m_histogram[i].assign(256, 0);
        bins[i] = reinterpret_cast<uint32_t*>(m_histogram[i].data());
    }
    if (IsKind8()) {
        // The counts come from a reduced level on large layers, so they show the spread of values
        // and do not add up to the bitmap's pixel count. A null level leaves the zeros.
        if (const CImageTile8* level = GetHistogramLevel<CImageTile8>(GetLevels8()))
            CountTileHistogram8(bins[0], *level);
    } else if (IsKind32()) {
        if (const CImageTile32* level = GetHistogramLevel<CImageTile32>(GetLevels32())) {
            CountTileHistogram32(bins[0], *level);
            CountTileHistogramRgb32(bins[1], bins[2], bins[3], *level);
        }
    } else if (IsKind64()) {
        if (const CImageTile64* level = GetHistogramLevel<CImageTile64>(GetLevels64())) {
            CountTileHistogram64(bins[0], *level);
            CountTileHistogramRgb64(bins[1], bins[2], bins[3], *level);
        }
    }
}

// ---- clearing and releasing bitmaps ----

void CMangaLayer::ClearImage64()
{
    m_image64.Clear();
    // The levels are cleared with the base, or zoomed-out views would go on showing the old
    // pixels.
    ClearReductionLevels<CImageTile64>(GetLevels64());
}

// Works on the kind passed in, which need not be the layer's own; ReleaseOtherBitmaps relies on
// that. Kind 1 clears 8-bit levels, since that is what lies above its 1-bit base.
void CMangaLayer::ClearBitmap(int32_t kind)
{
    switch (kind) {
    case 1:
        m_image1.Clear();
        ClearReductionLevels<CImageTile8>(GetLevels1());
        break;
    case 2:
        m_image8.Clear();
        ClearReductionLevels<CImageTile8>(GetLevels8());
        break;
    case 4:
        m_image32.Clear();
        ClearReductionLevels<CImageTile32>(GetLevels32());
        break;
    case 5:
        ClearImage64();
        break;
    default:
        break;
    }
}

void CMangaLayer::ReleaseOtherBitmaps()
{
    const int32_t kinds[] = {1, 2, 4, 5};
    const int32_t kind = GetKind();
    // Kinds 7, 8 and 9 draw into m_image32 too, so going on with one of them would wipe its
    // picture.
    if (kind != 1 && kind != 2 && kind != 4 && kind != 5)
        return;
    for (int32_t other : kinds) {
        if (other != kind)
            ClearBitmap(other);
    }
}

void CMangaLayer::Optimize()
{
    if (IsRaster())
        WithKindBitmap(*this, [](auto& image) { image.Optimize(); });
}

} // namespace vask
