// Grow (dilate) and shrink (erode) passes of 1-bit and 8-bit tiled masks by
// an integer radius, in place, with three shapes of element:
// - square: a (2r+1) x (2r+1) square, a pass along the rows followed by a
//   pass along the columns, one work item per 128 x 128 tile on the
//   parallel-for;
// - cross: the union of the row-only and the column-only grow (1 bit);
// - disc: the disc of GetDiscSpans, computed pixel by pixel with sliding
//   chord windows only where the cheaper square or cross result leaves the
//   answer open.
// The 8-bit square and disc grows are DilateSquare8 and DilateDisc8.
//
// A square pass spreads runs of equal values of each line of its tile by r
// on both sides into the destination. Items whose reach overlaps run in
// separate waves and every tile they write exists before they start, so the
// result equals a serial run byte for byte.
#pragma once

#include "_manga/core/progress.h"
#include "_manga/image/image_tile.h"

#include <cstdint>

namespace vask {

// One work item of a square pass: the tile (col, row) of the source, which
// may lie one tile beyond the grid on any side.
template <class TTile>
struct TMaskPassItem {
    bool m_horizontal;
    const TTile* m_src;
    TTile* m_dst;
    int32_t m_col;
    int32_t m_row;
    int32_t m_radius;
};

// ---- whole operations (radius 0 or less changes nothing) ----
// Outside the image reads as 0: a shrink erodes from the canvas edge.
bool MaskGrowSquare(CImageTile1& mask, int32_t radius, TProgressFunc progress);
bool MaskShrinkSquare(CImageTile1& mask, int32_t radius, TProgressFunc progress);
bool MaskShrinkSquare(CImageTile8& mask, int32_t radius, TProgressFunc progress);
// The canvas edge does not erode the mask.
bool MaskShrinkSquareInner(CImageTile1& mask, int32_t radius, TProgressFunc progress);
bool MaskShrinkSquareInner(CImageTile8& mask, int32_t radius, TProgressFunc progress);
// Plus sign of arm length r.
bool MaskGrowCross(CImageTile1& mask, int32_t radius, TProgressFunc progress);
// Disc; false, with the mask unchanged, when the progress callback cancels.
bool MaskGrowRound(CImageTile1& mask, int32_t radius, TProgressFunc progress);
bool MaskShrinkRound(CImageTile1& mask, int32_t radius, TProgressFunc progress);
bool MaskShrinkRound(CImageTile8& mask, int32_t radius, TProgressFunc progress);

// ---- single passes from source into destination (sized to the source) ----
bool MaskGrowSquarePassH(const CImageTile1& src, CImageTile1& dst, int32_t radius, TProgressFunc progress);
bool MaskGrowSquarePassV(const CImageTile1& src, CImageTile1& dst, int32_t radius, TProgressFunc progress);
bool MaskShrinkSquarePassH(const CImageTile1& src, CImageTile1& dst, int32_t radius, TProgressFunc progress);
bool MaskShrinkSquarePassV(const CImageTile1& src, CImageTile1& dst, int32_t radius, TProgressFunc progress);
bool MaskShrinkSquarePassH(const CImageTile8& src, CImageTile8& dst, int32_t radius, TProgressFunc progress);
bool MaskShrinkSquarePassV(const CImageTile8& src, CImageTile8& dst, int32_t radius, TProgressFunc progress);
bool MaskShrinkSquareInnerPassH(const CImageTile1& src, CImageTile1& dst, int32_t radius, TProgressFunc progress);
bool MaskShrinkSquareInnerPassV(const CImageTile1& src, CImageTile1& dst, int32_t radius, TProgressFunc progress);
bool MaskShrinkSquareInnerPassH(const CImageTile8& src, CImageTile8& dst, int32_t radius, TProgressFunc progress);
bool MaskShrinkSquareInnerPassV(const CImageTile8& src, CImageTile8& dst, int32_t radius, TProgressFunc progress);

} // namespace vask

namespace vask {

// Shrinks the 255 area by radius towards lower coordinates only: every run
// of values other than 255 (set bits count as 255 in a 1-bit image) spreads
// its value radius pixels towards lower x in the row pass, then towards
// lower y in the column pass. The canvas edge does not erode the mask.
// Radius 0 or less changes nothing. Returns true.
bool ShrinkMaskBack8(CImageTile8& mask, int32_t radius);
bool ShrinkMaskBack1(CImageTile1& mask, int32_t radius);

} // namespace vask
