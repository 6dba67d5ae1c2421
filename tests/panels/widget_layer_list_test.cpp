// The layer list widget: wheel steps, double clicks and dropped files, over
// the main window's own layer panel and a canvas window.
#include "tests/canvas_window/main_window_canvas.h"

#include "_manga/core/chunk.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/pixel/global_options.h"
#include "_manga/project/project_container.h"
#include "_manga/project/project_file.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/project/project_save_info.h"
#include "_manga/undo/manga_undo.h"
#include "host/tool_windows.h"
#include "canvas_dialogs/dialog_bench.h"
#include "canvas_dialogs/dialog_debug.h"
#include "canvas_window/dialog_onion_play.h"
#include "tests/support/answer_modal.h"
#include "tests/support/colour_contrast.h"
#include "tests/support/doc_fingerprint.h"
#include "tests/support/layer_stack.h"
#include "tests/support/playback_cache.h"
#include "text/text_tables.h"
#include "controls/ui_hub.h"
#include "panels/widget_layer.h"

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

// Strokes of differing colours over the layer's first tile, so that its
// stored entry is compressed data that a flipped byte spoils.
void paintStrokes(vask::CMangaLayer* layer)
{
    for (int y = 0; y < 100; ++y) {
        for (int x = (y * 7) % 5; x < 120; x += 3)
            layer->m_image32.SetPixel(x, y, vask::TPixel32{0xFF000000u | static_cast<uint32_t>(x * 131 + y * 17 + 1)});
    }
}

// Flips one byte a third into the named entry of a project file.
void damageEntry(const QString& path, const std::string& name)
{
    std::string xml;
    int64_t binStart = 0;
    int64_t binEnd = 0;
    ASSERT_TRUE(vask::ReadProjectXmlPart(path.toStdU16String(), xml, binStart, binEnd));
    vask::CChunkReader reader;
    ASSERT_TRUE(reader.Open(path.toStdU16String()));
    reader.SetBaseOffset(binStart);
    std::vector<vask::TChunkEntry> entries;
    ASSERT_TRUE(reader.ListChunks(entries, 100));
    for (const vask::TChunkEntry& entry : entries) {
        if (entry.m_header.GetName() != name)
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const qint64 at = entry.m_payloadOffset + entry.m_header.m_storedSize / 3;
        ASSERT_TRUE(file.seek(at));
        char byte = 0;
        ASSERT_TRUE(file.getChar(&byte));
        ASSERT_TRUE(file.seek(at));
        ASSERT_TRUE(file.putChar(static_cast<char>(byte ^ 0x04)));
        return;
    }
    FAIL() << name;
}

class WidgetLayerListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        closeMainCanvases();
        m_canvas = openMainCanvas();
        ASSERT_EQ(m_canvas, theWindowHost()->currentCanvas());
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

    // True when the widget accepted the drop (what the dragging program is told).
    bool drop(const QStringList& paths)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        data.setUrls(urls);
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Qt delivers drops only to the target of a running drag.
        event.ignore();
        QMetaObject::invokeMethod(m_list, "dropEvent", Q_ARG(QDropEvent*, &event));
        return event.isAccepted() && event.dropAction() == Qt::CopyAction;
    }

    void mouse(QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, pos, m_list->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(m_list, &event);
    }

    // The document saved as a project in the test's folder, left unmodified
    // as a save leaves it.
    QString saveDocument(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        vask::TProjectSaveInfo info;
        EXPECT_TRUE(vask::SaveProject(*doc(), path.toStdU16String(), info));
        doc()->ClearModified();
        return path;
    }

    vask::CMangaUndo* undo() const { return m_canvas->mangaCanvas()->GetEdit()->GetUndo(); }

    // Layers up to count, scrolled to the middle.
    void fill(int count)
    {
        while (doc()->GetLayerCount() < count) {
            const int id = doc()->GetNewLayerId();
            doc()->InsertLayer(-1)->SetId(id);
        }
        m_list->updateList();
    }

    WidgetCanvas* m_canvas = nullptr;
    WidgetLayerList* m_list = nullptr;
    QTemporaryDir m_dir;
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

// As the panel shows it in either style: the current layer's eye stands out
// (3:1) from its cell and its settings gear from the selection.
TEST_F(WidgetLayerListTest, TheCurrentRowsEyeAndGearStandOutInBothStyles)
{
    WidgetLayerList list;
    list.resize(320, 200);
    list.updateList();
    const int listWidth = list.width() - list.scrollBar->width();
    for (const bool dark : {false, true}) {
        vask::SetDarkTheme(dark);
        vask::CImage32 shown;
        ASSERT_TRUE(vask::QImageToImage(list.grab().toImage(), shown));
        const uint32_t eyeCell = shown.GetPixel(10, 3).m_v;
        EXPECT_GE(vask::InkContrast(shown, vask::TRect(4, 14, 12, 12), eyeCell), 3.0) << "dark " << dark;
        const uint32_t selection = shown.GetPixel(listWidth - 40, 4).m_v;
        EXPECT_GE(vask::InkContrast(shown, vask::TRect(listWidth - 22, 11, 18, 18), selection), 3.0) << "dark " << dark;
    }
    vask::SetDarkTheme(false);
}

TEST_F(WidgetLayerListTest, DroppedImagesBecomeLayersNamedAfterTheirFiles)
{
    QTemporaryDir dir;
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(dir.filePath("a.png")));
    ASSERT_TRUE(image.save(dir.filePath("b.png")));
    const int before = doc()->GetLayerCount();
    // The file manager is told the drop was taken, as a drop on the canvas tells it.
    EXPECT_TRUE(drop({dir.filePath("a.png"), dir.filePath("b.png"), dir.filePath("missing.png")}));
    ASSERT_EQ(before + 2, doc()->GetLayerCount());
    EXPECT_EQ(u"a.png", doc()->GetLayer(before)->GetName());
    EXPECT_EQ(u"b.png", doc()->GetLayer(before + 1)->GetName());
}

// Files past the layer limit are not dropped silently: the user is told how
// many of the files did not come in.
TEST_F(WidgetLayerListTest, DroppedImagesPastTheLayerLimitAreCounted)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QStringList paths;
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        paths.append(m_dir.filePath(name));
        ASSERT_TRUE(image.save(paths.back()));
    }
    fill(1022);
    doc()->SetCurrentLayer(1021);
    MessageBoxesAnswered boxes;
    drop(paths);
    ASSERT_TRUE(QTest::qWaitFor([&boxes] { return !boxes.m_texts.isEmpty(); }, 30000));
    EXPECT_EQ(1024, doc()->GetLayerCount());
    EXPECT_EQ(u"b.png", doc()->GetLayer(1023)->GetName());
    ASSERT_EQ(1, boxes.m_texts.size());
    EXPECT_TRUE(boxes.m_texts[0].contains(QStringLiteral("1 of the 3 files"))) << boxes.m_texts[0].toStdString();
}

// An image opened into a current vector layer becomes one of its objects;
// the layer keeps its name, and Undo gives the document back exactly.
TEST_F(WidgetLayerListTest, AnImageIntoAVectorLayerLeavesItsNameAndUndoesExactly)
{
    int index = 0;
    vask::CMangaLayer* frames = doc()->AddVectorLayer(&index, false);
    frames->SetName(u"frames");
    const std::string before = vask::Fingerprint(*doc());
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(m_dir.filePath("a.png")));
    m_list->importFiles({m_dir.filePath("a.png")}, true);
    ASSERT_EQ(1, frames->GetVectorList().GetObjects().GetCount());
    EXPECT_EQ(u"frames", frames->GetName());
    m_canvas->undo();
    EXPECT_EQ("", vask::LineDiff(before, vask::Fingerprint(*doc())));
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

// A dropped project: its layers land above the current layer as one undo
// step; a damaged copy is named as File > Open names it and changes neither
// the layers nor the history.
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
    doc()->SetCurrentLayer(0);
    vask::CMangaUndo* undo = m_canvas->mangaCanvas()->GetEdit()->GetUndo();
    const int records = undo->m_index;
    drop({path});
    ASSERT_EQ(4, doc()->GetLayerCount());
    EXPECT_EQ(u"ink", doc()->GetLayer(1)->GetName());
    EXPECT_EQ(u"tone", doc()->GetLayer(2)->GetName());
    EXPECT_EQ(0xFF0000FFu, doc()->GetLayer(1)->m_image32.GetPixel(2, 2).m_v);
    EXPECT_EQ(2, doc()->GetCurrentIndex());
    EXPECT_EQ(records + 1, undo->m_index);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() - 7));
    file.close();
    MessageBoxesAnswered boxes;
    drop({path});
    ASSERT_TRUE(QTest::qWaitFor([&boxes] { return !boxes.m_texts.isEmpty(); }, 30000));
    EXPECT_EQ(QStringList{textTool(91) + QStringLiteral("\n\n") + path}, boxes.m_texts);
    EXPECT_EQ(4, doc()->GetLayerCount());
    EXPECT_EQ(records + 1, undo->m_index);
    EXPECT_FALSE(undo->CanRedo());
}

// The imported layers are unsaved work: closing asks. Undo gives the saved
// document back and Redo the imported layers, both exactly.
TEST_F(WidgetLayerListTest, ADroppedProjectIsUnsavedWorkThatUndoesExactly)
{
    doc()->GetLayer(0)->SetName(u"ink");
    paintStrokes(doc()->GetLayer(0));
    const QString path = saveDocument("p.kzp");
    const std::string saved = vask::Fingerprint(*doc());
    drop({path});
    ASSERT_EQ(2, doc()->GetLayerCount());
    EXPECT_TRUE(doc()->IsModified());
    const std::string imported = vask::Fingerprint(*doc());
    {
        DialogAnswer<QMessageBox> asked([](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); });
        ASSERT_FALSE(m_canvas->parentWidget()->close());
        EXPECT_TRUE(asked.m_shown);
    }
    m_canvas->undo();
    EXPECT_EQ("", vask::LineDiff(saved, vask::Fingerprint(*doc())));
    m_canvas->redo();
    EXPECT_EQ("", vask::LineDiff(imported, vask::Fingerprint(*doc())));
    EXPECT_TRUE(doc()->IsModified());
}

// A layer whose pixels do not decode whole takes the whole import back and
// is named, in the words of opening a damaged project; the document, its
// history and its modified mark stay as they were.
TEST_F(WidgetLayerListTest, ADroppedProjectWithADamagedLayerIsTakenBack)
{
    doc()->GetLayer(0)->SetName(u"painted");
    paintStrokes(doc()->GetLayer(0));
    const QString path = saveDocument("p.kzp");
    damageEntry(path, "layer0img");
    const std::string before = vask::Fingerprint(*doc());
    const int records = undo()->m_index;
    MessageBoxesAnswered boxes;
    drop({path});
    ASSERT_TRUE(QTest::qWaitFor([&boxes] { return !boxes.m_texts.isEmpty(); }, 30000));
    EXPECT_EQ(QStringList{textFile(11) + QStringLiteral("\n\npainted, ")}, boxes.m_texts);
    EXPECT_EQ("", vask::LineDiff(before, vask::Fingerprint(*doc())));
    EXPECT_EQ(records, undo()->m_index);
    EXPECT_FALSE(undo()->CanRedo());
    EXPECT_FALSE(doc()->IsModified());
}

// More layers than the document has room for: refused with the counts,
// nothing added and nothing recorded; a project that just fits comes in.
TEST_F(WidgetLayerListTest, ADroppedProjectBeyondTheLayerLimitIsRefused)
{
    for (int i = 1; i < 8; ++i) {
        int index = 0;
        doc()->AddLayer32(&index, false, false);
    }
    const QString eight = saveDocument("eight.kzp");
    while (doc()->GetLayerCount() > 4)
        doc()->RemoveLayer(doc()->GetLayerCount() - 1);
    const QString four = saveDocument("four.kzp");
    fill(1020);
    doc()->SetCurrentLayer(1019);
    doc()->ClearModified();
    const int records = undo()->m_index;
    {
        MessageBoxesAnswered boxes;
        drop({eight});
        ASSERT_TRUE(QTest::qWaitFor([&boxes] { return !boxes.m_texts.isEmpty(); }, 30000));
        ASSERT_EQ(1, boxes.m_texts.size());
        EXPECT_TRUE(boxes.m_texts[0].contains(QStringLiteral("8 layers"))) << boxes.m_texts[0].toStdString();
        EXPECT_TRUE(boxes.m_texts[0].contains(QStringLiteral("4 more"))) << boxes.m_texts[0].toStdString();
    }
    EXPECT_EQ(1020, doc()->GetLayerCount());
    EXPECT_EQ(records, undo()->m_index);
    EXPECT_FALSE(doc()->IsModified());
    drop({four});
    EXPECT_EQ(1024, doc()->GetLayerCount());
}

// Counts the timer events an object gets while this lives.
class TimerTicks : public QObject
{
public:
    explicit TimerTicks(QObject* watched) : m_watched(watched) { watched->installEventFilter(this); }
    ~TimerTicks() override { m_watched->removeEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        m_count += event->type() == QEvent::Timer ? 1 : 0;
        return false;
    }

    int m_count = 0;

private:
    QObject* m_watched;
};

TEST_F(WidgetLayerListTest, AHeldPressOutsideTheWidgetScrollsOneRowPerTick)
{
    fill(20);
    m_list->scrollBar->setValue(400);
    const QPoint row(150, 100);
    mouse(QEvent::MouseButtonPress, row, Qt::LeftButton);
    for (const int sign : {-1, 1}) {
        QCursor::setPos(m_list->mapToGlobal(sign < 0 ? QPoint(150, -30) : QPoint(150, 230)));
        for (int tick = 1; tick <= 2; ++tick) {
            // A busy machine may run more than one tick before this looks:
            // each moves one 40-pixel row the pointer's way.
            const int before = m_list->scrollBar->value();
            ASSERT_TRUE(QTest::qWaitFor([&] { return m_list->scrollBar->value() != before; }, 30000));
            const int moved = (m_list->scrollBar->value() - before) * sign;
            EXPECT_GT(moved, 0);
            EXPECT_EQ(moved % 40, 0) << moved;
        }
    }
    mouse(QEvent::MouseButtonRelease, row, Qt::NoButton);
    const int stopped = m_list->scrollBar->value();
    // Two ticks of the list's timer after the release move nothing.
    TimerTicks ticks(m_list);
    ASSERT_TRUE(QTest::qWaitFor([&ticks] { return ticks.m_count >= 2; }, 30000));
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
    ASSERT_TRUE(onion->frameView()->isCached(1));
    const int benchStart = benchLogWindow()->logText().size();
    const int debugStart = debugLogWindow()->logText().size();

    // The bottom layer (row at y 80..119) onto the top row's upper third.
    mouse(QEvent::MouseButtonPress, QPoint(150, 100), Qt::LeftButton);
    const QString bench = benchLogWindow()->logText().mid(benchStart);
    int at = 0;
    for (const char* label : {"OnMouseDown: ", "repaint: ", "mangaUpdate Child: ", "mangaUpdate Navi/Layer: ",
                              "update layer panel: ", "UV: rsz tmp ", "DL: onion ", "LA: copy "}) {
        const int next = bench.indexOf(QLatin1String(label), at);
        EXPECT_GE(next, at) << label << "\n" << bench.toStdString();
        at = qMax(at, next);
    }
    vask::CMangaLayer* bottom = doc()->GetLayer(0);
    mouse(QEvent::MouseMove, QPoint(150, 5), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, QPoint(150, 5), Qt::NoButton);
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
