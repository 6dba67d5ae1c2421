// The whole document on the worker threads: RenderDocumentParallel of a
// 4000 x 6000 document of 20 32-bit layers (normal at opacity 255 and 128,
// multiply, screen and overlay; a clip group of a base and two clipping
// layers; an isolated folder of four layers at opacity 200), dense (every
// tile of every layer present) and sparse (about one tile in ten present),
// on 1, 4, 8 and 16 worker threads.
//
// Peers, always on one thread, composite the same 20 layers as flat
// premultiplied images band by band (128 rows) into a flat target:
//   pixman    OVER, MULTIPLY, SCREEN and OVERLAY, opacity as a solid mask,
//             the clip group through ATOP into a band-sized scratch image;
//   qpainter  the matching composition modes with the painter's opacity.
// So document_<set>/8 compares ours on 8 threads with one-thread peers.
//
// Layers share one of four pictures (layer i shows picture i mod 4), so the
// peers hold four flat pictures, not twenty. Every implementation renders
// once before it is timed, so that its target is allocated.
#include "_manga/core/parallel.h"
#include "_manga/document/compositor_drivers.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/pixel/blend.h"
#include "tests/support/layer_stack.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vask;

// 24 million pixels, so each flat 32-bit picture or target takes 96 MB.
const int32_t kWidth = 4000;
const int32_t kHeight = 6000;
// The height is not a multiple of this: 46 full bands cover 5888 rows and the last band has 112.
// That is why the band functions take a height of their own.
const int32_t kBand = 128;
const int32_t kPictures = 4;
// Layer ids run from 1 to 20 (index plus one), so this id must stay outside that range.
const int32_t kFolderId = 100;
const uint8_t kFolderOpacity = 200;

// How one 32-bit layer is drawn.
struct TLayerPlan {
    // The flags steer the peers' grouping. A clipBase layer opens a clip group, the clipping
    // layers right after it continue the group, and folder layers must be adjacent. Both kinds of
    // group share one scratch image, so they must not overlap or nest.
    int32_t mode;
    uint8_t opacity;
    bool inFolder;
    bool clipping;
    bool clipBase;
};

// Bottom to top; the folder lies directly above its four layers (index 12).
const TLayerPlan kPlan[] = {
    {BLEND_NORMAL, 255, false, false, false}, {BLEND_NORMAL, 128, false, false, false},
    {BLEND_MUL, 255, false, false, false},    {BLEND_SCREEN, 255, false, false, false},
    {BLEND_OVERLAY, 255, false, false, false}, {BLEND_NORMAL, 255, false, false, true},
    {BLEND_NORMAL, 255, false, true, false},  {BLEND_NORMAL, 128, false, true, false},
    {BLEND_NORMAL, 255, true, false, false},  {BLEND_MUL, 255, true, false, false},
    {BLEND_SCREEN, 255, true, false, false},  {BLEND_NORMAL, 128, true, false, false},
    {BLEND_NORMAL, 255, false, false, false}, {BLEND_NORMAL, 128, false, false, false},
    {BLEND_MUL, 255, false, false, false},    {BLEND_SCREEN, 255, false, false, false},
    {BLEND_OVERLAY, 255, false, false, false}, {BLEND_NORMAL, 255, false, false, false},
    {BLEND_NORMAL, 128, false, false, false}, {BLEND_MUL, 255, false, false, false},
};
// The band renderers read the entry after a grouped layer to see whether its group ends, so the
// last entry of the plan must not belong to a group. The first must not lie in the folder, because
// there the entry before is read.
const int32_t kLayers = sizeof(kPlan) / sizeof(kPlan[0]);
const int32_t kFolderIndex = 12; // stack index of the folder

// Picture p at (x, y), straight alpha: bands of transparent, opaque and
// soft pixels at a slant of their own, colour ramps with noise. Transparent
// pixels keep a colour, so every tile of the dense set is present.
uint32_t PicturePixel(int32_t p, int32_t x, int32_t y)
{
    // Adding a multiple of p to the row gives each picture its own noise from the same hash.
    uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y + p * 7919) * 0x85EBCA77u;
    h ^= h >> 15;
    // A slanted coordinate in steps of 16, wrapping at 256. The slope depends on the picture: 3x +
    // 5y for picture 0, 6x + 2y for picture 3. Both factors stay positive for p up to 4, which
    // keeps the sum from going negative.
    const uint32_t d = (static_cast<uint32_t>(x * (p + 3) + y * (5 - p)) >> 4) & 0xFF;
    // About 31% of the pixels are transparent, 37% opaque and 31% soft. The soft part is a ramp: d
    // = 176 gives 0, 200 gives 72 and 255 gives 237, so it does not reach full opacity.
    const uint32_t a = d < 80 ? 0 : (d < 176 ? 255 : (d - 176) * 3);
    const uint32_t r = ((static_cast<uint32_t>(x) >> 4) + p * 60) & 0xFF;
    const uint32_t g = ((static_cast<uint32_t>(y) >> 5) + p * 30) & 0xFF;
    const uint32_t b = ((h & 0x3F) + 0x40 * p) & 0xFF;
    // Setting the lowest bit of blue keeps the whole word from being zero, even where alpha is 0
    // and the ramps start at 0.
    return (a << 24) | (r << 16) | (g << 8) | (b | 1);
}

// The sparse set keeps about one tile in ten of each picture.
bool IsSparseTile(int32_t p, int32_t column, int32_t row)
{
    uint32_t h = static_cast<uint32_t>(column) * 0x27D4EB2Du ^ static_cast<uint32_t>(row + p * 131) * 0x165667B1u;
    h ^= h >> 13;
    h *= 0x9E3779B1u;
    // The top byte of the hash has 256 values, and 26 of them (0, 10, up to 250) are divisible by
    // 10, which gives about 10.2% of the tiles. The choice depends only on picture and tile
    // position, so FillLayer and HasPixel agree on it without storing anything.
    return (h >> 24) % 10 == 0;
}

uint32_t Premultiply(uint32_t v)
{
    const uint32_t a = v >> 24;
    // Adding 127 rounds the division to the nearest value: c = 200 at a = 128 gives 25727 / 255 =
    // 100. Opaque pixels come back unchanged, and alpha 0 clears the colour, so the colour kept in
    // transparent pixels does not reach the peers.
    const auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul(v >> 16 & 0xFF) << 16) | (mul(v >> 8 & 0xFF) << 8) | mul(v & 0xFF);
}

// One set: the document for us, four flat premultiplied pictures for the peers.
struct TDocumentSet {
    // Has to be set before Build, because FillLayer and HasPixel read it while the set is being
    // filled.
    bool sparse = false;
    CMangaDoc doc{nullptr, nullptr, nullptr, nullptr};
    std::vector<std::vector<uint32_t>> pictures;

    // Shifting by 7 divides by the tile size of 128 and turns a pixel position into a tile column
    // and row.
    bool HasPixel(int32_t p, int32_t x, int32_t y) const { return !sparse || IsSparseTile(p, x >> 7, y >> 7); }

    void FillLayer(CImageTile32& image, int32_t p)
    {
        for (int32_t row = 0; row < image.m_tilesY; ++row) {
            for (int32_t column = 0; column < image.m_tilesX; ++column) {
                // A skipped tile is not requested for writing, which is what makes our layers
                // sparse. The peers' flat pictures hold zeros in the same place.
                if (sparse && !IsSparseTile(p, column, row))
                    continue;
                CImage32* tile = image.GetTileForWrite(column, row);
                for (int32_t y = 0; y < 128; ++y) {
                    uint32_t* out = reinterpret_cast<uint32_t*>(tile->m_pixels + y * tile->m_stride);
                    // Whole tiles are filled, even where they reach past the document: column 31
                    // starts at x = 3968, so only its first 32 pixels lie within the width of
                    // 4000.
                    for (int32_t x = 0; x < 128; ++x)
                        out[x] = PicturePixel(p, column * 128 + x, row * 128 + y);
                }
            }
        }
    }

    // Builds both forms of the same content from PicturePixel: the layered document with straight
    // alpha in tiles, and the flat pictures premultiplied. A change to the pixels has to go
    // through that function, or the implementations would no longer draw the same thing.
    void Build()
    {
        std::vector<TLayerSpec> specs;
        for (int32_t i = 0; i < kLayers; ++i) {
            // The folder entry is inserted just before layer 12, and so after its four members,
            // which refer to it by id through their second field.
            if (i == kFolderIndex)
                specs.push_back({kFolderId, -1, 6});
            specs.push_back({i + 1, kPlan[i].inFolder ? kFolderId : -1, 4});
        }
        BuildSizedDoc(doc, kWidth, kHeight, specs);
        for (int32_t i = 0; i < kLayers; ++i) {
            // The folder takes up one place in the document's stack, so plan entries from 12 on
            // sit one index higher: entry 11 is layer 11, entry 12 is layer 13.
            CMangaLayer& layer = *doc.GetLayer(i < kFolderIndex ? i : i + 1);
            layer.SetMode(kPlan[i].mode);
            layer.SetAlpha(kPlan[i].opacity);
            layer.SetClipping(kPlan[i].clipping);
            FillLayer(layer.m_image32, i % kPictures);
        }
        CMangaLayer& folder = *doc.GetLayer(kFolderIndex);
        folder.SetMode(BLEND_NORMAL);
        folder.SetAlpha(kFolderOpacity);
        doc.UpdatePassThroughChains(false);
        pictures.resize(kPictures);
        for (int32_t p = 0; p < kPictures; ++p) {
            pictures[p].resize(size_t(kWidth) * kHeight);
            for (int32_t y = 0; y < kHeight; ++y)
                for (int32_t x = 0; x < kWidth; ++x)
                    pictures[p][size_t(y) * kWidth + x] = HasPixel(p, x, y) ? Premultiply(PicturePixel(p, x, y)) : 0;
        }
    }
};

// One set at a time: the dense one is dropped before the sparse one is built.
TDocumentSet& GetSet(bool sparse)
{
    static std::unique_ptr<TDocumentSet> s_set;
    if (!s_set || s_set->sparse != sparse) {
        // Released before the new set is allocated, so two sets do not exist at once; the four
        // flat pictures alone take 384 MB. A reference returned earlier dangles once the other
        // kind is requested, so a benchmark must stay with one kind while it runs.
        s_set.reset();
        s_set = std::make_unique<TDocumentSet>();
        s_set->sparse = sparse;
        s_set->Build();
    }
    return *s_set;
}

void SetPixelCount(benchmark::State& state)
{
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}

// ---- ours ----

void RenderVask(benchmark::State& state, bool sparse, int threads)
{
    TDocumentSet& set = GetSet(sparse);
    // Both settings are global, so they are saved here and restored at the end; the other
    // benchmarks in the process depend on them too.
    const int savedThreads = GetThreadCount();
    const bool savedMulti = IsMultiThread();
    SetThreadCount(threads);
    SetMultiThread(threads > 1);
    CImageTile32 target(kWidth, kHeight);
    TRenderParam param;
    RenderDocumentParallel(target, set.doc, param, nullptr); // the target's tiles, as the peers' flat targets
    for (auto _ : state) {
        RenderDocumentParallel(target, set.doc, param, nullptr);
        benchmark::ClobberMemory();
    }
    SetPixelCount(state);
    SetThreadCount(savedThreads);
    SetMultiThread(savedMulti);
}

// ---- pixman ----

pixman_op_t PixmanOp(int32_t mode)
{
    switch (mode) {
    case BLEND_MUL:
        return PIXMAN_OP_MULTIPLY;
    case BLEND_SCREEN:
        return PIXMAN_OP_SCREEN;
    case BLEND_OVERLAY:
        return PIXMAN_OP_OVERLAY;
    // Covers BLEND_NORMAL, but a mode without a case of its own also ends up here and would be
    // drawn as normal. A new mode in kPlan needs a case both here and in QtMode.
    default:
        return PIXMAN_OP_OVER;
    }
}

class CPixmanBands {
public:
    explicit CPixmanBands(TDocumentSet& set) : m_target(size_t(kWidth) * kHeight)
    {
        // The pixman images point straight into the set's vectors, so the set has to outlive this
        // object and its pictures must not be resized meanwhile. The same goes for m_scratch,
        // which gets its final size before its image is created.
        for (int32_t p = 0; p < kPictures; ++p)
            m_pictures.push_back(pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, set.pictures[p].data(),
                                                          kWidth * 4));
        m_scratch.resize(size_t(kWidth) * kBand);
        m_scratchImage = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kBand, m_scratch.data(), kWidth * 4);
        // One solid mask for each opacity below 255 in use, in the order Mask expects. The factor
        // 257 widens to 16 bits: 128 becomes 0x8080 and 200 becomes 0xC8C8. Only alpha matters in
        // a mask, so the colour stays 0.
        for (uint8_t opacity : {uint8_t(128), kFolderOpacity}) {
            const uint16_t a = static_cast<uint16_t>(opacity * 257);
            const pixman_color_t colour = {0, 0, 0, a};
            m_masks.push_back(pixman_image_create_solid_fill(&colour));
        }
    }

    ~CPixmanBands()
    {
        // Unreferencing frees only the image headers; the pixels belong to the vectors, which are
        // destroyed after this body has run.
        for (pixman_image_t* image : m_pictures)
            pixman_image_unref(image);
        for (pixman_image_t* image : m_masks)
            pixman_image_unref(image);
        pixman_image_unref(m_scratchImage);
    }

    void Render()
    {
        for (int32_t y0 = 0; y0 < kHeight; y0 += kBand)
            RenderBand(y0, std::min(kBand, kHeight - y0));
    }

private:
    // A null mask means full strength and spares pixman the masking. Any value other than 255 and
    // 128 gets the folder's mask, so a new opacity in kPlan needs its own mask and its own index.
    pixman_image_t* Mask(uint8_t opacity) const { return opacity == 255 ? nullptr : m_masks[opacity == 128 ? 0 : 1]; }

    void Draw(pixman_op_t op, int32_t layer, pixman_image_t* dst, int32_t y0, int32_t h) const
    {
        // The source is read from row y0, while the destination starts at row 0, because both the
        // band and the scratch image have their origin at the top of the band.
        pixman_image_composite32(op, m_pictures[layer % kPictures], Mask(kPlan[layer].opacity), dst, 0, y0, 0, 0, 0,
                                 0, kWidth, h);
    }

    void ClearScratch(int32_t h) { std::memset(m_scratch.data(), 0, size_t(kWidth) * h * 4); }

    // Paints the stack from bottom to top into one band. Free layers go straight onto the band; a
    // clip group or the folder is first collected in the scratch image and then laid on the band
    // as a single picture. This keeps the folder isolated: its multiply and screen layers see only
    // what is below them in the folder.
    void RenderBand(int32_t y0, int32_t h)
    {
        uint32_t* rows = m_target.data() + size_t(y0) * kWidth;
        pixman_image_t* band = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, h, rows, kWidth * 4);
        // Every byte 0xFF gives opaque white, the background that the layers are blended on.
        std::memset(rows, 0xFF, size_t(kWidth) * h * 4);
        for (int32_t i = 0; i < kLayers; ++i) {
            const TLayerPlan& plan = kPlan[i];
            if (plan.clipBase || plan.inFolder) {
                // Cleared only where a group starts, at a clip base or the first layer of the
                // folder (entry 8). Clearing at the later folder layers would wipe out the ones
                // already drawn.
                if (plan.clipBase || !kPlan[i - 1].inFolder)
                    ClearScratch(h);
                Draw(plan.clipBase ? PIXMAN_OP_OVER : PixmanOp(plan.mode), i, m_scratchImage, y0, h);
            } else if (plan.clipping) {
                // ATOP keeps the alpha of the destination, so the clipping layer shows only where
                // the base has pixels. The layer's own mode is not used here, which fits because
                // both clipping layers in the plan are normal.
                Draw(PIXMAN_OP_ATOP, i, m_scratchImage, y0, h);
            } else {
                Draw(PixmanOp(plan.mode), i, band, y0, h);
            }
            // A group ends when the next entry no longer continues it: the clip group after entry
            // 7, the folder after entry 11. The tests of the current entry come first, so for the
            // last layer the entry after it is not read.
            const bool groupEnds = (plan.clipBase || plan.clipping) && !kPlan[i + 1].clipping;
            const bool folderEnds = plan.inFolder && !kPlan[i + 1].inFolder;
            // The folder's opacity is applied once to the finished group. Applying it to each
            // member would let lower members show through upper ones.
            if (groupEnds || folderEnds)
                pixman_image_composite32(PIXMAN_OP_OVER, m_scratchImage, folderEnds ? Mask(kFolderOpacity) : nullptr,
                                         band, 0, 0, 0, 0, 0, 0, kWidth, h);
        }
        pixman_image_unref(band);
    }

    // The constructor and RenderBand hand out raw pointers into these two vectors, so they must
    // not be resized after construction.
    std::vector<uint32_t> m_target;
    std::vector<uint32_t> m_scratch;
    std::vector<pixman_image_t*> m_pictures;
    std::vector<pixman_image_t*> m_masks;
    pixman_image_t* m_scratchImage = nullptr;
};

void RenderPixman(benchmark::State& state, bool sparse)
{
    TDocumentSet& set = GetSet(sparse);
    CPixmanBands bands(set);
    bands.Render();
    for (auto _ : state) {
        bands.Render();
        benchmark::ClobberMemory();
    }
    SetPixelCount(state);
}

// ---- QPainter ----

QPainter::CompositionMode QtMode(int32_t mode)
{
    switch (mode) {
    case BLEND_MUL:
        return QPainter::CompositionMode_Multiply;
    case BLEND_SCREEN:
        return QPainter::CompositionMode_Screen;
    case BLEND_OVERLAY:
        return QPainter::CompositionMode_Overlay;
    // The same fallback as in PixmanOp; the two functions must map the modes alike for the peers
    // to draw the same picture.
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

class CQtBands {
public:
    explicit CQtBands(TDocumentSet& set)
        : m_target(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied),
          m_scratch(kWidth, kBand, QImage::Format_ARGB32_Premultiplied)
    {
        // These QImages wrap the set's memory without copying it or taking ownership, so here too
        // the set must outlive the object. Drawing only reads them, so no detaching copy is made.
        for (int32_t p = 0; p < kPictures; ++p)
            m_pictures.emplace_back(reinterpret_cast<const uchar*>(set.pictures[p].data()), kWidth, kHeight,
                                    kWidth * 4, QImage::Format_ARGB32_Premultiplied);
    }

    void Render()
    {
        for (int32_t y0 = 0; y0 < kHeight; y0 += kBand)
            RenderBand(y0, std::min(kBand, kHeight - y0));
    }

private:
    void Draw(QPainter& painter, QPainter::CompositionMode mode, int32_t layer, int32_t y0, int32_t h) const
    {
        // Mode and opacity stay set on a painter between calls, so both are set for every layer;
        // otherwise the opacity of a finished folder would carry over to the next layer.
        painter.setCompositionMode(mode);
        painter.setOpacity(kPlan[layer].opacity / 255.0);
        painter.drawImage(0, 0, m_pictures[layer % kPictures], 0, y0, kWidth, h);
    }

    void RenderBand(int32_t y0, int32_t h)
    {
        // Wraps rows of m_target, so painting on the band writes directly into the target. The
        // band is declared before its painter and is therefore destroyed after it, as QPainter
        // requires of its device.
        QImage band(m_target.scanLine(y0), kWidth, h, m_target.bytesPerLine(), QImage::Format_ARGB32_Premultiplied);
        band.fill(0xFFFFFFFFu);
        QPainter painter(&band);
        // Starts without a device: it is opened when a group begins and closed when the group
        // ends, while painter stays open for the whole band.
        QPainter scratch;
        for (int32_t i = 0; i < kLayers; ++i) {
            const TLayerPlan& plan = kPlan[i];
            if (plan.clipBase || plan.inFolder) {
                if (plan.clipBase || !kPlan[i - 1].inFolder) {
                    // Clears all 128 rows even in the shorter last band, where only the first h
                    // are used.
                    m_scratch.fill(0);
                    scratch.begin(&m_scratch);
                }
                Draw(scratch, plan.clipBase ? QPainter::CompositionMode_SourceOver : QtMode(plan.mode), i, y0, h);
            } else if (plan.clipping) {
                Draw(scratch, QPainter::CompositionMode_SourceAtop, i, y0, h);
            } else {
                Draw(painter, QtMode(plan.mode), i, y0, h);
            }
            const bool groupEnds = (plan.clipBase || plan.clipping) && !kPlan[i + 1].clipping;
            const bool folderEnds = plan.inFolder && !kPlan[i + 1].inFolder;
            if (groupEnds || folderEnds) {
                // Closed before the image is drawn onto the band, and also so that the next group
                // can call begin again, which fails on a painter that is still active.
                scratch.end();
                painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
                painter.setOpacity(folderEnds ? kFolderOpacity / 255.0 : 1.0);
                painter.drawImage(0, 0, m_scratch, 0, 0, kWidth, h);
            }
        }
    }

    QImage m_target;
    QImage m_scratch;
    std::vector<QImage> m_pictures;
};

void RenderQt(benchmark::State& state, bool sparse)
{
    TDocumentSet& set = GetSet(sparse);
    // Built before timing, so allocating the target and wrapping the pictures is not measured.
    CQtBands bands(set);
    bands.Render();
    for (auto _ : state) {
        bands.Render();
        benchmark::ClobberMemory();
    }
    SetPixelCount(state);
}

void RegisterCases()
{
    // The dense cases are registered as a block before the sparse ones. Run in that order, GetSet
    // builds each set once; mixing the two kinds would rebuild the whole document at every change.
    for (bool sparse : {false, true}) {
        const std::string name = sparse ? "document_sparse" : "document_dense";
        for (int threads : {1, 4, 8, 16}) {
            const std::string args = "/" + std::to_string(threads);
            // Wall-clock time is what counts here, since the rendering is spread over worker
            // threads whose CPU time the default measure would not include.
            benchmark::RegisterBenchmark((name + "/vask" + args).c_str(), [=](benchmark::State& state) {
                RenderVask(state, sparse, threads);
            })->MinTime(0.5)->UseRealTime()->Unit(benchmark::kMillisecond);
            // The peers do not receive the thread count; it is only in their names, so that each
            // of our rows has partners with the same suffix.
            benchmark::RegisterBenchmark((name + "/pixman" + args).c_str(), [=](benchmark::State& state) {
                RenderPixman(state, sparse);
            })->MinTime(0.5)->UseRealTime()->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((name + "/qpainter" + args).c_str(), [=](benchmark::State& state) {
                RenderQt(state, sparse);
            })->MinTime(0.5)->UseRealTime()->Unit(benchmark::kMillisecond);
        }
    }
}

// Registers the cases during static initialisation; the stored true has no other use.
const bool s_registered = (RegisterCases(), true);

} // namespace
