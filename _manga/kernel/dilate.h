// Grey-level dilation (a maximum filter) of 8-bit tiled images in three
// shapes: square, plus-shaped cross and disc. Every pixel takes the largest
// source value inside the shape centred on it; pixels outside the image
// count as 0, so value 0 never spreads. The image given is replaced by its
// dilation.
//
// A pass (rows or columns) plans one job per source tile and skips tiles
// with only default values within reach; the jobs spread runs of equal
// values once per run. Jobs whose reach overlaps run in separate waves, so
// no two running jobs write one destination tile, and the result equals the
// serial one. The passes write temporaries: a stop through the progress
// callback returns false and leaves the image as it was.
#pragma once

#include "_manga/core/progress.h"
#include "_manga/image/image_tile.h"

#include <cstdint>

namespace vask {

// One work item of a pass: one source tile.
struct TDilateJob {
    bool m_horizontal;
    const CImageTile8* m_src;
    CImageTile8* m_dst;
    int32_t m_col;
    int32_t m_row;
    int32_t m_radius;
};

// The work item of the parallel-for: consecutive jobs of one wave.
struct TDilateJobRange {
    const TDilateJob* m_begin;
    const TDilateJob* m_end;
};

// The tiles a pass looks at on each side: r / 128 + 1.
int32_t GetDilateReach(int32_t radius);

// Offsets |dx| <= r and |dy| <= r.
bool DilateSquare8(CImageTile8& image, int32_t radius, TProgressFunc progress);
// Offsets dy = 0, |dx| <= r or dx = 0, |dy| <= r.
bool DilateCross8(CImageTile8& image, int32_t radius, TProgressFunc progress);
// The disc of GetDiscSpans; computed exactly only where the square and the
// cross disagree.
bool DilateDisc8(CImageTile8& image, int32_t radius, TProgressFunc progress);

// One pass from source into destination (cleared and sized to the source
// first); false when the progress callback stopped it.
bool DilateRows8(const CImageTile8& src, CImageTile8& dst, int32_t radius, TProgressFunc progress);
bool DilateColumns8(const CImageTile8& src, CImageTile8& dst, int32_t radius, TProgressFunc progress);

// The workers of one source tile (tile column and row).
void DilateTileRows8(int32_t col, int32_t row, const CImageTile8& src, CImageTile8& dst, int32_t radius);
void DilateTileColumns8(int32_t col, int32_t row, const CImageTile8& src, CImageTile8& dst, int32_t radius);
// Work function of the parallel-for: every TDilateJob of the item's range.
void RunDilateJob(void* param);

} // namespace vask
