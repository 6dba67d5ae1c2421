// The shape of one brush tip: empty, a circle, a bitmap loaded from a file,
// or an outline given as SVG path data (normalised into a unit box centred
// on the origin), with its size, rotation, soft edge and colour settings.
#pragma once

#include <cstdint>
#include <string>

#include "_manga/brush/colour_variation.h"
#include "_manga/core/curve_path.h"
#include "_manga/core/wstring.h"

namespace vask {

enum TBrushTipKind : int32_t {
    kTipEmpty = 0,
    kTipCircle = 1,
    kTipBmp = 2,
    kTipPath = 3,
};

// Colour sources of a tip (and of a block's stroke colour, which adds kColorTrans).
enum TColorSource : int32_t {
    kColorFore = 0,
    kColorBg = 1,
    kColorSpec = 2,
    kColorMat = 3,
    kColorGrad = 4,
    kColorTrans = 5,
};

enum TTipRotation : int32_t {
    kRotNone = 0,
    kRotAlong = 1,
    kRotAzimuth = 2,
};

enum TPathRule : int32_t {
    kPathEvenOdd = 0,
    kPathNonZero = 1,
};

// The own colour of new tips and blocks.
constexpr uint32_t kDefaultTipColor = 0xFF80C4F7u;

// The outline of a path tip: SVG path data and the shape parsed from it.
class TBrushPath {
public:
    // An arrow head pointing right, in a 10 x 10 box.
    static const char* const kDefaultText;

    TBrushPath();

    // Clears, stores the text and parses it.
    void SetText(const std::string& text);
    // Parses the stored text into the shape, normalised into the 1 x 1 box
    // centred on the origin; an empty text changes nothing. A failure leaves
    // the path unparsed with whatever the parser built.
    void Parse();
    // Parses the stored text afresh.
    void Reparse();
    // Unparsed, no text, no shape.
    void Clear();

    bool IsParsed() const { return m_parsed; }
    std::string GetText() const { return m_text; }
    const CPath& GetShape() const { return m_shape; }
    void SetRule(int32_t rule) { m_rule = rule; }
    int32_t GetRule() const { return m_rule; }

private:
    bool m_parsed = false;
    int32_t m_rule = kPathEvenOdd;
    std::string m_text;
    CPath m_shape;
};

struct TBrushTip {
    int32_t m_kind = kTipCircle;
    // Image file of a bmp tip.
    WString m_file;
    TBrushPath m_path;
    // Painted in the block's stroke colour; else in m_colorSource.
    uint8_t m_useStrokeColor = 1;
    int32_t m_colorSource = kColorFore;
    // Layer of a bmp tip's file with several layers.
    int32_t m_layerIndex = 0;
    // The layer count of that project file, set when the tip is loaded.
    int32_t m_layerCount = 0;
    int32_t m_opacityPercent = 100;
    // Size multiplier and scales, percent.
    int32_t m_mul = 100;
    int32_t m_transformX = 100;
    int32_t m_transformY = 100;
    // Weight in the random choice of tips.
    int32_t m_weight = 10;
    int32_t m_rotType = kRotAlong;
    double m_rotDeg = 0.0;
    double m_rotRandomPer = 0.0;
    uint8_t m_softEdge = 0;
    double m_softEdgeHardness = 1.0;
    // Falloff profile of the soft edge, 0 or 1.
    int32_t m_softEdgeProfile = 1;
    uint32_t m_colorSpec = kDefaultTipColor;
    // The model of a tip's jitter stays HCL.
    TColorJitter m_jitter;

    // A circle with the default path text, not parsed.
    TBrushTip() = default;

    // Every member but the path back to its default.
    void Reset();

    void SetFile(const WString& file) { m_file = file; }
    void ClearFile() { m_file.clear(); }
    WString GetFile() const { return m_file; }

    void SetKind(int32_t kind) { m_kind = kind; }
    // "empty", "circle", "bmp", "path"; "" for any other kind.
    std::string GetKindName() const;
    // A word that names no kind leaves the kind as it is.
    void SetKindFromName(const std::string& name);
    bool IsKindEmpty() const { return m_kind == kTipEmpty; }
    bool IsKindCircle() const { return m_kind == kTipCircle; }
    bool IsKindBmp() const { return m_kind == kTipBmp; }
    bool IsKindPath() const { return m_kind == kTipPath; }

    bool IsRotNone() const { return m_rotType == kRotNone; }
    bool IsRotAlong() const { return m_rotType == kRotAlong; }
    bool IsRotAzimuth() const { return m_rotType == kRotAzimuth; }

    void SetUseStrokeColor(bool on) { m_useStrokeColor = on ? 1 : 0; }
    bool GetUseStrokeColor() const { return m_useStrokeColor != 0; }
    void SetColorSource(int32_t source) { m_colorSource = source; }
    bool IsColorFore() const { return m_colorSource == kColorFore; }
    bool IsColorBg() const { return m_colorSource == kColorBg; }
    bool IsColorSpec() const { return m_colorSource == kColorSpec; }
    bool IsColorMat() const { return m_colorSource == kColorMat; }
    bool IsColorGrad() const { return m_colorSource == kColorGrad; }
};

// The word of a value in a table of words; "" outside the table.
std::string GetEnumWord(const char* const* words, int count, int32_t value);
// Sets value to the index of the word in the table; false, with value
// unchanged, for a word not in it.
bool SetEnumFromWord(const char* const* words, int count, const std::string& word, int32_t& value);

} // namespace vask
