// The layer list widget: wheel steps, double clicks and dropped files, over
// the main window's own layer panel and a canvas window.
#include "tests/widgets/main_window_canvas.h"

#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "tests/support/answer_modal.h"
#include "tests/support/layer_stack.h"
#include "text/text_tables.h"
#include "widgets/ui_hub.h"
#include "widgets/widget_layer.h"

#include <QDir>
#include <QDropEvent>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

class WidgetLayerListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        closeMainCanvases();
        m_canvas = openMainCanvas();
        ASSERT_EQ(m_canvas, theMainWindow()->currentCanvas());
        m_list = UIHub::instance()->m_widgetLayer->list;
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
        QWheelEvent event(QPointF(50, 50), QPointF(50, 50), pixels, angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_list, &event);
    }

    void drop(const QStringList& paths)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        data.setUrls(urls);
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Qt delivers drops only to the target of a running drag.
        QMetaObject::invokeMethod(m_list, "dropEvent", Q_ARG(QDropEvent*, &event));
    }

    WidgetCanvas* m_canvas = nullptr;
    WidgetLayerList* m_list = nullptr;
};

TEST_F(WidgetLayerListTest, AWheelStepIsOneRowInTheDirectionOfItsSign)
{
    for (int i = 0; i < 19; ++i)
        doc()->InsertLayer(-1);
    m_list->updateList();
    ASSERT_EQ(20 * 40 - 200, m_list->scrollBar->maximum());
    wheel(QPoint(), QPoint(0, -120));
    EXPECT_EQ(40, m_list->scrollBar->value());
    wheel(QPoint(), QPoint(0, -15));
    EXPECT_EQ(80, m_list->scrollBar->value());
    wheel(QPoint(), QPoint(0, 120));
    EXPECT_EQ(40, m_list->scrollBar->value());
    // Touchpads: pixel deltas alone, up scrolls up.
    wheel(QPoint(0, 3), QPoint());
    EXPECT_EQ(0, m_list->scrollBar->value());
    wheel(QPoint(0, -3), QPoint());
    EXPECT_EQ(40, m_list->scrollBar->value());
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
    doc()->UpdateParentIndices();
    doc()->SetCurrentLayer(1);
    const int count = doc()->GetLayerCount();
    QString text;
    answerModal<QMessageBox>([&text](QMessageBox* box) {
        text = box->text();
        box->accept();
    });
    QTemporaryDir dir;
    drop({dir.filePath("p.kzp")});
    EXPECT_EQ(textLayer(108), text);
    EXPECT_EQ(count, doc()->GetLayerCount());
}

} // namespace
