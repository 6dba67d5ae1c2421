// The 65536-entry colour tables of a gradient, at 8 and at 16 bits a channel.
#include "_manga/gradient/gradient.h"

#include <algorithm>
#include <cmath>

#include "_manga/image/gradient_render.h"
#include "_manga/pixel/blend.h"

namespace vask {

namespace {

// Position 1.0 maps to this index, 0.5 to 32767.
constexpr int kLastEntry = kGradientTableSize - 1;
constexpr int kMaxRepeat = 32;

// Entries of 8-bit channels: 0xAARRGGBB.
struct TTableBits8 {
    using TEntry = uint32_t;
    static constexpr int kBits = 8;
    static constexpr uint32_t kMax = 0xFF;
    static uint32_t Widen(uint32_t byte) { return byte; }
    static void Blend(TEntry& dst, TEntry src, uint32_t opacity) { BlendNormalProtect32(dst, src, opacity); }
};

// Entries of 16-bit channels B, G, R, A from the low end; bytes widen by 257.
struct TTableBits16 {
    using TEntry = uint64_t;
    static constexpr int kBits = 16;
    static constexpr uint32_t kMax = 0xFFFF;
    // Multiplying by 257 repeats the byte, so 0x80 becomes 0x8080 and 0xFF becomes exactly 0xFFFF.
    static uint32_t Widen(uint32_t byte) { return byte * 257; }
    static void Blend(TEntry& dst, TEntry src, uint32_t opacity) { BlendNormalProtect64(dst, src, opacity); }
};

// Channels B, G, R, A of one colour.
struct TStopColor {
    // Signed, because FillSegment needs negative differences when a channel falls from left to
    // right.
    int32_t c[4];
};

// Positions and opacities outside 0 .. 1 (read from files unchecked) would
// index outside the table; NaN counts as 0.
double Clamp01(double value)
{
    return value > 0.0 ? std::min(value, 1.0) : 0.0;
}

template <class TBits>
typename TBits::TEntry PackEntry(const TStopColor& color)
{
    using TEntry = typename TBits::TEntry;
    // Cast to the entry type before shifting: the 16-bit alpha moves up by 48 bits, which a 32-bit
    // value cannot hold.
    const auto channel = [&color](int k) { return static_cast<TEntry>(static_cast<uint32_t>(color.c[k]) & TBits::kMax); };
    return channel(0) | channel(1) << TBits::kBits | channel(2) << (2 * TBits::kBits) |
           channel(3) << (3 * TBits::kBits);
}

// A colour word 0xAARRGGBB at the table's channel width.
template <class TBits>
typename TBits::TEntry WidenWord(uint32_t word)
{
    TStopColor color;
    for (int k = 0; k < 4; ++k)
        color.c[k] = static_cast<int32_t>(TBits::Widen((word >> (k * 8)) & 0xFF));
    return PackEntry<TBits>(color);
}

template <class TBits>
TStopColor EffectiveColor(const TGradientStop& stop, uint32_t fore, uint32_t back)
{
    const double alpha = Clamp01(stop.alpha);
    uint32_t word = stop.color;
    // For a fixed colour, the word's own alpha byte is multiplied by the stop's alpha.
    double opacity = TBits::Widen(stop.color >> 24) * alpha;
    if (stop.colorType == GRADIENT_COLOR_FORE || stop.colorType == GRADIENT_COLOR_BG) {
        word = stop.colorType == GRADIENT_COLOR_FORE ? fore : back;
        // The alpha byte of the fore or back word is ignored. An alpha of 0.5 gives 127 at 8 bits
        // and 32767 at 16.
        opacity = TBits::kMax * alpha;
    }
    TStopColor color;
    for (int k = 0; k < 3; ++k)
        color.c[k] = static_cast<int32_t>(TBits::Widen((word >> (k * 8)) & 0xFF));
    color.c[3] = static_cast<int32_t>(static_cast<uint32_t>(opacity) & TBits::kMax);
    return color;
}

// The hue of an 8-bit entry turned by hueShift degrees; alpha stays.
uint32_t RotateEntryHue(uint32_t entry, int hueShift)
{
    const double r = ((entry >> 16) & 0xFF) / 255.0;
    const double g = ((entry >> 8) & 0xFF) / 255.0;
    const double b = (entry & 0xFF) / 255.0;
    const double v = std::max({r, g, b});
    const double d = v - std::min({r, g, b});
    const double s = v == 0.0 ? 0.0 : d / v;
    const uint32_t alpha = entry & 0xFF000000u;
    // Greys and black have no hue. Returning here also keeps d = 0 out of the divisions below.
    if (s == 0.0) {
        const uint32_t grey = static_cast<uint32_t>(v * 255.0);
        return alpha | grey << 16 | grey << 8 | grey;
    }
    // The largest channel picks the third of the colour circle, counted in sixths: red around 0,
    // green around 2, blue around 4. Red with more blue than green comes out negative and is
    // wrapped below.
    double h = r == v ? (g - b) / d : g == v ? (b - r) / d + 2.0 : (r - g) / d + 4.0;
    h *= 60.0;
    if (h < 0.0)
        h += 360.0;
    h += hueShift;
    // Takes off a single turn, which is enough for shifts from 0 to 360.
    if (h >= 360.0)
        h -= 360.0;
    // A sum of exactly 720 arrives here as 360, which would be sector 6; it is the same hue as 0.
    if (h == 360.0)
        h = 0.0;
    const double sector = std::floor(h / 60.0);
    const double f = h / 60.0 - sector;
    const double p = (1.0 - s) * v;
    const double q = (1.0 - s * f) * v;
    const double t = (1.0 - (1.0 - f) * s) * v;
    double rgb[3] = {0.0, 0.0, 0.0};
    // Keeps the row index inside the table; for a hue still outside the circle rgb stays black.
    // Pure red turned by 120 gives sector 2 with f = 0, the row {p, v, t} = {0, 1, 0}, and so pure
    // green.
    if (sector >= 0.0 && sector <= 5.0) {
        const double rows[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
        std::copy(rows[static_cast<int>(sector)], rows[static_cast<int>(sector)] + 3, rgb);
    }
    return alpha | static_cast<uint32_t>(rgb[0] * 255.0) << 16 | static_cast<uint32_t>(rgb[1] * 255.0) << 8 |
           static_cast<uint32_t>(rgb[2] * 255.0);
}

// Black with white blended over it at a rising opacity: black to grey 254
// at the table's full opacity.
template <class TBits>
void MakeRamp(std::vector<typename TBits::TEntry>& entries, uint32_t opacity)
{
    using TEntry = typename TBits::TEntry;
    const TEntry black = WidenWord<TBits>(0xFF000000u);
    const TEntry white = WidenWord<TBits>(0xFFFFFFFFu);
    entries.assign(kGradientTableSize, black);
    for (int i = 0; i < kGradientTableSize; ++i) {
        // Multiplied in 64 bits, since 65535 * 65535 does not fit a signed int. At opacity 255,
        // entry 32768 gets level 127.
        const uint64_t level = static_cast<uint64_t>(i) * opacity / kGradientTableSize;
        TBits::Blend(entries[i], white, static_cast<uint32_t>(level & TBits::kMax));
    }
}

// Entries s .. e - 1 from the left stop's colour towards the right one's.
template <class TBits>
void FillSegment(typename TBits::TEntry* entries, int s, int e, const TStopColor& left, const TStopColor& right,
                 int curve, int hueShift)
{
    for (int j = 0; j < e - s; ++j) {
        // Requires e > s, which RenderStops ensures. t stays below 1, so the right stop's colour
        // is not reached here; a segment that starts at e begins with it.
        double t = static_cast<double>(j) / (e - s);
        if (curve != GRADIENT_CURVE_LINEAR)
            t = GradientCurve(curve, t);
        TStopColor color;
        // The step is truncated towards the left colour: from 0 to 255 over four entries gives 0,
        // 63, 127, 191.
        for (int k = 0; k < 4; ++k)
            color.c[k] = left.c[k] + static_cast<int32_t>((right.c[k] - left.c[k]) * t);
        typename TBits::TEntry entry = PackEntry<TBits>(color);
        // The rotation handles 8-bit entries, and the cast would cut a 64-bit one, so 16-bit
        // tables must be rendered with hueShift 0.
        if (hueShift != 0)
            entry = static_cast<typename TBits::TEntry>(RotateEntryHue(static_cast<uint32_t>(entry), hueShift));
        entries[s + j] = entry;
    }
}

// The table laid side by side `repeat` times (at most 32); the entries past
// the last whole period keep their values.
template <class TEntry>
void RepeatTable(std::vector<TEntry>& entries, int repeat)
{
    const int r = std::min(repeat, kMaxRepeat);
    // Zero and negative counts, which a file may contain, mean no repetition.
    if (r <= 1)
        return;
    // The source is copied because the loop overwrites the entries it samples from.
    const std::vector<TEntry> once(entries.begin(), entries.begin() + kLastEntry);
    // Rounded down: four repeats give periods of 16383 entries, which leaves entries 65532 to
    // 65535 as they were.
    const int period = kLastEntry / r;
    for (int p = 0; p < r; ++p) {
        for (int q = 0; q < period; ++q)
            entries[p * period + q] = once[std::min(q * r, kLastEntry - 1)];
    }
}

// Needs at least one stop, as it reads the front one; MakeTable calls it with two or more. Head,
// segments and tail together overwrite old contents, so a table of the right size is reused
// without clearing.
template <class TBits>
void RenderStops(const std::vector<TGradientStop>& stops, std::vector<typename TBits::TEntry>& entries,
                 uint32_t fore, uint32_t back, int hueShift)
{
    using TEntry = typename TBits::TEntry;
    if (entries.size() != static_cast<size_t>(kGradientTableSize))
        entries.assign(kGradientTableSize, 0);
    const int headLength = static_cast<int>(Clamp01(stops.front().pos) * kLastEntry);
    const TEntry head = WidenWord<TBits>(stops.front().color);
    bool wrote = false;
    TEntry tail = head;
    int tailStart = 0;
    for (size_t k = 0; k + 1 < stops.size(); ++k) {
        const TGradientStop& left = stops[k];
        const TGradientStop& right = stops[k + 1];
        const int s = static_cast<int>(Clamp01(left.pos) * kLastEntry);
        const int e = static_cast<int>(Clamp01(right.pos) * kLastEntry);
        // Two stops on the same entry form a hard edge and have nothing to fill. Pairs in falling
        // order are skipped too.
        if (e <= s)
            continue;
        FillSegment<TBits>(entries.data(), s, e, EffectiveColor<TBits>(left, fore, back),
                           EffectiveColor<TBits>(right, fore, back), left.interp, hueShift);
        wrote = true;
        // The last entry written is carried on to the end of the table. Even with a stop at 1.0
        // the segments end at entry 65534, so entry 65535 is filled from this value.
        tail = entries[e - 1];
        tailStart = e - 1;
    }
    // Without a segment (every stop at one entry) the head colour fills the table.
    std::fill(entries.begin(), entries.begin() + (wrote ? headLength : 0), head);
    std::fill(entries.begin() + tailStart, entries.end(), tail);
}

template <class TBits>
void MakeTable(const CGradient& gradient, std::vector<typename TBits::TEntry>& entries, uint32_t opacity,
               uint32_t fore, uint32_t back, int hueShift)
{
    // One stop or none defines no transition; the ramp then ignores the stops and the fore and
    // back colours, and `opacity` matters in this case alone.
    if (gradient.m_controls.size() < 2)
        MakeRamp<TBits>(entries, opacity);
    else
        RenderStops<TBits>(gradient.m_controls, entries, fore, back, hueShift);
    // Runs last, since it squeezes the finished table, ramp or stops alike.
    RepeatTable(entries, gradient.m_prop.repeat);
}

} // namespace

void CGradient::MakeTable32(TGradientTable32& table, uint32_t fore, uint32_t back) const
{
    MakeTable<TTableBits8>(*this, table.entries, table.opacity, fore, back, m_prop.hue);
}

void CGradient::MakeTable64(TGradientTable64& table, uint32_t fore, uint32_t back) const
{
    // Passes 0 instead of the gradient's hue, because RotateEntryHue works on 8-bit entries.
    MakeTable<TTableBits16>(*this, table.entries, table.opacity, fore, back, 0);
}

void CGradient::MakeTable32(std::vector<uint32_t>& table, uint32_t fore, uint32_t back) const
{
    // A bare vector has no opacity, so the default of a fresh record is used.
    MakeTable<TTableBits8>(*this, table, TGradientTable32().opacity, fore, back, m_prop.hue);
}

void CGradient::MakeTable64(std::vector<uint64_t>& table, uint32_t fore, uint32_t back) const
{
    MakeTable<TTableBits16>(*this, table, TGradientTable64().opacity, fore, back, 0);
}

} // namespace vask
