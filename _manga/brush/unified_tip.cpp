/*
 * Restores a brush block to its defaults, maps its modes to and from words, and supplies what a
 * dab needs: tip images, the need for a direction, a texture and its strength. SetTextureImages
 * stores two shared images and runs RebuildTexture; GetDabTexture and GetAreaTexture hand out the
 * result while m_textureReady holds. A later change to a texture size, brightness, contrast or
 * inversion setting shows in the working image after another RebuildTexture. GetTextureStrength8
 * works from the pressure and speed last given to SetInputs, so those must be set first.
 */
#include "_manga/brush/unified_tip.h"

#include "_manga/brush/brush_images.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "_manga/core/maths.h"
#include "_manga/kernel/pixel_maps.h"
#include "_manga/image/image.h"
#include "_manga/resample/resize.h"

namespace vask {

namespace {

// A word's position is its enum value, here and in the tables below, so words and enumerators must
// keep the same order and the literal counts passed to the lookups must match the table lengths.
// The XML code stores these words, so renaming one affects reading brushes already written.
const char* const kMergeWords[] = {"normal", "clipping", "mask", "stencil"};
const char* const kDrawWords[] = {"normal", "roller"};
const char* const kTipIndexWords[] = {"repeat", "pad", "reflect", "random", "shuffle", "input"};
const char* const kTipOrderWords[] = {"ascend", "descend"};

constexpr double kMinInterval = 0.01;
constexpr double kMaxInterval = 10.0;
// CImage8::PixelOperation kind: v -> 255 - v.
constexpr int32_t kPixelNot = 3;

// The working size of one side: trunc(side x factor), at least 1; false
// when it would exceed kMaxTextureSide (or is not a number).
bool GetTextureSide(int32_t side, double factor, int32_t& out)
{
    const double scaled = std::trunc(side * factor);
    // The test is negated because every ordered comparison with NaN is false. A side of 5000 at
    // factor 2 gives 10000 and is refused.
    if (!(scaled <= kMaxTextureSide))
        return false;
    // The inner max runs before the cast, so a large negative product cannot overflow it. A side
    // of 100 at factor 0.001 truncates to 0 and becomes 1.
    out = std::max(1, static_cast<int32_t>(std::max(scaled, 1.0)));
    return true;
}

} // namespace

TUnifiedTip::TUnifiedTip()
{
    Reset();
}

void TUnifiedTip::Reset()
{
    m_merge = kMergeNormal;
    m_draw = kDrawNormal;
    m_strokeColor = kColorFore;
    m_strokeMix = kMixNone;
    m_interval = 0.1;
    m_opacity = 1.0;
    m_sizeMul = 1.0;
    m_aa = kAAGlobal;
    m_aaSoftness = 0;
    m_prioritizeAA = 0;
    m_opacityByInterval = 0;
    m_opacityControl.m_enabled[kInputPressure] = true;
    m_sizeControl.m_enabled[kInputPressure] = true;
    m_gradControl.m_enabled[kInputPressure] = true;
    m_tipIndexControl.m_enabled[kInputPressure] = true;
    m_ofsControl.Clear();
    m_wcMixControl.ClearDescending();
    m_wcWaterControl.ClearDescending();
    m_wcExtControl.ClearDescending();
    m_strokeColorSpec = kDefaultTipColor;
    m_gradient = CGradient();
    m_colorJitter.m_hue = 0;
    m_colorJitter.m_light = 0;
    m_colorJitter.m_sat = 0;
    m_colorJitter.m_alpha = 0;
    m_wcAround = 70;
    m_wcBrush = 30;
    m_wcMix = 70;
    m_wcWater = 70;
    m_wcExt = 0;
    m_ofsXPer = 0.0;
    m_ofsYPer = 0.0;
    m_scatterEnabled = 0;
    m_scatterTimes = 10.0;
    m_scatterSizePer = 50.0;
    m_scatterRandomPer = 50.0;
    m_scatterSpread = 1.0;
    m_scatterPoint = 0;
    m_scatterPointDensityPer = 150.0;
    m_tipIndex = kTipIndexRepeat;
    m_tipOrder = kTipOrderAscend;
    m_tipDrawCount = 0;
    // Shrinking to one tip keeps the old values of the first one, hence its own Reset.
    m_tips.resize(1);
    m_tips[0].Reset();
    // The pointer is dropped and the cache itself is left alone, as it has another owner.
    m_imageCache = nullptr;
    m_inputPressure = 0.0;
    m_inputSpeed = 0.0;
    m_scatterRemainder = 0.0;
    m_scatterTotal = 0.0;
    m_copyStampOffsetX = 0;
    m_copyStampOffsetY = 0;
    ResetTexture(true);
}

void TUnifiedTip::ResetTexture(bool forgetFile)
{
    // When the file is kept, the images and the ready flag stay too, so the working image still
    // shows the former settings until RebuildTexture runs.
    if (forgetFile) {
        m_textureFile.clear();
        m_textureSource = nullptr;
        m_textureWork = nullptr;
        m_textureReady = false;
    }
    m_textureEnabled = 1;
    m_textureTarget = kTextureDab;
    m_textureOp = kTextureSub;
    m_textureEffect = 0.5;
    m_textureEffectControl.ClearDescending();
    m_textureInvert = 0;
    m_textureBrightness = 0;
    m_textureContrast = 0;
    m_textureRandomOfs = 0;
    m_textureSizeMul = 1.0;
}

std::string TUnifiedTip::GetMergeName() const
{
    return GetEnumWord(kMergeWords, 4, m_merge);
}

void TUnifiedTip::SetMergeFromName(const std::string& name)
{
    SetEnumFromWord(kMergeWords, 4, name, m_merge);
}

std::string TUnifiedTip::GetDrawName() const
{
    return GetEnumWord(kDrawWords, 2, m_draw);
}

void TUnifiedTip::SetDrawFromName(const std::string& name)
{
    SetEnumFromWord(kDrawWords, 2, name, m_draw);
}

std::string TUnifiedTip::GetTipIndexName() const
{
    return GetEnumWord(kTipIndexWords, 6, m_tipIndex);
}

void TUnifiedTip::SetTipIndexFromName(const std::string& name)
{
    SetEnumFromWord(kTipIndexWords, 6, name, m_tipIndex);
}

std::string TUnifiedTip::GetTipOrderName() const
{
    return GetEnumWord(kTipOrderWords, 2, m_tipOrder);
}

void TUnifiedTip::SetTipOrderFromName(const std::string& name)
{
    SetEnumFromWord(kTipOrderWords, 2, name, m_tipOrder);
}

void TUnifiedTip::SetInterval(double interval)
{
    m_interval = std::clamp(interval, kMinInterval, kMaxInterval);
}

void TUnifiedTip::SetInputs(double pressure, double speed)
{
    m_inputPressure = pressure;
    m_inputSpeed = speed;
}

bool TUnifiedTip::ResolveAA(bool globalDefault) const
{
    if (m_aa == kAAOn)
        return true;
    if (m_aa == kAAOff)
        return false;
    return globalDefault;
}

TBrushTip& TUnifiedTip::GetTipAt(int i)
{
    const size_t count = static_cast<size_t>(std::max(i, 0)) + 1;
    // With one tip present, i = 3 grows the list to four and returns the last. Growth can move the
    // tips, so references obtained earlier must not be used afterwards.
    if (m_tips.size() < count)
        m_tips.resize(count);
    return m_tips[count - 1];
}

TBrushTip& TUnifiedTip::AppendTip()
{
    m_tips.emplace_back();
    return m_tips.back();
}

void TUnifiedTip::ShuffleOrder()
{
    const int n = GetTipCount();
    m_tipOrderList.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        m_tipOrderList[static_cast<size_t>(i)] = i;
    // Swapping entries of the identity list keeps it a permutation whatever the draws. With no
    // tips the loop does not run, so there is no division by zero.
    for (int k = 0; k < n; ++k) {
        const int a = Rand() % n;
        const int b = Rand() % n;
        if (a != b)
            std::swap(m_tipOrderList[static_cast<size_t>(a)], m_tipOrderList[static_cast<size_t>(b)]);
    }
}

bool TUnifiedTip::NeedsDirection() const
{
    if (IsDrawRoller())
        return true;
    return std::any_of(m_tips.begin(), m_tips.end(),
                       [](const TBrushTip& tip) { return !tip.IsKindCircle() && tip.IsRotAlong(); });
}

bool TUnifiedTip::IsSingleBitmap() const
{
    return m_tips.size() == 1 && m_tips[0].IsKindBmp();
}

const TTipImage* TUnifiedTip::GetTipImage(int32_t tip) const
{
    const int count = GetTipCount();
    if (m_imageCache == nullptr || count == 0)
        return nullptr;
    double relativeSize = 1.0;
    // The double modulo brings negative numbers into range: tip -1 of 3 gives -1, then 2, then 2.
    // The relative size is not passed on.
    return m_imageCache->GetImage(((tip % count) + count) % count, relativeSize);
}

const TTipImage* TUnifiedTip::GetClassicTipImage(int32_t frame, double& relativeSize) const
{
    // Set first so that the caller has a usable size even without a cache.
    relativeSize = 1.0;
    return m_imageCache != nullptr ? m_imageCache->GetImageCyclic(frame, relativeSize) : nullptr;
}

int TUnifiedTip::CountTipImages() const
{
    return m_imageCache != nullptr ? m_imageCache->CountImages() : 0;
}

void TUnifiedTip::SetTextureImages(CImage8* source, CImage8* work)
{
    m_textureSource = source;
    m_textureWork = work;
    RebuildTexture();
}

void TUnifiedTip::RebuildTexture()
{
    if (!m_textureSource || !m_textureWork)
        return;
    // Cleared before the steps that can fail, so each early return below leaves the texture out
    // instead of offering a half-built one.
    m_textureReady = false;
    int32_t width;
    int32_t height;
    if (!GetTextureSide(m_textureSource->GetWidth(), m_textureSizeMul, width) ||
        !GetTextureSide(m_textureSource->GetHeight(), m_textureSizeMul, height))
        return;
    if (!m_textureWork->Resize(width, height))
        return;
    // At exactly 1.0 the sides are unchanged, so a plain copy avoids resampling. Otherwise area
    // filtering shrinks and bilinear filtering enlarges.
    if (m_textureSizeMul == 1.0) {
        if (!m_textureWork->Copy(*m_textureSource))
            return;
    } else {
        Resize(*m_textureWork, *m_textureSource, m_textureSizeMul < 1.0 ? RESIZE_AREA : RESIZE_BILINEAR, nullptr);
    }
    // The sign flips because a positive setting darkens: 30 is passed as -30. Negating INT_MIN
    // would overflow, so it maps to INT_MAX.
    const int brightness = m_textureBrightness == INT_MIN ? INT_MAX : -m_textureBrightness;
    BrightContrast8(*m_textureWork, brightness, m_textureContrast);
    // Inversion comes last, so it also reverses the brightness change: a pixel darkened to 55 ends
    // as 200.
    if (m_textureInvert)
        m_textureWork->PixelOperation(kPixelNot, 0);
    m_textureReady = true;
}

CImage8* TUnifiedTip::GetDabTexture() const
{
    // Testing for "not area" rather than "dab" means a target outside the enum, such as 2, which
    // the XML reader lets through, gives the texture to both dab and area. m_textureEnabled is not
    // consulted.
    return m_textureReady && m_textureTarget != kTextureArea ? m_textureWork : nullptr;
}

CImage8* TUnifiedTip::GetAreaTexture() const
{
    return m_textureReady && m_textureTarget != kTextureDab ? m_textureWork : nullptr;
}

int TUnifiedTip::GetTextureStrength8() const
{
    // A control result of 0.5 with an effect of 0.5 gives 63.75 before the conversion to an
    // integer.
    return TruncToInt32(m_textureEffectControl.Evaluate(m_inputPressure, m_inputSpeed) * m_textureEffect * 255);
}

void ParsePendingPaths(TUnifiedTip& block)
{
    for (TBrushTip& tip : block.m_tips) {
        // Parsed tips are skipped, so calling this again does not repeat their work.
        if (tip.IsKindPath() && !tip.m_path.IsParsed())
            tip.m_path.Parse();
    }
}

} // namespace vask
