// The view's cache of rendered 128 x 128 display tiles. Only the calls of the
// view's sizing and invalidation exist yet; they keep nothing until the cache
// itself is built.
#pragma once

#include "_manga/core/rect.h"

#include <cstdint>

namespace vask {

class CViewTileCache {
public:
    // The view's new size.
    void Resize(int32_t, int32_t) {}
    // A document rectangle changed at the given level scale.
    void Invalidate(const TRect&, double) {}
    // Every cached tile wholly stale, kept for reuse.
    void MarkAllDirty() {}
    // Every cached tile dropped.
    void Clear() {}
};

} // namespace vask
