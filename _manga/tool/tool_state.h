// The engine's current tool: the tool kind and one sub-kind per tool group.
// Only the queries the engine and the documents make exist so far; the tools
// fill the rest.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vask {

class CToolState {
public:
    // Tool kinds: 0 brush group, 1 fill group, 3 path, 5 select group, 6 move.
    enum : int32_t { kBrushGroup = 0, kFillGroup = 1, kPath = 3, kSelectGroup = 5, kMove = 6 };
    // Sub-kinds of the brush group.
    enum : int32_t { kBrush = 0, kEraser = 1, kDot = 2, kPattern = 3, kLiquify = 4 };
    static constexpr int32_t kKindCount = 7;

    int32_t GetKind() const { return m_kind; }
    // Kinds outside 0..6 are ignored.
    void SetKind(int32_t kind);
    // The sub-kind of the current kind's group.
    int32_t GetSubKind() const { return m_subKinds[static_cast<size_t>(m_kind)]; }
    // Sets the sub-kind of the current kind's group.
    void SetSubKind(int32_t subKind) { m_subKinds[static_cast<size_t>(m_kind)] = subKind; }

    bool IsBrushGroup() const { return m_kind == kBrushGroup; }
    bool IsDotTool() const { return IsBrushGroup() && GetSubKind() == kDot; }
    bool IsPatternTool() const { return IsBrushGroup() && GetSubKind() == kPattern; }
    bool IsLiquify() const { return IsBrushGroup() && GetSubKind() == kLiquify; }
    bool IsPathTool() const { return m_kind == kPath; }

private:
    int32_t m_kind = kBrushGroup;
    std::array<int32_t, kKindCount> m_subKinds{};
};

} // namespace vask
