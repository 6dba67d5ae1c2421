/*
 * Scans the rows and then the columns of a rectangle in a two-valued mask for zero pixels beside a
 * neighbouring line's inside pixels, and paints coverage ramps over them. CScanView swaps the
 * coordinates so that one templated algorithm serves both directions; CRampLine walks a line, and
 * the ramp writers move its position on. Both passes read the mask and write to a shared work
 * image, so a ramp cannot set off further ramps. AntiAliasMask merges that image last.
 */
#include "_manga/edit/mask_antialias.h"

#include "_manga/image/image_tile.h"

namespace vask {

namespace {

// The mask seen along the scan direction: u runs along a row (a column for
// the column pass), v across; Next and Previous are the neighbour lines.
template <bool TColumns>
class CScanView {
public:
    explicit CScanView(const CImageTile8& mask) : m_mask(mask) {}

    uint8_t At(int32_t u, int32_t v) const { return TColumns ? m_mask.GetPixel(v, u).m_v : m_mask.GetPixel(u, v).m_v; }
    // Whether the mask's tile at position (u, v) is absent with a non-zero value.
    bool IsInsideTile(int32_t u, int32_t v) const
    {
        const int32_t x = TColumns ? v : u;
        const int32_t y = TColumns ? u : v;
        if (x < 0 || y < 0 || x >= m_mask.m_width || y >= m_mask.m_height)
            return false;
        const int32_t n = (x >> CImageTile8::kTileShift) + (y >> CImageTile8::kTileShift) * m_mask.m_tilesX;
        return m_mask.m_tiles[n] == nullptr && m_mask.m_uniform[n].m_v != 0;
    }
    static void WriteRamp(CImageTile8& work, int32_t kind, int32_t& u, int32_t v, int32_t n)
    {
        if (TColumns)
            WriteRampColumn(work, kind, v, u, n);
        else
            WriteRampRow(work, kind, u, v, n);
    }

private:
    const CImageTile8& m_mask;
};

// One line of a pass: line v, positions u0 .. u0 + length - 1.
template <bool TColumns>
class CRampLine {
public:
    CRampLine(const CScanView<TColumns>& view, CImageTile8& work, int32_t v)
        : m_view(view), m_work(work), m_v(v)
    {
    }

    void Run(int32_t u0, int32_t end)
    {
        int32_t u = u0;
        while (u < end) {
            // A tile is skipped only from its first position; a start in mid-tile is walked pixel
            // by pixel up to the next tile.
            if ((u & CImageTile8::kTileMask) == 0 && m_view.IsInsideTile(u, m_v)) {
                u += CImageTile8::kTileSize;
                continue;
            }
            if (m_view.At(u, m_v) != 0) {
                ++u;
                continue;
            }
            // A match has already moved u by at least one, since Ramp counts from 1; without this
            // step an unmatched pixel would loop forever.
            if (!TryPatterns(u))
                ++u;
        }
    }

private:
    // Patterns A and B look at the next line, C and D at the previous one.
    bool TryPatterns(int32_t& u)
    {
        const int32_t next = m_v + 1;
        const int32_t prev = m_v - 1;
        // The own-line value at which the last ramp stopped: 255 bars the remaining patterns, as u
        // then stands on an inside pixel, while 0 lets C or D go on from the new u. B cannot
        // follow A, because an A ramp that leaves 0 here stopped where next is 0 too.
        uint8_t f = 0;
        bool written = false;
        if (At(u - 1, next) == 0 && At(u, next) == 255)
            written |= Ramp(u, next, RAMP_RISING, RAMP_PEAK, f);
        if (At(u - 1, next) == 255 && f == 0 && At(u, next) == 255)
            written |= Ramp(u, next, RAMP_FALLING, RAMP_DIP, f);
        if (At(u - 1, prev) == 0 && f == 0 && At(u, prev) == 255)
            written |= Ramp(u, prev, RAMP_RISING, RAMP_PEAK, f);
        if (At(u - 1, prev) == 255 && f == 0 && At(u, prev) == 255)
            written |= Ramp(u, prev, RAMP_FALLING, RAMP_DIP, f);
        return written;
    }

    // Scans from u against the neighbour line until the line turns inside
    // (onInside) or both lines are outside (onOutside), then writes the ramp.
    bool Ramp(int32_t& u, int32_t neighbour, int32_t onInside, int32_t onOutside, uint8_t& f)
    {
        int32_t i = 1;
        uint8_t c = 0;
        int32_t kind = onOutside;
        for (;; ++i) {
            c = At(u + i, m_v);
            const uint8_t d = At(u + i, neighbour);
            if (c == 255) {
                kind = onInside;
                break;
            }
            if (c == 0 && d == 0)
                break;
        }
        CScanView<TColumns>::WriteRamp(m_work, kind, u, m_v, i);
        f = c;
        return true;
    }

    uint8_t At(int32_t u, int32_t v) const { return m_view.At(u, v); }

    const CScanView<TColumns>& m_view;
    CImageTile8& m_work;
    int32_t m_v;
};

template <bool TColumns>
void AntiAliasPass(const CImageTile8& mask, CImageTile8& work, const TRect& rect)
{
    const CScanView<TColumns> view(mask);
    const int32_t lineStart = TColumns ? rect.x : rect.y;
    const int32_t lineEnd = TColumns ? rect.GetRight() : rect.GetBottom();
    const int32_t u0 = TColumns ? rect.y : rect.x;
    const int32_t end = TColumns ? rect.GetBottom() : rect.GetRight();
    for (int32_t v = lineStart; v < lineEnd; ++v)
        CRampLine<TColumns>(view, work, v).Run(u0, end);
}

} // namespace

uint8_t GetRampAlpha(int32_t kind, int32_t j, int32_t n)
{
    // The divisor n + 2 keeps a rising ramp short of 255: n = 2 gives 63 and 127.
    const int32_t b = n + 2;
    const int32_t h = n / 2;
    auto step = [b](int32_t k) { return static_cast<int32_t>(255LL * k / b); };
    int32_t a = 0;
    switch (kind) {
    case RAMP_RISING:
        a = step(j + 1);
        break;
    case RAMP_PEAK:
        // Both halves run at double slope: n = 4 gives 84, 170, 171, 85. For odd n the second half
        // is longer by one: n = 3 gives 102, 153, 51.
        a = j < h ? 2 * step(j + 1) : 255 - 2 * step(j - h + 1);
        break;
    case RAMP_FALLING:
        a = 255 - step(j + 1);
        break;
    default:
        a = j < h ? 255 - 2 * step(j + 1) : 2 * step(j - h + 1);
        break;
    }
    return static_cast<uint8_t>(a & 0xFF);
}

void WriteRampRow(CImageTile8& work, int32_t kind, int32_t& x, int32_t y, int32_t n)
{
    for (int32_t j = 0; j < n; ++j)
        work.BlendPixelOpaque(x + j, y, TPixel8{255}, GetRampAlpha(kind, j, n));
    x += n;
}

void WriteRampColumn(CImageTile8& work, int32_t kind, int32_t x, int32_t& y, int32_t n)
{
    for (int32_t j = 0; j < n; ++j)
        work.BlendPixelOpaque(x, y + j, TPixel8{255}, GetRampAlpha(kind, j, n));
    y += n;
}

void AntiAliasRows(const CImageTile8& mask, CImageTile8& work, const TRect& rect)
{
    AntiAliasPass<false>(mask, work, rect);
}

void AntiAliasColumns(const CImageTile8& mask, CImageTile8& work, const TRect& rect)
{
    AntiAliasPass<true>(mask, work, rect);
}

bool AntiAliasMask(CImageTile8& mask, const TRect& rect)
{
    CImageTile8 work(mask.m_width, mask.m_height);
    // Must precede the passes to be of use to them: IsInsideTile skips only tiles that are absent.
    mask.Optimize();
    AntiAliasRows(mask, work, rect);
    AntiAliasColumns(mask, work, rect);
    TPaintContext8 orContext;
    // With OR a 0 pixel takes the ramp value and a 255 pixel stays 255.
    orContext.m_op = PAINT_OR;
    mask.BltAll(orContext, 0, 0, work);
    return true;
}

} // namespace vask
