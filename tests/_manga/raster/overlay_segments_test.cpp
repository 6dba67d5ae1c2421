// test-labels: threads
#include "_manga/raster/overlay_segments.h"

#include <gtest/gtest.h>

#include <thread>
#include <tuple>
#include <vector>

namespace vask {
namespace {

// Tuples bring ready-made equality, so whole lists can be compared in one check. Lines and
// ellipses share this layout of two corners and a colour.
typedef std::tuple<int32_t, int32_t, int32_t, int32_t, uint32_t> TBox;
typedef std::tuple<int32_t, int32_t, uint32_t> TPointEntry;

// The guides of one view.
COverlaySegments& Segments()
{
    // One object serves every test in the program, which is why the fixture clears it. Clear
    // leaves the set kept by Save alone, so a test has to call Save itself before it relies on
    // Restore.
    static COverlaySegments segments;
    return segments;
}

std::vector<TBox> Lines()
{
    // Copies the list without taking the mutex here, so it suits tests where no other thread is
    // adding.
    std::vector<TBox> out;
    for (const TSegmentLine& l : Segments().GetList().m_lines)
        out.emplace_back(l.x1, l.y1, l.x2, l.y2, l.colour);
    return out;
}

std::vector<TBox> Ellipses()
{
    std::vector<TBox> out;
    for (const TSegmentEllipse& e : Segments().GetList().m_ellipses)
        out.emplace_back(e.x1, e.y1, e.x2, e.y2, e.colour);
    return out;
}

std::vector<TPointEntry> Points()
{
    std::vector<TPointEntry> out;
    for (const TSegmentPoint& p : Segments().GetList().m_points)
        out.emplace_back(p.x, p.y, p.colour);
    return out;
}

class OverlaySegments : public ::testing::Test {
protected:
    void SetUp() override { Segments().Clear(); }
    void TearDown() override { Segments().Clear(); }
};

const uint32_t W = kSegmentWhite;
const uint32_t B = kSegmentBlack;

// The white copy moves across the main direction: down one row for (0, 0)-(10, 3), right one
// column for the steep line. An exact diagonal counts as steep. Each guide adds two entries, white
// first.
TEST_F(OverlaySegments, GuideLineIsAShiftedWhiteCopyThenTheBlackLine)
{
    Segments().AddLine(0, 0, 10, 3);
    EXPECT_EQ(Segments().GetCount(), 2);
    Segments().AddLine(0, 0, 3, 3);
    Segments().AddLine(4, 9, 2, 0);
    const std::vector<TBox> expected = {
        TBox{0, 1, 10, 4, W}, TBox{0, 0, 10, 3, B}, TBox{1, 0, 4, 3, W},
        TBox{0, 0, 3, 3, B},  TBox{5, 9, 3, 0, W},  TBox{4, 9, 2, 0, B},
    };
    EXPECT_EQ(Lines(), expected);
    EXPECT_EQ(Segments().GetCount(), 6);
}

// Truncation takes -2.5 to -2, where rounding down would give -3. Each segment picks its own
// shift, so the white copy moves down on the first and right on the second. Fewer than two points
// add nothing.
TEST_F(OverlaySegments, PolylineTruncatesItsPointsTowardZero)
{
    Segments().AddPolyline({TPointD(0.9, 0.9), TPointD(5.7, -2.5), TPointD(9, 9)});
    const std::vector<TBox> expected = {
        TBox{0, 1, 5, -1, W},
        TBox{0, 0, 5, -2, B},
        TBox{6, -2, 10, 9, W},
        TBox{5, -2, 9, 9, B},
    };
    EXPECT_EQ(Lines(), expected);

    Segments().Clear();
    Segments().AddPolyline({TPointD(3, 3)});
    Segments().AddPolyline({});
    EXPECT_EQ(Segments().GetCount(), 0);
}

// Duplicates are kept: a rectangle of zero size still emits one point for each of its four edges,
// per colour. Width 4 and height 2 span 5 columns and 3 rows, giving 16 points per colour and the
// first black one at index 16. A negative width must produce the same list in the same order.
TEST_F(OverlaySegments, RectangleOutlineIsWhitePointsThenBlackPoints)
{
    Segments().AddRect(5, 5, 0, 0);
    const std::vector<TPointEntry> expected = {
        TPointEntry{6, 6, W}, TPointEntry{6, 6, W}, TPointEntry{6, 6, W}, TPointEntry{6, 6, W},
        TPointEntry{5, 5, B}, TPointEntry{5, 5, B}, TPointEntry{5, 5, B}, TPointEntry{5, 5, B},
    };
    EXPECT_EQ(Points(), expected);

    Segments().Clear();
    Segments().AddRect(6, 10, 4, 2);
    const std::vector<TPointEntry> normal = Points();
    ASSERT_EQ(normal.size(), 2u * (2 * 5 + 2 * 3));
    // Top edge first, then bottom, left and right, both ends included.
    EXPECT_EQ(normal[0], (TPointEntry{7, 11, W}));
    EXPECT_EQ(normal[5], (TPointEntry{7, 13, W}));
    EXPECT_EQ(normal[10], (TPointEntry{7, 11, W}));
    EXPECT_EQ(normal[13], (TPointEntry{11, 11, W}));
    EXPECT_EQ(normal[16], (TPointEntry{6, 10, B}));
    EXPECT_EQ(normal[31], (TPointEntry{10, 12, B}));

    Segments().Clear();
    Segments().AddRect(10, 10, -4, 2);
    EXPECT_EQ(Points(), normal);
}

// Unlike lines, the white ellipse keeps the given box and the black one moves by one pixel in both
// directions. Zero width or zero height adds nothing.
TEST_F(OverlaySegments, EllipseBoxIsOrderedAndEmptyBoxesAreSkipped)
{
    Segments().AddEllipse(10, 0, 0, 5);
    Segments().AddEllipse(3, 0, 3, 9);
    Segments().AddEllipse(1, 7, 4, 7);
    const std::vector<TBox> expected = {TBox{0, 0, 10, 5, W}, TBox{1, 1, 11, 6, B}};
    EXPECT_EQ(Ellipses(), expected);
    EXPECT_EQ(Segments().GetCount(), 2);
}

TEST_F(OverlaySegments, SaveAndRestoreCopyBetweenTheTwoSets)
{
    Segments().AddPoint(1, 2, 0x80112233u);
    Segments().AddLine(0, 0, 4, 0);
    Segments().Save();
    Segments().Clear();
    EXPECT_EQ(Segments().GetCount(), 0);
    // Clear empties the lists but keeps their storage for the next guides.
    EXPECT_GE(Segments().GetList().m_lines.capacity(), 2u);

    // This ellipse must vanish, because Restore replaces the current set instead of adding to it.
    Segments().AddEllipse(0, 0, 2, 2);
    Segments().Restore();
    EXPECT_EQ(Points(), (std::vector<TPointEntry>{TPointEntry{1, 2, 0x80112233u}}));
    EXPECT_EQ(Lines().size(), 2u);
    EXPECT_TRUE(Ellipses().empty());
}

// AddLine must append its white and black entries as one unit. If another thread could get in
// between, the pairs at even positions would no longer match.
TEST_F(OverlaySegments, ConcurrentToolsAndPainterKeepEachGuideWhole)
{
    const int kThreads = 4;
    const int kLines = 2000;
    std::vector<std::thread> tools;
    for (int t = 0; t < kThreads; ++t) {
        tools.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                Segments().AddLine(t, i, t + 100, i + 1);
        });
    }
    // The painter: walks the set under the lock, copies it aside.
    for (int i = 0; i < 200; ++i) {
        // The list reference is used while the lock is held, since an append on another thread may
        // move the vector's storage. The mutex is recursive, so this thread may lock it again
        // inside the calls it makes here.
        std::lock_guard<std::recursive_mutex> lock(Segments().GetMutex());
        const std::vector<TSegmentLine>& lines = Segments().GetList().m_lines;
        for (size_t k = 0; k + 1 < lines.size(); k += 2) {
            ASSERT_EQ(lines[k].colour, W);
            ASSERT_EQ(lines[k + 1].colour, B);
            ASSERT_EQ(lines[k].y1, lines[k + 1].y1 + 1);
            ASSERT_EQ(lines[k].x1, lines[k + 1].x1);
        }
        Segments().Save();
    }
    for (std::thread& t : tools)
        t.join();
    // Read after all threads have joined: 4 threads with 2000 lines of two entries make 16000.
    EXPECT_EQ(Segments().GetCount(), 2 * kThreads * kLines);
}

} // namespace
} // namespace vask
