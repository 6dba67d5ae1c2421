#include "_manga/edit/mask_passes.h"

#include "_manga/core/parallel.h"
#include "_manga/kernel/disc_window.h"
#include "_manga/image/blt.h"
#include "_manga/raster/disc.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vask {

namespace {

const int32_t kPassTile = CImageTile8::kTileSize;

enum TPassKind { PASS_GROW, PASS_SHRINK, PASS_SHRINK_INNER };

// How the passes read and write one format: lines as bytes 0 .. kFull.
template <class TTile>
struct TMaskFormat;

template <>
struct TMaskFormat<CImageTile8> {
    static constexpr uint8_t kFull = 255;

    static uint8_t Uniform(const CImageTile8& mask, int32_t n) { return mask.m_uniform[n].m_v; }
    static uint8_t Read(const CImage8& tile, int32_t x, int32_t y) { return tile.m_pixels[y * tile.m_stride + x]; }

    static void ReadLine(const CImage8& tile, bool h, int32_t q, uint8_t* line)
    {
        const ptrdiff_t stride = tile.m_stride;
        if (h) {
            std::memcpy(line, tile.m_pixels + q * stride, kPassTile);
            return;
        }
        const uint8_t* p = tile.m_pixels + q;
        for (int32_t i = 0; i < kPassTile; ++i, p += stride)
            line[i] = *p;
    }

    // Positions first .. last of line q raised (grow) or lowered to v.
    static void WriteRun(CImage8& tile, bool h, int32_t q, int32_t first, int32_t last, uint8_t v, bool grow)
    {
        const ptrdiff_t step = h ? 1 : tile.m_stride;
        uint8_t* p = tile.m_pixels + (h ? q * tile.m_stride + first : first * tile.m_stride + q);
        for (int32_t i = first; i <= last; ++i, p += step)
            *p = grow ? std::max(*p, v) : std::min(*p, v);
    }

    static void SetValue(CImageTile8& mask, int32_t x, int32_t y, uint8_t v) { mask.SetPixel(x, y, TPixel8{v}); }
};

template <>
struct TMaskFormat<CImageTile1> {
    static constexpr uint8_t kFull = 1;

    static uint8_t Uniform(const CImageTile1& mask, int32_t n) { return mask.m_uniform[n].m_v != 0 ? 1 : 0; }
    static uint8_t Read(const CImage1& tile, int32_t x, int32_t y)
    {
        return (tile.m_pixels[y * tile.m_stride + (x >> 3)] >> (x & 7)) & 1;
    }

    static void ReadLine(const CImage1& tile, bool h, int32_t q, uint8_t* line)
    {
        const ptrdiff_t stride = tile.m_stride;
        if (h) {
            const uint8_t* row = tile.m_pixels + q * stride;
            for (int32_t i = 0; i < kPassTile; ++i)
                line[i] = (row[i >> 3] >> (i & 7)) & 1;
            return;
        }
        const uint8_t* p = tile.m_pixels + (q >> 3);
        const int32_t bit = q & 7;
        for (int32_t i = 0; i < kPassTile; ++i, p += stride)
            line[i] = (*p >> bit) & 1;
    }

    // Sets (v = 1, grow) or clears (v = 0, shrink) the bits first .. last of line q.
    static void WriteRun(CImage1& tile, bool h, int32_t q, int32_t first, int32_t last, uint8_t v, bool grow)
    {
        const bool set = grow && v != 0;
        if (!h) {
            uint8_t* p = tile.m_pixels + first * tile.m_stride + (q >> 3);
            const uint8_t bit = static_cast<uint8_t>(1u << (q & 7));
            for (int32_t i = first; i <= last; ++i, p += tile.m_stride)
                *p = set ? static_cast<uint8_t>(*p | bit) : static_cast<uint8_t>(*p & ~bit);
            return;
        }
        uint8_t* row = tile.m_pixels + q * tile.m_stride;
        for (int32_t i = first; i <= last;) {
            const int32_t byteEnd = std::min(last, (i | 7));
            const uint32_t bits = ((2u << (byteEnd & 7)) - 1u) & ~((1u << (i & 7)) - 1u);
            uint8_t& b = row[i >> 3];
            b = set ? static_cast<uint8_t>(b | bits) : static_cast<uint8_t>(b & ~bits);
            i = byteEnd + 1;
        }
    }

    static void SetValue(CImageTile1& mask, int32_t x, int32_t y, uint8_t v)
    {
        mask.SetPixel(x, y, TPixel1{static_cast<uint8_t>(v != 0 ? 1 : 0)});
    }
};

bool IsGridTile(int32_t tilesX, int32_t tilesY, int32_t col, int32_t row)
{
    return col >= 0 && row >= 0 && col < tilesX && row < tilesY;
}

// The destination span a..b (along the pass) of line c (across) combined with v.
template <class TTile>
void WriteSpan(TTile& dst, bool h, int32_t c, int32_t a, int32_t b, uint8_t v, bool grow)
{
    a = std::max(a, 0);
    b = std::min(b, (h ? dst.m_width : dst.m_height) - 1);
    const int32_t across = c >> CImageTile8::kTileShift;
    for (int32_t t = a >> CImageTile8::kTileShift; a <= b && t <= b >> CImageTile8::kTileShift; ++t) {
        const int32_t n = h ? t + across * dst.m_tilesX : across + t * dst.m_tilesX;
        // Tiles left absent hold a value the run cannot change.
        if (auto* tile = dst.m_tiles[n]) {
            const int32_t first = std::max(a, t * kPassTile) - t * kPassTile;
            const int32_t last = std::min(b, t * kPassTile + kPassTile - 1) - t * kPassTile;
            TMaskFormat<TTile>::WriteRun(*tile, h, c & CImageTile8::kTileMask, first, last, v, grow);
        }
    }
}

template <class TTile>
void RunPassItem(const TMaskPassItem<TTile>& item, TPassKind kind)
{
    typedef TMaskFormat<TTile> F;
    const TTile& src = *item.m_src;
    const bool h = item.m_horizontal;
    const int32_t alongLen = h ? src.m_width : src.m_height;
    const int32_t acrossLen = h ? src.m_height : src.m_width;
    const int32_t alongStart = (h ? item.m_col : item.m_row) * kPassTile;
    const int32_t acrossStart = (h ? item.m_row : item.m_col) * kPassTile;
    if (acrossStart < 0 || acrossStart >= acrossLen)
        return;
    const bool inGrid = IsGridTile(src.m_tilesX, src.m_tilesY, item.m_col, item.m_row);
    const int32_t n = inGrid ? item.m_col + item.m_row * src.m_tilesX : 0;
    const auto* tile = inGrid ? src.m_tiles[n] : nullptr;
    const uint8_t uniform = inGrid ? F::Uniform(src, n) : 0;
    // Positions of the tile inside the image; the rest reads as 0 or is skipped.
    const int32_t inside = inGrid ? std::min(kPassTile, alongLen - alongStart) : 0;
    const int32_t end = kind == PASS_SHRINK_INNER ? inside : kPassTile;
    const int32_t r = item.m_radius;
    const int32_t acrossCount = std::min(kPassTile, acrossLen - acrossStart);
    uint8_t line[kPassTile];
    for (int32_t q = 0; q < acrossCount; ++q) {
        if (tile != nullptr)
            F::ReadLine(*tile, h, q, line);
        else
            std::memset(line, uniform, kPassTile);
        if (inside < kPassTile)
            std::memset(line + inside, 0, static_cast<size_t>(kPassTile - inside));
        for (int32_t p = 0; p < end;) {
            const uint8_t v = line[p];
            int32_t j = p + 1;
            while (j < end && line[j] == v)
                ++j;
            if (kind == PASS_GROW ? v != 0 : v != F::kFull)
                WriteSpan(*item.m_dst, h, acrossStart + q, alongStart + p - r, alongStart + j - 1 + r, v,
                          kind == PASS_GROW);
            p = j;
        }
    }
}

// A run of consecutive items of one wave, the work item of the parallel-for.
template <class TTile>
struct TMaskPassRange {
    const TMaskPassItem<TTile>* m_begin;
    const TMaskPassItem<TTile>* m_end;
    TPassKind m_kind;
};

template <class TTile>
void RunPassRange(void* param)
{
    const auto* range =
        static_cast<const TMaskPassRange<TTile>*>(static_cast<const TParallelFuncParam*>(param)->GetData());
    for (const TMaskPassItem<TTile>* item = range->m_begin; item != range->m_end; ++item)
        RunPassItem(*item, range->m_kind);
}

// Absent with value v, or outside the grid (absent with 0).
template <class TTile>
bool IsAbsentWith(const TTile& mask, int32_t col, int32_t row, uint8_t v)
{
    if (!IsGridTile(mask.m_tilesX, mask.m_tilesY, col, row))
        return v == 0;
    const int32_t n = col + row * mask.m_tilesX;
    return mask.m_tiles[n] == nullptr && TMaskFormat<TTile>::Uniform(mask, n) == v;
}

// Whether the item of tile (col, row) can write anything.
template <class TTile>
bool HasPassWork(const TTile& src, bool h, int32_t col, int32_t row, int32_t r, TPassKind kind)
{
    typedef TMaskFormat<TTile> F;
    if (!IsGridTile(src.m_tilesX, src.m_tilesY, col, row))
        return kind == PASS_SHRINK;
    const int32_t n = col + row * src.m_tilesX;
    const uint8_t u = F::Uniform(src, n);
    if (kind == PASS_GROW)
        return src.m_tiles[n] != nullptr || u != 0;
    const bool partial = ((h ? col : row) + 1) * kPassTile > (h ? src.m_width : src.m_height);
    if (src.m_tiles[n] == nullptr && u == F::kFull && !(partial && kind == PASS_SHRINK))
        return false;
    if (r >= kPassTile || src.m_tiles[n] != nullptr)
        return true;
    // A uniform stretch of three tiles leaves its own values as they are.
    const int32_t dc = h ? 1 : 0;
    const int32_t dr = h ? 0 : 1;
    return !(IsAbsentWith(src, col - dc, row - dr, u) && IsAbsentWith(src, col + dc, row + dr, u));
}

// Grow: every tile within reach along the pass is absent and full.
template <class TTile>
bool IsFullStretch(const TTile& src, bool h, int32_t col, int32_t row, int32_t reach)
{
    for (int32_t k = -reach; k <= reach; ++k)
        if (!IsAbsentWith(src, h ? col + k : col, h ? row : row + k, TMaskFormat<TTile>::kFull))
            return false;
    return true;
}

// Creates the destination tiles the item can change, except those whose
// value no run of the pass changes.
template <class TTile>
void PrepareItemTiles(TTile& dst, bool h, int32_t col, int32_t row, int32_t r, TPassKind kind)
{
    const int32_t alongStart = (h ? col : row) * kPassTile;
    const int32_t count = h ? dst.m_tilesX : dst.m_tilesY;
    const int32_t t0 = std::max(0, (alongStart - r) >> CImageTile8::kTileShift);
    const int32_t t1 = std::min(count - 1, (alongStart + kPassTile - 1 + r) >> CImageTile8::kTileShift);
    const uint8_t unchanged = kind == PASS_GROW ? TMaskFormat<TTile>::kFull : 0;
    for (int32_t t = t0; t <= t1; ++t) {
        const int32_t c = h ? t : col;
        const int32_t w = h ? row : t;
        if (!IsAbsentWith(dst, c, w, unchanged))
            dst.GetTileForWrite(c, w);
    }
}

template <class TTile>
void RunPassWaves(std::vector<std::vector<TMaskPassItem<TTile>>>& waves, TPassKind kind, TProgressFunc progress)
{
    for (size_t k = 0; k < waves.size(); ++k) {
        const std::vector<TMaskPassItem<TTile>>& wave = waves[k];
        const size_t count = wave.size();
        const size_t parts = std::min(count, static_cast<size_t>(IsMultiThread() ? GetThreadCount() : 1));
        std::vector<TMaskPassRange<TTile>> ranges;
        for (size_t i = 0; i < parts; ++i)
            ranges.push_back({wave.data() + count * i / parts, wave.data() + count * (i + 1) / parts, kind});
        TParallelFunc run(&RunPassRange<TTile>, nullptr);
        ParallelForEach(run, ranges);
        SetProgress(progress, static_cast<double>(k + 1) * 100.0 / static_cast<double>(waves.size()));
    }
}

// One square pass from src into dst. Items whose write reach overlaps go to
// different waves: wave = tile index along the pass modulo 2 a + 1, a the
// tiles a run reaches beyond its own.
template <class TTile>
bool RunSquarePass(const TTile& src, TTile& dst, int32_t radius, bool h, TPassKind kind, TProgressFunc progress)
{
    if (&src == &dst)
        return true;
    if (kind == PASS_GROW) {
        dst.Resize(src.m_width, src.m_height);
        dst.Clear();
    } else {
        dst.Copy(src);
    }
    const int32_t r = std::min(std::max(radius, 0), std::max(src.m_width, src.m_height));
    if (r == 0)
        return true;
    const int32_t reachTiles = (r + kPassTile - 1) / kPassTile;
    const int32_t growReach = r < 128 ? 1 : r < 256 ? 2 : r < 384 ? 3 : 4;
    const int32_t waveCount = 2 * reachTiles + 1;
    std::vector<std::vector<TMaskPassItem<TTile>>> waves(static_cast<size_t>(waveCount));
    std::vector<TMaskPassItem<TTile>> items;
    for (int32_t row = -1; row <= src.m_tilesY; ++row) {
        for (int32_t col = -1; col <= src.m_tilesX; ++col) {
            if (!HasPassWork(src, h, col, row, r, kind))
                continue;
            if (kind == PASS_GROW && IsFullStretch(src, h, col, row, growReach)) {
                dst.FillTile(col, row, typename TTile::TPixel{TMaskFormat<TTile>::kFull});
                continue;
            }
            items.push_back({h, &src, &dst, col, row, r});
        }
    }
    for (const TMaskPassItem<TTile>& item : items) {
        PrepareItemTiles(dst, h, item.m_col, item.m_row, r, kind);
        const int32_t along = h ? item.m_col : item.m_row;
        waves[static_cast<size_t>((along % waveCount + waveCount) % waveCount)].push_back(item);
    }
    RunPassWaves(waves, kind, progress);
    return true;
}

template <class TTile>
bool SquareOperation(TTile& mask, int32_t radius, TPassKind kind, TProgressFunc progress)
{
    if (radius <= 0)
        return true;
    TTile t(mask.m_width, mask.m_height);
    RunSquarePass(mask, t, radius, true, kind, progress);
    RunSquarePass(t, mask, radius, false, kind, progress);
    return true;
}

// mask = mask op src over the whole image (1-bit blit).
void BlendWhole1(CImageTile1& mask, const CImageTile1& src, TPaintOp op)
{
    TBltContext<CImageTile1> ctx;
    ctx.m_op = op;
    BltWhole<CImageTile1, CImageTile1>(ctx, mask, 0, 0, src);
}

// Reports y / height every ten rows; false when the callback cancels.
bool ReportDiscRow(TProgressFunc progress, int32_t y, int32_t height)
{
    return y % 10 != 0 || SetProgress(progress, y * 100.0 / height);
}

// Whether the tile of open (x, y) candidates is absent with value v.
template <class TTile>
bool IsTileAbsentWith(const TTile& mask, int32_t n, uint8_t v)
{
    return mask.m_tiles[n] == nullptr && TMaskFormat<TTile>::Uniform(mask, n) == v;
}

template <class TTile>
uint8_t ReadTilePixel(const TTile& mask, int32_t n, int32_t x, int32_t y)
{
    const auto* tile = mask.m_tiles[n];
    return tile != nullptr ? TMaskFormat<TTile>::Read(*tile, x & CImageTile8::kTileMask, y & CImageTile8::kTileMask)
                           : TMaskFormat<TTile>::Uniform(mask, n);
}

// Shrink of an 8-bit mask: every pixel neither 0 in the mask nor full in
// the pre-pass gets the minimum of the mask over the disc (sliding chord
// windows), written into result.
bool ShrinkDiscRows(const CImageTile8& mask, const CImageTile8& prePass, CImageTile8& result, int32_t r,
                    TProgressFunc progress)
{
    typedef TMaskFormat<CImageTile8> F;
    CDiscWindowSet window(r, false);
    for (int32_t y = 0; y < mask.m_height; ++y) {
        const int32_t tileRow = y >> CImageTile8::kTileShift;
        for (int32_t col = 0; col < mask.m_tilesX; ++col) {
            const int32_t n = col + tileRow * mask.m_tilesX;
            if (IsTileAbsentWith(mask, n, 0) || IsTileAbsentWith(prePass, n, F::kFull))
                continue;
            const int32_t x1 = std::min(mask.m_width, (col + 1) * kPassTile);
            for (int32_t x = col * kPassTile; x < x1; ++x) {
                if (ReadTilePixel(mask, n, x, y) != 0 && ReadTilePixel(prePass, n, x, y) != F::kFull)
                    F::SetValue(result, x, y, window.GetExtreme(mask, x, y));
            }
        }
        if (!ReportDiscRow(progress, y, mask.m_height))
            return false;
    }
    return true;
}

// The chord window of a 1-bit mask in closed form: for each row, the
// distance from every x to the nearest pixel of the wanted value along the
// row; a chord of half width h at dy holds such a pixel exactly when that
// distance at (x, y + dy) is at most h. Rows are computed once and kept
// while the disc's rows reach them.
class CRowDistances {
public:
    // wantSet: distances to set pixels (growing), else to clear pixels, the
    // columns beyond the image counting as clear (shrinking).
    CRowDistances(const CImageTile1& mask, int32_t radius, bool wantSet)
        : m_mask(mask), m_wantSet(wantSet), m_slots(std::min(2 * radius + 1, std::max(mask.m_height, 1))),
          m_rows(static_cast<size_t>(m_slots), std::vector<int32_t>(static_cast<size_t>(mask.m_width))),
          m_keys(static_cast<size_t>(m_slots), -1),
          m_bits(static_cast<size_t>(mask.m_tilesX) * (kPassTile / 8))
    {
    }

    // The distances of row y (inside the image). The rows a disc reaches are
    // consecutive and at most the image's height: their slots differ.
    const int32_t* Row(int32_t y)
    {
        const size_t slot = static_cast<size_t>(y % m_slots);
        if (m_keys[slot] != y) {
            Compute(y, m_rows[slot]);
            m_keys[slot] = y;
        }
        return m_rows[slot].data();
    }

    // Whether the chords of the disc around (x, y) hold a wanted pixel;
    // rows outside the image hold only clear pixels.
    // chords: (row offset, half width) pairs.
    bool Hits(const TDiscSpans& chords, int32_t x, int32_t y)
    {
        for (const std::pair<int32_t, int32_t>& chord : chords) {
            const int32_t yy = y + chord.first;
            if (yy < 0 || yy >= m_mask.m_height) {
                if (!m_wantSet)
                    return true;
                continue;
            }
            if (Row(yy)[x] <= chord.second)
                return true;
        }
        return false;
    }

private:
    static constexpr int32_t kFar = 1 << 29;

    void Compute(int32_t y, std::vector<int32_t>& out)
    {
        const int32_t width = m_mask.m_width;
        m_mask.LoadRow(m_bits.data(), 0, y, width);
        const uint8_t want = m_wantSet ? 1 : 0;
        int32_t last = m_wantSet ? -kFar : -1;
        for (int32_t x = 0; x < width; ++x) {
            if (((m_bits[static_cast<size_t>(x >> 3)] >> (x & 7)) & 1) == want)
                last = x;
            out[static_cast<size_t>(x)] = x - last;
        }
        int32_t next = m_wantSet ? kFar + width : width;
        for (int32_t x = width - 1; x >= 0; --x) {
            if (out[static_cast<size_t>(x)] == 0)
                next = x;
            out[static_cast<size_t>(x)] = std::min(out[static_cast<size_t>(x)], next - x);
        }
    }

    const CImageTile1& m_mask;
    bool m_wantSet;
    int32_t m_slots;
    std::vector<std::vector<int32_t>> m_rows;
    std::vector<int32_t> m_keys;
    std::vector<uint8_t> m_bits;
};

// The chords of the disc (row offset, half width), the widest first: the
// wanted pixel is found sooner on average, the answer is the same.
TDiscSpans GetChordsCentreOut(int32_t r)
{
    TDiscSpans spans;
    GetDiscSpans(spans, r);
    TDiscSpans chords;
    for (size_t k = 0; k + 1 < spans.size(); k += 2)
        chords.push_back({spans[k].second, spans[k + 1].first});
    std::stable_sort(chords.begin(), chords.end(), [](const std::pair<int32_t, int32_t>& a,
                                                      const std::pair<int32_t, int32_t>& b) {
        return std::abs(a.first) < std::abs(b.first);
    });
    return chords;
}

// The disc pass of a 1-bit mask row by row: candidates = the bits of
// `candidate` that `exclude` does not hold; a candidate the chords hit
// takes `value` in result.
bool DiscRows1(const CImageTile1& mask, const CImageTile1& candidate, const CImageTile1* exclude, CImageTile1& result,
               int32_t r, bool grow, TProgressFunc progress)
{
    const TDiscSpans chords = GetChordsCentreOut(r);
    CRowDistances distances(mask, r, grow);
    const size_t bytes = static_cast<size_t>(mask.m_tilesX) * (kPassTile / 8);
    std::vector<uint8_t> open(bytes);
    std::vector<uint8_t> skip(bytes, 0);
    std::vector<uint8_t> out(bytes);
    for (int32_t y = 0; y < mask.m_height; ++y) {
        candidate.LoadRow(open.data(), 0, y, mask.m_width);
        if (exclude != nullptr)
            exclude->LoadRow(skip.data(), 0, y, mask.m_width);
        result.LoadRow(out.data(), 0, y, mask.m_width);
        bool changed = false;
        for (size_t i = 0; i < bytes; ++i) {
            for (uint32_t bits = open[i] & ~skip[i] & 0xFFu; bits != 0; bits &= bits - 1) {
                const int32_t bit = __builtin_ctz(bits);
                const int32_t x = static_cast<int32_t>(i * 8) + bit;
                if (x < mask.m_width && distances.Hits(chords, x, y)) {
                    out[i] = static_cast<uint8_t>(grow ? out[i] | (1u << bit) : out[i] & ~(1u << bit));
                    changed = true;
                }
            }
        }
        if (changed)
            result.StoreRow(out.data(), 0, y, mask.m_width);
        if (!ReportDiscRow(progress, y, mask.m_height))
            return false;
    }
    return true;
}

// Grow: every candidate set in open that the disc of the mask reaches.
bool GrowDiscRows(const CImageTile1& mask, const CImageTile1& open, CImageTile1& result, int32_t r,
                  TProgressFunc progress)
{
    return DiscRows1(mask, open, nullptr, result, r, true, progress);
}

// Shrink of a 1-bit mask: a set pixel not full in the pre-pass is cleared
// when the disc holds a clear pixel.
bool ShrinkDiscRows(const CImageTile1& mask, const CImageTile1& prePass, CImageTile1& result, int32_t r,
                    TProgressFunc progress)
{
    return DiscRows1(mask, mask, &prePass, result, r, false, progress);
}

template <class TTile>
bool ShrinkRound(TTile& mask, int32_t radius, TProgressFunc progress)
{
    if (radius <= 0)
        return true;
    // Beyond the larger side every disc reaches outside the image.
    radius = std::min(radius, std::max(mask.m_width, mask.m_height));
    TTile prePass(mask);
    MaskShrinkSquare(prePass, radius, nullptr);
    TTile result(mask);
    if (!ShrinkDiscRows(mask, prePass, result, radius, progress))
        return false;
    mask.Copy(result);
    return true;
}

template <class TTile>
bool GrowPass(const TTile& src, TTile& dst, int32_t radius, bool h, TProgressFunc progress)
{
    return RunSquarePass(src, dst, radius, h, PASS_GROW, progress);
}

} // namespace

bool MaskGrowSquarePassH(const CImageTile1& src, CImageTile1& dst, int32_t radius, TProgressFunc progress)
{
    return GrowPass(src, dst, radius, true, progress);
}

bool MaskGrowSquarePassV(const CImageTile1& src, CImageTile1& dst, int32_t radius, TProgressFunc progress)
{
    return GrowPass(src, dst, radius, false, progress);
}

bool MaskShrinkSquarePassH(const CImageTile1& src, CImageTile1& dst, int32_t radius, TProgressFunc progress)
{
    return RunSquarePass(src, dst, radius, true, PASS_SHRINK, progress);
}

bool MaskShrinkSquarePassV(const CImageTile1& src, CImageTile1& dst, int32_t radius, TProgressFunc progress)
{
    return RunSquarePass(src, dst, radius, false, PASS_SHRINK, progress);
}

bool MaskShrinkSquarePassH(const CImageTile8& src, CImageTile8& dst, int32_t radius, TProgressFunc progress)
{
    return RunSquarePass(src, dst, radius, true, PASS_SHRINK, progress);
}

bool MaskShrinkSquarePassV(const CImageTile8& src, CImageTile8& dst, int32_t radius, TProgressFunc progress)
{
    return RunSquarePass(src, dst, radius, false, PASS_SHRINK, progress);
}

bool MaskShrinkSquareInnerPassH(const CImageTile1& src, CImageTile1& dst, int32_t radius, TProgressFunc progress)
{
    return RunSquarePass(src, dst, radius, true, PASS_SHRINK_INNER, progress);
}

bool MaskShrinkSquareInnerPassV(const CImageTile1& src, CImageTile1& dst, int32_t radius, TProgressFunc progress)
{
    return RunSquarePass(src, dst, radius, false, PASS_SHRINK_INNER, progress);
}

bool MaskShrinkSquareInnerPassH(const CImageTile8& src, CImageTile8& dst, int32_t radius, TProgressFunc progress)
{
    return RunSquarePass(src, dst, radius, true, PASS_SHRINK_INNER, progress);
}

bool MaskShrinkSquareInnerPassV(const CImageTile8& src, CImageTile8& dst, int32_t radius, TProgressFunc progress)
{
    return RunSquarePass(src, dst, radius, false, PASS_SHRINK_INNER, progress);
}

bool MaskGrowSquare(CImageTile1& mask, int32_t radius, TProgressFunc progress)
{
    return SquareOperation(mask, radius, PASS_GROW, progress);
}

bool MaskShrinkSquare(CImageTile1& mask, int32_t radius, TProgressFunc progress)
{
    return SquareOperation(mask, radius, PASS_SHRINK, progress);
}

bool MaskShrinkSquare(CImageTile8& mask, int32_t radius, TProgressFunc progress)
{
    return SquareOperation(mask, radius, PASS_SHRINK, progress);
}

bool MaskShrinkSquareInner(CImageTile1& mask, int32_t radius, TProgressFunc progress)
{
    return SquareOperation(mask, radius, PASS_SHRINK_INNER, progress);
}

bool MaskShrinkSquareInner(CImageTile8& mask, int32_t radius, TProgressFunc progress)
{
    return SquareOperation(mask, radius, PASS_SHRINK_INNER, progress);
}

bool MaskGrowCross(CImageTile1& mask, int32_t radius, TProgressFunc progress)
{
    if (radius <= 0)
        return true;
    CImageTile1 rows(mask.m_width, mask.m_height);
    CImageTile1 columns(mask.m_width, mask.m_height);
    MaskGrowSquarePassH(mask, rows, radius, progress);
    MaskGrowSquarePassV(mask, columns, radius, progress);
    mask.Clear();
    BlendWhole1(mask, rows, PAINT_MAX);
    BlendWhole1(mask, columns, PAINT_MAX);
    return true;
}

bool MaskGrowRound(CImageTile1& mask, int32_t radius, TProgressFunc progress)
{
    if (radius <= 0)
        return true;
    // Beyond width + height every disc covers the whole image.
    radius = std::min(radius, mask.m_width + mask.m_height);
    CImageTile1 open(mask);
    MaskGrowSquare(open, radius, nullptr);
    CImageTile1 cross(mask);
    MaskGrowCross(cross, radius, nullptr);
    BlendWhole1(open, cross, PAINT_PROTECT_SUB);
    open.Optimize();
    CImageTile1 disc(mask.m_width, mask.m_height);
    if (!GrowDiscRows(mask, open, disc, radius, progress))
        return false;
    mask.Clear();
    BlendWhole1(mask, cross, PAINT_MAX);
    BlendWhole1(mask, disc, PAINT_MAX);
    mask.Optimize();
    return true;
}

bool MaskShrinkRound(CImageTile1& mask, int32_t radius, TProgressFunc progress)
{
    return ShrinkRound(mask, radius, progress);
}

bool MaskShrinkRound(CImageTile8& mask, int32_t radius, TProgressFunc progress)
{
    return ShrinkRound(mask, radius, progress);
}

} // namespace vask
