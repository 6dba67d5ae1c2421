#include "_manga/canvas/view_overlay.h"

#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_info.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/ruler/symmetry_ruler.h"
#include "_manga/canvas/view_control.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/core/maths.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/material_list.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/select_mask.h"
#include "_manga/brush/tool_state.h"
#include "_manga/text_render/text_image_cache.h"
#include "tests/support/layer_stack.h"
#include "tests/support/pinned_fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <cmath>
#include <string>
#include <vector>

namespace vask {
namespace {

const uint32_t kWhitePixel = 0xffffffffu;
const uint32_t kBlackPixel = 0xff000000u;

// base with colour blended over it at the opacity.
uint32_t Blended(uint32_t base, uint32_t colour, uint32_t opacity)
{
    CImage32 pixel(1, 1);
    pixel.Fill(TPixel32{base});
    pixel.BlendPixel(0, 0, TPixel32{colour}, opacity);
    return pixel.GetPixel(0, 0).m_v;
}

// A 1000 x 500 document in an 800 x 600 view at zoom 1: document point
// (x, y) is view pixel (x - 100, y + 50).
class ViewOverlayTest : public ::testing::Test {
protected:
    ViewOverlayTest()
    {
        BuildSizedDoc(m_doc, 1000, 500, {{1, -1, 4}});
        m_doc.SetCurrentLayerKeepMarks(0);
        m_doc.SetCheckerBG(false);
        m_view.Resize(800, 600);
        Overlay().Fill(TPixel32{0});
    }
    ~ViewOverlayTest() override
    {
        GetBrushSymmetry() = CSymmetryRuler();
        GetShapeSymmetry() = CSymmetryRuler();
    }

    CViewOverlay& Painter() { return *m_view.GetOverlay(); }
    CImage32& Overlay() { return *m_view.GetOverlayImage(); }
    CViewTransform& Transform() { return *m_view.GetViewTransform(); }
    CMangaSettings& Settings() { return *m_doc.GetSettings(); }
    CSnapRuler& Ruler() { return *m_doc.GetSnapRuler(); }
    uint32_t At(int32_t x, int32_t y) { return Overlay().GetPixel(x, y).m_v; }
    TPointD ToView(double x, double y)
    {
        TPointD v;
        m_view.CanvasToView(x, y, v.x, v.y);
        return v;
    }
    // The largest alpha in the 3 x 3 block around view point v.
    uint32_t AlphaNear(const TPointD& v)
    {
        uint32_t alpha = 0;
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx)
                alpha = std::max<uint32_t>(alpha, At(static_cast<int32_t>(std::lround(v.x)) + dx,
                                                     static_cast<int32_t>(std::lround(v.y)) + dy) >> 24);
        return alpha;
    }
    std::vector<int32_t> LabelValues(const std::vector<TRulerLabel>& labels)
    {
        std::vector<int32_t> values;
        for (const TRulerLabel& label : labels)
            values.push_back(label.m_value);
        return values;
    }

    TDocEnv m_env;
    CMangaDoc m_doc{&m_env};
    CMangaView m_view{&m_doc};
};

TEST_F(ViewOverlayTest, CentimetreRulerTicksAndLabels)
{
    m_doc.SetDpi(600);
    Settings().m_rulerType = 0;
    Painter().UpdateRulers();
    const CImage32& ruler = *Painter().GetRulerH();
    ASSERT_EQ(ScaleUI(20), ruler.GetHeight());
    const int32_t row = ScaleUI(20) - 1 - ScaleUI(4) + 1;
    // One millimetre is 23.6 view pixels, so every tick shows; the origin is at -100.
    const double step = 600 / 2.54 / 10.0;
    for (int32_t k = 5; k < 30; ++k) {
        const int32_t p = static_cast<int32_t>(std::floor(k * step - 100));
        EXPECT_EQ(kBlackPixel, ruler.GetPixel(p, row).m_v) << k;
        EXPECT_EQ(kWhitePixel, ruler.GetPixel(p + 3, row).m_v) << k;
    }
    // Long ticks reach 15 pixels up, medium 8.
    const int32_t p10 = static_cast<int32_t>(std::floor(10 * step - 100));
    const int32_t p15 = static_cast<int32_t>(std::floor(15 * step - 100));
    EXPECT_EQ(kBlackPixel, ruler.GetPixel(p10, ScaleUI(20) - 1 - ScaleUI(15)).m_v);
    EXPECT_EQ(kBlackPixel, ruler.GetPixel(p15, ScaleUI(20) - 1 - ScaleUI(8)).m_v);
    EXPECT_EQ(kWhitePixel, ruler.GetPixel(p15, ScaleUI(20) - 2 - ScaleUI(8)).m_v);
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3}), LabelValues(Painter().GetLabelsH()));
    EXPECT_EQ(p10 + ScaleUI(2), Painter().GetLabelsH()[0].m_box.x);
    EXPECT_EQ(ScaleUI(2), Painter().GetLabelsH()[0].m_box.y);
    // Borders.
    EXPECT_EQ(kBlackPixel, ruler.GetPixel(400, ScaleUI(20) - 2).m_v);
    EXPECT_EQ(kBlackPixel, Painter().GetRulerV()->GetPixel(ScaleUI(35) - 1, 400).m_v);

    // A unit number that is none of the three (a settings file may hold any)
    // draws the same centimetres.
    Settings().m_rulerType = 9;
    Painter().UpdateRulers();
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3}), LabelValues(Painter().GetLabelsH()));
    EXPECT_EQ(kBlackPixel, Painter().GetRulerH()->GetPixel(p10, ScaleUI(20) - 1 - ScaleUI(15)).m_v);
    Settings().m_rulerType = 0;

    // At 1/16 a centimetre is 14.8 pixels: labels every second centimetre; at 1/32 none.
    Transform().SetZoom(1.0 / 16);
    Painter().UpdateRulers();
    EXPECT_EQ((std::vector<int32_t>{0, 2, 4}), LabelValues(Painter().GetLabelsH()));
    Transform().SetZoom(1.0 / 32);
    Painter().UpdateRulers();
    EXPECT_TRUE(Painter().GetLabelsH().empty());
    EXPECT_TRUE(Painter().GetLabelsV().empty());
}

TEST_F(ViewOverlayTest, PixelRulerAndPointerMarks)
{
    Settings().m_rulerType = 2;
    Transform().SetZoom(4.0);
    Painter().UpdateRulers();
    // Labels at least 30 pixels apart, every multiple of 10 wide when a pixel
    // is wider than the labels' room, else only those of 10 and 100.
    const std::vector<TRulerLabel>& labels = Painter().GetLabelsH();
    ASSERT_GE(labels.size(), 2u);
    for (size_t i = 1; i < labels.size(); ++i)
        EXPECT_GT(std::abs(labels[i].m_box.x - labels[i - 1].m_box.x), ScaleUI(30));
    for (const TRulerLabel& label : labels)
        EXPECT_EQ(0, label.m_value % 10) << label.m_value;

    Transform().SetMirror(true);
    Painter().SetPointerMark(300, 200);
    Painter().UpdateRulers();
    EXPECT_EQ(0xff202020u, Painter().GetRulerH()->GetPixel(5, 0).m_v);
    EXPECT_EQ(Blended(0xff202020u, 0xffe0e0e0u, 128), Painter().GetRulerH()->GetPixel(301, 0).m_v);
    Transform().SetMirror(false);
    Painter().UpdateRulers();
    EXPECT_EQ(Blended(kWhitePixel, 0xffff0000u, 128), Painter().GetRulerH()->GetPixel(300, 0).m_v);
    EXPECT_EQ(Blended(kWhitePixel, 0xffff0000u, 128), Painter().GetRulerV()->GetPixel(10, 201).m_v);
    // The corner box stays white inside its outline.
    EXPECT_EQ(kWhitePixel, Painter().GetRulerV()->GetPixel(10, 10).m_v);
}

class GridTest : public ViewOverlayTest {
protected:
    GridTest() : m_target(1100, 600) { m_target.Fill(TPixel32{kWhitePixel}); }
    void Draw(double scale = 1.0) { Painter().DrawGrid(&m_target, scale, 0, 0, TRect(1100, 600)); }
    uint32_t Work(int32_t x, int32_t y) const { return m_target.GetPixel(x, y).m_v; }
    CGridSettings& Grid() { return Settings().m_grid; }
    CImage32 m_target;
};

TEST_F(GridTest, PixelSpacingGrid)
{
    Grid().SetPixelGrid(100, 100);
    Draw();
    const uint32_t blue = 0xff0000ffu;
    EXPECT_EQ(Blended(kWhitePixel, blue, 32), Work(100, 10));
    EXPECT_EQ(kWhitePixel, Work(99, 10));
    EXPECT_EQ(kWhitePixel, Work(101, 10));
    EXPECT_EQ(Blended(kWhitePixel, blue, 64), Work(1000, 10));
    EXPECT_EQ(Blended(kWhitePixel, blue, 32), Work(10, 300));
    // Lines stay on the document.
    EXPECT_EQ(kWhitePixel, Work(100, 550));
}

TEST_F(GridTest, PixelGridReplacesTheGridFromTheThreshold)
{
    Transform().SetZoom(8.0);
    Draw(8.0);
    EXPECT_EQ(Blended(kWhitePixel, kBlackPixel, 32), Work(8, 3));
    EXPECT_EQ(kWhitePixel, Work(9, 3));
    EXPECT_EQ(Blended(kWhitePixel, kBlackPixel, 64), Work(64, 3));
    EXPECT_EQ(Blended(kWhitePixel, kBlackPixel, 112), Work(512, 3));
    EXPECT_EQ(kWhitePixel, Work(5, 3));
}

TEST_F(GridTest, CentimetreMillimetreAndDivisionGrids)
{
    const uint32_t blue = 0xff0000ffu;
    m_doc.SetDpi(254);
    Grid().SetCmGrid(1.0, 1.0);
    Draw();
    // A centimetre is 100 work pixels: millimetre lines, stronger at the half.
    EXPECT_EQ(Blended(kWhitePixel, blue, 32), Work(10, 5));
    EXPECT_EQ(Blended(kWhitePixel, blue, 48), Work(50, 5));
    EXPECT_EQ(Blended(Blended(kWhitePixel, blue, 32), blue, 64), Work(100, 5));
    m_target.Fill(TPixel32{kWhitePixel});
    Draw(0.5);
    EXPECT_EQ(kWhitePixel, Work(5, 5));
    EXPECT_EQ(Blended(kWhitePixel, blue, 64), Work(50, 5));

    m_target.Fill(TPixel32{kWhitePixel});
    Grid().SetMmGrid(5.0, 5.0);
    Draw();
    EXPECT_EQ(Blended(kWhitePixel, blue, 64), Work(50, 5));
    EXPECT_EQ(kWhitePixel, Work(25, 5));

    m_target.Fill(TPixel32{kWhitePixel});
    Grid().SetDivisionGrid(2, 2);
    Draw();
    EXPECT_EQ(Blended(kWhitePixel, blue, 64), Work(500, 5));
    EXPECT_EQ(Blended(kWhitePixel, blue, 64), Work(5, 250));
    EXPECT_EQ(kWhitePixel, Work(100, 5));
}

// The view draws the grid over each display tile as the tile is placed:
// every grid, drawn square by square through clips, is the grid drawn whole.
TEST_F(GridTest, GridDrawnSquareBySquareIsTheGridDrawnWhole)
{
    struct TCase {
        int32_t kind; // 0 pixels, 1 cm, 2 mm, 3 divisions
        double scale;
        int32_t ox;
        int32_t oy;
    };
    const TCase cases[] = {{0, 1.0, 0, 0},    {0, 8.0, -37, 11}, {1, 1.0, 0, 0},  {1, 1.0, -301, 77},
                           {1, 1.0, -37, 77}, {1, 0.5, 13, -5},  {1, 2.0, -91, -3}, {2, 1.0, 5, 9},
                           {2, 0.25, 40, 20}, {3, 1.0, -7, 3}};
    m_doc.SetDpi(254);
    const int32_t square = 128;
    TGridColumns columns;
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " scale " << c.scale << " at " << c.ox << ", "
                                          << c.oy);
        if (c.kind == 0)
            Grid().SetPixelGrid(30, 70);
        else if (c.kind == 1)
            Grid().SetCmGrid(1.0, 1.0);
        else if (c.kind == 2)
            Grid().SetMmGrid(5.0, 3.0);
        else
            Grid().SetDivisionGrid(3, 5);
        Transform().SetZoom(c.scale);
        m_target.Fill(TPixel32{kWhitePixel});
        Painter().DrawGrid(&m_target, c.scale, c.ox, c.oy, TRect(1100, 600));
        CImage32 whole(m_target);
        m_target.Fill(TPixel32{kWhitePixel});
        for (int32_t y = 0; y < 600; y += square) {
            for (int32_t x = 0; x < 1100; x += square)
                Painter().DrawGrid(&m_target, c.scale, c.ox, c.oy,
                                   TRect(x, y, std::min(square, 1100 - x), std::min(square, 600 - y)));
        }
        int32_t differing = 0;
        int32_t inked = 0;
        for (int32_t y = 0; y < 600; ++y) {
            for (int32_t x = 0; x < 1100; ++x) {
                differing += Work(x, y) != whole.GetPixel(x, y).m_v ? 1 : 0;
                inked += whole.GetPixel(x, y).m_v != kWhitePixel ? 1 : 0;
            }
        }
        EXPECT_EQ(0, differing);
        EXPECT_GT(inked, 0);
        // Bands of rows of every height from 1 to 40 with the columns' set-up
        // shared from band to band and from case to case, over all of the
        // width and over part of it (each case starts and ends over all of
        // it): a set-up made for other columns, another origin or scale
        // must not serve.
        m_target.Fill(TPixel32{kWhitePixel});
        int32_t rows = 1;
        for (int32_t pass = 0; pass < 2; ++pass) {
            for (int32_t y = 0, h = 0; y < 600; y += h, rows = rows % 40 + 1) {
                h = std::min(rows, (y < 300 ? 300 : 600) - y);
                const bool whole = (pass == 0) == (y < 300);
                const TRect band = whole ? TRect(0, y, 1100, h) : TRect(y < 300 ? 0 : 1100 - 333, y, 333, h);
                Painter().DrawGridWith(m_target, c.scale, c.ox, c.oy, band, &columns);
            }
        }
        CImage32 twice(whole);
        Painter().DrawGrid(&twice, c.scale, c.ox, c.oy, TRect(0, 0, 333, 300));
        Painter().DrawGrid(&twice, c.scale, c.ox, c.oy, TRect(1100 - 333, 300, 333, 300));
        EXPECT_TRUE(m_target.Equals(twice));
    }
}

TEST_F(GridTest, TheGridRulerDrawsTheGridInRed)
{
    Grid().SetPixelGrid(100, 100);
    Grid().SetGridVisible(false);
    Ruler().SetKind(kSnapGrid);
    Draw();
    EXPECT_EQ(kWhitePixel, Work(100, 10));
    Painter().DrawSnapRuler(&m_target, 1.0, 0, 0, TRect(1100, 600));
    EXPECT_EQ(Blended(kWhitePixel, 0xffff0000u, 32), Work(100, 10));
    // With the grid shown, the brush tools leave the grid to the ruler.
    Grid().SetGridVisible(true);
    m_target.Fill(TPixel32{kWhitePixel});
    Draw();
    EXPECT_EQ(kWhitePixel, Work(100, 10));
}

TEST_F(ViewOverlayTest, GuidesTurnWithTheView)
{
    TGuide guide;
    guide.m_position = 400;
    m_doc.GetGuides().push_back(guide);
    Transform().SetAngle(30 * kPi / 180);
    Painter().DrawGuides();
    // Through the document and beyond its top edge, slanted.
    EXPECT_EQ(224u, AlphaNear(ToView(400, 250)));
    EXPECT_EQ(224u, AlphaNear(ToView(400, -20)));
    EXPECT_EQ(0u, AlphaNear(ToView(500, 250)));
    EXPECT_NE(std::lround(ToView(400, 250).x), std::lround(ToView(400, -20).x));
    Overlay().Fill(TPixel32{0});
    Settings().m_showGuides = 0;
    Painter().DrawGuides();
    EXPECT_EQ(0u, AlphaNear(ToView(400, 250)));
}

TEST_F(ViewOverlayTest, ComicGuideLinesAndCropMarks)
{
    TComicGuide& guide = m_doc.GetComicGuide();
    m_doc.SetDpi(254);
    guide.m_visible = 1;
    guide.m_outerWidthUnit = guide.m_outerHeightUnit = 0;
    guide.m_outerWidth = 400;
    guide.m_outerHeight = 300;
    guide.m_innerWidth = 0;
    guide.m_bleed = 0.2;
    Painter().DrawComicGuide();
    // Trim rectangle 300..700 x 100..400, bleed 280..720 x 80..420.
    EXPECT_EQ(0x4de2e2u, At(400, 150) & 0xffffff);
    EXPECT_EQ(196u, At(400, 150) >> 24);
    EXPECT_EQ(0x4de2e2u, At(400, 130) & 0xffffff);
    EXPECT_EQ(0u, At(400, 140));
    // Marks of min(2 cm, 1500 / 20) = 75 pixels above the bleed corner, two
    // pixels wide, shifted up and left by one.
    EXPECT_EQ(kBlackPixel, At(179, 100));
    EXPECT_EQ(kBlackPixel, At(180, 100));
    EXPECT_EQ(kBlackPixel, At(179, 55));
    EXPECT_EQ(0u, At(179, 53));
    EXPECT_EQ(0u, At(178, 100));
}

TEST_F(ViewOverlayTest, Handles)
{
    Painter().DrawSquareHandle(TPointD(500, 250), false);
    for (int32_t x = 396; x < 404; ++x) {
        const bool centre = x >= 398 && x < 402;
        EXPECT_EQ(centre ? 0xfff0f0f0u : kBlackPixel, At(x, 300)) << x;
        EXPECT_EQ(kBlackPixel, At(x, 296)) << x;
        EXPECT_EQ(kBlackPixel, At(x, 303)) << x;
    }
    EXPECT_EQ(0u, At(395, 300));
    EXPECT_EQ(0u, At(404, 300));
    Painter().DrawSquareHandle(TPointD(500, 250), true);
    EXPECT_EQ(0xfff0f0f0u, At(396, 300));
    EXPECT_EQ(kBlackPixel, At(399, 300));

    Overlay().Fill(TPixel32{0});
    Painter().DrawBoxHandle(TPointD(500, 250));
    // Radius 4.2 outside, 2.52 inside, centred on the corner of pixel (400, 300).
    EXPECT_EQ(0xfff0f0f0u, At(399, 300));
    EXPECT_EQ(0xfff0f0f0u, At(401, 300));
    EXPECT_EQ(kBlackPixel, At(403, 300));
    EXPECT_EQ(kBlackPixel, At(396, 300));
    EXPECT_GT(At(404, 300) >> 24, 0u);
    EXPECT_LT(At(404, 300) >> 24, 64u);
    EXPECT_EQ(0u, At(405, 300));
    EXPECT_EQ(0u, At(394, 300));
}

class SnapMarksTest : public ViewOverlayTest {
protected:
    SnapMarksTest() : m_target(800, 600) { m_target.Fill(TPixel32{kBlackPixel}); }
    void Draw() { Painter().DrawSnapRuler(&m_target, 1.0, 0, 0, TRect(800, 600)); }
    uint32_t Work(int32_t x, int32_t y) const { return m_target.GetPixel(x, y).m_v; }
    CImage32 m_target;
};

TEST_F(SnapMarksTest, ParallelLineSpacing)
{
    Ruler().SetKind(kSnapParallel);
    Ruler().m_parallelAngle = 0.0;
    const uint32_t red = Blended(kBlackPixel, 0xffff0000u, 64);
    const uint32_t white = Blended(kBlackPixel, kWhitePixel, 64);
    // Lines through the view centre, document point (500, 250).
    for (const auto& c : {std::make_pair(0.1, 10), std::make_pair(1.0, 50), std::make_pair(20.0, 500)}) {
        m_target.Fill(TPixel32{kBlackPixel});
        Ruler().m_parallelSpacing = c.first;
        Draw();
        EXPECT_EQ(red, Work(500, 250)) << c.first;
        EXPECT_EQ(white, Work(500, 251)) << c.first;
        if (250 + c.second < 600) {
            EXPECT_EQ(red, Work(500, 250 + c.second)) << c.first;
        }
        for (int32_t y = 252; y < std::min(250 + c.second, 600); ++y)
            ASSERT_EQ(kBlackPixel, Work(500, y)) << c.first << " " << y;
    }
}

TEST_F(SnapMarksTest, CrisscrossRadialAndVanishingPoint)
{
    const uint32_t red = Blended(kBlackPixel, 0xffff0000u, 64);
    Ruler().SetKind(kSnapCrisscross);
    Draw();
    EXPECT_EQ(red, Work(50, 111));
    EXPECT_EQ(red, Work(50, 444));
    EXPECT_EQ(kBlackPixel, Work(50, 555));
    EXPECT_EQ(red, Work(333, 50));
    EXPECT_EQ(kBlackPixel, Work(300, 50));

    m_target.Fill(TPixel32{kBlackPixel});
    Ruler().SetKind(kSnapRadial);
    Ruler().m_centerX = 500;
    Ruler().m_centerY = 250;
    Draw();
    EXPECT_EQ(Blended(kBlackPixel, 0xffff0000u, 96), Work(560, 250));
    EXPECT_EQ(Blended(kBlackPixel, 0xffff0000u, 96), Work(505, 250));
    EXPECT_EQ(kBlackPixel, Work(515, 250));

    Ruler().SetKind(kSnapVanish);
    Ruler().m_vanishCount = 4;
    const TPointD parallel[4] = {{0, 0}, {10, 0}, {0, 10}, {10, 10}};
    std::copy(parallel, parallel + 4, Ruler().m_vanish);
    Draw();
    EXPECT_EQ(0, Ruler().m_vanishCount);
    Ruler().m_vanishCount = 4;
    const TPointD meeting[4] = {{0, 0}, {50, 50}, {200, 0}, {150, 50}};
    std::copy(meeting, meeting + 4, Ruler().m_vanish);
    Draw();
    EXPECT_EQ(4, Ruler().m_vanishCount);
    EXPECT_EQ(100, Ruler().m_vanishX);
    EXPECT_EQ(100, Ruler().m_vanishY);
}

TEST_F(SnapMarksTest, ScriptBrushGuideCrossAndSquares)
{
    CBrushInfo& brush = *m_env.m_brushEnv.GetCurrentBrush();
    brush.m_params.SetGuidePoint(100.7, 200.2);
    Draw();
    // Only a script brush shows its guide point.
    EXPECT_EQ(kBlackPixel, Work(100, 180));
    brush.SetTypeProgram();
    Draw();
    const uint32_t red = Blended(kBlackPixel, 0xffff0000u, 128);
    const uint32_t white = Blended(kBlackPixel, kWhitePixel, 128);
    const int32_t half = static_cast<int32_t>(std::floor(30.0 * GetUIScale() / m_view.GetResidualScale()));
    // Arms through the work-image point (100.7, 200.2) (lines round to the
    // nearest pixel), the twin line one pixel below or right.
    EXPECT_EQ(red, Work(101, 200 - half + 2));
    EXPECT_EQ(white, Work(102, 200 - half + 2));
    EXPECT_EQ(red, Work(100 + half - 2, 200));
    EXPECT_EQ(white, Work(100 + half - 2, 201));
    EXPECT_EQ(kBlackPixel, Work(101, 200 - half - 2));
    EXPECT_EQ(kBlackPixel, Work(100 + half + 2, 200));
    // The outer square in c2 from (x - S(3), y - S(3)), the inner one in c1
    // from (x - S(2), y - S(2)), x and y truncated.
    const int32_t outer = 100 - ScaleUI(3);
    const int32_t inner = 100 - ScaleUI(2);
    EXPECT_EQ(white, Work(outer, 200 - ScaleUI(3)));
    EXPECT_EQ(white, Work(outer + ScaleUI(7) - 1, 200 - ScaleUI(3)));
    EXPECT_EQ(kBlackPixel, Work(outer - 1, 200 - ScaleUI(3)));
    EXPECT_EQ(kBlackPixel, Work(outer + ScaleUI(7), 200 - ScaleUI(3)));
    EXPECT_EQ(Blended(white, 0xffff0000u, 128), Work(inner, 200 - ScaleUI(2)));
    EXPECT_EQ(Blended(white, 0xffff0000u, 128), Work(inner, 200 + ScaleUI(5) - ScaleUI(2) - 1));
    EXPECT_EQ(white, Work(inner, 200 + ScaleUI(5) - ScaleUI(2)));
    EXPECT_EQ(white, Work(inner - 1, 200 - ScaleUI(2)));
}

TEST_F(ViewOverlayTest, SymmetryAxesAndSpokes)
{
    CSymmetryRuler& ruler = GetBrushSymmetry();
    ruler.SetMode(kSymmetryRotation);
    ruler.m_divisions = 4;
    Painter().DrawSymmetry();
    // Centre (500, 250) is view (400, 300); lines are drawn one pixel up and left.
    const uint32_t green = Blended(0, 0xff00b000u, 160);
    EXPECT_EQ(green, At(399, 199));
    EXPECT_EQ(green, At(499, 299));
    EXPECT_EQ(green, At(399, 399));
    EXPECT_EQ(green, At(299, 299));
    EXPECT_EQ(Blended(0, kWhitePixel, 160), At(400, 199));
    EXPECT_EQ(0u, At(469, 229));

    Overlay().Fill(TPixel32{0});
    ruler.SetMode(kSymmetryMirror);
    Painter().DrawSymmetry();
    EXPECT_EQ(green, At(399, 100));
    EXPECT_EQ(0u, At(299, 299));

    // Other tools show no symmetry.
    Overlay().Fill(TPixel32{0});
    m_doc.GetToolState()->SetSelectRectTool();
    Painter().DrawSymmetry();
    EXPECT_EQ(0u, At(399, 100));
}

// The guides show the rulers the view's last press took (its canvas thread
// draws them while the option bar may change the current ones), then the
// current ones again once the view lets the press's go.
TEST_F(ViewOverlayTest, SymmetryGuidesShowTheRulersOfTheViewsPress)
{
    auto pressed = std::make_shared<TSymmetryRulers>();
    pressed->m_brush.SetMode(kSymmetryMirror);
    GetBrushSymmetry().SetMode(kSymmetryRotation);
    GetBrushSymmetry().m_divisions = 4;
    const uint32_t green = Blended(0, 0xff00b000u, 160);
    m_view.SetPressSymmetry(pressed);
    Painter().DrawSymmetry();
    EXPECT_EQ(green, At(399, 100));
    EXPECT_EQ(0u, At(299, 299));

    Overlay().Fill(TPixel32{0});
    m_view.SetPressSymmetry(nullptr);
    Painter().DrawSymmetry();
    EXPECT_EQ(green, At(299, 299));
}

TEST_F(ViewOverlayTest, SelectionOutlineMarchesOutsideTheRulers)
{
    CViewControl& control = *m_view.GetViewControl();
    EXPECT_FALSE(control.DrawSelectionOutline(0, 0, 0, false));
    CSelectMask& selection = *m_doc.GetCurrentSelectMask();
    selection.GetMask().FillRect(50, 0, 250, 200, TPixel8{255});
    selection.SetKind(3);
    selection.UpdateReductions();
    m_view.Update();
    ASSERT_TRUE(control.DrawSelectionOutline(0, 0, 0, false));
    // The top edge runs along view row 50 from x = -50 to 200, cut at x = 35.
    const CImage32& rulerV = *Painter().GetRulerV();
    for (int32_t x = 0; x < ScaleUI(35); ++x)
        EXPECT_EQ(rulerV.GetPixel(x, 50).m_v, At(x, 50)) << x;
    std::vector<uint32_t> phase0;
    for (int32_t x = ScaleUI(35); x < 200; ++x) {
        phase0.push_back(At(x, 50));
        EXPECT_TRUE(At(x, 50) == kWhitePixel || At(x, 50) == kBlackPixel) << x;
    }
    ASSERT_TRUE(control.DrawSelectionOutline(1, 0, 0, false));
    for (int32_t x = ScaleUI(35); x + 1 < 200; ++x)
        EXPECT_EQ(phase0[static_cast<size_t>(x + 1 - ScaleUI(35))], At(x, 50)) << x;
    // Moved 40 up, the top edge would run at row 10 over the ruler.
    ASSERT_TRUE(control.DrawSelectionOutline(0, 0, -40, true));
    const CImage32& rulerH = *Painter().GetRulerH();
    for (int32_t x = 40; x < 200; x += 7)
        EXPECT_EQ(rulerH.GetPixel(x, 10).m_v, At(x, 10)) << x;
    EXPECT_TRUE(At(100, 210) == kWhitePixel || At(100, 210) == kBlackPixel);

    Settings().m_selectionOutlineMode = 2;
    EXPECT_FALSE(control.DrawSelectionOutline(0, 0, 0, false));
    EXPECT_TRUE(control.DrawSelectionOutline(0, 0, 0, true));
    Settings().m_selectionPenMode = 1;
    EXPECT_FALSE(control.DrawSelectionOutline(0, 0, 0, true));
}


TEST_F(ViewOverlayTest, CurveRulerStoresItsCurveAndHandles)
{
    Ruler().SetKind(kSnapCurve);
    Ruler().m_curvePoints = {{200, 100}, {300, 150}, {400, 100}};
    Painter().DrawCurveRuler();
    const CSnapRuler& ruler = Ruler();
    ASSERT_GE(ruler.m_viewCurve.size(), 3u);
    EXPECT_DOUBLE_EQ(100.0, ruler.m_viewCurve.front().x);
    EXPECT_DOUBLE_EQ(150.0, ruler.m_viewCurve.front().y);
    // Point handles: a 6 x 6 square in colour 2 under a 4 x 4 one in colour 1.
    EXPECT_EQ(Blended(Blended(0, kWhitePixel, 196), 0xffff0000u, 196), At(98, 148));
    EXPECT_EQ(Blended(0, kWhitePixel, 196), At(97, 147));
    EXPECT_EQ(0u, At(96, 146));
    // The box is at least 150 wide; close at the right end of its title
    // bar, then rotate, up-down and mirror from the left.
    const TRect& box = ruler.m_curveBox;
    EXPECT_GE(box.w, ScaleUI(150));
    EXPECT_EQ(box.x + box.w - ScaleUI(22), ruler.m_iconRects[0].x);
    EXPECT_EQ(box.x + ScaleUI(2), ruler.m_iconRects[3].x);
    EXPECT_EQ(box.x + ScaleUI(24), ruler.m_iconRects[2].x);
    EXPECT_EQ(box.x + ScaleUI(46), ruler.m_iconRects[1].x);
    EXPECT_EQ(box.y - ScaleUI(22), ruler.m_iconRects[0].y);
    EXPECT_EQ(TRect(box.x + box.w, box.y + box.h / 2 - ScaleUI(8), ScaleUI(16), ScaleUI(16)), ruler.m_gripRects[0]);
    // While editing there is no box, and the lines are stronger.
    Ruler().m_curveBox = TRect();
    Ruler().m_editing = 1;
    Overlay().Fill(TPixel32{0});
    Painter().DrawCurveRuler();
    EXPECT_TRUE(Ruler().m_curveBox.IsEmpty());
}

TEST_F(ViewOverlayTest, MaterialBarStaysInsideTheView)
{
    CMangaLayer& layer = *m_doc.GetLayer(0);
    TMaterialParam param;
    param.m_x0 = 850;
    param.m_y0 = 100;
    param.m_x1 = 950;
    param.m_y1 = 200;
    layer.GetMaterials().Add(param, true, false);
    Painter().DrawMaterials(&layer);
    EXPECT_TRUE(Painter().GetMaterialBarRect().IsEmpty());
    m_doc.GetToolState()->SetPathTool();
    Painter().DrawMaterials(&layer);
    // The lowest corner (950, 200) is view (850, 250): the bar is pushed in
    // to the view's width less 150.
    EXPECT_EQ(TRect(650, 255, 150, 30), Painter().GetMaterialBarRect());
    EXPECT_EQ(kWhitePixel, At(700, 270));
    // The selected frame's outline at opacity 128, a handle at its top middle.
    EXPECT_EQ(Blended(0, kBlackPixel, 128), At(770, 150));
    EXPECT_EQ(kBlackPixel, At(797, 147));
}

TEST_F(ViewOverlayTest, ImageMarksAreDrawnAndHit)
{
    TViewMark* mark = Painter().AddMark();
    mark->m_image.Resize(4, 4);
    mark->m_image.Fill(TPixel32{0xff00ff00u});
    mark->m_rect = TRect(10, 30, 4, 4);
    static int32_t clicked = 0;
    mark->m_plainAction = [](int32_t argument) { clicked = argument; };
    mark->m_argument = 7;
    TViewMark* hidden = Painter().AddMark();
    hidden->m_rect = TRect(0, 0, 100, 100);
    hidden->m_visible = false;
    Painter().DrawMarks();
    EXPECT_EQ(0xff00ff00u, At(12, 32));
    EXPECT_EQ(0u, At(12, 35));
    ASSERT_EQ(mark, Painter().HitMark(11, 31));
    EXPECT_EQ(nullptr, Painter().HitMark(50, 50));
    EXPECT_TRUE(mark->HasAction());
    mark->Click();
    EXPECT_EQ(7, clicked);
}


TEST_F(ViewOverlayTest, PathMarksOfTheSelectedObjects)
{
    BuildSizedDoc(m_doc, 1000, 500, {{1, -1, 7}});
    m_doc.SetCurrentLayerKeepMarks(0);
    CMangaLayer& layer = *m_doc.GetLayer(0);
    CVectorObject* line = layer.GetVectorList().InsertNew(-1);
    ASSERT_NE(nullptr, line);
    line->m_prop.m_kind = 10;
    line->m_points = {{200, 100}, {300, 100}};
    Painter().DrawPathMarks(&layer);
    EXPECT_EQ(Blended(0, kBlackPixel, 128), At(150, 150));
    EXPECT_EQ(Blended(0, kWhitePixel, 128), At(150, 151));
    EXPECT_EQ(kBlackPixel, At(97, 147));
    EXPECT_EQ(0xfff0f0f0u, At(100, 150));
    // Polygons are closed shapes and are joined too; boxes get handles only.
    for (const auto& c : {std::make_pair(2, Blended(0, kBlackPixel, 128)), std::make_pair(1, 0u)}) {
        Overlay().Fill(TPixel32{0});
        line->m_prop.m_kind = c.first;
        Painter().DrawPathMarks(&layer);
        EXPECT_EQ(c.second, At(150, 150)) << c.first;
        EXPECT_EQ(kBlackPixel, At(197, 147)) << c.first;
    }
}

// The tile edit-count display through the update pipeline: every cell of the
// 8 x 4 tiles of the current layer gets its outline and a label "edit count -
// second counter" with its marker, at the cell's corner plus (4, 4) on a white
// box; switched off, nothing is drawn.
TEST_F(ViewOverlayTest, TileEditCountsLabelEveryCell)
{
    // Labels need a GUI application to draw their glyphs.
    ASSERT_TRUE(LoadPinnedFonts());
    Settings().m_showRuler = 0;
    CImageTile32& bitmap = m_doc.GetLayer(0)->m_image32;
    ASSERT_EQ(8, bitmap.m_tilesX);
    ASSERT_EQ(4, bitmap.m_tilesY);
    FillLayerRect32(*m_doc.GetLayer(0), 130, 10, 4, 4, 0xffff0000u);
    FillLayerRect32(*m_doc.GetLayer(0), 400, 10, 4, 4, 0xffff0000u);
    const uint32_t edits = bitmap.m_revisions[1].m_edit;
    ASSERT_GT(edits, 0u);
    bitmap.m_revisions[2].m_reserved1 = 7;
    bitmap.m_revisions[3].m_reserved2 = 1;
    bitmap.m_revisions[3].m_edit = 12;
    bitmap.m_uniform[9] = TPixel32{0xff00ff00u};
    bitmap.m_revisions[10].m_reserved2 = 1;
    bitmap.m_uniform[10] = TPixel32{0xff00ff00u};

    const auto transparent = [this] {
        for (int32_t y = 0; y < Overlay().GetHeight(); ++y)
            for (int32_t x = 0; x < Overlay().GetWidth(); ++x)
                if (At(x, y) != 0)
                    return false;
        return true;
    };
    m_view.Update();
    EXPECT_TRUE(transparent());

    Settings().m_debugLayerTileEditCount = 1;
    m_view.Update();
    TFontSpec font;
    font.m_source = FONT_SOURCE_DEFAULT_GUI;
    font.m_height = ScaleUI(12);
    CTextImageCache texts;
    struct Case {
        int32_t col;
        int32_t row;
        std::string text;
    };
    const Case cases[] = {{1, 0, std::to_string(edits) + " - 0 +"}, {2, 0, "0 - 7"},   {3, 0, "12 - 0 *"},
                          {1, 1, "0 - 0 #"},                        {2, 1, "0 - 0 *"}, {4, 3, "0 - 0"}};
    for (const Case& c : cases) {
        CImage8 glyphs;
        bool hit = false;
        texts.Draw(font, glyphs, WString(c.text.begin(), c.text.end()), hit);
        ASSERT_GT(glyphs.GetWidth(), 8) << c.text;
        // The expected box: white, the text blended in 0xff404040 two pixels in.
        CImage32 box(glyphs.GetWidth() + 4, glyphs.GetHeight() + 4);
        box.Fill(TPixel32{kWhitePixel});
        for (int32_t y = 0; y < glyphs.GetHeight(); ++y)
            for (int32_t x = 0; x < glyphs.GetWidth(); ++x)
                box.BlendPixel(x + 2, y + 2, TPixel32{0xff404040u}, glyphs.GetPixel(x, y).m_v);
        const TPointD corner = ToView(c.col * 128, c.row * 128);
        const int32_t left = static_cast<int32_t>(corner.x) + 2;
        const int32_t top = static_cast<int32_t>(corner.y) + 2;
        int32_t wrong = 0;
        for (int32_t y = 0; y < box.GetHeight(); ++y)
            for (int32_t x = 0; x < box.GetWidth(); ++x)
                wrong += At(left + x, top + y) != box.GetPixel(x, y).m_v ? 1 : 0;
        EXPECT_EQ(0, wrong) << c.text;
        // Nothing beyond the box on its right.
        EXPECT_EQ(0u, At(left + box.GetWidth(), top + box.GetHeight() / 2)) << c.text;
        // The cell's outline runs down its left side below the label.
        EXPECT_GT(AlphaNear(ToView(c.col * 128, c.row * 128 + 100)), 0u) << c.text;
    }
    // Inside a cell, away from its label and outline, nothing.
    EXPECT_EQ(0u, AlphaNear(ToView(320, 100)));

    Settings().m_debugLayerTileEditCount = 0;
    m_view.Update();
    EXPECT_TRUE(transparent());
}

} // namespace
} // namespace vask
