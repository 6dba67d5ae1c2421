// Clipping of blit requests: the part of a request that lies inside both the
// source and the destination image (ClipBltRect), inside one image
// (ClipRectToSize, NormalizeAndClipRect), and the clip of a scaled blit
// (ClipStretchRect). Image sizes are passed as width and height.
#pragma once

#include "_manga/core/rect.h"

#include <cstdint>

namespace vask {

// A source rectangle (sx, sy, w, h) and its destination position (dx, dy).
struct TBltRect {
    int32_t sx = 0;
    int32_t sy = 0;
    int32_t w = 0;
    int32_t h = 0;
    int32_t dx = 0;
    int32_t dy = 0;

    void Set(int32_t sx_, int32_t sy_, int32_t w_, int32_t h_, int32_t dx_, int32_t dy_)
    {
        sx = sx_;
        sy = sy_;
        w = w_;
        h = h_;
        dx = dx_;
        dy = dy_;
    }
};

// A scaled blit: source rectangle, destination rectangle, and the source
// pixels per destination pixel filled in by ClipStretchRect.
struct TStretchRect {
    double sx = 0;
    double sy = 0;
    double sw = 0;
    double sh = 0;
    double dx = 0;
    double dy = 0;
    double dw = 0;
    double dh = 0;
    double xstep = 0;
    double ystep = 0;
};

// Clips rect in place against both images; false when nothing is left (the
// fields are then unusable).
bool ClipBltRect(int32_t srcW, int32_t srcH, int32_t dstW, int32_t dstH, TBltRect& rect);

// Clips rect in place to (0, 0, width, height); false, leaving rect
// unchanged, when nothing is left.
bool ClipRectToSize(int32_t width, int32_t height, TRect& rect);

// Normalises negative sizes (written back at once), then clips to
// (0, 0, width, height); the clipped values are written back only when
// something is left.
bool NormalizeAndClipRect(int32_t width, int32_t height, int32_t& x, int32_t& y, int32_t& w, int32_t& h);

// Clips a scaled blit in place and fills its steps; false when nothing is left.
bool ClipStretchRect(int32_t srcW, int32_t srcH, int32_t dstW, int32_t dstH, TStretchRect& rect);

} // namespace vask
