// Debug image dumps and the BMP writers behind them.
//
// A dump writes an intermediate image of the engine as a numbered BMP file
// into the dump folder so that a developer can look at it: the folder, the
// dump counter as at least four digits ("0000", "0001", ... "1234"), "_" and
// the dump's name when one is given, then ".bmp". Dumps happen only while
// the dump switch is on and the dump folder is set; nothing in the program
// turns them on, so a normal run writes none. The dump state is a plain
// process-wide global for the GUI thread (a single-threaded developer aid).
//
// The BMP files are little-endian with bottom-up rows padded with zero bytes
// to a multiple of 4: 1-bit files with a black and white palette (bit 1 is
// white, so an engine ink bit is written as 0), 8-bit files with a grey
// ramp (value 255 - ink), 32-bit files with the engine's B, G, R, A bytes.
#pragma once

#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/core/progress.h"
#include "_manga/core/wstring.h"

namespace vask {

class CDirtyRegion;

// ---- dump state ----

void SetDebugDump(bool on);
// The folder the dump files go to, ending in "/"; empty turns dumps off.
void SetDebugFolder(const WString& folder);
// The dump switch is on and the folder is set.
bool IsDebugOutput();
// The next dump file's path; every call advances the dump counter.
WString MakeDebugDumpPath(const WString& name);

// ---- BMP writers ----
// Each writes the whole image at the resolution in dots per inch, reports
// each written row through SetProgressCount, and returns true when the file
// was created and every write succeeded.

bool SaveBmp1(const CImage1& image, const WString& path, double dpi, TProgressFunc progress);
// Absent tiles are written as their uniform value.
bool SaveTileBmp1(const CImageTile1& image, const WString& path, double dpi, TProgressFunc progress);
bool SaveBmp8(const CImage8& image, const WString& path, double dpi, TProgressFunc progress);
bool SaveTileBmp8(const CImageTile8& image, const WString& path, double dpi, TProgressFunc progress);
bool SaveBmp32(const CImage32& image, const WString& path, double dpi, TProgressFunc progress);

// ---- dumps: nothing unless IsDebugOutput; 600 dots per inch ----
// 16-bit images are dumped as 8 bits, 64-bit ones as 32 bits; 32-bit images
// are flattened over a grey checkerboard of 8-pixel cells first.

void DumpImage1(const CImage1& image, const WString& name = WString());
void DumpTileImage1(const CImageTile1& image, const WString& name = WString());
void DumpImage8(const CImage8& image, const WString& name = WString());
void DumpTileImage8(const CImageTile8& image, const WString& name = WString());
void DumpImage16(const CImage16& image, const WString& name = WString());
void DumpTileImage16(const CImageTile16& image, const WString& name = WString());
void DumpImage32(const CImage32& image, const WString& name = WString());
void DumpTileImage32(const CImageTile32& image, const WString& name = WString());
void DumpImage64(const CImage64& image, const WString& name = WString());
void DumpTileImage64(const CImageTile64& image, const WString& name = WString());
// The region's size in black with a white 124 x 124 square inset by 2 pixels
// in every marked 128-pixel cell.
void DumpDirtyRegion(const CDirtyRegion& region, const WString& name = WString());

} // namespace vask
