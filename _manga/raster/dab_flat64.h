// The pixel operations of 64-bit flat dabs, used by the rasteriser loop of
// dab_flat.cpp: painting the colour (source-over, alpha lerp or alpha
// maximum, optionally in linear light and keeping the destination alpha),
// cloning from a source tiled image, or moving the vectors of a
// displacement map.
#pragma once

#include "_manga/raster/dab.h"
#include "_manga/image/image.h"
#include "_manga/pixel/pixel.h"

#include <cstdint>

namespace vask {

// How the alpha of a pixel moves where the writer paints without division:
// source-over (dA + sA - dA sA), towards the colour's alpha by the dab
// alpha, or kept.
enum TDab64Alpha { kDab64AlphaOver, kDab64AlphaLerp, kDab64AlphaKeep };

// A vector row of those pixels: paints the whole groups of [0, count) in
// which no pixel needs a division, lists where each other group starts in
// missed (room for count / 4) and returns how many it listed. The colour is
// the pixel's 64 bits.
typedef int32_t (*TDab64QuadRow)(TPixel64* row, const uint16_t* alphas, int32_t count, uint64_t colour,
                                 int32_t* missed);
// Four pixels a group on AVX2; null where the processor lacks it.
TDab64QuadRow GetDab64QuadRowAvx2(TDab64Alpha rule);

class CFlatDabWriter64 {
public:
    CFlatDabWriter64(const TDabParam<TPixel64>& style, CImage64& image, const TDabTarget& target);

    void BeginRow(int32_t y);
    // 64-bit dabs have no maximum pre-test.
    bool Skip(int32_t) const { return false; }
    // Applies the style's operation to pixel x of the row at alpha a (1..65535).
    void Write(int32_t x, uint32_t a);
    // Pixels [x0, x0 + count) of the row at alphas[i], 0 leaving a pixel alone.
    void WriteRow(int32_t x0, int32_t count, const uint16_t* alphas);

private:
    enum TOperation { kColour, kClone, kDisplace };

    template <class TPaint>
    void PaintColourRow(TPixel64* row, int32_t count, const uint16_t* alphas, TPaint paint) const;

    TDab64Alpha GetAlphaRule() const;
    void PaintColour(TPixel64& p, uint32_t a) const;
    void Clone(TPixel64& p, int32_t x, uint32_t a) const;
    void Displace(TPixel64& p, int32_t x, uint32_t a) const;

    const TDabParam<TPixel64>& m_style;
    CImage64& m_image;
    const TDabTarget& m_target;
    TOperation m_operation;
    TPixel64* m_row = nullptr;
    int32_t m_y = 0;
    // The widest division-free row of the colour operation, else null.
    TDab64QuadRow m_quads = nullptr;
    // Whether pixels may go through the SSE2 pairs at all.
    bool m_pairs = false;
    // Linear-light tables when the style blends through them, else null.
    const uint32_t* m_linear = nullptr;
    const int32_t* m_inverse = nullptr;
    // How far back along the stroke direction the shift displacement reads.
    int64_t m_shiftX = 0;
    int64_t m_shiftY = 0;
};

} // namespace vask
