// Two curve objects that turn one number into another: the piecewise-linear
// value map behind non-linear sliders, and the smooth tone curve through
// control points in the unit square with its 256- and 65536-entry tables.
#pragma once

#include <vector>

#include "_manga/core/geometry_d.h"

namespace vask {

// Pairs (key, value) with ascending keys (and, for Unmap, ascending values);
// nothing sorts or checks them.
class CValueMap {
public:
    CValueMap() = default;

    void Add(double key, double value);
    void Clear();
    // The value at x / scale, linear between keys and held beyond the ends;
    // an empty map returns x unchanged.
    double Map(double x, int scale) const;
    // The inverse: scale times the key at value y; an empty map returns y.
    double Unmap(double y, int scale) const;

private:
    std::vector<double> m_keys;
    std::vector<double> m_values;
};

// Draws the segment p -> q into the table: the entries ceil(p.x) .. floor(q.x)
// get the line's value, only when p.x < q.x and both lie in 0 .. size - 1.
// With useMax an entry is only ever raised.
void RasterizeSegmentToTable(const TPointD& p, const TPointD& q, double* table, int size, bool useMax);
void RasterizePolylineToTable(const std::vector<TPointD>& polyline, double* table, int size, bool useMax);

// Smooth curve through control points with x and y in 0..1.
class CToneCurve {
public:
    CToneCurve();

    // The straight line (0, 0) - (1, 1).
    void Reset();
    // Fewer than 2 points reset; otherwise the points with x and y clamped to 0..1.
    void SetPoints(const std::vector<TPointD>& points);
    // Replaces one control point, x and y clamped to 0..1 (NaN becomes 0);
    // false for an index out of range.
    bool SetPoint(double x, double y, int index);
    // Inserts before the index (count appends), x and y clamped as SetPoint
    // does; false for an index out of range.
    bool InsertPoint(double x, double y, int index);
    // False for an index out of range.
    bool RemovePoint(int index);
    // y becomes 1 - y for every control point.
    void Invert();
    // Neither the first nor the last point.
    bool IsInnerIndex(int index) const;
    // Distance to the nearest control point, its index written out.
    double FindNearestPoint(double x, double y, int& index) const;
    // Distance to the nearest segment of the sampled curve (-1 when none).
    double FindNearestOnCurve(double x, double y, int& segment) const;
    // Brings the identity flag and the samples up to date.
    void Update();

    // Table of 256 entries in 0..255 / 65536 entries in 0..65535.
    void BuildTable256(std::vector<double>& table) const;
    void BuildTable65536(std::vector<double>& table) const;

    bool IsIdentity() const { return m_identity; }
    const std::vector<TPointD>& GetPoints() const { return m_points; }
    const std::vector<TPointD>& GetSamples() const { return m_samples; }

private:
    void BuildTable(std::vector<double>& table, int size) const;

    bool m_identity = true;
    std::vector<TPointD> m_samples;
    std::vector<TPointD> m_points;
};

} // namespace vask
