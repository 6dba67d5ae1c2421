/*
 * Draws a brush's sample stroke into a small image by running the real brush engine on a throwaway
 * document. The image entry points go through RenderSampleStroke, which seeds the random
 * generator, copies the brush, builds an S-shaped stroke and picks a background, then hands these
 * to RenderBrushPreview. The finished layer, background included, comes back as a tile image that
 * the entry point blends over a checkerboard or over nothing. The returned string is the script
 * error of a program brush and is empty otherwise. The handedness setting is shared by all
 * threads.
 */
#include "_manga/document/brush_preview.h"

#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_images.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/stroke_color.h"
#include "_manga/pixel/global_options.h"
#include "_manga/core/maths.h"
#include "_manga/core/profiling.h"
#include "_manga/core/timing.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/blt.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/brush/brush_script_host.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

namespace vask {

namespace {

// The middle index is half of kSampleCount - 1, and the pressure formula in MakeSampleStroke
// divides by the same 32; the three change together.
const int32_t kSampleCount = 65;
const int32_t kSampleMiddle = 32;
const int32_t kLayerKind32 = 4;
const int32_t kPreviewDpi = 150;
const int32_t kCellSize = 128;
const uint32_t kBlack = 0xFF000000u;
const uint32_t kWhite = 0xFFFFFFFFu;

std::atomic<bool> g_rightHanded{true};

// Raises this thread's preview flag for the scope of a render.
class CPreviewFlagScope {
public:
    CPreviewFlagScope() { SetScriptPreview(true); }
    // Lowers the flag to false, not to its earlier value, so scopes on one thread must not nest:
    // the inner one would end the outer one's preview too.
    ~CPreviewFlagScope() { SetScriptPreview(false); }
    CPreviewFlagScope(const CPreviewFlagScope&) = delete;
    CPreviewFlagScope& operator=(const CPreviewFlagScope&) = delete;
};

bool IsBlockMixing(const TUnifiedTip& block)
{
    return block.IsMixWc() || block.IsMixSmudge() || block.IsMixBlur();
}

bool MixesOnLayer(const CBrushInfo& brush)
{
    return brush.IsUnified() && brush.m_unified.IsDestLayer() && IsBlockMixing(brush.m_unified.m_blocks[0]);
}

bool ErasesInPreview(const CBrushInfo& brush)
{
    // The order matters: the erase type decides first, then a unified brush answers by its own
    // eraser setting alone, and the transparent stroke colour of block 0 counts only for the other
    // brushes.
    if (brush.IsErase())
        return true;
    if (brush.IsUnified())
        return brush.m_unified.GetEraser();
    return brush.m_unified.m_blocks[0].IsStrokeColorTrans();
}

// Blur, finger, mix, scatter-mix and liquify need paint to act on.
bool NeedsPaint(int32_t type)
{
    return type == kBrushBlur || type == kBrushFinger || type == kBrushMix || type == kBrushScatterMix
        || type == kBrushLiquify;
}

// Checkerboard of cell-pixel cells.
void FillCells(CImage32& image, uint32_t c1, uint32_t c2, int32_t cell)
{
    image.FillChecker(TPixel32{c1}, TPixel32{c2}, cell * 2);
}

// What the stroke is drawn over: transparent, grey for erasers, a
// checkerboard for brushes that move paint, stripes for mixing unified brushes.
void MakePreviewBackground(const CBrushInfo& brush, CImage32& image)
{
    // Later fills replace earlier ones, so a brush that both erases and moves paint gets the
    // pattern, not the grey.
    image.Fill(TPixel32{0});
    if (ErasesInPreview(brush))
        image.Fill(TPixel32{0xFFB0B0B0u});
    const int32_t type = brush.GetType();
    if (type == kBrushLiquify)
        FillCells(image, kWhite, 0xFFA0A0A0u, ScaleUIStep(4) * 8);
    else if (NeedsPaint(type))
        FillCells(image, kWhite, 0xFF404040u, ScaleUIStep(4));
    if (MixesOnLayer(brush)) {
        // Stripes are two pixels wide: columns 0 and 1 are grey, 2 and 3 white, 4 and 5 grey
        // again.
        for (int32_t x = 0; x < image.m_width; ++x)
            image.FillRect(x, 0, 1, image.m_height, TPixel32{(x & 2) != 0 ? kWhite : 0xFF808080u});
    }
}

// Black on white, anti-aliased, with the preview's colour rules.
TStrokeColor MakePreviewColor(const CBrushInfo& brush, CBrushEngine& engine)
{
    // Besides returning the colour this may switch the engine to erasing, so it has to run before
    // DrawStroke. The assignments go from general to specific: the theme replaces black on white,
    // the darker grey for mixing brushes replaces the theme's, and a fixed stroke colour wins over
    // both.
    TStrokeColor color(brush);
    color.m_fore = kBlack;
    color.m_back = kWhite;
    color.m_antiAlias = 1;
    const int32_t type = brush.GetType();
    const TUnifiedTip& block = brush.m_unified.m_blocks[0];
    if (IsDarkTheme() && type != kBrushEdge && type != kBrushEdge2) {
        color.m_fore = 0xFFC0C0C0u;
        color.m_back = 0xFF202020u;
    }
    if (IsDarkTheme() && MixesOnLayer(brush))
        color.m_fore = 0xFF404040u;
    if (!brush.IsUnified() && block.IsStrokeColorTrans())
        engine.SetEraseMode(1);
    if (!brush.IsUnified() && block.IsStrokeColorSpec())
        color.m_fore = block.m_strokeColorSpec;
    return color;
}

// 1, 2 or 4 by the UI scale.
int32_t GetMarkUnit()
{
    return std::min(ScaleUIStep(1), 4);
}

void DrawFrame(CImage32& image, int32_t x, int32_t y, int32_t size, int32_t width, uint32_t color, uint32_t opacity)
{
    const TPixel32 c{color};
    image.BlendRect(x, y, size, width, c, opacity);
    image.BlendRect(x, y + size - width, size, width, c, opacity);
    // The sides leave out the rows of the top and bottom bars, so no corner pixel is blended
    // twice, which would show at opacity 128. With size 14 and width 1 the sides are 12 pixels
    // high.
    image.BlendRect(x, y + width, width, size - 2 * width, c, opacity);
    image.BlendRect(x + size - width, y + width, width, size - 2 * width, c, opacity);
}

// The swatch of the transparent colour or of a fixed stroke colour.
void DrawColorMark(const CBrushInfo& brush, CImage32& image)
{
    const TUnifiedTip& block = brush.m_unified.m_blocks[0];
    const int32_t at = ScaleUI(4);
    const int32_t size = ScaleUI(14);
    const int32_t unit = GetMarkUnit();
    if (block.IsStrokeColorTrans()) {
        image.FillCheckerRect(at, at, size, size, TPixel32{kWhite}, TPixel32{0xFFE0E0E0u}, unit * 16, 0, 0);
        DrawFrame(image, at, at, size, unit, 0xFF808080u, 255);
    } else if (block.IsStrokeColorSpec()) {
        image.FillRect(at, at, size, size, TPixel32{block.m_strokeColorSpec});
        DrawFrame(image, at, at, size, unit, kBlack, 128);
    }
}

// Seeds the generator and renders the sample stroke into out (the image's
// size) with a copy of the brush: the brush itself is never written, so a
// canvas thread may take it for a stroke meanwhile.
std::string RenderSampleStroke(const CBrushInfo* brush, const CImage32& image, int32_t seed, CImageTile32& out,
                               std::vector<std::string>& lines)
{
    // The size is set before the early return, so callers can blend out even when there is no
    // brush.
    out.Resize(image.m_width, image.m_height);
    if (image.m_width <= 0 || image.m_height <= 0 || brush == nullptr)
        return std::string();
    // Seeding comes before any drawing, so that random brush effects start from the same state for
    // the same seed.
    SRand(static_cast<uint32_t>(seed));
    CBrushInfo drawn = *brush;
    CPenStroke stroke;
    MakeSampleStroke(image.m_width, image.m_height, drawn, stroke);
    CImage32 background(image.m_width, image.m_height);
    MakePreviewBackground(drawn, background);
    return RenderBrushPreview(drawn, stroke, out, background, lines);
}

} // namespace

void SetPreviewRightHanded(bool on)
{
    // Relaxed order is enough, as no other data is published through this flag.
    g_rightHanded.store(on, std::memory_order_relaxed);
}

void MakeSampleStroke(int32_t width, int32_t height, CBrushInfo& brush, CPenStroke& stroke)
{
    // Caps the size at half the image height, so a brush of size 100 is drawn at 40 in an image 80
    // high. This writes to the brush, hence the copy made by RenderSampleStroke.
    brush.SetCurSize(std::min(brush.GetSize(), height * 0.5));
    stroke.SetBrush(&brush);
    const double amplitude = std::min(width / 4, height / 4);
    const double azimuth = g_rightHanded.load(std::memory_order_relaxed) ? 0.25 : 0.75;
    for (int32_t k = 0; k < kSampleCount; ++k) {
        const double t = k / static_cast<double>(kSampleCount - 1);
        TPenState state;
        // Pressure rises along a quarter sine to the middle sample and falls the same way: 0 at k
        // = 0, about 0.71 at 16, 1 at 32, about 0.71 at 48 and 0 at 64.
        state.m_pressure = k == 0 ? 0.0 : std::sin((1.0 - std::abs(k - kSampleMiddle) / 32.0) * kPi / 2.0);
        state.m_altitude = 1.0;
        state.m_azimuth = azimuth;
        state.m_fourth = 0.0;
        // One sine period across 90% of the width. In a 200 by 80 image x runs from 10 to 190 and
        // the amplitude is 20, so y starts at 40, reaches 20 at k = 16 and 60 at k = 48.
        TPenSample sample(width * (0.05 + 0.9 * t), height / 2 - std::sin(2.0 * kPi * t) * amplitude, state, 0);
        sample.m_speed = t;
        stroke.AddSample(sample);
    }
    // Shaping works on the samples already added, so it follows the loop.
    if (brush.m_shaping.m_pp)
        stroke.ApplyPressureShaping(brush.m_shaping);
}

std::string RenderBrushPreview(CBrushInfo& brush, CPenStroke& stroke, CImageTile32& out, const CImage32& background,
                               std::vector<std::string>& lines)
{
    // Drawn on the window thread as well: it measures nothing, so that it
    // writes no profiling slot of a stroke a canvas thread draws meanwhile.
    CProfileMute silent;
    const int32_t width = out.m_width;
    const int32_t height = out.m_height;
    TDocEnv env;
    CMangaDoc doc(&env);
    doc.Reset(width, height, kLayerKind32);
    CMangaLayer* layer = doc.GetLayer(doc.GetCurrentIndex());
    if (layer == nullptr)
        return std::string();
    // The background must be in the layer before the snapshot and the stroke, or brushes that move
    // paint would find none.
    layer->m_image32.CopyFromImage(background);
    doc.SnapshotCurrentLayer();
    layer->UpdateAll();

    CBrushEngine engine;
    engine.SetCanvasInfo(width, height, kPreviewDpi, 0.0, 1.0);
    engine.SetDrawType(brush.GetType());
    engine.SetTarget32(&doc, &layer->m_image32, doc.GetWorkingCopy32(), nullptr, &doc.GetStrokeBuffer(), &brush);
    engine.StartStrokeClock();
    // Raised before the stroke is drawn and held past EndStroke, so that scripts run at either
    // point see the preview flag.
    CPreviewFlagScope preview;
    TStrokeColor color = MakePreviewColor(brush, engine);
    CDirtyRegion region(width, height, kCellSize);
    TRect rect;
    engine.DrawStroke(stroke, color, rect, region);
    std::string error;
    // Only program brushes need the stroke ended here, at its last sample; the error is read
    // afterwards so that one raised by the ending is reported too.
    if (brush.IsProgram()) {
        const TPenSample last = stroke.GetLastSample();
        engine.EndStroke(stroke, color, last.m_x, last.m_y, last.m_state.m_pressure);
        error = engine.GetScriptState().m_error;
    }
    // The log is copied out because the engine ends with this function. Without a script slot,
    // lines keeps what the caller passed in.
    if (engine.GetScriptSlotCount() > 0)
        lines = engine.GetScriptSlot(0).m_log;
    out.Copy(layer->m_image32);
    return error;
}

std::string DrawBrushPreviewLog(CBrushInfo* brush, CImage32& image, int32_t seed, std::vector<std::string>& lines)
{
    // Until the fill below, image only supplies the size; its old pixels do not reach the result.
    CImageTile32 stroke(image.m_width, image.m_height);
    const std::string error = RenderSampleStroke(brush, image, seed, stroke, lines);
    const int32_t cell = ScaleUIStep(8);
    if (IsDarkTheme())
        FillCells(image, 0xFF585858u, 0xFF404040u, cell);
    else
        FillCells(image, kWhite, 0xFFE8E8E8u, cell);
    TBltContext<CImage32> ctx(PAINT_NORMAL);
    BltWhole(ctx, image, 0, 0, stroke);
    // Drawn last, so the stroke cannot cover the swatch.
    if (brush != nullptr && !brush->IsUnified())
        DrawColorMark(*brush, image);
    return error;
}

std::string DrawBrushPreview(CBrushInfo* brush, CImage32& image, int32_t seed)
{
    std::vector<std::string> lines;
    return DrawBrushPreviewLog(brush, image, seed, lines);
}

std::string DrawBrushThumbnailLoaded(CBrushInfo* brush, CImage32& image, int32_t seed)
{
    // Uses the brush as it is and loads no images; DrawBrushThumbnail does that first.
    CImageTile32 stroke(image.m_width, image.m_height);
    std::vector<std::string> lines;
    const std::string error = RenderSampleStroke(brush, image, seed, stroke, lines);
    image.Fill(TPixel32{0});
    TBltContext<CImage32> ctx(PAINT_ADD);
    BltWhole(ctx, image, 0, 0, stroke);
    return error;
}

std::string DrawBrushThumbnail(const CBrushInfo* brush, CImage32& image, int32_t seed)
{
    if (brush == nullptr)
        return DrawBrushThumbnailLoaded(nullptr, image, seed);
    // Images are loaded and tables prepared on a copy, so the caller's brush stays as it was;
    // images stays in scope until the drawing is done.
    CBrushInfo copy = *brush;
    TBrushImages images;
    const bool loaded = LoadBrushImagesFull(images, copy);
    copy.PrepareTables(kBlack, kWhite);
    const std::string error = DrawBrushThumbnailLoaded(&copy, image, seed);
    // A failed load still gives a thumbnail, marked at the top left by a 10-pixel black square
    // with a 6-pixel white one inside, which leaves a 2-pixel frame. The returned string does not
    // tell of it.
    if (!loaded) {
        image.FillRect(2, 2, 10, 10, TPixel32{kBlack});
        image.FillRect(4, 4, 6, 6, TPixel32{kWhite});
    }
    return error;
}

} // namespace vask
