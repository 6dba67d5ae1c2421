// A snap ruler saved under a name and kept with its document. Only the name
// and the moves the canvas operations apply for now; the ruler fields come
// with the rulers.
#pragma once

#include "_manga/core/wstring.h"

#include <cstdint>

namespace vask {

struct TSavedSnap {
    WString m_name;

    // Scale by (sx, sy) / move by (dx, dy) with the canvas.
    void Scale(double, double) {}
    void Translate(int32_t, int32_t) {}
};

} // namespace vask
