/*
 * Checks that drawing a stroke sample by sample leaves the same pixels as applying its whole
 * coverage once, and pins exact pixel values for pen, blur, copy stamp and pattern. The fixture
 * ties an engine to a brush, a colour, a stroke buffer, the visible layer and its working copy.
 * Results are built from the working copy and the coverage, then written to the layer, so both
 * images have to start out equal. Coverage is addressed in document coordinates and the images in
 * layer coordinates, and the fixture's offset is the difference. Some tests draw real strokes;
 * others fill the coverage by hand and call Apply.
 */
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_images.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/brush/stroke_color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace vask {
namespace {

// 512 x 384 is a whole number of 128-pixel tiles, 4 x 3. With offset -128 the layer grows to 640 x
// 512, one more tile on each axis.
const int32_t kDocW = 512;
const int32_t kDocH = 384;

// Binds the layer image and working copy of a tiled type as the target.
void Bind(CBrushEngine& e, CImageTile64& l, CImageTile64& c, CStrokeBuffer& b, CBrushInfo& br)
{
    e.SetTarget64(nullptr, &l, &c, nullptr, &b, &br);
}
// The overloads differ in tile type alone, so template code picks the matching SetTarget call at
// compile time. Layer and copy have the same type, so swapping them compiles but makes the engine
// paint into the working copy.
void Bind(CBrushEngine& e, CImageTile32& l, CImageTile32& c, CStrokeBuffer& b, CBrushInfo& br)
{
    e.SetTarget32(nullptr, &l, &c, nullptr, &b, &br);
}
void Bind(CBrushEngine& e, CImageTile16& l, CImageTile16& c, CStrokeBuffer& b, CBrushInfo& br)
{
    e.SetTarget16(nullptr, &l, &c, nullptr, &b, &br);
}
void Bind(CBrushEngine& e, CImageTile8& l, CImageTile8& c, CStrokeBuffer& b, CBrushInfo& br)
{
    e.SetTarget8(nullptr, &l, &c, nullptr, &b, &br);
}
void Bind(CBrushEngine& e, CImageTile1& l, CImageTile1& c, CStrokeBuffer& b, CBrushInfo& br)
{
    e.SetTarget1(nullptr, &l, &c, nullptr, &b, &br);
}

// A non-default value of each format (a set bit on 1-bit layers).
TPixel1 ContentValue(TPixel1) { return TPixel1{1}; }
// The argument only selects the overload; its value is ignored. Callers pass a default-constructed
// pixel.
TPixel8 ContentValue(TPixel8) { return TPixel8{0x5B}; }
TPixel16 ContentValue(TPixel16) { return TPixel16{0x5B5B}; }
TPixel32 ContentValue(TPixel32) { return TPixel32{0x5B5B5B5Bu}; }
TPixel64 ContentValue(TPixel64) { return TPixel64{0x5B5B, 0x5B5B, 0x5B5B, 0x5B5B}; }

// Some existing content: stripes over most of the layer.
template <class TTile>
void PaintContent(TTile& image)
{
    const typename TTile::TPixel v = ContentValue(typename TTile::TPixel());
    // Every third row is painted and a border of 40 pixels stays untouched, so a stroke crosses
    // filled and empty pixels. At height 384 the painted rows are 40, 43, ... 343.
    for (int32_t y = 40; y < image.m_height - 40; y += 3)
        for (int32_t x = 40; x < image.m_width - 40; ++x)
            image.SetPixel(x, y, v);
}

// The loops run over the size of a and read both images, so b must be at least as large as a.
template <class TTile>
int64_t CountDifferences(const TTile& a, const TTile& b)
{
    int64_t count = 0;
    for (int32_t y = 0; y < a.m_height; ++y) {
        for (int32_t x = 0; x < a.m_width; ++x) {
            // The pixels are copied to locals because memcmp needs addresses. Comparing bytes lets
            // one template serve single-value pixels and the four-channel 64-bit pixel alike.
            const typename TTile::TPixel pa = a.GetPixel(x, y);
            const typename TTile::TPixel pb = b.GetPixel(x, y);
            count += std::memcmp(&pa, &pb, sizeof pa) != 0 ? 1 : 0;
        }
    }
    return count;
}

// A layer of the tiled type at offset (ofs, ofs), large enough to hold the
// document, its working copy and the document's work images.
template <class TTile>
struct TAreaFixture {
    // The engine is bound to the addresses of the other members here, so a fixture must not be
    // copied or moved once it is constructed.
    CBrushEngine engine;
    CBrushInfo brush;
    TStrokeColor color;
    CStrokeBuffer buffer;
    // Layer position = document position - ofs. With ofs = -128, document pixel (10, 10) is layer
    // pixel (138, 138).
    int32_t ofs;
    TTile layer;
    TTile copy;

    TAreaFixture(int32_t type, int32_t offset)
        : ofs(offset), layer(kDocW - offset, kDocH - offset), copy(kDocW - offset, kDocH - offset)
    {
        // The buffer has the size of the document, not of the layer, because coverage is stored in
        // document coordinates.
        buffer.Resize(kDocW, kDocH);
        brush.SetType(type);
        brush.SetSize(24.0, true);
        brush.m_alpha = 0.6;
        // The colour is constructed from the brush, so this comes after type, size and alpha are
        // set. The fore and back colours are assigned afterwards, since this assignment replaces
        // the whole object.
        color = TStrokeColor(brush);
        color.m_fore = 0xFF204080u;
        color.m_back = 0xFFE0C0A0u;
        // Both images get identical content, so any later difference between them comes from the
        // drawing. A test that clears or refills one of them has to do the same to the other.
        PaintContent(layer);
        PaintContent(copy);
        // The draw type is engine state of its own, set in addition to the brush's type; the two
        // are kept equal here.
        engine.SetDrawType(type);
        engine.SetAreaOrigin(ofs, ofs);
        Bind(engine, layer, copy, buffer, brush);
    }

    // A curve that crosses itself, sample by sample; positions in document
    // coordinates moved into the layer's.
    void DrawIncrementally()
    {
        CPenStroke stroke;
        stroke.SetBrush(&brush);
        CDirtyRegion region(layer.m_width, layer.m_height, 128);
        for (int32_t i = 0; i < 40; ++i) {
            // t runs from 0 to 1 over the 40 samples. x goes from 60 to 440 and y stays between 70
            // and 310, so a brush of size 24 remains inside the 512 x 384 document. The third
            // sample value rises from 0.3 to 1.0, which varies the stroke along its length.
            const double t = i / 39.0;
            const double x = 60.0 + 380.0 * t;
            const double y = 190.0 + 120.0 * std::sin(t * 9.0);
            stroke.AddSample(TPenSample(x - ofs, y - ofs, 0.3 + 0.7 * t));
            // The region is emptied for each sample. The extent of the whole stroke is read from
            // the engine's GetDirtyBounds instead.
            region.Clear();
            TRect rect;
            engine.DrawStrokeIncremental(stroke, color, i, rect, region);
        }
    }

    void Apply(const TRect& rect)
    {
        // The kind follows from the last Bind call, so the same method serves each tile type and
        // also works after rebinding to another layer. The default branch is the 1-bit target. The
        // rectangle is in layer coordinates.
        switch (engine.GetTargetKind()) {
        case kTarget64:
            engine.ApplyArea64(&brush, &color, rect);
            break;
        case kTarget32:
            engine.ApplyArea32(&brush, &color, rect);
            break;
        case kTarget16:
            engine.ApplyArea16(&brush, &color, rect);
            break;
        case kTarget8:
            engine.ApplyArea8(&brush, &color, rect);
            break;
        default:
            engine.ApplyArea1(&brush, &color, rect);
            break;
        }
    }
};

// Draws a stroke in steps, then rebuilds the result in one pass from the same coverage and demands
// equal pixels. The optional configure function adjusts the brush before the first sample.
template <class TTile>
void CheckIncrementalEqualsWhole(int32_t type, bool antiAlias, TTipImageCache* tips = nullptr,
                                 void (*configure)(CBrushInfo&) = nullptr)
{
    // Offset 0 lets layer and document coordinates coincide; -128 separates them, so a mix-up of
    // the two shows.
    for (int32_t offset : {0, -128}) {
        TAreaFixture<TTile> f(type, offset);
        // Tips may be null for brushes that use no tip image. The cache is passed by pointer, so
        // it has to outlive the check.
        f.brush.m_unified.m_blocks[0].SetImageCache(tips);
        if (configure != nullptr)
            configure(f.brush);
        SCOPED_TRACE(testing::Message() << "type " << type << " offset " << offset << " kind "
                                        << f.engine.GetTargetKind());
        f.color.m_antiAlias = antiAlias ? 1 : 0;
        f.DrawIncrementally();
        const TRect bounds = f.engine.GetDirtyBounds();
        ASSERT_FALSE(bounds.IsEmpty());
        // Without this a brush that paints nothing would pass, because the layer and the rebuilt
        // image would both equal the copy.
        EXPECT_GT(CountDifferences(f.layer, f.copy), 0);
        // The rebuilt layer starts as the untouched working copy while the buffer still holds the
        // finished stroke's coverage. Outside the bounds it keeps the copy's pixels, so the final
        // comparison also fails if the dirty bounds miss a pixel that the stroke changed.
        TTile rebuilt(f.copy);
        Bind(f.engine, rebuilt, f.copy, f.buffer, f.brush);
        f.Apply(bounds);
        EXPECT_EQ(CountDifferences(f.layer, rebuilt), 0);
    }
}

TEST(AreaApplyTest, IncrementalDrawingEqualsOneWholeApplication)
{
    // Air on 1-bit and dot on 16-bit targets are absent because their area plan is kAreaNothing,
    // and the helper requires a visible change.
    for (int32_t type : {kBrushPen, kBrushErase, kBrushEdge, kBrushEdge2}) {
        CheckIncrementalEqualsWhole<CImageTile1>(type, true);
        CheckIncrementalEqualsWhole<CImageTile16>(type, true);
    }
    for (int32_t type : {kBrushPen, kBrushAir, kBrushErase, kBrushDot, kBrushEdge, kBrushEdge2}) {
        CheckIncrementalEqualsWhole<CImageTile32>(type, true);
        CheckIncrementalEqualsWhole<CImageTile64>(type, true);
        CheckIncrementalEqualsWhole<CImageTile8>(type, true);
    }
    CheckIncrementalEqualsWhole<CImageTile16>(kBrushAir, true);
    // Without anti-aliasing the dot pen's plan on 32-bit layers uses thresholding operations, so
    // it needs a run of its own.
    CheckIncrementalEqualsWhole<CImageTile1>(kBrushDot, false);
    CheckIncrementalEqualsWhole<CImageTile32>(kBrushDot, false);
}

TEST(AreaApplyTest, CanvasAndTipImageBrushesIncrementalEqualsWhole)
{
    // A 24 x 16 tip of soft colours and alphas.
    CImage32 tip(24, 16);
    // Each channel stays within a byte: alpha runs from 40 to 247, red from 0 to 230 and green
    // from 0 to 225.
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 24; ++x)
            tip.SetPixel(x, y, TPixel32{static_cast<uint32_t>((40 + 9 * x) << 24 | (x * 10) << 16 | (y * 15) << 8 | 90)});
    }
    // Declared ahead of the loops because the brushes refer to this cache while they draw.
    TBrushImages images;
    images.m_tips[0].SetSlot(tip, u"a", 0, 0);
    images.m_tips[0].SetSlot(tip, u"b", 1, 0);
    for (int32_t type : {kBrushWatercolor, kBrushFinger, kBrushMix}) {
        CheckIncrementalEqualsWhole<CImageTile32>(type, true);
        CheckIncrementalEqualsWhole<CImageTile64>(type, true);
    }
    for (int32_t type : {kBrushRoller, kBrushBitmap, kBrushBitmapWc, kBrushScatter, kBrushScatterWc,
                         kBrushScatterMix}) {
        CheckIncrementalEqualsWhole<CImageTile32>(type, true, &images.m_tips[0]);
        CheckIncrementalEqualsWhole<CImageTile64>(type, true, &images.m_tips[0]);
    }
    // Pattern has no 64-bit run, since its plan there is kAreaNothing.
    CheckIncrementalEqualsWhole<CImageTile32>(kBrushPattern, true, &images.m_tips[0]);
    CheckIncrementalEqualsWhole<CImageTile8>(kBrushPattern, true, &images.m_tips[0]);
    CheckIncrementalEqualsWhole<CImageTile8>(kBrushRoller, true, &images.m_tips[0]);
}

TEST(AreaApplyTest, PenOverItselfNeverExceedsItsOpacity)
{
    TAreaFixture<CImageTile32> f(kBrushPen, 0);
    // Layer and copy are both made white, because the pen composites over the working copy and not
    // over what the layer already shows.
    f.layer.Fill(TPixel32{0xFFFFFFFFu});
    f.copy.Fill(TPixel32{0xFFFFFFFFu});
    f.color.m_fore = 0xFF000000u;
    // Opacity 0.5 becomes 127 of 255, so black over white leaves 255 - 127 = 128.
    f.color.m_opacity = 0.5;
    CPenStroke stroke;
    stroke.SetBrush(&f.brush);
    CDirtyRegion region(kDocW, kDocH, 128);
    // Out to x = 400 and back to x = 200 along the same line.
    const double xs[] = {40.0, 120.0, 200.0, 280.0, 360.0, 400.0, 360.0, 280.0, 200.0, 200.0};
    for (int32_t i = 0; i < 10; ++i) {
        stroke.AddSample(TPenSample(xs[i], 150.0, 1.0));
        region.Clear();
        TRect rect;
        f.engine.DrawStrokeIncremental(stroke, f.color, i, rect, region);
    }
    const uint32_t once = f.layer.GetPixel(100, 150).m_v; // covered on the way out
    // Had the return pass been blended onto the first result, this pixel would be darker than the
    // one covered once.
    EXPECT_EQ(f.layer.GetPixel(300, 150).m_v, once);      // covered both ways
    EXPECT_NEAR(static_cast<int>((once >> 16) & 0xFF), 128, 1);
}

TEST(AreaApplyTest, GreyInkOfThePen)
{
    // Grey layers store ink, the inverse of brightness. Red has the channel mean 255 / 3 = 85,
    // which gives 255 - 85 = 170.
    TAreaFixture<CImageTile8> grey(kBrushPen, 0);
    grey.color.m_fore = 0xFFFF0000u;
    grey.color.m_opacity = 1.0;
    grey.layer.Clear();
    grey.copy.Clear();
    // The coverage is written directly, with no stroke. The pen reads the 8-bit plane for 8-bit
    // layers and the first 16-bit plane for 16-bit ones.
    grey.buffer.m_coverage8.FillRect(10, 10, 20, 20, TPixel8{255});
    grey.Apply(TRect(0, 0, 64, 64));
    EXPECT_EQ(grey.layer.GetPixel(15, 15).m_v, 170);
    EXPECT_EQ(grey.layer.GetPixel(40, 40).m_v, 0);

    // In 16 bits, ink is the 8-bit value times 256, except that black gives the full 65535. A blue
    // of 3 has mean 1, hence 254 x 256 = 65024.
    for (uint32_t fore : {0xFF000000u, 0xFF000003u}) {
        TAreaFixture<CImageTile16> mask(kBrushPen, -128);
        mask.color.m_fore = fore;
        mask.color.m_opacity = 1.0;
        mask.layer.Clear();
        mask.copy.Clear();
        mask.buffer.m_coverage16[0].FillRect(10, 10, 20, 20, TPixel16{0xFFFF});
        // This rectangle is document area (0, 0) to (64, 64) moved by 128, so it contains the
        // filled coverage.
        mask.Apply(TRect(128, 128, 64, 64));
        EXPECT_EQ(mask.layer.GetPixel(138, 138).m_v, fore == 0xFF000000u ? 65535 : 65024);
    }
}

TEST(AreaApplyTest, RestoreBringsBackTheWorkingCopyOutsideTheStroke)
{
    TAreaFixture<CImageTile32> f(kBrushPen, -128);
    // This stray pixel lies inside the applied rectangle but outside the coverage, which spans
    // layer pixels 128 to 137 on both axes. It must return to the copy's value.
    f.layer.SetPixel(200, 200, TPixel32{0xFF00FF00u});
    f.buffer.m_coverage8.FillRect(0, 0, 10, 10, TPixel8{255});
    f.Apply(TRect(128, 128, 128, 128));
    EXPECT_EQ(f.layer.GetPixel(200, 200).m_v, f.copy.GetPixel(200, 200).m_v);
    EXPECT_NE(f.layer.GetPixel(130, 130).m_v, f.copy.GetPixel(130, 130).m_v);
}

TEST(AreaApplyTest, BlurMixesTheBlurredCopyThroughTheCoverage)
{
    TAreaFixture<CImageTile32> f(kBrushBlur, 0);
    f.buffer.ResizeLayerImages(kDocW, kDocH);
    f.brush.SetSize(60.0, true);
    // Size 60 with amount 50 gives a blur radius of 5.05. Row 110 lies between the stripes at 109
    // and 112, so blurring is sure to change it.
    f.brush.m_params.m_value[0] = 50;
    f.buffer.m_coverage8.FillRect(100, 100, 50, 20, TPixel8{255});
    f.layer.SetPixel(10, 10, TPixel32{0xFF00FF00u});
    f.Apply(TRect(0, 0, 256, 256));
    // Full coverage takes the blurred stripes, none the working copy.
    EXPECT_EQ(f.layer.GetPixel(110, 110).m_v, f.buffer.m_blur32.GetPixel(110, 110).m_v);
    EXPECT_NE(f.layer.GetPixel(110, 110).m_v, f.copy.GetPixel(110, 110).m_v);
    EXPECT_EQ(f.layer.GetPixel(10, 10).m_v, f.copy.GetPixel(10, 10).m_v);
    // Row 130 is inside the rectangle but below the coverage, which ends at row 119.
    EXPECT_EQ(f.layer.GetPixel(110, 130).m_v, f.copy.GetPixel(110, 130).m_v);
}

TEST(AreaApplyTest, MixBlurKeepsTransparentColourAndProtectedAlpha)
{
    CBrushEngine engine;
    CImageTile32 layer(128, 128);
    CImageTile32 blur(128, 128);
    CImageTile32 copy(128, 128);
    CImageTile8 coverage(128, 128);
    blur.SetPixel(0, 0, TPixel32{0x80FF0000u});
    copy.SetPixel(0, 0, TPixel32{0x0000FF00u});
    blur.SetPixel(1, 0, TPixel32{0x80FF0000u});
    copy.SetPixel(1, 0, TPixel32{0xFF0000FFu});
    // Coverage 128 weights the blurred pixel by 128 and the copy by 127, out of 255.
    coverage.FillRect(0, 0, 2, 1, TPixel8{128});
    engine.MixBlur32(TRect(0, 0, 2, 1), layer, blur, copy, coverage);
    // t = 255 x 128 + 0 x 127 + 1 = 32641 -> 128; t = 128 x 128 + 255 x 127 + 1 = 48770 -> 191.
    EXPECT_EQ(layer.GetPixel(0, 0).m_v, 0x40FF0000u);
    EXPECT_EQ(layer.GetPixel(1, 0).m_v, 0xBF80007Fu);
    engine.SetProtectAlpha(1);
    engine.MixBlur32(TRect(0, 0, 2, 1), layer, blur, copy, coverage);
    // The first call left alpha 0xBF in the layer, so the 0xFF expected now has to come from the
    // working copy.
    EXPECT_EQ(layer.GetPixel(1, 0).m_v, 0xFF80007Fu);
}

TEST(AreaApplyTest, CopyStampBlendsTheOffsetWorkingCopy)
{
    CImageTile32 layer(256, 256);
    CImageTile32 copy(256, 256);
    CImageTile8 coverage(384, 384);
    copy.SetPixel(50, 60, TPixel32{0xFF00FF00u});
    coverage.SetPixel(10 + 128, 20 + 128, TPixel8{255});
    // Coverage is looked up at layer + (128, 128) and the source at layer + (40, 40). Layer pixel
    // (10, 20) therefore reads coverage (138, 148) and copy pixel (50, 60).
    ApplyCopyStamp32(layer, copy, TRect(0, 0, 256, 256), coverage, 40, 40, 128, 128);
    EXPECT_EQ(layer.GetPixel(10, 20).m_v, 0xFF00FF00u);
    // A tile that receives no paint must stay unallocated.
    EXPECT_EQ(layer.m_tiles[1], nullptr);
}

TEST(AreaApplyTest, TransparentPatternPixelsCarryNoBit)
{
    TAreaFixture<CImageTile1> f(kBrushPattern, 0);
    f.layer.Clear();
    f.copy.Clear();
    // The bit under the opaque white pattern pixel is set beforehand, otherwise clearing it could
    // not be observed.
    f.copy.SetPixel(2, 0, TPixel1{1});
    CImage32 pattern(4, 1);
    pattern.SetPixel(0, 0, TPixel32{0x00FFFFFFu}); // transparent white
    pattern.SetPixel(1, 0, TPixel32{0x00000080u}); // transparent, low value
    pattern.SetPixel(2, 0, TPixel32{0xFFFFFFFFu}); // opaque white: clears
    pattern.SetPixel(3, 0, TPixel32{0x80000000u}); // half-opaque black: sets
    f.engine.SetPatternImages(&pattern, nullptr, nullptr);
    f.buffer.m_coverage8.FillRect(0, 0, 4, 1, TPixel8{255});
    f.Apply(TRect(0, 0, 8, 1));
    EXPECT_EQ(f.layer.GetPixel(0, 0).m_v, 0);
    EXPECT_EQ(f.layer.GetPixel(1, 0).m_v, 0);
    EXPECT_EQ(f.layer.GetPixel(2, 0).m_v, 0);
    EXPECT_EQ(f.layer.GetPixel(3, 0).m_v, 1);
}

TEST(AreaApplyTest, GreyPatternDarkensOrErases)
{
    TAreaFixture<CImageTile8> f(kBrushPattern, 0);
    f.layer.Clear();
    f.copy.Clear();
    // 200 is darker than the pattern's ink of 100, which leaves something over after erasing.
    f.copy.SetPixel(1, 0, TPixel8{200});
    CImage8 pattern(2, 1);
    pattern.SetPixel(0, 0, TPixel8{100});
    pattern.SetPixel(1, 0, TPixel8{100});
    f.engine.SetPatternImages(nullptr, &pattern, nullptr);
    f.buffer.m_coverage8.FillRect(0, 0, 4, 1, TPixel8{255});
    f.Apply(TRect(0, 0, 4, 1));
    // The pattern repeats from the layer's origin.
    EXPECT_EQ(f.layer.GetPixel(0, 0).m_v, 100);
    // The pattern is two pixels wide, so x = 2 reads pattern column 0 again.
    EXPECT_EQ(f.layer.GetPixel(2, 0).m_v, 100);
    f.engine.SetEraseMode(1);
    f.Apply(TRect(0, 0, 4, 1));
    // Erasing subtracts the pattern's ink from the copy: 200 - 100 = 100 here, while the empty
    // pixel at x = 0 stays at 0.
    EXPECT_EQ(f.layer.GetPixel(1, 0).m_v, 100);
    EXPECT_EQ(f.layer.GetPixel(0, 0).m_v, 0);
}

// Unified brushes: one block, or a second one of a path tip masking the first.
void SetMono(CBrushInfo& brush)
{
    brush.m_unified.SetDest(kDestMono);
}

void SetColour(CBrushInfo& brush)
{
    brush.m_unified.SetDest(kDestColor);
}

void SetLayer(CBrushInfo& brush)
{
    brush.m_unified.SetDest(kDestLayer);
    brush.m_unified.m_blocks[0].SetStrokeMix(kMixWc);
}

void AddMaskingBlock(CBrushInfo& brush)
{
    // Block 0 remains as configured by the caller; this block is merged as a mask, so the stroke
    // depends on both.
    TUnifiedTip& block = brush.m_unified.m_blocks[1];
    block.SetEnabled(true);
    block.SetMerge(kMergeMask);
    block.GetTipAt(0).SetKind(kTipPath);
    block.GetTipAt(0).m_mul = 60;
}

TEST(AreaApplyTest, UnifiedBrushesIncrementalEqualsWhole)
{
    typedef void (*TConfigure)(CBrushInfo&);
    // Captureless lambdas convert to plain function pointers, which is what the helper accepts.
    // Each one sets the destination first and then adds the second block.
    const TConfigure twoBlocks[] = {
        [](CBrushInfo& b) { SetMono(b); AddMaskingBlock(b); },
        [](CBrushInfo& b) { SetColour(b); AddMaskingBlock(b); },
        [](CBrushInfo& b) { SetLayer(b); AddMaskingBlock(b); },
    };
    for (bool two : {false, true}) {
        SCOPED_TRACE(two ? "two blocks" : "one block");
        const TConfigure mono = two ? twoBlocks[0] : SetMono;
        const TConfigure colour = two ? twoBlocks[1] : SetColour;
        const TConfigure layer = two ? twoBlocks[2] : SetLayer;
        for (TConfigure configure : {mono, colour}) {
            CheckIncrementalEqualsWhole<CImageTile8>(kBrushUnified, true, nullptr, configure);
            CheckIncrementalEqualsWhole<CImageTile32>(kBrushUnified, true, nullptr, configure);
            CheckIncrementalEqualsWhole<CImageTile64>(kBrushUnified, true, nullptr, configure);
        }
        // The layer destination is run on the two colour formats only, unlike mono and colour,
        // which also run on 8-bit grey.
        CheckIncrementalEqualsWhole<CImageTile32>(kBrushUnified, true, nullptr, layer);
        CheckIncrementalEqualsWhole<CImageTile64>(kBrushUnified, true, nullptr, layer);
    }
}

} // namespace
} // namespace vask
