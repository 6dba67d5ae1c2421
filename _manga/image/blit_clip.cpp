/*
 * Limits a requested rectangle to pixels that exist. Source and destination are cut together:
 * losing columns or rows at the left or top of one side shifts the origin of the other by the same
 * distance, scaled by the step for stretched blits, so the remaining pixels keep their partners.
 * The work runs on int64_t or double copies that are stored in the caller's structure at the end.
 * ClipBltRect may have stored its result before returning false; ClipRectToSize and
 * ClipStretchRect store only on success.
 */
#include "_manga/image/blit_clip.h"

#include <cmath>

namespace vask {

bool ClipBltRect(int32_t srcW, int32_t srcH, int32_t dstW, int32_t dstH, TBltRect& rect)
{
    // 64-bit copies: sums of extreme coordinates and sizes must not overflow.
    int64_t sx = rect.sx, sy = rect.sy, w = rect.w, h = rect.h, dx = rect.dx, dy = rect.dy;
    if (w + dx <= 0 || h + dy <= 0 || dx >= dstW || dy >= dstH || sx >= srcW || sy >= srcH || w + sx < 0 ||
        h + sy < 0)
        return false;

    if (sx + w >= srcW)
        w = srcW - sx;
    if (sy + h >= srcH)
        h = srcH - sy;
    // Columns before the source are dropped from the front: sx -3, w 10, dx 2 become sx 0, w 7, dx
    // 5.
    if (sx < 0) {
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    // sx rises by as much as w falls, so the far source edge trimmed above stays valid.
    if (dx < 0) {
        sx -= dx;
        w += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= dy;
        h += dy;
        dy = 0;
    }
    if (dx + w > dstW)
        w = dstW - dx;
    if (dy + h > dstH)
        h = dstH - dy;

    rect.Set(static_cast<int32_t>(sx), static_cast<int32_t>(sy), static_cast<int32_t>(w), static_cast<int32_t>(h),
             static_cast<int32_t>(dx), static_cast<int32_t>(dy));
    // The early test looks at each side alone, so a request can pass it and still end empty: sx
    // -5, w 10, dx 8 with dstW 10 gives dx 13 and w -3.
    return w > 0 && h > 0;
}

bool ClipRectToSize(int32_t width, int32_t height, TRect& rect)
{
    const int64_t right = int64_t(rect.x) + rect.w;
    const int64_t bottom = int64_t(rect.y) + rect.h;
    if (rect.w <= 0 || rect.h <= 0 || rect.x >= width || rect.y >= height || right <= 0 || bottom <= 0)
        return false;

    int64_t x = rect.x, y = rect.y, w = rect.w, h = rect.h;
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
    // right was taken before x moved: x -5, w 20 in width 10 has right 15, so w goes to 15 above
    // and to 10 here.
    if (right > width)
        w = width - x;
    if (bottom > height)
        h = height - y;
    rect.Set(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(w), static_cast<int32_t>(h));
    return true;
}

bool NormalizeAndClipRect(int32_t width, int32_t height, int32_t& x, int32_t& y, int32_t& w, int32_t& h)
{
    NormalizeRect(x, y, w, h);
    TRect clipped(x, y, w, h);
    if (!ClipRectToSize(width, height, clipped))
        return false;
    x = clipped.x;
    y = clipped.y;
    w = clipped.w;
    h = clipped.h;
    return true;
}

bool ClipStretchRect(int32_t srcW, int32_t srcH, int32_t dstW, int32_t dstH, TStretchRect& rect)
{
    // Also keeps the two step divisions below from dividing by zero.
    if (rect.dw <= 0 || rect.dh <= 0)
        return false;

    // Source pixels per destination pixel of the request as passed in.
    const double xr = rect.sw / rect.dw;
    const double yr = rect.sh / rect.dh;
    double sx = rect.sx, sy = rect.sy, sw = rect.sw, sh = rect.sh;
    double dx = rect.dx, dy = rect.dy, dw = rect.dw, dh = rect.dh;

    // With sw 20 on dw 10 the step is 2, so sx -4 moves dx right by 2 and shortens dw to 8.
    if (sx < 0) {
        dx -= sx / xr;
        dw += sx / xr;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy / yr;
        dh += sy / yr;
        sy = 0;
    }
    if (dx < 0) {
        sx -= xr * dx;
        sw += xr * dx;
        dw += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= yr * dy;
        sh += yr * dy;
        dh += dy;
        dy = 0;
    }
    if (dx + dw > dstW)
        dw = dstW - dx;
    if (dy + dh > dstH)
        dh = dstH - dy;
    // The overhang is converted to destination pixels: sx 0, step 2, dw 10 and srcW 15 overrun by
    // 5, giving dw 7.5, which the rounding up turns into 8 so that the partly covered last column
    // stays.
    if (sx + xr * dw > srcW)
        dw -= (sx + xr * dw - srcW) / xr;
    dw = std::ceil(dw);
    if (sy + yr * dh > srcH)
        dh -= (sy + yr * dh - srcH) / yr;
    dh = std::ceil(dh);

    if (dw + dx <= 0 || dh + dy <= 0 || dstW <= dx || dstH <= dy || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return false;

    // Start the source at the first whole destination pixel.
    sx -= xr * (dx - std::trunc(dx));
    sy -= yr * (dy - std::trunc(dy));
    // Stepping back can pass the source's edge: sx 0, dx 2.5 and step 2 give -1, which is held at
    // 0.
    rect.sx = sx < 0 ? 0 : sx;
    rect.sy = sy < 0 ? 0 : sy;
    rect.sw = sw;
    rect.sh = sh;
    rect.dx = dx;
    rect.dy = dy;
    rect.dw = dw;
    rect.dh = dh;
    rect.xstep = xr;
    rect.ystep = yr;
    return true;
}

} // namespace vask
