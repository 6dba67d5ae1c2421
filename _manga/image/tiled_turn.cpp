#include "_manga/image/tiled_turn.h"

#include "_manga/image/image_tile.h"
#include "_manga/core/parallel.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace vask {

namespace {

template <class TPixel>
bool IsZeroValue(const TPixel& v)
{
    const TPixel zero = TPaintTraits<TPixel>::Zero();
    return std::memcmp(&v, &zero, sizeof(TPixel)) == 0;
}

// The scratch becomes a copy of the image; false when it could not be made.
template <class TTile>
bool TakeScratchCopy(TTile& image, TTile& scratch)
{
    scratch.Copy(image);
    return scratch.m_width == image.m_width && scratch.m_height == image.m_height;
}

// Writes every pixel of the source tiles that are present or of a non-zero
// value to image at place(x, y); places outside image are skipped (pixels
// of an edge tile beyond the source's size always map outside).
template <class TTile, class TPlace>
void WriteTurned(TTile& image, TTile& source, TPlace place, TProgressFunc progress)
{
    typedef typename TTile::TPixel TPixel;
    const int32_t size = TTile::kTileSize;
    for (int32_t row = 0; row < source.m_tilesY; ++row) {
        const int32_t y1 = std::min(row * size + size, source.m_height);
        for (int32_t col = 0; col < source.m_tilesX; ++col) {
            TPixel value;
            const typename TTile::TImageType* tile = source.GetTileOrValue(col, row, value);
            if (tile == nullptr && IsZeroValue(value))
                continue;
            const int32_t x1 = std::min(col * size + size, source.m_width);
            for (int32_t y = row * size; y < y1; ++y) {
                for (int32_t x = col * size; x < x1; ++x) {
                    int32_t tx = 0;
                    int32_t ty = 0;
                    place(x, y, tx, ty);
                    image.SetPixel(tx, ty, tile != nullptr ? tile->GetPixel(x - col * size, y - row * size) : value);
                }
            }
        }
        SetProgressRows(progress, row, source.m_tilesY);
    }
}

// The flips and the half turn keep the size: the image is cleared.
template <class TTile, class TPlace>
void TurnKeepingSize(TTile& image, TTile& scratch, TPlace place, TProgressFunc progress)
{
    if (!TakeScratchCopy(image, scratch))
        return;
    image.Clear();
    WriteTurned(image, scratch, place, progress);
}

// The quarter turns swap the sides.
template <class TTile, class TPlace>
void TurnSwappingSides(TTile& image, TTile& scratch, TPlace place, TProgressFunc progress)
{
    if (!TakeScratchCopy(image, scratch))
        return;
    if (!image.Resize(scratch.m_height, scratch.m_width)) {
        image.Copy(scratch);
        return;
    }
    WriteTurned(image, scratch, place, progress);
}

// ---- the mirrors, tile by tile ----

// The source of a run of mirrored pixels: a present tile, or the uniform
// value of an absent one.
template <class TTile>
struct TMirrorSource {
    const typename TTile::TImageType* tile;
    typename TTile::TPixel value;
};

template <class TTile>
TMirrorSource<TTile> MirrorSourceAt(const TTile& source, int32_t col, int32_t row)
{
    const int32_t n = col + row * source.m_tilesX;
    return {source.m_tiles[n], source.m_uniform[n]};
}

// count pixels of row dy of dst from dx on, taken from row sy of the source
// from sx on in steps of step (+1 or -1).
template <class TTile>
void CopyMirrorRun(typename TTile::TImageType& dst, int32_t dx, int32_t dy, const TMirrorSource<TTile>& src,
                   int32_t sx, int32_t sy, int32_t step, int32_t count)
{
    typedef typename TTile::TPixel TPixel;
    typedef typename TTile::TRow TRow;
    if constexpr (std::is_same<TRow, TPixel>::value) {
        TPixel* d = dst.RowPtr(0, dy) + dx;
        if (src.tile == nullptr) {
            std::fill(d, d + count, src.value);
            return;
        }
        const TPixel* s = const_cast<typename TTile::TImageType*>(src.tile)->RowPtr(0, sy) + sx;
        if (step > 0) {
            std::memcpy(d, s, sizeof(TPixel) * static_cast<size_t>(count));
        } else {
            for (int32_t k = 0; k < count; ++k)
                d[k] = s[-k];
        }
    } else {
        for (int32_t k = 0; k < count; ++k)
            dst.SetPixelUnchecked(dx + k, dy, src.tile != nullptr ? src.tile->GetPixel(sx + k * step, sy) : src.value);
    }
}

// Target tile (col, row) of a mirror and the w x h pixels of it inside the
// image (from its top left corner).
struct TMirrorCell {
    int32_t col;
    int32_t row;
    int32_t w;
    int32_t h;
};

template <class TTile>
TMirrorCell MirrorCellAt(const TTile& image, int32_t col, int32_t row)
{
    const int32_t size = TTile::kTileSize;
    return {col, row, std::min(size, image.m_width - col * size), std::min(size, image.m_height - row * size)};
}

// Calls run(source column or row index, offset in the target cell, source
// start within that source tile, count) for the one or two source tiles the
// mirrored span [start, start + length) of a side of extent `extent` reads.
template <class TRun>
void ForEachMirrorPiece(int32_t start, int32_t length, int32_t extent, int32_t size, TRun run)
{
    int32_t k = 0;
    while (k < length) {
        const int32_t from = extent - 1 - (start + k);
        const int32_t index = from / size;
        const int32_t inTile = from - index * size;
        const int32_t count = std::min(length - k, inTile + 1);
        run(index, k, inTile, count);
        k += count;
    }
}

// Whether every source pixel of the cell is one value; the value then.
template <class TTile>
bool MirrorCellUniform(const TTile& source, const TMirrorCell& cell, bool horizontal, typename TTile::TPixel& value)
{
    typedef typename TTile::TPixel TPixel;
    const int32_t size = TTile::kTileSize;
    bool uniform = true;
    bool first = true;
    auto visit = [&](int32_t index, int32_t, int32_t, int32_t) {
        const TMirrorSource<TTile> src =
            horizontal ? MirrorSourceAt(source, index, cell.row) : MirrorSourceAt(source, cell.col, index);
        if (src.tile != nullptr || (!first && std::memcmp(&src.value, &value, sizeof(TPixel)) != 0))
            uniform = false;
        value = src.value;
        first = false;
    };
    if (horizontal)
        ForEachMirrorPiece(cell.col * size, cell.w, source.m_width, size, visit);
    else
        ForEachMirrorPiece(cell.row * size, cell.h, source.m_height, size, visit);
    return uniform;
}

template <class TTile>
void WriteMirrorCell(typename TTile::TImageType& dst, const TTile& source, const TMirrorCell& cell, bool horizontal)
{
    const int32_t size = TTile::kTileSize;
    if (horizontal) {
        for (int32_t y = 0; y < cell.h; ++y) {
            ForEachMirrorPiece(cell.col * size, cell.w, source.m_width, size,
                               [&](int32_t index, int32_t at, int32_t inTile, int32_t count) {
                                   CopyMirrorRun(dst, at, y, MirrorSourceAt(source, index, cell.row), inTile, y,
                                                 -1, count);
                               });
        }
        return;
    }
    ForEachMirrorPiece(cell.row * size, cell.h, source.m_height, size,
                       [&](int32_t index, int32_t at, int32_t inTile, int32_t count) {
                           const TMirrorSource<TTile> src = MirrorSourceAt(source, cell.col, index);
                           for (int32_t k = 0; k < count; ++k)
                               CopyMirrorRun(dst, 0, at + k, src, 0, inTile - k, 1, cell.w);
                       });
}

// ---- the mirrors in place, line by line ----

// A line of tiles is what a mirror keeps its pixels within: a tile row for a
// mirror, a tile column for an upside-down flip. A line whose tiles are all
// present (in formats of one pixel a row element) is reversed in its own
// tiles, reading and writing each pixel once, with no tile made or freed.
template <class TTile>
bool IsInPlaceLine(const TTile& source, int32_t line, bool horizontal)
{
    if (!std::is_same<typename TTile::TRow, typename TTile::TPixel>::value)
        return false;
    const int32_t count = horizontal ? source.m_tilesX : source.m_tilesY;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t n = horizontal ? k + line * source.m_tilesX : line + k * source.m_tilesX;
        if (source.m_tiles[n] == nullptr)
            return false;
    }
    return true;
}

// Pixel row y of a tile row of the image reversed across the row's tiles:
// (x, y) swaps with (W - 1 - x, y).
template <class TTile>
void ReverseTileRowPixels(TTile& image, int32_t row, int32_t y)
{
    typedef typename TTile::TPixel TPixel;
    const int32_t size = TTile::kTileSize;
    typename TTile::TImageType** tiles = image.m_tiles + row * image.m_tilesX;
    int32_t left = 0;
    int32_t right = image.m_width - 1;
    while (left < right) {
        const int32_t leftCol = left / size;
        const int32_t rightCol = right / size;
        TPixel* l = tiles[leftCol]->RowPtr(0, y) + (left - leftCol * size);
        TPixel* r = tiles[rightCol]->RowPtr(0, y) + (right - rightCol * size);
        const int32_t count =
            std::min({(right - left + 1) / 2, size - (left - leftCol * size), right - rightCol * size + 1});
        for (int32_t k = 0; k < count; ++k)
            std::swap(l[k], r[-k]);
        left += count;
        right -= count;
    }
}

// The pixel rows of a tile column of the image reversed: row y swaps with
// row H - 1 - y over the column's width inside the image.
template <class TTile>
void ReverseTileColumnRows(TTile& image, int32_t col)
{
    typedef typename TTile::TPixel TPixel;
    const int32_t size = TTile::kTileSize;
    const int32_t w = std::min(size, image.m_width - col * size);
    for (int32_t top = 0, bottom = image.m_height - 1; top < bottom; ++top, --bottom) {
        TPixel* t = image.m_tiles[col + (top / size) * image.m_tilesX]->RowPtr(0, top % size);
        TPixel* b = image.m_tiles[col + (bottom / size) * image.m_tilesX]->RowPtr(0, bottom % size);
        std::swap_ranges(t, t + w, b);
    }
}

template <class TTile>
struct TLineJob {
    TTile* image;
    int32_t line;
    bool horizontal;
};

template <class TTile>
void ReverseLine(const TLineJob<TTile>& job)
{
    if constexpr (std::is_same<typename TTile::TRow, typename TTile::TPixel>::value) {
        if (!job.horizontal) {
            ReverseTileColumnRows(*job.image, job.line);
            return;
        }
        const int32_t size = TTile::kTileSize;
        const int32_t rows = std::min(size, job.image->m_height - job.line * size);
        for (int32_t y = 0; y < rows; ++y)
            ReverseTileRowPixels(*job.image, job.line, y);
    }
}

template <class TTile>
void ReverseLineWorker(void* param)
{
    ReverseLine(*static_cast<TLineJob<TTile>*>(static_cast<TParallelFuncParam*>(param)->GetData()));
}

// The in-place lines' tiles handed back from the scratch to the image, each
// counting one edit, and reversed on the workers; without the memory to
// share them out (which fails before any line runs) one by one here.
template <class TTile>
void ReverseInPlaceLines(TTile& image, TTile& scratch, const std::vector<bool>& inPlace, bool horizontal)
{
    const int32_t lines = static_cast<int32_t>(inPlace.size());
    for (int32_t line = 0; line < lines; ++line) {
        if (!inPlace[line])
            continue;
        const int32_t count = horizontal ? image.m_tilesX : image.m_tilesY;
        for (int32_t k = 0; k < count; ++k) {
            const int32_t n = horizontal ? k + line * image.m_tilesX : line + k * image.m_tilesX;
            std::swap(image.m_tiles[n], scratch.m_tiles[n]);
            image.TouchTile(n);
        }
    }
    try {
        std::vector<TLineJob<TTile>> jobs;
        for (int32_t line = 0; line < lines; ++line)
            if (inPlace[line])
                jobs.push_back(TLineJob<TTile>{&image, line, horizontal});
        TParallelFunc func(ReverseLineWorker<TTile>);
        ParallelForEach(func, jobs);
    } catch (const std::bad_alloc&) {
        for (int32_t line = 0; line < lines; ++line)
            if (inPlace[line])
                ReverseLine(TLineJob<TTile>{&image, line, horizontal});
    }
}

// Which lines of the scratch are reversed in place; none when the list
// cannot be made.
template <class TTile>
std::vector<bool> InPlaceLines(const TTile& scratch, bool horizontal)
{
    std::vector<bool> inPlace;
    try {
        inPlace.resize(static_cast<size_t>(horizontal ? scratch.m_tilesY : scratch.m_tilesX));
    } catch (const std::bad_alloc&) {
        return inPlace;
    }
    for (size_t line = 0; line < inPlace.size(); ++line)
        inPlace[line] = IsInPlaceLine(scratch, static_cast<int32_t>(line), horizontal);
    return inPlace;
}

bool OnInPlaceLine(const std::vector<bool>& inPlace, int32_t col, int32_t row, bool horizontal)
{
    const size_t line = static_cast<size_t>(horizontal ? row : col);
    return line < inPlace.size() && inPlace[line];
}

// The scratch takes over the image's tiles and uniform values, the image is
// left as Clear leaves it (every tile absent of value 0, each one that
// changed counting one edit); false, nothing moved, when the scratch's
// tables cannot be made.
template <class TTile>
bool MoveTilesToScratch(TTile& image, TTile& scratch)
{
    if (!scratch.Resize(image.m_width, image.m_height) || scratch.m_width != image.m_width ||
        scratch.m_height != image.m_height)
        return false;
    std::swap(image.m_tiles, scratch.m_tiles);
    std::swap(image.m_uniform, scratch.m_uniform);
    for (int32_t n = 0; n < image.m_tileCount; ++n) {
        if (scratch.m_tiles[n] != nullptr || !IsZeroValue(scratch.m_uniform[n]))
            image.TouchTile(n);
    }
    return true;
}

template <class TTile>
struct TMirrorJob {
    TTile* target;
    const TTile* source;
    bool horizontal;
    std::vector<std::pair<TMirrorCell, typename TTile::TImageType*>> cells;
};

// Creates the target tiles of one job and writes them; a tile that cannot
// be created stays absent (null in the job).
template <class TTile>
void MirrorRowWorker(void* param)
{
    auto* job = static_cast<TMirrorJob<TTile>*>(static_cast<TParallelFuncParam*>(param)->GetData());
    for (auto& cell : job->cells) {
        cell.second = job->target->GetTileForWriteUnchecked(cell.first.col, cell.first.row);
        if (cell.second != nullptr)
            WriteMirrorCell(*cell.second, *job->source, cell.first, job->horizontal);
    }
}

// Gives target tile (col, row) the one value all its source pixels share,
// when they share one and it is 0 or the tile lies wholly inside the image
// (false); true, with its cell, when the tile is to be created and written.
template <class TTile>
bool NeedsMirrorWrite(TTile& image, const TTile& scratch, int32_t col, int32_t row, bool horizontal,
                      TMirrorCell& cell)
{
    const int32_t size = TTile::kTileSize;
    cell = MirrorCellAt(image, col, row);
    typename TTile::TPixel value;
    if (!MirrorCellUniform(scratch, cell, horizontal, value))
        return true;
    if (IsZeroValue(value))
        return false;
    if (cell.w == size && cell.h == size) {
        image.FillTile(col, row, value);
        return false;
    }
    return true;
}

// The target tiles written in parallel by tile rows, the creations too;
// false when the memory to share them out cannot be had, else complete
// tells whether every tile to write could be created.
template <class TTile>
bool MirrorTilesOnWorkers(TTile& image, const TTile& scratch, bool horizontal, const std::vector<bool>& inPlace,
                          bool& complete)
{
    try {
        std::vector<TMirrorJob<TTile>> jobs;
        for (int32_t row = 0; row < image.m_tilesY; ++row) {
            TMirrorJob<TTile> job{&image, &scratch, horizontal, {}};
            TMirrorCell cell{};
            for (int32_t col = 0; col < image.m_tilesX; ++col)
                if (!OnInPlaceLine(inPlace, col, row, horizontal) &&
                    NeedsMirrorWrite(image, scratch, col, row, horizontal, cell))
                    job.cells.emplace_back(cell, nullptr);
            if (!job.cells.empty())
                jobs.push_back(std::move(job));
        }
        TParallelFunc func(MirrorRowWorker<TTile>);
        ParallelForEach(func, jobs);
        complete = true;
        for (const TMirrorJob<TTile>& job : jobs) {
            for (const auto& cell : job.cells) {
                if (cell.second != nullptr)
                    image.TouchTile(cell.first.col + cell.first.row * image.m_tilesX);
                else
                    complete = false;
            }
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// The target tiles written one by one here; each needs no memory but its
// own, and a tile written again gives the same pixels. False when a tile
// could not be created.
template <class TTile>
bool MirrorTilesHere(TTile& image, const TTile& scratch, bool horizontal, const std::vector<bool>& inPlace)
{
    TMirrorCell cell{};
    bool complete = true;
    for (int32_t row = 0; row < image.m_tilesY; ++row) {
        for (int32_t col = 0; col < image.m_tilesX; ++col) {
            if (OnInPlaceLine(inPlace, col, row, horizontal) ||
                !NeedsMirrorWrite(image, scratch, col, row, horizontal, cell))
                continue;
            if (typename TTile::TImageType* tile = image.GetTileForWriteUnchecked(col, row)) {
                WriteMirrorCell(*tile, scratch, cell, horizontal);
                image.TouchTile(col + row * image.m_tilesX);
            } else {
                complete = false;
            }
        }
    }
    return complete;
}

// The image given back the tiles and values MoveTilesToScratch took, what
// was written into it since freed: the image is again what it was.
template <class TTile>
void PutTilesBack(TTile& image, TTile& scratch)
{
    image.Clear();
    std::swap(image.m_tiles, scratch.m_tiles);
    std::swap(image.m_uniform, scratch.m_uniform);
    for (int32_t n = 0; n < image.m_tileCount; ++n) {
        if (image.m_tiles[n] != nullptr || !IsZeroValue(image.m_uniform[n]))
            image.TouchTile(n);
    }
}

// Lines of present tiles are reversed in their own tiles. Of the others the
// image is cleared, then every target tile either given the one value all
// its source pixels share (absent, when that value is 0 or the tile lies
// wholly inside the image) or created and written from its one or two
// source tiles; the creations and writes run in parallel by tile rows (here,
// without the memory to share them out). Pixels of a created target tile
// outside the image are 0. All or nothing: when a tile cannot be created the
// image gets its own tiles back, before any line is reversed, and the answer
// is false.
template <class TTile>
bool MirrorTiled(TTile& image, bool horizontal, TProgressFunc progress)
{
    TTile scratch(0, 0);
    if (!MoveTilesToScratch(image, scratch))
        return false;
    const std::vector<bool> inPlace = InPlaceLines(scratch, horizontal);
    bool complete = false;
    if (!MirrorTilesOnWorkers(image, scratch, horizontal, inPlace, complete))
        complete = MirrorTilesHere(image, scratch, horizontal, inPlace);
    if (complete)
        ReverseInPlaceLines(image, scratch, inPlace, horizontal);
    else
        PutTilesBack(image, scratch);
    scratch.Clear();
    for (int32_t row = 0; row < image.m_tilesY; ++row)
        SetProgressRows(progress, row, image.m_tilesY);
    return complete;
}

} // namespace

template <class TTile>
bool FlipTiledHorizontal(TTile& image, TProgressFunc progress)
{
    return MirrorTiled(image, true, progress);
}

template <class TTile>
bool FlipTiledVertical(TTile& image, TProgressFunc progress)
{
    return MirrorTiled(image, false, progress);
}

template <class TTile>
void RotateTiledRight(TTile& image, TTile& scratch, TProgressFunc progress)
{
    const int32_t h = image.m_height;
    TurnSwappingSides(
        image, scratch,
        [h](int32_t x, int32_t y, int32_t& tx, int32_t& ty) {
            tx = h - 1 - y;
            ty = x;
        },
        progress);
}

template <class TTile>
void RotateTiledRight(TTile& image, TProgressFunc progress)
{
    TTile scratch(0, 0);
    RotateTiledRight(image, scratch, progress);
}

template <class TTile>
void RotateTiledLeft(TTile& image, TTile& scratch, TProgressFunc progress)
{
    const int32_t w = image.m_width;
    TurnSwappingSides(
        image, scratch,
        [w](int32_t x, int32_t y, int32_t& tx, int32_t& ty) {
            tx = y;
            ty = w - 1 - x;
        },
        progress);
}

template <class TTile>
void RotateTiledLeft(TTile& image, TProgressFunc progress)
{
    TTile scratch(0, 0);
    RotateTiledLeft(image, scratch, progress);
}

template <class TTile>
void RotateTiled180(TTile& image, TTile& scratch, TProgressFunc progress)
{
    const int32_t w = image.m_width;
    const int32_t h = image.m_height;
    TurnKeepingSize(
        image, scratch,
        [w, h](int32_t x, int32_t y, int32_t& tx, int32_t& ty) {
            tx = w - 1 - x;
            ty = h - 1 - y;
        },
        progress);
}

template <class TTile>
void RotateTiled180(TTile& image, TProgressFunc progress)
{
    TTile scratch(0, 0);
    RotateTiled180(image, scratch, progress);
}

#define VASK_TILED_TURNS_WITH_SCRATCH(TTile)                                                                      \
    template bool FlipTiledHorizontal<TTile>(TTile&, TProgressFunc);                                              \
    template bool FlipTiledVertical<TTile>(TTile&, TProgressFunc);                                                \
    template void RotateTiledRight<TTile>(TTile&, TTile&, TProgressFunc);                                         \
    template void RotateTiledLeft<TTile>(TTile&, TTile&, TProgressFunc);                                          \
    template void RotateTiled180<TTile>(TTile&, TTile&, TProgressFunc);

VASK_TILED_TURNS_WITH_SCRATCH(CImageTile1)
VASK_TILED_TURNS_WITH_SCRATCH(CImageTile8)
VASK_TILED_TURNS_WITH_SCRATCH(CImageTile16)
VASK_TILED_TURNS_WITH_SCRATCH(CImageTile32)
VASK_TILED_TURNS_WITH_SCRATCH(CImageTile64)

#undef VASK_TILED_TURNS_WITH_SCRATCH

template void RotateTiledRight<CImageTile8>(CImageTile8&, TProgressFunc);
template void RotateTiledRight<CImageTile16>(CImageTile16&, TProgressFunc);
template void RotateTiledRight<CImageTile32>(CImageTile32&, TProgressFunc);
template void RotateTiledLeft<CImageTile1>(CImageTile1&, TProgressFunc);
template void RotateTiledLeft<CImageTile8>(CImageTile8&, TProgressFunc);
template void RotateTiledLeft<CImageTile16>(CImageTile16&, TProgressFunc);
template void RotateTiledLeft<CImageTile32>(CImageTile32&, TProgressFunc);
template void RotateTiled180<CImageTile8>(CImageTile8&, TProgressFunc);
template void RotateTiled180<CImageTile16>(CImageTile16&, TProgressFunc);

} // namespace vask
