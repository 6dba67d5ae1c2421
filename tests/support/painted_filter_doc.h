#pragma once
// A document of four painted layers of every filterable depth for the tests
// of the filter operations, and the expected result of a kernel run on a
// copy of a layer image over its whole extent.
#include "_manga/filter/filter_context.h"
#include "tests/support/doc_fingerprint.h"
#include "tests/support/filter_canvas.h"

#include <functional>
#include <string>

namespace vask {

// What a 32-bit layer whose mask is edited shows after an operation.
enum TEditOutcome { MASK_CHANGES, NOTHING_CHANGES, PIXELS_CHANGE };

// Colours of every hue, lightness and alpha, partly half transparent.
inline uint32_t PaintedColourAt(int32_t x, int32_t y)
{
    const uint32_t a = (x + y) % 5 == 0 ? 0x80u : 0xFFu;
    return a << 24 | ((x * 7) & 0xFF) << 16 | ((y * 5) & 0xFF) << 8 | ((x * y) & 0xFF);
}

inline void PaintLayer32(CMangaLayer& layer)
{
    for (int32_t y = 0; y < layer.m_image32.m_height; ++y)
        for (int32_t x = 0; x < layer.m_image32.m_width; ++x)
            layer.m_image32.SetPixel(x, y, TPixel32{PaintedColourAt(x, y)});
    layer.UpdateAll();
}

// Layers 0..3 of 200 x 150: 64, 32, 8 and 1 bits, all painted; layer 0 is
// current and all four are marked.
class CPaintedFilterDoc {
public:
    CPaintedFilterDoc() : f(200, 150, {{1, -1, 5}, {2, -1, 4}, {3, -1, 2}, {4, -1, 1}})
    {
        for (int32_t y = 0; y < 150; ++y)
            for (int32_t x = 0; x < 200; ++x) {
                const TPixel32 c{PaintedColourAt(x, y)};
                f.Layer(0).m_image64.SetPixel(x, y, ToPixel64(c));
                f.Layer(1).m_image32.SetPixel(x, y, c);
                f.Layer(2).m_image8.SetPixel(x, y, TPixel8{static_cast<uint8_t>(x + y)});
                f.Layer(3).m_image1.SetPixel(x, y, TPixel1{(x / 3 + y / 2) % 2 != 0});
            }
        for (int32_t i = 0; i < 4; ++i)
            f.Layer(i).UpdateAll();
        f.Mark(0, {1, 2, 3});
    }
    CFilterCanvas f;
};

// The print of the image after the kernel ran on a copy with a context over
// the whole copy (no kernel: the image as it is), folded as the frame folds.
template <class TTiled>
std::string ExpectedPrint(const TTiled& image, const std::function<void(const TFilterContext&, TTiled&)>& kernel)
{
    TTiled copy(image);
    if (kernel) {
        TFilterContext context;
        context.m_rect = TRect(copy.m_width, copy.m_height);
        kernel(context, copy);
    }
    copy.Optimize();
    return PixelPrint(copy);
}

} // namespace vask
