// Vector paths of the blend rows: at 32 bits both alpha rules of normal and
// of the separable modes whose arithmetic fits 16-bit lanes, at 64 bits both
// rules of normal and of the separable modes whose arithmetic is exact in
// doubles, the dabs' source-over of one colour and the 16-bit coverage
// painter into opaque 64-bit pixels. Internal to blend.cpp, the span
// painters, the blend_vector_*.cpp files and the tiled dabs' rows
// (raster/dab_vector.cpp). Every vector path gives
// exactly the results of the scalar kernels of blend_kernels.h.
#pragma once

#include "_manga/pixel/blend.h"
#include "_manga/pixel/pixel.h"
#include "_manga/pixel/pixel_math.h"

#include <cstdint>

namespace vask {

// Paints the leading whole groups of a row and returns how many pixels they
// hold; the caller runs the scalar row of the same kernel on the rest.
using TVectorRow32 = int32_t (*)(uint32_t* dst, const uint32_t* src, int32_t count, uint32_t opacity);

using TVectorRow64 = int32_t (*)(uint64_t* dst, const uint64_t* src, int32_t count, uint32_t opacity);

// Paint the leading whole groups of a row of BlendDabOver32 or 64 and return
// how many pixels they hold.
using TVectorDabRow32 = int32_t (*)(uint32_t* dst, int32_t count, uint32_t colour, uint32_t alpha);
using TVectorDabAlphaRow32 = int32_t (*)(uint32_t* dst, const uint32_t* alphas, int32_t count, uint32_t colour);
using TVectorDabRow64 = int32_t (*)(TPixel64* dst, int32_t count, uint64_t colour, uint32_t alpha);
// BlendDabOver64 at an alpha per pixel, whole values 0..65535 held as
// doubles (the rows' own lanes); pixels whose alpha is kDabSkip64 stay.
inline constexpr double kDabSkip64 = 65536.0;
using TVectorDabAlphaRow64 = int32_t (*)(TPixel64* dst, const double* alphas, int32_t count, uint64_t colour);

// The normal painter of 16-bit coverage rows (op 28, no gamma) over opaque
// 64-bit pixels: colour mixed in by Div65535(colour alpha x w), w =
// Div65535(opacity x coverage), alpha kept; full coverage at full opacity
// stores the colour. Paints the leading whole groups up to the first whose
// destination is not all opaque and returns how many pixels they hold.
using TVectorCoverRow64 = int32_t (*)(TPixel64* dst, const TPixel16* cover, int32_t count, uint64_t colour,
                                      uint32_t opacity);

// The vector rows by kernel index (the mode's place in the op table, 0 normal
// .. 23 inverse), null where a mode has none; keepAlpha picks the rule. The
// AVX2 rows are null on processors without AVX2.
TVectorRow32 GetVectorRow32Sse2(int32_t index, bool keepAlpha);
TVectorRow32 GetVectorRow32Avx2(int32_t index, bool keepAlpha);
TVectorRow64 GetVectorRow64Sse2(int32_t index, bool keepAlpha);
TVectorRow64 GetVectorRow64Avx2(int32_t index, bool keepAlpha);
// The widest of the two this processor runs, null where a mode has none.
TVectorRow32 GetVectorRow32(int32_t index, bool keepAlpha);
TVectorRow64 GetVectorRow64(int32_t index, bool keepAlpha);
// Normal under the source-over rule as the painters of 64-bit sources into
// 32-bit pixels mix it, on the converted source: over opaque destinations
// the keep-alpha mix, elsewhere the normal kernel. The rows of TVectorRow32.
TVectorRow32 GetVectorLerpOverRow32Sse2();
TVectorRow32 GetVectorLerpOverRow32Avx2();
// The widest of the two this processor runs.
TVectorRow32 GetVectorLerpOverRow32();
TVectorDabRow32 GetVectorDabRow32Sse2();
TVectorDabRow32 GetVectorDabRow32Avx2();
TVectorDabAlphaRow32 GetVectorDabAlphaRow32Sse2();
TVectorDabAlphaRow32 GetVectorDabAlphaRow32Avx2();
TVectorDabRow64 GetVectorDabRow64Sse2();
TVectorDabRow64 GetVectorDabRow64Avx2();
TVectorDabAlphaRow64 GetVectorDabAlphaRow64Sse2();
TVectorDabAlphaRow64 GetVectorDabAlphaRow64Avx2();
TVectorCoverRow64 GetVectorCoverRow64Sse2();
TVectorCoverRow64 GetVectorCoverRow64Avx2();

} // namespace vask
