// The engine benchmarks of the benchmark window. Each restores the parallel
// switch and the cursor it found on every path; an allocation that fails
// ends a benchmark quietly.
#include "canvas_dialogs/dialog_bench.h"

#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_info.h"
#include "_manga/engine/canvas_report.h"
#include "_manga/engine/engine_bench.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/engine/offscreen_render.h"
#include "_manga/core/parallel.h"
#include "_manga/core/parallel_bench_work.h"
#include "_manga/core/profiling.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/timing.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/document/compositor_drivers.h"
#include "_manga/document/layer_compositor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image_rotate.h"
#include "_manga/image/image_tile.h"
#include "_manga/pixel/paint_context.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/text_render/font_win32.h"
#include "_manga/text_render/text_image_cache.h"
#include "_manga/undo/undo_document.h"
#include "host/debug_log.h"
#include "host/window_host.h"
#include "canvas_window/widget_canvas.h"

#include <QComboBox>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// Sets off the MT, ST and improvement parts in the view benchmarks.
const QString kSeparator(25, QLatin1Char('-'));
// Where the read benchmarks leave their sums, so the reads are kept.
volatile uint32_t g_pixelSink = 0;

// The parallel switch and the cursor as they were, back on every path.
class CBenchGuard
{
public:
    // The switch is read before a benchmark changes it. The thread comparisons end with their ST
    // pass, so without the destructor the program would stay single-threaded after a benchmark.
    CBenchGuard() : m_multi(vask::IsMultiThread()), m_cursor(vask::BeginWaitCursor()) {}
    ~CBenchGuard()
    {
        vask::EndWaitCursor(m_cursor);
        vask::SetMultiThread(m_multi);
    }
    // A copy would end the wait cursor a second time, so copying is disabled.
    CBenchGuard(const CBenchGuard&) = delete;
    CBenchGuard& operator=(const CBenchGuard&) = delete;

private:
    bool m_multi;
    vask::TCursorHandle m_cursor;
};

WidgetCanvas* benchCanvas()
{
    // Null comes back both without a window and without an open canvas, and callers have to test
    // for it before they create the guard or write a header.
    CWindowHost* window = windowHost();
    return window != nullptr ? window->currentCanvas() : nullptr;
}

// The current canvas window's current layer; null without either.
vask::CMangaLayer* benchLayer()
{
    WidgetCanvas* canvas = benchCanvas();
    if (canvas == nullptr)
        return nullptr;
    // The layer belongs to the document and is only borrowed here. GetLayer's result is passed on
    // as it is, so callers test it too.
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    return doc->GetLayer(doc->GetCurrentIndex());
}

uint32_t elapsedSince(int64_t start)
{
    // The resolution is one millisecond, so a faster run reads 0. The ratio and the frame rate
    // both have a test for that case.
    return static_cast<uint32_t>(vask::GetTimeMs() - start);
}

QString msLine(const QString& label, uint32_t ms)
{
    return label + QString::number(ms) + QStringLiteral(" [ms]");
}

void benchLines(const vask::TReportLines& lines)
{
    for (const vask::WString& line : lines)
        benchLog(vask::ToQString(line));
}

// Times the operation with the parallel switch set; returns milliseconds.
template <typename TOperation>
uint32_t timedWith(bool multi, TOperation operation)
{
    // The switch is set but not put back, so the caller must hold a CBenchGuard. Everything the
    // operation does counts towards the time, including any log lines it writes.
    const int64_t start = vask::GetTimeMs();
    vask::SetMultiThread(multi);
    operation();
    return elapsedSince(start);
}

// The operation timed MT then ST, written as label + " (MT): " .. and the
// improvement of ST over MT.
template <typename TOperation>
void compareThreads(const QString& label, TOperation operation)
{
    // MT runs first, so a one-time cost of the operation lands in the MT figure and lowers the
    // improvement. The ratio is ST over MT: 400 ms against 100 ms gives x4.
    const uint32_t mt = timedWith(true, operation);
    benchLog(msLine(label + QStringLiteral(" (MT): "), mt));
    const uint32_t st = timedWith(false, operation);
    benchLog(msLine(label + QStringLiteral(" (ST): "), st));
    benchImprovement(QString(), st, mt);
}

QString updateViewLine(const QString& label, uint32_t ms)
{
    QString line = msLine(label, ms);
    // The frame rate is a whole-number division: 16 ms gives 62 fps, and anything above 1000 ms
    // gives 0. A time of 0 gets no rate, which avoids dividing by zero.
    if (ms != 0)
        line += QLatin1Char(' ') + QString::number(1000 / ms) + QStringLiteral(" [fps]");
    return line;
}

void rotateBench()
{
    benchHeader(QStringLiteral("[Rotate CImage32]"));
    // Halving with whole numbers gives five sizes, 3000, 1500, 750, 375 and 187; the next value,
    // 93, ends the loop.
    for (int32_t size = 3000; size >= 187; size /= 2) {
        vask::CImage32 src;
        vask::CImage32 dst;
        // Resize reports a failed allocation by its result, and that ends the whole benchmark
        // rather than this size alone. Lines already written stay in the log.
        if (!src.Resize(size, size) || !dst.Resize(size, size))
            return;
        src.FillChecker(vask::TPixel32{0xFFFFFFFF}, vask::TPixel32{0xFF000000}, 8);
        benchLog(QString());
        benchLog(QString::number(size) + QStringLiteral(" * ") + QString::number(size) + QStringLiteral(" px, ") +
                 QString::number(10) + QStringLiteral(" times"));
        // Turns the source by 0, 36, 72 and so on up to 324 degrees about the middle of the image.
        // The variant is picked by function, so this benchmark leaves the parallel switch
        // untouched. The result is the time of all ten turns together.
        const auto rotations = [&](bool aa, bool parallel) {
            const int64_t start = vask::GetTimeMs();
            for (int k = 0; k < 10; ++k) {
                const double angle = 2.0 * M_PI * k / 10.0;
                if (parallel)
                    vask::RotateImageMT(dst, src, angle, 1.1, aa, nullptr, size / 2, size / 2);
                else
                    vask::RotateImage(dst, src, angle, 1.1, aa, nullptr, size / 2, size / 2);
            }
            return elapsedSince(start);
        };
        benchLog(msLine(QStringLiteral("Rot (NA): "), rotations(false, false)));
        const uint32_t aa = rotations(true, false);
        benchLog(msLine(QStringLiteral("Rot (AA): "), aa));
        const uint32_t aaMt = rotations(true, true);
        benchLog(msLine(QStringLiteral("Rot (AA) MT: "), aaMt));
        // Compares the two antialiased runs; the NA time has no parallel counterpart and is logged
        // for reference alone.
        benchImprovement(QString(), aa, aaMt);
    }
}

void pushBrushInfoBench()
{
    benchHeader(QStringLiteral("[push CBrushInfo]"));
    // Times the growth of a vector of whole records. Without reserve the vector has to move its
    // records to larger storage several times on the way. The time is taken before the vector is
    // destroyed, so freeing it is not counted, while the reserve call is.
    const auto pushes = [](int count, bool reserve) {
        std::vector<vask::CBrushInfo> records;
        const int64_t start = vask::GetTimeMs();
        if (reserve)
            records.reserve(1000);
        for (int i = 0; i < count; ++i) {
            vask::CBrushInfo record;
            records.push_back(record);
        }
        return elapsedSince(start);
    };
    benchLog(msLine(QStringLiteral("push_back 1000 times CBrushInfo: "), pushes(1000, false)));
    // The counterpart to the vector of records: each record is its own heap object and the vector
    // holds only pointers, so regrowing it moves no records. Each record also gets a name here,
    // which the pushes above do not do.
    std::vector<vask::CBrushInfo*> made;
    const int64_t start = vask::GetTimeMs();
    for (int i = 0; i < 1000; ++i) {
        made.push_back(new vask::CBrushInfo);
        made.back()->m_name = u"abc";
    }
    // Taken before the deletes below, so the figure covers creation only.
    const uint32_t newMs = elapsedSince(start);
    for (vask::CBrushInfo* record : made)
        delete record;
    benchLog(msLine(QStringLiteral("new 1000 times CBrushInfo: "), newMs));
    benchLog(msLine(QStringLiteral("push_back 100 times CBrushInfo: "), pushes(100, false)));
    // The reserve of 1000 matches the count, so no push has to enlarge the vector.
    benchLog(msLine(QStringLiteral("reserve & push_back 1000 times CBrushInfo: "), pushes(1000, true)));
}

QString rectText(const vask::TRect& r)
{
    return QLatin1Char('[') + QString::number(r.x) + QLatin1Char(',') + QString::number(r.y) + QLatin1Char(',') +
           QString::number(r.w) + QLatin1Char(',') + QString::number(r.h) + QStringLiteral("] ");
}

void layerBoundsBench(WidgetCanvas* canvas)
{
    benchHeader(QStringLiteral("[Layer Bound Rect]"));
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    // The total up to benchEnd spans the whole loop, including the writing of the log lines, so it
    // can exceed the sum of the single times.
    benchBegin();
    for (int32_t i = 0; i < doc->GetLayerCount(); ++i) {
        const vask::CMangaLayer* layer = doc->GetLayer(i);
        // A missing layer is skipped, but the numbers in the log stay the document's own layer
        // indexes.
        if (layer == nullptr)
            continue;
        benchLog(QLatin1Char('[') + QString::number(i) + QStringLiteral("] ") + vask::ToQString(layer->GetName()));
        int64_t start = vask::GetTimeMs();
        const vask::TRect draft = layer->GetDraftRectInDoc();
        benchLog(QStringLiteral("Draft Rect ") + rectText(draft) + QString::number(elapsedSince(start)) +
                 QStringLiteral(" ms"));
        // The clock starts again so the detail time does not include the draft rectangle or its
        // log line.
        start = vask::GetTimeMs();
        const vask::TRect detail = layer->GetDetailRectInDoc();
        benchLog(QStringLiteral("Detail Rect ") + rectText(detail) + QString::number(elapsedSince(start)) +
                 QStringLiteral(" ms"));
        benchLog(QString());
    }
    benchEnd(QStringLiteral("Total: "));
}

void resizeViewBench(WidgetCanvas* canvas)
{
    benchHeader(QStringLiteral("[Resize View]"));
    vask::CMangaView* view = canvas->mangaCanvas()->GetView();
    const int32_t w = view->GetWidth();
    const int32_t h = view->GetHeight();
    // Shrinking first makes the timed call a real change of size. Only the way back to the
    // original w and h is measured, and the view ends at the size it had.
    view->Resize(10, 10);
    const int64_t start = vask::GetTimeMs();
    view->Resize(w, h);
    const uint32_t ms = elapsedSince(start);
    // Runs after the time has been taken, so the canvas refresh is not part of the figure.
    canvas->onUpdate();
    benchLog(msLine(QStringLiteral("ResizeView: "), ms));
    benchLog(QStringLiteral("ClientWidth: ") + QString::number(w));
    benchLog(QStringLiteral("ClientHeight: ") + QString::number(h));
    // Four bytes per pixel, widened to 64 bits before multiplying so that large views do not
    // overflow. A view of 1920 x 1080 needs 8294400 bytes, which the whole-number division below
    // shows as 7 MB.
    const int64_t bytes = static_cast<int64_t>(w) * h * 4;
    benchLog(QStringLiteral("BufferSize: ") + QString::number(bytes / 1048576) + QStringLiteral(" MB"));
}

// Colours and blend of the fill benchmarks for one tiled pixel format.
template <class TTiled>
struct TFillBench;

// The traits let fillBench be written once for both formats, although their colours differ in type
// and their span functions in name. A further tiled format needs its own specialisation with the
// same four members.
template <>
struct TFillBench<vask::CImageTile32> {
    static vask::TPixel32 Colour() { return vask::TPixel32{0xFF00FF00}; }
    static vask::TPixel32 Blend() { return vask::TPixel32{0x0800FF00}; }
    static uint32_t BlendOpacity() { return 229; }
    static void Fill(const vask::TPaintContext32& ctx, vask::TPixel32* row, int32_t count)
    {
        vask::FillSpan32(ctx, row, 0, count);
    }
};

// The opacity matches the 32-bit one on its own scale: 58981 of 65535 and 229 of 255 are both
// about 0.9, so the two logs describe comparable work.
template <>
struct TFillBench<vask::CImageTile64> {
    static vask::TPixel64 Colour() { return vask::TPixel64{0, 65535, 0, 65535}; }
    static vask::TPixel64 Blend() { return vask::TPixel64{0, 65535, 0, 2048}; }
    static uint32_t BlendOpacity() { return 58981; }
    static void Fill(const vask::TPaintContext64& ctx, vask::TPixel64* row, int32_t count)
    {
        vask::FillSpan64(ctx, row, 0, count);
    }
};

// Ten repetitions of one phase over the whole image, then the image cleared.
template <class TTiled, typename TPhase>
void fillPhase(TTiled& image, const QString& label, TPhase phase)
{
    // The logged time is the sum of the ten repetitions, not an average, so "Fill Once" is also
    // the time of ten fills. Clearing comes after the measurement and gives the next phase a
    // cleared image to start from.
    const int64_t start = vask::GetTimeMs();
    for (int repeat = 0; repeat < 10; ++repeat)
        phase();
    benchLog(msLine(label, elapsedSince(start)));
    image.Clear();
}

template <class TTiled>
void fillBench(const QString& header)
{
    using TTraits = TFillBench<TTiled>;
    using TPixel = typename TTiled::TPixel;
    // One pass covers 25 million pixels, so a phase with its ten repetitions touches 250 million.
    const int32_t size = 5000;
    benchHeader(header);
    TTiled image(size, size);
    const TPixel colour = TTraits::Colour();
    // Calls write for each pixel row by row. Phases built on it measure the cost of access to
    // single pixels, in contrast to the whole-image and whole-row phases.
    const auto everyPixel = [size](auto write) {
        for (int32_t y = 0; y < size; ++y)
            for (int32_t x = 0; x < size; ++x)
                write(x, y);
    };
    fillPhase(image, QStringLiteral("Fill Once: "), [&] { image.Fill(colour); });
    fillPhase(image, QStringLiteral("PixelSet: "),
              [&] { everyPixel([&](int32_t x, int32_t y) { image.SetPixel(x, y, colour); }); });
    fillPhase(image, QStringLiteral("PixelSetDA: "), [&] {
        everyPixel([&](int32_t x, int32_t y) { image.BlendPixel(x, y, TTraits::Blend(), TTraits::BlendOpacity()); });
    });
    vask::TPaintContext<TPixel> ctx(vask::PAINT_COPY);
    ctx.m_color = colour;
    // Whole 128-pixel chunks of the row go through the buffer.
    std::vector<TPixel> row(static_cast<size_t>((size + 127) / 128 * 128));
    // Each row is loaded, filled and stored again, so both transfers are part of the time. The
    // buffer is longer than the row: 5000 + 127 divided by 128 is 40 chunks, or 5120 pixels, of
    // which the fill covers the first 5000.
    fillPhase(image, QStringLiteral("Fill Copy (CachePush/Pop): "), [&] {
        for (int32_t y = 0; y < size; ++y) {
            image.LoadRow(row.data(), 0, y, size);
            TTraits::Fill(ctx, row.data(), size);
            image.StoreRow(row.data(), 0, y, size);
        }
    });
}

// Five repetitions of the access over every pixel.
template <typename TAccess>
void pixelPhase(const QString& label, TAccess access)
{
    // Unlike fillPhase this clears nothing, so the read phases find the pixels that the write
    // phases left behind.
    const int64_t start = vask::GetTimeMs();
    for (int repeat = 0; repeat < 5; ++repeat)
        access();
    benchLog(msLine(label, elapsedSince(start)));
}

void pixelSetGetBench()
{
    const int32_t size = 5000;
    const vask::TPixel32 colour{0xFF00FF00};
    benchHeader(QStringLiteral("[PixelSet/Get]"));
    vask::CImageTile32 tiled(size, size);
    vask::CImage32 plain;
    // The plain image reports a failed allocation by its result, while the row vector throws
    // std::bad_alloc, which onComboFunc catches. Both end the benchmark without a message.
    if (!plain.Resize(size, size))
        return;
    benchLog(QString::number(size) + QStringLiteral(" * ") + QString::number(size) + QStringLiteral(" px, ") +
             QString::number(5) + QStringLiteral(" times"));
    benchLog(QString());
    std::vector<vask::TPixel32> row(static_cast<size_t>((size + 127) / 128 * 128));
    vask::TPaintContext32 ctx(vask::PAINT_COPY);
    ctx.m_color = colour;
    // The frame shared by the two buffered write phases. They differ only in how the buffer is
    // filled, so the difference between their times is the cost of that fill.
    const auto rows = [&](auto fill) {
        for (int32_t y = 0; y < size; ++y) {
            tiled.LoadRow(row.data(), 0, y, size);
            fill();
            tiled.StoreRow(row.data(), 0, y, size);
        }
    };
    // Only the fact that the sum is used matters, not its value. It is unsigned, so wrapping round
    // over this many pixels is well defined.
    uint32_t sink = 0;
    pixelPhase(QStringLiteral("Set (Tiled): "), [&] {
        for (int32_t y = 0; y < size; ++y)
            for (int32_t x = 0; x < size; ++x)
                tiled.SetPixel(x, y, colour);
    });
    pixelPhase(QStringLiteral("Set (Tiled/Cache): "), [&] {
        rows([&] { std::fill(row.begin(), row.begin() + size, colour); });
    });
    pixelPhase(QStringLiteral("Set (Tiled/DrawXLine): "), [&] { rows([&] { vask::FillSpan32(ctx, row.data(), 0, size); }); });
    benchLog(QString());
    pixelPhase(QStringLiteral("Set (Plain): "), [&] {
        for (int32_t y = 0; y < size; ++y)
            for (int32_t x = 0; x < size; ++x)
                plain.SetPixel(x, y, colour);
    });
    // Fills each row through its pointer, which avoids one SetPixel call per pixel; compare it
    // with the plain phase above.
    pixelPhase(QStringLiteral("Set (Plain/Ptr): "), [&] {
        for (int32_t y = 0; y < size; ++y)
            std::fill(plain.RowPtr(-1, y), plain.RowPtr(-1, y) + size, colour);
    });
    benchLog(QString());
    pixelPhase(QStringLiteral("Get (Tiled): "), [&] {
        for (int32_t y = 0; y < size; ++y)
            for (int32_t x = 0; x < size; ++x)
                sink += tiled.GetPixel(x, y).m_v;
    });
    pixelPhase(QStringLiteral("Get (Tiled/Cache): "), [&] {
        for (int32_t y = 0; y < size; ++y)
            tiled.StoreRow(row.data(), 0, y, size);
    });
    benchLog(QString());
    pixelPhase(QStringLiteral("Get (Plain): "), [&] {
        for (int32_t y = 0; y < size; ++y)
            for (int32_t x = 0; x < size; ++x)
                sink += plain.GetPixel(x, y).m_v;
    });
    pixelPhase(QStringLiteral("Get (Plain/Ptr): "), [&] {
        for (int32_t y = 0; y < size; ++y) {
            const vask::TPixel32* p = plain.RowPtr(-1, y);
            for (int32_t x = 0; x < size; ++x)
                sink += p[x].m_v;
        }
    });
    // The single volatile write comes after the last read phase, so it depends on the sums of all
    // of them.
    g_pixelSink = sink;
}

vask::WString benchText(int number)
{
    // The leading number makes the texts distinct for the cache: 7 gives "7ABCDEFGHIJKLMN".
    return vask::Utf8ToWString(std::to_string(number) + "ABCDEFGHIJKLMN");
}

// 1000 draws through the cache of the texts number k mod modulo; the draws
// it served from a stored image.
int cachedDraws(vask::CTextImageCache& cache, const vask::TFontSpec& spec, int modulo, const QString& label)
{
    // Each draw gets a fresh image, so nothing carries over between draws except what the cache
    // itself holds. Building the text is part of the time, as it is in the uncached run, which
    // keeps the two comparable.
    int cached = 0;
    const int64_t start = vask::GetTimeMs();
    for (int k = 0; k < 1000; ++k) {
        vask::CImage8 image;
        bool hit = false;
        cache.Draw(spec, image, benchText(k % modulo), hit);
        cached += hit ? 1 : 0;
    }
    benchLog(msLine(label, elapsedSince(start)));
    benchLog(QStringLiteral("Cached Count: ") + QString::number(cached));
    return cached;
}

void textCacheBench()
{
    vask::TFontSpec spec;
    spec.m_height = 30;
    vask::CFontWin32 font(spec);
    // The baseline without a cache: the same ten texts in turn, rendered anew each time.
    const int64_t start = vask::GetTimeMs();
    for (int k = 0; k < 1000; ++k) {
        vask::CImage32 image;
        font.DrawTextOpaque(image, benchText(k % 10));
    }
    benchLog(msLine(QStringLiteral("TextRender 1000 times: "), elapsedSince(start)));
    vask::CTextImageCache cache;
    cache.SetCapacity(30);
    // Ten texts repeat 100 times each, and each needs at least one real rendering, so at most 990
    // of the 1000 draws can be served from the cache. The font's own spec is passed so that the
    // baseline and the cache use the same font settings.
    cachedDraws(cache, font.GetSpec(), 10, QStringLiteral("TextRenderCache 1000 times: "));
    cache.SetCapacity(30);
    // A hundred texts against a capacity of 30: each comes back only after 99 others, so the cache
    // is pushed past its limit and the count shows how much it still helps.
    cachedDraws(cache, font.GetSpec(), 100, QStringLiteral("TextRenderCache (Overflow) 1000 times: "));
}

void rasterizeBench(WidgetCanvas* canvas)
{
    benchHeader(QStringLiteral("[Rasterize]"));
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    // The image has the document's full size, so time and memory grow with the open document.
    vask::CImageTile32 image(doc->GetWidth(), doc->GetHeight());
    const vask::TRenderParam param;
    // This first figure goes through the compositor directly, under whatever parallel setting was
    // in force when the benchmark started.
    int64_t start = vask::GetTimeMs();
    image.Clear();
    doc->GetCompositor()->RenderTile32(image, &param);
    benchLog(msLine(QStringLiteral("Rasterize: "), elapsedSince(start)));
    // Clearing is inside the timed part, as in the run above, so all three figures cover the same
    // steps.
    const auto parallel = [&] {
        image.Clear();
        vask::RenderDocumentParallel(image, *doc, param, nullptr);
    };
    const uint32_t mt = timedWith(true, parallel);
    benchLog(msLine(QStringLiteral("RasterizeFast MT: "), mt));
    const uint32_t st = timedWith(false, parallel);
    benchLog(msLine(QStringLiteral("RasterizeFast ST: "), st));
    // Compares the two runs of RenderDocumentParallel with each other; the compositor's time does
    // not enter the ratio.
    benchImprovement(QString(), st, mt);
}

// The current document packed into a whole-document snapshot and unpacked
// into the document of a temporary engine and canvas, MT then ST.
void enginePackedBench(WidgetCanvas* canvas)
{
    benchHeader(QStringLiteral("[EnginePacked]"));
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    const auto run = [doc](bool multi, const QString& mode) {
        // The snapshot is restored into a document of its own, so the open document is only read.
        // Each mode gets a new engine, canvas and snapshot, and the ST pass cannot profit from
        // what the MT pass built.
        auto engine = std::make_unique<vask::CMangaEngine>();
        auto target = std::make_unique<vask::CMangaCanvas>(engine.get());
        vask::TUndoDocument pack;
        const uint32_t encode = timedWith(multi, [&] { pack.Capture(*doc, nullptr); });
        const uint32_t decode = timedWith(multi, [&] {
            // Without a target document nothing is restored, and the decode time then covers no
            // more than this test.
            if (target->GetDoc() != nullptr)
                pack.Restore(*target->GetDoc(), nullptr);
        });
        benchLog(msLine(QStringLiteral("Encode ") + mode + QStringLiteral(": "), encode));
        benchLog(msLine(QStringLiteral("Decode ") + mode + QStringLiteral(": "), decode));
        benchLog(QString());
        const int64_t size = pack.GetMemoryUsage();
        // The canvas was built with a pointer to the engine, so it has to go first.
        target.reset();
        engine.reset();
        return size;
    };
    const int64_t mtSize = run(true, QStringLiteral("MT"));
    const int64_t stSize = run(false, QStringLiteral("ST"));
    const auto megabytes = [](const QString& label, int64_t bytes) {
        benchLog(label + QString::number(bytes / 1048576) + QStringLiteral(" MB"));
    };
    // The document's own memory use, against which the two snapshot sizes below can be read.
    benchLog(QStringLiteral("Core Size: ") + QString::number(doc->GetMemoryUsage() >> 20) + QStringLiteral(" MB"));
    megabytes(QStringLiteral("EnginePacked MT Size: "), mtSize);
    megabytes(QStringLiteral("EnginePacked ST Size: "), stSize);
}

// A whole-view step of the current view timed once and then 10 times in a row.
template <typename TStep>
void viewStepBench(WidgetCanvas* canvas, const QString& header, const QString& label, TStep step)
{
    benchHeader(header);
    vask::CMangaView* view = canvas->mangaCanvas()->GetView();
    // The first step is timed alone because it may carry one-time costs. The second figure is the
    // total of ten further steps, so divide it by ten to compare the two. The parallel switch
    // stays as it was.
    int64_t start = vask::GetTimeMs();
    step(*view);
    benchLog(msLine(label + QStringLiteral(": "), elapsedSince(start)));
    start = vask::GetTimeMs();
    for (int i = 0; i < 10; ++i)
        step(*view);
    benchLog(msLine(label + QStringLiteral(" 10 times: "), elapsedSince(start)));
}

// The list entries that need a canvas; true when the index is one of them.
bool needsCanvas(int index)
{
    // Relies on the enum order: the values 6 to 11 are exactly the entries that are handed the
    // canvas. A new entry that uses the canvas must lie inside this range, or runListBench would
    // pass it on without testing for null.
    return index >= DialogBench::kRasterize && index <= DialogBench::kMergeView;
}

void runListBench(int index)
{
    // Null is acceptable for entries that work on images of their own, such as Fill32. For the
    // others the null test has to come before the drawing test, which calls into the canvas.
    WidgetCanvas* canvas = benchCanvas();
    if (needsCanvas(index) && canvas == nullptr) {
        benchLog(QStringLiteral("No Active Canvas"));
        return;
    }
    // These read the document and its view, which a stroke of any view of
    // the document writes as it draws.
    if (needsCanvas(index) && canvas->isDocumentDrawing())
        return;
    switch (index) {
    case DialogBench::kFill32:
        fillBench<vask::CImageTile32>(QStringLiteral("[Fill CImageTile32]"));
        break;
    case DialogBench::kFill64:
        fillBench<vask::CImageTile64>(QStringLiteral("[Fill CImageTile64]"));
        break;
    case DialogBench::kPixelSetGet:
        pixelSetGetBench();
        break;
    case DialogBench::kRasterize:
        rasterizeBench(canvas);
        break;
    case DialogBench::kRotate32:
        rotateBench();
        break;
    case DialogBench::kPushBrushInfo:
        pushBrushInfoBench();
        break;
    case DialogBench::kLayerBoundRect:
        layerBoundsBench(canvas);
        break;
    case DialogBench::kEnginePacked:
        enginePackedBench(canvas);
        break;
    case DialogBench::kResizeView:
        resizeViewBench(canvas);
        break;
    case DialogBench::kUpdateAux:
        // The view's overlay image redrawn over the whole view.
        viewStepBench(canvas, QStringLiteral("[Update Aux]"), QStringLiteral("UpdateAux"),
                      [](vask::CMangaView& view) { view.RedrawOverlays(); });
        break;
    case DialogBench::kMergeView:
        // The layer and overlay images merged into the display image.
        viewStepBench(canvas, QStringLiteral("[Merge View]"), QStringLiteral("MergeView"),
                      [](vask::CMangaView& view) { view.PresentAll(); });
        break;
    case DialogBench::kTextRenderCache:
        textCacheBench();
        break;
    // Reached by the title entry at 0 and by -1, the index of a list without a selection.
    default:
        break;
    }
}

} // namespace

void DialogBench::onComboFunc(int index)
{
    // Created outside the try block, so it outlives the handler and the switch and cursor come
    // back after a failed allocation as well.
    CBenchGuard guard;
    try {
        runListBench(index);
    } catch (const std::bad_alloc&) {
        // An allocation the machine cannot give ends the benchmark.
    }
}

void DialogBench::onUpdateView(bool)
{
    WidgetCanvas* canvas = benchCanvas();
    if (canvas == nullptr)
        return;
    CBenchGuard guard;
    benchHeader(QStringLiteral("[UpdateView]"));
    vask::CMangaView* view = canvas->mangaCanvas()->GetView();
    // The timers are reset inside the operation, so the detail lines describe this pass alone.
    // Those lines are written before the clock stops and therefore precede the total in the log.
    const auto update = [view] {
        vask::ResetProfileTimers();
        view->Update();
        benchLines(vask::GetViewBenchLines());
    };
    const uint32_t mt = timedWith(true, update);
    benchLog(updateViewLine(QStringLiteral("UpdateView (MT): "), mt));
    benchLog(kSeparator);
    const uint32_t st = timedWith(false, update);
    benchLog(updateViewLine(QStringLiteral("UpdateView (ST): "), st));
    benchLog(kSeparator);
    benchImprovement(QString(), st, mt);
    benchLog(kSeparator);
}

void DialogBench::runUpdateViewDirty(int count)
{
    WidgetCanvas* canvas = benchCanvas();
    if (canvas == nullptr)
        return;
    CBenchGuard guard;
    benchHeader(QStringLiteral("[UpdateViewDirty] * ") + QString::number(count));
    vask::CMangaView* view = canvas->mangaCanvas()->GetView();
    // Runs count full updates under one reset, so both the detail lines and mip cover all the
    // passes together.
    const auto run = [view, count](bool multi, uint32_t& mip) {
        const uint32_t ms = timedWith(multi, [view, count] {
            vask::ResetProfileTimers();
            for (int i = 0; i < count; ++i)
                view->UpdateAll();
            benchLines(vask::GetViewBenchLines());
        });
        // Read straight after the pass, because the next run resets the timers and the value would
        // be lost. It feeds the UV_RASTER_MIP ratio at the end.
        mip = static_cast<uint32_t>(vask::GetProfileTimer().GetTime(3));
        return ms;
    };
    uint32_t mipMt = 0;
    const uint32_t mt = run(true, mipMt);
    benchLog(msLine(QStringLiteral("UpdateView Dirty (MT): "), mt));
    benchLog(kSeparator);
    // A repeated run is measured with threads only. The ST pass and both ratios belong to the
    // single update, so the x10 button logs one total.
    if (count != 1)
        return;
    uint32_t mipSt = 0;
    const uint32_t st = run(false, mipSt);
    benchLog(msLine(QStringLiteral("UpdateView Dirty (ST): "), st));
    benchLog(kSeparator);
    benchImprovement(QString(), st, mt);
    benchLog(kSeparator);
    benchImprovement(QStringLiteral("UV_RASTER_MIP "), mipSt, mipMt);
    benchLog(kSeparator);
}

void DialogBench::onUpdateViewDirty(bool)
{
    runUpdateViewDirty(1);
}

void DialogBench::onUpdateViewDirty2(bool)
{
    runUpdateViewDirty(10);
}

void DialogBench::onViewCache(bool)
{
    WidgetCanvas* canvas = benchCanvas();
    if (canvas == nullptr)
        return;
    CBenchGuard guard;
    benchHeader(QStringLiteral("[GetViewCache]"));
    vask::CMangaCanvas* manga = canvas->mangaCanvas();
    // Fetched once, so all sizes and both thread modes render with the same options.
    const vask::TRenderOptions options = manga->GetDocumentRenderOptions();
    // The document fitted into size x size as the canvas's snapshot renders
    // it, into an image of its own so the canvas's snapshot stays as it is.
    const auto run = [manga, &options](bool multi, int32_t size, const QString& label) {
        vask::CImage32 image;
        double scale = 1.0;
        const uint32_t ms = timedWith(multi, [&] {
            // The image starts out empty, so allocating its pixels is part of the time. The scale
            // is filled in by the call and not needed here.
            vask::RenderFitImage(*manga->GetView(), image, size, size, options, scale);
        });
        benchLog(msLine(label, ms));
        // The actual size is logged because the fitted image need not be square.
        benchLog(QStringLiteral("Size: ") + QString::number(image.GetWidth()) + QStringLiteral(" * ") +
                 QString::number(image.GetHeight()));
        return ms;
    };
    // This slot is called directly by the button, without the handler in onComboFunc, so it needs
    // its own; an exception must not escape into Qt's event loop. Sizes go from large to small, so
    // a failure at 4096 also skips the smaller ones.
    try {
        for (int32_t size : {4096, 2048, 1024}) {
            const uint32_t mt = run(true, size, QStringLiteral("GetViewCache (MT): "));
            const uint32_t st = run(false, size, QStringLiteral("GetViewCache (ST): "));
            benchImprovement(QString(), st, mt);
            benchLog(kSeparator);
        }
    } catch (const std::bad_alloc&) {
        // An image the machine cannot give ends the benchmark.
    }
}

void DialogBench::onOnUpdate(bool)
{
    vask::CMangaLayer* layer = benchLayer();
    if (layer == nullptr)
        return;
    // Tested before the guard and the header, so a folder leaves just this one message in the log.
    if (layer->IsFolder()) {
        benchLog(QStringLiteral("Folder mipmap cannot be retrieved"));
        return;
    }
    CBenchGuard guard;
    benchHeader(QStringLiteral("[Layer OnUpdate]"));
    // The same layer is updated twice in place, so the MT and ST figures refer to the same
    // content.
    compareThreads(QStringLiteral("Layer Mipmap"), [layer] { layer->UpdateCache(false); });
}

void DialogBench::onVector(bool)
{
    vask::CMangaLayer* layer = benchLayer();
    if (layer == nullptr)
        return;
    // Made after the null test, so a click without a current layer does not touch the cursor or
    // the switch.
    CBenchGuard guard;
    benchHeader(QStringLiteral("[UpdateVectorBuffer]"));
    compareThreads(QStringLiteral("UpdateVectorBuffer"), [layer] { layer->UpdateVector(); });
}

void DialogBench::onStroke(bool)
{
    CBenchGuard guard;
    benchHeader(QStringLiteral("[Stroke]"));
    try {
        // The four kinds are independent, and each opens its result as a new canvas. If memory
        // runs out at kind 2, the canvases of kinds 0 and 1 and their log lines remain.
        for (int32_t kind = 0; kind < 4; ++kind) {
            vask::CImageTile32 result(0, 0);
            vask::TReportLines lines;
            vask::RunBrushBenchmark(kind, result, lines);
            windowHost()->benchLogLines(lines);
            // The image stays owned by this loop and is destroyed at the end of the pass, so the
            // new canvas must not hold on to the pointer.
            windowHost()->newCanvasFromTiledImage(&result, nullptr);
        }
    } catch (const std::bad_alloc&) {
        // A 5000 x 5000 canvas the machine cannot give ends the benchmark.
    }
}

void DialogBench::onStroke2(bool)
{
    // Looked up at each click, so the benchmark follows the brush selected at that moment.
    vask::CBrushInfo* brush = vask::GetMangaEngine()->GetBrushEnv()->GetCurrentBrush();
    if (brush == nullptr)
        return;
    CBenchGuard guard;
    try {
        vask::CImageTile32 result(0, 0);
        vask::TReportLines brushLines;
        vask::TReportLines viewLines;
        // Nothing is logged until the run has returned, so a failed allocation leaves no
        // half-written section. The time comes from the benchmark itself and excludes the logging
        // and the new canvas.
        const int32_t ms = vask::RunStrokeBenchmark(5000, 5000, 2000, 2000, *brush, result, brushLines, viewLines);
        const QString rule(23, QLatin1Char('-'));
        benchLog(QString());
        benchLog(rule);
        // The empty label leaves just the number and unit, so a brush with 350 ms reads as its
        // name, two spaces and "350 [ms]".
        benchLog(vask::ToQString(brush->m_name) + QStringLiteral("  ") + msLine(QString(), static_cast<uint32_t>(ms)));
        benchLog(rule);
        benchLog(QStringLiteral("[Brush]"));
        benchLines(brushLines);
        benchLog(QString());
        benchLog(QStringLiteral("[View]"));
        benchLines(viewLines);
        windowHost()->newCanvasFromTiledImage(&result, nullptr);
    } catch (const std::bad_alloc&) {
        // A 5000 x 5000 canvas the machine cannot give ends the benchmark.
    }
}

void DialogBench::runTheoretical(int mode)
{
    const QString name = mode == 0 ? QStringLiteral("Theoretical") : QStringLiteral("Theoretical 2");
    CBenchGuard guard;
    benchHeader(QLatin1Char('[') + name + QLatin1Char(']'));
    try {
        // The switch is set by hand instead of through timedWith, because TheoreticalBench returns
        // its own time. The mode selects both the variant and the name used in the log, and the
        // guard puts the switch back at the end.
        vask::SetMultiThread(true);
        const uint32_t mt = vask::TheoreticalBench(mode);
        benchLog(msLine(name + QStringLiteral(" (MT): "), mt));
        vask::SetMultiThread(false);
        const uint32_t st = vask::TheoreticalBench(mode);
        benchLog(msLine(name + QStringLiteral(" (ST): "), st));
        benchImprovement(QString(), st, mt);
    } catch (const std::bad_alloc&) {
        // Buffers the machine cannot give end the benchmark.
    }
}

void DialogBench::onTheo(bool)
{
    runTheoretical(0);
}

void DialogBench::onTheo2(bool)
{
    runTheoretical(1);
}
