// Dab placement: walks the stroke positions of a span with a step that
// follows the dab radius and the segment length, and places a dab whenever
// the pen has moved far enough since the block's last dab.
#include "_manga/brush/brush_engine.h"

#include "_manga/brush/brush_info.h"
#include "_manga/brush/brush_script_host.h"
#include "_manga/brush/dab_helpers.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/stroke_color.h"
#include "_manga/core/maths.h"
#include "_manga/core/profiling.h"

#include <algorithm>
#include <cmath>

namespace vask {

// The block's last dab as the due test reads it: its centre and radius, and
// whether the block's first dab is still pending.
struct TLastDab {
    TPointD m_pos;
    double m_radius = 0.0;
    bool m_pending = false;
};

namespace {

// The helpers of every walk position: inline whatever their size, as the
// chain from one position to the next runs through them.
#define VASK_WALK_STEP inline __attribute__((always_inline))

// Timing probe of the statistics window.
const int kProbePlace = 16;
// Never below this fraction of a segment, so a huge segment still ends.
const double kMinStep = 1e-6;
const double kLargeDab = 250.0;
// Squared distances below this fraction of the squared reach are short of it
// whatever the rounding.
const double kShortDistance = 1.0 - 1e-9;

double Distance(double x0, double y0, double x1, double y1)
{
    return std::hypot(x1 - x0, y1 - y0);
}

// The index of a position: truncated toward zero, so -1 < p < 0 gives 0.
// A walk's positions lie between its first sample index and its end, so the
// plain conversion never leaves the 32-bit range.
int32_t PositionIndex(double p)
{
    return static_cast<int32_t>(p);
}

// PositionIndex of the walk's positions, which mostly stay on one segment:
// a position in [i, i + 1) of the last index i >= 0 keeps it by a compare,
// without the conversions to an integer and back that would otherwise lie
// on the chain from one position to the next.
class CPositionIndex {
public:
    int32_t operator()(double p)
    {
        if (!(p >= m_from && p < m_from + 1.0)) {
            m_index = PositionIndex(p);
            m_from = m_index >= 0 ? static_cast<double>(m_index) : HUGE_VAL;
        }
        return m_index;
    }

private:
    int32_t m_index = 0;
    // The last index as a double; infinite when it must be worked out afresh.
    double m_from = HUGE_VAL;
};

// Scales h up so that its pixel step h x length is at least minPixels.
VASK_WALK_STEP double RaisePixelStep(double h, double length, double minPixels)
{
    const double pixels = h * length;
    if (pixels != 0.0 && pixels < minPixels)
        return minPixels / length;
    return h;
}

// ComputeStep's rules for one brush, draw type and interval, worked out once
// a placement call: what is left depends on the radius and segment length.
struct TStepRule {
    bool m_triLinear = false;
    bool m_dot = false;
    bool m_tipImage = false;
    // A script that sets its own interval.
    bool m_scripted = false;
    // The step in percent of the radius below radius 15 (the soft percent
    // for soft tips), and elsewhere.
    double m_smallPercent = 20.0;
    double m_softPercent = 2.0;
    double m_scriptInterval = 0.0;
    // The least pixel step below radius 1.5 (0.01 elsewhere).
    double m_smallMinPixels = 0.1;
};

TStepRule MakeStepRule(const CBrushInfo& brush, int32_t drawType, double baseInterval, bool scatter)
{
    TStepRule rule;
    rule.m_triLinear = brush.IsUnified() && brush.m_unified.GetTriLinear();
    rule.m_dot = drawType == kBrushDot;
    rule.m_tipImage = brush.UsesTipImage();
    // Scripts keep their percent; other brushes take the interval's where it is smaller.
    const auto percent = [&](double o) {
        return (o > baseInterval * 100.0 && drawType != kBrushProgram) ? baseInterval * 100.0 : o;
    };
    rule.m_softPercent = percent(2.0);
    rule.m_smallPercent = brush.IsSoftType() ? rule.m_softPercent : percent(20.0);
    rule.m_scriptInterval = GetScriptInterval();
    rule.m_scripted = drawType == kBrushProgram && rule.m_scriptInterval != 0.0;
    rule.m_smallMinPixels = scatter ? 0.01 : 0.1;
    return rule;
}

VASK_WALK_STEP double GetStep(const TStepRule& rule, double radius, double segmentLength)
{
    const double r = std::max(radius, 0.1);
    const double length = segmentLength;
    double h = 0.0;
    if (rule.m_triLinear) {
        h = RaisePixelStep(r * 0.01 / length, length, 0.01);
        return std::min(h, 0.2);
    }
    if (rule.m_dot)
        return 0.005 / length;
    const double e = r < 15.0 ? rule.m_smallPercent : rule.m_softPercent;
    h = r * e / 100.0 / length;
    if (rule.m_tipImage)
        h /= 5.0;
    if (rule.m_scripted && length != 0.0)
        h = rule.m_scriptInterval / length;
    h = RaisePixelStep(h, length, r < 1.5 ? rule.m_smallMinPixels : 0.01);
    return std::min(h, 0.2);
}

// A template's edge supersampling: its sample count and steps along x and y.
struct TEdgeSampling {
    int32_t m_samples = 0;
    int32_t m_stepsX = 0;
    int32_t m_stepsY = 0;
};

// The edge supersampling of a dab of the radius at (x, y) that moved from
// last: along the axis it moved most, or both when it moved as far along each.
VASK_WALK_STEP void UpdateEdgeSampling(TEdgeSampling& e, const TPointD& last, double x, double y, double radius)
{
    const double dx = std::fabs(x - last.x);
    const double dy = std::fabs(y - last.y);
    const bool large = 2.0 * radius >= kLargeDab;
    e.m_samples = 25;
    if (dy > dx) {
        e.m_stepsY = 5;
        if (large) {
            e.m_stepsX = 1;
            e.m_stepsY = 4;
            e.m_samples = 16;
        }
    } else if (dy < dx) {
        e.m_stepsX = 5;
        if (large) {
            e.m_stepsY = 1;
            e.m_stepsX = 4;
            e.m_samples = 16;
        }
    } else {
        e.m_samples = 11;
        if (large) {
            e.m_stepsX = 1;
            e.m_stepsY = 1;
        }
    }
}

// What turns a pen pressure and speed into the radius of a block's dab,
// fixed while a placement call runs.
struct TDabRadiusRule {
    int32_t m_tip = 0;
    // The brush's pressure exponents and the block's size response.
    double m_control = 1.0;
    double m_exponent2 = 1.0;
    TSizeResponse m_sizeResponse;
    double m_size = 0.0;
    double m_pressureGamma = 1.0;
    // Half the block's size factor: size x 0.5 x factor in one exact
    // product (halving is exact, and a product small enough for it not to be
    // takes the floor either way).
    double m_halfSizeMul = 0.5;
    // The least radius: anti-aliased dabs go smaller.
    double m_floor = 0.5;
    bool m_softEdge = false;
    // The radius factor of a soft edge.
    double m_sizeBoost = 1.0;
    bool m_dot = false;
    // Set when every exponent is 1 and the size response follows the
    // pressure alone: the size at a pressure p in 0..1 is then the straight
    // line m_sizeBase + m_sizeSpan x p, the response's own arithmetic.
    bool m_linear = false;
    double m_sizeBase = 0.0;
    double m_sizeSpan = 0.0;

    TDabRadiusRule(const CBrushInfo& brush, const TStrokeColor& color, int32_t tip, int32_t drawType,
                   double sizeBoost)
        : m_tip(tip), m_control(brush.m_control), m_exponent2(brush.m_exponent2),
          m_sizeResponse(brush.GetSizeResponse(tip)), m_size(color.m_size), m_pressureGamma(color.m_pressureGamma),
          m_halfSizeMul(0.5 * brush.m_unified.m_blocks[tip].m_sizeMul), m_floor(color.m_antiAlias != 0 ? 0.1 : 0.5),
          m_softEdge(brush.IsSoftEdge(tip)), m_sizeBoost(sizeBoost), m_dot(drawType == kBrushDot)
    {
        m_linear = m_pressureGamma == 1.0 && m_control == 1.0 && m_exponent2 == 1.0 && m_sizeResponse.FollowsPressure();
        m_sizeBase = m_size * m_sizeResponse.m_minR;
        m_sizeSpan = m_size - m_sizeBase;
    }
};

// A position's motion as the due test and the step read it.
struct TDabMotion {
    double m_x = 0.0;
    double m_y = 0.0;
    double m_pressure = 0.0;
    double m_speed = 0.0;
    double m_radius = 0.0;
};

// The position, pressure, speed and radius at t of the segment.
VASK_WALK_STEP TDabMotion GetDabMotion(const TDabRadiusRule& rule, const CStrokeSegment& segment, double t)
{
    TPenSample sample;
    segment.GetMotion(t, sample);
    double pressure = std::min(std::max(sample.m_state.m_pressure, 0.0), 1.0);
    double size = 0.0;
    if (rule.m_linear && !std::isnan(pressure)) {
        // Exponents of 1 keep a pressure in 0..1 as it is.
        size = rule.m_sizeBase + rule.m_sizeSpan * pressure;
    } else {
        if (rule.m_pressureGamma != 1.0)
            pressure = std::pow(pressure, rule.m_pressureGamma);
        pressure = ApplyExponent(pressure, rule.m_control);
        size = rule.m_sizeResponse(rule.m_size, ApplyExponent(pressure, rule.m_exponent2), sample.m_speed);
    }
    double radius = size * rule.m_halfSizeMul;
    if (radius < rule.m_floor)
        radius = rule.m_floor;
    if (rule.m_softEdge)
        radius *= rule.m_sizeBoost;
    if (rule.m_dot)
        radius = 0.5;
    return TDabMotion{sample.m_x, sample.m_y, pressure, sample.m_speed, radius};
}

inline TEdgeSampling GetEdgeSampling(const TDab& dab)
{
    return TEdgeSampling{dab.m_samples, dab.m_stepsX, dab.m_stepsY};
}

// The template takes a position's motion and the edge sampling after it.
inline void StoreMotion(TDab& dab, int32_t tip, const TDabMotion& motion, const TEdgeSampling& edge)
{
    dab.m_tip = tip;
    dab.m_radius = motion.m_radius;
    dab.m_samples = edge.m_samples;
    dab.m_stepsX = edge.m_stepsX;
    dab.m_stepsY = edge.m_stepsY;
    dab.m_x = motion.m_x;
    dab.m_y = motion.m_y;
    dab.m_pressure = motion.m_pressure;
    dab.m_speed = motion.m_speed;
}

// The template's position, pressure, speed, radius and edge sampling at t
// of the segment: what the due test reads. last: the block's last dab.
// Every position's motion counts: the steps it sets stay for the next ones.
void FillDabMotion(TDab& dab, const TDabRadiusRule& rule, const CStrokeSegment& segment, double t,
                   const TPointD& last)
{
    const TDabMotion motion = GetDabMotion(rule, segment, t);
    TEdgeSampling edge = GetEdgeSampling(dab);
    UpdateEdgeSampling(edge, last, motion.m_x, motion.m_y, motion.m_radius);
    StoreMotion(dab, rule.m_tip, motion, edge);
}

// MeasureDabDistance on the block's last dab.
double MeasureDistance(TDab& dab, const TLastDab& last)
{
    dab.m_distance = Distance(last.m_pos.x, last.m_pos.y, dab.m_x, dab.m_y);
    return last.m_pending ? 1.0 : dab.m_distance / ((dab.m_radius + last.m_radius) * 0.5);
}

// Whether a dab of the radius at (x, y) is plainly short of the interval
// from the block's last dab, needing no root: never for a scripted interval
// or the block's first dab.
VASK_WALK_STEP bool IsShortOfReach(double x, double y, double radius, const TLastDab& last, double interval,
                                   bool scripted)
{
    if (scripted || last.m_pending)
        return false;
    const double reach = interval * (radius + last.m_radius) * 0.5;
    const double dx = x - last.m_pos.x;
    const double dy = y - last.m_pos.y;
    return reach > 0.0 && dx * dx + dy * dy < reach * reach * kShortDistance;
}

// The due test of a template not plainly short: measures its distance.
inline bool IsDueByDistance(TDab& dab, const TLastDab& last, double interval, bool scripted)
{
    const double ratio = MeasureDistance(dab, last);
    return scripted || last.m_pending || ratio >= interval;
}

// IsDabDue on the block's last dab.
inline bool IsDue(TDab& dab, const TLastDab& last, double interval, bool scripted)
{
    return !IsShortOfReach(dab.m_x, dab.m_y, dab.m_radius, last, interval, scripted) &&
           IsDueByDistance(dab, last, interval, scripted);
}

// The step after a position at radius r of a segment of the length (at
// least 0.01), never below kMinStep (also for a step that is not a number).
// The greater-than form is the processor's maximum, one instruction on the
// chain from one position to the next; at a step equal to kMinStep either
// side gives the same value.
VASK_WALK_STEP double GetWalkStep(const TStepRule& rule, double radius, double length)
{
    const double step = GetStep(rule, radius, length);
    return step > kMinStep ? step : kMinStep;
}

// What every position of a placement call reads.
struct TWalkRules {
    const TDabRadiusRule& m_radius;
    const TStepRule& m_step;
    double m_interval;
    bool m_scripted;
    double m_end;
};

// Walks segment i from its position p, with the base its next position
// steps from: every position of a segment shares its index, length and gate,
// and the positions after the first step from themselves, so each needs only
// its motion, step and due test, worked out in locals; the template takes
// the motion of a position the due test measures and of the one the walk
// stops at. The next position follows from the radius and length alone,
// worked out before the due test, which would otherwise hold it up. Stops at
// the first position that is due (true; p is it and next the one after it),
// or that lies on another segment or at the end (false; p is it).
bool WalkSegment(TDab& dab, const TWalkRules& rules, const CStrokeSegment& segment, int32_t i, double length,
                 const TLastDab& last, CPositionIndex& positionIndex, double& p, double base, double& next)
{
    const int32_t tip = rules.m_radius.m_tip;
    TEdgeSampling edge = GetEdgeSampling(dab);
    // The positions of a segment i >= 0 rise from above i - 1 and keep its
    // index below i + 1, which is at most the end.
    const bool ahead = i >= 0;
    const double segmentEnd = i + 1.0;
    for (;;) {
        const TDabMotion motion = GetDabMotion(rules.m_radius, segment, p - i);
        UpdateEdgeSampling(edge, last.m_pos, motion.m_x, motion.m_y, motion.m_radius);
        next = base + GetWalkStep(rules.m_step, motion.m_radius, length);
        const bool measured =
            !IsShortOfReach(motion.m_x, motion.m_y, motion.m_radius, last, rules.m_interval, rules.m_scripted);
        if (measured) {
            StoreMotion(dab, tip, motion, edge);
            if (IsDueByDistance(dab, last, rules.m_interval, rules.m_scripted))
                return true;
        }
        p = next;
        base = p;
        if (ahead ? !(p < segmentEnd) : (!(p < rules.m_end) || positionIndex(p) != i)) {
            if (!measured)
                StoreMotion(dab, tip, motion, edge);
            return false;
        }
    }
}

} // namespace

bool CBrushEngine::IsScatterDrawBlock(const CBrushInfo& brush, int32_t tip) const
{
    if (m_drawType == kBrushScatter || m_drawType == kBrushScatterWc || m_drawType == kBrushScatterMix)
        return true;
    return m_drawType == kBrushUnified && brush.m_unified.m_blocks[tip].IsScatterOn();
}

double CBrushEngine::ComputeStep(const CBrushInfo& brush, double radius, double segmentLength, double baseInterval,
                                 bool scatter) const
{
    return GetStep(MakeStepRule(brush, m_drawType, baseInterval, scatter), radius, segmentLength);
}

void CBrushEngine::FillOpacity(const CBrushInfo& brush, TDab& dab, double pressure, double speed, int32_t tip) const
{
    const double o = brush.ApplyExponent3(pressure);
    const TInputControl& control = brush.m_unified.m_blocks[tip].m_opacityControl;
    if (brush.IsUnified()) {
        dab.m_opacity = control.Evaluate(o, speed);
        dab.m_pressureOpacity = dab.m_opacity;
    } else if (control.m_enabled[kInputPressure]) {
        dab.m_pressureOpacity = o;
        dab.m_opacity = brush.m_alpha * o;
    } else {
        dab.m_pressureOpacity = 1.0;
        dab.m_opacity = brush.m_alpha;
    }
}

void CBrushEngine::FillDabState(TDab& dab, const CStrokeSegment& segment, int32_t index, double t) const
{
    TPenSample sample;
    segment.GetState(t, sample);
    const TPointD& last = m_lastDabPos[dab.m_tip];
    dab.m_prevX = last.x;
    dab.m_prevY = last.y;
    dab.m_altitude = sample.m_state.m_altitude;
    dab.m_azimuth = sample.m_state.m_azimuth;
    dab.m_penFourth = sample.m_state.m_fourth;
    dab.m_first = m_firstDab[dab.m_tip];
    dab.m_sampleIndex = index;
    dab.m_t = t;
    dab.m_copyCount = m_symmetry.GetCopyCount();
}

double CBrushEngine::GetSegmentLength(const CPenStroke& stroke, int32_t index)
{
    if (index != m_cachedSegment) {
        m_cachedSegmentLength = stroke.GetInterpolatedLength(index);
        m_cachedSegment = index;
    }
    return m_cachedSegmentLength;
}

inline TLastDab CBrushEngine::GetLastDab(int32_t tip) const
{
    return TLastDab{m_lastDabPos[tip], m_lastDabRadius[tip], m_firstDab[tip] != 0};
}

double CBrushEngine::MeasureDabDistance(TDab& dab, int32_t tip) const
{
    return MeasureDistance(dab, GetLastDab(tip));
}

bool CBrushEngine::IsDabDue(TDab& dab, int32_t tip, double interval, bool scripted) const
{
    return IsDue(dab, GetLastDab(tip), interval, scripted);
}

int32_t CBrushEngine::TakeDabCount(CBrushInfo& brush, const TDab& dab, int32_t first, int32_t tip) const
{
    if (!IsScatterDrawBlock(brush, tip))
        return 1;
    if (first < 0 || !(dab.m_radius > 0.0))
        return 0;
    TUnifiedTip& block = brush.m_unified.m_blocks[tip];
    const double strength = m_drawType == kBrushUnified ? block.m_scatterTimes : GetScatterStrength(brush);
    const double amount = GetScatterAmount(strength, dab.m_distance, dab.m_radius);
    const double total = amount + block.m_scatterRemainder;
    if (!(total >= 1.0) || !std::isfinite(total))
        return 0;
    const int32_t count = TruncToInt32(total);
    block.m_scatterRemainder = total - count;
    block.m_scatterTotal += amount;
    return count;
}

bool CBrushEngine::MayPlace(const CBrushInfo& brush, const TDab& dab, int32_t tip, bool gated)
{
    const TPointD& last = m_lastDabPos[tip];
    if (gated && m_gateOpen[tip] == 0 && m_firstDab[tip] != 0) {
        const double gate =
            IsScatterDrawBlock(brush, tip) ? 0.1 : std::max(2.0, brush.GetBlockMaxSize(tip) / 10.0);
        if (!(Distance(last.x, last.y, dab.m_x, dab.m_y) > gate))
            return false;
        m_gateOpen[tip] = 1;
    }
    const TUnifiedTip& block = brush.m_unified.m_blocks[tip];
    if (block.m_tipDrawCount > 0 && block.IsDrawNormal() &&
        m_dabCounters[tip][0] >= block.m_tipDrawCount * block.GetTipCount())
        return false;
    return !(gated && dab.m_x == last.x && dab.m_y == last.y);
}

int32_t CBrushEngine::GetMirrorKind(int32_t copy) const
{
    if (m_symmetry.m_mode == kSymmetryMirror)
        return m_symmetry.m_axis == 1 ? 2 : (m_symmetry.m_axis == 0 ? 1 : 0);
    if (m_symmetry.m_mode == kSymmetryRotation && m_symmetry.m_mirrored != 0)
        return copy >= m_symmetry.m_divisions ? 1 : 0;
    return 0;
}

void CBrushEngine::AddSymmetryCopies(std::vector<TDab>& list, int32_t tip)
{
    const size_t n = list.size();
    const int32_t copies = m_symmetry.GetCopyCount();
    std::vector<int32_t>& counters = m_dabCounters[tip];
    if (counters.size() < static_cast<size_t>(std::max(copies, 1)))
        counters.resize(static_cast<size_t>(std::max(copies, 1)), 0);
    for (int32_t k = 1; k < copies; ++k) {
        const int32_t mirror = GetMirrorKind(k);
        for (size_t i = 0; i < n; ++i) {
            TDab copy = list[i];
            copy.m_copyIndex = k;
            copy.m_mirror = mirror;
            MapToCopy(k, copy.m_x, copy.m_y);
            MapToCopy(k, copy.m_prevX, copy.m_prevY);
            copy.m_index = counters[static_cast<size_t>(k)]++;
            list.push_back(copy);
        }
    }
    for (size_t i = 0; i < n; ++i) {
        MapToCopy(0, list[i].m_x, list[i].m_y);
        MapToCopy(0, list[i].m_prevX, list[i].m_prevY);
    }
}

bool CBrushEngine::PlaceDabs(CPenStroke& stroke, TStrokeColor& color, int32_t first, int32_t end,
                             std::vector<TDab>& list, int32_t tip)
{
    CBrushInfo* brush = stroke.GetBrush();
    if (brush == nullptr || !IsUnifiedBlockIndex(tip))
        return false;
    if (m_dabCounters[tip].empty())
        m_dabCounters[tip].assign(1, 0);
    TDab dab;
    dab.Init(&stroke, &color);
    const double interval = GetDefaultInterval(*brush, m_drawType, tip);
    const bool scatter = IsScatterDrawBlock(*brush, tip);
    // Brush, colour record and script interval stay put while the dabs are placed.
    const TStepRule stepRule = MakeStepRule(*brush, m_drawType, interval, scatter);
    const TDabRadiusRule radiusRule(*brush, color, tip, m_drawType, m_sizeBoost);
    const bool gated = IsGatedBlock(*brush, *this, tip);
    const bool scripted = stepRule.m_scripted;
    // An empty list lends its storage: a regenerated stroke reuses what its last dabs took.
    std::vector<TDab> placed;
    const bool borrowed = list.empty();
    if (borrowed)
        placed.swap(list);
    GetProfileTimer().Start(kProbePlace);
    CStrokeSegment segment;
    int32_t segmentIndex = kNoSample;
    double segmentLength = 0.0;
    int32_t previousIndex = PositionIndex(first);
    double p = StartWalk(dab, tip, first);
    CPositionIndex positionIndex;
    const TWalkRules walkRules{radiusRule, stepRule, interval, scripted, static_cast<double>(end)};
    // Changes only where the walk places a dab.
    TLastDab last = GetLastDab(tip);
    // Neither the replay flag nor the stroke's samples change while the dabs are placed.
    const bool replay = m_replay != 0;
    const bool noSamples = stroke.GetCount() == 0;
    while (p < end) {
        const int32_t i = positionIndex(p);
        if (i < 0 && gated && m_gateOpen[tip] == 0) {
            p += 1.0;
            continue;
        }
        const double base = (replay && i != previousIndex) ? static_cast<double>(i) : p;
        previousIndex = i;
        if (noSamples) {
            GetProfileTimer().Stop(kProbePlace);
            if (borrowed) {
                list.swap(placed);
                list.clear();
            }
            return false;
        }
        if (i != segmentIndex) {
            segment = CStrokeSegment(stroke, i, stroke.m_curve);
            segmentLength = GetSegmentLength(stroke, i);
            segmentIndex = i;
        }
        const double length = segmentLength;
        if ((length == 0.0 && !last.m_pending) || !std::isfinite(length)) {
            // The template still takes the position's motion.
            FillDabMotion(dab, radiusRule, segment, p - i, last.m_pos);
            p = base + 1.0;
            continue;
        }
        double next = 0.0;
        if (!WalkSegment(dab, walkRules, segment, i, std::max(length, 0.01), last, positionIndex, p, base, next))
            continue;
        FillDabState(dab, segment, i, p - i);
        const int32_t count = TakeDabCount(*brush, dab, first, tip);
        if (count > 0 && MayPlace(*brush, dab, tip, gated)) {
            FillOpacity(*brush, dab, dab.m_pressure, dab.m_speed, tip);
            for (int32_t n = 0; n < count; ++n) {
                placed.push_back(dab);
                TDab& copy = placed.back();
                copy.m_index = m_dabCounters[tip][0]++;
                FinishDab(*brush, *this, copy);
            }
            m_lastDabPos[tip] = TPointD(dab.m_x, dab.m_y);
            m_lastDabRadius[tip] = dab.m_radius;
            m_firstDab[tip] = 0;
            last = GetLastDab(tip);
        }
        p = next;
    }
    GetProfileTimer().Stop(kProbePlace);
    EndWalk(dab, tip, p);
    AddSymmetryCopies(placed, tip);
    AppendDabs(tip, placed);
    if (borrowed)
        list.swap(placed);
    else
        list.insert(list.end(), placed.begin(), placed.end());
    return true;
}

} // namespace vask
