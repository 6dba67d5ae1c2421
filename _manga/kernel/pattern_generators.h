// The traditional repeat patterns of the pattern fill: each generator
// resizes a tile to exactly one repeat of its pattern, fills it with the
// background (0: transparent) and draws the pattern colour over it with
// normal alpha compositing. Shapes that cross the tile's edge are clipped;
// what lies outside is what the neighbouring tiles draw, so the repeat is
// seamless. The generators know nothing of layers, selections or undo.
//
// a is the size the generator works with: the pattern size, except for the
// arrows (half of it) and the turtle pattern (half, truncated). Integer
// quotients truncate. Colours are 0xAARRGGBB.
#pragma once

#include "_manga/image/image_fwd.h"

#include <cstdint>

namespace vask {

// The number of patterns in the pattern list.
constexpr int32_t kWagaraPatternCount = 19;

// Tile 2a x a: three rings of width a / 6 per fan, fans at (a, a/2),
// (0, 2 (a/2)), (2a, 2 (a/2)), (a, a + a/2).
void WagaraSeigaiha(CImage32& tile, int32_t a, uint32_t colour, uint32_t background, bool antiAlias);
// Tile 2a x a of thin lines (width a / 15) round a diamond.
void WagaraHishiSeigaiha(CImage32& tile, int32_t a, uint32_t colour, uint32_t background, bool antiAlias);
// Tile a x a: the lenses where circles of radius a/2 overlap.
void WagaraSippou(CImage32& tile, int32_t a, uint32_t colour, uint32_t background, bool antiAlias);
// Tile a x a: rings 0.14 (a/2) wide centred on radius a/2.
void WagaraSippou2(CImage32& tile, int32_t a, uint32_t colour, uint32_t background, bool antiAlias);
// Tile 2a x 2a of four-bar squares, horizontal and vertical in turn.
void WagaraSankiKuzushi(CImage32& tile, int32_t a, uint32_t colour, uint32_t background, bool antiAlias);
// Tile 2G x 2r with w = a / 5, G = w + 2a, r = a + f, f = 2a (3a with long).
void WagaraYagasuri(CImage32& tile, int32_t a, uint32_t colour, uint32_t background, bool longFletching,
                    bool antiAlias);
// Tile a x (int)(a sqrt 3) of triangles.
void WagaraUroko(CImage32& tile, int32_t a, uint32_t colour, uint32_t background, bool antiAlias);
// Tile 2a x 2a.
void WagaraHoundsTooth(CImage32& tile, int32_t a, uint32_t colour, uint32_t background, bool antiAlias);
// Tile a x a: dots of radius PolkaDotRadius(a, dotSize) on the corners and the centre.
void WagaraPolkaDot(CImage32& tile, int32_t a, uint32_t colour, uint32_t background, int32_t dotSize,
                    bool antiAlias);
// Tile a x a: a half-opaque rounded square with an opaque dot.
void WagaraSuriBitta(CImage32& tile, int32_t a, uint32_t colour, uint32_t background, bool antiAlias);
// Tile 2K x 6a with K = (int)(a sqrt 3): nested hexagons.
void WagaraKikkou(CImage32& tile, int32_t a, uint32_t colour, uint32_t background, bool antiAlias);
// Tile 2a x 2a: two squares.
void WagaraChecker(CImage32& tile, int32_t a, uint32_t colour, uint32_t background);
// Tile (int)(2a sqrt 3) x 2a: hemp-leaf star lines.
void WagaraAsanoha(CImage32& tile, int32_t a, uint32_t colour, uint32_t background, bool antiAlias);
// Tile a x (int)(2.5 a): two waving vertical lines.
void WagaraTatewaku(CImage32& tile, int32_t a, uint32_t colour, uint32_t background, bool antiAlias);
// Tile a x a: interlocking weights.
void WagaraHundouTsunagi(CImage32& tile, int32_t a, uint32_t colour, uint32_t background, bool antiAlias);
// Tile round(8.66 a/4) x round(10 a/4): interlocking frets.
void WagaraSayagata(CImage32& tile, int32_t a, uint32_t colour, uint32_t background, bool antiAlias);
// Tile a x a: the left a/2 columns, or the top a/2 rows.
void WagaraStripesV(CImage32& tile, int32_t a, uint32_t colour, uint32_t background);
void WagaraStripesH(CImage32& tile, int32_t a, uint32_t colour, uint32_t background);

// The generator of list index 0..18 with the size of the pattern dialog
// (halved for the arrows and the turtle pattern); false for another index.
bool DrawWagaraPattern(int32_t index, CImage32& tile, int32_t size, uint32_t colour, uint32_t background,
                       int32_t dotSize, bool antiAlias);

// The dot radius of the polka dots: a times 0.025 below dot size 5, the
// dot size / 200 up to 100, 0.5 above.
double PolkaDotRadius(int32_t a, int32_t dotSize);

} // namespace vask
