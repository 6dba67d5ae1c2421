/*
 * Fills the work rectangle of a filter with a random cloud pattern coloured between a background
 * and a foreground. One generator sums octaves of gradient noise, the other adds up sampled
 * lattices of random values, each finer than the last. Both store their values for the whole
 * rectangle in a buffer first, because a palette index depends on the lowest and highest value of
 * them all; the buffer then hands each pixel to a writer for the image format. Both seed the
 * shared random generator at the start, so the order of the Rand calls decides the pattern. An
 * empty rectangle or a failed allocation gives false before any pixel is written.
 */
#include "_manga/kernel/cloud.h"

#include "_manga/core/gradient_noise.h"
#include "_manga/core/maths.h"
#include "_manga/core/progress.h"
#include "_manga/image/image.h"
#include "_manga/resample/sampler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

namespace vask {

namespace {

// The biggest lattice side: its 16.16 positions stay within 32 bits.
constexpr int32_t kMaxLatticeSide = 32768;

typedef std::array<TPixel32, 256> TPalette32;
typedef std::array<TPixel8, 256> TPalette8;

// Integer blend that is exact at both ends: i = 0 gives back, i = 255 gives fore. Between them the
// division rounds down, so back 10, fore 20 and i = 128 give 3830 / 255 = 15.
uint32_t MixLevel(uint32_t back, uint32_t fore, uint32_t i)
{
    return (back * (255 - i) + fore * i) / 255;
}

// Entry 0 the background, 255 the foreground, opaque.
TPalette32 MakePalette(TPixel32 fore, TPixel32 back)
{
    TPalette32 palette;
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t v = 0xFF000000u;
        // The shifts 0, 8 and 16 cover the three colour bytes; the alpha of both colours is
        // ignored.
        for (uint32_t shift = 0; shift < 24; shift += 8)
            v |= MixLevel((back.m_v >> shift) & 255u, (fore.m_v >> shift) & 255u, i) << shift;
        palette[i] = TPixel32{v};
    }
    return palette;
}

// Just the low byte of each colour counts.
TPalette8 MakePalette(uint32_t fore, uint32_t back)
{
    TPalette8 palette;
    for (uint32_t i = 0; i < 256; ++i)
        palette[i] = TPixel8{static_cast<uint8_t>(MixLevel(back & 255u, fore & 255u, i))};
    return palette;
}

// How a generator writes one pixel.
enum TProtectRule { PROTECT_SKIPS_TRANSPARENT, PROTECT_KEEPS_ALPHA };

// Holds the palette by reference, so the palette must outlive the writer; the filters keep it in a
// local for the whole call.
struct TCloudWriter32 {
    const TPalette32& m_palette;
    bool m_protectAlpha;
    TProtectRule m_rule;

    void operator()(CImageTile32& image, const TFilterContext& ctx, int32_t x, int32_t y, uint32_t index) const
    {
        const TPixel32 c = m_palette[index];
        const uint32_t sv = ctx.GetSelection(x, y);
        // With alpha protected, the first rule takes this path with or without a mask, while the
        // second takes it without a mask and otherwise goes to BlendPixelOpaque.
        const bool inside = m_protectAlpha && (ctx.m_mask == nullptr || m_rule == PROTECT_SKIPS_TRANSPARENT);
        if (inside) {
            image.WritePixelWith(x, y, c, [c, sv](CImage32& tile, int32_t tx, int32_t ty) {
                tile.BlendPixelInside(tx, ty, c, sv);
            });
        } else if (m_protectAlpha) {
            image.BlendPixelOpaque(x, y, c, sv);
        } else if (ctx.m_mask == nullptr) {
            image.SetPixel(x, y, c);
        } else {
            image.BlendPixel(x, y, c, sv);
        }
    }
};

struct TCloudWriter8 {
    const TPalette8& m_palette;

    void operator()(CImageTile8& image, const TFilterContext& ctx, int32_t x, int32_t y, uint32_t index) const
    {
        if (ctx.m_mask == nullptr)
            image.SetPixel(x, y, m_palette[index]);
        else
            image.BlendPixelOpaque(x, y, m_palette[index], ctx.GetSelection(x, y));
    }
};

// The pattern values of the work rectangle, row by row, with their range.
class CCloudBuffer {
public:
    // The rectangle must have positive sides, which the generators check beforehand. The values
    // start uninitialised, so each cell needs a Store before Paint reads it.
    bool Allocate(const TRect& rect)
    {
        m_rect = rect;
        m_values.reset(new (std::nothrow) float[static_cast<size_t>(rect.w) * static_cast<size_t>(rect.h)]);
        return m_values != nullptr;
    }

    void Store(int32_t i, int32_t j, float v)
    {
        m_values[static_cast<size_t>(j) * static_cast<size_t>(m_rect.w) + static_cast<size_t>(i)] = v;
        m_low = std::min(m_low, v);
        m_high = std::max(m_high, v);
    }

    // Maps every value to a palette index (the lowest 0, the highest 255) and
    // writes it, row by row; reports progress after each row when asked.
    template <class TTiled, class TWriter>
    void Paint(TTiled& image, const TFilterContext& ctx, const TWriter& write, bool report) const
    {
        float range = m_high - m_low;
        // A flat pattern would divide by zero; with 1 every index becomes 0 and the rectangle gets
        // the background colour.
        if (range == 0)
            range = 1;
        const float* v = m_values.get();
        for (int32_t j = 0; j < m_rect.h; ++j) {
            for (int32_t i = 0; i < m_rect.w; ++i, ++v) {
                // The highest value gives 255.5, cut to 255, so the last entry is reached by a
                // band of values and not by the maximum alone. A value halfway up gives 127.75,
                // entry 127.
                const float index = (*v - m_low) / range * 255.5f;
                write(image, ctx, m_rect.x + i, m_rect.y + j, std::min(static_cast<uint32_t>(index), 255u));
            }
            if (report)
                SetProgressRange(ctx.m_progress, m_rect.y + j, m_rect.y, m_rect.y + m_rect.h);
        }
    }

private:
    TRect m_rect;
    std::unique_ptr<float[]> m_values;
    // The limits start crossed over, so the first stored value replaces both.
    float m_low = 99999;
    float m_high = -99999;
};

template <class TTiled, class TWriter>
bool GradientCloud(const TFilterContext& ctx, TTiled& image, const TCloudParam& param, const TWriter& write)
{
    const TRect& r = ctx.m_rect;
    if (r.w <= 0 || r.h <= 0)
        return false;
    // One noise unit spans the shorter side, up to 512 pixels: 200 pixels for a 300 x 200
    // rectangle, 512 for 1000 x 800.
    const double scale = std::min(std::min(r.w, r.h), 512);
    CCloudBuffer buffer;
    if (!buffer.Allocate(r))
        return false;
    SRand(param.m_seed);
    // The seed acts through this offset into the noise, x drawn before y. Positions count from the
    // corner of the rectangle, so the pattern moves along with it.
    const double ox = Rand() % 255;
    const double oy = Rand() % 255;
    for (int32_t j = 0; j < r.h; ++j) {
        const double y = j / scale + oy;
        double x = ox;
        for (int32_t i = 0; i < r.w; ++i) {
            buffer.Store(i, j, static_cast<float>(PerlinOctaves(x, y, 0, param.m_octaves, param.m_persistence, 0,
                                                                nullptr)));
            x += 1 / scale;
        }
        SetProgressRange(ctx.m_progress, r.y + j, r.y, r.y + r.h);
    }
    buffer.Paint(image, ctx, write, true);
    return true;
}

// The eased fraction: 256 weights rising along half a cosine wave.
std::array<int32_t, 256> MakeEasedFractions()
{
    std::array<int32_t, 256> table;
    for (int32_t i = 0; i < 256; ++i) {
        const float c = static_cast<float>(std::cos(kPi * i / 255));
        // Adding 0.5 rounds to the nearest weight. The ends stay 0 and 255, and the curve is flat
        // near them: entry 64 holds 38.
        table[i] = static_cast<int32_t>((1 - c) * 0.5 * 255 + 0.5);
    }
    return table;
}

// One level of the lattice: random values 0..254 and the 16.16 step per pixel.
struct TLatticeLevel {
    CImage8 m_image;
    int32_t m_step = 0;
};

template <class TTiled, class TWriter>
bool LatticeCloud(const TFilterContext& ctx, TTiled& image, const TCloudLatticeParam& param, const TWriter& write)
{
    const TRect& r = ctx.m_rect;
    if (r.w <= 0 || r.h <= 0)
        return false;
    SRand(static_cast<uint32_t>(param.m_seed));
    // n becomes the smallest power of two not below the longer side, and g the number of doublings
    // plus one. A 600 x 400 rectangle gives n = 1024 and g = 11.
    int32_t n = 1;
    int32_t g = 1;
    while (n < std::max(r.w, r.h)) {
        n *= 2;
        ++g;
    }
    CCloudBuffer buffer;
    if (!buffer.Allocate(r))
        return false;
    // Small rectangles get fewer levels than asked for, and a negative octave count becomes none.
    // With no levels each value is 0 and the result is plain background.
    const int32_t levelCount = std::max(std::min(param.m_octaves, g), 0);
    const int32_t quotient = n / CloudLatticeBaseSize(n);
    // The coarsest lattice has at least two nodes a side. For n = 1024 the quotient is 2 and the
    // sides run 4, 8, 16 and so on.
    int32_t side = quotient >= 1 ? 2 * quotient : 2;
    std::vector<TLatticeLevel> levels(static_cast<size_t>(levelCount));
    for (int32_t l = 0; l < levelCount; ++l, side *= 2) {
        TLatticeLevel& level = levels[static_cast<size_t>(l)];
        if (side > kMaxLatticeSide || !level.m_image.Resize(side, side))
            return false;
        // The step maps n pixels onto side - 1 cells, rounded down, so no pixel passes the last
        // node. With n = 1024 and side 4 it is 192, and pixel 599 lies at 115008, about 1.75 cells
        // in. The product is taken in 64 bits because it can exceed 32 before the division.
        level.m_step = static_cast<int32_t>((static_cast<int64_t>(side - 1) * 65536) / n);
        // Coarse levels are filled first, row by row; another order would give another pattern for
        // the same seed.
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = 0; x < side; ++x)
                level.m_image.SetPixelUnchecked(x, y, TPixel8{static_cast<uint8_t>(Rand() % 255)});
        SetProgressRows(ctx.m_progress, l, levelCount);
    }
    const std::array<int32_t, 256> eased = MakeEasedFractions();
    for (int32_t j = 0; j < r.h; ++j) {
        for (int32_t i = 0; i < r.w; ++i) {
            float v = 0;
            float weight = 1;
            for (const TLatticeLevel& level : levels) {
                TPixel8 sample;
                if (param.m_bicubic)
                    SampleBicubic(level.m_image, i * level.m_step, j * level.m_step, &sample, true);
                else
                    SampleBilinearCurve(level.m_image, i * level.m_step, j * level.m_step, &sample, eased.data(), true);
                // Taking 128 off lets a level darken as well as lighten the sum. Samples 200 and
                // 100 with persistence 0.5 give 72 - 14 = 58.
                v += weight * (static_cast<int32_t>(sample.m_v) - 128);
                weight *= param.m_persistence;
            }
            buffer.Store(i, j, v);
        }
        SetProgress(ctx.m_progress, static_cast<double>(j) / r.h * 100);
    }
    // The row loop above has already reported progress, so painting stays silent.
    buffer.Paint(image, ctx, write, false);
    return true;
}

} // namespace

TCloudParam::TCloudParam() : m_octaves(6), m_persistence(0.6), m_seed(0), m_protectAlpha(false) {}

// The presets change octaves and persistence, leaving the seed and the alpha flag as they are.
void TCloudParam::SetCloud()
{
    m_octaves = 6;
    m_persistence = 0.6;
}

void TCloudParam::SetSand()
{
    m_octaves = 8;
    m_persistence = 1.0;
}

TCloudLatticeParam::TCloudLatticeParam()
    : m_seed(0), m_bicubic(false), m_protectAlpha(false), m_persistence(0.5f), m_octaves(6)
{
}

void TCloudLatticeParam::SetCloud()
{
    m_persistence = 0.5f;
    m_octaves = 6;
}

// With persistence 1 the finest lattice weighs as much as the coarsest, which makes the pattern
// grainy.
void TCloudLatticeParam::SetSand()
{
    m_persistence = 1.0f;
    m_octaves = 8;
}

// From 512 up, the first lattice grows with n, so its cells keep a similar size in pixels: side 4
// for 1024, side 8 for 2048.
int32_t CloudLatticeBaseSize(int32_t n)
{
    if (n >= 512)
        return 512;
    return n < 256 ? 128 : 256;
}

bool FilterCloud32(const TFilterContext& ctx, CImageTile32& image, TPixel32 fore, TPixel32 back,
                   const TCloudParam& param)
{
    const TPalette32 palette = MakePalette(fore, back);
    return GradientCloud(ctx, image, param, TCloudWriter32{palette, param.m_protectAlpha, PROTECT_SKIPS_TRANSPARENT});
}

bool FilterCloud8(const TFilterContext& ctx, CImageTile8& image, uint32_t fore, uint32_t back,
                  const TCloudParam& param)
{
    const TPalette8 palette = MakePalette(fore, back);
    return GradientCloud(ctx, image, param, TCloudWriter8{palette});
}

bool FilterCloudLattice32(const TFilterContext& ctx, CImageTile32& image, TPixel32 fore, TPixel32 back,
                          const TCloudLatticeParam& param)
{
    const TPalette32 palette = MakePalette(fore, back);
    // Unlike FilterCloud32, a masked run with protected alpha blends through BlendPixelOpaque
    // here.
    return LatticeCloud(ctx, image, param, TCloudWriter32{palette, param.m_protectAlpha, PROTECT_KEEPS_ALPHA});
}

bool FilterCloudLattice8(const TFilterContext& ctx, CImageTile8& image, uint32_t fore, uint32_t back,
                         const TCloudLatticeParam& param)
{
    const TPalette8 palette = MakePalette(fore, back);
    return LatticeCloud(ctx, image, param, TCloudWriter8{palette});
}

} // namespace vask
