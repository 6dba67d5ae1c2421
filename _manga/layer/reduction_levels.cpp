/*
 * Walks a TTilePyramid by index to fetch, empty, rebuild, tidy, copy and measure the reductions of
 * a base image. Entry 0 is the base, and the loops write only to entries from 1 up. The pyramid is
 * passed as const although its levels change, because it holds just pointers to them. Nothing here
 * notices a change of the base: the caller has to run the rebuild afterwards, on levels already
 * sized. The template bodies live in this source, so only the formats instantiated at the end can
 * be linked against.
 */
#include "_manga/layer/reduction_levels.h"

#include "_manga/image/reduce2x.h"
#include "_manga/image/reduce_tile8.h"

#include <type_traits>

namespace vask {

namespace {

// The level format of a base format.
template <class TBase>
struct TLevelOf {
    typedef TBase TLevel;
};

// One bit can't hold the share of set pixels in a 2 x 2 block, so the reductions of a 1-bit base
// use 8 bits.
template <>
struct TLevelOf<CImageTile1> {
    typedef CImageTile8 TLevel;
};

} // namespace

template <class TLevel, class TBase>
TLevel* GetReductionLevel(const TTilePyramid& pyramid, int32_t n)
{
    // GetLevel takes the format from its template argument. Asking for a 1-bit base as an 8-bit
    // image would give a pointer of the wrong type, so entry 0 is refused when the formats differ.
    if (n == 0 && !std::is_same<TLevel, TBase>::value)
        return nullptr;
    return pyramid.GetLevel<TLevel>(n);
}

template <class TLevel>
void ClearReductionLevels(const TTilePyramid& pyramid)
{
    if (pyramid.m_levels[0] == nullptr)
        return;
    for (int32_t n = 1; n < TTilePyramid::kLevelCount; ++n) {
        if (TLevel* level = pyramid.GetLevel<TLevel>(n))
            level->Clear();
    }
}

template <class TBase>
bool RebuildReductionLevels(const TTilePyramid& pyramid)
{
    typedef typename TLevelOf<TBase>::TLevel TLevel;
    const TBase* base = pyramid.GetLevel<TBase>(0);
    if (base == nullptr)
        return false;
    // The first step stands apart because it may change format; from level 1 on, source and target
    // share one.
    Reduce2x<TLevel, TBase>(pyramid.GetLevel<TLevel>(1), base);
    // Must run upwards, as each pass reads the level the pass before has written. The last pass
    // reduces the second smallest level into the smallest.
    for (int32_t n = 1; n + 1 < TTilePyramid::kLevelCount; ++n)
        Reduce2x<TLevel>(pyramid.GetLevel<TLevel>(n + 1), pyramid.GetLevel<TLevel>(n));
    return true;
}

template <class TLevel>
void OptimizeReductionLevels(const TTilePyramid& pyramid, int32_t x, int32_t y, int32_t w, int32_t h)
{
    for (int32_t n = 1; n < TTilePyramid::kLevelCount; ++n) {
        TLevel* level = pyramid.GetLevel<TLevel>(n);
        if (level == nullptr)
            continue;
        // Built anew from the base rectangle for each level, so rounding doesn't add up. At n = 3
        // a cell is 8 base pixels, and columns 20 to 29 touch cells 2 and 3.
        TRect rect(x, y, w, h);
        rect.ToCells(1 << n);
        level->OptimizeRect(rect);
    }
}

int32_t GetFittingLevel(int64_t width, int64_t height, int64_t fitW, int64_t fitH)
{
    const int32_t last = TTilePyramid::kLevelCount - 1;
    for (int32_t n = 0; n < last; ++n) {
        // Shifting the fit up instead of halving the sides keeps the test exact. For 4000 x 3000
        // into 1000 x 1000, n = 0 fails on 4000 <= 2000 and n = 1 passes on 4000 <= 4000, so level
        // 1 is taken.
        if (width <= fitW << (n + 1) && height <= fitH << (n + 1))
            return n;
    }
    return last;
}

template <class TLevel>
void CopyReductionLevels(const TTilePyramid& pyramid, const TTilePyramid& source)
{
    for (int32_t n = 1; n < TTilePyramid::kLevelCount; ++n) {
        TLevel* level = pyramid.GetLevel<TLevel>(n);
        const TLevel* from = source.GetLevel<TLevel>(n);
        if (level != nullptr && from != nullptr)
            level->Copy(*from);
    }
}

template <class TLevel>
int64_t GetLevelsMemory(const TTilePyramid& pyramid)
{
    // A present tile counts in full, even where it reaches past the edge of the image; null tiles
    // add nothing.
    const int64_t tileBytes = static_cast<int64_t>(TLevel::kTileSize) * TLevel::kTileSize *
                              static_cast<int64_t>(sizeof(typename TLevel::TPixel));
    int64_t bytes = 0;
    for (int32_t n = 1; n < TTilePyramid::kLevelCount; ++n) {
        const TLevel* level = pyramid.GetLevel<TLevel>(n);
        if (level == nullptr || level->m_tiles == nullptr)
            continue;
        for (int32_t t = 0; t < level->m_tileCount; ++t) {
            if (level->m_tiles[t] != nullptr)
                bytes += tileBytes;
        }
    }
    return bytes;
}

template <class TLevel>
int64_t GetLevelsTableMemory(const TTilePyramid& pyramid)
{
    int64_t bytes = 0;
    for (int32_t n = 1; n < TTilePyramid::kLevelCount; ++n)
        if (const TLevel* level = pyramid.GetLevel<TLevel>(n))
            bytes += static_cast<int64_t>(sizeof(TLevel) + GetTableMemory(*level));
    return bytes;
}

// Every function template used with a new level format needs its line in this list.
#define VASK_REDUCTION_LEVELS(TLEVEL)                                                                           \
    template TLEVEL* GetReductionLevel<TLEVEL, TLEVEL>(const TTilePyramid&, int32_t);                           \
    template void ClearReductionLevels<TLEVEL>(const TTilePyramid&);                                            \
    template bool RebuildReductionLevels<TLEVEL>(const TTilePyramid&);                                          \
    template void OptimizeReductionLevels<TLEVEL>(const TTilePyramid&, int32_t, int32_t, int32_t, int32_t);     \
    template void CopyReductionLevels<TLEVEL>(const TTilePyramid&, const TTilePyramid&);                      \
    template int64_t GetLevelsMemory<TLEVEL>(const TTilePyramid&);                                             \
    template int64_t GetLevelsTableMemory<TLEVEL>(const TTilePyramid&);
VASK_REDUCTION_LEVELS(CImageTile8)
VASK_REDUCTION_LEVELS(CImageTile16)
VASK_REDUCTION_LEVELS(CImageTile32)
VASK_REDUCTION_LEVELS(CImageTile64)
#undef VASK_REDUCTION_LEVELS
template CImageTile8* GetReductionLevel<CImageTile8, CImageTile1>(const TTilePyramid&, int32_t);
// A 1-bit base needs only these two of its own: its levels are CImageTile8, which the list above
// covers.
template bool RebuildReductionLevels<CImageTile1>(const TTilePyramid&);

} // namespace vask
