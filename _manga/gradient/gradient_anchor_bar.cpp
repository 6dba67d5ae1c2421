/*
 * Maps stop positions to handle pixels and back, with HandleX and HandleY shared by hit test and
 * painting. MousePress stores the hit stop, MouseMove shifts the dragged one in the caller's
 * gradient, and Paint highlights the selected one. The strip's width sets the scale, so Resize
 * must come before positions mean anything.
 */
#include "_manga/gradient/gradient_anchor_bar.h"

#include "_manga/brush/brush_env.h"
#include "_manga/core/rect.h"
#include "_manga/core/ui_scale.h"
#include "_manga/gradient/gradient.h"
#include "_manga/image/gradient_render.h"
#include "_manga/pixel/pixel.h"

#include <algorithm>
#include <cmath>

namespace vask {

CGradientAnchorBar::CGradientAnchorBar() : CImageView(8, 8) {}

int32_t CGradientAnchorBar::HandleX(double p) const
{
    // In a strip 200 wide, 0.25 lands at 50 + 10 = 60.
    return static_cast<int32_t>(m_strip.GetWidth() * p) + kMargin;
}

int CGradientAnchorBar::HitStop(const CGradient& gradient, int32_t x, int32_t y) const
{
    for (int i = 0; i < gradient.GetStopCount(); ++i) {
        const int64_t dx = HandleX(gradient.GetStop(i)->pos) - x;
        const int64_t dy = HandleY() - y;
        const int64_t d = dx * dx + dy * dy;
        // The distance is cut to whole pixels: an offset of (7, 3) is 7.6 and counts as 7. Where
        // handles overlap, the lowest index wins.
        const int64_t distance = d == 0 ? 0 : static_cast<int64_t>(std::sqrt(static_cast<double>(d)));
        if (ScaleUIF(7.0) >= static_cast<double>(distance))
            return i;
    }
    return -1;
}

int CGradientAnchorBar::MousePress(const CGradient& gradient, int32_t x, int32_t y)
{
    const int hit = HitStop(gradient, x, y);
    // A miss leaves the selection as it was.
    if (hit != -1) {
        m_selected = hit;
        m_dragged = hit;
    }
    return hit;
}

void CGradientAnchorBar::MouseMove(CGradient& gradient, int32_t x, int32_t y)
{
    (void)y;
    const int k = m_dragged;
    const int count = gradient.GetStopCount();
    if (k < 0 || k >= count)
        return;
    // The inverse of HandleX, clamped to the strip.
    const double p = std::min(std::max(static_cast<double>(x - kMargin) / m_strip.GetWidth(), 0.0), 1.0);
    TGradientStop* stop = gradient.GetStop(k);
    // A move onto or past a neighbour is dropped, not clamped: between 0.2 and 0.6, 0.59 is taken
    // and 0.6 leaves the stop where it was.
    const bool blockedBelow = k > 0 && gradient.GetStop(k - 1)->pos >= p;
    const bool blockedAbove = k + 1 < count && p >= gradient.GetStop(k + 1)->pos;
    if (!blockedBelow && !blockedAbove)
        stop->pos = p;
    if (k == 0)
        stop->pos = 0.0;
    if (k == count - 1)
        stop->pos = 1.0;
}

bool CGradientAnchorBar::HoverStop(const CGradient& gradient, int32_t x, int32_t y, int& index) const
{
    index = HitStop(gradient, x, y);
    return index != -1;
}

bool CGradientAnchorBar::Resize(int32_t width, int32_t height)
{
    const bool strip = m_strip.Resize(std::max(1, width - 2 * kMargin), height);
    // The view is resized first in this expression, so a failed strip does not skip it.
    return CImageView::Resize(width, height) && strip;
}

void CGradientAnchorBar::PaintStrip(const CBrushEnv& env, CGradient& gradient)
{
    const int repeat = gradient.GetRepeat();
    // One period must fill the strip for the handles to match the colours; the caller's repeat is
    // put back after rendering.
    gradient.SetRepeat(1);
    TGradientTable32 table;
    table.opacity = 255;
    gradient.MakeTable32(table, env.GetForeColor(), env.GetBackColor());
    gradient.SetRepeat(repeat);

    TGradationShape shape;
    const int32_t w = m_strip.GetWidth();
    const int32_t h = m_strip.GetHeight();
    shape.Set(0, h / 2, w, h / 2, GRADIENT_LINEAR, GRADIENT_REPEAT_NONE);
    shape.antiAlias = gradient.GetAntiAlias();
    // Drawn first, so that it shows through transparent stops.
    m_strip.FillChecker(TPixel32{0xFFFFFFFFu}, TPixel32{0xFFD0D0D0u}, ScaleUIStep(8));
    DrawGradient(m_strip, nullptr, TRect(0, 0, w, h), 0, 0, shape, table.entries);
}

void CGradientAnchorBar::PaintHandles(const CGradient& gradient)
{
    const int32_t outer = ScaleUI(9);
    const int32_t inner = ScaleUI(5);
    for (int i = 0; i < gradient.GetStopCount(); ++i) {
        const int32_t cx = HandleX(gradient.GetStop(i)->pos);
        const int32_t cy = HandleY();
        FillRect(cx - outer / 2, cy - outer / 2, outer, outer, TPixel32{0xFF000000u});
        FillRect(cx - inner / 2, cy - inner / 2, inner, inner,
                 i == m_selected ? GetAccentColor() : TPixel32{0xFFFFFFFFu});
    }
}

void CGradientAnchorBar::Paint(QPainter* painter, const CBrushEnv& env, CGradient& gradient, uint32_t background,
                               int32_t x, int32_t y)
{
    PaintStrip(env, gradient);
    Fill(TPixel32{background});
    CopyAt(kMargin, 0, m_strip);
    // Comes last because the end handles overlap both strip and margin.
    PaintHandles(gradient);
    DrawAt(painter, x, y);
}

} // namespace vask
