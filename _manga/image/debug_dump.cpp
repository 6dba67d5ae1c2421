/*
 * Writes images as BMP files, either to a path the caller gives or as numbered dumps in a debug
 * folder. Every writer goes through WriteBmp, which puts out the header and asks a row callback
 * for each line, so flat and tiled images differ only in how a row is gathered. The dump functions
 * do nothing until the switch is on and a folder is set. 16 and 64-bit images are first converted
 * to 8 and 32 bits, and 32-bit dumps are laid over a checkerboard. The switch, the folder and the
 * running number are shared by all dumps.
 */
#include "_manga/image/debug_dump.h"

#include "_manga/core/bitmask.h"
#include "_manga/image/blt.h"
#include "_manga/core/dirty_region.h"
#include "_manga/core/file.h"
#include "_manga/core/maths.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace vask {

namespace {

// Goes into the header's resolution fields only; no pixels are scaled by it.
constexpr double kDumpDpi = 600.0;
// Edge of a tile in pixels. As a multiple of 8 it lets each tile of a 1-bit image start on a whole
// byte of the row.
constexpr int32_t kTileSize = 128;
constexpr int32_t kFileHeaderSize = 14;
constexpr int32_t kInfoHeaderSize = 40;
// The dump checkerboard: 8-pixel cells, so a period of 16.
constexpr uint32_t kCheckerLight = 0xFFE0E0E0u;
constexpr uint32_t kCheckerDark = 0xFFC0C0C0u;
constexpr int32_t kCheckerPeriod = 16;
// The dirty-region picture: a square inset by 2 pixels in each 128-pixel cell.
constexpr int32_t kCellInset = 2;
constexpr int32_t kCellSquare = 124;

bool g_dumpOn = false;
WString g_dumpFolder;
// Shared by all dump kinds and not reset when the folder changes, so file names sort in the order
// in which the dumps were made.
int g_dumpCounter = 0;

// ---- BMP layout ----

void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    // BMP fields are little-endian; pushing single bytes gives that order on any host, so 0x0102
    // goes out as 02 01.
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFFu);
    Put16(out, v >> 16);
}

// File header, info header and palette of a bottom-up BMP of 1, 8 or 32 bits.
std::vector<uint8_t> MakeBmpHeader(int32_t w, int32_t h, int32_t bits, int32_t stride, double dpi)
{
    const uint32_t colours = bits == 1 ? 2u : bits == 8 ? 256u : 0u;
    // Pixel data starts after 54 header bytes and 4 bytes per palette entry: 62 for 1 bit, 1078
    // for 8 bits and 54 for 32 bits.
    const uint32_t offset = kFileHeaderSize + kInfoHeaderSize + 4u * colours;
    const uint32_t imageSize = static_cast<uint32_t>(static_cast<uint64_t>(h) * static_cast<uint64_t>(stride));
    const uint32_t dpm = static_cast<uint32_t>(DpiToDpm(dpi));

    std::vector<uint8_t> out;
    out.reserve(offset);
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + imageSize);
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, offset);
    Put32(out, kInfoHeaderSize);
    Put32(out, static_cast<uint32_t>(w));
    // A positive height marks the rows as bottom-up, which must match the order in which WriteBmp
    // sends them.
    Put32(out, static_cast<uint32_t>(h));
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(bits));
    Put32(out, 0);
    // The format allows an image size of 0 for uncompressed data; the file size above still counts
    // the pixels.
    Put32(out, bits == 1 ? 0u : imageSize);
    Put32(out, dpm);
    Put32(out, dpm);
    Put32(out, colours);
    Put32(out, colours);
    if (bits == 1) {
        // Bit 0 is black and bit 1 white, which is why EngineBitsToBmp inverts the ink bits.
        Put32(out, 0x00000000u);
        Put32(out, 0x00FFFFFFu);
    } else if (bits == 8) {
        // Entry i has blue, green and red all equal to i, so a pixel byte is its own grey level.
        for (uint32_t i = 0; i < 256; ++i)
            Put32(out, i * 0x010101u);
    }
    return out;
}

// Writes a w x h BMP whose file rows fillRow (image row, stride bytes of
// zeros to overwrite) produces; rows go out bottom-up.
template <class TFillRow>
bool WriteBmp(const WString& path, int32_t w, int32_t h, int32_t bits, double dpi, TProgressFunc progress,
              TFillRow fillRow)
{
    // Keeps w * bits within an int for the stride below: at 32 bits the widest image is 67108863
    // pixels. It comes before the file is opened, so a refused image leaves an existing file
    // alone.
    if (static_cast<int64_t>(w) * bits > INT_MAX)
        return false;
    int32_t stride = 0;
    int32_t paddingBits = 0;
    // BMP rows take up a multiple of 4 bytes, so 10 one-bit pixels still need 4.
    GetStride32(w * bits, stride, paddingBits);

    CFile file;
    if (!file.OpenWrite(path))
        return false;
    const std::vector<uint8_t> header = MakeBmpHeader(w, h, bits, stride, dpi);
    file.Write(header.data(), static_cast<int>(header.size()));
    std::vector<uint8_t> row(static_cast<size_t>(stride));
    for (int32_t i = 0; i < h && !file.IsWriteFailed(); ++i) {
        // The callbacks fill only the bytes that hold pixels, so clearing the row each time keeps
        // the padding at 0.
        std::fill(row.begin(), row.end(), 0);
        // File row 0 is the bottom image row, h - 1.
        fillRow(h - 1 - i, row.data());
        file.Write(row.data(), stride);
        SetProgressCount(progress, i, h);
    }
    // Written bytes may still wait in the stream's buffer, so an error such as a full disk can
    // first show here. The flush needs the open handle and therefore comes before Close.
    const bool flushed = std::fflush(file.GetHandle()) == 0;
    const bool written = flushed && !file.IsWriteFailed();
    file.Close();
    return written;
}

// Engine bytes (leftmost pixel in the lowest bit, 1 = ink) as BMP bytes
// (leftmost pixel in the highest bit, 1 = white).
void EngineBitsToBmp(const uint8_t* engine, int32_t count, uint8_t* out)
{
    // A byte 0x01, with only the leftmost pixel as ink, reverses to 0x80 and inverts to 0x7F: the
    // leftmost pixel is black and the other seven white. ReverseBits works in place, hence the
    // local copy.
    for (int32_t i = 0; i < count; ++i) {
        uint8_t byte = engine[i];
        ReverseBits(byte);
        out[i] = static_cast<uint8_t>(~byte);
    }
}

// Full ink, 255, becomes black 0 and no ink becomes white 255.
void InkToGrey(const TPixel8* ink, int32_t count, uint8_t* out)
{
    for (int32_t i = 0; i < count; ++i)
        out[i] = static_cast<uint8_t>(255 - ink[i].m_v);
}

// Row y of a 1-bit tiled image as engine bytes; an absent tile gives bytes
// of all ones for a non-zero uniform value. Reads without touching the
// tiles' edit counts.
void GatherTileRow1(const CImageTile1& image, int32_t y, uint8_t* out)
{
    const int32_t bytesPerTile = kTileSize / 8;
    const int32_t rowBytes = (image.m_width + 7) / 8;
    const int32_t tileRow = y / kTileSize;
    for (int32_t col = 0; col < image.m_tilesX; ++col) {
        const int32_t first = col * bytesPerTile;
        // The last column may be cut short: a width of 200 gives 25 row bytes, so column 1 starts
        // at byte 16 and copies 9. This relies on m_tilesX being the width in tiles, rounded up.
        const int32_t count = std::min(bytesPerTile, rowBytes - first);
        // Tiles are stored row by row, and m_uniform runs parallel to m_tiles, so one index serves
        // both.
        const int32_t n = col + tileRow * image.m_tilesX;
        if (const CImage1* tile = image.m_tiles[n])
            std::memcpy(out + first, tile->GetRowConst(y % kTileSize), static_cast<size_t>(count));
        else
            std::memset(out + first, image.m_uniform[n].m_v != 0 ? 0xFF : 0x00, static_cast<size_t>(count));
    }
}

// Row y of an 8-bit tiled image; an absent tile gives its uniform value.
void GatherTileRow8(const CImageTile8& image, int32_t y, TPixel8* out)
{
    const int32_t tileRow = y / kTileSize;
    for (int32_t col = 0; col < image.m_tilesX; ++col) {
        const int32_t first = col * kTileSize;
        // With a width of 300, column 2 starts at 256 and has 44 pixels left; the limit keeps the
        // copy inside the caller's row of m_width pixels.
        const int32_t count = std::min(kTileSize, image.m_width - first);
        const int32_t n = col + tileRow * image.m_tilesX;
        if (const CImage8* tile = image.m_tiles[n])
            std::memcpy(out + first, tile->RowPtrConst(0, y % kTileSize, count), count * sizeof(TPixel8));
        else
            std::fill(out + first, out + first + count, image.m_uniform[n]);
    }
}

// A 32-bit tiled image as one flat image, absent tiles as their uniform value.
void FlattenTiles(const CImageTile32& image, CImage32& flat)
{
    flat.Fill(TPixel32{0});
    for (int32_t row = 0; row < image.m_tilesY; ++row) {
        for (int32_t col = 0; col < image.m_tilesX; ++col) {
            const int32_t n = col + row * image.m_tilesX;
            // The fill is passed a whole 128-pixel tile even at the right and bottom edges: in an
            // image 300 wide the third column extends to 384, so FillRect has to clip.
            if (const CImage32* tile = image.m_tiles[n])
                flat.CopyAt(col * kTileSize, row * kTileSize, *tile);
            else
                flat.FillRect(col * kTileSize, row * kTileSize, kTileSize, kTileSize, image.m_uniform[n]);
        }
    }
}

// Flattens the image in place, so callers hand over a copy they no longer need. The checkerboard
// makes transparent parts visible as such in the picture.
void SaveOnChecker(CImage32& image, const WString& name)
{
    image.FlattenOnChecker(TPixel32{kCheckerLight}, TPixel32{kCheckerDark}, kCheckerPeriod);
    SaveBmp32(image, MakeDebugDumpPath(name), kDumpDpi, nullptr);
}

} // namespace

// ---- dump state ----

void SetDebugDump(bool on)
{
    g_dumpOn = on;
}

void SetDebugFolder(const WString& folder)
{
    // The folder is put in front of the file name as it stands, so it must end with a separator.
    g_dumpFolder = folder;
}

bool IsDebugOutput()
{
    return g_dumpOn && !g_dumpFolder.empty();
}

// Each call uses up a number, whether or not the file gets written. With the number at 7, folder
// "out/" and name "mask" the path is out/0007_mask.bmp.
WString MakeDebugDumpPath(const WString& name)
{
    std::string number = std::to_string(g_dumpCounter++);
    // Numbers of more than four digits stay as they are; the test also keeps the unsigned
    // subtraction from wrapping round.
    if (number.size() < 4)
        number.insert(0, 4 - number.size(), '0');
    WString path = g_dumpFolder + WString(number.begin(), number.end());
    if (!name.empty())
        path += u"_" + name;
    return path + u".bmp";
}

// ---- BMP writers ----

bool SaveBmp1(const CImage1& image, const WString& path, double dpi, TProgressFunc progress)
{
    const int32_t rowBytes = (image.m_width + 7) / 8;
    return WriteBmp(path, image.m_width, image.m_height, 1, dpi, progress, [&](int32_t y, uint8_t* out) {
        EngineBitsToBmp(image.GetRowConst(y), rowBytes, out);
    });
}

bool SaveTileBmp1(const CImageTile1& image, const WString& path, double dpi, TProgressFunc progress)
{
    const int32_t rowBytes = (image.m_width + 7) / 8;
    // One row buffer serves the whole image; each gather overwrites all of it, so nothing of the
    // previous row shows through.
    std::vector<uint8_t> engine(static_cast<size_t>(rowBytes));
    return WriteBmp(path, image.m_width, image.m_height, 1, dpi, progress, [&](int32_t y, uint8_t* out) {
        GatherTileRow1(image, y, engine.data());
        EngineBitsToBmp(engine.data(), rowBytes, out);
    });
}

bool SaveBmp8(const CImage8& image, const WString& path, double dpi, TProgressFunc progress)
{
    const int32_t w = image.m_width;
    return WriteBmp(path, w, image.m_height, 8, dpi, progress,
                    [&](int32_t y, uint8_t* out) { InkToGrey(image.RowPtrConst(0, y, w), w, out); });
}

bool SaveTileBmp8(const CImageTile8& image, const WString& path, double dpi, TProgressFunc progress)
{
    const int32_t w = image.m_width;
    std::vector<TPixel8> engine(static_cast<size_t>(w));
    return WriteBmp(path, w, image.m_height, 8, dpi, progress, [&](int32_t y, uint8_t* out) {
        GatherTileRow8(image, y, engine.data());
        InkToGrey(engine.data(), w, out);
    });
}

// Copies rows unchanged: on a little-endian host a 0xAARRGGBB pixel lies in memory as blue, green,
// red, alpha, the byte order of a 32-bit BMP. The alpha lands in the fourth byte.
bool SaveBmp32(const CImage32& image, const WString& path, double dpi, TProgressFunc progress)
{
    const size_t rowBytes = static_cast<size_t>(image.m_width) * sizeof(TPixel32);
    return WriteBmp(path, image.m_width, image.m_height, 32, dpi, progress,
                    [&](int32_t y, uint8_t* out) { std::memcpy(out, image.PixelPtrConst(0, y), rowBytes); });
}

// ---- dumps ----

void DumpImage1(const CImage1& image, const WString& name)
{
    // The test comes before MakeDebugDumpPath, so no numbers are used up while dumping is off. The
    // save's result is dropped, so a failed dump does not disturb the caller.
    if (IsDebugOutput())
        SaveBmp1(image, MakeDebugDumpPath(name), kDumpDpi, nullptr);
}

void DumpTileImage1(const CImageTile1& image, const WString& name)
{
    if (IsDebugOutput())
        SaveTileBmp1(image, MakeDebugDumpPath(name), kDumpDpi, nullptr);
}

void DumpImage8(const CImage8& image, const WString& name)
{
    if (IsDebugOutput())
        SaveBmp8(image, MakeDebugDumpPath(name), kDumpDpi, nullptr);
}

void DumpTileImage8(const CImageTile8& image, const WString& name)
{
    if (IsDebugOutput())
        SaveTileBmp8(image, MakeDebugDumpPath(name), kDumpDpi, nullptr);
}

// Converts a wide image to the narrower format the dump writers take, then dumps that.
template <class TNarrow, class TContext, class TWide>
void DumpConverted(const TWide& image, const WString& name, void (*dump)(const TNarrow&, const WString&))
{
    // The dump function tests this again, but asking here first spares the allocation and the
    // conversion when dumping is off.
    if (!IsDebugOutput())
        return;
    TNarrow narrow(image.m_width, image.m_height);
    TContext ctx;
    BltWhole(ctx, narrow, 0, 0, image);
    // Only the final writer makes a path, so a converted image still takes a single number.
    dump(narrow, name);
}

void DumpImage16(const CImage16& image, const WString& name)
{
    DumpConverted<CImage8, TPaintContext8>(image, name, DumpImage8);
}

void DumpTileImage16(const CImageTile16& image, const WString& name)
{
    DumpConverted<CImageTile8, TPaintContext8>(image, name, DumpTileImage8);
}

void DumpImage32(const CImage32& image, const WString& name)
{
    if (!IsDebugOutput())
        return;
    // The image is const and SaveOnChecker overwrites its argument, so the checkerboard goes into
    // a copy.
    CImage32 copy(image);
    SaveOnChecker(copy, name);
}

void DumpTileImage32(const CImageTile32& image, const WString& name)
{
    if (!IsDebugOutput())
        return;
    CImage32 flat(image.m_width, image.m_height);
    FlattenTiles(image, flat);
    SaveOnChecker(flat, name);
}

void DumpImage64(const CImage64& image, const WString& name)
{
    DumpConverted<CImage32, TPaintContext32>(image, name, DumpImage32);
}

void DumpTileImage64(const CImageTile64& image, const WString& name)
{
    // Takes two steps: the tiles are converted to 32 bits here, then DumpTileImage32 flattens them
    // and adds the checkerboard.
    DumpConverted<CImageTile32, TPaintContext32>(image, name, DumpTileImage32);
}

// Draws the region at full pixel size on black, with a white square for each marked cell. The
// square of cell (1, 0) covers x 130 to 253, so neighbouring marked cells stay apart by a gap of 4
// pixels.
void DumpDirtyRegion(const CDirtyRegion& region, const WString& name)
{
    if (!IsDebugOutput())
        return;
    CImage32 image(region.GetWidth(), region.GetHeight());
    image.Fill(TPixel32{0xFF000000u});
    for (int32_t row = 0; row < region.GetRows(); ++row) {
        for (int32_t col = 0; col < region.GetCols(); ++col) {
            if (region.GetCell(col, row)->m_marked)
                image.FillRect(col * kTileSize + kCellInset, row * kTileSize + kCellInset, kCellSquare, kCellSquare,
                               TPixel32{0xFFFFFFFFu});
        }
    }
    // Every pixel here is opaque, so the picture is saved directly, without the checkerboard.
    SaveBmp32(image, MakeDebugDumpPath(name), kDumpDpi, nullptr);
}

} // namespace vask
