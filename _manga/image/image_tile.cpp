// Tiled image storage: construction, resizing, tiles and their edit counts,
// the optimiser, pixel access, queries and the tile-wise copies. Row work is
// in image_tile_rows.cpp.
#include "_manga/image/image_tile.h"

#include "_manga/core/parallel.h"
#include "_manga/image/image_tile_format.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace vask {

namespace {

// The tile cells c0..c1 x r0..r1 that a rectangle covers, their last column
// and row extended by margin, clipped to a tilesX x tilesY grid.
struct TCellRange {
    int32_t c0;
    int32_t c1;
    int32_t r0;
    int32_t r1;
};

bool GetCellRange(const TRect& rect, int32_t tilesX, int32_t tilesY, int32_t margin, TCellRange& out)
{
    if (rect.w <= 0 || rect.h <= 0)
        return false;
    // Arithmetic shifts floor, so cells left of or above the image stay negative.
    const int64_t c0 = static_cast<int64_t>(rect.x) >> 7;
    const int64_t r0 = static_cast<int64_t>(rect.y) >> 7;
    const int64_t c1 = ((static_cast<int64_t>(rect.x) + rect.w - 1) >> 7) + margin;
    const int64_t r1 = ((static_cast<int64_t>(rect.y) + rect.h - 1) >> 7) + margin;
    out.c0 = static_cast<int32_t>(std::max<int64_t>(c0, 0));
    out.r0 = static_cast<int32_t>(std::max<int64_t>(r0, 0));
    out.c1 = static_cast<int32_t>(std::min<int64_t>(c1, tilesX - 1));
    out.r1 = static_cast<int32_t>(std::min<int64_t>(r1, tilesY - 1));
    return out.c0 <= out.c1 && out.r0 <= out.r1;
}

// BlendPixel of one tile over columns x0 .. x1 of row y; the 8 and 32-bit
// run blends give the same pixels in one call.
template <class TImage>
void BlendTileRun(TImage& tile, int32_t x0, int32_t x1, int32_t y, typename TImage::TPixel v, uint32_t o)
{
    for (int32_t x = x0; x <= x1; ++x)
        tile.BlendPixel(x, y, v, o);
}

void BlendTileRun(CImage8& tile, int32_t x0, int32_t x1, int32_t y, TPixel8 v, uint32_t o)
{
    tile.BlendHLine(x0, x1, y, v, o);
}

void BlendTileRun(CImage32& tile, int32_t x0, int32_t x1, int32_t y, TPixel32 v, uint32_t o)
{
    tile.BlendHLine(x0, x1, y, v, o);
}

// Images of fewer tiles than this visit them on the calling thread; for
// more, the workers' start costs less than the allocations, frees and
// copies the visits make.
constexpr int32_t kWorkerMinTiles = 64;

// One worker's tiles: every k-th index of the image, k the number of shares.
template <class TVisit>
struct TTileShare {
    const TVisit* m_visit;
    std::vector<int32_t> m_indices;
};

template <class TVisit>
void VisitTileShare(void* param)
{
    auto& share = *static_cast<TTileShare<TVisit>*>(static_cast<const TParallelFuncParam*>(param)->GetData());
    for (int32_t n : share.m_indices)
        (*share.m_visit)(n);
}

// visit(n) for every tile index n below count: on the workers for many
// tiles (visits of distinct tiles touch only their own entries of the
// tables), else in order here. Without the memory to share the visits out,
// they run here: a visit done again gives the same tile, at most with more
// edits counted.
template <class TVisit>
void VisitTiles(int32_t count, const TVisit& visit)
{
    if (count >= kWorkerMinTiles && IsMultiThread() && GetThreadCount() > 1) {
        try {
            std::vector<TTileShare<TVisit>> shares;
            for (std::vector<int32_t>& indices : SplitWorkItems(static_cast<size_t>(count), 0))
                shares.push_back(TTileShare<TVisit>{&visit, std::move(indices)});
            TParallelFunc job(&VisitTileShare<TVisit>);
            ParallelForEach(job, shares);
            return;
        } catch (const std::bad_alloc&) {
        }
    }
    for (int32_t n = 0; n < count; ++n)
        visit(n);
}

} // namespace

#define VASK_TILE_TEMPLATE template <class TImage, int TSize>
#define VASK_TILE CImageTile<TImage, TSize>

// ---- lifecycle ----

VASK_TILE_TEMPLATE
VASK_TILE::CImageTile(int32_t w, int32_t h)
{
    Reset();
    Resize(w, h);
}

VASK_TILE_TEMPLATE
VASK_TILE::CImageTile(const CImageTile& src)
{
    Reset();
    Copy(src);
}

VASK_TILE_TEMPLATE
VASK_TILE::CImageTile(const TImage& src)
{
    Reset();
    CopyFromImage(src);
}

VASK_TILE_TEMPLATE
VASK_TILE::~CImageTile()
{
    FreeAll();
}

VASK_TILE_TEMPLATE
void VASK_TILE::Reset()
{
    m_width = 0;
    m_height = 0;
    std::fill(m_rowBuffers, m_rowBuffers + kRowBufferSlots, nullptr);
    m_rowBufferCount = 0;
    m_tiles = nullptr;
    m_tilesX = 0;
    m_tilesY = 0;
    m_tileCount = 0;
    m_uniform = nullptr;
    m_default = TPaintTraits<TPixel>::Zero();
    m_revisions = nullptr;
    m_noCount = false;
}

// Frees every tile, table and row buffer; the image is 0 x 0 afterwards.
VASK_TILE_TEMPLATE
void VASK_TILE::FreeAll()
{
    for (int32_t n = 0; n < m_tileCount; ++n)
        delete m_tiles[n];
    std::free(m_tiles);
    std::free(m_uniform);
    std::free(m_revisions);
    for (TRow*& buffer : m_rowBuffers) {
        std::free(buffer);
        buffer = nullptr;
    }
    m_tiles = nullptr;
    m_uniform = nullptr;
    m_revisions = nullptr;
    m_rowBufferCount = 0;
    m_width = 0;
    m_height = 0;
    m_tilesX = 0;
    m_tilesY = 0;
    m_tileCount = 0;
}

// Builds the tables of a w x h image on a 0 x 0 one. Edit counts start at
// restartAbove + 1 when that is not 0 and counting is on. Row buffers come
// on first use.
VASK_TILE_TEMPLATE
bool VASK_TILE::AllocateTables(int32_t w, int32_t h, uint32_t restartAbove)
{
    if (w <= 0 || h <= 0)
        return true;
    const int64_t tilesX = (static_cast<int64_t>(w) + kTileMask) >> kTileShift;
    const int64_t tilesY = (static_cast<int64_t>(h) + kTileMask) >> kTileShift;
    const int64_t count = tilesX * tilesY;
    if (count > INT32_MAX)
        return false;
    const size_t n = static_cast<size_t>(count);
    m_tiles = static_cast<TImage**>(ImageMalloc(n * sizeof(TImage*)));
    m_uniform = static_cast<TPixel*>(ImageMalloc(n * sizeof(TPixel)));
    m_revisions = static_cast<TTileRevision*>(ImageMalloc(n * sizeof(TTileRevision)));
    if (m_tiles == nullptr || m_uniform == nullptr || m_revisions == nullptr) {
        std::free(m_tiles);
        std::free(m_uniform);
        std::free(m_revisions);
        m_tiles = nullptr;
        m_uniform = nullptr;
        m_revisions = nullptr;
        return false;
    }
    std::fill(m_tiles, m_tiles + n, nullptr);
    std::fill(m_uniform, m_uniform + n, TPaintTraits<TPixel>::Zero());
    std::memset(m_revisions, 0, n * sizeof(TTileRevision));
    if (restartAbove != 0 && !m_noCount) {
        for (size_t i = 0; i < n; ++i)
            m_revisions[i].m_edit = restartAbove + 1;
    }
    m_width = w;
    m_height = h;
    m_tilesX = static_cast<int32_t>(tilesX);
    m_tilesY = static_cast<int32_t>(tilesY);
    m_tileCount = static_cast<int32_t>(count);
    m_rowBufferCount = kRowBufferSlots;
    return true;
}

VASK_TILE_TEMPLATE
uint32_t VASK_TILE::GetMaxEdit() const
{
    uint32_t maxEdit = 0;
    for (int32_t n = 0; n < m_tileCount; ++n)
        maxEdit = std::max(maxEdit, m_revisions[n].m_edit);
    return maxEdit;
}

VASK_TILE_TEMPLATE
bool VASK_TILE::Resize(int32_t w, int32_t h)
{
    if (w <= 0 || h <= 0) {
        w = 0;
        h = 0;
    }
    const uint32_t maxEdit = GetMaxEdit();
    Clear();
    if (w == m_width && h == m_height)
        return true;
    FreeAll();
    return AllocateTables(w, h, maxEdit);
}

VASK_TILE_TEMPLATE
void VASK_TILE::Clear()
{
    Fill(m_default);
}

VASK_TILE_TEMPLATE
void VASK_TILE::Fill(TPixel v)
{
    VisitTiles(m_tileCount, [this, v](int32_t n) { MakeAbsent(n, v); });
}

// An image of the source's size is copied over in place: the tiles both
// have are reused rather than freed and made again, and the tiles the
// source lacks are freed before any is made, so that the image never holds
// more tiles than the larger of the two.
VASK_TILE_TEMPLATE
void VASK_TILE::Copy(const CImageTile& src)
{
    if (&src == this)
        return;
    if (src.m_width != m_width || src.m_height != m_height) {
        if (!Resize(src.m_width, src.m_height))
            return;
    } else {
        VisitTiles(m_tileCount, [this, &src](int32_t n) {
            if (src.m_tiles[n] == nullptr)
                MakeAbsent(n, src.m_uniform[n]);
        });
    }
    VisitTiles(m_tileCount, [this, &src](int32_t n) { TakeTile(n, src, n); });
}

VASK_TILE_TEMPLATE
bool VASK_TILE::SwapTiles(CImageTile& other)
{
    if (other.m_width != m_width || other.m_height != m_height)
        return false;
    std::swap(m_tiles, other.m_tiles);
    std::swap(m_uniform, other.m_uniform);
    std::swap(m_revisions, other.m_revisions);
    return true;
}

VASK_TILE_TEMPLATE
void VASK_TILE::Swap(CImageTile& other)
{
    std::swap(m_width, other.m_width);
    std::swap(m_height, other.m_height);
    std::swap_ranges(m_rowBuffers, m_rowBuffers + kRowBufferSlots, other.m_rowBuffers);
    std::swap(m_rowBufferCount, other.m_rowBufferCount);
    std::swap(m_tiles, other.m_tiles);
    std::swap(m_tilesX, other.m_tilesX);
    std::swap(m_tilesY, other.m_tilesY);
    std::swap(m_tileCount, other.m_tileCount);
    std::swap(m_uniform, other.m_uniform);
    std::swap(m_revisions, other.m_revisions);
}

VASK_TILE_TEMPLATE
void VASK_TILE::SetNoCount(bool on)
{
    m_noCount = on;
}

// ---- tiles ----

VASK_TILE_TEMPLATE
void VASK_TILE::TouchTile(int32_t n)
{
    AddEdits(n, 1);
}

VASK_TILE_TEMPLATE
void VASK_TILE::TouchTile(int32_t n, uint32_t count)
{
    AddEdits(n, count);
}

VASK_TILE_TEMPLATE
void VASK_TILE::AddEdits(int32_t n, uint32_t count)
{
    if (!m_noCount && static_cast<uint32_t>(n) < static_cast<uint32_t>(m_tileCount))
        m_revisions[n].m_edit += count;
}

// A new 128 x 128 tile showing the uniform value it replaces (undefined
// pixels without fill); null when it cannot be allocated (the flat image
// then falls back to 1 x 1). A value of all-zero bits comes from zeroed
// memory instead of a fill.
VASK_TILE_TEMPLATE
TImage* VASK_TILE::CreateTile(int32_t n, bool fill)
{
    const bool zero = fill && TTileFormat<TImage>::Bits(m_uniform[n]) == 0;
    TImage* tile = zero ? new (std::nothrow) TImage(kTileSize, kTileSize, kZeroPixels)
                        : new (std::nothrow) TImage(kTileSize, kTileSize);
    if (tile == nullptr)
        return nullptr;
    if (tile->m_width != kTileSize || tile->m_height != kTileSize) {
        delete tile;
        return nullptr;
    }
    if (fill && !zero)
        tile->Fill(m_uniform[n]);
    m_tiles[n] = tile;
    TouchTile(n);
    return tile;
}

// Tile n for writing: a present tile counts its fetch, an absent one is
// created (filled with its value when fill is true).
VASK_TILE_TEMPLATE
TImage* VASK_TILE::FetchTile(int32_t n, bool fill)
{
    TImage* tile = m_tiles[n];
    if (tile == nullptr)
        return CreateTile(n, fill);
    for (uint32_t i = 0; i < TTileFormat<TImage>::kPresentTouches; ++i)
        TouchTile(n);
    return tile;
}

// Tile n becomes absent with value v; counted when that changes anything.
VASK_TILE_TEMPLATE
void VASK_TILE::MakeAbsent(int32_t n, TPixel v)
{
    typedef TTileFormat<TImage> F;
    if (m_tiles[n] != nullptr) {
        delete m_tiles[n];
        m_tiles[n] = nullptr;
    } else if (F::Bits(m_uniform[n]) == F::Bits(v)) {
        return;
    }
    m_uniform[n] = v;
    TouchTile(n);
}

VASK_TILE_TEMPLATE
TImage* VASK_TILE::GetTileForWrite(int32_t col, int32_t row)
{
    if (static_cast<uint32_t>(col) >= static_cast<uint32_t>(m_tilesX) ||
        static_cast<uint32_t>(row) >= static_cast<uint32_t>(m_tilesY))
        return nullptr;
    return FetchTile(col + row * m_tilesX);
}

VASK_TILE_TEMPLATE
TImage* VASK_TILE::GetTileForWriteUnchecked(int32_t col, int32_t row)
{
    return FetchTile(col + row * m_tilesX);
}

VASK_TILE_TEMPLATE
TImage* VASK_TILE::GetTileForOverwrite(int32_t col, int32_t row)
{
    if (static_cast<uint32_t>(col) >= static_cast<uint32_t>(m_tilesX) ||
        static_cast<uint32_t>(row) >= static_cast<uint32_t>(m_tilesY))
        return nullptr;
    return FetchTile(col + row * m_tilesX, false);
}

VASK_TILE_TEMPLATE
TImage* VASK_TILE::GetTileOrValue(int32_t col, int32_t row, TPixel& value)
{
    value = m_default;
    if (static_cast<uint32_t>(col) >= static_cast<uint32_t>(m_tilesX) ||
        static_cast<uint32_t>(row) >= static_cast<uint32_t>(m_tilesY))
        return nullptr;
    const int32_t n = col + row * m_tilesX;
    value = m_uniform[n];
    if (m_tiles[n] == nullptr)
        return nullptr;
    TouchTile(n);
    return m_tiles[n];
}

VASK_TILE_TEMPLATE
void VASK_TILE::ClearTile(int32_t col, int32_t row)
{
    FillTile(col, row, m_default);
}

VASK_TILE_TEMPLATE
void VASK_TILE::FillTile(int32_t col, int32_t row, TPixel v)
{
    if (static_cast<uint32_t>(col) < static_cast<uint32_t>(m_tilesX) &&
        static_cast<uint32_t>(row) < static_cast<uint32_t>(m_tilesY))
        MakeAbsent(col + row * m_tilesX, v);
}

VASK_TILE_TEMPLATE
void VASK_TILE::PrepareTiles(int32_t x, int32_t y, int32_t w, int32_t h)
{
    TCellRange cells;
    if (!GetCellRange(TRect(x, y, w, h), m_tilesX, m_tilesY, 0, cells))
        return;
    for (int32_t row = cells.r0; row <= cells.r1; ++row) {
        for (int32_t col = cells.c0; col <= cells.c1; ++col)
            FetchTile(col + row * m_tilesX);
    }
}

// ---- optimising ----

VASK_TILE_TEMPLATE
void VASK_TILE::OptimizeTile(int32_t n)
{
    typedef TTileFormat<TImage> F;
    m_noCount = true;
    if (TImage* tile = m_tiles[n]) {
        TPixel v;
        if (tile->IsUniform(v)) {
            F::Normalize(v);
            MakeAbsent(n, v);
        } else {
            tile->ClearTransparent();
        }
    }
    m_noCount = false;
}

VASK_TILE_TEMPLATE
void VASK_TILE::Optimize()
{
    for (int32_t n = 0; n < m_tileCount; ++n)
        OptimizeTile(n);
}

VASK_TILE_TEMPLATE
void VASK_TILE::OptimizeRect(const TRect& rect)
{
    TCellRange cells;
    if (!GetCellRange(rect, m_tilesX, m_tilesY, TTileFormat<TImage>::kOptimizeMargin, cells))
        return;
    for (int32_t row = cells.r0; row <= cells.r1; ++row) {
        for (int32_t col = cells.c0; col <= cells.c1; ++col)
            OptimizeTile(col + row * m_tilesX);
    }
}

// ---- queries ----

VASK_TILE_TEMPLATE
TRect VASK_TILE::GetTileBounds() const
{
    // Finds the first and last used rows from the ends of the table, then in
    // each row between them only looks at the columns outside the span found
    // so far: a layer painted all over costs a few tiles a row.
    typedef TTileFormat<TImage> F;
    auto used = [this](int32_t n) { return m_tiles[n] != nullptr || F::Bits(m_uniform[n]) != 0; };
    int32_t first = 0;
    while (first < m_tileCount && !used(first))
        ++first;
    if (first == m_tileCount)
        return TRect();
    int32_t last = m_tileCount - 1;
    while (!used(last))
        --last;
    const int32_t top = first / m_tilesX;
    const int32_t bottom = last / m_tilesX;
    int32_t left = first % m_tilesX;
    int32_t right = last % m_tilesX;
    if (left > right)
        std::swap(left, right);
    for (int32_t row = top; row <= bottom; ++row) {
        const int32_t base = row * m_tilesX;
        for (int32_t col = 0; col < left; ++col) {
            if (used(base + col)) {
                left = col;
                break;
            }
        }
        for (int32_t col = m_tilesX - 1; col > right; --col) {
            if (used(base + col)) {
                right = col;
                break;
            }
        }
    }
    // The last squares clipped to the image on their own: those of the
    // widest images would otherwise end past an int.
    const int32_t x = left * kTileSize;
    const int32_t y = top * kTileSize;
    const int32_t x1 = right * kTileSize;
    const int32_t y1 = bottom * kTileSize;
    return TRect(x, y, x1 - x + std::min(kTileSize, m_width - x1), y1 - y + std::min(kTileSize, m_height - y1));
}

VASK_TILE_TEMPLATE
bool VASK_TILE::HasContent() const
{
    typedef TTileFormat<TImage> F;
    for (int32_t n = 0; n < m_tileCount; ++n) {
        if (m_tiles[n] != nullptr || F::Bits(m_uniform[n]) != 0)
            return true;
    }
    return false;
}

VASK_TILE_TEMPLATE
TRect VASK_TILE::GetContentBounds() const
{
    typedef TTileFormat<TImage> F;
    const TRect b = GetTileBounds();
    if (b.IsEmpty())
        return TRect();
    auto rowHasInk = [&](int32_t y) {
        for (int32_t x = b.x; x < b.GetRight(); ++x) {
            if (F::Bits(GetPixel(x, y)) != 0)
                return true;
        }
        return false;
    };
    int32_t top = b.y;
    while (top < b.GetBottom() && !rowHasInk(top))
        ++top;
    if (top == b.GetBottom())
        return TRect();
    int32_t bottom = b.GetBottom() - 1;
    while (!rowHasInk(bottom))
        --bottom;
    // Rows outside top..bottom hold no ink, so the column scans stop there.
    auto columnHasInk = [&](int32_t x) {
        for (int32_t y = top; y <= bottom; ++y) {
            if (F::Bits(GetPixel(x, y)) != 0)
                return true;
        }
        return false;
    };
    int32_t left = b.x;
    while (!columnHasInk(left))
        ++left;
    int32_t right = b.GetRight() - 1;
    while (!columnHasInk(right))
        --right;
    return TRect(left, top, right - left + 1, bottom - top + 1);
}

// ---- pixels ----

VASK_TILE_TEMPLATE
typename VASK_TILE::TPixel VASK_TILE::GetPixel(int32_t x, int32_t y) const
{
    if (static_cast<uint32_t>(x) >= static_cast<uint32_t>(m_width) ||
        static_cast<uint32_t>(y) >= static_cast<uint32_t>(m_height))
        return TPaintTraits<TPixel>::Zero();
    const int32_t n = (x >> kTileShift) + (y >> kTileShift) * m_tilesX;
    if (const TImage* tile = m_tiles[n])
        return TTileFormat<TImage>::Load(*tile, x & kTileMask, y & kTileMask);
    return m_uniform[n];
}

// The tile of pixel (x, y) ready for a write, n its index: null outside the
// image, when the tile is absent and the rule leaves it alone, or when it
// cannot be created. Fetching a present tile counts nothing here.
VASK_TILE_TEMPLATE
TImage* VASK_TILE::PixelTile(int32_t x, int32_t y, TAbsentRule rule, TPixel v, int32_t& n)
{
    typedef TTileFormat<TImage> F;
    if (static_cast<uint32_t>(x) >= static_cast<uint32_t>(m_width) ||
        static_cast<uint32_t>(y) >= static_cast<uint32_t>(m_height))
        return nullptr;
    n = (x >> kTileShift) + (y >> kTileShift) * m_tilesX;
    if (TImage* tile = m_tiles[n])
        return tile;
    const uint64_t value = F::Bits(v);
    const uint64_t uniform = F::Bits(m_uniform[n]);
    if ((rule == SKIP_EQUAL && value == uniform) || (rule == SKIP_BELOW && value < uniform) ||
        (rule == SKIP_ABOVE && uniform < value))
        return nullptr;
    return CreateTile(n);
}

VASK_TILE_TEMPLATE
void VASK_TILE::SetPixel(int32_t x, int32_t y, TPixel v)
{
    WritePixel(x, y, SKIP_EQUAL, v,
               [v](TImage& tile, int32_t tx, int32_t ty) { TTileFormat<TImage>::Store(tile, tx, ty, v); });
}

VASK_TILE_TEMPLATE
void VASK_TILE::BlendPixel(int32_t x, int32_t y, TPixel v, uint32_t o)
{
    const uint32_t opacity = o & TTileFormat<TImage>::kOpacityMask;
    WritePixel(x, y, SKIP_EQUAL, v,
               [v, opacity](TImage& tile, int32_t tx, int32_t ty) { tile.BlendPixel(tx, ty, v, opacity); });
}

VASK_TILE_TEMPLATE
void VASK_TILE::BlendPixelRun(int32_t x0, int32_t x1, int32_t y, TPixel v, uint32_t o)
{
    const uint32_t opacity = o & TTileFormat<TImage>::kOpacityMask;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, m_width - 1);
    for (int32_t x = x0; x <= x1;) {
        const int32_t end = std::min(x1, x | kTileMask);
        int32_t n = 0;
        if (TImage* tile = PixelTile(x, y, SKIP_EQUAL, v, n)) {
            BlendTileRun(*tile, x & kTileMask, end & kTileMask, y & kTileMask, v, opacity);
            AddEdits(n, static_cast<uint32_t>(end - x + 1));
        }
        x = end + 1;
    }
}

VASK_TILE_TEMPLATE
void VASK_TILE::BlendPixelOpaque(int32_t x, int32_t y, TPixel v, uint32_t o)
{
    const uint32_t opacity = o & TTileFormat<TImage>::kOpacityMask;
    WritePixel(x, y, SKIP_EQUAL, v,
               [v, opacity](TImage& tile, int32_t tx, int32_t ty) { tile.BlendPixelOpaque(tx, ty, v, opacity); });
}

VASK_TILE_TEMPLATE
void VASK_TILE::MaxPixel(int32_t x, int32_t y, TPixel v, uint32_t o)
{
    const uint32_t opacity = o & TTileFormat<TImage>::kOpacityMask;
    WritePixel(x, y, SKIP_BELOW, v, [v, opacity](TImage& tile, int32_t tx, int32_t ty) {
        TTileFormat<TImage>::MaxPixel(tile, tx, ty, v, opacity);
    });
}

VASK_TILE_TEMPLATE
void VASK_TILE::MinPixel(int32_t x, int32_t y, TPixel v)
{
    WritePixel(x, y, SKIP_ABOVE, v, [v](TImage& tile, int32_t tx, int32_t ty) { tile.MinPixel(tx, ty, v); });
}

VASK_TILE_TEMPLATE
void VASK_TILE::MixPixel(int32_t x, int32_t y, TPixel v, uint32_t o)
{
    const uint32_t opacity = o & TTileFormat<TImage>::kOpacityMask;
    WritePixel(x, y, SKIP_NEVER, v,
               [v, opacity](TImage& tile, int32_t tx, int32_t ty) { tile.MixPixel(tx, ty, v, opacity); });
}

// ---- tile-wise copies ----

// Tile n takes src's tile sn: a present source tile is copied whole into
// this tile (fetched for writing) together with its uniform value and
// counted once more; an absent one makes this tile absent with its value,
// counted when that changes anything.
VASK_TILE_TEMPLATE
void VASK_TILE::TakeTile(int32_t n, const CImageTile& src, int32_t sn)
{
    const TImage* source = src.m_tiles[sn];
    if (source == nullptr) {
        MakeAbsent(n, src.m_uniform[sn]);
        return;
    }
    TImage* tile = FetchTile(n);
    if (tile == nullptr)
        return;
    tile->Copy(*source);
    m_uniform[n] = src.m_uniform[sn];
    TouchTile(n);
}

VASK_TILE_TEMPLATE
void VASK_TILE::PasteTilesAt(int32_t x, int32_t y, const CImageTile& src)
{
    if (&src == this)
        return;
    Clear();
    const int32_t offsetX = x / kTileSize;
    const int32_t offsetY = y / kTileSize;
    for (int32_t row = 0; row < src.m_tilesY; ++row) {
        const int64_t dstRow = static_cast<int64_t>(offsetY) + row;
        if (dstRow < 0 || dstRow >= m_tilesY)
            continue;
        for (int32_t col = 0; col < src.m_tilesX; ++col) {
            const int64_t dstCol = static_cast<int64_t>(offsetX) + col;
            if (dstCol < 0 || dstCol >= m_tilesX)
                continue;
            TakeTile(static_cast<int32_t>(dstCol + dstRow * m_tilesX), src, col + row * src.m_tilesX);
        }
    }
}

VASK_TILE_TEMPLATE
bool VASK_TILE::CopyTilesInRect(const CImageTile& src, const TRect* rect)
{
    if (rect == nullptr || rect->IsEmpty() || &src == this || src.m_width != m_width || src.m_height != m_height)
        return true;
    TCellRange cells;
    if (!GetCellRange(*rect, m_tilesX, m_tilesY, 0, cells))
        return true;
    bool complete = true;
    for (int32_t row = cells.r0; row <= cells.r1; ++row) {
        for (int32_t col = cells.c0; col <= cells.c1; ++col) {
            const int32_t n = col + row * m_tilesX;
            if (const TImage* source = src.m_tiles[n]) {
                if (TImage* tile = FetchTile(n))
                    tile->Copy(*source);
                else
                    complete = false;
            } else {
                MakeAbsent(n, src.m_uniform[n]);
            }
        }
    }
    return complete;
}

VASK_TILE_TEMPLATE
void VASK_TILE::CopyRectByTiles(const CImageTile& src, const TRect& rect)
{
    if (&src == this || src.m_width != m_width || src.m_height != m_height)
        return;
    TCellRange cells;
    if (!GetCellRange(rect, m_tilesX, m_tilesY, 0, cells))
        return;
    for (int32_t row = cells.r0; row <= cells.r1; ++row) {
        for (int32_t col = cells.c0; col <= cells.c1; ++col)
            CopyCell(src, col, row, rect);
    }
}

// The part of rect inside tile (col, row), copied from src's tile or
// filled with its uniform value.
VASK_TILE_TEMPLATE
void VASK_TILE::CopyCell(const CImageTile& src, int32_t col, int32_t row, const TRect& rect)
{
    typedef TTileFormat<TImage> F;
    const int32_t n = col + row * m_tilesX;
    TRect local = GetIntersectRect(TRect(col * kTileSize, row * kTileSize, kTileSize, kTileSize), rect);
    if (local.IsEmpty())
        return;
    local.Offset(-col * kTileSize, -row * kTileSize);
    const TImage* source = src.m_tiles[n];
    const TPixel sourceValue = src.m_uniform[n];
    TImage* tile = m_tiles[n];
    if (tile != nullptr) {
        TouchTile(n);
    } else {
        if (source == nullptr && local.EqualsSize(kTileSize, kTileSize)) {
            if (F::Bits(sourceValue) == F::Bits(m_uniform[n]))
                return;
            MakeAbsent(n, sourceValue);
            if (F::kWholeTileFillStaysAbsent)
                return;
        }
        const bool filledWithSource = source == nullptr && F::Bits(sourceValue) == F::Bits(m_uniform[n]);
        tile = CreateTile(n);
        if (tile == nullptr)
            return;
        // A new tile already shows its old uniform value everywhere. The
        // caller is about to write the rectangle (the area application paints
        // the stroke over what it restored), into a block that has waited
        // cold in the pool.
        if (filledWithSource) {
            tile->PrefetchRectForWrite(local.x, local.y, local.w, local.h);
            return;
        }
    }
    if (source != nullptr)
        tile->CopyRect(*source, local);
    else
        tile->FillRect(local.x, local.y, local.w, local.h, sourceValue);
}

#undef VASK_TILE
#undef VASK_TILE_TEMPLATE

template class CImageTile<CImage1, 128>;
template class CImageTile<CImage8, 128>;
template class CImageTile<CImage16, 128>;
template class CImageTile<CImage32, 128>;
template class CImageTile<CImage64, 128>;

} // namespace vask
