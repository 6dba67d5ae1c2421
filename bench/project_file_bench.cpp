// Whole project files: SaveProject and LoadProject of a 4961 x 7323 comic
// page of 20 layers (17 painted 32-bit, two 8-bit, one 1-bit) at 1 and 8
// worker threads, against libtiff writing and reading the same layers as a
// 20-directory 128 x 128 tiled Deflate TIFF, deflated by libdeflate at level
// 6 as our tiles are. Each layer has painted areas (colour ramps with soft
// noise), flat areas and empty ones. The peers take our tiles row by row,
// so their time is libtiff's own, and they run on one thread at every
// thread count.
//   "libtiff" deflates every tile and reads every tile into a block of its
//   own (each directory's tiles released before the next).
//   "libtiff_same_shortcuts" does what our save and load skip, as we do:
//   a flat or empty tile is deflated once per value and written raw with
//   TIFFWriteRawTile, and the load decodes only the tiles our file stores
//   (painted ones and flat ones of a non-zero value). Its set-up checks that
//   the TIFF decodes to exactly our pixels.
//   "deflate_only" (one thread) deflates exactly what our save deflates, at
//   the same level, and nothing else: its ratio to our save is the share of
//   the save spent in deflate.
//
// The incremental save of the same document after one 32-bit layer changed
// ("save_fast"), over the file saved before as the window's Save does, runs
// against the full save and libtiff and reports its phases as counters
// (reading the previous file, writing the parts, packing them, copying the
// unchanged entries, verifying: milliseconds, mean of the iterations);
// "autosave" runs one whole auto-save pass (snappy tiles) and reports its
// longest step and its longest layer step as counters (process CPU
// milliseconds).
//
// "load_unreadable" loads a small file of n "Layer" elements whose sizes do
// not parse (n from 1000 to 16000) and fits the load's time to n: a file of
// thousands of such elements must load in moments, each element walked over
// a bounded number of times.
//
// A load runs once untimed before it is timed, so that each side's timed
// loads find the heap as its own load leaves it, not as the cases before
// it left it.
//
// Memory: every benchmark also runs its operation once in a fresh process
// of this program and reports extra_MiB, the peak resident set beyond what
// that process held before the operation (the document to save), for our
// loads less the loaded document's own estimate and for the like-for-like
// peer's less the tiles it keeps. Files go to /dev/shm when it can be written.
#include "_manga/core/file.h"
#include "_manga/core/parallel.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/zlib_block.h"
#include "_manga/core/zlib_repeat.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image_tile.h"
#include "_manga/image/image_tile_format.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/project/auto_save.h"
#include "_manga/project/project_container.h"
#include "_manga/project/project_file.h"
#include "_manga/project/project_incremental.h"
#include "_manga/project/project_save_info.h"
#include "_manga/project/project_xml.h"
#include "_manga/undo/manga_undo.h"

#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <sys/resource.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace {

using namespace vask;

const int32_t kWidth = 4961;
const int32_t kHeight = 7323;
const int32_t kTile = 128;
const int32_t kColourLayers = 17;
// The deflate level of our tiles and of both peers.
const int kDeflateLevel = 6;

std::string ScratchPath(const char* name)
{
    const std::string folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return folder + "/qm-project-bench-" + std::to_string(getpid()) + "-" + name;
}

uint32_t Hash(int32_t x, int32_t y, int32_t seed)
{
    uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u ^
                 static_cast<uint32_t>(seed) * 0xC2B2AE3Du;
    return h ^ (h >> 15);
}

// 0: empty, 1: flat, 2: painted, by tile and layer.
int TileUse(int32_t col, int32_t row, int32_t layer)
{
    const uint32_t h = Hash(col / 3, row / 3, layer) % 10;
    return h < 4 ? 0 : h < 6 ? 1 : 2;
}

uint32_t PaintedColour(int32_t x, int32_t y, int32_t layer)
{
    const uint32_t noise = Hash(x, y, layer) & 0x03030303u;
    const uint32_t r = (static_cast<uint32_t>(x + layer * 97) >> 4) & 0xFF;
    const uint32_t g = (static_cast<uint32_t>(y) >> 5) & 0xFF;
    const uint32_t b = static_cast<uint32_t>((x + y) >> 6) & 0xFF;
    return (0xFFu << 24 | r << 16 | g << 8 | b) ^ noise;
}

template <class TTiled, class TValue>
void PaintLayer(TTiled& image, int32_t layer, TValue value)
{
    for (int32_t row = 0; row < image.m_tilesY; ++row) {
        for (int32_t col = 0; col < image.m_tilesX; ++col) {
            const int use = TileUse(col, row, layer);
            if (use == 0)
                continue;
            if (use == 1) {
                image.FillTile(col, row, value(col * kTile, row * kTile));
                continue;
            }
            auto* tile = image.GetTileForWrite(col, row);
            for (int32_t y = 0; y < kTile; ++y) {
                for (int32_t x = 0; x < kTile; ++x)
                    tile->SetPixelUnchecked(x, y, value(col * kTile + x, row * kTile + y));
            }
        }
    }
}

struct TBenchDoc {
    TDocEnv m_env;
    CMangaDoc m_doc{&m_env};
};

TBenchDoc& Document()
{
    static TBenchDoc* s_doc = [] {
        TBenchDoc* bench = new TBenchDoc();
        CMangaDoc& doc = bench->m_doc;
        doc.Clear(kWidth, kHeight);
        int32_t index = 0;
        for (int32_t i = 0; i < 20; ++i) {
            if (i == 0) {
                PaintLayer(doc.AddLayer1(&index, false)->m_image1, i,
                           [](int32_t x, int32_t y) { return TPixel1{static_cast<uint8_t>(Hash(x / 9, y / 9, 0) & 1)}; });
            } else if (i <= 2) {
                PaintLayer(doc.AddLayer8(&index, false, 0)->m_image8, i, [i](int32_t x, int32_t y) {
                    return TPixel8{static_cast<uint8_t>(PaintedColour(x, y, i) >> 8)};
                });
            } else {
                PaintLayer(doc.AddLayer32(&index, false, false)->m_image32, i,
                           [i](int32_t x, int32_t y) { return TPixel32{PaintedColour(x, y, i)}; });
            }
        }
        return bench;
    }();
    return *s_doc;
}

// ---- the peers ----

enum TPeerMode { PEER_PLAIN, PEER_SHORTCUTS };

// A tile's bytes for the peer, row by row from our tile (an absent tile's
// rows filled with its value), so that the peer's time is its own work.
template <class TTiled>
void CopyTile(const TTiled& image, int32_t col, int32_t row, std::vector<uint8_t>& out)
{
    typedef TTileFormat<typename TTiled::TImageType> F;
    const int32_t n = row * image.m_tilesX + col;
    const auto* tile = image.m_tiles[n];
    for (int32_t y = 0; y < kTile; ++y) {
        uint8_t* line = &out[size_t(y) * F::kChunkBytes];
        if (tile != nullptr)
            std::memcpy(line, tile->m_pixels + size_t(y) * tile->m_stride, F::kChunkBytes);
        else
            F::FillChunk(line, image.m_uniform[n]);
    }
}

// The peer stores 1-bit rows with the first pixel in the high bit, we in the low one.
void ReverseBits(std::vector<uint8_t>& bytes)
{
    static const auto s_reversed = [] {
        std::array<uint8_t, 256> table{};
        for (int v = 0; v < 256; ++v) {
            for (int bit = 0; bit < 8; ++bit)
                table[v] |= static_cast<uint8_t>(((v >> bit) & 1) << (7 - bit));
        }
        return table;
    }();
    for (uint8_t& byte : bytes)
        byte = s_reversed[byte];
}

// Runs run(image) on the layer's tiled image.
template <class TRun>
void WithTiles(const CMangaLayer& layer, TRun run)
{
    if (layer.IsKind1())
        run(layer.m_image1);
    else if (layer.IsKind8())
        run(layer.m_image8);
    else
        run(layer.m_image32);
}

// Tile n of the layer as the peer stores it.
void PeerTileBytes(const CMangaLayer& layer, int32_t n, std::vector<uint8_t>& out)
{
    WithTiles(layer, [&](const auto& image) { CopyTile(image, n % image.m_tilesX, n / image.m_tilesX, out); });
    if (layer.IsKind1())
        ReverseBits(out);
}

// True, with its value's bits, when tile n of the layer is absent (flat or empty).
bool IsFlatTile(const CMangaLayer& layer, int32_t n, uint64_t& bits)
{
    bool flat = false;
    WithTiles(layer, [&](const auto& image) {
        typedef TTileFormat<typename std::decay_t<decltype(image)>::TImageType> F;
        flat = image.m_tiles[n] == nullptr;
        bits = F::Bits(image.m_uniform[n]);
    });
    return flat;
}

// The tiles our file stores of each layer (painted ones and flat ones of a
// non-zero value), in tile order.
const std::vector<std::vector<uint32_t>>& StoredTiles()
{
    static const std::vector<std::vector<uint32_t>> s_stored = [] {
        CMangaDoc& doc = Document().m_doc;
        std::vector<std::vector<uint32_t>> stored(size_t(doc.GetLayerCount()));
        for (int32_t i = 0; i < doc.GetLayerCount(); ++i) {
            const CMangaLayer& layer = *doc.GetLayer(i);
            WithTiles(layer, [&](const auto& image) {
                for (int32_t n = 0; n < image.m_tileCount; ++n) {
                    uint64_t bits = 0;
                    if (!IsFlatTile(layer, n, bits) || bits != 0)
                        stored[size_t(i)].push_back(uint32_t(n));
                }
            });
        }
        return stored;
    }();
    return s_stored;
}

void SetTiffLayout(TIFF* tiff, int bits, int samples)
{
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    if (samples == 4) {
        const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, samples == 4 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tiff, TIFFTAG_ZIPQUALITY, kDeflateLevel);
    TIFFSetField(tiff, TIFFTAG_DEFLATE_SUBCODEC, DEFLATE_SUBCODEC_LIBDEFLATE);
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, kTile);
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, kTile);
}

// The deflated tiles of one value, each made once.
class CFlatTileCache {
public:
    CFlatTileCache() : m_compressor(libdeflate_alloc_compressor(kDeflateLevel)) {}
    ~CFlatTileCache() { libdeflate_free_compressor(m_compressor); }
    CFlatTileCache(const CFlatTileCache&) = delete;
    CFlatTileCache& operator=(const CFlatTileCache&) = delete;

    // Every directory holds another pixel format.
    void Clear() { m_packed.clear(); }

    // The deflated tile n of the layer, of the value bits.
    const std::vector<uint8_t>& Get(const CMangaLayer& layer, int32_t n, uint64_t bits, std::vector<uint8_t>& tile)
    {
        std::vector<uint8_t>& packed = m_packed[bits];
        if (packed.empty()) {
            PeerTileBytes(layer, n, tile);
            packed.resize(libdeflate_zlib_compress_bound(m_compressor, tile.size()));
            packed.resize(libdeflate_zlib_compress(m_compressor, tile.data(), tile.size(), packed.data(), packed.size()));
        }
        return packed;
    }

private:
    libdeflate_compressor* m_compressor;
    std::unordered_map<uint64_t, std::vector<uint8_t>> m_packed;
};

void WriteTiff(const std::string& path, TPeerMode mode)
{
    CMangaDoc& doc = Document().m_doc;
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (tiff == nullptr)
        return;
    std::vector<uint8_t> tile;
    CFlatTileCache flat;
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i) {
        const CMangaLayer& layer = *doc.GetLayer(i);
        const int bits = layer.IsKind1() ? 1 : 8;
        const int samples = layer.IsKind32() ? 4 : 1;
        SetTiffLayout(tiff, bits, samples);
        tile.assign(size_t(kTile) * kTile * samples * bits / 8, 0);
        flat.Clear();
        const int32_t count = int32_t(TIFFNumberOfTiles(tiff));
        for (int32_t n = 0; n < count; ++n) {
            uint64_t value = 0;
            if (mode == PEER_SHORTCUTS && IsFlatTile(layer, n, value)) {
                const std::vector<uint8_t>& packed = flat.Get(layer, n, value, tile);
                TIFFWriteRawTile(tiff, uint32_t(n), const_cast<uint8_t*>(packed.data()), tmsize_t(packed.size()));
                continue;
            }
            PeerTileBytes(layer, n, tile);
            TIFFWriteEncodedTile(tiff, uint32_t(n), tile.data(), tmsize_t(tile.size()));
        }
        TIFFWriteDirectory(tiff);
    }
    TIFFClose(tiff);
}

// The plain peer reads each directory into its tiles and releases them
// before the next; the like-for-like one keeps every layer's tiles until the
// file is read, as a loaded document holds its layers. The bytes of the
// tiles kept.
uint64_t ReadTiff(const std::string& path, TPeerMode mode)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    if (tiff == nullptr)
        return 0;
    uint64_t kept = 0;
    const std::vector<std::vector<uint32_t>>& stored = StoredTiles();
    std::vector<std::vector<std::unique_ptr<uint8_t[]>>> layers(stored.size());
    size_t directory = 0;
    do {
        const uint32_t count = TIFFNumberOfTiles(tiff);
        const tmsize_t size = TIFFTileSize(tiff);
        std::vector<std::unique_ptr<uint8_t[]>> tiles(count);
        const auto read = [&](uint32_t n) {
            tiles[n].reset(new uint8_t[size_t(size)]);
            TIFFReadEncodedTile(tiff, n, tiles[n].get(), size);
        };
        if (mode == PEER_SHORTCUTS) {
            for (const uint32_t n : stored[directory])
                read(n);
            kept += uint64_t(size) * stored[directory].size();
            layers[directory] = std::move(tiles);
        } else {
            for (uint32_t n = 0; n < count; ++n)
                read(n);
        }
        benchmark::DoNotOptimize(tiles.data());
        ++directory;
    } while (directory < stored.size() && TIFFReadDirectory(tiff));
    benchmark::DoNotOptimize(layers.data());
    TIFFClose(tiff);
    return kept;
}

// Empty when every tile of every directory of the TIFF decodes to exactly
// our layer's bytes, else what differs.
std::string CheckTiffPixels(const std::string& path)
{
    CMangaDoc& doc = Document().m_doc;
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    if (tiff == nullptr)
        return "the TIFF cannot be opened";
    std::string fault;
    std::vector<uint8_t> ours;
    std::vector<uint8_t> theirs;
    for (int32_t i = 0; i < doc.GetLayerCount() && fault.empty(); ++i) {
        if (i > 0 && !TIFFReadDirectory(tiff)) {
            fault = "the TIFF has no directory " + std::to_string(i);
            break;
        }
        const CMangaLayer& layer = *doc.GetLayer(i);
        const tmsize_t size = TIFFTileSize(tiff);
        ours.assign(size_t(size), 0);
        theirs.assign(size_t(size), 0);
        const int32_t count = int32_t(TIFFNumberOfTiles(tiff));
        for (int32_t n = 0; n < count && fault.empty(); ++n) {
            PeerTileBytes(layer, n, ours);
            if (TIFFReadEncodedTile(tiff, uint32_t(n), theirs.data(), size) != size || ours != theirs)
                fault = "layer " + std::to_string(i) + " tile " + std::to_string(n) + " decodes to other pixels";
        }
    }
    TIFFClose(tiff);
    return fault;
}

// What our save deflates of one tiled image, at the same level and by the
// same calls: every painted tile, and every flat tile of a non-zero value
// whose value differs from the last flat tile's (one row repeated). The
// deflated bytes.
template <class TTiled>
int64_t DeflateSavedTiles(const TTiled& image, std::vector<uint8_t>& scratch)
{
    typedef TTileFormat<typename TTiled::TImageType> F;
    const int capacity = int(scratch.size());
    uint8_t row[F::kChunkBytes];
    int64_t total = 0;
    bool haveLast = false;
    uint64_t last = 0;
    for (int32_t n = 0; n < image.m_tileCount; ++n) {
        int length = 0;
        if (const auto* tile = image.m_tiles[n]) {
            CompressZlib(tile->m_pixels, F::kChunkBytes * kTile, scratch.data(), length, capacity);
        } else {
            const uint64_t bits = F::Bits(image.m_uniform[n]);
            if (bits == 0 || (haveLast && bits == last))
                continue;
            F::FillChunk(row, image.m_uniform[n]);
            if (!CompressZlibRepeated(row, F::kChunkBytes, kTile, scratch.data(), length, capacity)) {
                typename TTiled::TImageType filled(kTile, kTile);
                filled.Fill(image.m_uniform[n]);
                CompressZlib(filled.m_pixels, F::kChunkBytes * kTile, scratch.data(), length, capacity);
            }
            haveLast = true;
            last = bits;
        }
        total += length;
    }
    return total;
}

// ---- ours ----

void SaveOurs(const std::string& path)
{
    TProjectSaveInfo info;
    if (!SaveProject(Document().m_doc, Utf8ToWString(path), info))
        std::fprintf(stderr, "save failed: %u\n", info.m_error);
}

// The loaded document's memory estimate.
uint64_t LoadOurs(const std::string& path)
{
    TBenchDoc loaded;
    TProjectLoadInfo info;
    info.m_loadPixels = true;
    LoadProject(loaded.m_doc, Utf8ToWString(path), nullptr, info, nullptr);
    return loaded.m_doc.GetMemoryUsage();
}

// ---- measuring ----

int64_t CurrentRssBytes()
{
    FILE* statm = std::fopen("/proc/self/statm", "r");
    long pages = 0;
    long resident = 0;
    if (statm != nullptr) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return int64_t(resident) * sysconf(_SC_PAGESIZE);
}

// One operation in a fresh process of this program (QM_PROJECT_BENCH_CHILD
// = "<operation> <threads> <path>", see RunChildOperation): its peak
// resident set beyond what it held before the operation, less what the
// operation keeps (the loaded document), in MiB; -1 when it cannot be run.
double ChildExtraMiB(const std::string& operation, int64_t threads, const std::string& path)
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length <= 0)
        return -1;
    self[length] = 0;
    const std::string command =
        "QM_PROJECT_BENCH_CHILD='" + operation + " " + std::to_string(threads) + " " + path + "' '" + self + "'";
    FILE* child = popen(command.c_str(), "r");
    double extra = -1;
    if (child == nullptr)
        return -1;
    if (std::fscanf(child, "%lf", &extra) != 1)
        extra = -1;
    pclose(child);
    return extra;
}

class CThreads {
public:
    explicit CThreads(int64_t threads) : m_multi(IsMultiThread()), m_count(GetThreadCount())
    {
        SetMultiThread(threads > 1);
        SetThreadCount(int(threads));
    }
    ~CThreads()
    {
        SetThreadCount(m_count);
        SetMultiThread(m_multi);
    }

private:
    bool m_multi;
    int m_count;
};

void SaveVask(benchmark::State& state)
{
    CThreads threads(state.range(0));
    Document();
    const std::string path = ScratchPath("save.kzp");
    for (auto _ : state)
        SaveOurs(path);
    state.counters["bytes"] = double(GetFileLength(Utf8ToWString(path)));
    state.counters["extra_MiB"] = ChildExtraMiB("save-vask", state.range(0), path);
    std::remove(path.c_str());
}

const char* const kPeerOperations[2][2] = {{"save-tiff", "save-tiff-shortcuts"}, {"load-tiff", "load-tiff-shortcuts"}};

// Skips the benchmark when the peer's TIFF does not hold exactly our pixels.
bool CheckPeerFile(benchmark::State& state, const std::string& path, TPeerMode mode)
{
    if (mode == PEER_PLAIN)
        return true;
    const std::string fault = CheckTiffPixels(path);
    if (fault.empty())
        return true;
    state.SkipWithError(fault.c_str());
    return false;
}

template <TPeerMode kMode>
void SaveTiff(benchmark::State& state)
{
    Document();
    const std::string path = ScratchPath("save.tif");
    WriteTiff(path, kMode);
    if (CheckPeerFile(state, path, kMode)) {
        for (auto _ : state)
            WriteTiff(path, kMode);
        state.counters["bytes"] = double(GetFileLength(Utf8ToWString(path)));
        state.counters["extra_MiB"] = ChildExtraMiB(kPeerOperations[0][kMode], 1, path);
    }
    std::remove(path.c_str());
}

// Deflates what our save deflates, on this thread.
void DeflateOnly(benchmark::State& state)
{
    CMangaDoc& doc = Document().m_doc;
    std::vector<uint8_t> scratch(size_t(4) * kTile * kTile * 2);
    int64_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (int32_t i = 0; i < doc.GetLayerCount(); ++i)
            WithTiles(*doc.GetLayer(i), [&](const auto& image) { bytes += DeflateSavedTiles(image, scratch); });
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = double(bytes);
}

void LoadVask(benchmark::State& state)
{
    CThreads threads(state.range(0));
    const std::string path = ScratchPath("load.kzp");
    SaveOurs(path);
    LoadOurs(path);
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadOurs(path));
    state.counters["extra_MiB"] = ChildExtraMiB("load-vask", state.range(0), path);
    std::remove(path.c_str());
}

template <TPeerMode kMode>
void LoadTiff(benchmark::State& state)
{
    const std::string path = ScratchPath("load.tif");
    WriteTiff(path, kMode);
    StoredTiles();
    if (CheckPeerFile(state, path, kMode)) {
        ReadTiff(path, kMode);
        for (auto _ : state)
            ReadTiff(path, kMode);
        state.counters["extra_MiB"] = ChildExtraMiB(kPeerOperations[1][kMode], 1, path);
    }
    std::remove(path.c_str());
}

const char* const kFastSavePhases[] = {"load_ms", "write_ms", "pack_ms", "copy_ms", "verify_ms"};

// Adds one save's phase times.
void AddPhaseTimes(std::vector<double>& sums, const TIncrementalSaveInfo& info)
{
    sums.resize(std::size(kFastSavePhases), 0.0);
    for (size_t i = 0; i < info.m_phaseTimes.size() && i < sums.size(); ++i)
        sums[i] += info.m_phaseTimes[i];
}

// The mean milliseconds of each phase over the iterations.
void ReportPhaseTimes(benchmark::State& state, const std::vector<double>& sums)
{
    for (size_t i = 0; i < sums.size(); ++i)
        state.counters[kFastSavePhases[i]] = sums[i] / double(std::max<int64_t>(1, state.iterations()));
}

// One changed 32-bit layer, saved incrementally over the file saved before
// the change, as the window's Save does; the phase times as counters.
void SaveFastVask(benchmark::State& state)
{
    CThreads threads(state.range(0));
    CMangaDoc& doc = Document().m_doc;
    const std::string path = ScratchPath("previous.kzp");
    SaveOurs(path);
    std::vector<double> phases;
    for (auto _ : state) {
        doc.GetLayer(7)->m_image32.SetPixel(100, 100, TPixel32{0xFF102030u});
        doc.GetLayer(7)->SetModified();
        TIncrementalSaveInfo info;
        if (!SaveProjectIncremental(doc, info, Utf8ToWString(path), Utf8ToWString(path)) ||
            info.m_phaseTimes.size() != std::size(kFastSavePhases))
            state.SkipWithError("incremental save failed or saved in full");
        AddPhaseTimes(phases, info);
    }
    state.counters["bytes"] = double(GetFileLength(Utf8ToWString(path)));
    ReportPhaseTimes(state, phases);
    std::remove(path.c_str());
}

void SaveFastFull(benchmark::State& state)
{
    CThreads threads(state.range(0));
    CMangaDoc& doc = Document().m_doc;
    const std::string path = ScratchPath("full.kzp");
    for (auto _ : state) {
        doc.GetLayer(7)->SetModified();
        SaveOurs(path);
    }
    std::remove(path.c_str());
}

uint32_t g_benchClock = 0;

uint32_t BenchClock()
{
    return g_benchClock;
}

// CPU time of the whole process (every worker thread), in milliseconds: the
// machines that run these are shared, so wall time says little of one step.
double ProcessCpuMs()
{
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// One whole pass of auto-save steps; the longest step and the longest
// layer step, in process CPU milliseconds.
void AutoSavePass(benchmark::State& state)
{
    CThreads threads(state.range(0));
    CMangaDoc& doc = Document().m_doc;
    const WString xml = Utf8ToWString(ScratchPath("auto.kzq"));
    const WString bin = Utf8ToWString(ScratchPath("auto.kzqbin"));
    double longest = 0;
    double longestLayer = 0;
    for (auto _ : state) {
        CMangaUndo undo(&doc);
        undo.PushDpi(600, 300, "Resolution");
        doc.SetModified();
        g_benchClock = 0;
        CAutoSaveState autoSave(BenchClock);
        autoSave.Step(doc, undo, xml, bin, false); // notices the change
        g_benchClock = 100000;
        int code = autoSave.Step(doc, undo, xml, bin, false);
        while (code == AUTO_SAVE_STARTED || code == AUTO_SAVE_LAYER) {
            const double start = ProcessCpuMs();
            code = autoSave.Step(doc, undo, xml, bin, false);
            const double ms = ProcessCpuMs() - start;
            longest = std::max(longest, ms);
            if (code == AUTO_SAVE_LAYER)
                longestLayer = std::max(longestLayer, ms);
        }
        if (code != AUTO_SAVE_COMPLETE)
            state.SkipWithError("auto-save pass failed");
    }
    state.counters["longest_step_ms"] = longest;
    state.counters["longest_layer_ms"] = longestLayer;
    RemoveFile(xml);
    RemoveFile(bin);
}

// A project file of an XML part alone: n "Layer" elements of a width that
// is not a number.
void WriteUnreadableElements(const std::string& path, int count)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><Ostrel width=\"40\" height=\"40\"><Layers>";
    for (int i = 0; i < count; ++i)
        xml += "<Layer name=\"L\" width=\"x\" height=\"40\" bin=\"layer0img\" type=\"32bpp\"/>";
    xml += "</Layers></Ostrel>";
    const std::string xmlPath = path + ".kzq";
    FILE* file = std::fopen(xmlPath.c_str(), "wb");
    const bool written = file != nullptr && std::fwrite(xml.data(), 1, xml.size(), file) == xml.size();
    if (file != nullptr)
        std::fclose(file);
    if (!written || !PackProject(Utf8ToWString(xmlPath), Utf8ToWString(path + ".none.kzqbin"), Utf8ToWString(path)))
        std::fprintf(stderr, "could not write %s\n", path.c_str());
    std::remove(xmlPath.c_str());
}

void LoadUnreadableElements(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string path = ScratchPath("unreadable.kzp");
    WriteUnreadableElements(path, count);
    for (auto _ : state) {
        TBenchDoc loaded;
        TProjectLoadInfo info;
        if (!LoadProject(loaded.m_doc, Utf8ToWString(path), nullptr, info, nullptr) ||
            loaded.m_doc.GetLayerCount() != 1)
            state.SkipWithError("the load failed or made layers");
    }
    state.SetComplexityN(count);
    std::remove(path.c_str());
}

benchmark::internal::Benchmark* RegisterCase(const std::string& name, void (*run)(benchmark::State&), int threads)
{
    return benchmark::RegisterBenchmark(name.c_str(), run)
        ->Arg(threads)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(2);
}

void Register(const char* name, void (*ours)(benchmark::State&), void (*peer)(benchmark::State&),
              void (*peerSameShortcuts)(benchmark::State&))
{
    for (const int threads : {1, 8}) {
        RegisterCase(std::string(name) + "/vask", ours, threads);
        RegisterCase(std::string(name) + "/libtiff", peer, threads);
        RegisterCase(std::string(name) + "/libtiff_same_shortcuts", peerSameShortcuts, threads);
    }
}

// The child of ChildExtraMiB: runs its operation, prints the figure and ends
// the process before any benchmark runs.
void RunChildOperation(const char* request)
{
    char operation[32] = {};
    int threads = 1;
    char path[4096] = {};
    if (std::sscanf(request, "%31s %d %4095s", operation, &threads, path) != 3)
        std::_Exit(1);
    CThreads setting(threads);
    const std::string op = operation;
    const TPeerMode mode = op.find("-shortcuts") != std::string::npos ? PEER_SHORTCUTS : PEER_PLAIN;
    if (op != "load-vask")
        StoredTiles();
    const int64_t before = CurrentRssBytes();
    uint64_t kept = 0;
    if (op == "save-vask")
        SaveOurs(path);
    else if (op == "load-vask")
        kept = LoadOurs(path);
    else if (op.rfind("save", 0) == 0)
        WriteTiff(path, mode);
    else
        kept = ReadTiff(path, mode);
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.1f\n", (double(usage.ru_maxrss) * 1024.0 - double(before) - double(kept)) / (1 << 20));
    std::fflush(stdout);
    std::_Exit(0);
}

const bool s_registered = [] {
    TIFFSetWarningHandler(nullptr);
    if (const char* request = std::getenv("QM_PROJECT_BENCH_CHILD"))
        RunChildOperation(request);
    Register("save", SaveVask, SaveTiff<PEER_PLAIN>, SaveTiff<PEER_SHORTCUTS>);
    RegisterCase("save/deflate_only", DeflateOnly, 1);
    Register("load", LoadVask, LoadTiff<PEER_PLAIN>, LoadTiff<PEER_SHORTCUTS>);
    Register("save_fast", SaveFastVask, SaveTiff<PEER_PLAIN>, SaveTiff<PEER_SHORTCUTS>);
    for (const int threads : {1, 8}) {
        RegisterCase("save_fast/full", SaveFastFull, threads);
        benchmark::RegisterBenchmark("autosave/vask", AutoSavePass)
            ->Arg(threads)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1);
    }
    benchmark::RegisterBenchmark("load_unreadable/vask", LoadUnreadableElements)
        ->RangeMultiplier(2)->Range(1000, 16000)->Unit(benchmark::kMillisecond)->Complexity();
    return true;
}();

} // namespace
