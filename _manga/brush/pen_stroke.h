// The stroke being drawn: incoming pen samples are smoothed over a window of
// the last raw samples and stored; the engine interpolates between the stored
// samples (straight or along a Catmull-Rom curve) to place dabs, and at pen
// release the brush's pressure shaping rewrites their pressures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "_manga/brush/pen_sample.h"
#include "_manga/core/geometry_d.h"
#include "_manga/core/spline.h"

namespace vask {

class CBrushInfo;
class CStrokeSegment;
struct TPressureShaping;

// The smoothing window never holds more than this many samples plus one,
// whatever window size a brush asks for.
constexpr uint32_t kMaxSmoothingWindow = 128;

// A stroke's samples and smoothing window as they stood, to come back to.
struct TStrokeMark {
    int m_count = 0;
    std::vector<TPenSample> m_window;
};

class CPenStroke {
public:
    CPenStroke();
    ~CPenStroke();

    // Empties the window and the samples; window size, flags and brush stay.
    void Clear();
    // The brush the stroke is drawn with; not owned.
    void SetBrush(CBrushInfo* brush) { m_brush = brush; }
    CBrushInfo* GetBrush() const { return m_brush; }
    void SetAveragePos(bool on) { m_averagePos = on; }
    void SetAveragePressure(bool on) { m_averagePressure = on; }

    // Appends a smoothed copy of the sample.
    void AddSample(const TPenSample& sample);
    // Appends s smoothed: s is rewritten with the smoothed values and out
    // receives the appended sample. Always true.
    bool AddSmoothed(TPenSample& s, TPenSample& out);

    TStrokeMark GetMark() const;
    // Back to the mark: the samples added since dropped, the window as it was.
    void RestoreMark(const TStrokeMark& mark);

    // The processed samples. GetSample and GetSamplePos do not check i.
    int GetCount() const { return static_cast<int>(m_samples.size()); }
    const TPenSample& GetSample(int i) const { return m_samples[static_cast<size_t>(i)]; }
    TPointD GetSamplePos(int i) const;
    const std::vector<TPenSample>& GetSamples() const { return m_samples; }
    // For edits of the stored positions (recorded strokes are moved and stretched).
    std::vector<TPenSample>& GetSamples() { return m_samples; }
    // A default sample when there is none.
    TPenSample GetLastSample() const;
    // Index of the sample nearest (x, y), the lower on ties; -1 when empty.
    int FindNearest(double x, double y) const;
    // Samples, curve flag and window size of the other stroke.
    void CopySamples(const CPenStroke& other);
    // Bytes of the samples' and the smoothing window's storage.
    uint64_t GetMemoryUsage() const;

    // Polyline length of the samples.
    double GetLength() const;
    // Straight distance from sample i to i + 1 (indices clamped).
    double GetSegmentDistance(int i) const;
    // Length of the curve from sample i to i + 1 measured over steps chords;
    // the straight distance for the first and the last segment.
    double GetCurveSegmentLength(int i, int steps) const;

    // The sample at t (0..1) between samples i and i + 1 (indices clamped; the
    // stroke must not be empty); segLen, when given, receives the segment's
    // length. The fourth pen value of out is left alone. Always true.
    bool InterpolateLinear(int i, double t, TPenSample& out, double* segLen = nullptr) const;
    bool InterpolateCurve(int i, double t, TPenSample& out, double* segLen = nullptr) const;
    // The curve when m_curve is on, else the straight line.
    bool Interpolate(int i, double t, TPenSample& out, double* segLen = nullptr) const;
    // The segment length Interpolate gives for segment i.
    double GetInterpolatedLength(int i) const;

    // Multiplier, fade, ink pools and normalisation over the whole stroke.
    // Nothing changes for a stroke of length 0, nor when a pressure would
    // come out infinite or NaN (the shaping values come from files unchecked).
    void ApplyPressureShaping(const TPressureShaping& shaping);

    // Smoothing window size N, set by the owner before a stroke; 0 is off.
    uint32_t m_windowSize = 0;
    // Interpolate along the curve (else straight lines); set by the owner.
    bool m_curve = true;

private:
    friend class CStrokeSegment;

    // Sample k with k clamped to the list.
    const TPenSample& GetClamped(int k) const;
    // Entry k: the polyline length from sample 0 to sample k.
    std::vector<double> GetPrefixLengths() const;
    void ScaleByMeanPressure(const TPressureShaping& shaping);
    void ApplyFade(const TPressureShaping& shaping, const std::vector<double>& prefix, double length);
    void ApplyInkPools(const TPressureShaping& shaping, const std::vector<double>& prefix, double length);
    double GetMaxPressure() const;

    std::vector<TPenSample> m_window;
    std::vector<TPenSample> m_samples;
    bool m_averagePos = true;
    bool m_averagePressure = true;
    CBrushInfo* m_brush = nullptr;
};

// One segment of a stroke made ready for many positions along it: the
// values Interpolate(i, t) gives, with what depends on the segment alone
// worked out once. The stroke's samples are copied; it may change afterwards.
class CStrokeSegment {
public:
    CStrokeSegment() = default;
    // Segment i (indices clamped) along the curve or the straight line; the
    // stroke must not be empty.
    CStrokeSegment(const CPenStroke& stroke, int i, bool curve);

    // Position, pressure and speed at t. Inline: the dab walk asks it at
    // every position.
    void GetMotion(double t, TPenSample& out) const
    {
        if (m_curve) {
            out.m_x = m_x.At(t);
            out.m_y = m_y.At(t);
            out.m_state.m_pressure = m_pressure.At(t);
        } else {
            out.m_x = Lerp(m_a.m_x, m_b.m_x, t);
            out.m_y = Lerp(m_a.m_y, m_b.m_y, t);
            out.m_state.m_pressure = Lerp(m_a.m_state.m_pressure, m_b.m_state.m_pressure, t);
        }
        out.m_speed = Lerp(m_a.m_speed, m_b.m_speed, t);
    }
    // Altitude, azimuth and time at t.
    void GetState(double t, TPenSample& out) const;

private:
    static double Lerp(double a, double b, double t) { return a + t * (b - a); }

    // The segment's ends, samples i and i + 1.
    TPenSample m_a;
    TPenSample m_b;
    bool m_curve = false;
    TCatmullRom1D m_x;
    TCatmullRom1D m_y;
    TCatmullRom1D m_pressure;
};

} // namespace vask
