// One brush: its type and parameter set, name and identity, sizes, opacity,
// pressure response and shaping, and the unified part that holds its tips,
// colour, texture and mixing settings. A plain value: copies share the id
// (RenewId gives a copy its own) and the tip and texture images, which the
// brush never owns.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "_manga/brush/brush_params.h"
#include "_manga/brush/pressure_shaping.h"
#include "_manga/brush/unified_brush.h"
#include "_manga/core/wstring.h"

namespace vask {

enum TBrushType : int32_t {
    kBrushPen = 0,
    kBrushAir = 1,
    kBrushWatercolor = 2,
    kBrushErase = 3,
    kBrushDot = 4,
    kBrushEdge = 5,
    kBrushEdge2 = 6,
    kBrushBlur = 7,
    kBrushFinger = 8,
    kBrushMix = 9,
    kBrushProgram = 10,
    kBrushBitmap = 11,
    kBrushBitmapWc = 12,
    kBrushScatter = 13,
    kBrushScatterWc = 14,
    kBrushScatterMix = 15,
    kBrushCopyStamp = 16,
    kBrushPattern = 17,
    kBrushRoller = 18,
    kBrushUnified = 19,
    kBrushLiquify = 20,
};

constexpr double kMinBrushSize = 0.1;
constexpr double kMaxBrushSize = 2000.0;

// value^exponent; a negative value gives 0, an exponent of exactly 1 the value.
inline double ApplyExponent(double value, double exponent)
{
    if (value < 0.0)
        return 0.0;
    if (exponent == 1.0)
        return value;
    return std::pow(value, exponent);
}

// A block's size at pressure p and speed v with the brush's switches read
// once: s unchanged without a control, else from minR x s up to s along it.
struct TSizeResponse {
    // Null when the block's size takes neither pressure nor speed.
    const TInputControl* m_control = nullptr;
    double m_minR = 0.0;

    double operator()(double s, double p, double v) const
    {
        if (m_control == nullptr)
            return s;
        const double base = s * m_minR;
        return base + (s - base) * m_control->Evaluate(p, v);
    }
    // Whether the size at every pressure in 0..1 is base + (s - base) x p.
    bool FollowsPressure() const { return m_control != nullptr && m_control->FollowsPressure(); }
};

class CBrushInfo {
public:
    CBrushInfo();

    // The brush's own fields back to their defaults and a new id; the
    // unified part and the parameter arrays stay.
    void Reset();
    void RenewId();
    int32_t GetId() const { return m_id; }

    int32_t GetType() const { return m_type; }
    // Nothing for the brush's own type or an id outside 0..19; otherwise
    // the type with its parameter set and extra settings.
    void SetType(int32_t type);
    void SetTypePen();
    void SetTypeAir();
    void SetTypeWatercolor();
    void SetTypeErase();
    void SetTypeDot();
    void SetTypeEdge();
    void SetTypeEdge2();
    void SetTypeBlur();
    void SetTypeFinger();
    void SetTypeMix();
    void SetTypeProgram();
    void SetTypeBitmap();
    void SetTypeBitmapWc();
    void SetTypeScatter();
    void SetTypeScatterWc();
    void SetTypeScatterMix();
    void SetTypePattern();
    void SetTypeRoller();
    void SetTypeUnified();
    // The only way to type 20.
    void SetTypeLiquify();

    // Parameter groups shared by several types (indices 0..9).
    void AddRotationParams(int along, int angle, int random, bool randomOn);
    void AddJitterParams(int color, int hue, bool jitterOn);
    void AddScatterParams(int strength, int size, int random, bool strongOn);
    void AddMixParams(int mix, int refill);

    bool IsUnified() const { return m_type == kBrushUnified; }
    bool IsProgram() const { return m_type == kBrushProgram; }
    bool IsLiquify() const { return m_type == kBrushLiquify; }
    bool IsErase() const { return m_type == kBrushErase; }
    bool IsEraseThrough() const;
    bool IsEdge() const;
    bool IsBitmap() const;
    bool IsScatter() const;
    bool IsScatterBlock(int block) const;
    bool UsesRoller() const;
    bool UsesTipImage() const;
    bool HasTextureOption() const;
    bool HasSoftEdgeOption() const;
    bool HasPressureShaping() const { return true; }
    bool IsWetType() const;
    bool IsSoftType() const;
    bool IsSoftEdge(int block) const;
    bool IsOpaqueEdge() const;
    bool CanChooseBlend() const;
    bool AppliesForeColor() const;
    // An edge pen that must not overlap itself: opacity exactly 1.0 and no
    // pressure-to-opacity.
    bool IsEdgeNoOverlap() const;

    // curR (and R when alsoBase) := size clamped to 0.1..2000.
    void SetSize(double size, bool alsoBase);
    void SetCurSize(double size);
    // Clamped to 0..1.
    void SetMinR(double ratio);
    // Unclamped: size, block 0's pressure switches of size and opacity, minR.
    void SetBasics(double size, bool pressWidth, bool pressTrans, double minR);
    double GetSize() const { return m_curR; }
    // The clone stamp's copy offset (source minus destination) into every block.
    void SetCloneOffset(int32_t dx, int32_t dy);
    int32_t GetCloneOffsetX() const { return m_unified.m_blocks[0].m_copyStampOffsetX; }
    int32_t GetCloneOffsetY() const { return m_unified.m_blocks[0].m_copyStampOffsetY; }
    // A program brush with pointer tracking: its base point follows the pointer.
    bool TracksPointer() const { return m_params.GetUseBase(m_type); }
    void SetPointerPos(double x, double y)
    {
        m_params.m_basePointX = x;
        m_params.m_basePointY = y;
    }
    int GetAlpha8() const;
    int GetAlpha16() const;

    // Size s of block b at pressure p and speed v: s unchanged unless the
    // block's size control takes pressure or speed; else from minR x s up to
    // s along the control. A block index outside 0..2 gives s. Inline, as
    // the pressure steps below: the dab walk asks them at every position.
    double GetPressureSize(int block, double s, double p, double v) const { return GetSizeResponse(block)(s, p, v); }
    // GetPressureSize of block b with the brush's switches read once, for a
    // caller that asks it at many pressures.
    TSizeResponse GetSizeResponse(int block) const
    {
        if (!IsUnifiedBlockIndex(block))
            return TSizeResponse{};
        const TInputControl& control = m_unified.m_blocks[block].m_sizeControl;
        if (!control.m_enabled[kInputPressure] && !control.m_enabled[kInputSpeed])
            return TSizeResponse{};
        return TSizeResponse{&control, m_minR};
    }
    double GetSizeAt(double size, double pressure) const;
    double GetCurSizeByPressure(double pressure) const;
    double GetBlockMaxSize(int block) const;
    // A negative input gives 0; an exponent of exactly 1 keeps the input.
    double ApplyControl(double pressure) const { return ApplyExponent(pressure, m_control); }
    double ApplyExponent2(double value) const { return ApplyExponent(value, m_exponent2); }
    double ApplyExponent3(double value) const { return ApplyExponent(value, m_exponent3); }

    // The tip files of the enabled blocks (bmp tips only for a unified brush).
    std::vector<WString> GetTipFiles() const;
    std::vector<WString> GetTextureFiles() const;
    bool UsesTipFile(const WString& name) const;
    bool UsesTextureFile(const WString& name) const;
    bool UsesScriptFile(const WString& name) const;
    // Block 0's first tip file, block 0's texture file and the script file
    // with a 0 unit between them, so that no two sets of names give one key.
    WString GetResourceKey() const;
    // The first tip of block b (a default tip when the block has none).
    const TBrushTip& GetFirstTip(int block) const;

    // Per block the gradient colour tables for these colours and the tables
    // of the nine input controls.
    void PrepareTables(uint32_t fore, uint32_t back);
    // Empties those tables (their storage stays) when they are prepared.
    void ReleaseTables();
    // Bytes the brush holds beyond itself, from the element counts: per block
    // the tips, the tip order, the gradient tables and the tables of the
    // input controls (names and curve points, a few bytes, left out).
    uint64_t GetMemoryUsage() const;

    int32_t m_type = kBrushPen;
    TUnifiedBrush m_unified;
    int32_t m_id = 0;
    uint8_t m_tablesPrepared = 0;
    WString m_name;
    int32_t m_group = -1;
    int32_t m_blend = 1;
    double m_curR = 10.0;
    double m_R = 10.0;
    double m_minR = 0.0;
    double m_alpha = 1.0;
    // Fresh dither noise after every stroke.
    uint8_t m_noise = 0;
    // Handed to the engine before each draw.
    double m_engineFactor1 = 1.0;
    double m_engineFactor2 = 1.0;
    // 0 = the tool's setting, 1 = straight segments, 2 = curves.
    int32_t m_curveOverride = 0;
    TPressureShaping m_shaping;
    // Pressure exponent.
    double m_control = 1.0;
    // Smoothing level; -1 = the tool's setting.
    int32_t m_correction = -1;
    double m_exponent2 = 1.0;
    double m_exponent3 = 1.0;
    TBrushParams m_params;

private:
    // Sets the type and writes its parameter set and extra settings.
    void ApplyType(int32_t type);
    void SetTypeIfOther(int32_t type);
    // Number of blocks whose tips and textures count as used.
    int GetUsedBlockCount() const;
};

// Default dab interval factor of the type for block b (block 0 for an index
// outside 0..2).
double GetDefaultInterval(const CBrushInfo& brush, int32_t type, int block);
// Ink of a colour on grey and 1-bit layers: 255 - mean(B, G, R).
uint8_t GetInk8(uint32_t color);
// (255 - mean) x 256; 0xFFFF for a mean of 0.
uint16_t GetInk16(uint32_t color);
bool IsDarkColor(uint32_t color);
// Blend-mode ids and indices of the blend-mode lists (which leave out ids 6
// and 16; with "through", index 0 is id 0).
int BlendModeToListIndex(int blendMode, bool withThrough);
int ListIndexToBlendMode(int index, bool withThrough);

} // namespace vask
