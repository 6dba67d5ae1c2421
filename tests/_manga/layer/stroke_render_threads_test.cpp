// test-labels: threads
#include "_manga/layer/manga_layer.h"

#include "_manga/core/maths.h"
#include "_manga/layer/liquify_tiles.h"
#include "tests/support/byte_hash.h"
#include "tests/support/pen_layer.h"
#include "tests/support/thread_setting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

namespace vask {
namespace {

// Every pixel of a tiled image, row by row.
std::vector<uint32_t> PixelsOf(const CImageTile32& image)
{
    std::vector<uint32_t> pixels;
    // The cast comes before the multiplication, so the product is computed in size_t and not in 32
    // bits.
    pixels.reserve(static_cast<size_t>(image.m_width) * image.m_height);
    for (int32_t y = 0; y < image.m_height; ++y)
        for (int32_t x = 0; x < image.m_width; ++x)
            pixels.push_back(image.GetPixel(x, y).m_v);
    return pixels;
}

// The thread settings of a run: a worker count, and multithreading on or off.
struct TThreads {
    int m_count;
    bool m_multi;
};

// One worker with multithreading on is a case of its own, since it differs from the serial run in
// the switch as well as in the count.
const TThreads kThreadRuns[] = {{1, true}, {2, true}, {8, true}};
// The serial run keeps a count of eight, so only the switch turns multithreading off.
const TThreads kSerial = {8, false};

// The area render of a few hundred random strokes with the given threads.
std::vector<uint32_t> RenderStrokes(TThreads threads)
{
    CThreadSetting setting(threads.m_count);
    SetMultiThread(threads.m_multi);
    TPenCanvas canvas(1000, 700);
    // Seeding again in each call gives every run the same strokes, so differences can come only
    // from the thread settings.
    SRand(7);
    for (int i = 0; i < 300; ++i) {
        std::vector<TPointD> points;
        const double x = RandUnit() * 1000;
        const double y = RandUnit() * 700;
        for (int j = 0; j < 8; ++j)
            points.push_back(TPointD(x + j * 6.0, y + j * 3.5));
        AddPenStroke(canvas.Strokes(), points, 2.0 + RandUnit() * 30.0);
        // The colour is set on the stored record after the stroke is added. The top byte is forced
        // to opaque, whatever the random part holds.
        canvas.Strokes().m_items.back().m_color.m_fore = 0xFF000000u | static_cast<uint32_t>(Rand() * 511);
    }
    canvas.m_layer.RerenderPen();
    canvas.RenderAll(100000);
    EXPECT_TRUE(canvas.m_layer.m_image32.HasContent());
    // Both images must agree here, so callers that compare only the returned layer pixels cover
    // the working copy too.
    EXPECT_EQ(PixelsOf(canvas.m_layer.m_image32), PixelsOf(canvas.B()));
    return PixelsOf(canvas.m_layer.m_image32);
}

// What regenerating a list of strokes leaves: every record's dabs (the
// fields placement fills), bounds and area cells, and the next random
// number of the calling thread.
struct TPrepared {
    // Flattened to eleven numbers per dab, in placement order, so a dab that is missing or out of
    // order shows up as a difference.
    std::vector<double> m_dabs;
    // For each record the bounds come first, followed by its area cells.
    std::vector<TRect> m_rects;
    int m_nextRandom = 0;
};

bool operator==(const TRect& a, const TRect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Strokes of plain, soft, wet, scattered and unified brushes regenerated with
// the given threads, the list's engine mirrored across a vertical axis.
TPrepared PrepareStrokes(TThreads threads)
{
    CThreadSetting setting(threads.m_count);
    SetMultiThread(threads.m_multi);
    TPenCanvas canvas(900, 600);
    CStrokeList& list = canvas.Strokes();
    CSymmetryRuler mirror;
    mirror.SetMode(kSymmetryMirror);
    // The mirror is set before Prepare and on the list's engine only; the engines passed to
    // AddStroke below have none.
    list.m_engine.SetSymmetry(mirror);
    const int32_t types[] = {kBrushPen, kBrushAir, kBrushWatercolor, kBrushScatter, kBrushUnified};
    SRand(11);
    for (int i = 0; i < 60; ++i) {
        CBrushInfo brush;
        // Sixty strokes over five types give twelve of each, interleaved so that neighbouring
        // records differ in kind.
        brush.SetType(types[i % 5]);
        brush.SetSize(3.0 + RandUnit() * 40.0, true);
        CPenStroke stroke;
        stroke.SetBrush(&brush);
        const double x = RandUnit() * 800;
        const double y = RandUnit() * 500;
        // The samples follow a curve: the last one is 63 to the right and 64.8 down, so the
        // direction changes along the stroke.
        for (int j = 0; j < 10; ++j)
            stroke.GetSamples().push_back(TPenSample(x + j * 7.0, y + j * j * 0.8, 0.3 + 0.07 * j));
        CBrushEngine engine;
        engine.SetDrawType(brush.GetType());
        list.AddStroke(stroke, engine, TStrokeColor(brush));
        // A fixed seed of its own for each record (stroke 2 gets 15838) keeps its random values
        // independent of the order in which threads reach it.
        list.m_items.back().m_seed = static_cast<uint32_t>(i * 7919);
    }
    list.Prepare();
    TPrepared prepared;
    for (const TStrokeRecord& record : list.m_items) {
        EXPECT_EQ(0, record.m_dirty);
        for (const TDab& dab : record.m_dabs) {
            // The factor 1.0 turns the integer fields into doubles, because a braced list does not
            // accept an int variable where a double is expected.
            const double fields[] = {dab.m_x,       dab.m_y,          dab.m_radius,    dab.m_opacity,
                                     dab.m_angle,   dab.m_size,       dab.m_random[0], dab.m_random[3],
                                     1.0 * dab.m_index, 1.0 * dab.m_copyIndex, 1.0 * dab.m_tipImage};
            prepared.m_dabs.insert(prepared.m_dabs.end(), std::begin(fields), std::end(fields));
        }
        prepared.m_rects.push_back(record.m_bounds);
        std::vector<TRect> cells;
        record.m_area.GetRects(cells);
        prepared.m_rects.insert(prepared.m_rects.end(), cells.begin(), cells.end());
    }
    // Must be the first draw after Prepare: it shows whether regeneration moved the calling
    // thread's random sequence on by the same amount in every run.
    prepared.m_nextRandom = Rand();
    return prepared;
}

TEST(StrokeRenderThreads, RegeneratedDabsAreTheSameOnAnyNumberOfThreads)
{
    const TPrepared serial = PrepareStrokes(kSerial);
    // Guards against an empty result, since two empty lists would compare equal.
    EXPECT_GT(serial.m_dabs.size(), 1000u);
    for (const TThreads& run : kThreadRuns) {
        const TPrepared parallel = PrepareStrokes(run);
        EXPECT_EQ(serial.m_dabs, parallel.m_dabs) << run.m_count;
        EXPECT_TRUE(serial.m_rects == parallel.m_rects) << run.m_count;
        EXPECT_EQ(serial.m_nextRandom, parallel.m_nextRandom) << run.m_count;
    }
}

// A painted layer displaced by a swirling field with the given threads.
std::vector<uint32_t> Displace(TThreads threads, int32_t interpolation, int32_t ofsX)
{
    CThreadSetting setting(threads.m_count);
    SetMultiThread(threads.m_multi);
    std::unique_ptr<CMangaLayer> layer(new CMangaLayer);
    layer->Init(4, 700, 500, nullptr);
    // An offset of -37 is no multiple of 128, so the layer's pixels no longer line up with the
    // rectangles below.
    layer->SetOfs(ofsX, 0);
    // Only every third row is painted, which leaves blank rows between the coloured ones for the
    // interpolation to meet.
    for (int32_t y = 0; y < 500; y += 3)
        for (int32_t x = 0; x < 700; ++x)
            layer->m_image32.SetPixel(x, y, TPixel32{0xFF000000u | static_cast<uint32_t>(x * 977 + y * 131)});
    // The field is filled for x below 500 only; the remaining 200 columns keep their initial
    // value. Each vector is perpendicular to the line from (250, 250), where it is zero: at (250,
    // 0) it is (-75000, 0).
    CImageTile64 field(700, 500);
    for (int32_t y = 0; y < 500; ++y)
        for (int32_t x = 0; x < 500; ++x)
            field.SetPixel(x, y, MakeDisplacement((y - 250) * 300, (250 - x) * 300));
    // Six columns by four rows give 24 rectangles. The last column reaches x 768 and the last row
    // y 512, past the 700 x 500 image.
    std::vector<TRect> rects;
    for (int32_t y = 0; y < 500; y += 128)
        for (int32_t x = 0; x < 700; x += 128)
            rects.push_back(TRect(x, y, 128, 128));
    layer->ApplyDisplacement(rects, field, interpolation, TRect(0, 0, 700, 500));
    return PixelsOf(layer->m_image32);
}

TEST(StrokeRenderThreads, AreaRenderIsTheSameOnAnyNumberOfThreads)
{
    const std::vector<uint32_t> serial = RenderStrokes(kSerial);
    for (const TThreads& run : kThreadRuns)
        EXPECT_EQ(serial, RenderStrokes(run)) << run.m_count;
}

// The area render's pixels as recorded once (the layer's and, by the check
// inside RenderStrokes, the working copy's).
TEST(StrokeRenderThreads, AreaRenderKeepsItsPixels)
{
    // The serial run is enough here, as the test above ties the threaded runs to it.
    const std::vector<uint32_t> pixels = RenderStrokes(kSerial);
    // The hash runs over the raw bytes of the pixels, 1000 x 700 x 4 = 2,800,000 of them, so the
    // value also depends on the byte order in memory.
    EXPECT_EQ(AddToHash(kByteHashStart, pixels.data(), pixels.size() * sizeof(uint32_t)), 0x670ad63a99c390c2ull);
}

TEST(StrokeRenderThreads, DisplacementIsTheSameOnAnyNumberOfThreads)
{
    for (int32_t interpolation : {0, 1, 2}) {
        for (int32_t ofsX : {0, -37}) {
            // The reference is made anew for each pair of interpolation and offset, since the
            // result may depend on both.
            const std::vector<uint32_t> serial = Displace(kSerial, interpolation, ofsX);
            for (const TThreads& run : kThreadRuns)
                EXPECT_EQ(serial, Displace(run, interpolation, ofsX)) << interpolation << " " << ofsX << " " << run.m_count;
        }
    }
}

} // namespace
} // namespace vask
