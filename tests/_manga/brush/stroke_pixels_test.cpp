// Pins the exact pixels of whole strokes of the pen, the air brush, the
// bitmap tip, watercolour and the unified brushes (one coverage tip, and the
// colour-mixing preset over a painted layer): one wavy stroke with varying pressure, drawn event by event at
// several diameters onto 8, 16, 32 and 64-bit layers, hashed per case. Any
// change to the dab renderers or their coverage must leave every hash as it
// is.
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_images.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/brush/stroke_color.h"
#include "_manga/brush/unified_presets.h"
#include "_manga/ruler/symmetry_ruler.h"
#include "tests/support/byte_hash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace vask {
namespace stroke_pixels {

// Side in pixels of the square layers, working copies and selections; the stroke paths below are
// laid out to keep their sample points inside it.
const int32_t kSide = 400;

// Chains the raw bytes of the pixels row by row, so both values and positions count. It reads
// through GetPixel and not from the tiles: an absent tile and a present one with the same pixels
// give the same hash. A change of the pixel type's size or member order changes the hashes even if
// the picture looks the same.
template <class TTile>
uint64_t HashPixels(const TTile& image)
{
    uint64_t hash = kByteHashStart;
    for (int32_t y = 0; y < image.m_height; ++y) {
        for (int32_t x = 0; x < image.m_width; ++x) {
            const typename TTile::TPixel p = image.GetPixel(x, y);
            hash = AddToHash(hash, &p, sizeof p);
        }
    }
    return hash;
}

// The layer, its working copy and the selection (may be null) as the engine's target.
template <class TTile>
void Bind(CBrushEngine& e, TTile& l, TTile& c, CStrokeBuffer& b, CBrushInfo& br, CImageTile8* mask = nullptr)
{
    // The branches must be if constexpr: each setter takes its own image type, and a plain if
    // would have to compile all four calls for every TTile. The last branch takes whatever is
    // left, so a new tile type needs its own branch before it.
    if constexpr (std::is_same<TTile, CImageTile8>::value)
        e.SetTarget8(nullptr, &l, &c, mask, &b, &br);
    else if constexpr (std::is_same<TTile, CImageTile16>::value)
        e.SetTarget16(nullptr, &l, &c, mask, &b, &br);
    else if constexpr (std::is_same<TTile, CImageTile32>::value)
        e.SetTarget32(nullptr, &l, &c, mask, &b, &br);
    else
        e.SetTarget64(nullptr, &l, &c, mask, &b, &br);
}

// The unified brushes of the cases.
enum TUnifiedCase { UNIFIED_NONE, UNIFIED_MONO, UNIFIED_MIX };

// The paint the colour-mixing brush mixes with: bands of two colours.
TPixel8 GetPaper(TPixel8, bool band) { return TPixel8{static_cast<uint8_t>(band ? 200 : 40)}; }
// The unnamed first argument only picks the overload by pixel type; its value is not read.
// Templates pass a default-made pixel of their own type.
TPixel16 GetPaper(TPixel16, bool band) { return TPixel16{static_cast<uint16_t>(band ? 51000 : 9000)}; }
// One band is opaque and the other has alpha 0xC0, so mixing meets partly transparent paint too.
TPixel32 GetPaper(TPixel32, bool band) { return TPixel32{band ? 0xFFF0E8D8u : 0xC0208040u}; }
TPixel64 GetPaper(TPixel64, bool band)
{
    // The 32-bit colours with each byte doubled, in the order blue, green, red, alpha: 0xFFF0E8D8
    // becomes 0xD8D8, 0xE8E8, 0xF0F0, 0xFFFF.
    return band ? TPixel64{0xD8D8, 0xE8E8, 0xF0F0, 0xFFFF} : TPixel64{0x4040, 0x8080, 0x2020, 0xC0C0};
}

// Integer division makes a checkerboard of cells 23 wide and 17 high: (0, 0) gives 0 and the first
// colour, (23, 0) gives 1 and the second, (23, 17) gives 2 and the first again. Neither side
// divides 128, so cell edges fall at different places from tile to tile.
template <class TTile>
void PaintPaper(TTile& image)
{
    for (int32_t y = 0; y < image.m_height; ++y)
        for (int32_t x = 0; x < image.m_width; ++x)
            image.SetPixel(x, y, GetPaper(typename TTile::TPixel(), (x / 23 + y / 17) % 2 == 0));
}

// A 64 x 64 tip: a soft disc with rings.
CImage32 MakeRingTip()
{
    const int32_t side = 64;
    CImage32 tip(side, side);
    for (int32_t y = 0; y < side; ++y) {
        for (int32_t x = 0; x < side; ++x) {
            // Distance of the pixel's centre from the middle of the tip, as a share of the radius
            // of 32. The added 0.5 keeps the tip symmetric: columns 0 and 63 lie at -31.5 and
            // 31.5.
            const double d = std::hypot(x - side / 2 + 0.5, y - side / 2 + 0.5) / (side / 2);
            // The cosine makes the rings and the factor 1 - d fades them towards the rim. The
            // second factor stays between 0.2 and 1, so ink never leaves 0 to 1 and the grey below
            // cannot wrap around. From d = 1 on, as in the corners, there is no ink.
            const double ink = d >= 1.0 ? 0.0 : (1.0 - d) * (0.6 + 0.4 * std::cos(d * 20.0));
            // Dark means ink: the four middle pixels have d of about 0.022 and ink of about 0.94,
            // which gives 255 - 239 = 16, while a pixel without ink is 255.
            const uint32_t grey = 255 - static_cast<uint32_t>(ink * 255.0);
            tip.SetPixel(x, y, TPixel32{0xFF000000u | grey << 16 | grey << 8 | grey});
        }
    }
    return tip;
}

// The layer's hash after the stroke of the brush type at the diameter.
template <class TTile>
uint64_t DrawStroke(int32_t type, double diameter, bool antiAlias, int32_t unified)
{
    // Declared before the brush, which is handed a pointer to one of these tips, so that the tips
    // are destroyed after it.
    TBrushImages images;
    CBrushEngine engine;
    CBrushInfo brush;
    CStrokeBuffer buffer;
    buffer.Resize(kSide, kSide);
    brush.SetType(type);
    // UNIFIED_NONE takes neither branch and leaves the brush as SetType made it. The size is set
    // after the presets, so the diameter of the case has the last word.
    if (unified == UNIFIED_MIX) {
        MakeUnifiedColorMix(brush);
    } else if (unified == UNIFIED_MONO) {
        MakeUnifiedBase(brush);
        brush.m_unified.SetDest(kDestMono);
    }
    brush.SetSize(diameter, true);
    // Built from the finished brush; the colour and the anti-alias flag of the case are then
    // written over what it took from there.
    TStrokeColor color(brush);
    color.m_fore = 0xFF3366CCu;
    color.m_antiAlias = antiAlias ? 1 : 0;
    // The bitmap brush needs an image to stamp. Parameter 1 turns the tip along the stroke, the
    // same switch that DrawBitmapStroke sets from alongStroke.
    if (type == kBrushBitmap) {
        images.m_tips[0].SetSlot(MakeRingTip(), u"tip", 0, 0);
        brush.m_unified.m_blocks[0].SetImageCache(&images.m_tips[0]);
        brush.m_params.m_value[1] = 1;
    }
    TTile layer(kSide, kSide);
    TTile copy(kSide, kSide);
    // The layer and its working copy must start with the same paint. The other brushes start on an
    // empty layer.
    if (unified == UNIFIED_MIX) {
        PaintPaper(layer);
        PaintPaper(copy);
    }
    engine.SetDrawType(type);
    Bind(engine, layer, copy, buffer, brush);
    CPenStroke stroke;
    stroke.SetBrush(&brush);
    CDirtyRegion region(kSide, kSide, 128);
    // Dividing by 59 makes t run from 0 to 1 with both ends included. The path goes from x = 60 to
    // about 340 and swings between y = 90 and 310; the small sine in x varies the sub-pixel
    // positions. Pressure starts at 0.15, rises to about 1 and falls back near 0.15 on the way.
    // Changing any of these numbers changes the hashes.
    for (int32_t i = 0; i < 60; ++i) {
        const double t = i / 59.0;
        const double x = 60.0 + 280.0 * t + 0.37 * std::sin(t * 31.0);
        const double y = 200.0 + 110.0 * std::sin(t * 7.0);
        stroke.AddSample(TPenSample(x, y, 0.15 + 0.85 * std::fabs(std::sin(t * 5.0))));
        region.Clear();
        TRect rect;
        // Called after each new sample with that sample's index, so the stroke grows piece by
        // piece as it does under a moving pen. The rectangle and the region start empty for each
        // event; neither enters the hash.
        engine.DrawStrokeIncremental(stroke, color, i, rect, region);
    }
    return HashPixels(layer);
}

// One row of the table: the settings of a stroke and the expected hash for each layer depth. Rows
// are filled by position, so a field added or moved here must be matched in all of them.
struct TStrokeCase {
    int32_t type;
    double diameter;
    bool antiAlias;
    int32_t unified;
    uint64_t hash8;
    uint64_t hash16;
    uint64_t hash32;
    uint64_t hash64;
};

TEST(StrokePixelsTest, StrokesOfEveryBrushKeepTheirPixels)
{
    // The 16-bit hash is one and the same in the bitmap and watercolour rows, whatever the
    // diameter: on a 16-bit layer these rows expect identical pixels.
    const TStrokeCase cases[] = {
        {kBrushPen, 3.0, true, UNIFIED_NONE, 0x7c107e18689d2065, 0x5b257cc1f958e6a, 0x5dd66b5ede689daf, 0x57b6653ae7932f97},
        {kBrushPen, 8.0, true, UNIFIED_NONE, 0xec96a23ed5cd06c, 0x764c8c900d434d6, 0x58cd63427f51f050, 0xe91eaf445650e3c6},
        {kBrushPen, 8.0, false, UNIFIED_NONE, 0x8cb8ac4b12a5b9d0, 0x2ae0f9060b846ebe, 0xd0c3a43564c2dade, 0xd60468516aa7b8d6},
        {kBrushPen, 30.0, true, UNIFIED_NONE, 0xd8049844f647d846, 0x92c0f11b67b1023b, 0xe337a42399c04cb4, 0x517fb449b5b0b9fe},
        {kBrushPen, 130.0, true, UNIFIED_NONE, 0x924166793a0d70af, 0x4d416d2f1ecfb4d7, 0x6606354a9a022657, 0x148a5032a0cdfcbe},
        {kBrushAir, 5.0, true, UNIFIED_NONE, 0xfb5dd05f2467b3ec, 0x975abc4623674c45, 0x9068e5c6c4c8c9f1, 0xe67e3bd1296a166},
        {kBrushAir, 8.0, true, UNIFIED_NONE, 0x56550cac6474fb19, 0x7b8f37a0636a6d99, 0x17421e9c2faec12e, 0x3245a0651487e161},
        {kBrushAir, 32.0, true, UNIFIED_NONE, 0xeea2541f8bbe2a7, 0xe08b36279d07bc6, 0x81e39fb3fd46403f, 0xc0b697eafc96bca1},
        {kBrushAir, 128.0, true, UNIFIED_NONE, 0xf12025d19b65985c, 0x283f1be033902769, 0xd0d4d263b068c1c7, 0xe73a7d9213f51c0},
        {kBrushAir, 128.0, false, UNIFIED_NONE, 0x19f310bb89fc3ab6, 0xa7529a43aca39d4, 0x1adebd066d24406b, 0x99a2d1ebc8554c23},
        {kBrushBitmap, 8.0, true, UNIFIED_NONE, 0xb703f84d2525a74, 0x55e601eb0cb6cb25, 0xc6ecc7620b35ffbc, 0x1db2ab5435d389f2},
        {kBrushBitmap, 32.0, true, UNIFIED_NONE, 0x1f777ddbe8b3d62e, 0x55e601eb0cb6cb25, 0xfc7de8bcd9fe5187, 0xd30837cce6f7b00c},
        {kBrushBitmap, 128.0, true, UNIFIED_NONE, 0x41a8cc0288d5dd7c, 0x55e601eb0cb6cb25, 0x456cab87ea722f86, 0x99cc06e203454bfb},
        {kBrushWatercolor, 8.0, true, UNIFIED_NONE, 0xa0c160fd1cb7bb82, 0x55e601eb0cb6cb25, 0x775e2995835f543d, 0x56f85b64a165158d},
        {kBrushWatercolor, 40.0, true, UNIFIED_NONE, 0x8a2f4666cbae2863, 0x55e601eb0cb6cb25, 0x515e96897a2784e4, 0x378c7760b24cd391},
        {kBrushWatercolor, 130.0, true, UNIFIED_NONE, 0x3f2032e9c874d402, 0x55e601eb0cb6cb25, 0xc751a5b7c1e9e56, 0x315c1ae27aeace10},
        {kBrushUnified, 8.0, true, UNIFIED_MONO, 0x5e321b8ea3763fda, 0xafceaadd13b9dd55, 0xa1bd3d20dab8ac17, 0x794fd0118320105d},
        {kBrushUnified, 130.0, true, UNIFIED_MONO, 0xa12435bc9e75241a, 0x8abf252e29f3946d, 0xb6c3f5897627aa5, 0x6d4bb9c5a1226d12},
        {kBrushUnified, 8.0, true, UNIFIED_MIX, 0xf801d6fa578d6ace, 0x5907b97368b5d8f8, 0x8079778cc68c4411, 0x18c6fe6fdd76791a},
        {kBrushUnified, 40.0, true, UNIFIED_MIX, 0x78c18bc5653787b2, 0x8e733e303a47517f, 0x207d67037244c84b, 0x77d9e7f7c43a2e3e},
        {kBrushUnified, 130.0, true, UNIFIED_MIX, 0x4b8c5a0657a8fd0e, 0x59822b498ff90b6c, 0x3053487dc071ed87, 0xb7574a568fe337b4},
    };
    for (const TStrokeCase& c : cases) {
        // A hash says nothing about its cause, so the trace names the settings of the failing row.
        SCOPED_TRACE(testing::Message() << "type " << c.type << " diameter " << c.diameter << " anti-alias "
                                        << c.antiAlias << " unified " << c.unified);
        // Each call builds its own engine, brush, buffer and layer, so no state passes from one
        // depth or row to the next and the order of rows does not matter.
        const uint64_t hashes[4] = {DrawStroke<CImageTile8>(c.type, c.diameter, c.antiAlias, c.unified),
                                    DrawStroke<CImageTile16>(c.type, c.diameter, c.antiAlias, c.unified),
                                    DrawStroke<CImageTile32>(c.type, c.diameter, c.antiAlias, c.unified),
                                    DrawStroke<CImageTile64>(c.type, c.diameter, c.antiAlias, c.unified)};
        EXPECT_EQ(hashes[0], c.hash8);
        EXPECT_EQ(hashes[1], c.hash16);
        EXPECT_EQ(hashes[2], c.hash32);
        EXPECT_EQ(hashes[3], c.hash64);
    }
}

// One small bitmap-tip stroke: the tip drawn from its mip levels as a grey
// mask in the stroke colour (maskMode) or in its own colours, turned along
// the stroke or held at the angle of parameter 2 (50 is upright).
struct TBitmapCase {
    double diameter;
    bool antiAlias;
    bool maskMode;
    bool alongStroke;
    // Written to the brush in both modes. The rows with 50, 62 and 75 and alongStroke off compare
    // held angles with all else equal.
    int32_t angleParam;
    uint32_t fore;
    // Pressure also sets the opacity.
    bool pressTrans;
    // A selection of the left half of the layer.
    bool selection;
    // A mirrored copy of every dab.
    bool mirror;
    uint64_t hash32;
    uint64_t hash64;
};

// The layer's hash after a looping stroke of the case: every direction, so
// every angle of a tip turned along it.
template <class TTile>
uint64_t DrawBitmapStroke(const TBitmapCase& c)
{
    TBrushImages images;
    CBrushEngine engine;
    CBrushInfo brush;
    CStrokeBuffer buffer;
    buffer.Resize(kSide, kSide);
    brush.SetType(kBrushBitmap);
    brush.SetBasics(c.diameter, true, c.pressTrans, 0.0);
    brush.SetSize(c.diameter, true);
    images.m_tips[0].SetSlot(MakeRingTip(), u"tip", 0, 0);
    brush.m_unified.m_blocks[0].SetImageCache(&images.m_tips[0]);
    // Parameters by index: 1 turns the tip along the stroke, 2 is the held angle, 4 chooses the
    // grey mask over the tip's own colours.
    brush.m_params.m_value[1] = c.alongStroke ? 1 : 0;
    brush.m_params.m_value[2] = c.angleParam;
    brush.m_params.m_value[4] = c.maskMode ? 1 : 0;
    TStrokeColor color(brush);
    color.m_fore = c.fore;
    color.m_antiAlias = c.antiAlias ? 1 : 0;
    TTile layer(kSide, kSide);
    TTile copy(kSide, kSide);
    // Built for each case but bound only when the case asks for it; otherwise the engine gets a
    // null selection. Columns 0 to 199 are fully selected and the rest stay zero.
    CImageTile8 selection(kSide, kSide);
    selection.FillRect(0, 0, kSide / 2, kSide, TPixel8{255});
    engine.SetDrawType(kBrushBitmap);
    Bind(engine, layer, copy, buffer, brush, c.selection ? &selection : nullptr);
    CSymmetryRuler symmetry;
    symmetry.SetMode(c.mirror ? kSymmetryMirror : kSymmetryOff);
    engine.SetSymmetry(symmetry);
    engine.SetCanvasInfo(kSide, kSide, 350, 0.0, 1.0);
    CPenStroke stroke;
    stroke.SetBrush(&brush);
    CDirtyRegion region(kSide, kSide, 128);
    // A spiral of 11 radians, about 1.75 turns, so the direction passes through the full circle.
    // The radius grows from 40 to 130 while the centre drifts right by 0.31 a sample, which keeps
    // the dabs at varying sub-pixel positions. Pressure moves between 0.1 and 1.
    for (int32_t i = 0; i < 90; ++i) {
        const double t = i / 89.0;
        const double x = 200.0 + (40.0 + 90.0 * t) * std::cos(t * 11.0) + 0.31 * i;
        const double y = 200.0 + (40.0 + 90.0 * t) * std::sin(t * 11.0);
        stroke.AddSample(TPenSample(x, y, 0.1 + 0.9 * std::fabs(std::sin(t * 9.0))));
        region.Clear();
        TRect rect;
        engine.DrawStrokeIncremental(stroke, color, i, rect, region);
    }
    return HashPixels(layer);
}

TEST(StrokePixelsTest, SmallBitmapTipsKeepTheirPixels)
{
    const uint32_t blue = 0xFF3366CCu;
    // The top byte is alpha: 0x80 is 128 of 255, about half opaque.
    const uint32_t halfOrange = 0x80FF8000u;
    // The rows of diameter 8 mostly change one setting of the plain anti-aliased blue mask row, so
    // the rows that fail together point to the feature that changed. Only 32 and 64-bit layers are
    // hashed here.
    const TBitmapCase cases[] = {
        {2.0, true, true, true, 50, blue, false, false, false, 0xaba18b170be5342a, 0x2111bea437543dd},
        {3.0, true, true, true, 50, blue, false, false, false, 0x5635d6e4fb99afa, 0x2ade17028526b08a},
        {5.0, true, true, true, 50, blue, false, false, false, 0xb1598988294e8b2b, 0x655535643815fe6e},
        {8.0, true, true, true, 50, blue, false, false, false, 0x255c0e6d01b008b0, 0x5fc4a85d9aeaf796},
        {8.0, false, true, true, 50, blue, false, false, false, 0x8a8f880276be4816, 0xacc2818409250961},
        {8.0, true, false, true, 50, blue, false, false, false, 0xa1d061d00deb347, 0xae36e0b379861ff8},
        {8.0, true, true, false, 50, blue, false, false, false, 0xcfb5a21fe03e3fa7, 0x509cbbb3861a9351},
        {8.0, true, true, false, 62, blue, false, false, false, 0xfeff7e56996bdfc9, 0xd4b13eb924f98836},
        {8.0, true, true, false, 75, blue, false, false, false, 0x561c62e49c49a87, 0xe74d76c12d1d397a},
        {8.0, true, true, true, 50, halfOrange, false, false, false, 0xe48da5da5083c020, 0x4b700eb1f0a7f306},
        {8.0, true, true, true, 50, blue, true, false, false, 0x665601315669d703, 0xe24335e5945d6f80},
        {8.0, true, true, true, 50, blue, false, true, false, 0x14fd2595058af371, 0xd51b49327592fd41},
        {8.0, true, true, true, 50, blue, false, false, true, 0x982f73eda523db4, 0xd5ab1b39fecf5186},
        {12.0, true, true, true, 50, blue, true, false, false, 0xe77a4157286ac4e2, 0x561d6edfccfc0542},
        {16.0, true, true, true, 37, halfOrange, false, false, false, 0xbd10417469fa0340, 0x10d02d1dfee3c557},
        {16.0, false, false, true, 50, blue, false, false, false, 0xa08a3ce3bd1acc86, 0x6584b40c2114f1b7},
        {24.0, true, true, true, 50, blue, false, false, true, 0x3f43e567bd53c2d9, 0x6e5fbe4fe2d3294d},
        {32.0, true, true, true, 50, blue, true, false, false, 0x34801f127215abf7, 0x3c021e7d9c1f9497},
    };
    for (const TBitmapCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "diameter " << c.diameter << " anti-alias " << c.antiAlias << " mask "
                                        << c.maskMode << " along " << c.alongStroke << " angle " << c.angleParam
                                        << " fore " << std::hex << c.fore << std::dec << " pressure opacity "
                                        << c.pressTrans << " selection " << c.selection << " mirror " << c.mirror);
        EXPECT_EQ(DrawBitmapStroke<CImageTile32>(c), c.hash32);
        EXPECT_EQ(DrawBitmapStroke<CImageTile64>(c), c.hash64);
    }
}

// The colour-mixing brush over a layer of absent tiles of one paint beside
// tiles of painted bands, the layer at two offsets in the document; the
// layer's hash after the stroke.
template <class TTile>
uint64_t DrawMixOverUniformCells(double diameter, int32_t origin)
{
    CBrushEngine engine;
    CBrushInfo brush;
    CStrokeBuffer buffer;
    // The buffer covers the document, which must hold the layer even when it is moved by origin:
    // 528 x 528 for an origin of 128.
    buffer.Resize(kSide + origin, kSide + origin);
    MakeUnifiedColorMix(brush);
    brush.SetSize(diameter, true);
    TStrokeColor color(brush);
    color.m_fore = 0xFF3366CCu;
    color.m_antiAlias = 1;
    TTile layer(kSide, kSide);
    TTile copy(kSide, kSide);
    for (TTile* image : {&layer, &copy}) {
        // Filling gives the whole image one paint without painting pixel by pixel. The loop below
        // then paints columns 128 to 255, so uniform areas remain on both sides of the bands. Both
        // images get the same treatment, as the working copy must match the layer.
        image->Fill(GetPaper(typename TTile::TPixel(), true));
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 128; x < 256; ++x)
                image->SetPixel(x, y, GetPaper(typename TTile::TPixel(), (x / 23 + y / 17) % 2 == 0));
    }
    engine.SetDrawType(kBrushUnified);
    Bind(engine, layer, copy, buffer, brush);
    engine.SetAreaOrigin(origin, origin);
    CPenStroke stroke;
    stroke.SetBrush(&brush);
    CDirtyRegion region(kSide + origin, kSide + origin, 128);
    // The path runs from x = 40 to 360 and so crosses uniform paint, the painted bands and uniform
    // paint again. Pressure grows steadily from 0.3 to 1. The samples do not include origin.
    for (int32_t i = 0; i < 60; ++i) {
        const double t = i / 59.0;
        stroke.AddSample(TPenSample(40.0 + 320.0 * t, 200.0 + 150.0 * std::sin(t * 5.0), 0.3 + 0.7 * t));
        region.Clear();
        TRect rect;
        engine.DrawStrokeIncremental(stroke, color, i, rect, region);
    }
    return HashPixels(layer);
}

TEST(StrokePixelsTest, MixingOverUniformCellsKeepsItsPixels)
{
    struct TUniformCase {
        double diameter;
        int32_t origin;
        uint64_t hash8;
        uint64_t hash32;
        uint64_t hash64;
    };
    // The last row repeats the hashes of the second: moving the layer by one whole tile in the
    // document must not change a pixel of the result. If only that row fails, look at how the
    // origin is applied.
    const TUniformCase cases[] = {
        {8.0, 0, 0xc287b4ebe50c8c91, 0xdd4f9b9d6ce1c99f, 0xfa7397b721ae7484},
        {40.0, 0, 0x92fe14dc682f9d9f, 0xb12dc3c1be704f72, 0xbab458121dc2f2f},
        {130.0, 0, 0x8adf8fbf82126348, 0x42fbdf568a56f551, 0xc13463d7e35046bd},
        {40.0, 128, 0x92fe14dc682f9d9f, 0xb12dc3c1be704f72, 0xbab458121dc2f2f},
    };
    for (const TUniformCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "diameter " << c.diameter << " origin " << c.origin);
        EXPECT_EQ(DrawMixOverUniformCells<CImageTile8>(c.diameter, c.origin), c.hash8);
        EXPECT_EQ(DrawMixOverUniformCells<CImageTile32>(c.diameter, c.origin), c.hash32);
        EXPECT_EQ(DrawMixOverUniformCells<CImageTile64>(c.diameter, c.origin), c.hash64);
    }
}

} // namespace stroke_pixels
} // namespace vask
