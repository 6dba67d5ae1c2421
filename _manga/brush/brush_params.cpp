/*
 * Keeps the parameter arrays of a brush in step by index and moves values stored in an older slot
 * layout to the current one. The upgrades shift slots in place and must run once per loaded brush:
 * a second run would take the new 50 in slot 2 for a switch and turn it into 5000.
 */
#include "_manga/brush/brush_params.h"

#include <algorithm>
#include <climits>

namespace vask {

namespace {

constexpr int32_t kProgramType = 10;

// An old switch (0 or 1) as a percentage; values from files saturate.
int32_t SwitchToPercent(int32_t value)
{
    // Multiplied in 64 bits, since a damaged file can hold any number: 1 gives 100, while 30000000
    // gives 3000000000 and is cut to INT32_MAX.
    const int64_t scaled = static_cast<int64_t>(value) * 100;
    return static_cast<int32_t>(std::clamp<int64_t>(scaled, INT32_MIN, INT32_MAX));
}

} // namespace

TBrushParams::TBrushParams()
{
    // The arrays have no initialisers of their own and would hold indeterminate numbers without
    // this call.
    Reset();
}

void TBrushParams::Reset()
{
    m_count = 0;
    for (int i = 0; i < kMaxBrushParams; ++i) {
        m_caption[i] = u"name";
        m_value[i] = 50;
        m_min[i] = 0;
        m_max[i] = 100;
        m_default[i] = 50;
        m_shownOffset[i] = 0;
        m_dependsOn[i] = -1;
        m_needsImages[i] = 0;
    }
    m_dotSize = 1;
    m_useBase = 0;
    m_basePointX = -1.0;
    m_basePointY = -1.0;
}

void TBrushParams::Set(int index, const WString& caption, int32_t min, int32_t max, int32_t def)
{
    if (index < 0 || index >= kMaxBrushParams)
        return;
    m_caption[index] = caption;
    m_min[index] = min;
    m_max[index] = max;
    m_default[index] = def;
    m_value[index] = def;
    m_shownOffset[index] = 0;
    m_dependsOn[index] = -1;
    m_needsImages[index] = 0;
}

void TBrushParams::ClampValues()
{
    // Covers all ten slots, not just the first m_count. If a minimum exceeds its maximum, the
    // maximum wins.
    for (int i = 0; i < kMaxBrushParams; ++i)
        m_value[i] = std::min(std::max(m_value[i], m_min[i]), m_max[i]);
}

bool TBrushParams::IsSwitch(int index) const
{
    return index >= 0 && index < kMaxBrushParams && m_min[index] == 0 && m_max[index] == 1;
}

bool TBrushParams::GetUseBase(int32_t type) const
{
    return type == kProgramType && m_useBase != 0;
}

bool TBrushParams::HasBasePoint(int32_t type) const
{
    // One coordinate other than -1 is enough: (-1, 20) counts as set.
    return GetUseBase(type) && (m_basePointX != -1.0 || m_basePointY != -1.0);
}

void TBrushParams::UpgradeBitmap()
{
    // Saved first because UpgradeBitmapWc overwrites slot 5 with the old slot 4.
    const int32_t old5 = m_value[5];
    UpgradeBitmapWc();
    m_value[6] = old5;
}

void TBrushParams::UpgradeBitmapWc()
{
    // Slots 2 to 4 holding 1, 20, 30 become 50, 100, 20, 30 in slots 2 to 5.
    const int32_t old2 = m_value[2];
    const int32_t old3 = m_value[3];
    const int32_t old4 = m_value[4];
    m_value[2] = 50;
    m_value[3] = SwitchToPercent(old2);
    m_value[4] = old3;
    m_value[5] = old4;
}

void TBrushParams::UpgradeScatter()
{
    // Slot 6 is overwritten by the shared step, so its old value is carried over to slot 8 here.
    const int32_t old6 = m_value[6];
    UpgradeScatterWc();
    m_value[8] = old6;
}

void TBrushParams::UpgradeScatterWc()
{
    // Slots 3 to 5 holding 1, 20, 30 become 0, 50, 100, 20, 30 in slots 3 to 7.
    const int32_t old3 = m_value[3];
    const int32_t old4 = m_value[4];
    const int32_t old5 = m_value[5];
    m_value[3] = 0;
    m_value[4] = 50;
    m_value[5] = SwitchToPercent(old3);
    m_value[6] = old4;
    m_value[7] = old5;
}

} // namespace vask
