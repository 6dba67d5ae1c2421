// The shape fill tools' operations: pixels through the coverage on raster
// layers (direction, view angle, opacity, anti-aliasing, symmetry, bands)
// and vector objects with their names on vector layers.
#include "_manga/edit/add_shape.h"

#include "_manga/brush/brush_env.h"
#include "_manga/ruler/symmetry_ruler.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/layer/vector_list.h"
#include "tests/support/edit_ops_fixture.h"

#include <cmath>
#include <set>

namespace vask {
namespace {

const double kPi = 3.14159265358979323846;

// BuildLayer starts a test pass afresh: the tests call it repeatedly and count records from zero
// after it. Brush settings made through Env() outlast it, so a width set once serves several
// layers.
class AddShape : public EditOpsFixture {
protected:
    // One 32-bit raster layer (kind 4) or one vector layer (kind 7).
    void BuildLayer(int32_t kind) { Build(200, 150, {{1, -1, kind}}, 0); }
    // Alpha is the top byte of the 32-bit pixel. This also works for a vector layer, whose objects
    // are rendered into the same m_image32.
    uint8_t Alpha(int32_t x, int32_t y) { return Layer(0).m_image32.GetPixel(x, y).m_v >> 24; }
    // The undo position equals the number of recorded steps as long as a test undoes nothing.
    int32_t Records() const { return m_undo.m_index; }
    CVectorList& Objects() { return Layer(0).GetVectorList(); }
    CBrushEnv& Env() { return m_env.m_brushEnv; }
};

// Restores the process-wide shape symmetry when a test ends.
struct TShapeSymmetryScope {
    // The copy is taken when the scope is created, so the scope must come before the first change
    // to the symmetry. The destructor also runs when an ASSERT leaves the test early.
    CSymmetryRuler saved = GetShapeSymmetry();
    ~TShapeSymmetryScope() { GetShapeSymmetry() = saved; }
};

// The shape functions take the colour as a signed 32-bit value, and opaque black has the top bit
// set, hence the cast.
const int32_t kBlack = static_cast<int32_t>(0xFF000000u);

// The first size pair is the signed drag and the second its absolute size. Dragging from (50, 40)
// by (-40, -30) spans the same box as dragging from (10, 10) by (40, 30). The box is half open:
// column 49 and row 39 are inked, column 50 and row 40 are not.
TEST_F(AddShape, RectangleIsTheSameDraggedEitherWay)
{
    std::vector<uint32_t> results[2];
    for (int32_t reverse = 0; reverse < 2; ++reverse) {
        BuildLayer(4);
        if (reverse != 0)
            AddRect(&m_edit, 50, 40, -40, -30, 40, 30, kBlack, 255);
        else
            AddRect(&m_edit, 10, 10, 40, 30, 40, 30, kBlack, 255);
        ASSERT_EQ(1, Records());
        EXPECT_EQ("Fill Shape (Layer)", Last().caption);
        for (int32_t y = 0; y < 150; ++y)
            for (int32_t x = 0; x < 200; ++x)
                results[reverse].push_back(Layer(0).m_image32.GetPixel(x, y).m_v);
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(255, Alpha(10, 10));
    EXPECT_EQ(255, Alpha(49, 39));
    for (const auto& p : {std::make_pair(9, 10), std::make_pair(50, 39), std::make_pair(49, 40)})
        EXPECT_EQ(0, Alpha(p.first, p.second));
}

TEST_F(AddShape, OpacityIsTheCoverageAndAntiAliasingOffKeepsEdgesHard)
{
    BuildLayer(4);
    AddRect(&m_edit, 10, 10, 40, 30, 40, 30, kBlack, 128);
    EXPECT_EQ(128, Alpha(20, 20));
    for (const bool aa : {false, true}) {
        BuildLayer(4);
        Env().m_fillAA = aa;
        // Fractional edges make the ellipse cut through pixels. Without anti-aliasing a pixel is
        // either empty or at the full opacity of 200; with it the rim adds values in between.
        AddEllipse(&m_edit, 20.3, 10.6, 101.4, 77.2, 101.4, 77.2, kBlack, 200);
        std::set<int32_t> values;
        for (int32_t y = 0; y < 150; ++y)
            for (int32_t x = 0; x < 200; ++x)
                values.insert(Alpha(x, y));
        if (aa)
            EXPECT_GT(values.size(), 2u);
        else
            EXPECT_EQ((std::set<int32_t>{0, 200}), values);
        EXPECT_EQ(200, Alpha(70, 50));
    }
}

TEST_F(AddShape, TurnedViewTurnsThePixelsButNotTheObject)
{
    // The angle is in radians.
    m_view.GetViewTransform()->SetAngle(30 * kPi / 180);
    BuildLayer(4);
    // A 100 x 20 box about (100, 75), turned by 30 degrees.
    AddRect(&m_edit, 50, 65, 100, 20, 100, 20, kBlack, 255);
    const double c = std::cos(30 * kPi / 180);
    const double s = std::sin(30 * kPi / 180);
    const auto along = [&](double d) { return std::make_pair(static_cast<int32_t>(100 + d * c), static_cast<int32_t>(75 + d * s)); };
    // These points lie 45 pixels from the centre along the turned long axis, at (138, 97) and (61,
    // 52). Both are outside the unturned box, whose rows run from 65 to 84, so they prove the
    // turn.
    EXPECT_EQ(255, Alpha(along(45).first, along(45).second));
    EXPECT_EQ(255, Alpha(along(-45).first, along(-45).second));
    // The corner of the unturned box lies outside the turned one.
    EXPECT_EQ(0, Alpha(52, 83));

    BuildLayer(7);
    AddRect(&m_edit, 50, 65, 100, 20, 100, 20, kBlack, 255);
    ASSERT_EQ(1, Objects().GetCount());
    const CVectorObject* object = Objects().GetItem(0);
    EXPECT_EQ(1, object->GetKind());
    // The object keeps the rectangle as it was dragged, without the view angle.
    EXPECT_EQ(TRect(50, 65, 100, 20), object->m_rect);
    EXPECT_EQ("Add (Rect)", Last().caption);
    EXPECT_EQ(u"1 Rect", object->m_prop.m_name);
}

TEST_F(AddShape, ClosedPolygonOfThreePointsKeepsTwo)
{
    // The last point repeats the first and is dropped, which leaves two. Two points enclose no
    // area, so the raster layer gets no record, while the vector layer still gets an object.
    const std::vector<TPointD> drawn = {{10, 10}, {80, 60}, {10, 10}};
    BuildLayer(4);
    std::vector<TPointD> points = drawn;
    AddPolygonTool(&m_edit, points, kBlack, 255);
    EXPECT_EQ(0, Records());
    EXPECT_TRUE(points.empty());

    BuildLayer(7);
    // The tool empties the vector it is given, even when nothing was drawn, so the points are
    // copied in again.
    points = drawn;
    AddPolygonTool(&m_edit, points, kBlack, 255);
    ASSERT_EQ(1, Objects().GetCount());
    EXPECT_EQ("Add (Polygon)", Last().caption);
    EXPECT_EQ(2, Objects().GetItem(0)->GetKind());
    EXPECT_EQ(2u, Objects().GetItem(0)->m_points.size());
    EXPECT_TRUE(points.empty());
}

TEST_F(AddShape, MirrorDrawsBothCopiesInOneStep)
{
    TShapeSymmetryScope scope;
    // Starting from a fresh ruler keeps settings left by earlier code out of the result.
    GetShapeSymmetry() = CSymmetryRuler();
    GetShapeSymmetry().m_mode = kSymmetryMirror;
    BuildLayer(4);
    AddRect(&m_edit, 10, 10, 20, 20, 20, 20, kBlack, 255);
    EXPECT_EQ(1, Records());
    EXPECT_EQ(255, Alpha(15, 15));
    // The layer is 200 wide, so column 15 is mirrored to 199 - 15 = 184. The box over columns 10
    // to 29 reappears at 170 to 189, and the middle stays clear.
    EXPECT_EQ(255, Alpha(184, 15));
    EXPECT_EQ(0, Alpha(100, 15));
}

TEST_F(AddShape, ShapesWithoutAreaRecordNothing)
{
    for (const int32_t kind : {4, 7}) {
        BuildLayer(kind);
        // One shape lacks width and the other height; either alone is enough for nothing to be
        // recorded on both layer kinds.
        AddRect(&m_edit, 10, 10, 0, 30, 0, 30, kBlack, 255);
        AddEllipse(&m_edit, 10, 10, 40, 0, 40, 0, kBlack, 255);
        EXPECT_EQ(0, Records()) << kind;
        EXPECT_EQ(0, Objects().GetCount());
    }
}

TEST_F(AddShape, LockedHiddenOrBusyRecordsNothingAndKeepsThePoints)
{
    for (int32_t variant = 0; variant < 3; ++variant) {
        BuildLayer(4);
        if (variant == 0)
            Layer(0).SetLocked(true);
        if (variant == 1)
            Layer(0).SetVisible(false);
        if (variant == 2)
            m_edit.SetBusy(true);
        // These three points would make a valid polygon, so the refusal comes from the layer or
        // the busy state. A refused call leaves the points with the caller, unlike a polygon that
        // is merely too small, whose points are consumed.
        std::vector<TPointD> points = {{10, 10}, {80, 60}, {10, 60}};
        AddPolygonTool(&m_edit, points, kBlack, 255);
        AddRect(&m_edit, 10, 10, 40, 30, 40, 30, kBlack, 255);
        EXPECT_EQ(0, Records()) << variant;
        EXPECT_EQ(3u, points.size()) << variant;
        // The busy state sits on m_edit, not on the layer, so it is cleared here explicitly.
        m_edit.SetBusy(false);
    }
}

TEST_F(AddShape, RectangleFrameCoversTheInnerBandOnly)
{
    // The band lies wholly inside the box. Over columns 30 to 129 and rows 40 to 99, a width of 10
    // inks columns 30 to 39 and 120 to 129 and rows 40 to 49 and 90 to 99. The points below sit on
    // both sides of these limits.
    Env().m_shapeWidth = 10;
    BuildLayer(4);
    AddRectFrame(&m_edit, 30, 40, 100, 60, 100, 60, kBlack, 255);
    ASSERT_EQ(1, Records());
    for (const auto& p : {std::make_pair(30, 40), std::make_pair(39, 70), std::make_pair(129, 99),
                          std::make_pair(80, 49), std::make_pair(80, 90)})
        EXPECT_EQ(255, Alpha(p.first, p.second)) << p.first << "," << p.second;
    for (const auto& p : {std::make_pair(29, 70), std::make_pair(40, 70), std::make_pair(80, 50),
                          std::make_pair(130, 70), std::make_pair(80, 100), std::make_pair(80, 89)})
        EXPECT_EQ(0, Alpha(p.first, p.second)) << p.first << "," << p.second;

    BuildLayer(7);
    // A drag up and to the left is stored normalised: (130, 100) with (-100, -60) becomes the box
    // at (30, 40) with size 100 x 60.
    AddRectFrame(&m_edit, 130, 100, -100, -60, 100, 60, kBlack, 255);
    ASSERT_EQ(1, Objects().GetCount());
    EXPECT_EQ("Add (RectFrame)", Last().caption);
    EXPECT_EQ(TRect(30, 40, 100, 60), Objects().GetItem(0)->m_rect);
    EXPECT_EQ(10, Objects().GetItem(0)->m_prop.m_width);
    EXPECT_EQ(u"1 ", Objects().GetItem(0)->m_prop.m_name);
}

TEST_F(AddShape, PointShapesOnAVectorLayer)
{
    BuildLayer(7);
    struct {
        void (*add)(CMangaEdit*, std::vector<TPointD>&, int32_t, int32_t);
        const char* caption;
        int32_t kind;
        // The number in a name runs on across kinds, so the frame added after the line is number
        // 2. The order of the rows therefore matters.
        const char16_t* name;
    } rows[] = {{AddLine, "Add (Line)", 10, u"1 Line"}, {AddFrame, "Add (Frame)", 5, u"2 Frame"}};
    for (const auto& row : rows) {
        std::vector<TPointD> points = {{10, 10}, {80, 10}, {80, 60}};
        row.add(&m_edit, points, kBlack, 255);
        EXPECT_EQ(row.caption, Last().caption);
        const CVectorObject* object = Objects().GetItem(Objects().GetCount() - 1);
        EXPECT_EQ(row.kind, object->GetKind());
        EXPECT_EQ(row.name, object->m_prop.m_name);
        EXPECT_EQ(3u, object->m_points.size());
    }
    // A single point makes no line. It is consumed all the same, and the object count stays at 2.
    std::vector<TPointD> one = {{10, 10}};
    AddLine(&m_edit, one, kBlack, 255);
    EXPECT_TRUE(one.empty());
    EXPECT_EQ(2, Objects().GetCount());
}

// Each box shape, as pixels on a raster layer and as a vector object
// rendered into a vector layer: the rectangle's corners and the ellipse's
// four extremes are inked, the frame's inside and the ellipse's box corners
// are not.
TEST_F(AddShape, BoxShapesHaveTheirCornersAndExtremesOnBothLayerKinds)
{
    using TAdd = void (*)(CMangaEdit*, double, double, double, double, double, double, int32_t, int32_t);
    // The box spans columns 10 to 49 and rows 10 to 39. The ellipse is probed one pixel inside its
    // extremes, and ink is checked as non-zero, because rim pixels may be partly covered. With a
    // width of 4 the frame inks columns 10 to 13 and 46 to 49, so (11, 25) and (48, 25) are hit
    // and (30, 25) is clear.
    const struct {
        const char* name;
        TAdd add;
        std::vector<std::pair<int32_t, int32_t>> ink;
        std::vector<std::pair<int32_t, int32_t>> clear;
    } rows[] = {
        {"rect", AddRect, {{10, 10}, {49, 10}, {49, 39}, {10, 39}}, {{9, 10}, {50, 39}, {10, 40}}},
        {"frame", AddRectFrame, {{10, 10}, {49, 10}, {49, 39}, {10, 39}, {11, 25}, {48, 25}}, {{30, 25}, {9, 10}}},
        {"ellipse", AddEllipse, {{11, 25}, {48, 25}, {30, 11}, {30, 38}}, {{10, 10}, {49, 10}, {49, 39}, {10, 39}}},
    };
    Env().m_shapeWidth = 4;
    for (const int32_t kind : {4, 7}) {
        for (const auto& row : rows) {
            BuildLayer(kind);
            row.add(&m_edit, 10, 10, 40, 30, 40, 30, kBlack, 255);
            for (const auto& p : row.ink)
                EXPECT_NE(0, Alpha(p.first, p.second)) << row.name << " " << kind << " " << p.first << "," << p.second;
            for (const auto& p : row.clear)
                EXPECT_EQ(0, Alpha(p.first, p.second)) << row.name << " " << kind << " " << p.first << "," << p.second;
        }
    }
}

TEST_F(AddShape, LineHasTheLineWidth)
{
    Env().m_shapeWidth = 10;
    BuildLayer(4);
    std::vector<TPointD> points = {{20, 50}, {150, 50}};
    AddLine(&m_edit, points, kBlack, 255);
    // A width of 10 is centred on y = 50, so it covers rows 45 to 54. Rows 44 and 55 are left
    // unchecked, and 43 and 56 must be empty.
    EXPECT_EQ(255, Alpha(80, 45));
    EXPECT_EQ(255, Alpha(80, 54));
    EXPECT_EQ(0, Alpha(80, 43));
    EXPECT_EQ(0, Alpha(80, 56));
}

} // namespace
} // namespace vask
