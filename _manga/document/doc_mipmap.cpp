/*
 * Keeps a tiled composite of the document and its successively halved copies current. Invalidating
 * grows the dirty rectangle under a lock and clears done flags; rendering takes the lowest clear
 * flag, composites that tile and reduces it into the smaller levels. The dirty rectangle and the
 * flags are independent, so clearing one leaves the other alone. Resize has to run before a tile
 * can be rendered, since it creates the flags.
 */
#include "_manga/document/doc_mipmap.h"

#include "_manga/document/layer_compositor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/blt.h"
#include "_manga/image/reduce2x.h"
#include "_manga/raster/line_draw.h"

#include <algorithm>

namespace vask {

namespace {

const int32_t kTile = 128;
const TPixel32 kFrameGreen{0xFF008000u};
const uint8_t kFrameOpacity = 128;

} // namespace

CDocMipmap::CDocMipmap(CMangaDoc* doc)
    : m_doc(doc), m_dirty(), m_enabled(false), m_renderAtOnce(false), m_image(0, 0)
{
    m_levels.m_levels[0] = &m_image;
    AllocatePyramidLevels<CImageTile32>(m_levels);
    ResizeMipmapLevels<CImageTile32>(m_levels);
}

CDocMipmap::~CDocMipmap()
{
    FreePyramidLevels<CImageTile32>(m_levels);
}

void CDocMipmap::Resize(int32_t width, int32_t height)
{
    m_image.Resize(width, height);
    ResizeMipmapLevels<CImageTile32>(m_levels);
    // The tile counts are read after the image has its new size, so the flags match the new grid:
    // 300 x 200 pixels give 3 x 2 flags.
    m_tileDone.assign(static_cast<size_t>(m_image.m_tilesX) * static_cast<size_t>(m_image.m_tilesY), false);
}

void CDocMipmap::IncludeDirty(const TRect& rect)
{
    // The mutex is not recursive, so a caller already holding GetDirtyLock must not come here.
    std::lock_guard<std::mutex> lock(m_dirtyLock);
    m_dirty.Include(rect);
}

void CDocMipmap::ClearDirtyRect()
{
    std::lock_guard<std::mutex> lock(m_dirtyLock);
    m_dirty = TRect();
}

void CDocMipmap::InvalidateAll()
{
    TRect whole;
    whole.SetSize(m_doc->GetWidth(), m_doc->GetHeight());
    IncludeDirty(whole);
    ClearAllTileFlags();
    if (m_renderAtOnce)
        RenderAll();
}

void CDocMipmap::InvalidateRect(int32_t x, int32_t y, int32_t w, int32_t h, bool renderNow)
{
    IncludeDirty(TRect(x, y, w, h));
    if (m_enabled)
        ClearTileFlags(x, y, w, h);
    if (renderNow && m_renderAtOnce)
        RenderAll();
}

void CDocMipmap::ClearTileFlags(int32_t x, int32_t y, int32_t w, int32_t h)
{
    // A rectangle at x 100 with width 60 touches columns 0 and 1. The loop bounds clamp the cells
    // to the grid, so one outside the canvas clears nothing.
    TRect cells(x, y, w, h);
    cells.ToCells(kTile);
    for (int32_t r = std::max(cells.y, 0); r < std::min(cells.y + cells.h, m_image.m_tilesY); ++r) {
        for (int32_t c = std::max(cells.x, 0); c < std::min(cells.x + cells.w, m_image.m_tilesX); ++c)
            m_tileDone[static_cast<size_t>(c + r * m_image.m_tilesX)] = false;
    }
}

void CDocMipmap::ClearTileFlagsIfEnabled(int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (m_enabled)
        ClearTileFlags(x, y, w, h);
}

void CDocMipmap::ClearAllTileFlags()
{
    std::fill(m_tileDone.begin(), m_tileDone.end(), false);
}

bool CDocMipmap::IsComplete() const
{
    return m_enabled && std::find(m_tileDone.begin(), m_tileDone.end(), false) == m_tileDone.end();
}

void CDocMipmap::RenderTile(uint32_t column, uint32_t row)
{
    const uint64_t i = uint64_t(column) + uint64_t(row) * uint64_t(m_image.m_tilesX);
    if (i >= m_tileDone.size())
        return;
    // Set before the work, so a tile that turns out empty also counts as done and RenderAll is
    // sure to end.
    m_tileDone[static_cast<size_t>(i)] = true;
    TRenderParam param;
    param.m_activeLayerOnly = m_doc->IsShowActiveLayerOnly() ? 1 : 0;
    param.m_background = 0;
    param.m_includeDraft = 1;
    param.m_include3D = 1;
    CImage32 image(kTile, kTile);
    const int32_t c = static_cast<int32_t>(column);
    const int32_t r = static_cast<int32_t>(row);
    m_image.ClearTile(c, r);
    m_doc->GetCompositor()->RenderTile128(image, &param, c, r);
    if (!image.IsFilledWith(TPixel32{0})) {
        if (CImage32* tile = m_image.GetTileForWrite(c, r)) {
            TBltContext<CImage32> ctx;
            ctx.m_op = PAINT_OR;
            ctx.m_thread = -1;
            tile->BltAll(ctx, 0, 0, image);
            DrawLine<CImage32>(*tile, 0, 0, 127, 0, kFrameGreen, kFrameOpacity);
            DrawLine<CImage32>(*tile, 0, 127, 127, 127, kFrameGreen, kFrameOpacity);
            // The vertical lines run from 1 to 126 because the horizontal ones already cover the
            // corners, which would otherwise be blended with the frame colour twice.
            DrawLine<CImage32>(*tile, 0, 1, 0, 126, kFrameGreen, kFrameOpacity);
            DrawLine<CImage32>(*tile, 127, 1, 127, 126, kFrameGreen, kFrameOpacity);
        }
    }
    RefreshLevels(c, r);
}

void CDocMipmap::RefreshLevels(int32_t column, int32_t row)
{
    const TRect r = GetIntersectRect(TRect(column * kTile, row * kTile, kTile, kTile),
                                     TRect(0, 0, m_image.m_width, m_image.m_height));
    if (r.w <= 0 || r.h <= 0)
        return;
    // Each level is reduced from the one before it, so the order must ascend. Widening to
    // multiples of 2 << k document pixels gives level k whole pixel pairs: x 256 to 300 with k 3
    // becomes 256 to 304, which is 32 to 38 in level 3.
    for (int32_t k = 0; k < TTilePyramid::kLevelCount - 1; ++k) {
        TRect s = r;
        s.AlignOutSquare(2 << k);
        s.Divide(1 << k);
        Reduce2xRect<CImageTile32>(GetLevel(k + 1), GetLevel(k), s.x, s.y, s.w, s.h);
    }
}

bool CDocMipmap::RenderNextTile(int32_t* percent)
{
    const auto next = std::find(m_tileDone.begin(), m_tileDone.end(), false);
    if (next == m_tileDone.end())
        return true;
    const int64_t i = next - m_tileDone.begin();
    const int64_t across = m_image.m_tilesX;
    RenderTile(static_cast<uint32_t>(i % across), static_cast<uint32_t>(i / across));
    // The share done before this tile: index 3 of 12 reports 25. The call that renders the last
    // tile still returns false; the next one finds nothing left and returns true.
    if (percent != nullptr)
        *percent = static_cast<int32_t>(static_cast<double>(i) / static_cast<double>(m_tileDone.size()) * 100.0);
    return false;
}

bool CDocMipmap::RenderStep(int32_t* percent)
{
    // Stays at 100 when disabled or when nothing is pending; otherwise RenderNextTile overwrites
    // it.
    if (percent != nullptr)
        *percent = 100;
    if (!m_enabled)
        return true;
    return RenderNextTile(percent);
}

void CDocMipmap::RenderAll()
{
    while (m_enabled && !RenderNextTile(nullptr)) {
    }
}

int64_t CDocMipmap::GetMemoryUsage() const
{
    int64_t tiles = 0;
    for (int32_t k = 0; k < TTilePyramid::kLevelCount; ++k) {
        const CImageTile32* level = GetLevel(k);
        if (level == nullptr)
            continue;
        for (int32_t n = 0; n < level->m_tileCount; ++n)
            tiles += level->m_tiles[n] != nullptr ? 1 : 0;
    }
    return tiles * kTile * kTile * 4;
}

} // namespace vask
