// test-program: own (makes its own Qt application object, one per process)
// The auto-save of the current canvas window under injected clocks, its
// backup and history folders, and the recovery of the slots at start.
#include "_manga/brush/brush_info.h"
#include "_manga/engine/canvas_thread.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/core/text_encoding.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/project/auto_save.h"
#include "_manga/project/project_file.h"
#include "_manga/project/project_xml.h"
#include "_manga/undo/manga_undo.h"
#include "host/app_context.h"
#include "_manga/raster/overlay_segments.h"
#include "app/main_window.h"
#include "canvas_dialogs/dialog_env.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"
#include "text/text_tables.h"

#include "tests/support/answer_modal.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/window_test_main.h"
#include "tests/support/wait_until.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

#include <vector>

namespace {

// Layer 0 of a test canvas carries a block in this colour, and the recovery test reads pixel (5,
// 5) back against it to prove that a reopened pack holds the drawn pixels.
const uint32_t kRed = 0xFFCC2211u;

// The canvas's state clock, moved by the tests.
uint32_t g_now = 1000;
// Time stands still here until a test adds to g_now. The value is not reset between tests, so a
// test may only move it forward and must not count on a starting value.
uint32_t stateClock()
{
    return g_now;
}

// Every reading of the step clock is 40 ms after the one before: each step takes 40 ms.
uint32_t g_stepTime = 0;
// Reading the clock is what moves it, so the number of readings, not real time, decides how far a
// tick gets. The same clock times how long a status message is held.
uint32_t fortyMsSteps()
{
    return g_stepTime += 40;
}

// The folder must exist already, because QFile does not create it; an existing file is cut to
// nothing first. The ASSERT returns from this helper only, so the calling test runs on after a
// failed open.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void touchFile(const QString& path)
{
    writeFile(path, "x");
}

// A file that cannot be opened reads as empty, just like an empty one. Comparing two files
// therefore means something only when one is known to hold bytes, which is why the tests first
// assert that goodPack is not empty.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sorted by name, so a folder's whole content can be compared with a literal list. Subfolders are
// left out, and a missing folder gives an empty list.
QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// How each question of a recovery is answered.
enum class Answer { Yes, No, Escape, Close };

// Answers the recovery's questions in order and keeps their texts.
class QuestionsAnswered
{
public:
    // Must be built before the call that asks: that call blocks in the modal box's own event loop,
    // and the timer fires inside that loop to press the buttons. One timeout handles at most one
    // box.
    explicit QuestionsAnswered(std::vector<Answer> answers) : m_answers(std::move(answers))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible())
                return;
            // A box that is no question, or a question beyond the prepared answers, counts as a
            // warning and is dismissed. With two answers a third question lands in m_warnings, so
            // the test fails on its checks instead of hanging in the box.
            if (box->icon() != QMessageBox::Question || m_texts.size() >= static_cast<int>(m_answers.size())) {
                m_warnings.append(box->text());
                // A box without an OK button is rejected, since some way out has to be taken for
                // the blocked call to return.
                box->button(QMessageBox::Ok) != nullptr ? box->button(QMessageBox::Ok)->click() : box->reject();
                return;
            }
            // One text is kept per answer given, so the number of texts is the index of the next
            // answer. It has to be read before the append below, which moves it on by one.
            const Answer answer = m_answers[static_cast<size_t>(m_texts.size())];
            m_texts.append(box->text());
            if (answer == Answer::Yes || answer == Answer::No) {
                box->button(answer == Answer::Yes ? QMessageBox::Yes : QMessageBox::No)->click();
            } else if (answer == Answer::Escape) {
                // The key goes straight to the box, so the test does not depend on which window
                // has the keyboard focus.
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(box, &escape);
            } else {
                box->close();
            }
        });
        m_timer.start(10);
    }

    QStringList m_texts;
    QStringList m_warnings;

private:
    std::vector<Answer> m_answers;
    QTimer m_timer;
};

// Drives the auto-save by hand, one tick() at a time. For the three-layer canvas of addCanvas() a
// due pass takes three ticks: the first begins it, the second writes the layers, the third packs
// them and copies the pack. The many loops of three ticks below rest on that count, so a change to
// the layer number or to the 40 ms step changes them too.
class AutoSaveTest : public ::testing::Test
{
protected:
    AutoSaveTest()
    {
        // The tests share these folders on disk, so slots and copies left by an earlier test go
        // first. setFolder() comes after the removal, and some tests then write into backupFolder
        // without creating it themselves.
        for (const QString& folder : {save().folder, save().backupFolder, save().historyFolder, save().failedFolder})
            QDir(folder).removeRecursively();
        save().setFolder(AppContext::instance()->m_dataFolder);
        save().enabled = true;
        save().keepHistory = false;
        save().setClock(fortyMsSteps);
    }

    ~AutoSaveTest() override
    {
        // Both marks are cleared before closeAll(), so that no window is closed as one that still
        // holds unsaved or recovered work.
        for (WidgetCanvas* canvas : AppContext::instance()->canvasWindows()) {
            canvas->m_reopenedFromAutoSave = false;
            canvas->mangaCanvas()->GetDoc()->ClearModified();
        }
        closeAll();
        save().setClock(nullptr);
    }

    AutoSave& save() { return m_window.autoSave; }

    // Every canvas window closed and destroyed.
    void closeAll()
    {
        m_window.widgetCentral()->mdiArea()->closeAllSubWindows();
        QApplication::processEvents();
        // processEvents() leaves pending deleteLater() requests alone when called from plain test
        // code, outside a running event loop. They are delivered by hand here, so the canvases are
        // really gone on return and pointers to them must not be used any more.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A current "Untitled" canvas window of three 32-bit layers, with a red
    // block on layer 0, modified and with one new undo record.
    WidgetCanvas* addCanvas()
    {
        auto* canvas = new WidgetCanvas(&m_window);
        vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
        canvas->mangaCanvas()->ResetDocument(32, 24, 4, 350);
        int32_t index = 0;
        // Adds up to a total of three, however many layers ResetDocument() left, because the tests
        // compare GetNextLayer() with exactly 3.
        while (doc->GetLayerCount() < 3)
            doc->AddLayer32(&index, false, false);
        doc->GetLayer(0)->m_image32.FillRect(4, 4, 8, 6, vask::TPixel32{kRed});
        AppContext::instance()->addCanvasWindow(canvas, u"Untitled");
        // addCanvasWindow() has put the canvas into an MDI subwindow, its parent by now. It is
        // activated because the auto-save works on the current window.
        m_window.widgetCentral()->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(canvas->parentWidget()));
        canvas->autoSaveState.SetClock(stateClock);
        edit(canvas);
        return canvas;
    }

    // Stands in for a stroke: the undo serial moves on and the document is marked as modified, but
    // no record is added and no pixel changes. Tests that need a pack with different bytes
    // therefore call FillRect() as well.
    static void edit(WidgetCanvas* canvas)
    {
        canvas->mangaCanvas()->GetHolder()->GetUndo()->m_serial += 1;
        canvas->mangaCanvas()->GetDoc()->SetModified();
    }

    // The change is noticed, then the 60 s wait passes.
    void waitForChange()
    {
        // The order matters: the change has to be seen by a tick before the clock jumps. On return
        // the pass is due but not begun, so the caller's next tick() is the one that begins it.
        save().tick();
        g_now += 60000;
    }

    QString slotFolder(WidgetCanvas* canvas) { return save().folder + canvas->documentId() + QLatin1Char('/'); }

    // After an edit the next pass is done without a message, and its pack is
    // copied to the backup.
    void expectNextPassDone(WidgetCanvas* canvas, const QString& pack, const QString& backup)
    {
        // Begin, layers and pack take the three ticks below. The pass has to be a fresh one, so a
        // caller must not have another pass half done, and whatever blocked the files must be gone
        // by now.
        edit(canvas);
        waitForChange();
        MessageBoxesAnswered boxes;
        for (int i = 0; i < 3; ++i)
            save().tick();
        EXPECT_EQ(QStringLiteral("Auto Save Done"), AppContext::instance()->m_statusText);
        EXPECT_TRUE(boxes.m_texts.isEmpty());
        EXPECT_EQ(bytesOf(pack), bytesOf(backup));
    }

    MainWindow m_window;
};

TEST_F(AutoSaveTest, APassBeginsWritesTheLayersUnderTheBudgetThenPacksAndCopies)
{
    WidgetCanvas* canvas = addCanvas();
    waitForChange();
    save().tick();
    // GetNextLayer() tells where a pass stands: 0 is begun with no layer written, 3 is each of the
    // three layers written with the pack still to come, and -1 is no pass under way.
    EXPECT_EQ(0, canvas->autoSaveState.GetNextLayer()) << "the first due tick only begins";
    EXPECT_TRUE(QFile::exists(slotFolder(canvas) + QStringLiteral("auto_save.kzqbin")));
    save().tick();
    // Layers 0, 1 and 2 at 40 ms each use up 120 ms, so the pack is left to another tick and must
    // not exist yet.
    EXPECT_EQ(3, canvas->autoSaveState.GetNextLayer()) << "three 40 ms layers: stops after 120 ms";
    EXPECT_FALSE(QFile::exists(slotFolder(canvas) + QStringLiteral("auto_save.kzp")));
    EXPECT_TRUE(AppContext::instance()->m_statusText.startsWith(QStringLiteral("Auto Saving... ")));
    save().tick();
    EXPECT_EQ(-1, canvas->autoSaveState.GetNextLayer());
    EXPECT_EQ(QStringLiteral("Auto Save Done"), AppContext::instance()->m_statusText);
    // The .kzq and .kzqbin files stay beside the pack after a good pass. The list follows the
    // sorting of namesIn(), where the dot comes before the underscore.
    EXPECT_EQ((QStringList{QStringLiteral("auto_save.kzp"), QStringLiteral("auto_save.kzq"),
                           QStringLiteral("auto_save.kzqbin"), QStringLiteral("auto_save_path.xml")}),
              namesIn(slotFolder(canvas)));
    EXPECT_EQ(u"Untitled", vask::ReadAutoSavePath(vask::FromQString(slotFolder(canvas) + "auto_save_path.xml")));
    EXPECT_EQ(QStringList{canvas->documentId() + QStringLiteral(".kzp")}, namesIn(save().backupFolder));
    EXPECT_TRUE(namesIn(save().historyFolder).isEmpty());
    // Saved: nothing more happens until the next change.
    g_now += 100000;
    // 100 s is well past the 60 s wait, so only the absence of a new change can keep the pass from
    // beginning.
    save().tick();
    EXPECT_EQ(-1, canvas->autoSaveState.GetNextLayer());
}

TEST_F(AutoSaveTest, TheStatusLineComesBackWhenTheMessageHasBeenHeld)
{
    addCanvas();
    waitForChange();
    for (int i = 0; i < 3; ++i)
        save().tick();
    ASSERT_EQ(QStringLiteral("Auto Save Done"), AppContext::instance()->m_statusText);
    save().tick();
    EXPECT_EQ(QStringLiteral("Auto Save Done"), AppContext::instance()->m_statusText) << "held for a moment";
    // The hold is measured with the step clock, so g_stepTime has to jump; moving g_now would not
    // end it. The tick before this one read the clock too, but its 40 ms steps were too few.
    g_stepTime += AutoSave::kStatusHoldMs;
    save().tick();
    EXPECT_TRUE(AppContext::instance()->m_statusText.startsWith(QStringLiteral("32 * 24 pixel")))
        << AppContext::instance()->m_statusText.toStdString();
}

TEST_F(AutoSaveTest, StrokesEveryFourSecondsKeepThePassWaitingAndAnEditMidPassRestartsIt)
{
    WidgetCanvas* canvas = addCanvas();
    waitForChange();
    // The 60 s wait is over already, so only the strokes hold the pass back. Four seconds after a
    // Touch() is too early each time; after the loop another 5 s pass, making 9 s since the last
    // Touch(), and the pass begins.
    for (int i = 0; i < 5; ++i) {
        canvas->autoSaveState.Touch();
        g_now += 4000;
        save().tick();
        EXPECT_FALSE(QDir(slotFolder(canvas)).exists()) << i;
    }
    g_now += 5000;
    save().tick();
    save().tick();
    EXPECT_EQ(3, canvas->autoSaveState.GetNextLayer());
    edit(canvas);
    // The clock has not moved since the edit. The tick that would have made the pack starts over
    // instead, at once and without another 60 s wait, so a pack never mixes layers from before and
    // after this change.
    save().tick();
    EXPECT_EQ(0, canvas->autoSaveState.GetNextLayer()) << "a change restarts the pass at layer 0";
}

TEST_F(AutoSaveTest, TickWaitsWhileAutoSaveIsOffOrTheDocumentIsBusy)
{
    WidgetCanvas* canvas = addCanvas();
    waitForChange();
    save().enabled = false;
    save().tick();
    save().enabled = true;
    canvas->mangaCanvas()->GetDoc()->SetBusy(true);
    save().tick();
    canvas->mangaCanvas()->GetDoc()->SetBusy(false);
    // Beginning a pass creates the slot folder, so its absence shows that neither of the two ticks
    // began one. The next tick begins it with the clock unmoved: a pass that was held back stays
    // due.
    EXPECT_FALSE(QDir(slotFolder(canvas)).exists());
    save().tick();
    EXPECT_TRUE(QDir(slotFolder(canvas)).exists());
}

TEST_F(AutoSaveTest, BackupAndHistoryFoldersArePrunedToTheirLimits)
{
    struct Case {
        int backups, history;
        bool keepHistory;
        int backupsAfter, historyAfter;
    } const cases[] = {
        {30, 240, true, 30, 240},  // 31 and 241 after the copies: the smallest of each goes
        {29, 239, true, 30, 240},  // at the limits nothing goes
        {30, 241, false, 30, 240}, // no history copy, but the folder is still pruned
    };
    // Larger than the numbers given to the filler files, so pruning does not pick the fresh
    // backup. It is also above 2147483647, so it would not fit a signed 32-bit integer.
    const QString slot = QStringLiteral("4000000000");
    for (const Case& c : cases) {
        for (const QString& folder : {save().backupFolder, save().historyFolder}) {
            // Each case starts from empty folders; files left by the case before would be counted
            // as well.
            QDir(folder).removeRecursively();
            QDir().mkpath(folder);
        }
        for (int i = 0; i < c.backups; ++i)
            touchFile(save().backupFolder + QString::number(100 + i) + QStringLiteral(".kzp"));
        for (int i = 0; i < c.history; ++i)
            touchFile(save().historyFolder + QString::number(1000 + i) + QStringLiteral(".kzp"));
        QDir().mkpath(save().folder + slot);
        touchFile(save().folder + slot + QStringLiteral("/auto_save.kzp"));
        save().keepHistory = c.keepHistory;
        save().copyToBackup(slot);
        const QStringList backups = namesIn(save().backupFolder);
        const QStringList history = namesIn(save().historyFolder);
        EXPECT_EQ(c.backupsAfter, backups.size()) << c.backups;
        EXPECT_EQ(c.historyAfter, history.size()) << c.history;
        EXPECT_TRUE(backups.contains(slot + QStringLiteral(".kzp")));
        // The copy itself adds one file before pruning. With 30 backups that makes 31, over the
        // limit of 30, and 100.kzp goes; with 29 it makes 30 and 100.kzp stays.
        EXPECT_EQ(c.backups + 1 > AutoSave::kMaxBackups, !backups.contains(QStringLiteral("100.kzp")));
        // The history gains a file only when keepHistory is set. The last case stays at 241 with
        // no copy made, which is still over 240, so 1000.kzp goes.
        const int historyCount = c.history + (c.keepHistory ? 1 : 0);
        EXPECT_EQ(historyCount > AutoSave::kMaxHistory, !history.contains(QStringLiteral("1000.kzp")));
    }
}

// A pass whose pack, path record or backup copy cannot be written says so in
// the status line and, once until a pass succeeds again, in a warning naming
// the file; the last good pack and backup stay as they were.
TEST_F(AutoSaveTest, AFailedPackRecordOrBackupCopyIsToldAndTheLastGoodFilesSurvive)
{
    enum class Block { Pack, Record, Backup };
    for (const Block block : {Block::Pack, Block::Record, Block::Backup}) {
        WidgetCanvas* canvas = addCanvas();
        waitForChange();
        for (int i = 0; i < 3; ++i)
            save().tick();
        const QString slot = slotFolder(canvas);
        const QString pack = slot + QStringLiteral("auto_save.kzp");
        const QString record = slot + QStringLiteral("auto_save_path.xml");
        const QString backup = save().backupFolder + canvas->documentId() + QStringLiteral(".kzp");
        const QByteArray goodPack = bytesOf(pack);
        ASSERT_FALSE(goodPack.isEmpty());
        ASSERT_EQ(goodPack, bytesOf(backup));
        // A folder where the file goes: the pack, record or copy cannot replace it.
        const QString blocked = block == Block::Pack ? pack : block == Block::Record ? record : backup;
        ASSERT_TRUE(QFile::remove(blocked));
        // The inner folder makes the blocking folder non-empty, so it cannot be replaced by a
        // rename or removed as an empty folder would be.
        ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/x")));
        const QString warning = textFile(35) + QStringLiteral("\n\n") + blocked;
        // A failed pack saved nothing: its second pass comes with no new change.
        for (int pass = 0; pass < 2; ++pass) {
            // With the record or the backup blocked the pack itself was made and the change counts
            // as saved, so the second pass needs an edit of its own. With the pack blocked the old
            // change is still open and must start the pass alone.
            if (pass == 0 || block != Block::Pack)
                edit(canvas);
            // The block is 4 wide in the first pass and 5 in the second, so the new pack differs
            // in its bytes from the one before and can be told from goodPack.
            canvas->mangaCanvas()->GetDoc()->GetLayer(1)->m_image32.FillRect(0, 0, 4 + pass, 4, vask::TPixel32{kRed});
            waitForChange();
            // Stops as soon as the layers are written, so that the single tick under the message
            // watcher below is the one that packs, writes the path record and copies.
            for (int i = 0; i < 4 && canvas->autoSaveState.GetNextLayer() != 3; ++i)
                save().tick();
            ASSERT_EQ(3, canvas->autoSaveState.GetNextLayer()) << "every layer written, the pack next";
            MessageBoxesAnswered boxes;
            save().tick();
            EXPECT_EQ(-1, canvas->autoSaveState.GetNextLayer()) << pass;
            EXPECT_EQ(textFile(34), AppContext::instance()->m_statusText) << pass;
            // The status line tells of the failure in both passes, the warning box in the first
            // only.
            EXPECT_EQ(pass == 0 ? QStringList{warning} : QStringList(), boxes.m_texts) << pass;
            if (block == Block::Pack) {
                EXPECT_EQ(goodPack, bytesOf(backup)) << pass << ": the backup of the last good pack stays";
            } else {
                EXPECT_NE(goodPack, bytesOf(pack)) << pass << ": the pack itself was made";
            }
            if (block == Block::Record) {
                EXPECT_EQ(bytesOf(pack), bytesOf(backup)) << pass << ": the copy is made all the same";
            }
        }
        // Unblocked: the next pass is done.
        ASSERT_TRUE(QDir(blocked).removeRecursively());
        // The good pass also makes the warning ready to show again. The next blocked file relies
        // on that, since it expects a warning in its first pass from the same main window.
        expectNextPassDone(canvas, pack, backup);
        canvas->mangaCanvas()->GetDoc()->ClearModified();
        closeAll();
    }
}

// A pass whose part files the disk cannot take says that it could not be
// written, not that memory ran short, once until a pass succeeds again; the
// last pack and its backup stay whole and auto-save goes on.
TEST_F(AutoSaveTest, APassTheDiskCannotHoldIsToldAsUnwrittenAndKeepsTheLastPack)
{
    WidgetCanvas* canvas = addCanvas();
    waitForChange();
    for (int i = 0; i < 3; ++i)
        save().tick();
    const QString pack = slotFolder(canvas) + QStringLiteral("auto_save.kzp");
    const QString backup = save().backupFolder + canvas->documentId() + QStringLiteral(".kzp");
    const QByteArray goodPack = bytesOf(pack);
    ASSERT_FALSE(goodPack.isEmpty());
    for (int pass = 0; pass < 2; ++pass) {
        edit(canvas);
        canvas->mangaCanvas()->GetDoc()->GetLayer(1)->m_image32.FillRect(0, 0, 4 + pass, 4, vask::TPixel32{kRed});
        waitForChange();
        MessageBoxesAnswered boxes;
        {
            // No file can grow past 64 bytes inside this block. The limit ends with the block,
            // before the checks and before the next pass, while the message watcher outlives it.
            const vask::CFileSizeLimit limit(64);
            ASSERT_TRUE(limit.IsSet());
            for (int i = 0; i < 3; ++i)
                save().tick();
        }
        EXPECT_EQ(-1, canvas->autoSaveState.GetNextLayer()) << pass;
        EXPECT_FALSE(canvas->autoSaveState.IsFailed()) << pass;
        EXPECT_EQ(textFile(34), AppContext::instance()->m_statusText) << pass;
        // The warning names the pack, the file the user would look for, although the pass was
        // dropped while its part files were being written.
        EXPECT_EQ(pass == 0 ? QStringList{textFile(35) + QStringLiteral("\n\n") + pack} : QStringList(), boxes.m_texts)
            << pass;
        EXPECT_EQ(goodPack, bytesOf(pack)) << pass;
        EXPECT_EQ(goodPack, bytesOf(backup)) << pass;
        EXPECT_EQ((QStringList{QStringLiteral("auto_save.kzp"), QStringLiteral("auto_save_path.xml")}),
                  namesIn(slotFolder(canvas)))
            << pass << ": the part files of the dropped pass are gone";
    }
    // With room again, the next pass is done.
    expectNextPassDone(canvas, pack, backup);
    EXPECT_NE(goodPack, bytesOf(pack));
}

// A backup or history copy that runs out of room leaves the old backup whole,
// and the history still gets the slot's pack, not the stale backup.
TEST_F(AutoSaveTest, ACopyThatRunsOutOfRoomKeepsTheOldBackupAndNamesTheFile)
{
    const QString slot = QStringLiteral("4000000000");
    QDir().mkpath(save().folder + slot);
    const QByteArray pack(4096, 'p');
    writeFile(save().folder + slot + QStringLiteral("/auto_save.kzp"), pack);
    const QString backup = save().backupFolder + slot + QStringLiteral(".kzp");
    writeFile(backup, "old");
    save().keepHistory = true;
    QStringList unwritten;
    {
        vask::CFileSizeLimit limit(1024);
        ASSERT_TRUE(limit.IsSet());
        // Neither copy of the 4096-byte pack fits into 1024 bytes. Both paths come back, the
        // backup first, and the checks below also prove that no partial file stays in either
        // folder.
        unwritten = save().copyToBackup(slot);
    }
    ASSERT_EQ(2, unwritten.size());
    EXPECT_EQ(backup, unwritten[0]);
    EXPECT_TRUE(unwritten[1].startsWith(save().historyFolder)) << unwritten[1].toStdString();
    EXPECT_EQ(QByteArray("old"), bytesOf(backup));
    EXPECT_EQ(QStringList{slot + QStringLiteral(".kzp")}, namesIn(save().backupFolder));
    EXPECT_TRUE(namesIn(save().historyFolder).isEmpty());
    // Only the backup blocked: the history copy is the slot's pack.
    QDir().mkpath(backup + QStringLiteral(".d"));
    ASSERT_TRUE(QFile::remove(backup));
    ASSERT_TRUE(QDir().rename(backup + QStringLiteral(".d"), backup));
    // A folder now has the backup's name, so only that copy fails. The history file must hold the
    // 4096 bytes of the slot's pack, which shows that it is not copied from the backup.
    EXPECT_EQ(QStringList{backup}, save().copyToBackup(slot));
    const QStringList history = namesIn(save().historyFolder);
    ASSERT_EQ(1, history.size());
    EXPECT_EQ(pack, bytesOf(save().historyFolder + history[0]));
}

TEST_F(AutoSaveTest, RemoveOldestTakesTheSmallestNumberOrElseTheFirstEntry)
{
    const QString folder = save().backupFolder;
    for (const char* name : {"b.kzp", "a.kzp"})
        touchFile(folder + QLatin1String(name));
    // Neither name is a number, so the first entry of the list goes. The list is sorted by name,
    // which makes that a.kzp even though b.kzp was written first.
    AutoSave::removeOldest(QDir(folder, QStringLiteral("*.kzp")).entryInfoList());
    EXPECT_EQ(QStringList{QStringLiteral("b.kzp")}, namesIn(folder));
    for (const char* name : {"20.kzp", "3.kzp", "100.kzp"})
        touchFile(folder + QLatin1String(name));
    // Compared as numbers, 3 is the smallest, so 3.kzp goes. Sorted as text, 100.kzp would come
    // first, and b.kzp is passed over as long as there is a numbered file.
    AutoSave::removeOldest(QDir(folder, QStringLiteral("*.kzp")).entryInfoList());
    EXPECT_EQ((QStringList{QStringLiteral("100.kzp"), QStringLiteral("20.kzp"), QStringLiteral("b.kzp")}),
              namesIn(folder));
}

TEST_F(AutoSaveTest, RemovingASlotKeepsThePackUnlessAllIsAsked)
{
    WidgetCanvas* canvas = addCanvas();
    waitForChange();
    for (int i = 0; i < 3; ++i)
        save().tick();
    const QString slot = canvas->documentId();
    // With false only the part files go; the pack and its path record stay, which is what a
    // recovery needs. removeAutoSave() below drops the whole slot but leaves the backup copy.
    save().removeFiles(slot, false);
    EXPECT_EQ((QStringList{QStringLiteral("auto_save.kzp"), QStringLiteral("auto_save_path.xml")}),
              namesIn(slotFolder(canvas)));
    m_window.removeAutoSave(canvas);
    EXPECT_FALSE(QDir(save().folder + slot).exists());
    EXPECT_TRUE(QFile::exists(save().backupFolder + slot + QStringLiteral(".kzp")));
}

TEST_F(AutoSaveTest, ClosingTheLastWindowOfTheDocumentRemovesItsSlot)
{
    WidgetCanvas* canvas = addCanvas();
    waitForChange();
    for (int i = 0; i < 3; ++i)
        save().tick();
    // Taken now because slotFolder() asks the canvas for its number, and closeAll() destroys the
    // canvas.
    const QString folder = slotFolder(canvas);
    ASSERT_TRUE(QDir(folder).exists());
    canvas->mangaCanvas()->GetDoc()->ClearModified();
    closeAll();
    EXPECT_FALSE(QDir(folder).exists());
}

// The environment dialog shows both switches and hands them back only on OK.
TEST_F(AutoSaveTest, EnvironmentDialogShowsBothSwitchesAndStoresThemOnOk)
{
    struct Case {
        bool enabled, keepHistory, accept;
    } const cases[] = {{true, false, true}, {false, true, true}, {true, false, false}};
    for (const Case& c : cases) {
        save().enabled = c.enabled;
        save().keepHistory = c.keepHistory;
        QStringList shown;
        // The answer is set up before onFileEnv(), which blocks until the dialog closes. Both
        // boxes are clicked in each case, so a switch has to flip after OK and keep its value
        // after a cancel: {true, false} becomes {false, true} in the first case and stays {true,
        // false} in the last.
        answerModal<DialogEnv>([&](DialogEnv* dialog) {
            shown = QStringList{dialog->windowTitle(), dialog->m_etc->m_autoSave->text(), dialog->m_etc->m_autoSaveHistory->text()};
            EXPECT_EQ(c.enabled, dialog->m_etc->m_autoSave->isChecked());
            EXPECT_EQ(c.keepHistory, dialog->m_etc->m_autoSaveHistory->isChecked());
            dialog->m_etc->m_autoSave->click();
            dialog->m_etc->m_autoSaveHistory->click();
            c.accept ? dialog->accept() : dialog->reject();
        });
        m_window.onFileEnv();
        EXPECT_EQ((QStringList{QStringLiteral("Environment Setting"), QStringLiteral("Enable Auto Save Function"),
                               QStringLiteral("Keep all saved files (autosave_history folder)")}),
                  shown);
        EXPECT_EQ(c.accept ? !c.enabled : c.enabled, save().enabled);
        EXPECT_EQ(c.accept ? !c.keepHistory : c.keepHistory, save().keepHistory);
    }
}

// Pen events run on the canvas's own thread.
class ThreadedAutoSaveTest : public AutoSaveTest
{
protected:
    // The setting is switched on before the tests create their canvases, which then get a
    // canvasThread.
    ThreadedAutoSaveTest()
    {
        vask::GetMangaEngine()->GetSettings()->m_eventThread = 1;
        static vask::CBrushInfo pen; // the engine keeps pointing at it
        pen.SetTypePen();
        pen.SetSize(4.0, true);
        vask::GetMangaEngine()->SelectBrush(&pen);
    }

    // Runs before the base destructor, so the setting is back at 0 by the time the remaining
    // canvases close. The engine is shared, and later tests must not inherit the thread.
    ~ThreadedAutoSaveTest() override { vask::GetMangaEngine()->GetSettings()->m_eventThread = 0; }

    // Every pixel of every layer, layer by layer.
    static std::vector<uint32_t> pixelsOf(const vask::CMangaDoc& doc)
    {
        std::vector<uint32_t> pixels;
        for (int32_t i = 0; i < doc.GetLayerCount(); ++i) {
            const vask::CImageTile32& image = doc.GetLayer(i)->m_image32;
            for (int32_t y = 0; y < image.m_height; ++y)
                for (int32_t x = 0; x < image.m_width; ++x)
                    pixels.push_back(image.GetPixel(x, y).m_v);
        }
        return pixels;
    }

    // A left-button drag in the window's pixels, which are the document's.
    static void drag(WidgetCanvas* canvas, int x0, int x1, int y)
    {
        vask::GetMangaEngine()->GetSettings()->SetTabletApi(0);
        canvas->resize(120, 90);
        canvas->updateLayout();
        canvas->mangaCanvas()->GetView()->GetViewTransform()->SetZoom(1.0);
        canvas->mangaCanvas()->GetView()->PlacePointAt(0.0, 0.0, 0, 0);
        const auto send = [canvas, y](QEvent::Type type, int x) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent e(type, QPointF(x, y), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                          Qt::NoModifier);
            QApplication::sendEvent(canvas, &e);
        };
        send(QEvent::MouseButtonPress, x0);
        // Ten moves that end exactly on x1. From 3 to 29 the first lands on 3 + 26 * 1 / 10 = 5;
        // multiplying before the integer division keeps the steps from being rounded to 2 each and
        // falling short.
        for (int i = 1; i <= 10; ++i)
            send(QEvent::MouseMove, x0 + (x1 - x0) * i / 10);
        send(QEvent::MouseButtonRelease, x1);
    }
};

// Ticks keep coming while the worker draws a queued stroke: none steps while
// events are queued, and the pass after the drain saves exactly what the
// worker drew.
TEST_F(ThreadedAutoSaveTest, TicksWaitForQueuedPenEventsAndThePassSavesTheWorkersStroke)
{
    WidgetCanvas* canvas = addCanvas();
    waitForChange();
    ASSERT_NE(nullptr, canvas->canvasThread);
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    const std::vector<uint32_t> before = pixelsOf(*doc);
    const int serial = canvas->mangaCanvas()->GetHolder()->GetUndo()->m_serial;
    drag(canvas, 3, 29, 12);
    // Past the pause after the release: only the queue holds the pass back.
    g_now += 5000;
    for (int i = 0; i < 5000 && canvas->isDocumentDrawing(); ++i) {
        const bool queuedBefore = canvas->isDocumentDrawing();
        // The pass is already due, so this tick would begin it if nothing were queued. When the
        // queue drains between the two readings a beginning is allowed, and the check is skipped.
        save().tick();
        // The queue only empties: queued before and after means queued throughout.
        if (queuedBefore && canvas->isDocumentDrawing()) {
            EXPECT_FALSE(QDir(slotFolder(canvas)).exists());
        }
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    ASSERT_FALSE(canvas->isDocumentDrawing());
    EXPECT_NE(serial, canvas->mangaCanvas()->GetHolder()->GetUndo()->m_serial) << "the stroke made a record";
    // Begin, three layers, then the XML and the pack.
    const QString pack = slotFolder(canvas) + QStringLiteral("auto_save.kzp");
    // The last tick of the loop above may already have begun the pass, so this stops at the pack
    // instead of always ticking three times.
    for (int i = 0; i < 3 && !QFile::exists(pack); ++i)
        save().tick();
    ASSERT_TRUE(QFile::exists(pack));

    vask::TDocEnv env;
    // The pack is loaded into a document of its own and compared with the live one. The env is
    // declared first so that it outlives the document that points to it.
    vask::CMangaDoc saved(&env);
    vask::TProjectLoadInfo info;
    info.m_loadPixels = true;
    ASSERT_TRUE(vask::LoadProject(saved, vask::FromQString(pack), nullptr, info, nullptr));
    const std::vector<uint32_t> drawn = pixelsOf(*doc);
    // Without this check the comparison below would also hold if the stroke had changed nothing.
    EXPECT_NE(before, drawn) << "the worker drew the stroke";
    EXPECT_EQ(drawn, pixelsOf(saved));
}

// A second view of the document still has a stroke queued on its canvas
// thread (the worker held): the current view's pass waits for it, then
// saves once it has drained.
TEST_F(ThreadedAutoSaveTest, ThePassWaitsWhileAnotherViewOfTheDocumentDraws)
{
    WidgetCanvas* first = addCanvas();
    // Built on the first view's holder, so both windows show one document but each has its own
    // canvas thread.
    auto* second = new WidgetCanvas(&m_window, first->mangaCanvas()->GetHolder());
    AppContext::instance()->addCanvasWindow(second, u"Untitled");
    second->autoSaveState.SetClock(stateClock);
    WidgetCanvas* current = m_window.currentCanvas();
    ASSERT_TRUE(current == first || current == second);
    // Either view may have become the current one, so the roles are settled here: the stroke must
    // go to the one that is not current.
    WidgetCanvas* drawing = current == first ? second : first;
    // The main window is not shown: the view gets a size of its own, so that
    // the press lands inside it and begins the stroke the worker is held in.
    drawing->resize(120, 90);
    drawing->updateLayout();
    waitForChange();
    const vask::TPenState pen;
    {
        // Holding the segments' mutex stops the worker inside the stroke, which keeps its queue
        // busy for as long as this block lasts.
        std::lock_guard<std::recursive_mutex> hold(drawing->mangaCanvas()->GetView()->GetSegments().GetMutex());
        drawing->canvasThread->Press(3, 12, pen, -1, vask::kContactMouse);
        drawing->canvasThread->Move(20, 12, pen, -1, vask::kContactMouse);
        ASSERT_TRUE(drawing->canvasThread->IsBusy());
        // The current view's own thread is idle, so only the other view can be the reason for the
        // waiting. The loop moves the clock by 5 * 60 s in total, which rules out the 60 s wait
        // and the pause after a stroke.
        ASSERT_FALSE(current->canvasThread->IsBusy());
        for (int i = 0; i < 5; ++i) {
            g_now += 60000;
            save().tick();
        }
        EXPECT_FALSE(QDir(slotFolder(current)).exists());
    }
    drawing->canvasThread->Release(20, 12, pen, -1, vask::kContactMouse);
    vask::VornelCanvasThread* thread = drawing->canvasThread;
    // Events are processed while waiting, so the main thread stays responsive to the worker until
    // its queue is empty.
    EXPECT_TRUE(vask::WaitUntil([thread] {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        return !thread->IsBusy();
    }));
    ASSERT_FALSE(current->isDocumentDrawing());
    ASSERT_EQ(m_window.currentCanvas(), current);
    const QString pack = slotFolder(current) + QStringLiteral("auto_save.kzp");
    for (int i = 0; i < 10 && !QFile::exists(pack); ++i) {
        g_now += 60000;
        save().tick();
    }
    EXPECT_TRUE(QFile::exists(pack));
}

// Slots as a crashed run leaves them: "200" and "300" complete copies of a
// pass, "250" without its path record, "notaslot" no slot at all.
class RecoveryTest : public AutoSaveTest
{
protected:
    // Runs one real pass and copies its files into the four folders. Closing the canvas then
    // removes the slot it was made in, so only the copies are left for recover() to find.
    void makeSlots()
    {
        WidgetCanvas* canvas = addCanvas();
        // Named before the pass, because the pass writes this name into the path record, from
        // where the question and the reopened document take it.
        canvas->mangaCanvas()->GetDoc()->SetName(u"/work/page.kzp");
        waitForChange();
        for (int i = 0; i < 3; ++i)
            save().tick();
        const QString source = slotFolder(canvas);
        for (const char* slot : {"200", "250", "300", "notaslot"}) {
            const QString target = save().folder + QLatin1String(slot) + QLatin1Char('/');
            QDir().mkpath(target);
            for (const QString& name : namesIn(source))
                ASSERT_TRUE(QFile::copy(source + name, target + name));
        }
        QFile::remove(save().folder + QStringLiteral("250/auto_save_path.xml"));
        canvas->mangaCanvas()->GetDoc()->ClearModified();
        closeAll();
    }

    QStringList slots() const { return QDir(m_window.autoSave.folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }
};

TEST_F(RecoveryTest, SlotsAreAskedInNameOrderAndOnlyNoRemovesOne)
{
    struct Case {
        Answer first, second;
        QStringList slotsAfter;
    } const cases[] = {
        {Answer::No, Answer::Escape, {QStringLiteral("300"), QStringLiteral("notaslot")}},
        {Answer::Close, Answer::No, {QStringLiteral("200"), QStringLiteral("notaslot")}},
    };
    for (const Case& c : cases) {
        makeSlots();
        QuestionsAnswered answers({c.first, c.second});
        save().recover();
        const QString question = QStringLiteral("Recover Auto Saved Image?\n\n/work/page.kzp");
        EXPECT_EQ((QStringList{question, question}), answers.m_texts);
        // "250" is in neither list: without a path record it is dropped with no question asked,
        // which is why two questions cover three numbered slots. "notaslot" is left alone. Escape
        // and a closed box keep their slot just as they leave it unopened.
        EXPECT_EQ(c.slotsAfter, slots());
        EXPECT_TRUE(AppContext::instance()->canvasWindows().empty());
        // The next makeSlots() needs the folders gone, since QFile::copy() refuses to overwrite an
        // existing file.
        for (const QString& slot : slots())
            QDir(save().folder + slot).removeRecursively();
    }
}

TEST_F(RecoveryTest, YesReopensThePackUnderTheSlotsNumberAndRecordedName)
{
    makeSlots();
    QuestionsAnswered answers({Answer::Yes, Answer::No});
    save().recover();
    ASSERT_EQ(2, answers.m_texts.size());
    const std::vector<WidgetCanvas*> windows = AppContext::instance()->canvasWindows();
    ASSERT_EQ(1u, windows.size());
    WidgetCanvas* canvas = windows[0];
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    EXPECT_EQ(QStringLiteral("200"), canvas->documentId());
    // The name comes from the path record, not from the place of the pack in the slot folder.
    EXPECT_EQ(u"/work/page.kzp", doc->GetName());
    EXPECT_TRUE(canvas->m_reopenedFromAutoSave);
    ASSERT_EQ(3, doc->GetLayerCount());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(doc->GetLayer(i)->IsModified()) << i;
    EXPECT_EQ(kRed, doc->GetLayer(0)->m_image32.GetPixel(5, 5).m_v);
    // The reopened document goes on using its slot.
    EXPECT_EQ((QStringList{QStringLiteral("200"), QStringLiteral("notaslot")}), slots());
}

TEST_F(RecoveryTest, AFailedReopenMovesTheSlotAsideWithItsPartFiles)
{
    makeSlots();
    // "200" never packed, "300" packed only half.
    QFile::remove(save().folder + QStringLiteral("200/auto_save.kzp"));
    // Cut to 40 bytes, the pack exists but cannot be loaded, unlike that of "200", which is
    // missing altogether. Both ways of failing must end the same.
    QFile::resize(save().folder + QStringLiteral("300/auto_save.kzp"), 40);
    QuestionsAnswered answers({Answer::Yes, Answer::Yes});
    save().recover();
    EXPECT_TRUE(AppContext::instance()->canvasWindows().empty());
    EXPECT_EQ(QStringList{QStringLiteral("notaslot")}, slots());
    for (const char* slot : {"200", "300"}) {
        const QString kept = save().failedFolder + QLatin1String(slot) + QLatin1Char('/');
        EXPECT_TRUE(QFile::exists(kept + QStringLiteral("auto_save.kzq"))) << slot;
        EXPECT_TRUE(QFile::exists(kept + QStringLiteral("auto_save.kzqbin"))) << slot;
        // The user is told where the slot went. The texts are joined because only the path matters
        // here, not which box named it.
        EXPECT_TRUE(answers.m_warnings.join(QLatin1Char('|')).contains(save().failedFolder + QLatin1String(slot)))
            << slot;
    }
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
