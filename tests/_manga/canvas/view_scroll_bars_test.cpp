// test-program: own (makes its own Qt application object, one per process)
#include "_manga/canvas/manga_view.h"

#include "_manga/canvas/view_transform.h"
#include "_manga/core/maths.h"
#include "_manga/document/manga_doc.h"

#include <QApplication>
#include <QScrollBar>

#include <gtest/gtest.h>

// The offscreen platform plugin of Qt 5 never frees its screen objects; those
// leaks are Qt's own.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer calls this hook and reads one rule per line. A leak is dropped when a frame of
    // its allocation stack matches, so allocations made by way of these Qt libraries go
    // unreported.
    return "leak:libqoffscreen.so\nleak:libQt5Gui.so\nleak:libQt5Core.so\nleak:libQt5Widgets.so\n";
}

namespace vask {
namespace {

class ViewScrollBarsTest : public ::testing::Test {
protected:
    ViewScrollBarsTest()
    {
        m_doc.Clear(1000, 500);
        m_view.Resize(800, 600);
    }

    CViewTransform& Transform() { return *m_view.GetViewTransform(); }

    // The order of these members matters: the document takes a pointer to the environment and the
    // view one to the document, so each must be built before its user.
    TDocEnv m_env;
    CMangaDoc m_doc{&m_env};
    CMangaView m_view{&m_doc};
    QScrollBar m_horizontal{Qt::Horizontal};
    QScrollBar m_vertical{Qt::Vertical};
};

TEST_F(ViewScrollBarsTest, NothingHappensUntilBothBarsAreAttached)
{
    m_view.SetScrollBars(&m_horizontal, nullptr);
    Transform().SetPan(30.0, 40.0);
    // With one bar missing, both calls leave everything alone: 99 is the maximum of a fresh
    // QScrollBar, and the pan keeps its 30.
    m_view.UpdateScrollBars();
    m_view.OnScrollBarsMoved();
    EXPECT_EQ(99, m_horizontal.maximum());
    EXPECT_EQ(30.0, Transform().GetPanX());
}

TEST_F(ViewScrollBarsTest, RangesLeaveOneViewOfFreeScrollingOnEachSide)
{
    m_view.SetScrollBars(&m_horizontal, &m_vertical);
    Transform().SetZoom(2.0);
    m_view.UpdateScrollBars();
    EXPECT_EQ(0, m_horizontal.minimum());
    // Two view widths plus the zoomed document width: 1600 + 1000 * 2 = 3600. Zero pan sits in the
    // middle, hence the value 1800 below.
    EXPECT_EQ(2 * 800 + 2000, m_horizontal.maximum());
    EXPECT_EQ(800, m_horizontal.pageStep());
    EXPECT_EQ(2 * 600 + 1000, m_vertical.maximum());
    EXPECT_EQ(600, m_vertical.pageStep());
    EXPECT_EQ(1800, m_horizontal.value());
    EXPECT_EQ(1100, m_vertical.value());

    // A quarter turn swaps the document's extent between the bars.
    Transform().SetAngle(kPi / 2);
    m_view.UpdateScrollBars();
    EXPECT_EQ(2 * 800 + 1000, m_horizontal.maximum());
    EXPECT_EQ(2 * 600 + 2000, m_vertical.maximum());
}

TEST_F(ViewScrollBarsTest, BarPositionsGiveThePanBack)
{
    m_view.SetScrollBars(&m_horizontal, &m_vertical);
    struct {
        double panX;
        double panY;
        bool mirror;
    } cases[] = {{0.0, 0.0, false}, {120.0, -75.0, false}, {-310.0, 44.0, true}, {55.0, 66.0, true}};
    for (const auto& c : cases) {
        Transform().SetMirror(c.mirror);
        Transform().SetPan(c.panX, c.panY);
        m_view.UpdateScrollBars();
        // Zero pan lies at half the maximum, here 2600 / 2 = 1300. An even maximum keeps that
        // middle whole, so whole pans survive the integer bar value exactly.
        ASSERT_EQ(0, m_horizontal.maximum() % 2);
        // Cleared so that the pans checked below can only have come from the bars.
        Transform().SetPan(0.0, 0.0);
        m_view.OnScrollBarsMoved();
        EXPECT_EQ(c.panX, Transform().GetPanX()) << c.panX;
        EXPECT_EQ(c.panY, Transform().GetPanY()) << c.panY;
    }

    // Turned, the pan comes back to within a pixel.
    Transform().SetAngle(0.9);
    Transform().SetPan(200.0, -100.0);
    m_view.UpdateScrollBars();
    m_view.SyncScrollBars();
    m_view.OnScrollBarsMoved();
    EXPECT_NEAR(200.0, Transform().GetPanX(), 1.5);
    EXPECT_NEAR(-100.0, Transform().GetPanY(), 1.5);
}

TEST_F(ViewScrollBarsTest, MovingABarScrollsTheView)
{
    m_view.SetScrollBars(&m_horizontal, &m_vertical);
    m_view.UpdateScrollBars();
    m_horizontal.setValue(m_horizontal.value() + 50);
    m_view.OnScrollBarsMoved();
    // Bar and pan run opposite ways here: 50 further along the bar takes the pan from 0 to -50.
    EXPECT_EQ(-50.0, Transform().GetPanX());
    Transform().SetMirror(true);
    // The bar value has to be worked out afresh for the mirrored view before it is moved; the same
    // step of 50 then brings the pan to 0.
    m_view.UpdateScrollBars();
    m_horizontal.setValue(m_horizontal.value() + 50);
    m_view.OnScrollBarsMoved();
    EXPECT_EQ(0.0, Transform().GetPanX());
}

} // namespace
} // namespace vask

int main(int argc, char** argv)
{
    // The fixtures hold widgets, which need a live QApplication, and are built inside
    // RUN_ALL_TESTS, so the application must come first and outlast that call.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
