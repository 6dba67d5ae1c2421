/*
 * Works out how strongly a soft round dab covers each pixel. The arguments are first reduced to a
 * TFalloffKey, a per-thread cache turns the key into integer entries, and BuildFalloffTable and
 * Setup each take a malloc'ed copy, so no table handed out shares the cache's storage. Setup also
 * resets the centre, so SetCenter has to follow it before Apply is used.
 */
#include "_manga/pixel/dab_falloff.h"

#include "_manga/core/maths.h"
#include "_manga/pixel/pixel_math.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vask {

namespace {

// Squared widths of the two bells.
constexpr double kGaussWidth = 0.1458;
constexpr double kWideGaussWidth = 0.22217778;

// Entries and index scale of the table for radii too small to scale by.
constexpr int kTinyTableSize = 21;
constexpr double kTinyRadius = 0.25;

double Bell(double d, double e, double width)
{
    if (e != 1.0)
        d = std::pow(d, e);
    const double f = std::exp(-(d * d) / width);
    // The cut tests d after the exponent: with e = 2 an input of 0.95 becomes 0.9025 and is cut,
    // while 0.94 becomes 0.8836 and is not. At 0.9 the factor (1 - d) * 10 is 1, so both branches
    // meet without a step.
    return d >= 0.9 ? f * (1.0 - d) * 10.0 : f;
}

double ProfileOfKind(int kind, double d, double e)
{
    switch (kind) {
    case kFalloffGauss:
        return GaussFalloff(d, e);
    case kFalloffWideGauss:
        return WideGaussFalloff(d, e);
    default:
        return d;
    }
}

} // namespace

double GaussFalloff(double d, double e)
{
    return Bell(d, e, kGaussWidth);
}

double WideGaussFalloff(double d, double e)
{
    return Bell(d, e, kWideGaussWidth);
}

int GetFalloffTableSize(double radius)
{
    if (!std::isfinite(radius))
        return 0;
    if (radius < kTinyRadius)
        return kTinyTableSize;
    // Radius 10 gives 60 entries, 20 of them from the rim index 40 on. The range is tested before
    // the cast because converting an out-of-range double to int is undefined.
    const double entries = (radius + 5.0) * 4.0;
    return entries < 2147483647.0 ? static_cast<int>(entries) : 0;
}

namespace {

// The last table each thread built: the dabs of a stroke mostly share one,
// and its profile costs a root and an exponential per entry.
struct TFalloffCache {
    TFalloffKey key;
    std::vector<int32_t> entries;
};

// The reference points into this thread's cache and its contents change with the next call for
// another key, so callers copy at once.
const std::vector<int32_t>& GetFalloffEntries(const TFalloffKey& key)
{
    thread_local TFalloffCache s_cache;
    if (s_cache.entries.empty() || !(s_cache.key == key)) {
        s_cache.entries.resize(static_cast<size_t>(key.size));
        for (int i = 0; i < key.size; ++i) {
            const double d = std::sqrt(static_cast<double>(i) / key.indexScale);
            // Past the rim the bells go negative and the ramp exceeds 1, hence the clamp. For
            // radius 10, scale 255 and the narrow bell with exponent 1, entry 10 has d = sqrt(10 /
            // 40) = 0.5 and v = 0.180, stored as 45.
            const double v = std::fmin(std::fmax(ProfileOfKind(key.kind, d, key.exponent), 0.0), 1.0);
            s_cache.entries[static_cast<size_t>(i)] = static_cast<int32_t>(v * key.scale);
        }
        s_cache.key = key;
    }
    return s_cache.entries;
}

// The key of the table for the arguments; false when the radius has none.
bool MakeFalloffKey(double radius, int32_t scale, int kind, double exponent, TFalloffKey& key)
{
    key.size = GetFalloffTableSize(radius);
    if (key.size <= 0)
        return false;
    // The negated comparison sends NaN to 1 as well.
    key.exponent = !(exponent >= 1.0) ? 1.0 : std::fmin(exponent, 100.0);
    // From radius 0.25 up the product is at least 1, so the index scale is never a zero divisor.
    key.indexScale = radius < kTinyRadius ? 1 : static_cast<int>(radius * 4.0);
    key.scale = scale;
    key.kind = kind;
    return true;
}

// A malloc'ed copy of the key's entries; nullptr when memory runs out.
int32_t* CopyFalloffEntries(const TFalloffKey& key)
{
    auto* table = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * static_cast<size_t>(key.size)));
    if (!table)
        return nullptr;
    std::memcpy(table, GetFalloffEntries(key).data(), sizeof(int32_t) * static_cast<size_t>(key.size));
    return table;
}

} // namespace

int32_t* BuildFalloffTable(double radius, int32_t scale, int kind, double exponent)
{
    TFalloffKey key;
    return MakeFalloffKey(radius, scale, kind, exponent, key) ? CopyFalloffEntries(key) : nullptr;
}

CDabFalloff::CDabFalloff() = default;

CDabFalloff::~CDabFalloff()
{
    Reset();
}

void CDabFalloff::Reset()
{
    std::free(m_table);
    m_table = nullptr;
    m_tableKey = TFalloffKey();
    ResetCircle();
}

void CDabFalloff::ResetCircle()
{
    m_centerX = 0.0;
    m_centerY = 0.0;
    m_centerCol = 0;
    m_centerRow = 0;
    m_radius = 1.0;
    m_radiusInt = 1;
    m_radiusSq = 1;
    m_exponent = 1.0;
}

void CDabFalloff::Setup(double radius, int32_t scale, int kind, double exponent)
{
    // A radius below 1 skips the last block, so the unit circle must be in place beforehand.
    ResetCircle();
    TFalloffKey key;
    if (!MakeFalloffKey(radius, scale, kind, exponent, key)) {
        Reset();
    } else if (m_table == nullptr || !(key == m_tableKey)) {
        std::free(m_table);
        m_table = CopyFalloffEntries(key);
        m_tableKey = m_table != nullptr ? key : TFalloffKey();
    }
    m_tableScale = TruncToInt32(radius * 4.0);
    m_exponent = exponent;
    if (radius >= 1.0) {
        m_radius = radius;
        m_radiusInt = TruncToInt32(radius);
        m_radiusSq = TruncToInt32(static_cast<double>(m_radiusInt) * m_radiusInt);
    }
}

void CDabFalloff::SetCenter(double x, double y)
{
    m_centerX = x;
    m_centerY = y;
    m_centerCol = TruncToInt32(x);
    m_centerRow = TruncToInt32(y);
}

void CDabFalloff::Apply(uint32_t& v, int32_t x, int32_t y) const
{
    const int64_t dx = static_cast<int64_t>(x) - m_centerCol;
    const int64_t dy = static_cast<int64_t>(y) - m_centerRow;
    const int64_t d2 = dx * dx + dy * dy;
    if (d2 >= static_cast<int64_t>(m_radiusInt) * m_radiusInt) {
        v = 0;
        return;
    }
    // The squared normalised distance d2 / R^2 times the index scale 4R is 4 * d2 / R. With R =
    // 10, a pixel 5 away has d2 = 25 and reads entry 10; the outside test above keeps the index
    // below 4R.
    if (m_table != nullptr)
        v = MulDiv255(static_cast<uint32_t>(m_table[4 * d2 / m_radiusInt]), v);
}

} // namespace vask
