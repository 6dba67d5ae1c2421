/*
 * Keeps a brush's basic state in order, answers questions about the files it names, and converts
 * colours and blend modes for its users. Construction runs through Reset, which also draws a fresh
 * id. The size queries all end in GetPressureSize with a fixed speed of 0.5, and the file queries
 * share one count of used blocks. PrepareTables fills the per-block lookup tables and
 * ReleaseTables empties them, with m_tablesPrepared recording which state holds.
 */
#include "_manga/brush/brush_info.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "_manga/core/vector_bytes.h"
#include "_manga/pixel/pixel.h"

namespace vask {

namespace {

// Brushes are made on several threads at once (the brush environment of a
// thumbnail renders on its own thread), so the counter is atomic.
std::atomic<int32_t> g_nextBrushId{0};

// A position in this array is the list index, so reordering or inserting ids shifts both
// conversions at the end of the file.
const int kBlendListIds[] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23, 24};
constexpr int kBlendListCount = static_cast<int>(sizeof(kBlendListIds) / sizeof(kBlendListIds[0]));

// The nine input controls of a block (const for a const block).
template <class TBlock>
auto GetControls(TBlock& block) -> std::array<decltype(&block.m_sizeControl), 9>
{
    // A control missing here would have its tables neither built, released nor counted. The
    // pointers lead into the block and last only as long as it does.
    return {&block.m_sizeControl,  &block.m_opacityControl, &block.m_gradControl,
            &block.m_ofsControl,   &block.m_wcMixControl,   &block.m_wcWaterControl,
            &block.m_wcExtControl, &block.m_tipIndexControl, &block.m_textureEffectControl};
}

} // namespace

CBrushInfo::CBrushInfo()
{
    Reset();
}

// The type is written directly, not through SetType, so no parameter set is applied; the parameter
// count is just set to zero.
void CBrushInfo::Reset()
{
    RenewId();
    m_params.m_count = 0;
    m_type = kBrushPen;
    m_name = u"NONAME";
    m_group = -1;
    m_blend = 1;
    m_curR = 10.0;
    m_R = 10.0;
    m_curveOverride = 0;
    m_correction = -1;
    m_tablesPrepared = 0;
    m_minR = 0.0;
    m_alpha = 1.0;
    m_noise = 0;
    m_engineFactor1 = 1.0;
    m_engineFactor2 = 1.0;
    m_control = 1.0;
    m_exponent2 = 1.0;
    m_exponent3 = 1.0;
    m_shaping.m_pp = false;
    m_shaping.SetDefault();
}

bool CBrushInfo::IsEdgeNoOverlap() const
{
    // The comparison is exact, so an opacity of 0.999 already allows overlap. Only block 0's
    // pressure switch is asked.
    return IsEdge() && m_alpha == 1.0 && !m_unified.m_blocks[0].m_opacityControl.m_enabled[kInputPressure];
}

void CBrushInfo::RenewId()
{
    // Returns the value before the increment, so ids start at 0. Relaxed order is enough because
    // only distinct numbers matter and no other data is handed over through the counter.
    m_id = g_nextBrushId.fetch_add(1, std::memory_order_relaxed);
}

void CBrushInfo::SetSize(double size, bool alsoBase)
{
    SetCurSize(size);
    // The base takes the clamped value: a size of 3000 sets both to 2000.
    if (alsoBase)
        m_R = m_curR;
}

void CBrushInfo::SetCloneOffset(int32_t dx, int32_t dy)
{
    // Every block gets the offset, while the getters read it from block 0; writing them all keeps
    // the blocks equal.
    for (TUnifiedTip& block : m_unified.m_blocks) {
        block.m_copyStampOffsetX = dx;
        block.m_copyStampOffsetY = dy;
    }
}

void CBrushInfo::SetCurSize(double size)
{
    m_curR = std::clamp(size, kMinBrushSize, kMaxBrushSize);
}

void CBrushInfo::SetMinR(double ratio)
{
    m_minR = std::clamp(ratio, 0.0, 1.0);
}

void CBrushInfo::SetBasics(double size, bool pressWidth, bool pressTrans, double minR)
{
    m_curR = size;
    m_R = size;
    m_unified.m_blocks[0].m_sizeControl.m_enabled[kInputPressure] = pressWidth;
    m_unified.m_blocks[0].m_opacityControl.m_enabled[kInputPressure] = pressTrans;
    m_minR = minR;
}

int CBrushInfo::GetAlpha8() const
{
    // The cast cuts the fraction off: 0.5 gives 127, and only an opacity of 1.0 reaches 255.
    return static_cast<int>(m_alpha * 255);
}

int CBrushInfo::GetAlpha16() const
{
    return static_cast<int>(m_alpha * 65535);
}

double CBrushInfo::GetSizeAt(double size, double pressure) const
{
    // Block 0 decides. With size 10, a minimum ratio of 0.2 and a control value of 0.5, the result
    // is 2 + 8 x 0.5 = 6.
    return GetPressureSize(0, size, pressure, 0.5);
}

double CBrushInfo::GetCurSizeByPressure(double pressure) const
{
    return GetPressureSize(0, m_curR, pressure, 0.5);
}

double CBrushInfo::GetBlockMaxSize(int block) const
{
    // Asks at full pressure and does not search the control's curve for its peak.
    return GetPressureSize(block, m_curR, 1.0, 0.5);
}

int CBrushInfo::GetUsedBlockCount() const
{
    return m_unified.CountEnabledBlocks();
}

const TBrushTip& CBrushInfo::GetFirstTip(int block) const
{
    // One shared default stands in for a missing tip, so the returned reference is valid either
    // way. The block index is not checked and must be 0..2.
    static const TBrushTip kNoTip;
    const std::vector<TBrushTip>& tips = m_unified.m_blocks[block].m_tips;
    return tips.empty() ? kNoTip : tips[0];
}

std::vector<WString> CBrushInfo::GetTipFiles() const
{
    std::vector<WString> files;
    for (int b = 0; b < GetUsedBlockCount(); ++b) {
        for (const TBrushTip& tip : m_unified.m_blocks[b].m_tips) {
            // A classic brush lists its tips whatever their kind. Names are not merged, so a file
            // used twice appears twice.
            if (!IsUnified() || tip.IsKindBmp())
                files.push_back(tip.m_file);
        }
    }
    return files;
}

std::vector<WString> CBrushInfo::GetTextureFiles() const
{
    std::vector<WString> files;
    for (int b = 0; b < GetUsedBlockCount(); ++b) {
        if (!m_unified.m_blocks[b].m_textureFile.empty())
            files.push_back(m_unified.m_blocks[b].m_textureFile);
    }
    return files;
}

bool CBrushInfo::UsesTipFile(const WString& name) const
{
    for (int b = 0; b < GetUsedBlockCount(); ++b) {
        const std::vector<TBrushTip>& tips = m_unified.m_blocks[b].m_tips;
        if (std::any_of(tips.begin(), tips.end(), [&](const TBrushTip& tip) { return tip.m_file == name; }))
            return true;
    }
    return false;
}

bool CBrushInfo::UsesTextureFile(const WString& name) const
{
    for (int b = 0; b < GetUsedBlockCount(); ++b) {
        if (m_unified.m_blocks[b].m_textureFile == name)
            return true;
    }
    return false;
}

bool CBrushInfo::UsesScriptFile(const WString& name) const
{
    return m_params.m_scriptFile == name;
}

WString CBrushInfo::GetResourceKey() const
{
    // Without the separators, "ab" with "c" and "a" with "bc" would give the same key. Other
    // blocks and later tips do not enter it.
    WString key = GetFirstTip(0).m_file;
    key += u'\0';
    key += m_unified.m_blocks[0].m_textureFile;
    key += u'\0';
    key += m_params.m_scriptFile;
    return key;
}

// The gradient tables are built from the two colours, so a colour change calls for another run.
// All blocks are prepared, enabled or not.
void CBrushInfo::PrepareTables(uint32_t fore, uint32_t back)
{
    for (TUnifiedTip& block : m_unified.m_blocks) {
        block.m_gradient.MakeTable32(block.m_gradTable32, fore, back);
        block.m_gradient.MakeTable64(block.m_gradTable64, fore, back);
        for (TInputControl* control : GetControls(block))
            control->BuildTables();
    }
    m_tablesPrepared = 1;
}

void CBrushInfo::ReleaseTables()
{
    if (!m_tablesPrepared)
        return;
    for (TUnifiedTip& block : m_unified.m_blocks) {
        block.m_gradTable32.clear();
        block.m_gradTable64.clear();
        for (TInputControl* control : GetControls(block)) {
            for (std::vector<double>& table : control->m_table)
                table.clear();
        }
    }
    m_tablesPrepared = 0;
}

uint64_t CBrushInfo::GetMemoryUsage() const
{
    uint64_t bytes = 0;
    for (const TUnifiedTip& block : m_unified.m_blocks) {
        bytes += GetVectorBytes(block.m_tips) + GetVectorBytes(block.m_tipOrderList) +
                 GetVectorBytes(block.m_gradTable32) + GetVectorBytes(block.m_gradTable64);
        for (const TInputControl* control : GetControls(block))
            for (const std::vector<double>& table : control->m_table)
                bytes += GetVectorBytes(table);
    }
    return bytes;
}

uint8_t GetInk8(uint32_t color)
{
    // White gives 0 and black 255.
    return static_cast<uint8_t>(255 - GetChannelMean(TPixel32{color}));
}

uint16_t GetInk16(uint32_t color)
{
    const uint32_t mean = GetChannelMean(TPixel32{color});
    // Black would come out as 255 x 256 = 65280, short of full ink, so it is set to 65535 apart. A
    // mean of 128 gives 127 x 256 = 32512.
    return mean == 0 ? 0xFFFF : static_cast<uint16_t>((255 - mean) * 256);
}

bool IsDarkColor(uint32_t color)
{
    return GetChannelMean(TPixel32{color}) <= 127;
}

int BlendModeToListIndex(int blendMode, bool withThrough)
{
    if (withThrough && blendMode == 0)
        return 0;
    // An id that is not in the list keeps index 0, the entry of id 1. Id 7 stands at index 5, or 6
    // with "through", whose extra first entry moves the rest by one.
    int index = 0;
    for (int i = 0; i < kBlendListCount; ++i) {
        if (kBlendListIds[i] == blendMode)
            index = i;
    }
    return withThrough ? index + 1 : index;
}

int ListIndexToBlendMode(int index, bool withThrough)
{
    if (withThrough) {
        if (index == 0)
            return 0;
        --index;
    }
    // Index 6 with "through" becomes 5 and gives id 7 back; an index outside the list gives id 1.
    return index >= 0 && index < kBlendListCount ? kBlendListIds[index] : 1;
}

} // namespace vask
