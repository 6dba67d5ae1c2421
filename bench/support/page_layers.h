#pragma once
// The comic page of the page benchmarks: 19 32-bit layers painted in
// half-transparent colour put under the document's one layer, which ends on
// top and current (or, with the top one painted too, the bottom one current,
// for a case that selects the top layer itself). Dense pages paint every tile; sparse ones, per tile, leave
// it empty (40 %), give it one flat colour (20 %) or paint it (40 %), as real
// pages are made.
#include "_manga/document/manga_doc.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/manga_layer.h"

#include <cstdint>
#include <random>

namespace bench_support {

enum TPageTiles { PAGE_DENSE, PAGE_SPARSE };

const int32_t kPageWidth = 4961;
const int32_t kPageHeight = 7323;
const int32_t kPageUnderLayers = 19;

// A painted tile: a colour of half alpha that varies over the tile, so that
// the tile is not one value.
inline void PaintPageTile(vask::CImage32& tile, uint32_t base)
{
    for (int32_t y = 0; y < tile.m_height; ++y) {
        vask::TPixel32* row = tile.RowPtr(0, y);
        for (int32_t x = 0; x < tile.m_width; ++x)
            row[x].m_v = base | static_cast<uint32_t>(((x ^ y) & 0x3F) * 0x010101);
    }
}

inline void PaintUnderLayer(vask::CImageTile32& image, TPageTiles tiles, std::mt19937& rng)
{
    // Light colours: the page stays lighter than the ink the pen check looks for.
    const uint32_t base = 0x80B0B0B0u | static_cast<uint32_t>(rng() & 0x0F0F0Fu);
    for (int32_t row = 0; row < image.m_tilesY; ++row) {
        for (int32_t col = 0; col < image.m_tilesX; ++col) {
            const uint32_t pick = tiles == PAGE_DENSE ? 99u : rng() % 100u;
            if (pick < 40u)
                continue;
            if (pick < 60u)
                image.FillTile(col, row, vask::TPixel32{base | 0x202020u});
            else if (vask::CImage32* tile = image.GetTileForWrite(col, row))
                PaintPageTile(*tile, base);
        }
    }
}

enum TPageTop { TOP_CLEAR_CURRENT, TOP_PAINTED_BOTTOM_CURRENT };

inline void BuildPage(vask::CMangaDoc& doc, TPageTiles tiles, TPageTop top = TOP_CLEAR_CURRENT)
{
    std::mt19937 rng(11);
    for (int32_t i = 0; i < kPageUnderLayers; ++i) {
        int32_t index = 0;
        doc.AddLayer32(&index, false, false);
    }
    const bool paintTop = top == TOP_PAINTED_BOTTOM_CURRENT;
    const int32_t painted = paintTop ? doc.GetLayerCount() : doc.GetLayerCount() - 1;
    for (int32_t i = 0; i < painted; ++i) {
        PaintUnderLayer(doc.GetLayer(i)->m_image32, tiles, rng);
        doc.GetLayer(i)->UpdateAll();
    }
    doc.SetCurrentLayerKeepMarks(paintTop ? 0 : doc.GetLayerCount() - 1);
}

} // namespace bench_support
