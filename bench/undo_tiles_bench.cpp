// Undo tile stores of a painted 4096 x 4096 layer, 32 and 64-bit (a third of
// the tiles gradients, a third pencil-like strokes on transparency, a third
// uniform colour), in MB/s of the layer's pixels:
// - capture/<depth>: TUndoTiles::Capture (snappy) against snappy's
//   RawCompress, zlib level 1 and memcpy of every present tile buffer;
// - restore/<depth>: TUndoTiles::Restore into the layer against
//   RawUncompress of the same blocks and memcpy back.
// memory/vask: 128 pushes of each heavy kind (a stroke's PushTiles32,
// PushAll, PushLayerIndexRect) on a 4000 x 6000 document; the counters give
// the history's own count beside the heap in use (mallinfo2) and the RSS.
#include "_manga/core/dirty_region.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/undo/manga_undo.h"
#include "_manga/undo/undo_tiles.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <snappy.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace vask;

// 4096 / 128 gives 32 x 32 whole tiles, 1024 in all, with no partial tiles at the edges.
const int32_t kSide = 4096;

// Depends on the coordinates alone, so tile styles and pixel noise are the same in each run and at
// both depths.
uint32_t Hash(int32_t x, int32_t y)
{
    uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u;
    return h ^ (h >> 15);
}

// The 32-bit colour of pixel (x, y) of a tile of the given style.
uint32_t PixelOf(int style, int32_t x, int32_t y)
{
    // Red and green change every 16 pixels, blue every 32 along x + y. On a side of 4096 each
    // reaches exactly 255 at most, so no ramp wraps: 4095 >> 4 is 255, and so is 8190 >> 5.
    if (style == 0)
        return 0xFF000000u | static_cast<uint32_t>((x >> 4) & 0xFF) << 16 | static_cast<uint32_t>((y >> 4) & 0xFF) << 8 |
               static_cast<uint32_t>(((x + y) >> 5) & 0xFF);
    // The horizontal position in the tile relative to its middle, shifted by -20 to 19 pixels per
    // tile so that the tiles differ from each other.
    const int32_t cx = (x & 127) - 64 + static_cast<int32_t>(Hash(x >> 7, y >> 7) % 40) - 20;
    const int32_t band = (cx * cx + ((y & 127) - 64) * (y & 127)) >> 6;
    // Remainders up to 4 are drawn and the others stay transparent: band 27 leaves 4 and is drawn,
    // band 28 leaves 5 and is not. A negative band gives a remainder of 0 or less and is drawn
    // too.
    if (band % 23 > 4)
        return 0;
    // The mask adds at most 55, so alpha runs from 200 to 255 and cannot spill over. Colour is
    // constant; only alpha carries the noise.
    return (static_cast<uint32_t>(200 + (Hash(x, y) & 0x37)) << 24) | 0x203040u;
}

// Only declared in general. The two specializations stand before PaintLayer uses them, and a
// further image type needs one of its own to link.
template <class TTiled>
typename TTiled::TPixel ToDepth(uint32_t v);
template <>
TPixel32 ToDepth<CImageTile32>(uint32_t v)
{
    return TPixel32{v};
}
template <>
TPixel64 ToDepth<CImageTile64>(uint32_t v)
{
    return ToPixel64(TPixel32{v});
}

template <class TTiled>
void PaintLayer(TTiled& image)
{
    for (int32_t row = 0; row < image.m_tilesY; ++row) {
        for (int32_t col = 0; col < image.m_tilesX; ++col) {
            // Chosen per tile from its column and row, so the 32 and the 64-bit layer have the
            // same mix of styles.
            const int style = static_cast<int>(Hash(col, row) % 3);
            if (style == 2) {
                // Uniform tiles are set with a single call and skip the pixel loops below.
                image.FillTile(col, row, ToDepth<TTiled>(0xFF000000u | Hash(col, row)));
                continue;
            }
            auto* tile = image.GetTileForWrite(col, row);
            for (int32_t y = 0; y < 128; ++y)
                for (int32_t x = 0; x < 128; ++x)
                    tile->SetPixel(x, y, ToDepth<TTiled>(PixelOf(style, col * 128 + x, row * 128 + y)));
        }
    }
}

// The layer and pointers to its tile buffers. The pointers lead into image, so image must not be
// changed or moved while the fixture is in use; the benchmarks only read from it.
template <class TTiled>
struct TFixture {
    TTiled image{kSide, kSide};
    std::vector<const uint8_t*> tiles;
    size_t tileBytes = 0;

    TFixture()
    {
        PaintLayer(image);
        // Tiles without a buffer are left out, so the peers process only the buffers that exist.
        for (int32_t n = 0; n < image.m_tileCount; ++n)
            if (image.m_tiles[n] != nullptr)
                tiles.push_back(image.m_tiles[n]->m_pixels);
        tileBytes = sizeof(typename TTiled::TPixel) * 128 * 128;
    }
};

// One fixture per depth, painted on first use. The benchmarks fetch it before their timed loop, so
// the painting is not measured.
template <class TTiled>
TFixture<TTiled>& Fixture()
{
    static TFixture<TTiled> fixture;
    return fixture;
}

// Pairs the image type with the undo store of the same depth, which lets one template body serve
// both.
template <class TTiled>
using TStoreOf = std::conditional_t<std::is_same<TTiled, CImageTile64>::value, TUndoTiles64, TUndoTiles>;

// Counts the whole layer, including tiles without a buffer, for each contender. With the same
// amount per iteration, 67,108,864 bytes at 4 bytes a pixel, the MB/s figures can be compared
// directly. The leading cast makes the whole product 64-bit.
template <class TTiled>
void SetPixelBytes(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide *
                            static_cast<int64_t>(sizeof(typename TTiled::TPixel)));
}

template <class TTiled>
void CaptureVask(benchmark::State& state)
{
    TFixture<TTiled>& f = Fixture<TTiled>();
    for (auto _ : state) {
        // A new store per iteration, so creating and destroying it are part of the capture time.
        TStoreOf<TTiled> store(2);
        benchmark::DoNotOptimize(store.Capture(f.image, nullptr, true));
    }
    SetPixelBytes<TTiled>(state);
}

template <class TTiled>
void CaptureSnappy(benchmark::State& state)
{
    TFixture<TTiled>& f = Fixture<TTiled>();
    // RawCompress does not check the room it has, so the buffer needs snappy's worst case for one
    // tile. Each tile overwrites the one before.
    std::vector<char> out(snappy::MaxCompressedLength(f.tileBytes));
    for (auto _ : state) {
        for (const uint8_t* tile : f.tiles) {
            size_t packed = 0;
            snappy::RawCompress(reinterpret_cast<const char*>(tile), f.tileBytes, out.data(), &packed);
            benchmark::DoNotOptimize(packed);
        }
    }
    SetPixelBytes<TTiled>(state);
}

template <class TTiled>
void CaptureZlib(benchmark::State& state)
{
    TFixture<TTiled>& f = Fixture<TTiled>();
    std::vector<Bytef> out(compressBound(static_cast<uLong>(f.tileBytes)));
    for (auto _ : state) {
        for (const uint8_t* tile : f.tiles) {
            // compress2 reads this as the room available and writes the packed size back. It has
            // to be reset for each tile, or the small result of one tile would be taken as the
            // room for the next.
            uLongf packed = static_cast<uLongf>(out.size());
            compress2(out.data(), &packed, tile, static_cast<uLong>(f.tileBytes), 1);
            benchmark::DoNotOptimize(packed);
        }
    }
    SetPixelBytes<TTiled>(state);
}

template <class TTiled>
void CaptureMemcpy(benchmark::State& state)
{
    TFixture<TTiled>& f = Fixture<TTiled>();
    std::vector<uint8_t> out(f.tileBytes * f.tiles.size());
    for (auto _ : state) {
        for (size_t i = 0; i < f.tiles.size(); ++i)
            std::memcpy(out.data() + i * f.tileBytes, f.tiles[i], f.tileBytes);
        // Makes the compiler treat the copied bytes as read, so the copies cannot be dropped.
        benchmark::ClobberMemory();
    }
    SetPixelBytes<TTiled>(state);
}

template <class TTiled>
void RestoreVask(benchmark::State& state)
{
    TFixture<TTiled>& f = Fixture<TTiled>();
    TStoreOf<TTiled> store(2);
    // Captured once before the loop, so only Restore is timed. All iterations restore into the
    // same target.
    store.Capture(f.image, nullptr, true);
    TTiled target(kSide, kSide);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.Restore(target));
    SetPixelBytes<TTiled>(state);
}

template <class TTiled>
void RestoreSnappy(benchmark::State& state)
{
    TFixture<TTiled>& f = Fixture<TTiled>();
    // Packed ahead of the loop with one string per tile, since the packed sizes differ. Each block
    // unpacks to tileBytes again, which is why the fixed output slots in the loop fit.
    std::vector<std::string> blocks(f.tiles.size());
    for (size_t i = 0; i < f.tiles.size(); ++i)
        snappy::Compress(reinterpret_cast<const char*>(f.tiles[i]), f.tileBytes, &blocks[i]);
    std::vector<char> out(f.tileBytes * f.tiles.size());
    for (auto _ : state) {
        for (size_t i = 0; i < blocks.size(); ++i)
            snappy::RawUncompress(blocks[i].data(), blocks[i].size(), out.data() + i * f.tileBytes);
        benchmark::ClobberMemory();
    }
    SetPixelBytes<TTiled>(state);
}

template <class TTiled>
void RestoreMemcpy(benchmark::State& state)
{
    TFixture<TTiled>& f = Fixture<TTiled>();
    std::vector<uint8_t> saved(f.tileBytes * f.tiles.size());
    std::vector<uint8_t> out(saved.size());
    for (auto _ : state) {
        std::memcpy(out.data(), saved.data(), saved.size());
        benchmark::ClobberMemory();
    }
    SetPixelBytes<TTiled>(state);
}

// Bytes malloc hands out, from its heap and its own mappings.
int64_t HeapInUse()
{
    // Large blocks that malloc maps on their own are missing from uordblks and are counted in
    // hblkhd, so both are needed. The fields of mallinfo2 are size_t and do not wrap at 2 GiB.
    const struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

int64_t ResidentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        // The second number in statm is the resident size in pages, counted below as 4096 bytes
        // each. If the file cannot be opened or parsed, the result is 0.
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<int64_t>(resident) * 4096;
}

void HistoryMemory(benchmark::State& state)
{
    for (auto _ : state) {
        CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
        doc.Reset(4000, 6000, 4);
        CMangaLayer& layer = *doc.GetLayer(0);
        // Sparse dots, every fifth pixel on every sixth row, with a start column that varies by
        // row: row 6 starts at 42 % 11 = 9.
        for (int32_t y = 0; y < 6000; y += 6)
            for (int32_t x = (y * 7) % 11; x < 4000; x += 5)
                layer.m_image32.SetPixel(x, y, TPixel32{0xFF000000u | Hash(x, y)});
        // Taken after the document is painted, so that heap_MiB shows only what the history adds.
        const int64_t heapBefore = HeapInUse();
        CMangaUndo undo(&doc);
        for (int i = 0; i < 128; ++i) {
            CDirtyRegion region(4000, 6000, 128);
            // The remainders keep the 400 x 400 square inside the document: the largest start is
            // (3599, 5599). The steps of 97 and 131 move it on from push to push.
            region.AddRect(TRect((i * 97) % 3600, (i * 131) % 5600, 400, 400));
            undo.PushTiles32(layer.m_image32, region, 0, "Brush");
            undo.PushAll(doc, nullptr, "Resize");
            undo.PushLayerIndexRect(doc, {0}, TRect(0, 0, 4000, 6000), false, "Brushes");
        }
        // The counters are read while undo is still alive, since its memory is released at the end
        // of the iteration.
        state.counters["history_MiB"] = static_cast<double>(undo.GetMemoryUsage()) / 1048576.0;
        state.counters["heap_MiB"] =
            static_cast<double>(HeapInUse() - heapBefore) / 1048576.0;
        // Covers the whole process, including the document and any layers painted by earlier
        // benchmarks, and has no baseline taken off.
        state.counters["rss_MiB"] = static_cast<double>(ResidentBytes()) / 1048576.0;
        state.counters["records"] = undo.m_count;
    }
}

} // namespace

// The names follow operation/contender/depth, so a filter can pick one group. Registering builds
// no fixture; that happens when a benchmark of its depth first runs.
BENCHMARK(CaptureVask<CImageTile32>)->Name("capture/vask/32")->Unit(benchmark::kMillisecond);
BENCHMARK(CaptureSnappy<CImageTile32>)->Name("capture/snappy/32")->Unit(benchmark::kMillisecond);
BENCHMARK(CaptureZlib<CImageTile32>)->Name("capture/zlib1/32")->Unit(benchmark::kMillisecond);
BENCHMARK(CaptureMemcpy<CImageTile32>)->Name("capture/memcpy/32")->Unit(benchmark::kMillisecond);
BENCHMARK(RestoreVask<CImageTile32>)->Name("restore/vask/32")->Unit(benchmark::kMillisecond);
BENCHMARK(RestoreSnappy<CImageTile32>)->Name("restore/snappy/32")->Unit(benchmark::kMillisecond);
BENCHMARK(RestoreMemcpy<CImageTile32>)->Name("restore/memcpy/32")->Unit(benchmark::kMillisecond);
// The same contenders on 64-bit pixels. Their byte counts follow the pixel size, so the MB/s can
// be set beside the 32-bit ones.
BENCHMARK(CaptureVask<CImageTile64>)->Name("capture/vask/64")->Unit(benchmark::kMillisecond);
BENCHMARK(CaptureSnappy<CImageTile64>)->Name("capture/snappy/64")->Unit(benchmark::kMillisecond);
BENCHMARK(CaptureZlib<CImageTile64>)->Name("capture/zlib1/64")->Unit(benchmark::kMillisecond);
BENCHMARK(CaptureMemcpy<CImageTile64>)->Name("capture/memcpy/64")->Unit(benchmark::kMillisecond);
BENCHMARK(RestoreVask<CImageTile64>)->Name("restore/vask/64")->Unit(benchmark::kMillisecond);
BENCHMARK(RestoreSnappy<CImageTile64>)->Name("restore/snappy/64")->Unit(benchmark::kMillisecond);
BENCHMARK(RestoreMemcpy<CImageTile64>)->Name("restore/memcpy/64")->Unit(benchmark::kMillisecond);
// A single iteration is enough: the counters are assigned, not added up, so a further round would
// just replace them.
BENCHMARK(HistoryMemory)->Name("memory/vask")->Iterations(1)->Unit(benchmark::kMillisecond);
