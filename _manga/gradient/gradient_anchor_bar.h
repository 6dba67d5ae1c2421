// The engine of the gradient editor's anchor bar: a strip showing one period
// of the gradient from position 0 at the left to 1 at the right, with a square
// handle per stop. It hit-tests and drags the handles and paints the bar into
// itself, the view image the widget shows.
#pragma once

#include "_manga/image/image.h"
#include "_manga/image/image_view.h"

#include <cstdint>

class QPainter;

namespace vask {

class CBrushEnv;
class CGradient;

class CGradientAnchorBar : public CImageView {
public:
    // Free pixels (unscaled) on either side of the strip.
    static const int32_t kMargin = 10;

    CGradientAnchorBar();

    // The first stop whose handle centre lies within ScaleUIF(7) of (x, y), or -1.
    int HitStop(const CGradient& gradient, int32_t x, int32_t y) const;
    // The hit stop; when there is one it becomes the selected and the dragged stop.
    int MousePress(const CGradient& gradient, int32_t x, int32_t y);
    // Moves the dragged stop strictly between its neighbours; the first and
    // the last stop stay at 0 and 1.
    void MouseMove(CGradient& gradient, int32_t x, int32_t y);
    void MouseRelease() { m_dragged = -1; }
    // The hit stop in index; true when there is one.
    bool HoverStop(const CGradient& gradient, int32_t x, int32_t y, int& index) const;
    // Paints the bar over the background colour (0xAARRGGBB) and draws it at (x, y).
    void Paint(QPainter* painter, const CBrushEnv& env, CGradient& gradient, uint32_t background, int32_t x,
               int32_t y);
    // The strip becomes (width - 20) x height (at least 1 wide), the view width x height.
    bool Resize(int32_t width, int32_t height) override;

    // Centre of the handle of a stop at position p.
    int32_t HandleX(double p) const;
    int32_t HandleY() const { return m_strip.GetHeight() / 2; }

    CImage32 m_strip;
    int m_selected = 0;
    int m_dragged = -1;

private:
    void PaintStrip(const CBrushEnv& env, CGradient& gradient);
    void PaintHandles(const CGradient& gradient);
};

} // namespace vask
