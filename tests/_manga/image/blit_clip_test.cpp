#include "_manga/image/blit_clip.h"

#include "tests/support/rect_print.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

namespace vask {

namespace {

struct TBlt {
    int sx, sy, w, h, dx, dy;
};

TBltRect MakeBlt(const TBlt& b)
{
    TBltRect r;
    r.Set(b.sx, b.sy, b.w, b.h, b.dx, b.dy);
    return r;
}

void ExpectBlt(const TBltRect& r, const TBlt& e)
{
    EXPECT_EQ(r.sx, e.sx);
    EXPECT_EQ(r.sy, e.sy);
    EXPECT_EQ(r.w, e.w);
    EXPECT_EQ(r.h, e.h);
    EXPECT_EQ(r.dx, e.dx);
    EXPECT_EQ(r.dy, e.dy);
}

} // namespace

TEST(ClipBltRect, ClipsAgainstSourceAndDestination)
{
    struct Case {
        int srcW, srcH, dstW, dstH;
        TBlt in, out;
    } cases[] = {
        // Negative destination start moves the source start.
        {10, 10, 10, 10, {0, 0, 10, 10, -3, -4}, {3, 4, 7, 6, 0, 0}},
        // Negative source start moves the destination start.
        {10, 10, 10, 10, {-2, 0, 5, 5, 0, 0}, {0, 0, 3, 5, 2, 0}},
        // Source end and destination end both clip the width.
        {10, 10, 10, 10, {5, 0, 10, 4, 8, 0}, {5, 0, 2, 4, 8, 0}},
        // Different sizes: source 4 x 20 into 20 x 4.
        {4, 20, 20, 4, {0, 2, 10, 10, 1, -1}, {0, 3, 4, 4, 1, 0}},
        // Sizes far beyond the images do not overflow.
        {1000, 1000, 1000, 1000, {0, 0, INT_MAX, INT_MAX, 100, 100}, {0, 0, 900, 900, 100, 100}},
    };
    for (const Case& c : cases) {
        TBltRect r = MakeBlt(c.in);
        EXPECT_TRUE(ClipBltRect(c.srcW, c.srcH, c.dstW, c.dstH, r));
        ExpectBlt(r, c.out);
    }
}

TEST(ClipBltRect, RejectsWhatLiesOutside)
{
    const TBlt rejected[] = {
        {0, 0, 5, 5, 10, 0},  // destination starts at the destination's width
        {0, 0, 5, 5, 0, 10},  // ... or height
        {0, 0, 5, 5, -5, 0},  // destination ends at column 0
        {10, 0, 5, 5, 0, 0},  // source starts at the source's width
        {-6, 0, 5, 5, 0, 0},  // source ends left of column 0
    };
    for (const TBlt& b : rejected) {
        TBltRect r = MakeBlt(b);
        EXPECT_FALSE(ClipBltRect(10, 10, 10, 10, r));
        ExpectBlt(r, b); // rejected up front: unchanged
    }

    // A source ending exactly at column 0 passes the first test but leaves nothing.
    TBltRect edge = MakeBlt({-5, 0, 5, 5, 0, 0});
    EXPECT_FALSE(ClipBltRect(10, 10, 10, 10, edge));
    EXPECT_EQ(edge.w, 0);
}

TEST(ClipRectToSize, ClipsOrRejects)
{
    struct Case {
        TRect in;
        bool ok;
        TRect out;
    } cases[] = {
        {TRect(-5, -5, 10, 10), true, TRect(0, 0, 5, 5)},
        {TRect(2, 2, 100, 3), true, TRect(2, 2, 6, 3)},
        {TRect(0, 0, 8, 8), true, TRect(0, 0, 8, 8)},
        {TRect(5, 5, INT_MAX, INT_MAX), true, TRect(5, 5, 3, 3)},
        {TRect(8, 0, 1, 1), false, TRect(8, 0, 1, 1)},
        {TRect(0, 8, 1, 1), false, TRect(0, 8, 1, 1)},
        {TRect(-3, 0, 3, 1), false, TRect(-3, 0, 3, 1)},
        {TRect(1, 1, 0, 4), false, TRect(1, 1, 0, 4)},
        {TRect(1, 1, 4, -1), false, TRect(1, 1, 4, -1)},
    };
    for (const Case& c : cases) {
        TRect r = c.in;
        EXPECT_EQ(ClipRectToSize(8, 8, r), c.ok) << c.in;
        EXPECT_EQ(r, c.out) << c.in;
    }
}

TEST(NormalizeAndClipRect, NormalisesThenClips)
{
    int x = 10, y = 10, w = -20, h = 5;
    EXPECT_TRUE(NormalizeAndClipRect(100, 100, x, y, w, h));
    EXPECT_EQ(TRect(x, y, w, h), TRect(0, 10, 10, 5));

    // Wholly outside: the normalised values stay, the result is false.
    x = 300, y = 10, w = -20, h = 5;
    EXPECT_FALSE(NormalizeAndClipRect(100, 100, x, y, w, h));
    EXPECT_EQ(TRect(x, y, w, h), TRect(280, 10, 20, 5));
}

TEST(ClipStretchRect, ClipsAScaledBlit)
{
    // Destination starting left of the image: the source start moves right.
    TStretchRect r{0, 0, 100, 100, -10, 0, 200, 200};
    ASSERT_TRUE(ClipStretchRect(100, 100, 150, 150, r));
    EXPECT_DOUBLE_EQ(r.sx, 5);
    EXPECT_DOUBLE_EQ(r.dx, 0);
    EXPECT_DOUBLE_EQ(r.dw, 150);
    EXPECT_DOUBLE_EQ(r.dh, 150);
    EXPECT_DOUBLE_EQ(r.xstep, 0.5);
    EXPECT_DOUBLE_EQ(r.ystep, 0.5);

    // Source starting left of the image: the destination start moves right.
    r = TStretchRect{-10, 0, 100, 100, 0, 0, 200, 200};
    ASSERT_TRUE(ClipStretchRect(100, 100, 150, 150, r));
    EXPECT_DOUBLE_EQ(r.sx, 0);
    EXPECT_DOUBLE_EQ(r.dx, 20);
    EXPECT_DOUBLE_EQ(r.dw, 130);

    // Source end limits the destination width, rounded up; the source start
    // is aligned with the first whole destination pixel.
    r = TStretchRect{10, 0, 100, 100, 2.5, 0, 50, 50};
    ASSERT_TRUE(ClipStretchRect(100, 100, 100, 100, r));
    EXPECT_DOUBLE_EQ(r.sx, 9);
    EXPECT_DOUBLE_EQ(r.dx, 2.5);
    EXPECT_DOUBLE_EQ(r.dw, 45);
    EXPECT_DOUBLE_EQ(r.xstep, 2);
}

TEST(ClipStretchRect, RejectsEmptyOrOutside)
{
    const TStretchRect rejected[] = {
        {0, 0, 10, 10, 0, 0, 0, 10},     // no destination width
        {0, 0, 10, 10, 0, 0, 10, -1},    // negative destination height
        {0, 0, 10, 10, 100, 0, 10, 10},  // starts at the destination's width
        {0, 0, 10, 10, -20, 0, 10, 10},  // ends left of the destination
        {0, 0, 0, 10, 0, 0, 10, 10},     // no source width
        {0, 0, -10, 10, -5, 0, 10, 10},  // negative source width
        {150, 0, 10, 10, 0, 0, 10, 10},  // source beyond the source image
    };
    for (TStretchRect r : rejected)
        EXPECT_FALSE(ClipStretchRect(100, 100, 100, 100, r)) << r.sx << " " << r.sw << " " << r.dx << " " << r.dw;
}

} // namespace vask
