// The materials of a layer: pictures and comic frames lying on it without
// being part of its pixels. Empty for now; the items, their cache and their
// rendering come with the materials.
#pragma once

#include <cstdint>

namespace vask {

class CMaterialList {
public:
    // Sizes the container's cache to the canvas; redraws every item into it;
    // moves every item and sizes the cache. Nothing yet: the materials fill them.
    void SetSize(int32_t, int32_t) {}
    void Update() {}
    void Offset(int32_t, int32_t, int32_t, int32_t) {}
};

} // namespace vask
