// Drawing helpers and whole-image operations of the 32-bit image: runs,
// discs, gradients, checkerboards, flattening, per-pixel operations,
// premultiplication, mirroring, comparisons and cropping. The members are
// declared with CImage32 in image.h; this header adds the free functions.
#pragma once

#include "_manga/image/image.h"
#include "_manga/core/rect.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vask {

// The set-up of CImage32::BlendVLines for one batch of runs (the runs kept
// inside the image, their weights, quads and AVX2 octets), made once so that
// the batch can be blended over one band of rows after another: the grid's
// columns are the same for every band of a frame.
class CColumnRunSet {
public:
    CColumnRunSet();
    ~CColumnRunSet();
    CColumnRunSet(const CColumnRunSet&) = delete;
    CColumnRunSet& operator=(const CColumnRunSet&) = delete;

    // The set-up of the n runs for a w x h image.
    void Set(const CImage32::TColumnRun* runs, size_t n, int32_t w, int32_t h);
    // The runs on rows y0 .. y1 (both included) of target: the pixels
    // BlendVLines of the runs gives there. False (nothing drawn) unless
    // target has the set's size.
    bool Blend(CImage32& target, int32_t y0, int32_t y1) const;

private:
    struct TSetup;
    std::unique_ptr<TSetup> m_setup;
};

// Where two images differ: the whole of a when the sizes differ, else the
// bounding rectangle of the differing pixels (all-zero when none).
TRect GetDiffRect(const CImage32& a, const CImage32& b);

} // namespace vask
