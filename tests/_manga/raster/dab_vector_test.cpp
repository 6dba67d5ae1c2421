// The vector rows of the tiled dabs give exactly the pixel-by-pixel writes:
// the rows alone over edge values, and whole dabs of every style drawn on
// each instruction set against the scalar path.
#include "_manga/raster/dab_tile.h"
#include "_manga/raster/dab_vector.h"
#include "_manga/pixel/blend.h"
#include "_manga/pixel/blend_vector.h"

#include "tests/_manga/raster/dab_fixture.h"
#include "_manga/core/maths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace vask {
namespace {

// The ends of the byte range and both sides of 127/128, where a byte read as signed changes sign.
// The entries are single bytes, so sizeof gives their number.
const uint8_t kEdgeBytes[] = {0, 1, 2, 127, 128, 129, 254, 255};

// Half of the results come from the edge table and half from the full range. Either way two
// numbers are drawn from the generator, so a fixed seed gives the same sequence on each run.
uint8_t PickByte(std::mt19937& rng)
{
    return rng() % 2 ? kEdgeBytes[rng() % sizeof(kEdgeBytes)] : static_cast<uint8_t>(rng());
}

// A row under test and the formula it is held to. The row is null when the processor cannot run
// it.
struct TGreyRowCase {
    const char* name;
    TDabGreyRow8 row;
    // True when the row keeps the larger of destination and alpha, which ignores the value; false
    // when it mixes the value in by alpha.
    bool maximum;
};

TEST(DabVector, GreyRowsMatchThePixelWrite)
{
    const TGreyRowCase cases[] = {
        {"lerp sse2", GetDabLerpRow8Sse2(), false},
        {"lerp avx2", GetDabLerpRow8Avx2(), false},
        {"maximum sse2", GetDabMaxRow8Sse2(), true},
        {"maximum avx2", GetDabMaxRow8Avx2(), true},
    };
    std::mt19937 rng(5);
    for (const TGreyRowCase& c : cases) {
        if (c.row == nullptr)
            continue; // the processor lacks this instruction set
        // Counts from 0 to 100 cover an empty row, rows shorter than one group, and up to three
        // groups of 32 bytes with 4 left over.
        for (int32_t count = 0; count <= 100; ++count) {
            const uint32_t value = PickByte(rng);
            std::vector<uint8_t> dst(count), alphas(count);
            for (int32_t i = 0; i < count; ++i) {
                dst[i] = PickByte(rng);
                alphas[i] = PickByte(rng);
            }
            // The row writes in place, so dst keeps the old pixels from which the expected ones
            // are worked out.
            std::vector<uint8_t> painted = dst;
            // The row handles whole groups only and returns how many pixels it wrote; the
            // remaining pixels are the caller's to finish.
            const int32_t done = c.row(painted.data(), alphas.data(), count, value);
            ASSERT_LE(done, count);
            // A group is at most 32 pixels wide, so no more than 31 may be left: for a count of
            // 100 at least 69 must be done. The bound also stops a row from passing by doing
            // nothing on long input.
            ASSERT_GE(done, count - 31) << c.name;
            for (int32_t i = 0; i < done; ++i) {
                const uint32_t a = alphas[i];
                // For value 255, alpha 128 and destination 0 the mix is 255 * 128 / 255 = 128. The
                // sum stays within 255 * 255 = 65025, since the two weights add up to 255.
                const uint32_t expected = c.maximum ? std::max<uint32_t>(dst[i], a)
                                                    : Div255(value * a + dst[i] * (255 - a));
                ASSERT_EQ(painted[i], expected) << c.name << " d " << int(dst[i]) << " a " << a << " v " << value;
            }
            for (int32_t i = done; i < count; ++i)
                ASSERT_EQ(painted[i], dst[i]) << c.name << ": pixels past the groups stay";
        }
    }
}

// The word counterpart of kEdgeBytes, with 255 and 65280 filling just the low or the high byte.
// RowsOverTheColourItselfMatchTheKernel relies on there being nine entries: it indexes them by
// round < 9 and by i / 2 for i < 18.
const uint16_t kEdgeWords[] = {0, 1, 2, 255, 32767, 32768, 65280, 65534, 65535};

uint16_t PickWord(std::mt19937& rng)
{
    // The entries are two bytes wide, so the size has to be divided by that of one entry: 18 / 2 =
    // 9.
    return rng() % 2 ? kEdgeWords[rng() % (sizeof(kEdgeWords) / sizeof(kEdgeWords[0]))] : static_cast<uint16_t>(rng());
}

// Packs a pixel with the given alpha in the top 16 bits and three picked channels below it. The
// words are widened before the shift, as shifting a promoted int by 32 would be undefined.
uint64_t PickPixel64(std::mt19937& rng, uint64_t alpha)
{
    return alpha << 48 | uint64_t(PickWord(rng)) << 32 | uint64_t(PickWord(rng)) << 16 | PickWord(rng);
}

// Groups of destinations all opaque, all transparent or mixed, under alphas
// that skip, clear, fill or mix, against BlendDabOver64 pixel by pixel.
TEST(DabVector, SixtyFourBitAlphaRowsMatchTheKernel)
{
    const std::pair<const char*, TVectorDabAlphaRow64> rows[] = {{"sse2", GetVectorDabAlphaRow64Sse2()},
                                                                 {"avx2", GetVectorDabAlphaRow64Avx2()}};
    std::mt19937 rng(11);
    for (const auto& [name, row] : rows) {
        if (row == nullptr)
            continue; // the processor lacks this instruction set
        for (int round = 0; round < 400; ++round) {
            // Every third round uses an opaque colour; the others pick the alpha, so clear and
            // nearly opaque colours turn up too.
            const uint64_t colour = PickPixel64(rng, round % 3 == 0 ? 65535 : PickWord(rng));
            // Lengths run from 1 to 37, so rows shorter than a group and each size of remainder
            // occur many times in 400 rounds.
            const int32_t count = 1 + round % 37;
            std::vector<TPixel64> dst(count);
            std::vector<double> alphas(count);
            for (int32_t i = 0; i < count; ++i) {
                // Runs of four pixels share one kind of destination alpha, so a whole vector group
                // can be of one kind. In round 1 pixels 0 to 3 are transparent, 4 to 11 are picked
                // freely and 12 to 15 are opaque; the round shifts the pattern along.
                const int group = (round + i / 4) % 4;
                const uint64_t da = group == 0 ? 65535 : group == 1 ? 0 : PickWord(rng);
                const uint64_t bits = PickPixel64(rng, da);
                std::memcpy(static_cast<void*>(&dst[i]), &bits, sizeof bits);
                // About one pixel in five carries the skip marker, which puts skipped and painted
                // pixels into the same group.
                alphas[i] = rng() % 5 == 0 ? kDabSkip64 : PickWord(rng);
            }
            std::vector<TPixel64> painted = dst;
            const int32_t done = row(painted.data(), alphas.data(), count, colour);
            ASSERT_LE(done, count);
            // Four 8-byte pixels fill the widest group of 32 bytes, so at most three may remain.
            ASSERT_GE(done, count - 3) << name;
            for (int32_t i = 0; i < count; ++i) {
                uint64_t expected;
                std::memcpy(&expected, &dst[i], sizeof expected);
                // Skipped pixels and those past the returned count must keep their old bits. The
                // marker has to be ruled out before the cast, since it stands for no alpha.
                if (i < done && alphas[i] != kDabSkip64)
                    BlendDabOver64(expected, colour, static_cast<uint32_t>(alphas[i]));
                uint64_t actual;
                std::memcpy(&actual, &painted[i], sizeof actual);
                ASSERT_EQ(actual, expected) << name << " pixel " << i << " alpha " << alphas[i];
            }
        }
    }
}

// Over pixels that already hold the colour's channels the rows take a
// shortcut for the alpha alone; every destination alpha under every dab
// alpha, each row of both instruction sets and the public rows with their
// tails, against the kernel pixel by pixel. The rows of an alpha per pixel
// skip every third pixel, which holds another colour and must stay.
TEST(DabVector, RowsOverTheColourItselfMatchTheKernel)
{
    // Index 0 is SSE2 and 1 is AVX2. The loops below run one further, to 2, for the public rows,
    // so that index must be handled before these arrays are read.
    const TVectorDabRow32 rows32[] = {GetVectorDabRow32Sse2(), GetVectorDabRow32Avx2()};
    const TVectorDabAlphaRow32 alphaRows32[] = {GetVectorDabAlphaRow32Sse2(), GetVectorDabAlphaRow32Avx2()};
    for (uint32_t colourAlpha : {255u, 254u, 128u, 1u, 0u}) {
        const uint32_t colour = colourAlpha << 24 | 0x3366CCu;
        // All 256 alphas plus three pixels. Groups of four or eight end exactly at 256, so the
        // vector rows leave three behind while the public rows have a tail to finish.
        std::vector<uint32_t> dst(259);
        for (size_t i = 0; i < dst.size(); ++i)
            dst[i] = uint32_t(i % 256) << 24 | 0x3366CCu;
        std::vector<uint32_t> dstSkipped = dst;
        // Flips the lowest bit of the three channels and leaves the alpha: 0x3366CC becomes
        // 0x3267CD. With a step of three, each group of four holds such a pixel, which must not
        // spoil the shortcut for its neighbours.
        for (size_t i = 2; i < dst.size(); i += 3)
            dstSkipped[i] ^= 0x00010101u;
        for (uint32_t alpha = 0; alpha <= 255; ++alpha) {
            std::vector<uint32_t> expected = dst;
            for (uint32_t& pixel : expected)
                BlendDabOver32(pixel, colour, alpha);
            std::vector<uint32_t> alphas(dst.size(), alpha);
            std::vector<uint32_t> expectedSkipped = expected;
            for (size_t i = 2; i < dst.size(); i += 3) {
                // The skipped pixel is expected to stay as it was, with its differing channels,
                // not as the kernel would blend it.
                alphas[i] = kDabSkip;
                expectedSkipped[i] = dstSkipped[i];
            }
            for (int isa = 0; isa < 3; ++isa) {
                for (bool perPixel : {false, true}) {
                    std::vector<uint32_t> out = perPixel ? dstSkipped : dst;
                    const std::vector<uint32_t>& want = perPixel ? expectedSkipped : expected;
                    // The public rows return nothing and must finish the whole length, so the full
                    // size stands unless a vector row replaces it with its own count.
                    int32_t done = int32_t(out.size());
                    if (isa == 2 && perPixel)
                        BlendDabOverAlphaRow32(out.data(), alphas.data(), done, colour);
                    else if (isa == 2)
                        BlendDabOverRow32(out.data(), done, colour, alpha);
                    else if (perPixel && alphaRows32[isa] != nullptr)
                        done = alphaRows32[isa](out.data(), alphas.data(), done, colour);
                    else if (!perPixel && rows32[isa] != nullptr)
                        done = rows32[isa](out.data(), done, colour, alpha);
                    else
                        continue; // the processor lacks this instruction set
                    // 259 pixels leave at most three over from groups of eight, so the 256
                    // different destination alphas are all painted and compared.
                    ASSERT_GE(done, 256);
                    for (int32_t i = 0; i < done; ++i)
                        ASSERT_EQ(out[i], want[i]) << "path " << isa << " per pixel " << perPixel << " colour "
                                                       << std::hex << colour << " alpha " << alpha << " dst " << dst[i];
                }
            }
        }
    }
    const TVectorDabRow64 rows64[] = {GetVectorDabRow64Sse2(), GetVectorDabRow64Avx2()};
    const TVectorDabAlphaRow64 alphaRows64[] = {GetVectorDabAlphaRow64Sse2(), GetVectorDabAlphaRow64Avx2()};
    std::mt19937 rng(64);
    for (uint32_t colourAlpha : {65535u, 65534u, 32768u, 257u, 1u, 0u}) {
        const uint64_t colour = PickPixel64(rng, colourAlpha);
        // 1024 pixels plus a tail of three, the same remainder as in the 32-bit part.
        std::vector<TPixel64> dst(1027);
        for (size_t i = 0; i < dst.size(); ++i) {
            // The low 48 bits are the colour's own channels. The first 18 pixels take each edge
            // word as alpha twice in a row, and the rest take picked ones.
            const uint64_t bits = (colour & 0x0000FFFFFFFFFFFFull) | uint64_t(i < 18 ? kEdgeWords[i / 2] : PickWord(rng)) << 48;
            std::memcpy(static_cast<void*>(&dst[i]), &bits, sizeof bits);
        }
        std::vector<TPixel64> dstSkipped = dst;
        // One unit of green is enough to make the pixel differ from the colour, so the shortcut
        // must compare channels exactly.
        for (size_t i = 2; i < dst.size(); i += 3)
            dstSkipped[i].m_g ^= 1;
        for (int round = 0; round < 24; ++round) {
            // Rounds 0 to 8 go through the edge words in turn, so each is certain to be used as
            // dab alpha; the other 15 rounds pick freely.
            const uint32_t alpha = round < 9 ? kEdgeWords[round] : PickWord(rng);
            std::vector<double> alphas(dst.size(), alpha);
            for (size_t i = 2; i < dst.size(); i += 3)
                alphas[i] = kDabSkip64;
            for (int isa = 0; isa < 3; ++isa) {
                for (bool perPixel : {false, true}) {
                    std::vector<TPixel64> out = perPixel ? dstSkipped : dst;
                    int32_t done = int32_t(out.size());
                    if (isa == 2 && perPixel) {
                        BlendDabOverAlphaRow64(out.data(), alphas.data(), done, colour);
                    } else if (isa == 2) {
                        BlendDabOverRow64(out.data(), done, colour, alpha);
                    } else if (perPixel && alphaRows64[isa] != nullptr) {
                        done = alphaRows64[isa](out.data(), alphas.data(), done, colour);
                    } else if (!perPixel && rows64[isa] != nullptr) {
                        done = rows64[isa](out.data(), done, colour, alpha);
                    } else {
                        continue; // the processor lacks this instruction set
                    }
                    ASSERT_GE(done, 1024);
                    for (int32_t i = 0; i < done; ++i) {
                        uint64_t expected;
                        std::memcpy(&expected, perPixel ? &dstSkipped[i] : &dst[i], sizeof expected);
                        // Indices 2, 5, 8 and so on carry the skip marker in the per-pixel form,
                        // so their expected value is the untouched start pixel.
                        if (!perPixel || i % 3 != 2)
                            BlendDabOver64(expected, colour, alpha);
                        uint64_t actual;
                        std::memcpy(&actual, &out[i], sizeof actual);
                        ASSERT_EQ(actual, expected) << "path " << isa << " per pixel " << perPixel << " colour "
                                                    << std::hex << colour << " alpha " << alpha << " pixel " << i;
                    }
                }
            }
        }
    }
}

// Forces one path for the life of the object.
class CForcedDabPath {
public:
    explicit CForcedDabPath(TDabVectorPath path) { SetDabVectorPath(path); }
    // Goes back to DAB_VECTOR_BEST and not to the path in force before, so these objects must not
    // be nested.
    ~CForcedDabPath() { SetDabVectorPath(DAB_VECTOR_BEST); }
};

// Side of the square test images and of the mask. The loops below use it in place of an image's
// own size, so each image handed to them must be at least this large.
const int32_t kSize = 200;

// Fills the image from the generator alone, so equal seeds give equal pictures. Pixels of four or
// eight bytes have their alpha in the last quarter: byte 3, or bytes 6 and 7. There columns 0 to
// 15 are transparent, 16 to 31 opaque, 32 to 47 picked, and so on. Smaller pixels have no alpha
// and stay as picked.
template <class TTile>
void FillBackground(TTile& image, std::mt19937& rng)
{
    typedef typename TTile::TPixel TPixel;
    for (int32_t y = 0; y < kSize; ++y) {
        for (int32_t x = 0; x < kSize; ++x) {
            TPixel p;
            uint8_t bytes[sizeof(TPixel)];
            for (uint8_t& b : bytes)
                b = PickByte(rng);
            // Runs of transparent and opaque pixels, as a painted layer has.
            if (sizeof(TPixel) >= 4 && (x / 16) % 3 != 2)
                std::memset(bytes + sizeof(TPixel) - sizeof(TPixel) / 4, (x / 16) % 3 == 0 ? 0 : 0xFF, sizeof(TPixel) / 4);
            std::memcpy(&p, bytes, sizeof p);
            image.SetPixel(x, y, p);
        }
    }
}

// Pixels of the value with their alpha bytes kept, in all but every fifth
// column.
template <class TTile, class TPixel>
void PaintValueUnderOwnAlphas(TTile& image, TPixel value, std::mt19937& rng)
{
    for (int32_t y = 0; y < kSize; ++y) {
        for (int32_t x = 0; x < kSize; ++x) {
            // Leaves about half of every fifth column with its background, so runs of the value
            // are broken at irregular places.
            if (x % 5 == 4 && rng() % 2 == 0)
                continue;
            TPixel p = image.GetPixel(x, y);
            uint8_t bytes[sizeof(TPixel)];
            std::memcpy(bytes, &value, sizeof bytes);
            // For pixels of one or two bytes sizeof(TPixel) / 4 is 0, so nothing is copied back
            // and the value is written whole.
            std::memcpy(bytes + sizeof(TPixel) - sizeof(TPixel) / 4,
                        reinterpret_cast<const uint8_t*>(&p) + sizeof(TPixel) - sizeof(TPixel) / 4, sizeof(TPixel) / 4);
            std::memcpy(&p, bytes, sizeof p);
            image.SetPixel(x, y, p);
        }
    }
}

// Compares raw bytes, so even the colour under a zero alpha has to agree. A failed ASSERT leaves
// just this helper, and the caller goes on with the next path.
template <class TTile>
void ExpectSamePixels(const TTile& a, const TTile& b, const char* what)
{
    for (int32_t y = 0; y < kSize; ++y) {
        for (int32_t x = 0; x < kSize; ++x) {
            const auto pa = a.GetPixel(x, y);
            const auto pb = b.GetPixel(x, y);
            ASSERT_EQ(std::memcmp(&pa, &pb, sizeof pa), 0) << what << " at " << x << "," << y;
        }
    }
}

// A random style: hard or soft, rims anti-aliased or not, and the write
// rules and alpha modifiers of the format.
template <class TPixel>
TDabParam<TPixel> RandomStyle(std::mt19937& rng)
{
    TPixel value;
    uint8_t bytes[sizeof(TPixel)];
    for (uint8_t& b : bytes)
        b = PickByte(rng);
    std::memcpy(&value, bytes, sizeof value);
    const uint32_t full = TDabOpacity<TPixel>::kFull;
    // A third of the styles have full opacity; the others range from 0 to full, both included.
    const uint32_t opacity = rng() % 3 == 0 ? full : rng() % (full + 1);
    TDabParam<TPixel> style = HardStyle(value, opacity, 1 + rng() % 8);
    style.m_stepX = 1 + rng() % 2;
    style.m_antiAlias = rng() % 4 != 0;
    style.m_soft = rng() % 2;
    style.m_falloffKind = rng() % 3;
    style.m_dither = rng() % 6 == 0;
    style.m_maximum = rng() % 4 == 0;
    style.m_unionBlend = rng() % 4 == 0;
    style.m_normalBlend = rng() % 4 != 0;
    return style;
}

// Draws 60 random dabs, each once on the scalar path as reference and once on each other path over
// an identical background. The seed fixes the styles, dabs and backgrounds.
template <class TTile, class TPixel>
void ExpectEveryPathPaintsTheScalarPixels(uint32_t seed)
{
    std::mt19937 rng(seed);
    CImage8 texture(37, 29);
    for (int32_t y = 0; y < texture.m_height; ++y)
        for (int32_t x = 0; x < texture.m_width; ++x)
            texture.SetPixel(x, y, TPixel8{PickByte(rng)});
    CImageTile8 mask(kSize, kSize);
    // The left 60 columns vary and the rest are 255, so a masked dab meets both uneven and full
    // coverage.
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
            mask.SetPixel(x, y, TPixel8{x < 60 ? PickByte(rng) : uint8_t(255)});
    for (int i = 0; i < 60; ++i) {
        const TDabParam<TPixel> style = RandomStyle<TPixel>(rng);
        // The first 20 dabs are tiny, with radius 0.3 to 3.63; the others run from 1 to 90.99.
        const double radius = i < 20 ? 0.3 + (rng() % 1000) / 300.0 : 1 + (rng() % 9000) / 100.0;
        // Centres lie between -20 and 219.99, so many dabs are cut by an edge and some miss the
        // image.
        const TDabCircle dab = Circle((rng() % 24000) / 100.0 - 20, (rng() % 24000) / 100.0 - 20, radius);
        TDabMask context;
        if (rng() % 3 == 0)
            context.m_mask = &mask;
        if (rng() % 3 == 0)
            context.m_texture = &texture;
        const uint32_t backgroundSeed = rng();
        // Some backgrounds hold the style's value in most pixels, under
        // their own alphas, as a stroke's earlier dabs leave it.
        const bool ownValue = i % 3 == 1;
        auto draw = [&](TDabVectorPath path, TTile& image) {
            // A new generator from the stored seed on each call is what makes the backgrounds
            // equal. Sharing rng here would give each path another picture.
            std::mt19937 background(backgroundSeed);
            FillBackground(image, background);
            if (ownValue)
                PaintValueUnderOwnAlphas(image, style.m_value, background);
            // Declared last, so the chosen path is in force for DrawDab alone and is released as
            // the lambda ends.
            CForcedDabPath forced(path);
            DrawDab(style, image, dab, context);
        };
        TTile scalar(kSize, kSize);
        draw(DAB_VECTOR_SCALAR, scalar);
        for (TDabVectorPath path : {DAB_VECTOR_SSE2, DAB_VECTOR_AVX2, DAB_VECTOR_BEST}) {
            TTile vector(kSize, kSize);
            draw(path, vector);
            ExpectSamePixels(scalar, vector, ("dab " + std::to_string(i) + " path " + std::to_string(path)).c_str());
        }
    }
}

TEST(DabVector, EveryPathPaintsTheScalarPixels)
{
    // Each pixel format gets its own seed and so its own set of dabs.
    ExpectEveryPathPaintsTheScalarPixels<CImageTile8, TPixel8>(1);
    ExpectEveryPathPaintsTheScalarPixels<CImageTile16, TPixel16>(2);
    ExpectEveryPathPaintsTheScalarPixels<CImageTile32, TPixel32>(3);
    ExpectEveryPathPaintsTheScalarPixels<CImageTile64, TPixel64>(4);
}

} // namespace
} // namespace vask
