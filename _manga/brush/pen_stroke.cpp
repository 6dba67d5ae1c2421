/*
 * Turns raw pen samples into a stored stroke that can be measured, interpolated and reshaped.
 * AddSmoothed averages each sample over m_window and appends the result to m_samples, from which
 * lengths and interpolation are worked out. GetSegmentDistance and CStrokeSegment look samples up
 * through GetClamped, so a neighbour past either end repeats the end sample, and the stroke must
 * not be empty. ApplyPressureShaping rewrites the stored pressures in a fixed order: scale, fade,
 * ink pools, normalisation.
 */
#include "_manga/brush/pen_stroke.h"

#include <algorithm>
#include <cmath>

#include "_manga/brush/pressure_shaping.h"
#include "_manga/core/maths.h"
#include "_manga/core/spline.h"
#include "_manga/core/vector_bytes.h"

namespace vask {

namespace {

constexpr double kFingerMeanPressure = 0.75;

// a + (b - a) x t on the 32-bit clock, the difference taken unsigned.
uint32_t LerpTime(uint32_t a, uint32_t b, double t)
{
    // The unsigned difference survives a wrap of the clock: from 0xFFFFFFF0 to 0x10 it is 32, so t
    // = 0.5 adds 16 and gives 0.
    const double step = std::trunc(static_cast<double>(b - a) * t);
    // The negated test also catches NaN, whose conversion to uint32_t would be undefined.
    if (!(step > 0.0))
        return a;
    return a + (step >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(step));
}

// Smoothstep (the "drop" curve) or the straight line.
double InkCurve(double d, int func)
{
    return func == kInkDrop ? d * d * (3.0 - 2.0 * d) : d;
}

} // namespace

CPenStroke::CPenStroke() = default;

CPenStroke::~CPenStroke() = default;

void CPenStroke::Clear()
{
    m_window.clear();
    m_samples.clear();
}

void CPenStroke::AddSample(const TPenSample& sample)
{
    TPenSample s = sample;
    TPenSample out;
    AddSmoothed(s, out);
}

bool CPenStroke::AddSmoothed(TPenSample& s, TPenSample& out)
{
    const size_t n = std::min(m_windowSize, kMaxSmoothingWindow);
    if (n > 0) {
        // The raw sample goes in before s is rewritten, so averages are never averaged again.
        m_window.push_back(s);
        // The first sample fills the window with copies of itself. With n = 4 it holds 4, then 5
        // from the second sample on, the oldest dropping out: pressure 0.2 followed by 0.7
        // averages (4 x 0.2 + 0.7) / 5 = 0.3.
        while (m_window.size() < n)
            m_window.push_back(s);
        if (m_window.size() > n + 1)
            m_window.erase(m_window.begin(), m_window.end() - static_cast<std::ptrdiff_t>(n + 1));
        double sumX = 0.0;
        double sumY = 0.0;
        double sumPressure = 0.0;
        for (const TPenSample& w : m_window) {
            sumX += w.m_x;
            sumY += w.m_y;
            sumPressure += w.m_state.m_pressure;
        }
        const double count = static_cast<double>(m_window.size());
        if (m_averagePos) {
            s.m_x = sumX / count;
            s.m_y = sumY / count;
        }
        if (m_averagePressure)
            s.m_state.m_pressure = sumPressure / count;
    }
    m_samples.push_back(s);
    out = s;
    return true;
}

TStrokeMark CPenStroke::GetMark() const
{
    return TStrokeMark{GetCount(), m_window};
}

void CPenStroke::RestoreMark(const TStrokeMark& mark)
{
    // A mark keeps only the sample count, so changes made to older samples, such as pressure
    // shaping, are not undone. The test keeps a larger count from growing the list with default
    // samples.
    if (mark.m_count < GetCount())
        m_samples.resize(static_cast<size_t>(mark.m_count));
    m_window = mark.m_window;
}

TPointD CPenStroke::GetSamplePos(int i) const
{
    const TPenSample& s = GetSample(i);
    return TPointD(s.m_x, s.m_y);
}

TPenSample CPenStroke::GetLastSample() const
{
    return m_samples.empty() ? TPenSample() : m_samples.back();
}

int CPenStroke::FindNearest(double x, double y) const
{
    int best = -1;
    double bestDistance = 0.0;
    for (int i = 0; i < GetCount(); ++i) {
        const double dx = m_samples[static_cast<size_t>(i)].m_x - x;
        const double dy = m_samples[static_cast<size_t>(i)].m_y - y;
        const double d = dx * dx + dy * dy;
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

void CPenStroke::CopySamples(const CPenStroke& other)
{
    // The smoothing window, averaging flags and brush stay this stroke's own.
    m_samples = other.m_samples;
    m_curve = other.m_curve;
    m_windowSize = other.m_windowSize;
}

uint64_t CPenStroke::GetMemoryUsage() const
{
    return GetVectorBytes(m_samples) + GetVectorBytes(m_window);
}

double CPenStroke::GetLength() const
{
    double length = 0.0;
    for (int k = 0; k + 1 < GetCount(); ++k)
        length += GetSegmentDistance(k);
    return length;
}

double CPenStroke::GetSegmentDistance(int i) const
{
    const TPenSample& a = GetClamped(i);
    const TPenSample& b = GetClamped(i + 1);
    return std::hypot(b.m_x - a.m_x, b.m_y - a.m_y);
}

double CPenStroke::GetCurveSegmentLength(int i, int steps) const
{
    // Chords are used only where the segment has a sample beyond each end: with 4 samples, that is
    // segment 1 alone.
    if (i <= 0 || i + 2 >= GetCount() || steps <= 0)
        return GetSegmentDistance(i);
    const TPointD p0 = GetSamplePos(i - 1);
    const TPointD p1 = GetSamplePos(i);
    const TPointD p2 = GetSamplePos(i + 1);
    const TPointD p3 = GetSamplePos(i + 2);
    const TCatmullRom1D x(p0.x, p1.x, p2.x, p3.x);
    const TCatmullRom1D y(p0.y, p1.y, p2.y, p3.y);
    // The chords' lengths added in order, as GetPolylineLength adds them.
    const double dt = 1.0 / steps;
    double t = dt;
    TPointD previous(x.At(0.0), y.At(0.0));
    double length = 0.0;
    for (int k = 1; k <= steps; ++k, t += dt) {
        const TPointD point(x.At(t), y.At(t));
        length += std::hypot(point.x - previous.x, point.y - previous.y);
        previous = point;
    }
    return length;
}

bool CPenStroke::InterpolateLinear(int i, double t, TPenSample& out, double* segLen) const
{
    const CStrokeSegment segment(*this, i, false);
    segment.GetMotion(t, out);
    segment.GetState(t, out);
    if (segLen)
        *segLen = GetSegmentDistance(i);
    return true;
}

bool CPenStroke::InterpolateCurve(int i, double t, TPenSample& out, double* segLen) const
{
    const CStrokeSegment segment(*this, i, true);
    segment.GetMotion(t, out);
    segment.GetState(t, out);
    // The chord count must match the one in GetInterpolatedLength, or the two would report
    // different lengths for one segment.
    if (segLen)
        *segLen = GetCurveSegmentLength(i, 4);
    return true;
}

bool CPenStroke::Interpolate(int i, double t, TPenSample& out, double* segLen) const
{
    return m_curve ? InterpolateCurve(i, t, out, segLen) : InterpolateLinear(i, t, out, segLen);
}

double CPenStroke::GetInterpolatedLength(int i) const
{
    return m_curve ? GetCurveSegmentLength(i, 4) : GetSegmentDistance(i);
}

void CPenStroke::ApplyPressureShaping(const TPressureShaping& shaping)
{
    const double length = GetLength();
    // This also covers empty and one-sample strokes, and keeps the mean and the fade positions
    // from dividing by zero.
    if (length == 0.0)
        return;
    std::vector<double> saved;
    for (const TPenSample& s : m_samples)
        saved.push_back(s.m_state.m_pressure);

    const std::vector<double> prefix = GetPrefixLengths();
    ScaleByMeanPressure(shaping);
    if ((shaping.m_fadeInLen != 0.0 || shaping.m_fadeOutLen != 0.0) && GetCount() >= 5)
        ApplyFade(shaping, prefix, length);
    if (shaping.m_inkPoolInLen != 0.0 || shaping.m_inkPoolOutLen != 0.0)
        ApplyInkPools(shaping, prefix, length);
    const double max = GetMaxPressure();
    // Only a peak above 1 is scaled down: pressures 0.8 and 1.6 become 0.5 and 1, while a stroke
    // peaking at 0.5 stays faint.
    if (max > 1.0) {
        for (TPenSample& s : m_samples)
            s.m_state.m_pressure /= max;
    }

    // GetMaxPressure passes over NaN, and dividing by an infinite peak turns finite pressures into
    // 0, so one bad value means that every pressure has to go back.
    const bool finite = std::all_of(m_samples.begin(), m_samples.end(),
                                    [](const TPenSample& s) { return std::isfinite(s.m_state.m_pressure); });
    if (!finite) {
        for (size_t k = 0; k < m_samples.size(); ++k)
            m_samples[k].m_state.m_pressure = saved[k];
    }
}

const TPenSample& CPenStroke::GetClamped(int k) const
{
    const int last = GetCount() - 1;
    return m_samples[static_cast<size_t>(std::clamp(k, 0, last))];
}

// Adds the same distances in the same order as GetLength, so the last entry equals the stroke's
// length and the last sample lies exactly 0 from the end in ApplyInkPools.
std::vector<double> CPenStroke::GetPrefixLengths() const
{
    std::vector<double> prefix(m_samples.size(), 0.0);
    for (size_t k = 1; k < prefix.size(); ++k)
        prefix[k] = prefix[k - 1] + GetSegmentDistance(static_cast<int>(k - 1));
    return prefix;
}

void CPenStroke::ScaleByMeanPressure(const TPressureShaping& shaping)
{
    double sum = 0.0;
    for (const TPenSample& s : m_samples)
        sum += s.m_state.m_pressure;
    const double mean = sum / static_cast<double>(m_samples.size());
    // Pressures 0.5 and 0.7 average 0.6 and take m_stylusMul; a stroke at 1 throughout, as from
    // input without pressure, takes m_fingerMul.
    const double mul = mean >= kFingerMeanPressure ? shaping.m_fingerMul : shaping.m_stylusMul;
    for (TPenSample& s : m_samples)
        s.m_state.m_pressure *= mul;
}

void CPenStroke::ApplyFade(const TPressureShaping& shaping, const std::vector<double>& prefix, double length)
{
    // Every sample takes the stroke's largest pressure, faded by the position
    // of the sample before it.
    const double max = GetMaxPressure();
    // The first two samples both get t = 0: five samples 10 apart give 0, 0, 0.25, 0.5 and 0.75.
    for (size_t k = 0; k < m_samples.size(); ++k) {
        const double t = k == 0 ? 0.0 : prefix[k - 1] / length;
        m_samples[k].m_state.m_pressure = shaping.Fade(t, max);
    }
}

void CPenStroke::ApplyInkPools(const TPressureShaping& shaping, const std::vector<double>& prefix, double length)
{
    // The random part is drawn once for each end, so the samples of one pool share the same
    // strength.
    const double addIn = shaping.m_inkPoolInAdd + RandUnit() * shaping.m_inkPoolInRandom;
    const double addOut = shaping.m_inkPoolOutAdd + RandUnit() * shaping.m_inkPoolOutRandom;
    const double lenIn = shaping.m_inkPoolInLen * length;
    const double lenOut = shaping.m_inkPoolOutLen * length;
    for (size_t k = 0; k < m_samples.size(); ++k) {
        double& pressure = m_samples[k].m_state.m_pressure;
        const double s = prefix[k];
        // The addition is full at the stroke's end and fades to 0 at the pool's edge: with length
        // 200 and m_inkPoolInLen 0.1, a sample at 10 gets half of addIn. A pool length of 0 fails
        // the test, so nothing is divided by 0. Where the pools overlap, both add.
        if (s < lenIn)
            pressure += addIn * (1.0 - InkCurve(s / lenIn, shaping.m_inkFunc));
        if (s > length - lenOut)
            pressure += addOut * (1.0 - InkCurve((length - s) / lenOut, shaping.m_inkFunc));
    }
}

double CPenStroke::GetMaxPressure() const
{
    double max = 0.0;
    for (const TPenSample& s : m_samples)
        max = std::max(max, s.m_state.m_pressure);
    return max;
}

// ---- segments ----

CStrokeSegment::CStrokeSegment(const CPenStroke& stroke, int i, bool curve)
    : m_a(stroke.GetClamped(i)), m_b(stroke.GetClamped(i + 1)), m_curve(curve)
{
    if (!curve)
        return;
    const TPenSample& p0 = stroke.GetClamped(i - 1);
    const TPenSample& p3 = stroke.GetClamped(i + 2);
    m_x = TCatmullRom1D(p0.m_x, m_a.m_x, m_b.m_x, p3.m_x);
    m_y = TCatmullRom1D(p0.m_y, m_a.m_y, m_b.m_y, p3.m_y);
    m_pressure = TCatmullRom1D(p0.m_state.m_pressure, m_a.m_state.m_pressure, m_b.m_state.m_pressure,
                               p3.m_state.m_pressure);
}

// Altitude and time run linearly even on a curved segment; azimuth goes through LerpTurn to cross
// the wrap at 1 the short way.
void CStrokeSegment::GetState(double t, TPenSample& out) const
{
    out.m_state.m_altitude = Lerp(m_a.m_state.m_altitude, m_b.m_state.m_altitude, t);
    out.m_state.m_azimuth = LerpTurn(m_a.m_state.m_azimuth, m_b.m_state.m_azimuth, t);
    out.m_time = LerpTime(m_a.m_time, m_b.m_time, t);
}

} // namespace vask
