// The lookup-table tone filters of tiled images: Level, NegaPosi, Poster,
// ToneCurve, Brightness/Contrast, Homogenize and the percentage scale. Each
// builds its tables (pixel_maps.h) once and hands them to the table-apply
// kernel of its depth, which maps every colour channel through them; alpha
// never goes through a table.
//
// The table-apply kernels walk the tile span of the work rectangle. The
// single-channel forms create absent tiles (a table may map their value to
// another) and optimise the whole image afterwards; the colour forms leave
// absent transparent-black tiles alone. A selected pixel mixes the mapped
// value in by its selection value m: 8 bits (T[v] m + v (255 - m)) / 255,
// 16 bits the lerp at m * 257, colours the keep-alpha normal blend at m
// (m * 257 for 64 bits), weighted by the pixel's own alpha as well. With
// tile-aligned offsets the mask is read tile against tile. Progress goes out
// after each tile; the kernels cannot be cancelled. They run on the calling
// thread.
#pragma once

#include "_manga/kernel/filter_context.h"
#include "_manga/kernel/pixel_maps.h"
#include "_manga/image/image_tile.h"

#include <cstdint>

namespace vask {

// ---- table-apply kernels ----
void FilterLut8(const TFilterContext& ctx, CImageTile8& image, const uint8_t table[256]);
void FilterLut16(const TFilterContext& ctx, CImageTile16& image, const uint16_t table[65536]);
void FilterLut32(const TFilterContext& ctx, CImageTile32& image, const uint8_t red[256], const uint8_t green[256],
                 const uint8_t blue[256]);
void FilterLut64(const TFilterContext& ctx, CImageTile64& image, const uint16_t red[65536],
                 const uint16_t green[65536], const uint16_t blue[65536]);

// ---- Level: one record for single-channel images, R, G, B records for colours ----
void FilterLevel8(const TFilterContext& ctx, CImageTile8& image, const TLevelParam& level);
void FilterLevel16(const TFilterContext& ctx, CImageTile16& image, const TLevelParam& level);
void FilterLevel32(const TFilterContext& ctx, CImageTile32& image, const TLevelParam& red, const TLevelParam& green,
                   const TLevelParam& blue);
void FilterLevel64(const TFilterContext& ctx, CImageTile64& image, const TLevelParam& red, const TLevelParam& green,
                   const TLevelParam& blue);

// ---- NegaPosi ----
// 1 bit: every pixel of the work rectangle whose selection is 128 or more is
// inverted; progress per row; the image is optimised afterwards.
void FilterNegaPosi1(const TFilterContext& ctx, CImageTile1& image);
void FilterNegaPosi8(const TFilterContext& ctx, CImageTile8& image);
void FilterNegaPosi16(const TFilterContext& ctx, CImageTile16& image);
void FilterNegaPosi32(const TFilterContext& ctx, CImageTile32& image);
void FilterNegaPosi64(const TFilterContext& ctx, CImageTile64& image);

// ---- Poster: the number of levels for every channel ----
void FilterPoster8(const TFilterContext& ctx, CImageTile8& image, int32_t levels);
void FilterPoster32(const TFilterContext& ctx, CImageTile32& image, int32_t levels);
void FilterPoster64(const TFilterContext& ctx, CImageTile64& image, int32_t levels);

// ---- ToneCurve: one sample per input value (256, or 65536 for 64 bits) ----
void FilterToneCurve8(const TFilterContext& ctx, CImageTile8& image, const double curve[256]);
void FilterToneCurve32(const TFilterContext& ctx, CImageTile32& image, const double red[256],
                       const double green[256], const double blue[256]);
void FilterToneCurve64(const TFilterContext& ctx, CImageTile64& image, const double red[65536],
                       const double green[65536], const double blue[65536]);

// ---- Brightness/Contrast ----
void FilterBrightness8(const TFilterContext& ctx, CImageTile8& image, int32_t brightness, int32_t contrast);
void FilterBrightness32(const TFilterContext& ctx, CImageTile32& image, int32_t brightness, int32_t contrast);
void FilterBrightness64(const TFilterContext& ctx, CImageTile64& image, int32_t brightness, int32_t contrast);

// Every value other than 0 becomes value; 0 stays.
void FilterHomogenize8(const TFilterContext& ctx, CImageTile8& image, uint8_t value);

// Each colour channel scaled by its percentage (MakeScaleTable8).
void FilterScale32(const TFilterContext& ctx, CImageTile32& image, int32_t red, int32_t green, int32_t blue);

} // namespace vask
