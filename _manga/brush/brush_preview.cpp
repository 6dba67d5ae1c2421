// For now the preview draws the sample stroke straight into a private layer
// image with a private engine and blends it over the checkerboard; the
// private document, the preview backgrounds and the colour marks come with
// the brush environment.
#include "_manga/brush/brush_preview.h"

#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/brush/stroke_color.h"
#include "_manga/core/dirty_region.h"
#include "_manga/core/maths.h"
#include "_manga/core/ui_scale.h"
#include "_manga/image/blt.h"
#include "_manga/script/brush_script_host.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

// One S-shaped wave across the image whose pressure swells from 0 to 1 and back.
void MakePreviewStroke(int32_t width, int32_t height, CBrushInfo& brush, CPenStroke& stroke)
{
    // The size is capped at half the image height, so a size of 400 in an image 100 pixels high
    // becomes 50. This changes the caller's brush, which is why DrawBrushPreviewLog saves the size
    // first and puts it back.
    brush.SetCurSize(std::min(brush.GetSize(), height * 0.5));
    stroke.SetBrush(&brush);
    const double amplitude = std::min(width / 4, height / 4);
    for (int k = 0; k <= 64; ++k) {
        const double t = k / 64.0;
        const double pressure = k == 0 ? 0.0 : std::sin((1.0 - std::abs(k - 32) / 32.0) * kPi / 2.0);
        // The x positions run from 5% to 95% of the width. In a 200 x 80 image the amplitude is
        // min(50, 20) = 20, so sample 16 (t = 0.25) lies at x = 55, y = 40 - 20 = 20.
        stroke.AddSample(TPenSample(width * (0.05 + 0.9 * t), height / 2 - std::sin(2.0 * kPi * t) * amplitude,
                                    pressure));
    }
}

std::string RenderPreviewStroke(CBrushInfo& brush, CImageTile32& layer, std::vector<std::string>& lines)
{
    const int32_t width = layer.m_width;
    const int32_t height = layer.m_height;
    // The copy and the stroke buffer are declared before the engine, which gets their addresses in
    // SetTarget32, so they are destroyed after it.
    CImageTile32 copy(width, height);
    CStrokeBuffer buffer;
    buffer.Resize(width, height);
    CPenStroke stroke;
    MakePreviewStroke(width, height, brush, stroke);
    CBrushEngine engine;
    engine.SetCanvasInfo(width, height, 150, 0.0, 1.0);
    engine.SetDrawType(brush.GetType());
    engine.SetTarget32(nullptr, &layer, &copy, nullptr, &buffer, &brush);
    engine.StartStrokeClock();
    SetScriptPreview(true);
    TStrokeColor color(brush);
    TRect rect;
    CDirtyRegion region(width, height, 128);
    engine.DrawStroke(stroke, color, rect, region);
    std::string error;
    if (brush.IsProgram()) {
        const TPenSample last = stroke.GetLastSample();
        engine.EndStroke(stroke, color, last.m_x, last.m_y, last.m_state.m_pressure);
        error = engine.GetScriptState().m_error;
    }
    // bs_debug_log writes to slot 0, and the slots end with the local engine, so the lines are
    // copied out here.
    if (engine.GetScriptSlotCount() > 0) {
        const std::vector<std::string>& log = engine.GetScriptSlot(0).m_log;
        lines.insert(lines.end(), log.begin(), log.end());
    }
    SetScriptPreview(false);
    return error;
}

} // namespace

std::string DrawBrushPreviewLog(CBrushInfo* brush, CImage32& image, int32_t seed, std::vector<std::string>& lines)
{
    const int32_t width = image.m_width;
    const int32_t height = image.m_height;
    // At least 1 x 1, because the layer is built and blended even when the image is empty and no
    // stroke is drawn.
    CImageTile32 layer(std::max(width, 1), std::max(height, 1));
    std::string error;
    if (brush != nullptr && width > 0 && height > 0) {
        SRand(static_cast<uint32_t>(seed));
        const double size = brush->GetSize();
        error = RenderPreviewStroke(*brush, layer, lines);
        brush->m_curR = size;
    }
    // The checkerboard covers the image, so it has to be drawn before the layer is blended in.
    image.FillChecker(TPixel32{0xFFFFFFFFu}, TPixel32{0xFFE8E8E8u}, 2 * ScaleUIStep(8));
    TBltContext<CImage32> context(PAINT_NORMAL);
    BltWhole(context, image, 0, 0, layer);
    return error;
}

} // namespace vask
