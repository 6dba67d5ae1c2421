#pragma once
// The operation tables of the filter operations: a document of four painted
// layers of every filterable depth, the expected result of a kernel run on a
// copy of a layer image over its whole extent, and the check of one row.
#include "_manga/kernel/filter_context.h"
#include "_manga/filter/filter_frame.h"
#include "_manga/layer/layer_mask.h"
#include "tests/support/doc_fingerprint.h"
#include "tests/support/filter_canvas.h"

#include <gtest/gtest.h>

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

// One operation: how to run it, its undo caption, the kernels each depth
// must have got (on whole-image contexts; none: the depth stays), what an
// edited mask layer shows, and whether it works on the current layer alone.
struct TFilterOpRow {
    const char* name;
    std::function<void(CMangaCanvas*)> run;
    const char* caption;
    TFilterKernels expected;
    TEditOutcome edited;
    int32_t current; // -1: the marked layers; else this layer, made current, alone
};

template <class TTiled>
std::string ExpectedRowPrint(const TFilterOpRow& row, int32_t layer, const TTiled& image,
                             const std::function<void(const TFilterContext&, TTiled&)>& kernel)
{
    if (row.current >= 0 && row.current != layer)
        return PixelPrint(image);
    return ExpectedPrint(image, kernel);
}

// The row on the painted document (with the default brush colours): each
// layer as its kernel leaves a copy, one undo record with the caption that
// gives everything back; then on a painted 32-bit layer whose mask is edited.
inline void ExpectFilterOperation(const TFilterOpRow& row)
{
    SCOPED_TRACE(row.name);
    CPaintedFilterDoc d;
    CFilterCanvas& f = d.f;
    f.Doc()->GetBrushEnv()->ResetColors();
    if (row.current >= 0)
        f.Doc()->SetCurrentLayer(row.current);
    const std::string want64 = ExpectedRowPrint(row, 0, f.Layer(0).m_image64, row.expected.m_kernel64);
    const std::string want32 = ExpectedRowPrint(row, 1, f.Layer(1).m_image32, row.expected.m_kernel32);
    const std::string want8 = ExpectedRowPrint(row, 2, f.Layer(2).m_image8, row.expected.m_kernel8);
    const std::string want1 = ExpectedRowPrint(row, 3, f.Layer(3).m_image1, row.expected.m_kernel1);
    const std::string before = Fingerprint(*f.Doc());

    row.run(f.Canvas());

    EXPECT_EQ(want64, PixelPrint(f.Layer(0).m_image64));
    EXPECT_EQ(want32, PixelPrint(f.Layer(1).m_image32));
    EXPECT_EQ(want8, PixelPrint(f.Layer(2).m_image8));
    EXPECT_EQ(want1, PixelPrint(f.Layer(3).m_image1));
    ASSERT_EQ(1, f.UndoIndex());
    EXPECT_EQ(row.caption, f.LastCaption());
    f.Canvas()->Undo();
    EXPECT_EQ("", LineDiff(before, Fingerprint(*f.Doc())));

    CFilterCanvas g(200, 150, {{1, -1, 4}});
    PaintLayer32(g.Layer(0));
    g.Layer(0).CreateMask(true);
    CImageTile16& mask = g.Layer(0).GetMask()->m_image;
    for (int32_t y = 0; y < mask.m_height; ++y)
        for (int32_t x = 0; x < mask.m_width; ++x)
            mask.SetPixel(x, y, TPixel16{static_cast<uint16_t>((x * 997 + y * 7919) & 0xFFFF)});
    const std::string pixels = PixelPrint(g.Layer(0).m_image32);
    const std::string maskBefore = PixelPrint(mask);
    row.run(g.Canvas());
    EXPECT_EQ(row.edited == PIXELS_CHANGE, pixels != PixelPrint(g.Layer(0).m_image32));
    EXPECT_EQ(row.edited == MASK_CHANGES, maskBefore != PixelPrint(g.Layer(0).GetMask()->m_image));
}

} // namespace vask
