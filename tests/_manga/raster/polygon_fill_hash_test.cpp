// Pins the exact output of the polygon fills: random polygons over random
// destinations, filled under every rule, sub-row level, end mode, write mode
// and opacity class into every target type, hashed per target and write
// mode. Any change to the fill bodies must leave every hash as it is.
#include "_manga/raster/polygon_raster.h"

#include "_manga/image/tile_memory.h"
#include "_manga/raster/polygon_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace vask {
namespace {

// Random shapes reach up to 20 pixels past the sides and 10 past the top and bottom of this size,
// so clipping is hashed too. Changing either number changes the recorded hashes.
const int32_t kWidth = 300;
const int32_t kHeight = 150;

// A running 64-bit FNV-1a over the bytes it is given. The order of the Add calls counts: the same
// values in another order give another result.
class THash {
public:
    template <class T>
    void Add(const T& value)
    {
        // The bytes go in as they lie in memory, so T must be trivially copyable, and its byte
        // order or padding shows in the hash.
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes)
            m_value = (m_value ^ b) * 1099511628211ull;
    }
    uint64_t Value() const { return m_value; }

private:
    uint64_t m_value = 14695981039346656037ull;
};

// Random values of every pixel type, biased to the alpha classes that take
// different blend branches (0, 255 and between).
struct TRandomPixels {
    // One generator feeds backgrounds, colours, opacities and points in turn. A draw added or
    // dropped anywhere shifts what follows it, and with it the hashes.
    std::mt19937 m_random;

    explicit TRandomPixels(uint32_t seed) : m_random(seed) {}
    uint32_t Next() { return static_cast<uint32_t>(m_random()); }
    uint32_t Alpha8()
    {
        // A quarter of the calls give 0 and a quarter 255; the other half draw again for a value
        // in 0..255, which may still be 0 or 255.
        const uint32_t r = Next() % 4;
        return r == 0 ? 0 : r == 1 ? 255 : Next() % 256;
    }
    void Make(TPixel1& p) { p.m_v = static_cast<uint8_t>(Next() & 1); }
    void Make(TPixel8& p) { p.m_v = static_cast<uint8_t>(Alpha8()); }
    // Times 257 widens 8 bits to 16, so 255 becomes 65535. Taking off a random 1 adds values such
    // as 65534 that are no multiple of 257; 0 less 1 wraps to 65535 in the cast.
    void Make(TPixel16& p) { p.m_v = static_cast<uint16_t>(Alpha8() * 257 - (Next() % 2)); }
    void Make(TPixel32& p) { p.m_v = (Alpha8() << 24) | (Next() & 0xFFFFFF); }
    void Make(TPixel64& p)
    {
        p.m_r = static_cast<uint16_t>(Next());
        p.m_g = static_cast<uint16_t>(Next());
        p.m_b = static_cast<uint16_t>(Next());
        p.m_a = static_cast<uint16_t>(Alpha8() * 257);
    }
};

// Flat images start with whatever memory held; tiled ones start empty.
void Clear(CImage8& image) { image.Fill(TPixel8{0}); }
void Clear(CImage32& image) { image.Fill(TPixel32{0}); }
// The two plain overloads win for the flat images, which leaves this empty form to the tiled
// targets. HashTiles is split the same way.
template <class TImage>
void Clear(TImage&)
{
}

// Random pixels over the left two thirds of the rows, leaving the right
// third (and for tiled images whole tiles) untouched.
template <class TImage>
void PaintBackground(TImage& image, TRandomPixels& random)
{
    // The step of 1 to 3 rows leaves gaps, so fills also meet empty pixels within the painted
    // columns.
    for (int32_t y = 0; y < kHeight; y += 1 + static_cast<int32_t>(random.Next() % 3)) {
        for (int32_t x = 0; x < kWidth * 2 / 3; ++x) {
            typename TImage::TPixel p;
            random.Make(p);
            image.SetPixel(x, y, p);
        }
    }
}

// 3 to 12 points in steps of 0.01, x from -20 to 319.99 and y from -10 to 159.99. Outlines may
// cross themselves, which is where the two winding rules differ.
TPolygonPoints RandomPolygon(TRandomPixels& random)
{
    TPolygonPoints points;
    const int32_t count = 3 + static_cast<int32_t>(random.Next() % 10);
    for (int32_t i = 0; i < count; ++i) {
        const double x = -20.0 + (random.Next() % 34000) / 100.0;
        const double y = -10.0 + (random.Next() % 17000) / 100.0;
        points.push_back({x, y});
    }
    return points;
}

// A round shape with whole-pixel and fractional runs.
TPolygonPoints RoundShape(double cx, double cy, double r)
{
    TPolygonPoints points;
    for (int32_t i = 0; i < 40; ++i) {
        const double a = 2 * M_PI * i / 40;
        points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return points;
}

// Tells which targets take opacity on the scale 0..0xFFFF; the others take 0..255.
template <class TImage>
bool HasFullOpacity16()
{
    return std::is_same<TImage, CImageTile16>::value || std::is_same<TImage, CImageTile64>::value;
}

template <class TImage>
void HashImage(const TImage& image, THash& hash)
{
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            hash.Add(image.GetPixel(x, y));
}

void HashTiles(const CImage8&, THash&) {}
void HashTiles(const CImage32&, THash&) {}
// The tile count is hashed as well, so a fill that creates a tile without changing a pixel value
// still changes the result.
template <class TImage>
void HashTiles(const TImage& image, THash& hash)
{
    hash.Add(GetPresentTileCount(image));
}

// The numeric value is added to the random seeds, so reordering these names changes the input of
// each mode and its hashes.
enum TMode { MODE_BLEND, MODE_MAX, MODE_LERP, MODE_SHAPED };

// Every fill of one target type under one write mode, hashed.
template <class TImage>
uint64_t HashFills(TMode mode)
{
    THash hash;
    TRandomPixels random(1234 + static_cast<uint32_t>(mode));
    CImageTile8 mask(kWidth, kHeight);
    // A pattern of changing mask values: at (40, 10) it is 280 + 30 = 310, and 310 & 255 = 54.
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            mask.SetPixel(x, y, TPixel8{static_cast<uint8_t>((x * 7 + y * 3) & 255)});
    const uint32_t fullOpacity = HasFullOpacity16<TImage>() ? 0xFFFF : 0xFF;
    for (int32_t round = 0; round < 24; ++round) {
        TImage image(kWidth, kHeight);
        Clear(image);
        PaintBackground(image, random);
        TRasterParam param(true);
        // Bits of the round pick the options: bit 0 fractional ends, bit 1 the non-zero rule, bit
        // 2 the threshold in shaped mode. The level comes from the same two low bits, so level 2,
        // for instance, goes with fractional ends and even-odd.
        param.m_aaEnds = (round & 1) != 0;
        param.SetAALevel(1 + round % 4);
        if ((round & 2) != 0)
            param.SetNonZeroWinding();
        param.m_maxMode = mode == MODE_MAX;
        param.m_lerpAlpha = mode == MODE_LERP;
        if (mode == MODE_SHAPED) {
            param.m_mask = &mask;
            // The mask slides one pixel further each round, so its offset is part of what is
            // hashed.
            param.m_maskX = round;
            param.m_threshold = (round & 4) != 0;
        }
        // Every third round is fully opaque and makes no draw here; the + 1 lets the random case
        // reach full opacity too.
        const uint32_t opacity = round % 3 == 0 ? fullOpacity : random.Next() % (fullOpacity + 1);
        // The three shapes go over one another in one image, so later ones blend onto earlier
        // results. The round one stays inside the target: at round 23 its radius is 63 around y =
        // 75, rows 12 to 138.
        for (int32_t shape = 0; shape < 3; ++shape) {
            typename TImage::TPixel colour;
            random.Make(colour);
            if (shape == 0)
                FillPolygon(param, image, TPolygonList(1, RoundShape(150 + round, 75, 40 + round)), colour, opacity);
            else
                FillPolygon(param, image, TPolygonList(1, RandomPolygon(random)), colour, opacity);
        }
        HashImage(image, hash);
        HashTiles(image, hash);
    }
    return hash.Value();
}

// One row of expected hashes per target. Each number covers all 24 rounds, so a mismatch names the
// target and the mode but not the round.
struct THashCase {
    const char* target;
    uint64_t (*hashFills)(TMode);
    uint64_t blend, max, lerp, shaped;
};

const THashCase kHashCases[] = {
    {"CImageTile1", HashFills<CImageTile1>, 3500790153185203176ull, 6871403910203868142ull, 10909689218481102164ull, 1471001000274481439ull},
    {"CImageTile8", HashFills<CImageTile8>, 10958951070097307308ull, 11768710013885853549ull, 5982250143713243388ull, 1740258189562863017ull},
    {"CImageTile16", HashFills<CImageTile16>, 16231681985540290699ull, 359837797735986481ull, 17097606170080010259ull, 8072251091825358259ull},
    {"CImageTile32", HashFills<CImageTile32>, 6006528804104128631ull, 8162620251715593176ull, 15449817665902577841ull, 6944714824619662119ull},
    {"CImageTile64", HashFills<CImageTile64>, 4031829659896448437ull, 17725869399575093251ull, 11772416970882445416ull, 5246392512289056140ull},
    {"CImage8", HashFills<CImage8>, 3634200066456772159ull, 12527975645176143146ull, 3966529314550136552ull, 15430665932283444548ull},
    {"CImage32", HashFills<CImage32>, 9188136868852574526ull, 5338909909347421552ull, 6465205925629097288ull, 3557707446643630600ull},
};

TEST(PolygonFillHash, EveryTargetAndWriteModeKeepsItsPixels)
{
    for (const THashCase& c : kHashCases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(c.hashFills(MODE_BLEND), c.blend);
        EXPECT_EQ(c.hashFills(MODE_MAX), c.max);
        EXPECT_EQ(c.hashFills(MODE_LERP), c.lerp);
        EXPECT_EQ(c.hashFills(MODE_SHAPED), c.shaped);
    }
}

// Small polygons crowding many crossings into few pixels, slivers, ends
// beyond the row and non-finite points: the shapes whose sub-row spans
// share and revisit pixels.
TPolygonPoints DenseShape(TRandomPixels& random, int32_t index)
{
    // Shapes 0 and 1 are fixed and draw no random numbers: ends far beyond the row, then an
    // infinite coordinate.
    if (index == 0)
        return {{-1e300, 20.5}, {1e300, 21.3}, {150.25, 60.7}};
    if (index == 1)
        return {{std::numeric_limits<double>::infinity(), 10.2}, {40.3, 50.9}, {12.7, 30.1}};
    TPolygonPoints points;
    // 3 to 32 points around a whole-pixel centre, at most 8.49 pixels away sideways and three
    // times that up or down, so many edges cross the same few pixels.
    const double cx = random.Next() % kWidth;
    const double cy = random.Next() % kHeight;
    const double spread = 0.5 + (random.Next() % 800) / 100.0;
    const int32_t count = 3 + static_cast<int32_t>(random.Next() % 30);
    for (int32_t i = 0; i < count; ++i) {
        const double dx = ((random.Next() % 2001) / 1000.0 - 1.0) * spread;
        const double dy = ((random.Next() % 2001) / 1000.0 - 1.0) * spread * 3;
        points.push_back({cx + dx, cy + dy});
    }
    return points;
}

// Dense fills of one target type under one write mode, hashed.
template <class TImage>
uint64_t HashDenseFills(TMode mode)
{
    THash hash;
    TRandomPixels random(99 + static_cast<uint32_t>(mode));
    CImageTile8 mask(kWidth, kHeight);
    mask.Fill(TPixel8{200});
    const uint32_t fullOpacity = HasFullOpacity16<TImage>() ? 0xFFFF : 0xFF;
    for (int32_t round = 0; round < 16; ++round) {
        TImage image(kWidth, kHeight);
        Clear(image);
        PaintBackground(image, random);
        TRasterParam param(true);
        param.m_aaEnds = (round & 1) != 0;
        param.SetAALevel(1 + round % 4);
        // Without sub-rows a plain blend takes the span path.
        param.m_aaRows = (round & 8) == 0;
        if ((round & 2) != 0)
            param.SetNonZeroWinding();
        param.m_maxMode = mode == MODE_MAX;
        param.m_lerpAlpha = mode == MODE_LERP;
        if (mode == MODE_SHAPED)
            param.m_mask = &mask;
        const uint32_t opacity = round % 3 == 0 ? fullOpacity : random.Next() % (fullOpacity + 1);
        // Forty shapes go in as one list, so their crossings are sorted and wound together. The
        // result of the fill is not checked, only the pixels it leaves.
        TPolygonList shapes;
        for (int32_t shape = 0; shape < 40; ++shape)
            shapes.push_back(DenseShape(random, shape));
        typename TImage::TPixel colour;
        random.Make(colour);
        FillPolygon(param, image, shapes, colour, opacity);
        // Starts at 2 to pass over the two fixed shapes; these ten are filled one by one over the
        // joint result.
        for (int32_t shape = 2; shape < 12; ++shape)
            FillPolygon(param, image, TPolygonList(1, DenseShape(random, shape)), colour, opacity);
        HashImage(image, hash);
        HashTiles(image, hash);
    }
    return hash.Value();
}

// The fills' default forms (crossings sorted from the previous line's order,
// coverage rows as changes at span ends) against their reference forms.
template <class TImage>
void ExpectSamePixelsThroughBothPaths()
{
    for (TMode mode : {MODE_BLEND, MODE_MAX, MODE_LERP, MODE_SHAPED}) {
        // The switch outlives the call, so it must go back to false before the default runs, and
        // also for the tests that follow. Each hash function seeds its own generator, so both
        // forms get the same input.
        SetPolygonFillReference(true);
        const uint64_t viaBuffer[] = {HashDenseFills<TImage>(mode), HashFills<TImage>(mode)};
        SetPolygonFillReference(false);
        EXPECT_EQ(HashDenseFills<TImage>(mode), viaBuffer[0]) << "mode " << mode;
        EXPECT_EQ(HashFills<TImage>(mode), viaBuffer[1]) << "mode " << mode;
    }
}

TEST(PolygonFillHash, DefaultFormsGiveTheReferencePixels)
{
    ExpectSamePixelsThroughBothPaths<CImageTile1>();
    ExpectSamePixelsThroughBothPaths<CImageTile8>();
    ExpectSamePixelsThroughBothPaths<CImageTile16>();
    ExpectSamePixelsThroughBothPaths<CImageTile32>();
    ExpectSamePixelsThroughBothPaths<CImageTile64>();
    ExpectSamePixelsThroughBothPaths<CImage8>();
    ExpectSamePixelsThroughBothPaths<CImage32>();
}

} // namespace
} // namespace vask
