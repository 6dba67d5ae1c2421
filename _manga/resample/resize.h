// Scaling a whole image onto a whole image of another size, computing only
// the destination pixels inside a rectangle.
//
// The mapping always relates the whole destination to the whole source, so
// a rectangle computed alone gives exactly the pixels a whole resize gives
// there. Kinds: 0 nearest pixel, 1 bilinear, 2 bicubic, 3 area average; any
// other kind writes nothing. Nearest and area map the outer edges onto each
// other (step = source size / destination size), bilinear and bicubic the
// first and last pixels (step = (source size - 1) / (destination size - 1)).
// When the destination is a whole multiple of the source in both directions
// every kind runs as nearest pixel.
//
// Positions and steps are 16.16 fixed point held in 64 bits, so sources of
// any size resize alike. Pairings (destination, source):
//   CImage8  <- CImage8, CImageTile8      CImage16 <- CImage16, CImageTile16
//   CImage32 <- CImage32, CImageView, CImageTile32
//   CImage64 <- CImage64, CImageTile64
//   CImageTile8 <- CImageTile8 (and 16, 32, 64 alike)
#pragma once

#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/core/progress.h"

#include <cstdint>

namespace vask {

class CImageView;

// Resize kinds.
enum TResizeKind : int32_t {
    RESIZE_NEAREST = 0,
    RESIZE_BILINEAR = 1,
    RESIZE_BICUBIC = 2,
    RESIZE_AREA = 3,
};

// Settles a resize: clips the region (x, y, w, h) to the destination (it
// may come out empty), turns the kind into nearest for whole multiples and
// sets the steps of the kind. False when the source has no pixel, in which
// case nothing may be computed.
template <class TDst, class TSrc>
bool PrepareResize(const TDst& dst, const TSrc& src, int32_t& x, int32_t& y, int32_t& w, int32_t& h,
                   int32_t& kind, int64_t& stepX, int64_t& stepY);

// The area average of the source box under destination pixel (column, row)
// for the 16.16 steps: coverage-weighted, colours also weighted by alpha.
template <class TSrc>
void SampleArea(const TSrc& src, int64_t stepX, int64_t stepY, int32_t column, int32_t row,
                typename TSrc::TPixel& out);

// The area average of destination pixel (column, row) of a flat 8-bit or
// 32-bit (B, G, R, A) image shrunk by the unsigned 16.16 steps (source size
// / destination size x 65536, truncated): SampleArea on those sources.
void AreaAveragePixel8(const CImage8& src, uint32_t stepX, uint32_t stepY, int32_t column, int32_t row, TPixel8& out);
void AreaAveragePixel32(const CImage32& src, uint32_t stepX, uint32_t stepY, int32_t column, int32_t row,
                        TPixel32& out);

// The bilinear and bicubic samplers of sampler.h at 16.16 positions held in
// 64 bits, for sources wider or taller than the 32-bit positions reach:
// the same samples where those apply. The bilinear one answers false with
// 0 for positions whose 2 x 2 neighbourhood lies wholly outside.
template <class TSrc>
bool SampleBilinearWide(const TSrc& src, int64_t px, int64_t py, typename TSrc::TPixel& out);
template <class TSrc>
void SampleBicubicWide(const TSrc& src, int64_t px, int64_t py, typename TSrc::TPixel& out);

// Computes the destination pixels of the region (x, y, w, h) of a resize of
// the whole source onto the whole destination; reports progress after every
// row (never 100 %, the answer is ignored). Always true.
template <class TDst, class TSrc>
bool Resize(TDst& dst, const TSrc& src, int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind,
            TProgressFunc progress);

// The whole destination.
bool Resize(CImage8& dst, const CImage8& src, int32_t kind, TProgressFunc progress);
bool Resize(CImage32& dst, const CImage32& src, int32_t kind, TProgressFunc progress);

// The destination and source types the resize bodies are built for.
#define VASK_RESIZE_PAIRS(X)                                                                                     \
    X(CImage8, CImage8)                                                                                          \
    X(CImage8, CImageTile8)                                                                                      \
    X(CImage16, CImage16)                                                                                        \
    X(CImage16, CImageTile16)                                                                                    \
    X(CImage32, CImage32)                                                                                        \
    X(CImage32, CImageView)                                                                                      \
    X(CImage32, CImageTile32)                                                                                    \
    X(CImage64, CImage64)                                                                                        \
    X(CImage64, CImageTile64)                                                                                    \
    X(CImageTile8, CImageTile8)                                                                                  \
    X(CImageTile16, CImageTile16)                                                                                \
    X(CImageTile32, CImageTile32)                                                                                \
    X(CImageTile64, CImageTile64)

#define VASK_RESIZE_SOURCES(X)                                                                                   \
    X(CImage8)                                                                                                   \
    X(CImage16)                                                                                                  \
    X(CImage32)                                                                                                  \
    X(CImage64)                                                                                                  \
    X(CImageTile8)                                                                                               \
    X(CImageTile16)                                                                                              \
    X(CImageTile32)                                                                                              \
    X(CImageTile64)

// The tiled sources of the wide samplers.
#define VASK_WIDE_SOURCES(X)                                                                                     \
    X(CImageTile8)                                                                                               \
    X(CImageTile16)                                                                                              \
    X(CImageTile32)                                                                                              \
    X(CImageTile64)

#define VASK_RESIZE_PAIR(TDst, TSrc)                                                                             \
    extern template bool PrepareResize<TDst, TSrc>(const TDst&, const TSrc&, int32_t&, int32_t&, int32_t&,      \
                                                   int32_t&, int32_t&, int64_t&, int64_t&);                      \
    extern template bool Resize<TDst, TSrc>(TDst&, const TSrc&, int32_t, int32_t, int32_t, int32_t, int32_t,    \
                                            TProgressFunc);
VASK_RESIZE_PAIRS(VASK_RESIZE_PAIR)
#undef VASK_RESIZE_PAIR

#define VASK_SAMPLE_AREA(TSrc)                                                                                   \
    extern template void SampleArea<TSrc>(const TSrc&, int64_t, int64_t, int32_t, int32_t, TSrc::TPixel&);
VASK_RESIZE_SOURCES(VASK_SAMPLE_AREA)
#undef VASK_SAMPLE_AREA

#define VASK_SAMPLE_WIDE(TSrc)                                                                                   \
    extern template bool SampleBilinearWide<TSrc>(const TSrc&, int64_t, int64_t, TSrc::TPixel&);                \
    extern template void SampleBicubicWide<TSrc>(const TSrc&, int64_t, int64_t, TSrc::TPixel&);
VASK_WIDE_SOURCES(VASK_SAMPLE_WIDE)
#undef VASK_SAMPLE_WIDE

// ---- grey resizing of 1-bit images ----

// The share of set pixels in the source box under destination pixel
// (column, row) as a grey level 0..255 (every bit set gives 255): the box
// and its pixel weights are those of SampleArea, each pixel adding its
// weight when set. As there, a last row or column that the source's edge
// cuts off keeps its weight (an edge fraction of 0 inside the source gives
// the minimum weight 255). Instances: CImageTile1, CImage1.
template <class TSrc>
void GetAreaCoverage(const TSrc& src, int64_t stepX, int64_t stepY, int32_t column, int32_t row, uint8_t& out);

// A 1-bit source into the region (x, y, w, h) of an 8-bit image of grey
// coverage; a region left of or above the image loses that part. Whole
// multiples, and any other kind than area, sample the nearest pixel (set
// 255, clear 0; kinds 1 and 2 map the first and last pixels onto each
// other); the area kind gives GetAreaCoverage with the steps source size /
// destination size. A source without pixels writes nothing. Always true.
template <>
bool Resize<CImage8, CImageTile1>(CImage8& dst, const CImageTile1& src, int32_t x, int32_t y, int32_t w, int32_t h,
                                  int32_t kind, TProgressFunc progress);
template <>
bool Resize<CImage8, CImage1>(CImage8& dst, const CImage1& src, int32_t x, int32_t y, int32_t w, int32_t h,
                              int32_t kind, TProgressFunc progress);

extern template void GetAreaCoverage<CImageTile1>(const CImageTile1&, int64_t, int64_t, int32_t, int32_t,
                                                  uint8_t&);
extern template void GetAreaCoverage<CImage1>(const CImage1&, int64_t, int64_t, int32_t, int32_t, uint8_t&);

} // namespace vask
