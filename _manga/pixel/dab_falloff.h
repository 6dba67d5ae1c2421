// Falloff of soft round dabs: the bell-shaped profiles and the lookup table,
// indexed by squared distance, that dab painters read per pixel.
#pragma once

#include <cstdint>

namespace vask {

// Table kinds of BuildFalloffTable: the narrow bell, the wide bell, and any
// other kind gives the plain distance ramp (0 at the centre, 1 at the rim).
enum TFalloffKind : int {
    kFalloffGauss = 0,
    kFalloffWideGauss = 1,
    kFalloffRamp = 2,
};

// Narrow bell over the normalised distance d (0 centre, 1 rim), shaped by the
// exponent e (d becomes d^e when e is not 1). Cut linearly to 0 from d = 0.9
// to d = 1; negative beyond the rim, callers clamp.
double GaussFalloff(double d, double e);

// The same bell, wider.
double WideGaussFalloff(double d, double e);

// Number of entries of the table BuildFalloffTable makes for this radius.
int GetFalloffTableSize(double radius);

// A malloc'ed table of GetFalloffTableSize(radius) entries, each the profile
// of the kind clamped to 0..1 and scaled by scale. Entry i holds the value at
// squared normalised distance i / int(radius * 4) (i / 1 for radii below
// 0.25). The exponent is clamped to 1..100. The caller frees the table with
// free(); nullptr when the radius is not finite, too large, or memory runs out.
int32_t* BuildFalloffTable(double radius, int32_t scale, int kind, double exponent);

// What the entries of a falloff table are made from; size 0 for none.
struct TFalloffKey {
    int size = 0;
    int indexScale = 0;
    int32_t scale = 0;
    int kind = 0;
    double exponent = 0.0;

    bool operator==(const TFalloffKey& o) const
    {
        return size == o.size && indexScale == o.indexScale && scale == o.scale && kind == o.kind &&
               exponent == o.exponent;
    }
};

// A dab's centre, radius and falloff table.
class CDabFalloff {
public:
    CDabFalloff();
    ~CDabFalloff();
    CDabFalloff(const CDabFalloff&) = delete;
    CDabFalloff& operator=(const CDabFalloff&) = delete;

    // Frees the table and returns to a unit dab at the origin; the table
    // scale keeps its value.
    void Reset();
    // Builds the table for the radius, or keeps the one it holds when that
    // was built from the same entries (the dabs of a stroke mostly share
    // one); radii below 1 count as 1 for the radius fields but not for the
    // table scale.
    void Setup(double radius, int32_t scale, int kind, double exponent);
    void SetCenter(double x, double y);
    // Scales v (0..255) by the table entry of pixel (x, y), measured from the
    // integer centre: v = MulDiv255(entry, v), 0 outside the integer radius.
    // Without a table only the outside test applies.
    void Apply(uint32_t& v, int32_t x, int32_t y) const;

    double m_centerX = 0.0;
    double m_centerY = 0.0;
    int32_t m_centerCol = 0;
    int32_t m_centerRow = 0;
    double m_radius = 1.0;
    int32_t m_radiusInt = 1;
    int32_t m_radiusSq = 1;
    int32_t* m_table = nullptr;
    // int(4 x the radius given to Setup): the table index of the rim.
    int32_t m_tableScale = 0;
    double m_exponent = 1.0;

private:
    // Returns to a unit dab at the origin; the table stays.
    void ResetCircle();

    TFalloffKey m_tableKey; // what m_table was built from by Setup
};

} // namespace vask
