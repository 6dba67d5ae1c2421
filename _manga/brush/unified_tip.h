// One block of a unified brush: a complete stroke description (tips,
// interval, size and opacity with their pen-input responses, colour source,
// colour offset and jitter, mixing, scatter, texture, tip selection) and the
// runtime data of the stroke being drawn. Classic brushes keep their tip,
// colour, texture and pressure switches in block 0. The tip image cache and
// the texture images belong to others; copies share them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "_manga/brush/brush_tip.h"
#include "_manga/brush/colour_variation.h"
#include "_manga/brush/input_control.h"
#include "_manga/core/wstring.h"
#include "_manga/gradient/gradient.h"

namespace vask {

class CImage8;
class TTipImageCache;
struct TTipImage;

enum TBlockMerge : int32_t {
    kMergeNormal = 0,
    kMergeClipping = 1,
    kMergeMask = 2,
    kMergeStencil = 3,
};

enum TBlockDraw : int32_t {
    kDrawNormal = 0,
    kDrawRoller = 1,
};

enum TStrokeMix : int32_t {
    kMixNone = 0,
    kMixWc = 1,
    kMixSmudge = 2,
    kMixBlur = 3,
};

enum TBlockAA : int32_t {
    kAAGlobal = 0,
    kAAOn = 1,
    kAAOff = 2,
};

enum TTipIndexMode : int32_t {
    kTipIndexRepeat = 0,
    kTipIndexPad = 1,
    kTipIndexReflect = 2,
    kTipIndexRandom = 3,
    kTipIndexShuffle = 4,
    kTipIndexInput = 5,
};

enum TTipOrder : int32_t {
    kTipOrderAscend = 0,
    kTipOrderDescend = 1,
};

enum TTextureOp : int32_t {
    kTextureMul = 0,
    kTextureSub = 1,
    kTextureMul2 = 2,
};

enum TTextureTarget : int32_t {
    kTextureDab = 0,
    kTextureArea = 1,
};

// The most tips a block keeps (what converting a brush can make).
constexpr int kMaxBlockTips = 1024;

// The largest side of a working texture.
constexpr int32_t kMaxTextureSide = 8192;

class TUnifiedTip {
public:
    TUnifiedTip();

    void Reset();
    // Forgetting the file also drops both texture images.
    void ResetTexture(bool forgetFile);

    void SetEnabled(bool on) { m_enabled = on ? 1 : 0; }
    bool IsEnabled() const { return m_enabled != 0; }

    void SetMerge(int32_t merge) { m_merge = merge; }
    bool IsMergeNormal() const { return m_merge == kMergeNormal; }
    bool IsMergeClipping() const { return m_merge == kMergeClipping; }
    bool IsMergeMask() const { return m_merge == kMergeMask; }
    bool IsMergeStencil() const { return m_merge == kMergeStencil; }
    std::string GetMergeName() const;
    void SetMergeFromName(const std::string& name);

    void SetDraw(int32_t draw) { m_draw = draw; }
    bool IsDrawNormal() const { return m_draw == kDrawNormal; }
    bool IsDrawRoller() const { return m_draw == kDrawRoller; }
    std::string GetDrawName() const;
    void SetDrawFromName(const std::string& name);
    // Normal drawing with scatter on.
    bool IsScatterOn() const { return IsDrawNormal() && m_scatterEnabled != 0; }

    void SetStrokeColor(int32_t source) { m_strokeColor = source; }
    bool IsStrokeColorFore() const { return m_strokeColor == kColorFore; }
    bool IsStrokeColorBg() const { return m_strokeColor == kColorBg; }
    bool IsStrokeColorSpec() const { return m_strokeColor == kColorSpec; }
    bool IsStrokeColorMat() const { return m_strokeColor == kColorMat; }
    bool IsStrokeColorGrad() const { return m_strokeColor == kColorGrad; }
    bool IsStrokeColorTrans() const { return m_strokeColor == kColorTrans; }

    void SetStrokeMix(int32_t mix) { m_strokeMix = mix; }
    bool IsMixNone() const { return m_strokeMix == kMixNone; }
    bool IsMixWc() const { return m_strokeMix == kMixWc; }
    bool IsMixSmudge() const { return m_strokeMix == kMixSmudge; }
    bool IsMixBlur() const { return m_strokeMix == kMixBlur; }

    std::string GetTipIndexName() const;
    void SetTipIndexFromName(const std::string& name);
    std::string GetTipOrderName() const;
    void SetTipOrderFromName(const std::string& name);

    // Clamped to 0.01..10.
    void SetInterval(double interval);
    double GetInterval() const { return m_interval; }
    // The pressure and speed of the current dab, for the input controls.
    void SetInputs(double pressure, double speed);
    // The block's anti-aliasing: on, off, or the global default.
    bool ResolveAA(bool globalDefault) const;

    int GetTipCount() const { return static_cast<int>(m_tips.size()); }
    // Tip i; default tips are appended until it exists (a negative i gives tip 0).
    TBrushTip& GetTipAt(int i);
    TBrushTip& AppendTip();
    // A random permutation of the tip indices into m_tipOrderList.
    void ShuffleOrder();
    // Roller drawing, or a tip other than a circle that turns along the stroke.
    bool NeedsDirection() const;
    // Exactly one tip, a bitmap.
    bool IsSingleBitmap() const;

    void SetImageCache(TTipImageCache* cache) { m_imageCache = cache; }
    TTipImageCache* GetImageCache() const { return m_imageCache; }
    // The cached image of tip `tip` (modulo the tip count); null without a
    // cache or tips.
    const TTipImage* GetTipImage(int32_t tip) const;
    // Classic image brushes: the cache's image of the frame, cycling over
    // the occupied slots, and its relative size; null without a cache.
    const TTipImage* GetClassicTipImage(int32_t frame, double& relativeSize) const;
    // The occupied slots of the cache; 0 without one.
    int CountTipImages() const;

    void SetTextureEnabled(bool on) { m_textureEnabled = on ? 1 : 0; }
    bool IsTextureEnabled() const { return m_textureEnabled != 0; }
    void SetTextureOp(int32_t op) { m_textureOp = op; }
    int32_t GetTextureOp() const { return m_textureOp; }
    void SetTextureEffect(double effect) { m_textureEffect = effect; }
    double GetTextureEffect() const { return m_textureEffect; }
    void SetTextureRandomOfs(bool on) { m_textureRandomOfs = on ? 1 : 0; }
    bool GetTextureRandomOfs() const { return m_textureRandomOfs != 0; }
    // Stores both images and rebuilds the working texture.
    void SetTextureImages(CImage8* source, CImage8* work);
    // The working texture from the source: scaled by m_textureSizeMul, then
    // brightness, contrast and inversion. Nothing without both images; a
    // working size above kMaxTextureSide or a failed allocation leaves the
    // texture out (the dab and area textures give none) until a rebuild works.
    void RebuildTexture();
    // The working texture for each dab unless the target is the area alone;
    // for the area unless the target is the dab alone. Null otherwise.
    CImage8* GetDabTexture() const;
    CImage8* GetAreaTexture() const;
    // The texture strength 0..255 at the current inputs.
    int GetTextureStrength8() const;

    uint8_t m_enabled = 0;
    int32_t m_merge = kMergeNormal;
    int32_t m_draw = kDrawNormal;
    int32_t m_strokeColor = kColorFore;
    int32_t m_strokeMix = kMixNone;
    // Dab interval factor, 0.01..10.
    double m_interval = 0.1;
    std::vector<TBrushTip> m_tips;
    TTipImageCache* m_imageCache = nullptr;
    double m_inputPressure = 0.0;
    double m_inputSpeed = 0.0;
    // 0..1.
    double m_opacity = 1.0;
    uint8_t m_opacityByInterval = 0;
    TInputControl m_opacityControl;
    double m_sizeMul = 1.0;
    TInputControl m_sizeControl;
    int32_t m_aa = kAAGlobal;
    int32_t m_aaSoftness = 0;
    uint32_t m_strokeColorSpec = kDefaultTipColor;
    CGradient m_gradient;
    TInputControl m_gradControl;
    // The gradient for the current fore and back colours.
    std::vector<uint32_t> m_gradTable32;
    std::vector<uint64_t> m_gradTable64;
    uint8_t m_prioritizeAA = 0;
    // Dab offset, percent.
    double m_ofsXPer = 0.0;
    double m_ofsYPer = 0.0;
    TInputControl m_ofsControl;
    // Watercolour settings, percent.
    int32_t m_wcAround = 70;
    int32_t m_wcBrush = 30;
    int32_t m_wcMix = 70;
    int32_t m_wcWater = 70;
    int32_t m_wcExt = 0;
    TInputControl m_wcMixControl;
    TInputControl m_wcWaterControl;
    TInputControl m_wcExtControl;
    // Watercolour extension state of the stroke being drawn.
    uint64_t m_wcCarriedColor = 0;
    double m_wcCarriedRatio = 0.0;
    uint8_t m_scatterEnabled = 0;
    double m_scatterTimes = 10.0;
    double m_scatterSizePer = 50.0;
    double m_scatterRandomPer = 50.0;
    double m_scatterSpread = 1.0;
    uint8_t m_scatterPoint = 0;
    double m_scatterPointDensityPer = 150.0;
    TColorOffset m_colorOffset;
    TColorJitter m_colorJitter;
    int32_t m_tipIndex = kTipIndexRepeat;
    int32_t m_tipOrder = kTipOrderAscend;
    // A roller stops after tip count x this many tip steps; 0 = no limit.
    int32_t m_tipDrawCount = 0;
    TInputControl m_tipIndexControl;
    // The permutation of the tip indices of the shuffle mode.
    std::vector<int32_t> m_tipOrderList;
    CImage8* m_textureSource = nullptr;
    CImage8* m_textureWork = nullptr;
    WString m_textureFile;
    uint8_t m_textureEnabled = 1;
    int32_t m_textureTarget = kTextureDab;
    int32_t m_textureOp = kTextureSub;
    double m_textureEffect = 0.5;
    TInputControl m_textureEffectControl;
    uint8_t m_textureInvert = 0;
    double m_textureSizeMul = 1.0;
    // A positive brightness darkens the working texture.
    int32_t m_textureBrightness = 0;
    int32_t m_textureContrast = 0;
    uint8_t m_textureRandomOfs = 0;

    // Stroke accumulators of scattering (the fraction of a dab carried to the
    // next placement, and the sum of all scatter amounts) and the copy-stamp
    // offset (source point minus first painted point).
    double m_scatterRemainder = 0.0;
    double m_scatterTotal = 0.0;
    int32_t m_copyStampOffsetX = 0;
    int32_t m_copyStampOffsetY = 0;

private:
    // The working texture was built (false after a rebuild that failed).
    bool m_textureReady = false;
};

// Parses every path tip of the block that is not parsed yet.
void ParsePendingPaths(TUnifiedTip& block);

} // namespace vask
