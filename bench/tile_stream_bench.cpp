// Tile streams of a painted 4000 x 6000 32-bit layer (pencil-textured
// strokes, flat colour areas, a third of the tiles transparent) beside
// libtiff writing and reading the same pixels as a 128 x 128 tiled Deflate
// TIFF:
// - encode/<threads>: WriteTileStream (zlib) into a file at 1 and 8 worker
//   threads, against TIFFWriteEncodedTile of every tile (libtiff has one);
// - decode/<threads>: the payload read from its file and ReadTileStream into
//   a fresh layer (decoding is serial), against TIFFReadEncodedTile of every
//   tile into tile buffers.
// Files go to /dev/shm when it can be written, so the disk does not decide.
#include "_manga/core/file.h"
#include "_manga/core/parallel.h"
#include "_manga/core/text_encoding.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/project/tile_stream.h"

#include <benchmark/benchmark.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace vask;

// The tile grid is 32 columns by 47 rows, 1504 tiles. 4000 / 128 is 31.25, so the last column
// holds 32 picture pixels, and 6000 / 128 is 46.875, so the last row holds 112 lines.
const int32_t kWidth = 4000;
const int32_t kHeight = 6000;
const int32_t kTile = 128;

// The process id keeps two runs at the same time from sharing a file, and the name keeps the two
// formats apart. Nothing here creates or deletes the file; each benchmark removes its own.
std::string ScratchPath(const char* name)
{
    const std::string folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return folder + "/qm-tile-stream-bench-" + std::to_string(getpid()) + "-" + name;
}

// Multiplication binds tighter than ^, so the two products are XORed. The shift then folds high
// bits into the low ones, which are the bits callers mask out. Unsigned arithmetic makes the
// wrap-around well defined.
uint32_t Hash(int32_t x, int32_t y)
{
    uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u;
    return h ^ (h >> 15);
}

// Soft-edged dabs along random walks, keeping the larger alpha.
void PaintStrokes(std::vector<uint32_t>& px, std::mt19937& rng)
{
    for (int stroke = 0; stroke < 400; ++stroke) {
        // Strokes start at column 1400 or beyond, as the flat areas do, which leaves most of the
        // left part of the picture transparent.
        double x = 1400 + rng() % (kWidth - 1400);
        double y = rng() % kHeight;
        const double radius = 3 + rng() % 18;
        const uint32_t colour = rng() & 0xFFFFFF;
        double angle = (rng() % 628) / 100.0;
        for (int step = 0; step < 80; ++step) {
            angle += ((rng() % 100) - 50) / 300.0;
            // A step moves 0.6 of the radius, less than a dab's width, so neighbouring dabs
            // overlap into one stroke.
            x += std::cos(angle) * radius * 0.6;
            y += std::sin(angle) * radius * 0.6;
            // The dab's box is clipped to the picture. A walk that has left the picture gives an
            // empty range here or in the x loop, so it needs no test of its own.
            for (int32_t py = std::max(0, int32_t(y - radius)); py < std::min(kHeight, int32_t(y + radius + 1)); ++py) {
                for (int32_t pxX = std::max(0, int32_t(x - radius)); pxX < std::min(kWidth, int32_t(x + radius + 1));
                     ++pxX) {
                    const double d = std::hypot(pxX - x, py - y);
                    // Alpha falls to 0 at the rim over two pixels: with radius 10, a distance of 9
                    // gives 128 and a distance of 8 or less is clamped to 255.
                    const uint32_t a = uint32_t(std::clamp((radius - d) * 128.0, 0.0, 255.0));
                    uint32_t& p = px[size_t(py) * kWidth + pxX];
                    // The comparison is strict, so a dab never replaces a pixel of equal alpha.
                    // The opaque flat areas therefore stay flat, and an alpha of 0 leaves
                    // transparent pixels at zero. The hash changes just the low four bits of each
                    // colour channel, which gives the strokes their grain.
                    if (a > (p >> 24))
                        p = (a << 24) | (colour ^ (Hash(pxX, py) & 0x0F0F0F));
                }
            }
        }
    }
}

// The picture as rows of BGRA words.
std::vector<uint32_t> MakePicture()
{
    std::vector<uint32_t> px(size_t(kWidth) * kHeight, 0);
    // The fixed seed gives the same picture in each run, so byte counts can be compared. Adding or
    // reordering a draw from rng changes what is painted after it.
    std::mt19937 rng(7);
    for (int area = 0; area < 12; ++area) {
        // An area can start as far right as column 3599 and be up to 1499 wide, so the fill below
        // is clipped: from 3599 at most 401 pixels are written.
        const int32_t x0 = 1400 + rng() % (kWidth - 1800);
        const int32_t y0 = rng() % (kHeight - 1200);
        const int32_t w = 300 + rng() % 1200;
        const int32_t h = 300 + rng() % 1200;
        const uint32_t colour = 0xFF000000u | (rng() & 0xFFFFFF);
        for (int32_t y = y0; y < std::min(kHeight, y0 + h); ++y)
            std::fill_n(&px[size_t(y) * kWidth + x0], std::min(w, kWidth - x0), colour);
    }
    // Strokes come after the areas because their alpha test reads what is already painted.
    PaintStrokes(px, rng);
    return px;
}

const std::vector<uint32_t>& Picture()
{
    // Painted on the first call and kept for the whole process. Callers touch it before their
    // timed loop so that the painting is not measured.
    static const std::vector<uint32_t> s_picture = MakePicture();
    return s_picture;
}

// The layer as a save compacts it.
const CImageTile32& Layer()
{
    static const std::unique_ptr<CImageTile32> s_layer = [] {
        CImage32 flat(kWidth, kHeight);
        // One copy of 96,000,000 bytes, which relies on the rows of flat following each other
        // without padding.
        std::memcpy(flat.m_pixels, Picture().data(), Picture().size() * 4);
        std::unique_ptr<CImageTile32> layer(new CImageTile32(flat));
        layer->Optimize();
        return layer;
    }();
    return *s_layer;
}

// The tile (col, row) of the picture, zero beyond its edges.
void CopyTile(int32_t col, int32_t row, uint32_t* tile)
{
    // The buffer is reused from tile to tile and edge tiles are filled only in part, so without
    // this the previous tile's pixels would show beyond the edge.
    std::fill_n(tile, kTile * kTile, 0u);
    // Column 31 starts at pixel 3968 and so copies 32 pixels a line. A column beyond the grid
    // would make the width negative and must not be passed.
    const int32_t w = std::min(kTile, kWidth - col * kTile);
    for (int32_t y = 0; y < kTile && row * kTile + y < kHeight; ++y)
        std::memcpy(tile + y * kTile, &Picture()[size_t(row * kTile + y) * kWidth + col * kTile], size_t(w) * 4);
}

void WriteTiff(const std::string& path)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
    // RGB accounts for three of the four samples; the fourth has to be declared, here as alpha
    // that is not multiplied into the colours.
    const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, kTile);
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, kTile);
    std::vector<uint32_t> tile(kTile * kTile);
    for (int32_t row = 0; row * kTile < kHeight; ++row) {
        for (int32_t col = 0; col * kTile < kWidth; ++col) {
            CopyTile(col, row, tile.data());
            // TIFFComputeTile takes pixel coordinates, not tile indices. Edge tiles are passed at
            // full size too, 65,536 bytes.
            TIFFWriteEncodedTile(tiff, TIFFComputeTile(tiff, col * kTile, row * kTile, 0, 0), tile.data(),
                                 tile.size() * 4);
        }
    }
    // Closing writes out the TIFF directory, so it belongs to the timed work.
    TIFFClose(tiff);
}

void WriteOurs(const std::string& path)
{
    CFile file;
    file.OpenWrite(Utf8ToWString(path));
    WriteTileStream(Layer(), file, true);
}

void EncodeVask(benchmark::State& state)
{
    // The thread settings outlive this benchmark, so they are saved here and put back at the end
    // for those that run later.
    const bool multi = IsMultiThread();
    const int threads = GetThreadCount();
    SetMultiThread(state.range(0) > 1);
    SetThreadCount(int(state.range(0)));
    // Builds the layer now; otherwise the first iteration would include painting and compacting
    // it.
    Layer();
    const std::string path = ScratchPath("ours");
    for (auto _ : state)
        WriteOurs(path);
    // Reads the length of the file the last iteration left, so the removal has to come later.
    state.counters["bytes"] = double(GetFileLength(Utf8ToWString(path)));
    // A tile with a buffer counts as present, one without a buffer but with a nonzero uniform
    // value as filled. The remaining tiles are the transparent ones.
    int32_t present = 0;
    int32_t filled = 0;
    for (int32_t n = 0; n < Layer().m_tileCount; ++n) {
        present += Layer().m_tiles[n] != nullptr;
        filled += Layer().m_tiles[n] == nullptr && Layer().m_uniform[n].m_v != 0;
    }
    state.counters["present"] = present;
    state.counters["filled"] = filled;
    std::remove(path.c_str());
    SetThreadCount(threads);
    SetMultiThread(multi);
}

void EncodeTiff(benchmark::State& state)
{
    Picture();
    const std::string path = ScratchPath("peer.tif");
    for (auto _ : state)
        WriteTiff(path);
    state.counters["bytes"] = double(GetFileLength(Utf8ToWString(path)));
    std::remove(path.c_str());
}

void DecodeVask(benchmark::State& state)
{
    const std::string path = ScratchPath("ours");
    WriteOurs(path);
    const int64_t size = GetFileLength(Utf8ToWString(path));
    for (auto _ : state) {
        // The buffer, the file read and the new layer are all made inside the loop, so their cost
        // is part of the decode time.
        std::vector<uint8_t> payload(static_cast<size_t>(size));
        CFile file;
        file.OpenRead(Utf8ToWString(path));
        file.Read(payload.data(), int(size));
        CImageTile32 layer(kWidth, kHeight);
        ReadTileStream(layer, payload.data(), size);
        benchmark::DoNotOptimize(layer.m_tiles);
    }
    std::remove(path.c_str());
}

void DecodeTiff(benchmark::State& state)
{
    const std::string path = ScratchPath("peer.tif");
    WriteTiff(path);
    for (auto _ : state) {
        TIFF* tiff = TIFFOpen(path.c_str(), "r");
        const uint32_t count = TIFFNumberOfTiles(tiff);
        // The buffers are held until the iteration ends, so the peer too has the whole picture in
        // memory at once.
        std::vector<std::unique_ptr<uint8_t[]>> tiles(count);
        for (uint32_t n = 0; n < count; ++n) {
            tiles[n].reset(new uint8_t[kTile * kTile * 4]);
            TIFFReadEncodedTile(tiff, n, tiles[n].get(), kTile * kTile * 4);
        }
        TIFFClose(tiff);
        benchmark::DoNotOptimize(tiles.data());
    }
    std::remove(path.c_str());
}

void Register(const char* name, void (*ours)(benchmark::State&), void (*peer)(benchmark::State&))
{
    // Only EncodeVask reads the thread argument; the other functions do the same work for 1 and 8.
    // Wall time is used because work done on other threads is missing from the main thread's CPU
    // time.
    for (const int threads : {1, 8}) {
        benchmark::RegisterBenchmark((std::string(name) + "/vask").c_str(), ours)
            ->Arg(threads)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
        benchmark::RegisterBenchmark((std::string(name) + "/libtiff").c_str(), peer)
            ->Arg(threads)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
    }
}

// The initializer runs before main, which puts the benchmarks in the list before the library runs
// it. The pictures are not painted yet at that point.
const bool s_registered = [] {
    TIFFSetWarningHandler(nullptr);
    Register("encode", EncodeVask, EncodeTiff);
    Register("decode", DecodeVask, DecodeTiff);
    return true;
}();

} // namespace
