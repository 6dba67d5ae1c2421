// The edge effect a colour layer can carry. While its kind is not 0 the layer
// is drawn from the effect's render instead of its own bitmap. For now the
// record holds only the kind; the parameters and renders come with the effect.
#pragma once

#include <cstdint>

namespace vask {

class CLayerEffect {
public:
    // 0 none, 1 "wcEdge", 2 "wcEdge2".
    int32_t GetEffect() const { return m_effectKind; }
    // Stored unchecked.
    void SetEffect(int32_t kind) { m_effectKind = kind; }

private:
    int32_t m_effectKind = 0;
};

} // namespace vask
