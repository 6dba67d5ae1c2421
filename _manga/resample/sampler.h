// Pixel samplers: one output pixel from a source image at a fractional
// position, and the cubic interpolation kernels behind the bicubic ones.
//
// Positions are signed 32-bit 16.16 fixed point. The pixel is ix = x >> 16
// (the floor, also below 0) and only the high byte of the fraction counts:
// fx = (x >> 8) & 255, read as fx / 255, so fx = 255 already gives the next
// pixel in full. Pixels outside the source read 0 (a tiled source is only
// looked up, never grown). 32 and 64-bit colours are interpolated weighted by
// alpha, so transparent samples give no colour.
//
// Every sampler is a stateless template over the source image type with the
// instances listed beside it (defined in the sampler sources); they only read
// the source and may run concurrently on one. Display images derived from
// CImage32 are sampled through the CImage32 instances
// (SampleBilinear<CImage32>(view, ...)).
#pragma once

#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/pixel/pixel.h"

#include <cstddef>
#include <cstdint>

namespace vask {

// 2 x 2 neighbourhood (ix, iy) .. (ix + 1, iy + 1), weights summing to 255.
// False with out = 0 when ix < -1, iy < -1, ix >= width or iy >= height;
// otherwise true. The 8 and 32-bit instances return the value itself when
// all four pixels are equal.
// Instances: CImageTile8, CImageTile16, CImageTile32, CImageTile64, CImage8,
// CImage16, CImage32, CImage64.
template <class TSource>
bool SampleBilinear(const TSource& src, int32_t x, int32_t y, typename TSource::TPixel* out);

// SampleBilinear<CImage32> along a row: out[i] is the sample at
// (x + i dx, y + i dy), the positions adding with 32-bit wrap-around.
void SampleBilinearRow(const CImage32& src, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t count,
                       TPixel32* out);
void SampleBilinearRow(const CImage8& src, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t count, TPixel8* out);
// SampleBilinear<CImage8> at each of count positions: out[i] at (x[i], y[i]).
void SampleBilinearPoints(const CImage8& src, const int32_t* x, const int32_t* y, int32_t count, TPixel8* out);

// An 8-bit image's 2 x 2 blocks laid out for the samplers, inside a frame
// of kFrame zero pixels: pair row y interleaves rows y and y + 1 (byte 2x
// pixel (x, y), byte 2x + 1 pixel (x, y + 1)), so that the four bytes at a
// block's pair are the whole block. m_origin points at the pair of pixel
// (0, 0); pair rows -kFrame .. height, m_stride bytes apart, each holding
// columns -kFrame .. width + kFrame - 1.
struct TFramedImage8 {
    static constexpr int32_t kFrame = 2;
    const uint8_t* m_origin;
    int32_t m_stride;
    int32_t m_width;
    int32_t m_height;
};

// The bytes FrameImage writes for src.
inline size_t GetFramedBytes(const CImage8& src)
{
    const int32_t frame = TFramedImage8::kFrame;
    return static_cast<size_t>(src.m_width + 2 * frame) * 2 * static_cast<size_t>(src.m_height + frame + 1);
}
// Copies src into buffer (GetFramedBytes(src) bytes) inside its frame.
TFramedImage8 FrameImage(const CImage8& src, uint8_t* buffer);
// The buffers of this thread FrameImageForThread copies into, one a slot.
enum TFrameSlot { FRAME_SLOT_LEVEL, FRAME_SLOT_HALF_LEVEL, FRAME_SLOT_TRANSFORM, FRAME_SLOT_COUNT };
// FrameImage into this thread's buffer of the slot, grown as src needs (the
// copy of the slot's last image when src has its pixels byte for byte); the
// copy holds until the slot is framed again on this thread.
TFramedImage8 FrameImageForThread(const CImage8& src, TFrameSlot slot);
// SampleBilinearRow of the image framed, positions in the image's own
// coordinates, each halved toward zero first when halved is set (as a level
// of half the size is read): the same values, every block read straight
// from the rows without edge tests. out must hold count rounded up to a
// multiple of eight samples: those past count are overwritten with others.
void SampleBilinearRow(const TFramedImage8& src, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t count,
                       bool halved, TPixel8* out);
// rows rows of that row sampler (positions not halved): row r from
// (x + r rowDx, y + r rowDy), 32-bit additions wrapping around, into
// out + r outStride, each writing as a row does (count rounded up to a
// multiple of eight samples), one row after the other.
void SampleBilinearRows(const TFramedImage8& src, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t rowDx,
                        int32_t rowDy, int32_t count, int32_t rows, TPixel8* out, ptrdiff_t outStride);

// SampleBilinear<CImageTile32> at (px + i stepX, py + i stepY) for a run
// from i = 0 of at most count samples, and the run's length: the longest
// run whose 2 x 2 blocks all lie inside one present tile, through the row
// sampler on that tile; with AVX2, where that run is shorter than eight
// (blocks on and next to tile edges, absent tiles, outside), up to eight
// samples whose blocks are fetched one by one and mixed at once. The same
// values either way; 0 when neither applies.
int32_t SampleBilinearTileRun(const CImageTile32& src, int64_t px, int64_t py, int64_t stepX, int64_t stepY,
                              int32_t count, TPixel32* out);

// 4 x 4 cubic convolution over columns ix - 1 .. ix + 2 and rows
// iy - 1 .. iy + 2. With wrap, every tap is moved by one period of the
// source size towards the inside (still outside after that: 0). Always
// writes out and returns true.
// Instances: CImageTile8, CImageTile16, CImageTile32, CImageTile64, CImage8,
// CImage32.
template <class TSource>
bool SampleBicubic(const TSource& src, int32_t x, int32_t y, typename TSource::TPixel* out, bool wrap);

// Bilinear blend of the 2 x 2 block to the upper left of (ix, iy) of a flat
// 8-bit image: position ix + f blends pixel ix - 1 (f = 0) into pixel ix
// (f = 255). curve (null or 256 weights indexed by a fraction byte) reshapes
// both fractions; wrap moves taps by one period as in SampleBicubic. Always
// true. Instance: CImage8.
template <class TSource>
bool SampleBilinearCurve(const TSource& src, int32_t x, int32_t y, typename TSource::TPixel* out, const int32_t* curve,
                         bool wrap);

// The source repeats endlessly: every coordinate is reduced into the source.
// An empty source gives 0.
// Nearest pixel, 1 bit (out 0 or 1). Instance: CImageTile1.
template <class TSource>
void SampleNearestWrap(const TSource& src, int32_t x, int32_t y, typename TSource::TPixel* out);
// Bilinear with the weights of SampleBilinear, no all-equal shortcut.
// Instances: CImageTile8, CImageTile16, CImageTile32, CImageTile64, CImage8,
// CImage32.
template <class TSource>
void SampleBilinearWrap(const TSource& src, int32_t x, int32_t y, typename TSource::TPixel* out);

// One-dimensional cubic step between p1 (t = 0) and p2 (t = 1) over four
// consecutive samples, t in [0, 1]. Kernel of cubic convolution with
// a = -0.75 evaluated in extended precision; rounded by adding 0.45 and
// truncating; the result stays within the range of its four inputs (per
// channel, and alpha-weighted for the colour forms).
uint8_t CubicInterpolate8(uint8_t p0, uint8_t p1, uint8_t p2, uint8_t p3, float t);
uint16_t CubicInterpolate16(uint16_t p0, uint16_t p1, uint16_t p2, uint16_t p3, float t);
TPixel32 CubicInterpolate32(TPixel32 p0, TPixel32 p1, TPixel32 p2, TPixel32 p3, float t);
TPixel64 CubicInterpolate64(TPixel64 p0, TPixel64 p1, TPixel64 p2, TPixel64 p3, float t);

} // namespace vask
