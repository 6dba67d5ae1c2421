// test-program: own (makes its own Qt application object, one per process)
// The time-lapse settings with their commands.
#include "dialogs/dialog_lapse.h"

#include "tests/app/the_main_window.h"
#include "tests/canvas_window/main_window_canvas.h"
#include "tests/support/answer_modal.h"
#include "tests/support/window_test_main.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimerEvent>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each test starts from known options and one 64 x 48 canvas. SetUp writes all four switches
// because the commands under test change them on the window itself.
class LapseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = theMainWindow();
        window->timelapseAlways = false;
        window->timelapseMirror = false;
        window->timelapseSelect = false;
        window->timelapseDraft = true;
        canvas = openMainCanvas(64, 48);
    }

    void TearDown() override
    {
        // The canvas pointer is used before the canvases are closed. This call also runs after
        // tests that never recorded or have already ended their recording.
        canvas->fileLapseEnd(false);
        window->timelapseAlways = false;
        closeMainCanvases();
    }

    // The tests index this list: 0 is the inverted display, 1 the selected area, 2 the draft
    // layer, the same order as options().
    static QList<QCheckBox*> boxes(DialogLapse* dialog) { return dialog->findChildren<QCheckBox*>(); }

    // The three options of the main window.
    std::vector<bool> options() const
    {
        return {window->timelapseMirror, window->timelapseSelect, window->timelapseDraft};
    }

    MainWindow* window = nullptr;
    WidgetCanvas* canvas = nullptr;
};

TEST_F(LapseTest, FirstStartTicksOnlyTheDraftLayer)
{
    DialogLapse dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Timelapse Settings"));
    const struct {
        const char* text;
        bool checked;
    } expected[] = {{"Apply inverted display to recording", false},
                    {"Draw the selected area", false},
                    {"Draw the draft layer", true}};
    const QList<QCheckBox*> shown = boxes(&dialog);
    // An assertion, not an expectation, because the loop below indexes three boxes.
    ASSERT_EQ(shown.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(shown[i]->text(), QLatin1String(expected[i].text));
        EXPECT_EQ(shown[i]->isChecked(), expected[i].checked) << i;
    }
    EXPECT_EQ(dialog.sizeHint(), QSize(450, 100));
}

TEST_F(LapseTest, CancelChangesNothingAndAsksNoFile)
{
    for (void (MainWindow::*command)() : {&MainWindow::onFileLapseBegin, &MainWindow::onFileLapseAlways}) {
        // Rejects a file dialog should one appear, so that a wrong path shows up in m_shown.
        DialogAnswer<QFileDialog> fileDialog([](QFileDialog* d) { d->reject(); });
        DialogAnswer<DialogLapse> answer([](DialogLapse* dialog) {
            // Toggling every box makes each one differ from its option: had Cancel stored them,
            // options() would give {true, true, false}.
            for (QCheckBox* box : boxes(dialog))
                box->toggle();
            dialog->reject();
        });
        (window->*command)();
        QCoreApplication::processEvents();
        EXPECT_TRUE(answer.m_shown);
        EXPECT_FALSE(fileDialog.m_shown);
        EXPECT_EQ(options(), (std::vector<bool>{false, false, true}));
        EXPECT_FALSE(window->timelapseAlways);
        EXPECT_FALSE(canvas->isRecordingLapse());
    }
}

TEST_F(LapseTest, AlwaysIsSwitchedOnThroughTheDialogAndOffWithoutIt)
{
    DialogAnswer<DialogLapse> on([](DialogLapse* dialog) {
        boxes(dialog)[0]->setChecked(true);
        boxes(dialog)[2]->setChecked(false);
        dialog->accept();
    });
    window->onFileLapseAlways();
    ASSERT_TRUE(on.m_shown);
    EXPECT_TRUE(window->timelapseAlways);
    EXPECT_EQ(options(), (std::vector<bool>{true, false, false}));

    QTemporaryDir folder;
    // The recording is started by hand so that switching off has something to end.
    ASSERT_TRUE(canvas->startLapse(folder.filePath(QStringLiteral("always.png"))));
    DialogAnswer<DialogLapse> none([](DialogLapse* dialog) { dialog->reject(); });
    window->onFileLapseAlways();
    QCoreApplication::processEvents();
    EXPECT_FALSE(none.m_shown);
    EXPECT_FALSE(window->timelapseAlways);
    EXPECT_FALSE(canvas->isRecordingLapse());
}

// The frame control of the first frame: width, height and the delay's denominator.
std::vector<uint32_t> firstFrameControl(const QString& path)
{
    // Finds the chunk by its type name and reads big-endian fields from the data after it. A file
    // that can't be opened, or has no complete chunk, gives an empty vector, which equals no
    // expected triple.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const int at = bytes.indexOf("fcTL");
    if (at < 0 || at + 4 + 26 > bytes.size())
        return {};
    auto field = [&bytes](int offset, int size) {
        uint32_t v = 0;
        // The bytes 00 00 02 D0 give 2 * 256 + 208 = 720. Without the cast to unsigned, D0 could
        // be sign-extended where char is signed and set all the higher bits.
        for (int i = 0; i < size; ++i)
            v = v << 8 | static_cast<uint8_t>(bytes[offset + i]);
        return v;
    };
    // The 26 data bytes start with a 4-byte sequence number, so the width is at 4 and the height
    // at 8; the delay's denominator follows its numerator at 22.
    const int data = at + 4;
    return {field(data + 4, 4), field(data + 8, 4), field(data + 22, 2)};
}

TEST_F(LapseTest, ARecordingStartsAt720By720And15Fps)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("lapse.png"));
    DialogAnswer<DialogLapse> answer([](DialogLapse* dialog) {
        boxes(dialog)[1]->setChecked(true);
        dialog->accept();
    });
    DialogAnswer<QFileDialog> fileDialog([path](QFileDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        // QFileDialog makes done() protected, QDialog has it public; the call is virtual, so the
        // file dialog's own done() still runs. It bypasses the checks in QFileDialog::accept().
        static_cast<QDialog*>(d)->done(QDialog::Accepted);
    });
    window->onFileLapseBegin();
    ASSERT_TRUE(answer.m_shown);
    ASSERT_TRUE(fileDialog.m_shown);
    EXPECT_EQ(options(), (std::vector<bool>{false, true, true}));
    ASSERT_TRUE(canvas->isRecordingLapse());
    EXPECT_EQ(canvas->timeLapse.GetFrame().GetWidth(), 720);
    EXPECT_EQ(canvas->timeLapse.GetFrame().GetHeight(), 720);
    ASSERT_TRUE(canvas->timeLapse.Capture(*canvas->mangaCanvas(), 1));
    // Ended here, before the file is read and while the temporary folder still exists: the folder
    // goes at the end of this body, ahead of TearDown.
    canvas->fileLapseEnd(false);
    EXPECT_EQ(firstFrameControl(path), (std::vector<uint32_t>{720, 720, 15}));
}

// Time stands still under this clock, so a new attempt can't be put down to time having passed.
uint32_t stoppedLapseClock()
{
    return 1000;
}

// A folder the always-record switch could not start in is tried again, and
// a failure told again, as soon as the switch is turned on anew.
TEST_F(LapseTest, TurningAlwaysOnAgainTriesAFailedFolderAtOnce)
{
    QTemporaryDir folder;
    // A file where the folder should be.
    const QString blocked = folder.filePath(QStringLiteral("blocked"));
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString savedFolder = window->timelapseFolder;
    window->timelapseFolder = blocked;
    vask::CTimeLapse::SetClock(&stoppedLapseClock);
    canvas->placed = true;
    // The answer lives for one call, so each switching on gets a dialog answer of its own.
    auto switchOn = [this] {
        DialogAnswer<DialogLapse> on([](DialogLapse* dialog) { dialog->accept(); });
        window->onFileLapseAlways();
        EXPECT_TRUE(window->timelapseAlways);
    };
    // Sends the canvas its upkeep timer event directly, so the test decides when a tick happens.
    auto tick = [this] {
        QTimerEvent e(canvas->upkeepTimerId);
        QCoreApplication::sendEvent(canvas, &e);
    };
    // This local hides the fixture's boxes() for the rest of the test.
    MessageBoxesAnswered boxes;
    switchOn();
    tick();
    tick();
    QCoreApplication::processEvents();
    // Two ticks but one message: the second tick doesn't repeat the failure.
    EXPECT_EQ(boxes.m_texts.size(), 1);
    // The switch is on, so this call turns it off without a dialog; switchOn() then turns it on
    // anew.
    window->onFileLapseAlways();
    switchOn();
    tick();
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.m_texts.size(), 2);
    EXPECT_FALSE(canvas->isRecordingLapse());

    // With a real folder under the same name the next attempt succeeds, and the message count
    // stays at 2.
    ASSERT_TRUE(QFile::remove(blocked));
    ASSERT_TRUE(QDir().mkdir(blocked));
    window->onFileLapseAlways();
    switchOn();
    tick();
    EXPECT_TRUE(canvas->isRecordingLapse());
    EXPECT_EQ(boxes.m_texts.size(), 2);
    // Ended while its folder is there: a recording whose file went is told.
    canvas->fileLapseEnd(false);
    // The clock and the retry state are reached through static functions and the folder belongs to
    // the window, so they are put back here; TearDown doesn't do it.
    vask::CTimeLapse::SetClock(nullptr);
    WidgetCanvas::retryAutomaticLapse();
    window->timelapseFolder = savedFolder;
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
