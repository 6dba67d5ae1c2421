// The unified part of every brush: what a unified brush draws into, where
// its stroke goes in the layer order, its erasing switches and its three
// blocks. Enabled blocks come first; every other brush type uses block 0.
#pragma once

#include <cstdint>
#include <string>

#include "_manga/brush/unified_tip.h"

namespace vask {

enum TUnifiedDest : int32_t {
    kDestMono = 0,
    kDestColor = 1,
    kDestLayer = 2,
};

enum TUnifiedOrder : int32_t {
    kOrderAbove = 0,
    kOrderBelow = 1,
};

enum TEraseThroughType : int32_t {
    kEraseThroughNone = 0,
    kEraseThroughFolder = 1,
    kEraseThroughSelected = 2,
};

constexpr int kUnifiedBlockCount = 3;

constexpr bool IsUnifiedBlockIndex(int block)
{
    return block >= 0 && block < kUnifiedBlockCount;
}

class TUnifiedBrush {
public:
    TUnifiedBrush();

    // The header's defaults; block 0 enabled, blocks 1 and 2 not; every block reset.
    void Reset();
    int CountEnabledBlocks() const;
    // Block 0 merges normally (it has nothing below it to merge with).
    void ResetFirstMerge() { m_blocks[0].SetMerge(kMergeNormal); }

    void SetDest(int32_t dest) { m_dest = dest; }
    int32_t GetDest() const { return m_dest; }
    bool IsDestMono() const { return m_dest == kDestMono; }
    bool IsDestColor() const { return m_dest == kDestColor; }
    bool IsDestLayer() const { return m_dest == kDestLayer; }
    // "mono", "color", and "layer" for any other value.
    std::string GetDestName() const;
    void SetDestFromName(const std::string& name);

    void SetOrder(int32_t order) { m_order = order; }
    int32_t GetOrder() const { return m_order; }
    bool IsOrderAbove() const { return m_order == kOrderAbove; }
    bool IsOrderBelow() const { return m_order == kOrderBelow; }
    std::string GetOrderName() const;
    void SetOrderFromName(const std::string& name);

    void SetEraser(bool on) { m_eraser = on ? 1 : 0; }
    bool GetEraser() const { return m_eraser != 0; }
    void SetEraseThrough(bool on) { m_eraseThrough = on ? 1 : 0; }
    bool GetEraseThrough() const { return m_eraseThrough != 0; }
    void SetEraseThroughType(int32_t type) { m_eraseThroughType = type; }
    int32_t GetEraseThroughType() const { return m_eraseThroughType; }
    void SetTriLinear(bool on) { m_triLinear = on ? 1 : 0; }
    bool GetTriLinear() const { return m_triLinear != 0; }

    int32_t m_dest = kDestColor;
    int32_t m_order = kOrderAbove;
    uint8_t m_eraser = 0;
    uint8_t m_eraseThrough = 0;
    int32_t m_eraseThroughType = kEraseThroughNone;
    uint8_t m_triLinear = 1;
    TUnifiedTip m_blocks[kUnifiedBlockCount];
};

} // namespace vask
