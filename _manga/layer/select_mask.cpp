/*
 * Keeps an 8-bit selection mask together with its successively halved levels, a small preview and
 * the edges of its outline. Entry 0 of m_levels points at the mask itself, so loops from 0 include
 * it and loops from 1 touch only the reductions. Edits to the mask don't reach the reductions by
 * themselves; one of the update methods has to follow. When the size changes the order is mask,
 * then level sizes, then reduction.
 */
#include "_manga/layer/select_mask.h"

#include "_manga/image/blit_clip.h"
#include "_manga/image/reduce2x.h"
#include "_manga/image/reduce_tile8.h"
#include "_manga/image/tile_pyramid.h"
#include "_manga/resample/resize.h"

namespace vask {

namespace {

constexpr int32_t kTile = 128;
constexpr int32_t kTileBytes = kTile * kTile;
constexpr int32_t kAreaResample = 3;

// Counts allocated tiles, not selected pixels: a tile full of zeros still counts.
int32_t CountTiles(const CImageTile8& image)
{
    int32_t count = 0;
    for (int32_t n = 0; n < image.m_tileCount; ++n)
        count += image.m_tiles[n] != nullptr ? 1 : 0;
    return count;
}

} // namespace

// The levels start as 1 x 1 images and get real sizes from SizeLevels. The outline is handed the
// array once all its entries are set.
CSelectMask::CSelectMask() : m_mask(0, 0), m_preview(1, 1)
{
    m_levels[0] = &m_mask;
    for (int32_t k = 1; k <= kLevelCount; ++k)
        m_levels[k] = new CImageTile8(1, 1);
    m_outline.SetSource(m_levels);
}

CSelectMask::~CSelectMask()
{
    // The edges go first, while the levels the outline was given still exist. The loop starts at 1
    // because entry 0 is a member and must not be deleted.
    m_outline.ClearEdges();
    for (int32_t k = 1; k <= kLevelCount; ++k)
        delete m_levels[k];
}

CImageTile8* CSelectMask::GetLevel(int32_t k) const
{
    // As unsigned, a negative k becomes huge, so one comparison rejects both ends.
    return static_cast<uint32_t>(k) <= static_cast<uint32_t>(kLevelCount) ? m_levels[k] : nullptr;
}

void CSelectMask::Clear()
{
    m_mask.Clear();
    for (int32_t k = 1; k <= kLevelCount; ++k)
        m_levels[k]->Clear();
    m_outline.ClearEdges();
    m_kind = 0;
}

CImageTile8* CSelectMask::GetTilesIfAny()
{
    return CountTiles(m_mask) > 0 ? &m_mask : nullptr;
}

void CSelectMask::ResizePreview()
{
    const TRect fit = GetFitAspectRect(50, 50, m_mask.m_width, m_mask.m_height);
    m_preview.Resize(fit.w, fit.h);
}

void CSelectMask::ClearPreview()
{
    m_preview.Fill(TPixel8{0});
}

void CSelectMask::ClearReductions()
{
    for (int32_t k = 1; k <= kLevelCount; ++k)
        m_levels[k]->Clear();
    ClearPreview();
}

// Writes full coverage without reading the mask, so it suits only a mask that is 255 throughout.
void CSelectMask::FillReductions()
{
    for (int32_t k = 1; k <= kLevelCount; ++k)
        m_levels[k]->Fill(TPixel8{255});
    m_preview.Fill(TPixel8{255});
}

// Covers the tiles of the mask and its levels, at one byte per pixel; the preview and the outline
// are not counted.
int32_t CSelectMask::GetMemoryUsage() const
{
    int32_t tiles = 0;
    for (int32_t k = 0; k <= kLevelCount; ++k)
        tiles += CountTiles(*m_levels[k]);
    return tiles * kTileBytes;
}

bool CSelectMask::IsFreeShape() const
{
    return CountTiles(m_mask) > 0 && m_kind != 1 && m_kind != 2;
}

void CSelectMask::CopyFrom(const CSelectMask& other)
{
    if (&other == this)
        return;
    m_owner = other.m_owner;
    for (int32_t k = 0; k <= kLevelCount; ++k)
        m_levels[k]->Copy(*other.m_levels[k]);
    m_preview.Copy(other.m_preview);
    // Only the edges are copied; the outline goes on reading this object's own levels.
    m_outline.CopyEdgesFrom(other.m_outline);
    m_kind = other.m_kind;
}

// Sizes come from the mask, so it must be resized beforehand.
void CSelectMask::SizeLevels()
{
    for (int32_t k = 1; k <= kLevelCount; ++k)
        m_levels[k]->Resize(GetPyramidLevelSize(m_mask.m_width, k), GetPyramidLevelSize(m_mask.m_height, k));
}

void CSelectMask::UpdateReductions()
{
    for (int32_t k = 0; k < kLevelCount; ++k)
        Reduce2x<CImageTile8>(m_levels[k + 1], m_levels[k]);
}

void CSelectMask::ReduceRect(const TRect& aligned)
{
    for (int32_t k = 0; k < kLevelCount; ++k) {
        TRect q = aligned;
        // One pixel of level k + 1 covers 2 << k base pixels, so the area grows to whole 2 x 2
        // blocks before it is turned into level k coordinates. For columns 128 to 199 at k = 3,
        // the width 72 grows to 80, and dividing by 8 gives x 16 and width 10.
        q.AlignOutSquare(2 << k);
        q.Divide(1 << k);
        Reduce2xRect<CImageTile8>(m_levels[k + 1], m_levels[k], q.x, q.y, q.w, q.h);
    }
}

void CSelectMask::UpdateReductionsRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    TRect r(x, y, w, h);
    r.AlignOutSquare(kTile);
    if (!ClipRectToSize(m_mask.m_width, m_mask.m_height, r))
        return;
    ReduceRect(r);
}

void CSelectMask::RebuildReductionsInRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    TRect r(x, y, w, h);
    r.AlignOutSquare(kTile);
    // Everything is emptied first, so the reductions outside the rectangle stay empty. The caller
    // must know that the mask has no coverage there.
    for (int32_t k = 1; k <= kLevelCount; ++k)
        m_levels[k]->Clear();
    TRect clipped = r;
    if (ClipRectToSize(m_mask.m_width, m_mask.m_height, clipped))
        ReduceRect(r);
    ClearPreview();
}

void CSelectMask::ResizeCanvas(int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (CountTiles(m_mask) > 0) {
        // The old content is kept aside because the mask is resized in place and then drawn into
        // again.
        const CImageTile8 old(m_mask);
        m_mask.Resize(w, h);
        CImageTile8::TContext ctx;
        ctx.m_op = PAINT_OR;
        // (x, y) is the new origin in old coordinates: with x = 10 the old column 10 lands at 0,
        // and a negative x adds a margin on the left.
        m_mask.BltAll(ctx, -x, -y, old);
    } else {
        m_mask.Resize(w, h);
    }
    SizeLevels();
    UpdateReductions();
}

TRect CSelectMask::GetScaleTarget(const TRect& bounds, int32_t oldW, int32_t oldH, int32_t width, int32_t height)
{
    const auto along = [](int32_t v, int32_t to, int32_t from) {
        // The product is formed in 64 bits, as two large sides could overflow 32. The division
        // truncates, hence the extra pixel on the sizes: a width of 100 going from 300 to 200
        // gives 66 and then 67.
        return static_cast<int32_t>(static_cast<int64_t>(v) * to / from);
    };
    return TRect(along(bounds.x, width, oldW), along(bounds.y, height, oldH), along(bounds.w, width, oldW) + 1,
                 along(bounds.h, height, oldH) + 1);
}

void CSelectMask::Scale(int32_t width, int32_t height, TProgressFunc progress)
{
    if (CountTiles(m_mask) > 0) {
        const CImageTile8 old(m_mask);
        m_mask.Resize(width, height);
        // Tile bounds can reach past the edge of the mask, so they are cut to its real size before
        // scaling.
        const TRect b = GetIntersectRect(old.GetTileBounds(), TRect(old.m_width, old.m_height));
        const TRect t = GetScaleTarget(b, old.m_width, old.m_height, width, height);
        Resize<CImageTile8, CImageTile8>(m_mask, old, t.x, t.y, t.w, t.h, kAreaResample, progress);
    } else {
        m_mask.Resize(width, height);
    }
    SizeLevels();
    UpdateReductions();
}

} // namespace vask
