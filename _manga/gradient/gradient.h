// A named colour gradient: its properties and stops, kept twice (the working
// copy that is edited and rendered, and a saved copy that "Restore Settings"
// brings back), and its 65536-entry colour tables.
#pragma once

#include <cstdint>
#include <vector>

#include "_manga/core/wstring.h"

namespace vask {

// Where a stop's colour comes from.
enum : int {
    GRADIENT_COLOR_FORE = 0,
    GRADIENT_COLOR_BG = 1,
    // The stop's own colour.
    GRADIENT_COLOR_SPEC = 2,
};

// The curve from one stop to the next.
enum : int {
    GRADIENT_CURVE_FLAT = 0,
    GRADIENT_CURVE_LINEAR = 1,
    GRADIENT_CURVE_SMOOTH50 = 2,
    GRADIENT_CURVE_SMOOTH = 3,
    GRADIENT_CURVE_CUBIC = 4,
    GRADIENT_CURVE_QUINT = 5,
};

struct TGradientStop {
    // 0 the start, 1 the end.
    double pos = 0.0;
    int colorType = GRADIENT_COLOR_SPEC;
    // 0xAARRGGBB; used by GRADIENT_COLOR_SPEC only.
    uint32_t color = 0xFF000000u;
    // Opacity 0 .. 1.
    double alpha = 1.0;
    // The curve towards the next stop.
    int interp = GRADIENT_CURVE_LINEAR;

    bool operator==(const TGradientStop& other) const;
    bool operator!=(const TGradientStop& other) const { return !(*this == other); }
};

struct TGradientProp {
    WString name;
    // GRADIENT_LINEAR, GRADIENT_CIRCULAR or GRADIENT_ANGULAR (image/gradient_shape.h).
    int type = 0;
    // GRADIENT_REPEAT_NONE (pad), GRADIENT_REPEAT or GRADIENT_REFLECT.
    int spread = 0;
    bool antiAlias = true;
    // Degrees added to the hue of every entry of a 32-bit table.
    int hue = 0;
    // Times the gradient is laid side by side in one table, 1 .. 32.
    int repeat = 1;

    void Reset();
    bool operator==(const TGradientProp& other) const;
    bool operator!=(const TGradientProp& other) const { return !(*this == other); }
};

// A colour table as the gradation renderers take it. The gradient fills only
// the entries and reads only the opacity maximum.
struct TGradientTable32 {
    // 0xAARRGGBB.
    std::vector<uint32_t> entries;
    // The largest opacity.
    uint32_t opacity = 255;
    // Set by the callers for the gradation renderers: the gradient's shape
    // (GRADIENT_LINEAR, GRADIENT_CIRCULAR or GRADIENT_ANGULAR), spread and
    // anti-aliasing.
    int type = 0;
    int spread = 0;
    bool antiAlias = true;
};

struct TGradientTable64 {
    // 16-bit channels B, G, R, A from the low end.
    std::vector<uint64_t> entries;
    uint32_t opacity = 65535;
};

// The curve of the given code at t (0 .. 1); an unknown code is linear.
double GradientCurve(int curve, double t);

class CGradient {
public:
    CGradient();

    const WString& GetName() const { return m_prop.name; }
    void SetName(const WString& name) { m_prop.name = name; }
    int GetType() const { return m_prop.type; }
    void SetType(int type) { m_prop.type = type; }
    int GetSpread() const { return m_prop.spread; }
    void SetSpread(int spread) { m_prop.spread = spread; }
    bool GetAntiAlias() const { return m_prop.antiAlias; }
    void SetAntiAlias(bool on) { m_prop.antiAlias = on; }
    int GetHue() const { return m_prop.hue; }
    void SetHue(int hue) { m_prop.hue = hue; }
    int GetRepeat() const { return m_prop.repeat; }
    void SetRepeat(int repeat) { m_prop.repeat = repeat; }
    bool GetHasSource() const { return m_hasSource; }
    void SetHasSource(bool has) { m_hasSource = has; }
    const WString& GetImportFileName() const { return m_importFileName; }
    void SetImportFileName(const WString& name) { m_importFileName = name; }
    // The import file name when there is one, else the name.
    const WString& GetExportName() const;

    int GetStopCount() const { return static_cast<int>(m_controls.size()); }
    // Working stop i; null outside 0 .. count - 1.
    TGradientStop* GetStop(int i);
    const TGradientStop* GetStop(int i) const;

    // The working copy differs from the saved one.
    bool IsModified() const;
    bool CanRevert() const { return m_hasSource && IsModified(); }
    // Working copy := saved copy.
    void Revert();
    // Saved copy := working copy.
    void Commit();
    // Pins the first of the stops (one of this gradient's two lists) to 0
    // and the last to 1; a flat next-to-last stop hands its colour to the
    // last. Nothing at all for fewer than two stops.
    void NormalizeEnds(std::vector<TGradientStop>& stops, bool commit);

    // Stop editing; the saved copy stays as it is.
    // Default properties with this name, shape and spread, and no stops.
    void Init(const WString& name, int type, int spread);
    // Appends a stop of its own colour.
    void AddColorStop(uint32_t color, double alpha, int curve, double pos);
    // A stop halfway between stops i and i + 1, of their mean colour;
    // fore and back stand for the stops that take those colours.
    void InsertStopAfter(int i, uint32_t fore, uint32_t back);
    void RemoveStop(int i);
    // Mirrors the gradient: positions p -> 1 - p, flat stretches keep their colour.
    void Invert();

    // Render the working stops into kGradientTableSize entries (a table of another size
    // is replaced). fore and back are 0xAARRGGBB; their alpha is ignored.
    // Without two stops the table is a ramp from black to grey at the
    // table's opacity. The vector forms render at full opacity.
    void MakeTable32(TGradientTable32& table, uint32_t fore, uint32_t back) const;
    void MakeTable64(TGradientTable64& table, uint32_t fore, uint32_t back) const;
    void MakeTable32(std::vector<uint32_t>& table, uint32_t fore, uint32_t back) const;
    void MakeTable64(std::vector<uint64_t>& table, uint32_t fore, uint32_t back) const;

    // XML "Prop", "PropSrc", "Controls" and "ControlsSrc".
    TGradientProp m_prop;
    TGradientProp m_propSrc;
    std::vector<TGradientStop> m_controls;
    std::vector<TGradientStop> m_controlsSrc;
    // The saved copy holds a state "Restore Settings" may bring back.
    bool m_hasSource = true;
    // The file (name without folder) this gradient was imported from.
    WString m_importFileName;
};

} // namespace vask
