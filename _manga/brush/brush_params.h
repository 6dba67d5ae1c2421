// The captioned integer parameters of a brush type (at most ten), plus the
// settings of the dot pen, the liquify brush and script brushes.
#pragma once

#include <cstdint>

#include "_manga/core/wstring.h"

namespace vask {

constexpr int kMaxBrushParams = 10;

struct TBrushParams {
    // Parameters 0 .. m_count - 1 are in use.
    int32_t m_count = 0;
    WString m_caption[kMaxBrushParams];
    int32_t m_value[kMaxBrushParams];
    int32_t m_min[kMaxBrushParams];
    int32_t m_max[kMaxBrushParams];
    int32_t m_default[kMaxBrushParams];
    // Added to the value for display only.
    int32_t m_shownOffset[kMaxBrushParams];
    // Index of a switch that must be on for this parameter to apply; -1 = none.
    int32_t m_dependsOn[kMaxBrushParams];
    // Enabled only when the brush has more than one tip image.
    uint8_t m_needsImages[kMaxBrushParams];
    // Dot size in pixels of the dot pen.
    int32_t m_dotSize = 1;
    int32_t m_liquifyMode = 0;
    int32_t m_liquifyStrength = 10;
    int32_t m_liquifyValue3 = 100;
    int32_t m_liquifyValue4 = 1;
    uint8_t m_liquifyFlag = 0;
    // Script file of a program brush.
    WString m_scriptFile;
    // The script works relative to a base point (document coordinates; -1, -1 = not set).
    uint8_t m_useBase = 0;
    double m_basePointX = -1.0;
    double m_basePointY = -1.0;
    // A guide point the brush's script marks for the view (document
    // coordinates; the flag clear and -1, -1 = not set).
    uint8_t m_hasGuide = 0;
    double m_guideX = -1.0;
    double m_guideY = -1.0;

    TBrushParams();

    // Count 0, every parameter back to "name" 0..100 at 50, dot size 1, no
    // base point; the liquify values and the script file stay.
    void Reset();
    // One parameter as a type set-up writes it: the value becomes the
    // default. Indices outside 0..9 are ignored.
    void Set(int index, const WString& caption, int32_t min, int32_t max, int32_t def);
    // Each value raised to its minimum, then lowered to its maximum.
    void ClampValues();
    // A 0..1 parameter, shown as a check box.
    bool IsSwitch(int index) const;
    bool GetUseBase(int32_t type) const;
    bool HasBasePoint(int32_t type) const;
    bool HasGuidePoint() const { return m_hasGuide != 0; }
    void SetGuidePoint(double x, double y)
    {
        m_hasGuide = 1;
        m_guideX = x;
        m_guideY = y;
    }

    // Values stored in the older layout (one random-rotation switch in place
    // of the rotation group) moved to the current one; not clamped.
    void UpgradeBitmap();
    void UpgradeBitmapWc();
    void UpgradeScatter();
    void UpgradeScatterWc();
};

} // namespace vask
