// The document-wide values of a document that a whole-document record keeps
// and puts back: its name, guides, snaps, stamps, size, resolution, depths,
// background and modified state.
#pragma once

#include "_manga/core/wstring.h"
#include "_manga/document/comic_guide.h"
#include "_manga/ruler/saved_snap.h"

#include <cstdint>
#include <vector>

namespace vask {

struct TDocValues {
    // Heap bytes of the values and of what they hold.
    uint64_t GetMemoryUsage() const;

    uint8_t modified = 0;
    int32_t changeCount = 0;
    WString name;
    TComicGuide comicGuide;
    std::vector<TSavedSnap> savedSnaps;
    std::vector<TGuide> guides;
    int64_t createTime = 0;
    int32_t revision = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t dpi = 0;
    int32_t imageBitsPerChannel = 8;
    int32_t bitsPerChannel = 8;
    uint8_t checkerBG = 1;
    uint32_t backgroundColor = 0xFFFFFFFFu;
    int32_t depthMode = 0;
};

} // namespace vask
