/*
 * Each kernel turns the amount into an amplitude and hands WalkNoise a callback, which draws from
 * the generator, computes the noisy pixel and mixes it with the source by the selection value.
 * WalkNoise owns the seeding, the clipping, the visiting order and the writes, so the callbacks
 * deal with one pixel at a time. The in-place variants copy the image and run the matching
 * two-image kernel from the copy into the original. The seed is the one piece of state kept
 * between calls; the order of draws decides the result, so the walk cannot be reordered without
 * changing the pixels.
 */
#include "_manga/kernel/noise.h"

#include "_manga/core/maths.h"
#include "_manga/kernel/selection_mix.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace vask {

namespace {

std::atomic<int32_t> g_noiseSeed{0};

// trunc(amount x scale) in extended precision, held at the int32 range.
int64_t TruncAmount(double amount, int32_t scale)
{
    // Clamping comes before the cast because converting a floating value outside the integer range
    // is undefined: an amount of 1e30 ends at 2147483647.
    const long double v = static_cast<long double>(amount) * scale;
    const long double low = std::numeric_limits<int32_t>::min();
    const long double high = std::numeric_limits<int32_t>::max();
    return static_cast<int64_t>(std::clamp(v, low, high));
}

// The offsets of one amplitude: (r mod k) - k / 2 for a draw r.
class CNoiseOffset {
public:
    CNoiseOffset(double amount, int32_t scale)
    {
        // Amount 0.5 at scale 255 gives 127.5, so k = 127, half = 63 and offsets of -63..63. An
        // even k leans one step low: k = 4 gives -2..1.
        const int64_t k = TruncAmount(amount, scale);
        // A modulus of 1 makes the offset 0 while the draw still happens, so a zero or negative
        // amount cannot cause a division by zero.
        m_modulus = k > 0 ? k : 1;
        m_half = k > 0 ? k / 2 : 0;
    }

    int32_t Draw() const { return static_cast<int32_t>(Rand() % m_modulus - m_half); }

private:
    int64_t m_modulus;
    int64_t m_half;
};

uint8_t AddClamped8(uint32_t value, int32_t offset)
{
    // The offset's magnitude is below 2^30, since half of k is taken off, so the signed sum cannot
    // overflow before it is clamped.
    return static_cast<uint8_t>(std::clamp(static_cast<int32_t>(value) + offset, 0, 255));
}

uint16_t AddClamped16(uint32_t value, int32_t offset)
{
    return static_cast<uint16_t>(std::clamp(static_cast<int32_t>(value) + offset, 0, 65535));
}

// The red, green and blue offsets of a colour pixel by the noise type, in
// the order of their draws; false (nothing drawn) for an unknown type.
bool DrawColourOffsets(const CNoiseOffset& noise, int32_t type, int32_t& r, int32_t& g, int32_t& b)
{
    if (type == 0) {
        // Separate statements fix the order of the draws; as arguments of one call they could be
        // evaluated in any order.
        r = noise.Draw();
        g = noise.Draw();
        b = noise.Draw();
        return true;
    }
    if (type == 1) {
        r = g = b = noise.Draw();
        return true;
    }
    return false;
}

TPixel32 Noisy(TPixel32 o, const CNoiseOffset& noise, int32_t type)
{
    int32_t r, g, b;
    // The alpha test must come first: the short circuit then skips the draws, and r, g and b are
    // read only after they have been set.
    if ((o.m_v >> 24) == 0 || !DrawColourOffsets(noise, type, r, g, b))
        return o;
    return TPixel32{(o.m_v & 0xFF000000u) | uint32_t(AddClamped8((o.m_v >> 16) & 255u, r)) << 16 |
                    uint32_t(AddClamped8((o.m_v >> 8) & 255u, g)) << 8 | AddClamped8(o.m_v & 255u, b)};
}

TPixel64 Noisy(TPixel64 o, const CNoiseOffset& noise, int32_t type)
{
    int32_t r, g, b;
    if (o.m_a == 0 || !DrawColourOffsets(noise, type, r, g, b))
        return o;
    return TPixel64{AddClamped16(o.m_b, b), AddClamped16(o.m_g, g), AddClamped16(o.m_r, r), o.m_a};
}

// The noisy value mixed with the source by selection value s (0..255).
TPixel32 Select(TPixel32 n, TPixel32 o, uint32_t s)
{
    // Full selection returns the noisy value exactly, without passing through the rounding of the
    // mix.
    return s == 255 ? n : MixSelection(n, o, s);
}

TPixel8 Select(TPixel8 n, TPixel8 o, uint32_t s)
{
    return s == 255 ? n : MixSelection(n, o, s);
}

TPixel64 Select(TPixel64 n, TPixel64 o, uint32_t s)
{
    return s == 255 ? n : MixSelectionRounded(n, o, s);
}

TPixel16 Select(TPixel16 n, TPixel16 o, uint32_t s)
{
    return s == 255 ? n : MixSelectionRounded(n, o, s);
}

// The walk every worker shares: seeds the generator, visits the clipped work
// rectangle row by row and writes what result(o, s, out) gives (a false
// result writes nothing).
template <class TTiled, class TResult>
bool WalkNoise(const TFilterContext& ctx, const TTiled& src, TTiled& dst, double amount, TResult result)
{
    // Returning here leaves the generator unseeded and dst untouched.
    if (std::isnan(amount))
        return true;
    SRand(static_cast<uint32_t>(g_noiseSeed.load()));
    const TRect r = ClipWorkRect(ctx.m_rect, src.m_width, src.m_height);
    for (int32_t y = r.y; y < r.y + r.h; ++y) {
        for (int32_t x = r.x; x < r.x + r.w; ++x) {
            typename TTiled::TPixel out;
            if (result(src.GetPixel(x, y), ctx.GetSelection(x, y), out))
                dst.SetPixel(x, y, out);
        }
        // Progress is measured against the unclipped rectangle, so a walk whose first rows were
        // clipped away starts above 0. The last row reports less than 100.
        SetProgress(ctx.m_progress, static_cast<double>(y - ctx.m_rect.y) / ctx.m_rect.h * 100);
    }
    return true;
}

template <class TTiled, class TPixel>
bool AddColourNoise(const TFilterContext& ctx, const TTiled& src, TTiled& dst, double amount, int32_t type,
                    int32_t scale)
{
    const CNoiseOffset noise(amount, scale);
    return WalkNoise(ctx, src, dst, amount, [&noise, type](TPixel o, uint32_t s, TPixel& out) {
        // The draws are made before the selection value is looked at, so a pixel with s = 0 still
        // advances the generator for those after it.
        out = Select(Noisy(o, noise, type), o, s);
        return true;
    });
}

// Runs worker(copy of image, image) on a complete copy of the image.
template <class TTiled, class TWorker>
bool OnCopy(TTiled& image, TWorker worker)
{
    const TTiled copy(image);
    return worker(copy, image);
}

} // namespace

void SetNoiseSeed(int32_t seed)
{
    // A walk loads the seed once at its start, so a change made meanwhile takes effect from the
    // next call.
    g_noiseSeed.store(seed);
}

bool AddNoise64(const TFilterContext& ctx, const CImageTile64& src, CImageTile64& dst, double amount, int32_t type)
{
    return AddColourNoise<CImageTile64, TPixel64>(ctx, src, dst, amount, type, 65535);
}

bool AddNoise32(const TFilterContext& ctx, const CImageTile32& src, CImageTile32& dst, double amount, int32_t type)
{
    return AddColourNoise<CImageTile32, TPixel32>(ctx, src, dst, amount, type, 255);
}

bool AddNoise16(const TFilterContext& ctx, const CImageTile16& src, CImageTile16& dst, double amount)
{
    const CNoiseOffset noise(amount, 65535);
    return WalkNoise(ctx, src, dst, amount, [&noise](TPixel16 o, uint32_t s, TPixel16& out) {
        out = Select(TPixel16{AddClamped16(o.m_v, noise.Draw())}, o, s);
        return true;
    });
}

bool AddNoise8(const TFilterContext& ctx, const CImageTile8& src, CImageTile8& dst, double amount)
{
    const CNoiseOffset noise(amount, 255);
    return WalkNoise(ctx, src, dst, amount, [&noise](TPixel8 o, uint32_t s, TPixel8& out) {
        out = Select(TPixel8{AddClamped8(o.m_v, noise.Draw())}, o, s);
        return true;
    });
}

bool AddNoise1(const TFilterContext& ctx, const CImageTile1& src, CImageTile1& dst, double amount)
{
    // The lower bound means that amount 0 still flips about one pixel in 256; amount 1 gives 255,
    // held at 128, which flips about half of them.
    const int32_t p = static_cast<int32_t>(std::clamp<int64_t>(TruncAmount(amount, 255), 1, 128));
    return WalkNoise(ctx, src, dst, amount, [p](TPixel1 o, uint32_t s, TPixel1& out) {
        const bool flip = Rand() % 256 < p;
        out.m_v = static_cast<uint8_t>(flip ? o.m_v ^ 1 : o.m_v);
        // Returning false suppresses the write, but the draw above has already been taken.
        return s >= 128;
    });
}

bool FilterNoise64(const TFilterContext& ctx, CImageTile64& image, double amount, int32_t type)
{
    return OnCopy(image, [&](const CImageTile64& copy, CImageTile64& dst) {
        return AddNoise64(ctx, copy, dst, amount, type);
    });
}

bool FilterNoise32(const TFilterContext& ctx, CImageTile32& image, double amount, int32_t type)
{
    return OnCopy(image, [&](const CImageTile32& copy, CImageTile32& dst) {
        return AddNoise32(ctx, copy, dst, amount, type);
    });
}

bool FilterNoise16(const TFilterContext& ctx, CImageTile16& image, double amount)
{
    return OnCopy(image, [&](const CImageTile16& copy, CImageTile16& dst) { return AddNoise16(ctx, copy, dst, amount); });
}

bool FilterNoise8(const TFilterContext& ctx, CImageTile8& image, double amount)
{
    return OnCopy(image, [&](const CImageTile8& copy, CImageTile8& dst) { return AddNoise8(ctx, copy, dst, amount); });
}

bool FilterNoise1(const TFilterContext& ctx, CImageTile1& image, double amount)
{
    return OnCopy(image, [&](const CImageTile1& copy, CImageTile1& dst) { return AddNoise1(ctx, copy, dst, amount); });
}

} // namespace vask
