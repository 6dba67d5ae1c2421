/*
 * Paints gradients by turning each pixel into a position along the shape's axis and that position
 * into a colour. DrawGradient works in long double and looks the colour up in a table, sampling
 * more densely where neighbouring corners disagree. DrawTwoColourGradient reduces the position to
 * 0 .. 255 and mixes or fades its two colours directly, stepping linear gradients in 16.16
 * integers. Both compute the axis first and stop when its length is 0, because the position
 * formulas divide by it. Both end in BlendGradientPixel, which picks the blend by the shape's
 * protectAlpha flag.
 */
#include "_manga/image/gradient_render.h"

#include "_manga/pixel/blend.h"
#include "_manga/image/blit_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace vask {

namespace {

const long double kTwoPi = 6.283185307179586476925286766559L;

// Truncation to int, held at +-INT_MAX (so that its absolute value exists); NaN gives 0.
int32_t TruncateToInt(long double v)
{
    const long double limit = std::numeric_limits<int32_t>::max();
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(v))
        return 0;
    if (v >= limit)
        return std::numeric_limits<int32_t>::max();
    if (v <= -limit)
        return -std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

// NaN and infinities give false too, since neither compares below the limit.
bool FitsInt(long double v)
{
    return std::fabs(v) < std::numeric_limits<int32_t>::max();
}

uint32_t TableColour(const std::vector<uint32_t>& table, int32_t index)
{
    // A negative index becomes a huge size_t and so also reads as 0.
    return static_cast<size_t>(index) < table.size() ? table[static_cast<size_t>(index)] : 0;
}

uint32_t GradientColour(const TGradationShape& shape, const TGradientAxis& axis, const std::vector<uint32_t>& table,
                        long double px, long double py)
{
    return TableColour(table, GetGradientTableIndex(GetGradientPosition(shape, axis, px, py), shape.spread));
}

uint32_t Channel(uint32_t colour, int shift)
{
    return (colour >> shift) & 0xFF;
}

// Whether every channel of the other three corners differs from the first
// by at most 16 in sum.
bool CornersNearlyEqual(const uint32_t corner[4])
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int first = static_cast<int>(Channel(corner[0], shift));
        int sum = 0;
        for (int i = 1; i < 4; ++i)
            sum += std::abs(first - static_cast<int>(Channel(corner[i], shift)));
        // The three differences share one budget: 5, 6 and 5 still pass, while a single corner off
        // by 17 fails.
        if (sum > 16)
            return false;
    }
    return true;
}

// Colours are weighted by their alpha so that transparent samples do not tint the mean. With 50
// opaque red samples and 50 transparent ones, alphaSum is 12750, the alpha 127 and the red still
// 255. The largest weighted sum, 100 * 255 * 255, fits easily in 32 bits.
uint32_t SupersampleSquare(const TGradationShape& shape, const TGradientAxis& axis, const std::vector<uint32_t>& table,
                           long double px, long double py)
{
    uint32_t alphaSum = 0;
    uint32_t weighted[3] = {0, 0, 0}; // blue, green, red
    for (int j = 0; j < 10; ++j) {
        for (int i = 0; i < 10; ++i) {
            const uint32_t c = GradientColour(shape, axis, table, px + i / 10.0L, py + j / 10.0L);
            const uint32_t alpha = Channel(c, 24);
            alphaSum += alpha;
            for (int k = 0; k < 3; ++k)
                weighted[k] += alpha * Channel(c, 8 * k);
        }
    }
    // Fully transparent squares would otherwise divide by zero below.
    if (alphaSum == 0)
        return 0;
    return (alphaSum / 100) << 24 | (weighted[2] / alphaSum) << 16 | (weighted[1] / alphaSum) << 8 |
           weighted[0] / alphaSum;
}

void BlendGradientPixel(CImage32& image, const TGradationShape& shape, int32_t x, int32_t y, uint32_t colour,
                        uint32_t opacity)
{
    if (shape.protectAlpha)
        image.BlendPixelOpaque(x, y, TPixel32{colour}, opacity);
    else
        image.BlendPixel(x, y, TPixel32{colour}, opacity);
}

// ---- two-colour positions (0 .. 255) ----

int LinearStepPosition(int64_t n, int repeat)
{
    // One gradient length is 65536 in n, so n >> 8 counts 256 steps along it. Step 300 gives 44
    // when repeating and 255 - 44 = 211 when reflecting; step -1 repeats as 255.
    switch (repeat) {
    case GRADIENT_REPEAT:
        return static_cast<int>((n >> 8) & 255);
    case GRADIENT_REFLECT: {
        const int64_t q = std::llabs(n >> 8);
        const int p = static_cast<int>(q & 255);
        return (q & 256) ? 255 - p : p;
    }
    default:
        // Clamping before the cast keeps 64-bit values far past the end from being cut to an
        // arbitrary int.
        return n < 0 ? 0 : n > 65279 ? 255 : static_cast<int>(n >> 8);
    }
}

int CircularStepPosition(long double d2, const TGradientAxis& axis, int repeat)
{
    switch (repeat) {
    case GRADIENT_REPEAT:
        return TruncateToInt(std::sqrt(d2) * 255 / axis.m_length) & 255;
    case GRADIENT_REFLECT: {
        const int32_t k = TruncateToInt(std::sqrt(d2) * 255 / axis.m_length);
        const int p = k & 255;
        return ((k / 256) & 1) ? 255 - p : p;
    }
    default: {
        // Without repetition the position follows the squared distance and needs no root: half the
        // radius gives 63, where the repeating modes give 127.
        const long double l2 = axis.m_length * axis.m_length;
        return d2 >= l2 ? 255 : TruncateToInt(d2 * 255 / l2);
    }
    }
}

// Colour and opacity of a pixel at position p and coverage c; opacity 0 skips it.
uint32_t TwoColourPixel(int mode, uint32_t colour1, uint32_t colour2, int p, uint32_t c, uint32_t& opacity)
{
    switch (mode) {
    case GRADIENT_COLOUR1_TO_COLOUR2: {
        // colour1 is the backdrop and colour2 is blended onto it with p as the opacity, so the
        // second colour gains weight along the gradient.
        uint32_t colour = colour1;
        BlendNormalProtect32(colour, colour2, static_cast<uint32_t>(p));
        // Adding 1 and then s / 256 before the shift divides by 255 without a division; here it
        // gives back c itself, for example 255 for 255 and 128 for 128.
        const uint32_t s = c * 255 + 1;
        opacity = (s + s / 256) >> 8;
        return colour;
    }
    case GRADIENT_COLOUR1_FADING_OUT:
    case GRADIENT_COLOUR1_FADING_IN: {
        // Coverage and fade multiply: full coverage with 128 remaining gives opacity 128, and half
        // of each gives about a quarter.
        const uint32_t remaining = mode == GRADIENT_COLOUR1_FADING_OUT ? 255 - p : p;
        const uint32_t s = c * remaining + 1;
        opacity = (s + (s >> 8)) >> 8;
        return colour1;
    }
    default:
        opacity = 0;
        return 0;
    }
}

// The mask value at (x, y): 255 without a mask, 0 outside it.
uint32_t MaskCoverage(const CImageTile8* mask, int64_t x, int64_t y)
{
    if (mask == nullptr)
        return 255;
    // The coordinates are 64-bit so that adding the caller's mask offset to a pixel position
    // cannot overflow before this test.
    if (x < 0 || y < 0 || x >= mask->m_width || y >= mask->m_height)
        return 0;
    return mask->GetPixel(static_cast<int32_t>(x), static_cast<int32_t>(y)).m_v;
}

// Values that stay constant over a whole two-colour fill, computed once and shared by its rows.
// m_shape is only borrowed, so the shape must outlive the record.
struct TTwoColourRow {
    const TGradationShape* m_shape;
    TGradientAxis m_axis;
    // Linear 16.16 steps: N = J + x H + y I.
    int32_t m_h;
    int32_t m_i;
    int32_t m_j;
    // False when a step does not fit an int (a gradient far shorter than a
    // pixel): N is then projected per pixel in floating point.
    bool m_fixedSteps;
    uint32_t m_colour1;
    uint32_t m_colour2;
    int m_mode;
};

// N of a pixel when the steps do not fit an int, held within +-2^62.
int64_t ProjectLinearStep(const TTwoColourRow& g, int32_t x, int32_t y)
{
    const TGradationShape& shape = *g.m_shape;
    const long double n = ((x - static_cast<long double>(shape.x0)) * g.m_axis.m_cos +
                           (y - static_cast<long double>(shape.y0)) * g.m_axis.m_sin) /
                          g.m_axis.m_length * 65536;
    // The bound keeps the cast to int64_t defined and leaves LinearStepPosition a value whose
    // absolute value exists.
    const long double limit = static_cast<long double>(int64_t(1) << 62);
    if (std::isnan(n))
        return 0;
    return n >= limit ? int64_t(1) << 62 : n <= -limit ? -(int64_t(1) << 62) : static_cast<int64_t>(n);
}

void PaintTwoColourRow(CImage32& image, const CImageTile8* mask, int32_t x0, int32_t x1, int32_t y, int32_t mx,
                       int32_t my, const TTwoColourRow& g)
{
    const TGradationShape& shape = *g.m_shape;
    // The products are taken in 64 bits because a steep step times a large coordinate exceeds an
    // int. For a gradient from (0, 0) to (10, 0), m_h is 6553, so x = 5 gives n = 32765 and
    // position 127.
    int64_t n = g.m_j + static_cast<int64_t>(x0) * g.m_h + static_cast<int64_t>(y) * g.m_i;
    // n advances in the loop header so that pixels skipped by the mask still move it one column
    // on.
    for (int32_t x = x0; x < x1; ++x, n += g.m_h) {
        const uint32_t c = MaskCoverage(mask, static_cast<int64_t>(mx) + x, static_cast<int64_t>(my) + y);
        if (c == 0)
            continue;
        int p = 0;
        if (shape.type == GRADIENT_LINEAR) {
            // When the steps did not fit, m_h, m_i and m_j hold clamped values and n is
            // meaningless, so the pixel is projected afresh.
            p = LinearStepPosition(g.m_fixedSteps ? n : ProjectLinearStep(g, x, y), shape.spread);
        } else {
            const long double dx = x - static_cast<long double>(shape.x0);
            const long double dy = y - static_cast<long double>(shape.y0);
            p = CircularStepPosition(dx * dx + dy * dy, g.m_axis, shape.spread);
        }
        uint32_t opacity = 0;
        const uint32_t colour = TwoColourPixel(g.m_mode, g.m_colour1, g.m_colour2, p, c, opacity);
        if (opacity != 0)
            BlendGradientPixel(image, shape, x, y, colour, opacity);
    }
}

} // namespace

// Coinciding end points give length 0, which callers must test before asking for a position.
TGradientAxis GetGradientAxis(const TGradationShape& shape)
{
    const long double dx = static_cast<long double>(shape.x1) - shape.x0;
    const long double dy = static_cast<long double>(shape.y1) - shape.y0;
    TGradientAxis axis;
    axis.m_length = std::sqrt(dx * dx + dy * dy);
    axis.m_angle = std::atan2(dy, dx);
    axis.m_cos = std::cos(axis.m_angle);
    axis.m_sin = std::sin(axis.m_angle);
    return axis;
}

int32_t GetGradientPosition(const TGradationShape& shape, const TGradientAxis& axis, long double px, long double py)
{
    const long double dx = px - shape.x0;
    const long double dy = py - shape.y0;
    switch (shape.type) {
    case GRADIENT_LINEAR:
        // Projects the offset from the start point onto the axis. On a gradient from (0, 0) to
        // (10, 0), px = 5 gives 32767 whatever py is; points before the start come out negative.
        return TruncateToInt((dx * axis.m_cos + dy * axis.m_sin) / axis.m_length * 65535);
    case GRADIENT_CIRCULAR:
        return TruncateToInt(std::sqrt(dx * dx + dy * dy) * 65535 / axis.m_length);
    case GRADIENT_ANGULAR: {
        // Both angles lie within +-pi, so the difference can be negative and is brought into one
        // full turn. A quarter turn past the axis gives 16383.
        long double b = std::atan2(dy, dx) - axis.m_angle;
        while (b < 0)
            b += kTwoPi;
        // Adding a full turn to a tiny negative angle can round to exactly a full turn, which
        // belongs at 0.
        if (b >= kTwoPi)
            b -= kTwoPi;
        return TruncateToInt(b * 65535 / kTwoPi);
    }
    default:
        return 0;
    }
}

// Position 70000 gives index 4464 when repeating, 61071 when reflecting and 65535 when clamped.
// Reflection relies on t never being the lowest int, which TruncateToInt ensures for computed
// positions.
int32_t GetGradientTableIndex(int32_t t, int repeat)
{
    switch (repeat) {
    case GRADIENT_REPEAT:
        return t & 0xFFFF;
    case GRADIENT_REFLECT: {
        const int32_t m = std::abs(t);
        const int32_t index = m & 0xFFFF;
        return (m & 0x10000) ? 65535 - index : index;
    }
    default:
        return t < 0 ? 0 : t > 65535 ? 65535 : t;
    }
}

uint32_t SmoothGradientSample(const TGradationShape& shape, const TGradientAxis& axis,
                              const std::vector<uint32_t>& table, long double px, long double py)
{
    const uint32_t corner[4] = {
        GradientColour(shape, axis, table, px, py),
        GradientColour(shape, axis, table, px + 1, py),
        GradientColour(shape, axis, table, px, py + 1),
        GradientColour(shape, axis, table, px + 1, py + 1),
    };
    // Flat areas cost four evaluations; only squares whose corners clearly differ pay for the 100
    // further samples.
    if (corner[0] == corner[1] && corner[0] == corner[2] && corner[0] == corner[3])
        return corner[0];
    if (CornersNearlyEqual(corner))
        return corner[0];
    return SupersampleSquare(shape, axis, table, px, py);
}

bool DrawGradient(CImage32& image, const CImageTile8* mask, const TRect& rect, int32_t gx, int32_t gy,
                  const TGradationShape& shape, std::vector<uint32_t>& table)
{
    const TGradientAxis axis = GetGradientAxis(shape);
    if (axis.m_length == 0)
        return false;
    // The fill changes the caller's table, which keeps its 65536 entries afterwards.
    if (table.empty())
        table.assign(kGradientTableSize, 0);
    // Pixels outside the image would not be written anyway.
    TRect area = rect;
    if (!ClipRectToSize(image.GetWidth(), image.GetHeight(), area))
        return true;
    for (int32_t y = area.y; y < area.GetBottom(); ++y) {
        const long double py = static_cast<long double>(gy) + y;
        for (int32_t x = area.x; x < area.GetRight(); ++x) {
            // The mask is only a switch here: values 1 and 255 paint alike at full opacity,
            // whereas the two-colour painter scales opacity by it.
            if (MaskCoverage(mask, x, y) == 0)
                continue;
            const long double px = static_cast<long double>(gx) + x;
            const uint32_t colour = shape.antiAlias ? SmoothGradientSample(shape, axis, table, px, py)
                                                   : GradientColour(shape, axis, table, px, py);
            BlendGradientPixel(image, shape, x, y, colour, 255);
        }
    }
    return true;
}

bool DrawTwoColourGradient(CImage32& image, const CImageTile8* mask, const TRect& rect, int32_t mx, int32_t my,
                           const TGradationShape& shape, uint32_t colour1, uint32_t colour2, int mode,
                           TProgressFunc progress)
{
    TTwoColourRow g;
    g.m_shape = &shape;
    g.m_axis = GetGradientAxis(shape);
    if (g.m_axis.m_length == 0)
        return false;
    // Other shapes, the angular one included, count as done: nothing is painted and no progress is
    // reported.
    if (shape.type != GRADIENT_LINEAR && shape.type != GRADIENT_CIRCULAR)
        return true;
    const long double length = g.m_axis.m_length;
    const long double h = g.m_axis.m_cos / length * 65536;
    const long double i = g.m_axis.m_sin / length * 65536;
    // The offset makes N zero at the start point, since x0 * h + y0 * i + j cancels out.
    const long double j = -(shape.x0 * g.m_axis.m_cos + shape.y0 * g.m_axis.m_sin) / length * 65536;
    g.m_h = TruncateToInt(h);
    g.m_i = TruncateToInt(i);
    g.m_j = TruncateToInt(j);
    g.m_fixedSteps = FitsInt(h) && FitsInt(i) && FitsInt(j);
    g.m_colour1 = colour1;
    g.m_colour2 = colour2;
    g.m_mode = mode;

    TRect area = rect;
    // Only the alpha-keeping case clips the rows. Otherwise area.h keeps its full height, and rows
    // outside the image are passed over below but still count as progress.
    if (shape.protectAlpha && !ClipRectToSize(image.GetWidth(), image.GetHeight(), area))
        return true;
    // Columns outside the image would not be written anyway.
    const int64_t x0 = std::max<int64_t>(area.x, 0);
    // The right edge is summed in 64 bits because x + w may exceed an int.
    const int64_t x1 = std::min<int64_t>(static_cast<int64_t>(area.x) + area.w, image.GetWidth());
    for (int32_t row = 0; row < area.h; ++row) {
        const int64_t y = static_cast<int64_t>(area.y) + row;
        if (y >= 0 && y < image.GetHeight() && x0 < x1)
            PaintTwoColourRow(image, mask, static_cast<int32_t>(x0), static_cast<int32_t>(x1),
                              static_cast<int32_t>(y), mx, my, g);
        // Progress is reported after the row is painted, so a cancelled fill leaves the finished
        // rows in the image.
        if (!SetProgressCount(progress, row, area.h))
            return false;
    }
    return true;
}

} // namespace vask
