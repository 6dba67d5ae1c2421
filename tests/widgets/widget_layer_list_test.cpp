// The layer list widget: wheel steps, double clicks and dropped files, over
// the main window's own layer panel and a canvas window.
#include "tests/widgets/main_window_canvas.h"

#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/project/project_file.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/project/project_save_info.h"
#include "_manga/undo/manga_undo.h"
#include "app/tool_windows.h"
#include "dialogs/dialog_bench.h"
#include "dialogs/dialog_debug.h"
#include "dialogs/dialog_onion_play.h"
#include "tests/support/answer_modal.h"
#include "tests/support/layer_stack.h"
#include "tests/support/playback_cache.h"
#include "text/text_tables.h"
#include "widgets/ui_hub.h"
#include "widgets/widget_layer.h"

#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh canvas, while the list belongs to the main window and is shared by the
// tests. Rows are 40 pixels high with the highest layer index on top: of three unscrolled layers,
// index 0 lies at y 80 to 119.
class WidgetLayerListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        closeMainCanvases();
        m_canvas = openMainCanvas();
        // The tests read layers through m_canvas but act on the main window's list, so both must
        // mean the same canvas.
        ASSERT_EQ(m_canvas, theMainWindow()->currentCanvas());
        m_list = UIHub::instance()->m_widgetLayer->list;
        // A height of 200 shows five rows; the scroll range and the mouse positions in the tests
        // are worked out from it.
        m_list->resize(320, 200);
        m_list->updateList();
    }
    void TearDown() override
    {
        closeMainCanvases();
    }

    vask::CMangaDoc* doc() const { return m_canvas->mangaCanvas()->GetView()->GetDoc(); }

    void wheel(QPoint pixels, QPoint angle)
    {
        // sendEvent returns after the list has handled the event, so a test can read the scroll
        // bar at once.
        QWheelEvent event(QPointF(50, 50), QPointF(50, 50), pixels, angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_list, &event);
    }

    void drop(const QStringList& paths)
    {
        // The event keeps only a pointer to this object, so it has to live until dropEvent has
        // returned.
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        data.setUrls(urls);
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Qt delivers drops only to the target of a running drag.
        QMetaObject::invokeMethod(m_list, "dropEvent", Q_ARG(QDropEvent*, &event));
    }

    void mouse(QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
    {
        // A move changes no button, so its button is NoButton while buttons still names the held
        // one; a release passes NoButton there because the button is already up.
        QMouseEvent event(type, pos, m_list->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(m_list, &event);
    }

    // Layers up to count, scrolled to the middle.
    void fill(int count)
    {
        // The canvas's own layers count too: fill(3) on a one-layer canvas inserts two. Callers
        // set the scroll position afterwards.
        while (doc()->GetLayerCount() < count) {
            const int id = doc()->GetNewLayerId();
            doc()->InsertLayer(-1)->SetId(id);
        }
        m_list->updateList();
    }

    WidgetCanvas* m_canvas = nullptr;
    WidgetLayerList* m_list = nullptr;
};

TEST_F(WidgetLayerListTest, AWheelStepIsOneRowInTheDirectionOfItsSign)
{
    for (int i = 0; i < 19; ++i)
        doc()->InsertLayer(-1);
    m_list->updateList();
    // The canvas starts with one layer, so 19 more make 20 rows: 800 pixels less the 200 visible
    // leave 600.
    ASSERT_EQ(20 * 40 - 200, m_list->scrollBar->maximum());
    wheel(QPoint(), QPoint(0, -120));
    EXPECT_EQ(40, m_list->scrollBar->value());
    // An eighth of a notch still moves a whole row, 40 to 80: only the sign of the delta counts,
    // not its size.
    wheel(QPoint(), QPoint(0, -15));
    EXPECT_EQ(80, m_list->scrollBar->value());
    wheel(QPoint(), QPoint(0, 120));
    EXPECT_EQ(40, m_list->scrollBar->value());
    // Touchpads: pixel deltas alone, up scrolls up.
    wheel(QPoint(0, 3), QPoint());
    EXPECT_EQ(0, m_list->scrollBar->value());
    wheel(QPoint(0, -3), QPoint());
    EXPECT_EQ(40, m_list->scrollBar->value());
    // An event without any delta has no direction and must leave the position alone.
    wheel(QPoint(), QPoint());
    EXPECT_EQ(40, m_list->scrollBar->value());
}

TEST_F(WidgetLayerListTest, ADoubleClickOnTheEyeTogglesTwice)
{
    vask::CMangaLayer* layer = doc()->GetLayer(0);
    ASSERT_TRUE(layer->IsVisible());
    // A double click as the system sends it: press, release, double click, release.
    QTest::mouseMove(m_list, QPoint(8, 20));
    QTest::mousePress(m_list, Qt::LeftButton, Qt::NoModifier, QPoint(8, 20));
    QTest::mouseRelease(m_list, Qt::LeftButton, Qt::NoModifier, QPoint(8, 20));
    EXPECT_FALSE(layer->IsVisible());
    // Qt reports the second press of a double click as a double-click event, so the list has to
    // toggle on that as well, or quick clicks on the eye would lose a toggle.
    QTest::mouseDClick(m_list, Qt::LeftButton, Qt::NoModifier, QPoint(8, 20));
    QTest::mouseRelease(m_list, Qt::LeftButton, Qt::NoModifier, QPoint(8, 20));
    EXPECT_TRUE(layer->IsVisible());
}

TEST_F(WidgetLayerListTest, DroppedImagesBecomeLayersNamedAfterTheirFiles)
{
    QTemporaryDir dir;
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(dir.filePath("a.png")));
    ASSERT_TRUE(image.save(dir.filePath("b.png")));
    const int before = doc()->GetLayerCount();
    // missing.png is never written: it must add no layer, while the two real files go on top in
    // the order of the list, at indices before and before + 1.
    drop({dir.filePath("a.png"), dir.filePath("b.png"), dir.filePath("missing.png")});
    ASSERT_EQ(before + 2, doc()->GetLayerCount());
    EXPECT_EQ(u"a.png", doc()->GetLayer(before)->GetName());
    EXPECT_EQ(u"b.png", doc()->GetLayer(before + 1)->GetName());
}

TEST_F(WidgetLayerListTest, AProjectDroppedInsideAFolderIsRefused)
{
    vask::BuildStack(*doc(), {{50, -1, 6}});
    vask::CMangaLayer* inside = doc()->InsertLayer(1);
    inside->SetParentId(50);
    // The parent was set by id; the indices derived from it are refreshed before the list and the
    // drop use them.
    doc()->UpdateParentIndices();
    doc()->SetCurrentLayer(1);
    const int count = doc()->GetLayerCount();
    QString text;
    // Set up before the drop, because the message box blocks inside dropEvent until it is
    // answered.
    answerModal<QMessageBox>([&text](QMessageBox* box) {
        text = box->text();
        box->accept();
    });
    QTemporaryDir dir;
    // No such file exists in the folder, so the refusal has to come from the current layer's place
    // and not from reading the project.
    drop({dir.filePath("p.kzp")});
    EXPECT_EQ(textLayer(108), text);
    EXPECT_EQ(count, doc()->GetLayerCount());
}

// A dropped project: its layers land above the current layer as one undo
// step; a damaged copy changes neither the layers nor the history.
TEST_F(WidgetLayerListTest, ADroppedProjectAddsItsLayersAsOneUndoStep)
{
    int index = 0;
    doc()->GetLayer(0)->SetName(u"ink");
    doc()->GetLayer(0)->m_image32.FillRect(0, 0, 4, 4, vask::TPixel32{0xFF0000FFu});
    doc()->AddLayer32(&index, true, false)->SetName(u"tone");
    QTemporaryDir dir;
    const QString path = dir.filePath("p.kzp");
    vask::TProjectSaveInfo info;
    ASSERT_TRUE(vask::SaveProject(*doc(), path.toStdU16String(), info));
    // With the lower layer current, the two loaded layers land at 1 and 2 and push the original
    // "tone" up to 3.
    doc()->SetCurrentLayer(0);
    vask::CMangaUndo* undo = m_canvas->mangaCanvas()->GetEdit()->GetUndo();
    const int records = undo->m_index;
    drop({path});
    ASSERT_EQ(4, doc()->GetLayerCount());
    EXPECT_EQ(u"ink", doc()->GetLayer(1)->GetName());
    EXPECT_EQ(u"tone", doc()->GetLayer(2)->GetName());
    EXPECT_EQ(0xFF0000FFu, doc()->GetLayer(1)->m_image32.GetPixel(2, 2).m_v);
    EXPECT_EQ(2, doc()->GetCurrentIndex());
    // Two layers arrive but the history grows by one record, so a single undo takes both back.
    EXPECT_EQ(records + 1, undo->m_index);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Cutting the last 7 bytes leaves a file that starts like a good project, so the damage only
    // shows while it is being read.
    ASSERT_TRUE(file.resize(file.size() - 7));
    file.close();
    drop({path});
    EXPECT_EQ(4, doc()->GetLayerCount());
    EXPECT_EQ(records + 1, undo->m_index);
    // An unchanged index alone would also fit a record that was added and then undone; that would
    // leave something to redo.
    EXPECT_FALSE(undo->CanRedo());
}

TEST_F(WidgetLayerListTest, AHeldPressOutsideTheWidgetScrollsOneRowPerTick)
{
    fill(20);
    // The range is 0 to 600, so 400 leaves room to scroll both ways.
    m_list->scrollBar->setValue(400);
    const QPoint row(150, 100);
    mouse(QEvent::MouseButtonPress, row, Qt::LeftButton);
    for (const int sign : {-1, 1}) {
        // The pointer goes 30 pixels above or below the list while the button stays down.
        QCursor::setPos(m_list->mapToGlobal(sign < 0 ? QPoint(150, -30) : QPoint(150, 230)));
        for (int tick = 1; tick <= 2; ++tick) {
            // A busy machine may run more than one tick before this looks:
            // each moves one 40-pixel row the pointer's way.
            const int before = m_list->scrollBar->value();
            ASSERT_TRUE(QTest::qWaitFor([&] { return m_list->scrollBar->value() != before; }, 30000));
            // The sign makes both directions positive: upward from 400 to 360 gives -40 * -1 = 40.
            const int moved = (m_list->scrollBar->value() - before) * sign;
            EXPECT_GT(moved, 0);
            EXPECT_EQ(moved % 40, 0) << moved;
        }
    }
    mouse(QEvent::MouseButtonRelease, row, Qt::NoButton);
    const int stopped = m_list->scrollBar->value();
    // Leaves time for further ticks, which must no longer come after the release.
    QTest::qWait(200);
    EXPECT_EQ(stopped, m_list->scrollBar->value());
    QCursor::setPos(m_list->mapToGlobal(QPoint(150, 100)));
}

TEST_F(WidgetLayerListTest, APressTimesItsStepsAndAMoveIsReported)
{
    fill(3);
    m_list->scrollBar->setValue(0);
    showBenchLog();
    showDebugLog();
    debugLogWindow()->m_addLog->setChecked(true);
    DialogOnionPlay* onion = createOnionPlayWindow();
    onion->show();
    cacheFirstPlaybackFrame(onion);
    // Without a cached frame here, the check after the move that it is gone would prove nothing.
    ASSERT_TRUE(onion->frameView()->isCached(1));
    // Both logs may already hold text, so only what is added from here on is searched.
    const int benchStart = benchLogWindow()->logText().size();
    const int debugStart = debugLogWindow()->logText().size();

    // The bottom layer (row at y 80..119) onto the top row's upper third.
    mouse(QEvent::MouseButtonPress, QPoint(150, 100), Qt::LeftButton);
    const QString bench = benchLogWindow()->logText().mid(benchStart);
    int at = 0;
    for (const char* label : {"OnMouseDown: ", "repaint: ", "mangaUpdate Child: ", "mangaUpdate Navi/Layer: ",
                              "update layer panel: ", "UV: rsz tmp ", "DL: onion ", "LA: copy "}) {
        // Each label is sought from the previous one's position, which checks their order. A
        // missing label gives -1 and fails, and qMax keeps the position for the next.
        const int next = bench.indexOf(QLatin1String(label), at);
        EXPECT_GE(next, at) << label << "\n" << bench.toStdString();
        at = qMax(at, next);
    }
    // Taken before the drag, since the move changes the layer's index but not the object.
    vask::CMangaLayer* bottom = doc()->GetLayer(0);
    mouse(QEvent::MouseMove, QPoint(150, 5), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, QPoint(150, 5), Qt::NoButton);
    // Destination 3 is the gap above the top layer, index 2; taking the source out from below
    // shifts it down by one, so the layer ends at 2.
    EXPECT_EQ(bottom, doc()->GetLayer(2));
    EXPECT_EQ(2, doc()->GetCurrentIndex());
    EXPECT_FALSE(onion->frameView()->isCached(1));
    const QString debug = debugLogWindow()->logText().mid(debugStart);
    for (const char* line : {"m_debugInsertSrc: 0", "m_debugInsertDest: 3", "m_debugInsertDestType: DEST_TOP",
                             "m_debugInsertParent: -1"})
        EXPECT_TRUE(debug.contains(QLatin1String(line))) << line << "\n" << debug.toStdString();
    onion->hide();
    debugLogWindow()->hide();
    benchLogWindow()->hide();
}

} // namespace
