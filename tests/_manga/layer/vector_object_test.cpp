/*
 * Checks a single vector object on its own, from the kind and geometry its setters store to the
 * pixels it paints. The fixture ties one object to a small document, whose size the turns and the
 * page kind read and whose dpi scales images. Tests often reuse that object for several shapes, so
 * whatever a setter leaves alone carries over to the next step. Geometry is compared as exact
 * numbers worked out from the document size, while the drawing tests render into a blank tile and
 * read back pixels or painted bounds.
 */
#include "_manga/layer/vector_object.h"

#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_settings.h"
#include "tests/support/painted_pixels.h"
#include "tests/support/rect_print.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vask {
namespace {

// Alpha is in the top byte and blue in the lowest, which is how the half-transparent check below
// takes a pixel apart.
const uint32_t kBlue = 0xFF0000FFu;

// Objects in a 1000 x 800 document of 600 dpi.
class VectorObject : public ::testing::Test {
protected:
    VectorObject() : m_doc(nullptr, nullptr, nullptr, &m_settings)
    {
        m_doc.SetSizeValues(1000, 800);
        m_doc.SetDpi(600);
        m_object.m_doc = &m_doc;
    }

    // A 100 x 50 image object at 300 dpi, placed at (10, 20).
    void MakeImage()
    {
        // The kind is written directly, with no setter, so only the fields given here change. At
        // 300 dpi in a 600 dpi document each image pixel covers two document pixels, and the 100 x
        // 50 box shows as 200 x 100.
        m_object.m_prop.m_kind = 7;
        m_object.m_prop.m_dpi = 300;
        m_object.m_rect.Set(10, 20, 100, 50);
    }

    // Must stay above m_doc: members are built in the order of declaration, and the document is
    // handed a pointer to these settings. In the same way the object goes first on destruction,
    // before the document it points to.
    CMangaSettings m_settings;
    CMangaDoc m_doc;
    CVectorObject m_object;
};

// Lets a braced list stand inside a test macro. The preprocessor splits macro arguments at commas
// within braces but not within parentheses, so the call around the list keeps it whole.
std::vector<TPointD> Points(std::initializer_list<TPointD> list)
{
    return std::vector<TPointD>(list);
}

TEST_F(VectorObject, NewObjectHasNoKindAndDrawsNothing)
{
    const CVectorObject object;
    EXPECT_EQ(0, object.GetKind());
    EXPECT_TRUE(object.IsVisible());
    EXPECT_EQ(255, object.m_prop.m_alpha);
    EXPECT_EQ(0xFF000000u, object.m_prop.m_color);
    EXPECT_EQ(1, object.m_prop.m_width);
    EXPECT_EQ(1.0, object.m_prop.m_roundRate);
    EXPECT_EQ(nullptr, object.m_doc);
    EXPECT_FALSE(object.HasPoints() || object.IsPolyline() || object.HasBox() || object.IsPlainBox() ||
                 object.IsBoxShape());
    EXPECT_TRUE(object.IsNotComic());

    CImageTile32 target(64, 64);
    // Nothing has called a setter on the fixture's object yet, so it still has kind 0 although it
    // does have a document.
    m_object.RenderWithOutline(target, TVectorRenderParam(), 0);
    EXPECT_FALSE(target.HasContent());
}

TEST_F(VectorObject, KindPredicatesFollowTheKindTable)
{
    struct TCase {
        int32_t kind;
        bool points, polyline, box, plainBox, boxShape;
    };
    // The box columns narrow from left to right: 7 and 8 have a box but no plain one, and 12 has a
    // plain box but is no box shape. Kind 9 has points without being a polyline.
    const TCase cases[] = {
        {1, false, false, true, true, true},    {2, true, true, false, false, false},
        {3, false, false, true, true, true},    {5, true, true, false, false, false},
        {6, false, false, true, true, true},    {7, false, false, true, false, false},
        {8, false, false, true, false, false},  {9, true, false, false, false, false},
        {10, true, true, false, false, false},  {11, false, false, false, false, false},
        {12, false, false, true, true, false},
    };
    for (const TCase& c : cases) {
        // Only the kind changes between rows and no geometry is set, so the answers have to come
        // from the kind alone.
        m_object.m_prop.m_kind = c.kind;
        EXPECT_EQ(c.points, m_object.HasPoints()) << c.kind;
        EXPECT_EQ(c.polyline, m_object.IsPolyline()) << c.kind;
        EXPECT_EQ(c.box, m_object.HasBox()) << c.kind;
        EXPECT_EQ(c.plainBox, m_object.IsPlainBox()) << c.kind;
        EXPECT_EQ(c.boxShape, m_object.IsBoxShape()) << c.kind;
        EXPECT_EQ(c.kind != 11, m_object.IsNotComic()) << c.kind;
    }
}

TEST_F(VectorObject, SettersGiveTheKindAndGeometry)
{
    // Fractions are cut towards zero, so -30.7 becomes -30 and not -31, and a negative width is
    // kept.
    m_object.SetRect(10.9, 20.2, -30.7, 5.5);
    EXPECT_EQ(1, m_object.GetKind());
    EXPECT_EQ(TRect(10, 20, -30, 5), m_object.m_rect);

    // Unlike SetRect, the frame turns negative sizes round: x 10 with width -30 becomes left -20
    // with width 30, and y 20 with height -5 becomes top 15 with height 5.
    m_object.SetRectFrame(10.0, 20.0, -30.0, -5.0, 4.0);
    EXPECT_EQ(6, m_object.GetKind());
    EXPECT_EQ(TRect(-20, 15, 30, 5), m_object.m_rect);
    EXPECT_EQ(4, m_object.m_prop.m_width);

    m_object.SetLine(Points({{0, 0}, {5, 5}}), true, 0.5, 3.0);
    EXPECT_EQ(10, m_object.GetKind());
    EXPECT_TRUE(m_object.m_prop.m_round);
    EXPECT_EQ(0.5, m_object.m_prop.m_roundRate);
    // A line has no box, so the position is ignored and m_rect still holds the rectangle of the
    // earlier frame.
    m_object.SetPosition(50, 60);
    EXPECT_EQ(TRect(-20, 15, 30, 5), m_object.m_rect);

    m_object.SetText(u"caption");
    EXPECT_EQ(8, m_object.GetKind());
    EXPECT_EQ(32, m_object.m_bpp);
    EXPECT_EQ(u"caption", m_object.m_prop.m_name);
    m_object.SetPosition(50, 60);
    EXPECT_EQ(50, m_object.GetX());
    EXPECT_EQ(60, m_object.GetY());
}

TEST_F(VectorObject, Set3DReplacesTheScene)
{
    m_object.Set3D(u"3D");
    C3DScene* first = m_object.m_scene;
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(TRect(0, 0, 640, 480), m_object.m_rect);
    // Changed from the value a new camera has, so that the second Set3D can be seen to keep the
    // camera's settings while it points the camera at the object's current scene.
    m_object.m_camera.m_shadowing = false;
    m_object.Set3D(u"again");
    EXPECT_NE(nullptr, m_object.m_scene);
    EXPECT_EQ(m_object.m_scene, m_object.m_camera.GetScene());
    EXPECT_FALSE(m_object.m_camera.m_shadowing);
}

TEST_F(VectorObject, ComicPaperPresets)
{
    struct TCase {
        void (TComicPaper::*set)();
        double innerW, innerH, outerW, outerH;
    };
    const TCase cases[] = {
        {&TComicPaper::Reset, 21.2, 30.0, 25.7, 36.4}, {&TComicPaper::SetB4, 21.2, 30.0, 25.7, 36.4},
        {&TComicPaper::SetA4, 18.0, 26.8, 21.0, 29.7}, {&TComicPaper::SetA5, 12.5, 18.0, 14.8, 21.0},
        {&TComicPaper::SetB5, 14.9, 21.9, 18.2, 25.7},
    };
    for (const TCase& c : cases) {
        TComicPaper paper;
        // Set beforehand to show that each preset, not just Reset, also clears the open state and
        // its offset.
        paper.m_open = true;
        paper.m_openOffset = 3.0;
        (paper.*c.set)();
        EXPECT_EQ(c.innerW, paper.m_innerWidth);
        EXPECT_EQ(c.innerH, paper.m_innerHeight);
        EXPECT_EQ(c.outerW, paper.m_outerWidth);
        EXPECT_EQ(c.outerH, paper.m_outerHeight);
        EXPECT_EQ(0.5, paper.m_cutSize);
        EXPECT_FALSE(paper.m_open);
        EXPECT_EQ(0.0, paper.m_openOffset);
    }
}

TEST_F(VectorObject, CopyTakesTheSourcesPointsAndBitmapOfItsDepth)
{
    CVectorObject source;
    source.SetStroke({{1, 2, 0.5}, {3, 4, 0.5}, {5, 6, 0.5}}, 2.0, 0.25, false);
    // The target starts with more points than the source, so a copy that only overwrote the first
    // three would leave five.
    m_object.SetStroke(std::vector<TStrokePoint>(5, TStrokePoint{9, 9, 9}), 1.0, 0.0, true);
    m_object.CopyFrom(source, &m_doc);
    ASSERT_EQ(3u, m_object.m_strokePoints.size());
    EXPECT_EQ(5.0, m_object.m_strokePoints[2].x);
    EXPECT_EQ(0.25, m_object.m_prop.m_strokeParam);
    EXPECT_EQ(&m_doc, m_object.m_doc);

    CVectorObject image;
    image.m_prop.m_kind = 7;
    image.m_bpp = 8;
    image.m_image8.Resize(300, 200);
    image.m_image8.SetPixel(299, 199, TPixel8{200});
    // A 32-bit bitmap already in the target must survive, because the source is 8 bits deep and
    // only the bitmap of that depth is copied.
    m_object.m_image32.Resize(7, 7);
    m_object.CopyFrom(image, nullptr);
    EXPECT_EQ(8, m_object.m_bpp);
    EXPECT_EQ(200, m_object.m_image8.GetPixel(299, 199).m_v);
    EXPECT_EQ(7, m_object.m_image32.m_width);
    // Level 0 has to point at the target's own bitmap; a pointer taken over from the source would
    // dangle once the source is gone.
    EXPECT_EQ(&m_object.m_image8, m_object.m_levels8.m_levels[0]);
    const CImageTile8* level1 = m_object.m_levels8.GetLevel<CImageTile8>(1);
    EXPECT_EQ(150, level1->m_width);
    // Each pixel of level 1 averages a 2 x 2 block. Here one pixel of 200 and three of 0 give 200
    // / 4 = 50.
    EXPECT_EQ(50, level1->GetPixel(149, 99).m_v);
}

TEST_F(VectorObject, BoundingRectangles)
{
    m_object.SetPolygon(Points({{0, 0}, {10, 10}}), false, 1.0);
    // Both end pixels count, so 0 to 10 is 11 wide. Rounding then adds one pixel on each side,
    // which gives -1 and 13.
    EXPECT_EQ(TRect(0, 0, 11, 11), m_object.GetBoundingRect());
    m_object.m_prop.m_round = true;
    EXPECT_EQ(TRect(-1, -1, 13, 13), m_object.GetBoundingRect());

    // The margin is the full line width on each side, not half of it: x runs from 5 - 3 = 2 to 6 +
    // 3 = 9, which is 8 pixels, and y from 2 to 8, which is 7.
    m_object.SetLine(Points({{5, 5}, {6, 5}}), false, 1.0, 3.0);
    EXPECT_EQ(TRect(2, 2, 8, 7), m_object.GetBoundingRect());

    // A shape with no points, a box with no width and a page with no document still give a
    // rectangle at least one pixel wide and high.
    m_object.SetFrame({}, 3.0);
    EXPECT_EQ(TRect(0, 0, 1, 1), m_object.GetBoundingRect());

    m_object.SetRect(5, 6, 0, 4);
    EXPECT_EQ(TRect(5, 6, 1, 4), m_object.GetBoundingRect());

    m_object.SetComic(u"page");
    EXPECT_EQ(TRect(0, 0, 1000, 800), m_object.GetBoundingRect());
    m_object.m_doc = nullptr;
    EXPECT_EQ(TRect(0, 0, 1, 1), m_object.GetBoundingRect());
}

TEST_F(VectorObject, ImageObjectsUseTheirDisplayedSize)
{
    MakeImage();
    // Repeating doubles the bounding width to 400 and moves the centre to 10 + 200 = 210. The
    // handles stay on the first copy, whose right edge also lies at 210.
    m_object.m_prop.m_repeatX = 2;
    EXPECT_EQ(400, m_object.GetBoundingRect().w);
    EXPECT_EQ(100, m_object.GetBoundingRect().h);
    EXPECT_EQ(TRect(10, 20, 200, 100), m_object.GetHandleRect());
    const TPointD handle3 = m_object.GetHandle(3);
    EXPECT_EQ(210.0, handle3.x);
    EXPECT_EQ(70.0, handle3.y);
    EXPECT_EQ(0.0, m_object.GetHandle(8).x);

    double cx = 0.0;
    double cy = 0.0;
    m_object.GetCenter(cx, cy);
    EXPECT_EQ(210.0, cx);
    EXPECT_EQ(70.0, cy);

    // The flip mirrors one copy, not the repeated width: 1000 - 10 - 200 = 790.
    m_object.FlipHorizontal();
    EXPECT_EQ(790, m_object.m_rect.x);
    EXPECT_EQ(20, m_object.m_rect.y);
}

TEST_F(VectorObject, DocumentTurnsMoveBoxes)
{
    struct TCase {
        void (CVectorObject::*turn)();
        TRect after;
    };
    // Flips subtract position and size from the document side, as in 1000 - 10 - 30 = 960. Quarter
    // turns also swap width and height: turning right gives x = 800 - 20 - 40 = 740 and y = 10.
    const TCase cases[] = {
        {&CVectorObject::FlipHorizontal, TRect(960, 20, 30, 40)},
        {&CVectorObject::FlipVertical, TRect(10, 740, 30, 40)},
        {&CVectorObject::Rotate180, TRect(960, 740, 30, 40)},
        {&CVectorObject::RotateRight, TRect(740, 10, 40, 30)},
        {&CVectorObject::RotateLeft, TRect(20, 960, 40, 30)},
    };
    for (const TCase& c : cases) {
        m_object.SetRect(10, 20, 30, 40);
        (m_object.*c.turn)();
        EXPECT_EQ(c.after, m_object.m_rect);
    }
}

TEST_F(VectorObject, DocumentTurnsMovePointsAndTurnThumbnails)
{
    m_object.SetPolygon(Points({{10, 20}, {30, 40}}), false, 1.0);
    m_object.RotateRight();
    EXPECT_EQ(TPointD(780, 10), m_object.m_points[0]);
    // This does not lead back to (10, 20), because the object leaves the document at 1000 x 800.
    // The left turn therefore computes y as 1000 - 780 = 220.
    m_object.RotateLeft();
    EXPECT_EQ(TPointD(10, 220), m_object.m_points[0]);

    m_object.SetComic(u"page");
    m_object.m_thumb.Resize(3, 2);
    m_object.m_thumb.Fill(TPixel32{0});
    // One coloured pixel is enough to follow the turns: (0, 0) goes to (1, 0) in the 2 x 3
    // thumbnail, then to (0, 2), and to (2, 1) once it is 3 x 2 again.
    m_object.m_thumb.SetPixel(0, 0, TPixel32{kBlue});
    m_object.RotateRight();
    EXPECT_EQ(2, m_object.m_thumb.m_width);
    EXPECT_EQ(3, m_object.m_thumb.m_height);
    EXPECT_EQ(kBlue, m_object.m_thumb.GetPixel(1, 0).m_v);
    m_object.Rotate180();
    EXPECT_EQ(kBlue, m_object.m_thumb.GetPixel(0, 2).m_v);
    m_object.RotateLeft();
    EXPECT_EQ(kBlue, m_object.m_thumb.GetPixel(2, 1).m_v);
}

TEST_F(VectorObject, ScaleWithTheLayer)
{
    m_object.SetPolygon(Points({{10, 10}, {20, 30}}), false, 1.0);
    // With true the top left corner stays put and only distances from it grow, so (20, 30) becomes
    // (10 + 20, 10 + 40). With false the coordinates themselves are multiplied.
    m_object.Scale(2, 2, true);
    EXPECT_EQ(Points({{10, 10}, {30, 50}}), m_object.m_points);
    m_object.SetPolygon(Points({{10, 10}, {20, 30}}), false, 1.0);
    m_object.Scale(2, 2, false);
    EXPECT_EQ(Points({{20, 20}, {40, 60}}), m_object.m_points);

    m_object.SetFrame(Points({{0, 0}, {4, 4}}), 3.0);
    m_object.Scale(2, 2, false);
    EXPECT_EQ(6, m_object.m_prop.m_width);
    m_object.SetLine(Points({{0, 0}, {4, 4}}), false, 1.0, 3.0);
    m_object.Scale(2, 2, false);
    EXPECT_EQ(6, m_object.m_prop.m_width);
    // Frames and lines made of points scale their width, but a rectangle frame keeps it and scales
    // just the box.
    m_object.SetRectFrame(5, 5, 10, 10, 3.0);
    m_object.Scale(2, 2, false);
    EXPECT_EQ(3, m_object.m_prop.m_width);
    EXPECT_EQ(TRect(10, 10, 20, 20), m_object.m_rect);

    MakeImage();
    // An image keeps its box and takes the scale as zoom factors.
    m_object.Scale(2, 3, true);
    EXPECT_EQ(TRect(10, 20, 100, 50), m_object.m_rect);
    EXPECT_EQ(2.0, m_object.m_prop.m_zoomX);
    EXPECT_EQ(3.0, m_object.m_prop.m_zoomY);
}

TEST_F(VectorObject, MovesRotationsAndSnapping)
{
    m_object.SetComic(u"page");
    // A page always covers the document, so moving it changes nothing.
    m_object.Offset(5, 5);
    EXPECT_EQ(TRect(0, 0, 1000, 800), m_object.GetBoundingRect());

    m_object.SetPolygon(Points({{10, 0}, {20, 0}}), false, 1.0);
    m_object.Offset(-10, 3);
    EXPECT_EQ(Points({{0, 3}, {10, 3}}), m_object.m_points);
    // A quarter turn about (0, 3) takes (10, 3) to (0, 13), so positive angles turn x towards y.
    // The cosine of the rounded angle is not exactly zero, hence the tolerance.
    m_object.RotatePoints(std::acos(-1.0) / 2, 0, 3);
    EXPECT_NEAR(0.0, m_object.m_points[1].x, 1e-9);
    EXPECT_NEAR(13.0, m_object.m_points[1].y, 1e-9);

    const CSnapRuler ruler;
    m_object.SetPolygon(Points({{10.5, 3.49}}), false, 1.0);
    // With a default ruler, points go to the nearest whole pixel, and 10.5 goes up to 11.
    m_object.SnapToRuler(ruler, nullptr, 1.0, 600);
    EXPECT_EQ(TPointD(11, 3), m_object.m_points[0]);
}

TEST_F(VectorObject, OutlineHandlesByKind)
{
    TVectorRenderParam param;
    param.m_moveX = 2;
    m_object.SetRect(10, 10, 20, 10);
    m_object.BuildOutline(m_object.m_outline, param);
    ASSERT_EQ(9u, m_object.m_outline.m_handles.size());
    EXPECT_EQ(TPointD(12, 10), m_object.m_outline.m_handles[0]);
    // Corners and edge middles alternate, and the first corner is repeated at the end to close the
    // outline.
    EXPECT_EQ(m_object.m_outline.m_handles[0], m_object.m_outline.m_handles[8]);
    EXPECT_EQ(TPointD(22, 10), m_object.m_outline.m_handles[1]);
    // Takes no move of its own, yet the 17 checked below includes the move of 2, so BuildOutline
    // has to run first. It is the middle between the handles at 12 and 22.
    const std::vector<TPointD> edges = m_object.GetEdgePoints();
    ASSERT_EQ(18u, edges.size());
    EXPECT_EQ(TPointD(17, 10), edges[9]);

    m_object.SetPolygon(Points({{0, 0}, {10, 0}, {10, 10}}), false, 1.0);
    m_object.BuildOutline(m_object.m_outline, param);
    // A polygon repeats its first point as a closing handle, while the open line below has just
    // its three points.
    EXPECT_EQ(4u, m_object.m_outline.m_handles.size());
    EXPECT_EQ(3u, m_object.m_outline.m_polygon.size());
    m_object.SetLine(Points({{0, 0}, {10, 0}, {10, 10}}), false, 1.0, 2.0);
    m_object.BuildOutline(m_object.m_outline, param);
    EXPECT_EQ(3u, m_object.m_outline.m_handles.size());
    m_object.SetStroke({{0, 0, 0}, {5, 5, 0}}, 2.0, 0.0, true);
    m_object.BuildOutline(m_object.m_outline, param);
    // Rebuilding for a stroke must also drop the handles left by the line before it.
    EXPECT_TRUE(m_object.m_outline.m_handles.empty());
    EXPECT_TRUE(m_object.m_outline.m_polygon.empty());
}

TEST_F(VectorObject, AxisAlignedRectanglePaintsExactPixels)
{
    m_object.SetRect(10, 10, 20, 5);
    m_object.m_prop.m_color = kBlue;
    CImageTile32 target(64, 64);
    m_object.RenderWithOutline(target, TVectorRenderParam(), 0);
    const TPaintedPixels painted = CountPainted(target);
    EXPECT_EQ(TRect(10, 10, 20, 5), painted.m_bounds);
    EXPECT_EQ(100, painted.m_count);
    EXPECT_EQ(kBlue, target.GetPixel(29, 14).m_v);

    m_object.m_prop.m_alpha = 128;
    CImageTile32 half(64, 64);
    m_object.RenderWithOutline(half, TVectorRenderParam(), 0);
    EXPECT_EQ(128u, half.GetPixel(10, 10).m_v >> 24);
    // Colour is stored without being multiplied by alpha, so blue stays at 255 when alpha is 128.
    EXPECT_EQ(0xFFu, half.GetPixel(10, 10).m_v & 0xFF);

    m_object.SetRect(11, 11, 3, 3);
    m_object.m_prop.m_alpha = 255;
    CImageTile32 small(64, 64);
    TVectorRenderParam param;
    param.m_scaleX = param.m_scaleY = 0.5;
    m_object.RenderWithOutline(small, param, 0);
    // Half scale puts the edges at 5.5 and 7. The partly covered first pixel is included, so
    // pixels 5 and 6 are painted.
    EXPECT_EQ(TRect(5, 5, 2, 2), CountPainted(small).m_bounds);
}

TEST_F(VectorObject, StarFillFollowsTheWindingRule)
{
    std::vector<TPointD> star;
    const double pi = std::acos(-1.0);
    for (int i = 0; i < 5; ++i) {
        // Steps of 144 degrees join every second corner, so the edges cross. The middle is wound
        // twice, which odd-even leaves empty, and the tips once, which both rules fill.
        const double a = -pi / 2 + i * 4 * pi / 5;
        star.push_back(TPointD(50 + 40 * std::cos(a), 50 + 40 * std::sin(a)));
    }
    for (bool oddEven : {false, true}) {
        m_object.SetPolygon(star, false, 1.0);
        m_object.m_prop.m_oddEven = oddEven;
        CImageTile32 target(100, 100);
        m_object.RenderWithOutline(target, TVectorRenderParam(), 0);
        EXPECT_EQ(oddEven ? 0u : 0xFF000000u, target.GetPixel(50, 52).m_v) << oddEven;
        EXPECT_EQ(0xFF000000u, target.GetPixel(50, 15).m_v) << oddEven;
    }
}

TEST_F(VectorObject, AntiAliasModeOverridesTheObjects)
{
    struct TCase {
        bool own;
        int32_t mode;
        bool partial;
    };
    // Mode 0 follows the object's own flag, 1 forces smoothing on and 2 forces it off. An ellipse
    // is used because its curved edge yields partly covered pixels.
    const TCase cases[] = {{true, 0, true}, {false, 0, false}, {true, 2, false}, {false, 1, true}};
    for (const TCase& c : cases) {
        m_object.SetEllipse(10.0, 10.0, 41.0, 23.0);
        m_object.m_prop.m_aa = c.own;
        TVectorRenderParam param;
        param.m_aaMode = c.mode;
        CImageTile32 target(64, 64);
        m_object.RenderWithOutline(target, param, 0);
        EXPECT_EQ(c.partial, CountPainted(target).m_partial > 0) << c.own << " " << c.mode;
    }
}

TEST_F(VectorObject, BandOffsetShiftsRowsIntoTheBand)
{
    m_object.SetRect(3, 130, 4, 10);
    CImageTile32 band(16, 128);
    // The last argument is added to each row, so document row 130 lands on row 2 of a band that
    // starts at row 128.
    m_object.RenderWithOutline(band, TVectorRenderParam(), -128);
    EXPECT_EQ(TRect(3, 2, 4, 10), CountPainted(band).m_bounds);

    m_object.SetStroke({{0, 0, 0}, {10, 10, 0}, {0, 10, 0}}, 4.0, 0.0, true);
    CImageTile32 target(16, 16);
    // A stroke paints nothing through this call, even with points set.
    m_object.RenderWithOutline(target, TVectorRenderParam(), 0);
    EXPECT_FALSE(target.HasContent());
}

} // namespace
} // namespace vask
