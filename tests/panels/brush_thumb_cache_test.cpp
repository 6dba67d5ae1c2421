// test-program: own (makes its own Qt application object, one per process)
// test-labels: threads
// The brush list's thumbnail cache with its worker thread, driven by a fake
// clock, and a small panel whose timer fills the thumbnails of visible rows.
#include "_manga/document/brush_preview.h"
#include "_manga/pixel/global_options.h"
#include "_manga/core/lexical.h"
#include "_manga/core/text_encoding.h"
#include "panels/brush_list_view.h"

#include "tests/panels/brush_list_fixture.h"

#include "tests/support/window_test_main.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

using vask::CBrushInfo;
using vask::CBrushListView;
using vask::TBrushGroup;

// Shared by the tests through fakeClock. They move it by hand, so quiet time and slot age are
// checked without waiting.
uint32_t g_now = 1000;
uint32_t fakeClock()
{
    return g_now;
}

// Attaches a list tall enough for its 35-pixel rows to fit without scrolling. The clock goes back
// to 1000 before the view is given it, so times left by an earlier test don't count.
struct ThumbFixture : BrushListFixture {
    ThumbFixture(int count)
    {
        g_now = 1000;
        view.SetClock(fakeClock);
        view.m_displayMode = 1;
        brushes = numberedBrushes(count);
        attach(200, 35 * count);
    }
    // Lets the worker finish, then runs one timer step.
    bool settle()
    {
        // A finished render reaches the view only through UpdateThumbs. Waiting for the idle
        // worker first makes the result of that one step predictable: true when new images
        // arrived, false when there were none.
        EXPECT_TRUE(view.GetThumbWorker().WaitIdle(30000));
        return view.UpdateThumbs();
    }
};

TEST(BrushThumbCacheTest, RowsRenderAfterThreeHundredQuietMilliseconds)
{
    ThumbFixture f(2);
    f.view.Paint(nullptr);
    // Painting only notes which rows lack a thumbnail. The renders begin in a later UpdateThumbs.
    ASSERT_EQ(f.view.GetThumbRequests().size(), 2u);
    // The paint was at 1000, so 1299 is 299 ms later and still too early, while 1300 completes the
    // 300 ms.
    g_now = 1299;
    EXPECT_FALSE(f.view.UpdateThumbs());
    EXPECT_EQ(f.view.FindThumb(f.brushes[0], false).m_slot, -1);
    g_now = 1300;
    f.view.UpdateThumbs();
    // A slot is taken when the render starts. The image is collected afterwards, by the settle
    // call below.
    EXPECT_EQ(f.view.FindThumb(f.brushes[0], false).m_slot, 0);
    EXPECT_EQ(f.view.FindThumb(f.brushes[1], false).m_slot, 1);
    EXPECT_TRUE(f.settle());
    const vask::TBrushThumbLookup thumb = f.view.FindThumb(f.brushes[0], false);
    ASSERT_NE(thumb.m_image, nullptr);
    EXPECT_EQ(thumb.m_image->m_width, 175);
    EXPECT_EQ(thumb.m_image->m_height, 35);
    EXPECT_FALSE(f.settle());  // nothing new

    // Simple mode never renders.
    f.view.ClearAllThumbs();
    f.view.m_displayMode = 0;
    // Far past the quiet time, so it is the display mode and not the wait that holds the render
    // back.
    g_now = 5000;
    EXPECT_FALSE(f.view.UpdateThumbs());
    EXPECT_EQ(f.view.FindThumb(f.brushes[0], false).m_slot, -1);
}

// The cache has 256 slots and the list 258 brushes, so the last two must push others out. Slots
// are first filled in order at times 10, 10, 11, 11 and so on up to 137. Slots 0 and 1 tie as the
// oldest, and the tie goes to the lower slot: brush 256 takes slot 0, then brush 257 takes slot 1.
TEST(BrushThumbCacheTest, TheLeastRecentlyUsedSlotIsReplaced)
{
    ThumbFixture f(258);
    for (int i = 0; i < 256; ++i) {
        g_now = 10 + static_cast<uint32_t>(i / 2);  // slots 0 and 1 share the oldest time
        EXPECT_EQ(f.view.FindThumb(f.brushes[i], true).m_slot, i);
    }
    g_now = 500;
    f.view.FindThumb(f.brushes[2], false);  // a hit refreshes the last use
    const vask::TBrushThumbLookup r = f.view.FindThumb(f.brushes[256], true);
    EXPECT_TRUE(r.m_rendered);
    EXPECT_EQ(r.m_slot, 0);
    // With false as its second argument FindThumb only looks. Passing true here would give brush 0
    // a slot again and push out another brush.
    EXPECT_EQ(f.view.FindThumb(f.brushes[0], false).m_slot, -1);
    EXPECT_EQ(f.view.FindThumb(f.brushes[257], true).m_slot, 1);
    EXPECT_EQ(f.view.FindThumb(f.brushes[2], false).m_slot, 2);
}

// The first render is asked for at size 3, and the brush becomes 30 before that result has been
// collected. The picture kept at the end has to be the one for size 30, whichever state the first
// render had reached.
TEST(BrushThumbCacheTest, AnEditDuringARenderKeepsTheNewerThumbnail)
{
    ThumbFixture f(1);
    CBrushInfo& brush = f.brushes[0];
    brush.SetSize(3, true);
    f.view.FindThumb(brush, true);
    brush.SetSize(30, true);
    f.view.RefreshThumb(brush);
    EXPECT_TRUE(f.settle());

    vask::CImage32 expected(175, 35);
    vask::DrawBrushThumbnail(&brush, expected, 0);
    vask::CImage32 thin(175, 35);
    // Works on a copy, because changing the listed brush would alter the one being looked up
    // below.
    CBrushInfo old = brush;
    old.SetSize(3, true);
    vask::DrawBrushThumbnail(&old, thin, 0);
    const vask::CImage32* image = f.view.FindThumb(brush, false).m_image;
    ASSERT_NE(image, nullptr);
    int same = 0, sameAsThin = 0;
    for (int y = 0; y < 35; ++y)
        for (int x = 0; x < 175; ++x) {
            same += image->GetPixel(x, y).m_v == expected.GetPixel(x, y).m_v;
            sameAsThin += image->GetPixel(x, y).m_v == thin.GetPixel(x, y).m_v;
        }
    // Every pixel must match the size 30 picture. The next check shows that the size 3 picture
    // differs, so the match could not come from the stale render.
    EXPECT_EQ(same, 175 * 35);
    EXPECT_LT(sameAsThin, 175 * 35);

    // Not cached: nothing to refresh.
    f.view.ClearThumb(brush);
    f.view.RefreshThumb(brush);
    EXPECT_FALSE(f.settle());
}

TEST(BrushThumbCacheTest, AFailingScriptGetsAnEmptyThumbnailAndIsNotRunAgain)
{
    QTemporaryDir folder;
    QFile script(folder.filePath(QStringLiteral("broken.lua")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("this is not a script (");
    script.close();
    // The script folder is a global setting and the temporary folder is deleted when the test
    // ends, so the earlier path is kept and put back.
    const vask::WString saved = vask::GetBrushScriptFolder();
    vask::SetBrushScriptFolder(vask::FromQString(folder.path() + QLatin1Char('/')));

    ThumbFixture f(1);
    CBrushInfo& brush = f.brushes[0];
    brush.SetType(vask::kBrushProgram);
    brush.m_params.m_scriptFile = u"broken.lua";
    f.view.FindThumb(brush, true);
    // A failed script still counts as a finished render: it delivers an image whose pixels are all
    // 0, so the row is not left waiting.
    EXPECT_TRUE(f.settle());
    const vask::CImage32* image = f.view.FindThumb(brush, false).m_image;
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->IsFilledWith(vask::TPixel32{0}));

    // Neither an edit nor a new slot runs the script again.
    f.view.RefreshThumb(brush);
    EXPECT_FALSE(f.settle());
    f.view.ClearThumb(brush);
    // The slot was cleared, yet the lookup has an empty image at once. The settle below returns
    // false because no render was started for it.
    const vask::TBrushThumbLookup again = f.view.FindThumb(brush, true);
    ASSERT_NE(again.m_image, nullptr);
    EXPECT_EQ(again.m_image->m_width, 175);
    EXPECT_TRUE(again.m_image->IsFilledWith(vask::TPixel32{0}));
    EXPECT_FALSE(f.settle());
    vask::SetBrushScriptFolder(saved);
}

// A brush list panel as the engine expects one: the brushes, groups and
// cells, a scroll bar at the right, and a 50 ms timer driving the thumbnails.
class TestBrushPanel : public QWidget {
public:
    TestBrushPanel()
    {
        brushes = numberedBrushes(40);
        bar = new QScrollBar(Qt::Vertical, this);
        // The view keeps these pointers: a click writes the chosen row into current. It is
        // declared after the members it points to, so it is destroyed before them.
        view.SetList(bar, 0, &brushes, &groups, &current, &scroll);
        connect(bar, &QScrollBar::valueChanged, this, [this] { update(); });
        connect(&timer, &QTimer::timeout, this, [this] {
            // Repaints only when a new thumbnail arrived, so an idle list is not redrawn every 50
            // ms.
            if (view.UpdateThumbs())
                repaint();
        });
        timer.start(50);
        resize(220, 200);
    }
    std::vector<CBrushInfo> brushes;
    std::vector<TBrushGroup> groups;
    int current = 0;
    int scroll = 0;
    QScrollBar* bar;
    QTimer timer;
    CBrushListView view;

protected:
    void resizeEvent(QResizeEvent*) override
    {
        bar->setGeometry(width() - 20, 0, 20, height());
        view.Resize(width() - 20, height());
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        view.Paint(&painter);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        // The right button is passed as 2, and any other button as 1.
        view.MousePress(e->x(), e->y(), e->button() == Qt::RightButton ? 2 : 1);
        repaint();
    }
    void mouseMoveEvent(QMouseEvent* e) override { view.MouseMove(e->x(), e->y()); }
    void mouseReleaseEvent(QMouseEvent* e) override { view.MouseRelease(e->x(), e->y()); }
    // Qt gives a negative delta for turning the wheel towards the user, so subtracting it scrolls
    // down. One notch of -120 moves the bar by 60 pixels.
    void wheelEvent(QWheelEvent* e) override { bar->setValue(bar->value() - e->angleDelta().y() / 2); }
};

TEST(BrushListPanelTest, WheelScrollsAndTheTimerFillsVisibleThumbnails)
{
    TestBrushPanel panel;
    panel.view.m_displayMode = 1;
    // Qt holds back the resize event of a hidden widget until it is shown, so the view is given
    // its size directly.
    panel.view.Resize(200, 200);
    panel.show();
    QPoint at(50, 50);
    QWheelEvent wheel(at, panel.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&panel, &wheel);
    EXPECT_EQ(panel.bar->value(), 60);
    panel.repaint();
    QTest::mouseClick(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(50, 20));
    EXPECT_EQ(panel.current, 2);  // (20 + 60) / 35
    // The visible rows (2 .. 7) get thumbnails once the list has rested.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.view.FindThumb(panel.brushes[7], false).m_image != nullptr; },
                                30000));
    EXPECT_NE(panel.view.FindThumb(panel.brushes[2], false).m_image, nullptr);
    // At scroll 60 the view covers list pixels 60 to 260. Row 0 ends at 35 and row 20 starts at
    // 700, so neither is in view and neither takes a slot.
    EXPECT_EQ(panel.view.FindThumb(panel.brushes[0], false).m_slot, -1);
    EXPECT_EQ(panel.view.FindThumb(panel.brushes[20], false).m_slot, -1);
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
