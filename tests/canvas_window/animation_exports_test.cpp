// A canvas window's animation exports (GIF, APNG, MP4 through ffmpeg), the
// animated PNG to GIF conversion and time-lapse recording.
#include "tests/canvas_window/main_window_canvas.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_overlay.h"
#include "_manga/core/text_encoding.h"
#include "_manga/document/manga_anime.h"
#include "_manga/document/manga_doc.h"
#include "_manga/format/apng_reader.h"
#include "_manga/format/apng_writer.h"
#include "_manga/image/image.h"
#include "_manga/layer/manga_layer.h"
#include "canvas_window/apng_gif_conversion.h"
#include "dialogs/dialog_agif.h"
#include "dialogs/dialog_apng.h"
#include "dialogs/dialog_convert_gif.h"
#include "dialogs/dialog_mp4.h"
#include "text/text_tables.h"

#include "tests/support/answer_modal.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/gif_blocks.h"
#include "tests/support/layer_stack.h"
#include "tests/support/scoped_env.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QThread>
#include <QTimerEvent>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

namespace {

void answerSaveDialog(const QString& path)
{
    // The path is captured by value, because the answer runs when the dialog opens, after this
    // function has returned.
    answerModal<QFileDialog>([path](QFileDialog* dialog) {
        // fileNameEdit is the name field of Qt's own file dialog. A native dialog has no such
        // child, and findChild() would return null.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        // QFileDialog makes done() protected, so it is called through QDialog, where it is public.
        // Going past accept() also skips the checks made there, such as asking whether to
        // overwrite an existing file.
        static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
    });
}

// Answers the next animated GIF dialog: the rate typed when given, the
// loop box set, then OK; keeps the rate it showed.
void answerGifDialog(bool loop, const char* typed = nullptr, QString* shown = nullptr)
{
    // The shown rate is read before anything is typed, otherwise it would be the typed text. The
    // string behind shown must live until the dialog has been answered.
    answerModal<DialogAGIF>([loop, typed, shown](DialogAGIF* dialog) {
        if (shown != nullptr)
            *shown = dialog->m_comboFps->currentText();
        if (typed != nullptr)
            dialog->m_comboFps->setCurrentText(QLatin1String(typed));
        dialog->m_checkLoop->setChecked(loop);
        dialog->accept();
    });
}

// Answers the next APNG dialog with the options, then OK; keeps what it
// started with.
void answerApngDialog(const ApngOptions& options, ApngOptions* shown = nullptr)
{
    // Takes the starting options before the controls are changed. The options are copied into the
    // answer, so a caller may pass a temporary, but shown must outlive the dialog.
    answerModal<DialogAPNG>([options, shown](DialogAPNG* dialog) {
        if (shown != nullptr)
            *shown = dialog->options();
        dialog->m_checkTransparent->setChecked(options.transparent);
        dialog->m_checkLoop->setChecked(options.infiniteLoop);
        dialog->m_spinLoopCount->setValue(options.loopCount);
        dialog->accept();
    });
}

void acceptMp4Dialog()
{
    answerModal<DialogMP4>([](DialogMP4* dialog) { dialog->accept(); });
}

QByteArray fileBytes(const QString& path)
{
    // A file that cannot be opened gives the same empty array as an empty one, so callers check
    // the parsed result rather than the bytes alone.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives each test a temporary folder and a way to open small animations. The canvases are closed
// in TearDown(), before the folder member is destroyed and its files are removed.
class AnimationExportTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }
    void TearDown() override { closeMainCanvases(); }

    // A canvas window whose document has one 32-bit frame layer per count,
    // each lasting that many animation frames, filled with its own colour.
    WidgetCanvas* openAnimation(int width, int height, int fps, const std::vector<int>& counts)
    {
        WidgetCanvas* canvas = openMainCanvas(width, height);
        vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
        std::vector<vask::TLayerSpec> specs;
        // One layer spec per count, with ids from 1 in the order of the counts, so that layer i of
        // the built document belongs to counts[i].
        for (size_t i = 0; i < counts.size(); ++i)
            specs.push_back({static_cast<int32_t>(i + 1), -1, 4});
        vask::BuildSizedDoc(*doc, width, height, specs);
        for (size_t i = 0; i < counts.size(); ++i) {
            vask::CMangaLayer* layer = doc->GetLayer(static_cast<int32_t>(i));
            layer->SetFrameNum(counts[i]);
            // Layer 0 gets 0xFF102030, layer 1 0xFF304050 and layer 2 0xFF506070, so neighbouring
            // frames differ. The sum stays within each channel for up to seven layers; at i = 6
            // the lowest byte is 0x30 + 0xC0 = 0xF0.
            vask::FillLayerRect32(*layer, 0, 0, width, height, 0xFF102030u + 0x00202020u * static_cast<uint32_t>(i));
        }
        doc->SetCurrentLayer(0);
        doc->GetAnime()->SetFps(fps);
        return canvas;
    }

    QString path(const char* name) const { return m_folder.filePath(QLatin1String(name)); }

    QTemporaryDir m_folder;
};

// Exports three layers lasting 1, 3 and 2 counts at 12 fps, and takes the rate from the document
// because nothing is typed in the dialog.
TEST_F(AnimationExportTest, GifDelaysFollowFrameCountsAtTheDocumentRate)
{
    WidgetCanvas* canvas = openAnimation(40, 30, 12, {1, 3, 2});
    answerSaveDialog(path("anim.gif"));
    QString shown;
    answerGifDialog(true, nullptr, &shown);
    ASSERT_TRUE(canvas->fileExportAGIF());
    EXPECT_EQ(QStringLiteral("12"), shown);
    const TGifBlocks gif = ReadGifBlocks(fileBytes(path("anim.gif")));
    ASSERT_TRUE(gif.ok);
    // 100 / 12 hundredths a frame, truncated.
    EXPECT_EQ((std::vector<int>{8, 25, 16}), gif.delays);
    EXPECT_EQ(3, gif.images);
    // The export must leave no .part file beside the finished one.
    EXPECT_TRUE(QDir(m_folder.path()).entryList({QStringLiteral("*.part")}, QDir::Files).isEmpty());
}

// The delays reveal the rate that was really used. 250 gives 0 and 2, which fits 120 fps, where
// 250 itself would give 0 and 1. Text that is no number gives 12 and 37, as 8 fps does, not the
// document's 24. -3 and 0 both become 1 fps, and 17 is used as typed: 5.88 and 17.65, truncated.
TEST_F(AnimationExportTest, TypedGifRatesAreClampedBeforeTheDelays)
{
    const struct {
        const char* typed;
        std::vector<int> delays;
    } cases[] = {{"250", {0, 2}}, {"abc", {12, 37}}, {"-3", {100, 300}}, {"0", {100, 300}}, {"17", {5, 17}}};
    for (const auto& c : cases) {
        WidgetCanvas* canvas = openAnimation(16, 16, 24, {1, 3});
        answerSaveDialog(path("rate.gif"));
        QString shown;
        answerGifDialog(true, c.typed, &shown);
        ASSERT_TRUE(canvas->fileExportAGIF()) << c.typed;
        EXPECT_EQ(QStringLiteral("24"), shown);
        const TGifBlocks gif = ReadGifBlocks(fileBytes(path("rate.gif")));
        ASSERT_TRUE(gif.ok);
        EXPECT_EQ(c.delays, gif.delays) << c.typed;
        closeMainCanvases();
    }
}

// Checks two things in one loop: that the file carries the loop extension exactly when the box is
// checked, and that the dialog opens with the choice accepted last. The two neighbouring entries
// at the end, without and then with looping, cover both directions of the change.
TEST_F(AnimationExportTest, GifLoopsForeverOnlyWithInfiniteLoop)
{
    const struct {
        int fps;
        bool loop;
    } cases[] = {{1, true}, {12, true}, {120, true}, {12, false}, {1, true}};
    // Starts from whatever earlier tests in this process left behind, so the test does not depend
    // on their order.
    bool last = DialogAGIF::rememberedLoop();
    for (const auto& c : cases) {
        WidgetCanvas* canvas = openAnimation(16, 16, c.fps, {1, 1});
        answerSaveDialog(path("loop.gif"));
        // Set to the wrong value on purpose: if the dialog never opened, the comparison with last
        // would fail instead of passing by chance.
        bool started = !last;
        answerModal<DialogAGIF>([&started, &c](DialogAGIF* dialog) {
            started = dialog->m_checkLoop->isChecked();
            dialog->m_checkLoop->setChecked(c.loop);
            dialog->accept();
        });
        ASSERT_TRUE(canvas->fileExportAGIF());
        EXPECT_EQ(last, started) << c.fps;
        last = c.loop;
        const TGifBlocks gif = ReadGifBlocks(fileBytes(path("loop.gif")));
        ASSERT_TRUE(gif.ok);
        // NETSCAPE2.0 is the application extension that GIF viewers read for looping. Without it
        // an animation plays once.
        EXPECT_EQ(c.loop, gif.applications.contains(QStringLiteral("NETSCAPE2.0"))) << c.fps;
        closeMainCanvases();
    }
}

// The file name is accepted in both rounds and the options are then rejected, so the export
// already has a target when it is called off. The folder must stay empty, with no partly written
// file in it either.
TEST_F(AnimationExportTest, CancelledAnimationDialogsWriteNothing)
{
    WidgetCanvas* canvas = openAnimation(16, 16, 12, {1, 1});
    answerSaveDialog(path("never.gif"));
    answerModal<DialogAGIF>([](DialogAGIF* dialog) { dialog->reject(); });
    EXPECT_FALSE(canvas->fileExportAGIF());
    answerSaveDialog(path("never.png"));
    answerModal<DialogAPNG>([](DialogAPNG* dialog) { dialog->reject(); });
    EXPECT_FALSE(canvas->fileExportAPNG());
    EXPECT_TRUE(QDir(m_folder.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(AnimationExportTest, GifWithoutFramesIsHeaderAndTrailer)
{
    // Uses the writer directly, since an exported document would have at least one frame.
    // Committing straight after opening must still give a file that parses.
    GifFileWriter gif;
    ASSERT_TRUE(gif.open(path("empty.gif"), 8, 8, false));
    ASSERT_TRUE(gif.commit());
    const QByteArray bytes = fileBytes(path("empty.gif"));
    const TGifBlocks blocks = ReadGifBlocks(bytes);
    EXPECT_TRUE(blocks.ok);
    EXPECT_EQ(0, blocks.images);
}

// Exports once with three plays and once with infinite looping. In an APNG a play count of 0 means
// forever, so the second file stores 0, while the dialog still remembers the 3 that was entered.
TEST_F(AnimationExportTest, ApngStoresItsPlayCount)
{
    const struct {
        bool infinite;
        int loops;
        uint32_t stored;
    } cases[] = {{false, 3, 3}, {true, 3, 0}};
    for (const auto& c : cases) {
        WidgetCanvas* canvas = openAnimation(20, 10, 12, {1, 2});
        answerSaveDialog(path("anim.png"));
        answerApngDialog(ApngOptions{false, c.infinite, c.loops});
        ASSERT_TRUE(canvas->fileExportAPNG());
        EXPECT_EQ(c.infinite, DialogAPNG::remembered().infiniteLoop);
        EXPECT_EQ(c.loops, DialogAPNG::remembered().loopCount);
        // plays starts at 99, a value neither case expects, so the 0 of the infinite case must
        // come from the file.
        uint32_t width = 0, height = 0, frames = 0, plays = 99;
        ASSERT_TRUE(vask::GetApngInfo(vask::FromQString(path("anim.png")), width, height, frames, plays));
        EXPECT_EQ(2u, frames);
        EXPECT_EQ(c.stored, plays);
        // One frame of one count and one of two at 12 fps: 3 / 12 s.
        EXPECT_DOUBLE_EQ(0.25, vask::GetApngDuration(vask::FromQString(path("anim.png"))));
        closeMainCanvases();
    }
}

// Three exports of one cleared layer. With a checkered background the option decides between
// transparent and white; with a coloured background the colour is written even though the option
// is on.
TEST_F(AnimationExportTest, TransparentBackgroundKeptOnlyByTheApngOption)
{
    WidgetCanvas* canvas = openAnimation(16, 16, 12, {1});
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    doc->GetLayer(0)->m_image32.Clear();
    doc->GetLayer(0)->UpdateAll();
    doc->SetCheckerBG(true);
    answerSaveDialog(path("clear.png"));
    answerApngDialog(ApngOptions{true, true, 1});
    ASSERT_TRUE(canvas->fileExportAPNG());
    answerSaveDialog(path("white.png"));
    // Records what the second dialog started with. It must be transparent, which is what the first
    // export accepted, even though this answer then switches it off.
    ApngOptions shown;
    answerApngDialog(ApngOptions(), &shown);
    ASSERT_TRUE(canvas->fileExportAPNG());
    EXPECT_TRUE(shown.transparent);
    EXPECT_EQ(0, QImage(path("clear.png")).pixelColor(5, 5).alpha());
    EXPECT_EQ(QColor(Qt::white), QImage(path("white.png")).pixelColor(5, 5));
    // An opaque background ignores the transparent box.
    doc->SetCheckerBG(false);
    doc->SetBackgroundColor(0xFF204060u);
    answerSaveDialog(path("opaque.png"));
    answerApngDialog(ApngOptions{true, true, 1});
    ASSERT_TRUE(canvas->fileExportAPNG());
    EXPECT_EQ(QColor(0x20, 0x40, 0x60), QImage(path("opaque.png")).pixelColor(5, 5));
}

// Forty frames at 5 fps: 8.0 seconds.
bool writeFortyFrames(const QString& file)
{
    vask::CApngWriter writer;
    if (!writer.Open(vask::FromQString(file), 5, 0))
        return false;
    for (uint32_t i = 0; i < 40; ++i) {
        vask::CImage32 frame(6, 4);
        // The blue value rises by 6 a frame and ends at 39 * 6 = 234, so all forty frames differ
        // and none overflows its byte.
        frame.Fill(vask::TPixel32{0xFF000000u | (i * 6u)});
        if (!writer.AddFullFrame(frame, 1))
            return false;
    }
    // The failure flag is read after Finish(), so that an error while the end of the file is
    // written counts too.
    writer.Finish();
    return !writer.HasWriteFailed();
}

// Fitting 8 seconds at 5 fps into 5 seconds keeps 5 * 5 = 25 of the 40 frames. All 40 stay when
// the box is off, when the 10 seconds asked for exceed the source's 8, and when the seconds are no
// number.
TEST_F(AnimationExportTest, ConversionDialogFitsTheGifIntoItsSeconds)
{
    ASSERT_TRUE(writeFortyFrames(path("forty.png")));
    const struct {
        bool fit;
        const char* seconds;
        int frames;
    } cases[] = {{true, "5", 25}, {false, "5", 40}, {true, "10", 40}, {true, "abc", 40}};
    for (const auto& c : cases) {
        QString source;
        QString length;
        answerModal<DialogConvertGif>([&](DialogConvertGif* dialog) {
            source = dialog->m_labelSource->text();
            length = dialog->m_labelLength->text();
            dialog->m_checkFit->setChecked(c.fit);
            dialog->m_comboSeconds->setCurrentText(QLatin1String(c.seconds));
            // The save dialog appears after this one is accepted, so its answer is set up here,
            // just before accept().
            answerSaveDialog(path("forty.gif"));
            dialog->accept();
        });
        ConvertApngToGifDialog(path("forty.png"));
        EXPECT_EQ(QStringLiteral("Source File  ") + path("forty.png"), source);
        EXPECT_EQ(QStringLiteral("40 frames  8.0 sec"), length);
        const TGifBlocks gif = ReadGifBlocks(fileBytes(path("forty.gif")));
        ASSERT_TRUE(gif.ok) << c.seconds;
        EXPECT_EQ(c.frames, gif.images) << c.fit << " " << c.seconds;
        // Each kept frame keeps its own fifth of a second.
        EXPECT_EQ(std::vector<int>(static_cast<size_t>(c.frames), 20), gif.delays);
        // Removed after each pass, so the next one cannot read an old result and the check after
        // the loop can show that cancelling wrote nothing.
        QFile::remove(path("forty.gif"));
    }
    // Cancelled: no file asked, none written.
    answerModal<DialogConvertGif>([](DialogConvertGif* dialog) { dialog->reject(); });
    ConvertApngToGifDialog(path("forty.png"));
    EXPECT_FALSE(QFile::exists(path("forty.gif")));
}

// Runs each kind of export over an existing file while the process may not write more than 256
// bytes to any file. Each must report its own target once and leave the old file and the folder
// listing as they were.
TEST_F(AnimationExportTest, AnimationsThatCannotBeWrittenWarnAndKeepTheOldFile)
{
    // The source for the conversion is written before the limit is in force.
    ASSERT_TRUE(writeFortyFrames(path("forty.png")));
    WidgetCanvas* canvas = openAnimation(64, 64, 12, {1, 1, 1});
    const struct {
        const char* target;
        std::function<void()> run;
    } cases[] = {
        {"anim.gif",
         [this, canvas] {
             answerSaveDialog(path("anim.gif"));
             answerGifDialog(true);
             EXPECT_FALSE(canvas->fileExportAGIF());
         }},
        {"anim.png",
         [this, canvas] {
             answerSaveDialog(path("anim.png"));
             answerApngDialog(ApngOptions{false, true, 1});
             EXPECT_FALSE(canvas->fileExportAPNG());
         }},
        {"forty.gif",
         [this] {
             answerModal<DialogConvertGif>([this](DialogConvertGif* dialog) {
                 answerSaveDialog(path("forty.gif"));
                 dialog->accept();
             });
             ConvertApngToGifDialog(path("forty.png"));
         }},
    };
    for (const auto& c : cases) {
        QFile old(path(c.target));
        // The twelve characters of "old contents" must all be written, or the later comparison
        // would mean nothing.
        ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old contents") == 12);
        old.close();
        // Taken after the old file is in place and before the export, so a temporary file left
        // behind would show up as a difference.
        const QStringList before = QDir(m_folder.path()).entryList(QDir::Files);
        MessageBoxesAnswered boxes;
        {
            // The limit covers the whole process, so it is confined to this block and gone again
            // before the results are read and the next pass writes its file.
            const vask::CFileSizeLimit limit(256);
            ASSERT_TRUE(limit.IsSet());
            c.run();
        }
        // Lets a warning that is waiting in the event queue appear and be recorded before the
        // texts are compared.
        QCoreApplication::processEvents();
        // One box, made of the message text, an empty line and the path. Comparing the whole list
        // also catches a second warning.
        EXPECT_EQ(boxes.m_texts, QStringList(textFile(3) + QStringLiteral("\n\n") + path(c.target))) << c.target;
        EXPECT_EQ(fileBytes(path(c.target)), QByteArray("old contents")) << c.target;
        EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files), before) << c.target;
        QFile::remove(path(c.target));
    }
}

// Calls the conversion without its dialog. A target of 0 keeps all eight frames, as do 8 and 20,
// which are not shorter than the source's 8 seconds. A target of 2 leaves three frames, each still
// lasting its full second.
TEST_F(AnimationExportTest, ConversionKeepsEveryFrameOrFitsTheTarget)
{
    // Eight different one-second frames.
    {
        vask::CApngWriter writer;
        ASSERT_TRUE(writer.Open(vask::FromQString(path("eight.png")), 1, 0));
        for (uint32_t i = 0; i < 8; ++i) {
            vask::CImage32 frame(6, 4);
            frame.Fill(vask::TPixel32{0xFF000000u | (i * 30u)});
            ASSERT_TRUE(writer.AddFullFrame(frame, 1));
        }
    }
    const struct {
        int target;
        int frames;
    } cases[] = {{0, 8}, {8, 8}, {20, 8}, {2, 3}};
    for (const auto& c : cases) {
        ASSERT_TRUE(ConvertApngToGif(path("eight.png"), path("eight.gif"), c.target, 8.0));
        const TGifBlocks gif = ReadGifBlocks(fileBytes(path("eight.gif")));
        ASSERT_TRUE(gif.ok);
        EXPECT_EQ(c.frames, gif.images) << c.target;
        EXPECT_EQ(std::vector<int>(static_cast<size_t>(c.frames), 100), gif.delays) << c.target;
        EXPECT_TRUE(gif.applications.contains(QStringLiteral("NETSCAPE2.0")));
    }
    // With no readable source the conversion reports failure and must not create the target.
    EXPECT_FALSE(ConvertApngToGif(path("missing.png"), path("none.gif"), 0, 1.0));
    EXPECT_FALSE(QFile::exists(path("none.gif")));
}

// Encodes a 641 x 481 animation and asks ffprobe what arrived. H.264 in its usual 4:2:0 form needs
// even sides, so one column and one row are dropped. Skipped where the two tools are not
// installed.
TEST_F(AnimationExportTest, Mp4ThroughFfmpegHasEvenSidesAndEveryFrame)
{
    const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty() || ffprobe.isEmpty())
        GTEST_SKIP() << "ffmpeg and ffprobe are not installed (scripts/deps.sh installs them)";
    // A stored path would take the place of the ffmpeg looked up above, so it is removed first.
    theWindowHost()->settingsStore()->remove(QStringLiteral("env/ffmpegPath"));
    WidgetCanvas* canvas = openAnimation(641, 481, 12, {1, 1, 1});
    answerSaveDialog(path("anim.mp4"));
    acceptMp4Dialog();
    ASSERT_TRUE(canvas->fileExportMP4());
    EXPECT_EQ(nullptr, canvas->mp4Encoder);
    QProcess probe;
    // ffprobe reports nb_read_frames because -count_frames makes it decode the stream and count,
    // rather than trust a number in the file's header.
    probe.start(ffprobe, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                          QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-show_entries"),
                          QStringLiteral("stream=codec_name,width,height,r_frame_rate,nb_read_frames"),
                          QStringLiteral("-of"), QStringLiteral("default=noprint_wrappers=1"), path("anim.mp4")});
    ASSERT_TRUE(probe.waitForFinished(60000));
    const QString report = QString::fromUtf8(probe.readAllStandardOutput());
    // Either codec is accepted, since not every ffmpeg build includes an H.264 encoder.
    const QRegularExpression codec(QStringLiteral("codec_name=(h264|mpeg4)\n"));
    EXPECT_TRUE(codec.match(report).hasMatch()) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("width=640\n"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("height=480\n"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("r_frame_rate=12/1\n"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("nb_read_frames=3\n"))) << report.toStdString();
}

TEST_F(AnimationExportTest, Mp4WithoutFfmpegWarnsAndWritesNothing)
{
    theWindowHost()->settingsStore()->remove(QStringLiteral("env/ffmpegPath"));
    WidgetCanvas* canvas = openAnimation(32, 32, 12, {1, 1});
    // PATH now names just the temporary folder, which holds no program, until this object goes out
    // of scope. It hides the fixture's path() method, which is why the calls below go through
    // this->.
    vask::CScopedEnv path("PATH", m_folder.path().toStdString());
    answerSaveDialog(this->path("anim.mp4"));
    acceptMp4Dialog();
    MessageBoxesAnswered boxes;
    EXPECT_FALSE(canvas->fileExportMP4());
    QCoreApplication::processEvents();
    ASSERT_EQ(1, boxes.m_texts.size());
    EXPECT_TRUE(boxes.m_texts.first().endsWith(this->path("anim.mp4")));
    EXPECT_FALSE(QFile::exists(this->path("anim.mp4")));
    // A failed export must release the document again, or it would stay locked for editing.
    EXPECT_FALSE(canvas->mangaCanvas()->GetDoc()->IsBusy());
}

// ---- time-lapse ----

class TimeLapseTest : public AnimationExportTest
{
protected:
    // The base runs first because it checks the temporary folder that recordings are then sent to.
    // The folder set before is kept so that TearDown() can put it back.
    void SetUp() override
    {
        AnimationExportTest::SetUp();
        m_window = theWindowHost();
        m_savedFolder = m_window->lapseFolder();
        setWindowLapseFolder(m_folder.path());
    }
    void TearDown() override
    {
        // The clock, the retry wait and the always-record settings are shared beyond one canvas,
        // so they are reset for the tests that follow. Always-record goes off before the
        // recordings are ended, and they are ended without the conversion question before the base
        // closes the windows.
        vask::CTimeLapse::SetClock(nullptr);
        WidgetCanvas::retryAutomaticLapse();
        setWindowLapseAlways(false);
        setWindowLapseFolder(m_savedFolder);
        for (WidgetCanvas* canvas : openCanvases())
            canvas->fileLapseEnd(false);
        AnimationExportTest::TearDown();
    }

    std::vector<WidgetCanvas*> openCanvases() const
    {
        std::vector<WidgetCanvas*> canvases;
        for (QMdiSubWindow* sub : m_window->widgetCentral()->mdiArea()->subWindowList())
            canvases.push_back(qobject_cast<WidgetCanvas*>(sub->widget()));
        return canvases;
    }

    static void tick(WidgetCanvas* canvas)
    {
        // Hands the canvas its own upkeep timer event directly, so a test decides when upkeep runs
        // and need not wait for the real timer.
        QTimerEvent e(canvas->upkeepTimerId);
        QCoreApplication::sendEvent(canvas, &e);
    }

    // Ticks until the recorder has written a frame (it writes at most 15 a
    // second); the deadline only turns a hang into a failure.
    static void recordAFrame(WidgetCanvas* canvas)
    {
        QElapsedTimer clock;
        clock.start();
        // Sleeps 10 ms between ticks so the real clock can move on. A fatal assertion in a helper
        // leaves the helper alone, so the calling test continues after a failure here.
        while (canvas->timeLapse.GetWriter().GetFramesWritten() == 0 && clock.elapsed() < 120000) {
            tick(canvas);
            QThread::msleep(10);
        }
        ASSERT_GT(canvas->timeLapse.GetWriter().GetFramesWritten(), 0);
    }

    static bool indicatorShown(WidgetCanvas* canvas)
    {
        return canvas->mangaCanvas()->GetView()->GetOverlay()->GetMark(WidgetCanvas::kRecordingButton)->m_visible;
    }

    QStringList recordings() const { return QDir(m_folder.path()).entryList(QDir::Files, QDir::Name); }

    // The recorders' clock, moved by hand.
    static uint32_t clock() { return s_now; }
    static uint32_t s_now;

    CWindowHost* m_window = nullptr;
    QString m_savedFolder;
};

uint32_t TimeLapseTest::s_now = 0;

// The placed flag is set by hand to tell the two states apart: a tick before placement must not
// start a recording, and the first one after it must.
TEST_F(TimeLapseTest, AlwaysRecordStartsAtTheFirstTickAfterPlacement)
{
    setWindowLapseAlways(true);
    WidgetCanvas* first = openMainCanvas();
    first->placed = false;
    tick(first);
    EXPECT_FALSE(first->isRecordingLapse());
    first->placed = true;
    tick(first);
    ASSERT_TRUE(first->isRecordingLapse());
    EXPECT_TRUE(indicatorShown(first));
    WidgetCanvas* second = openMainCanvas();
    second->placed = true;
    tick(second);
    ASSERT_TRUE(second->isRecordingLapse());

    const QStringList names = recordings();
    ASSERT_EQ(2, names.size()) << names.join(QLatin1Char(' ')).toStdString();
    // Names are a date, an underscore and six digits of time, with a further number allowed. Two
    // canvases that start within the same second need that suffix to get different files.
    const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}_\\d{6}(_\\d+)?\\.png$"));
    for (const QString& name : names)
        EXPECT_TRUE(pattern.match(name).hasMatch()) << name.toStdString();
    EXPECT_NE(first->timeLapse.GetPath(), second->timeLapse.GetPath());
}

// Ends a recording in three situations: none running, running without the question, and running
// with it. The last answers Yes and follows the conversion through to a finished GIF.
TEST_F(TimeLapseTest, EndingAsksToConvertOnlyWhenTold)
{
    WidgetCanvas* canvas = openMainCanvas(60, 40);
    // Ending while nothing records asks nothing (the watchdog fails on any dialog).
    canvas->fileLapseEnd(true);
    EXPECT_FALSE(indicatorShown(canvas));

    ASSERT_TRUE(canvas->startLapse(path("lapse.png")));
    recordAFrame(canvas);
    canvas->fileLapseEnd(false);
    EXPECT_FALSE(canvas->isRecordingLapse());
    EXPECT_FALSE(indicatorShown(canvas));
    EXPECT_EQ(QStringList{QStringLiteral("lapse.png")}, recordings());

    ASSERT_TRUE(canvas->startLapse(path("again.png")));
    recordAFrame(canvas);
    // Three dialogs follow one another, so each answer sets up the next just before it presses the
    // button that opens it: the question, then the conversion options, then the file name.
    answerModal<QMessageBox>([this](QMessageBox* box) {
        answerModal<DialogConvertGif>([this](DialogConvertGif* dialog) {
            answerSaveDialog(path("again.gif"));
            dialog->accept();
        });
        box->button(QMessageBox::Yes)->click();
    });
    canvas->fileLapseEnd(true);
    const TGifBlocks gif = ReadGifBlocks(fileBytes(path("again.gif")));
    EXPECT_TRUE(gif.ok);
    // The number of frames depends on how many ticks the wait took, so at least one is all that
    // can be asked.
    EXPECT_GE(gif.images, 1);
}

TEST_F(TimeLapseTest, ARecordingTheDiskCouldNotHoldIsToldAtItsEndWithTheReasonAndNotOfferedForConversion)
{
    WidgetCanvas* canvas = openMainCanvas(60, 40);
    ASSERT_TRUE(canvas->startLapse(path("lapse.png")));
    recordAFrame(canvas);
    MessageBoxesAnswered boxes;
    {
        // The cap equals the file's present size, so any byte added fails with EFBIG. The frames
        // already written stay, and the failure comes when the recording is finished.
        const vask::CFileSizeLimit limit(static_cast<rlim_t>(QFileInfo(path("lapse.png")).size()));
        ASSERT_TRUE(limit.IsSet());
        canvas->fileLapseEnd(true);
    }
    QCoreApplication::processEvents();
    // fileLapseEnd(true) would normally ask about converting. Comparing the full list of boxes
    // shows that the warning was the only one and the question was left out.
    EXPECT_EQ(QStringList{textFile(3) + QStringLiteral("\n\n") + path("lapse.png") + QStringLiteral(" (") +
                          QString::fromLocal8Bit(std::strerror(EFBIG)) + ')'},
              boxes.m_texts);
    EXPECT_FALSE(canvas->isRecordingLapse());
}

// The always-record switch on while its recording cannot start: the user
// is told once, the folder named with the system's reason, and no tick
// tries again until a minute has passed or the folder changes.
TEST_F(TimeLapseTest, AnAlwaysRecordingThatCannotStartIsToldOnceAndTriedAgainOnlyWhenDue)
{
    // A file where the folder should be.
    const QString blocked = path("blocked");
    // Opening a path below a regular file fails with ENOTDIR, which is the reason expected in the
    // message.
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    setWindowLapseFolder(blocked);
    setWindowLapseAlways(true);
    // The ticks run at 1000, 1100, 1200, 1300 and 1400, and the clock then stands at 1500. The
    // first fails and starts the minute's wait, so the other four must pass silently.
    s_now = 1000;
    vask::CTimeLapse::SetClock(&clock);
    WidgetCanvas* canvas = openMainCanvas();
    canvas->placed = true;
    MessageBoxesAnswered boxes;
    for (int i = 0; i < 5; ++i) {
        tick(canvas);
        s_now += 100;
    }
    QCoreApplication::processEvents();
    const QString reason = QString::fromLocal8Bit(std::strerror(ENOTDIR));
    EXPECT_EQ(QStringList{textFile(3) + QStringLiteral("\n\n") + blocked + QStringLiteral(" (") + reason + ')'},
              boxes.m_texts);
    EXPECT_FALSE(canvas->isRecordingLapse());

    // Mended, the folder is tried again once the minute has passed.
    ASSERT_TRUE(QFile::remove(blocked));
    ASSERT_TRUE(QDir().mkdir(blocked));
    // At 1500 just half a second has passed since the failure, so a mended folder makes no
    // difference yet.
    tick(canvas);
    EXPECT_FALSE(canvas->isRecordingLapse());
    // The clock is now at 61500, which is 60500 after the failure at 1000 and so past the minute.
    s_now += 60000;
    tick(canvas);
    EXPECT_TRUE(canvas->isRecordingLapse());
    // Always-record is still on and no failure is pending, so the next tick will try to start a
    // new recording at once.
    canvas->fileLapseEnd(false);

    // A full disk (a file-size cap in its place): told anew, with its reason,
    // and the claimed name removed; another folder is tried at once.
    {
        // Four bytes cannot hold even the eight-byte PNG signature, so the file is created and its
        // first write fails.
        const vask::CFileSizeLimit limit(4);
        ASSERT_TRUE(limit.IsSet());
        tick(canvas);
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(2, boxes.m_texts.size());
    EXPECT_EQ(textFile(3) + QStringLiteral("\n\n") + blocked + QStringLiteral(" (") +
                  QString::fromLocal8Bit(std::strerror(EFBIG)) + ')',
              boxes.m_texts[1]);
    EXPECT_FALSE(canvas->isRecordingLapse());
    // What remains is the recording that was ended normally above; the file of the failed start is
    // gone.
    EXPECT_EQ(1, QDir(blocked).entryList(QDir::Files).size());
    setWindowLapseFolder(m_folder.path());
    // The clock has not moved since the failure. The recording starts because the folder changed,
    // not because the wait ran out, and no third message appears.
    tick(canvas);
    EXPECT_TRUE(canvas->isRecordingLapse());
    EXPECT_EQ(2, boxes.m_texts.size());
}

// A recording of the always-record switch that the disk runs out of room
// for after it started (a file-size cap in its place): the user is told once,
// the file named with the system's reason; the recording ends with the frames
// it holds, its folder is left alone for a minute, and the document is as it
// was.
TEST_F(TimeLapseTest, AnAlwaysRecordingTheDiskRunsOutOfIsToldOnceAndEnds)
{
    // Follows one always-recording through a disk that fills up, a retry that fails as well, and a
    // retry that works, with the clock moved by hand all the way.
    setWindowLapseAlways(true);
    s_now = 1000;
    vask::CTimeLapse::SetClock(&clock);
    WidgetCanvas* canvas = openMainCanvas(60, 40);
    canvas->placed = true;
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    tick(canvas);
    ASSERT_TRUE(canvas->isRecordingLapse());
    ASSERT_EQ(canvas->timeLapse.GetWriter().GetFramesWritten(), 1);
    const QString recording = vask::ToQString(canvas->timeLapse.GetPath());
    // Read before the layer is painted, so that the later comparison shows neither the recording
    // nor its failure altered the flag.
    const bool modified = doc->IsModified();
    MessageBoxesAnswered boxes;
    {
        // Forty bytes are too few for another frame: the frame control chunk of an APNG takes 38
        // by itself, and the pixel data has still to follow.
        const vask::CFileSizeLimit limit(static_cast<rlim_t>(QFileInfo(recording).size() + 40));
        ASSERT_TRUE(limit.IsSet());
        // Changes the picture and the document's change count, so that the recorder has something
        // new to write.
        vask::FillLayerRect32(*doc->GetLayer(0), 0, 0, 30, 20, 0xFFFF0000u);
        doc->IncrementChangeCount();
        for (int i = 0; i < 5; ++i) {
            // Each tick is 100 ms after the last, longer than the 67 ms between frames at 15 a
            // second, so the rate limit does not hold a frame back.
            s_now += 100;
            tick(canvas);
        }
    }
    QCoreApplication::processEvents();
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    EXPECT_EQ(QStringList{textFile(3) + QStringLiteral("\n\n") + recording + QStringLiteral(" (") + reason + ')'},
              boxes.m_texts);
    EXPECT_FALSE(canvas->isRecordingLapse());
    EXPECT_FALSE(indicatorShown(canvas));
    EXPECT_EQ(QStringList{QFileInfo(recording).fileName()}, recordings());
    EXPECT_EQ(doc->IsModified(), modified);
    EXPECT_FALSE(doc->IsBusy());
    // The paint made while the recording failed must still be there; (5, 5) lies inside the 30 x
    // 20 rectangle.
    EXPECT_EQ(doc->GetLayer(0)->m_image32.GetPixel(5, 5).m_v, 0xFFFF0000u);
    uint32_t width = 0, height = 0, frames = 0, plays = 0;
    // The file must remain a readable APNG with the single frame it held before the disk filled
    // up.
    EXPECT_TRUE(vask::GetApngInfo(vask::FromQString(recording), width, height, frames, plays));
    EXPECT_EQ(frames, 1u);

    // After the minute the folder is tried again, unannounced: a disk still
    // full takes no frame of the new recording, whose file goes, and is not
    // told again; once it has room the recording goes on.
    s_now += 60000;
    {
        // Twenty bytes take the eight-byte signature but not the 25-byte header chunk after it, so
        // the new file fails before its first frame.
        const vask::CFileSizeLimit limit(20);
        ASSERT_TRUE(limit.IsSet());
        tick(canvas);
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(canvas->isRecordingLapse());
    EXPECT_EQ(QStringList{QFileInfo(recording).fileName()}, recordings());
    // The failed retry started a new wait, so a tick at the same clock time must do nothing even
    // though the cap is gone.
    tick(canvas);
    EXPECT_FALSE(canvas->isRecordingLapse());
    s_now += 60000;
    tick(canvas);
    EXPECT_TRUE(canvas->isRecordingLapse());
    // The shortened first recording and the new one. The message count stays at one, because no
    // recording had succeeded between the two failures.
    EXPECT_EQ(2, recordings().size());
    EXPECT_EQ(1, boxes.m_texts.size());
}

// A recording whose end the disk cannot hold, still running as its window
// closes, is told as the window closes.
TEST_F(TimeLapseTest, ARecordingWhoseEndFailsAsItsWindowClosesIsTold)
{
    WidgetCanvas* canvas = openMainCanvas(60, 40);
    ASSERT_TRUE(canvas->startLapse(path("lapse.png")));
    recordAFrame(canvas);
    discardCanvasChanges();
    MessageBoxesAnswered boxes;
    {
        const vask::CFileSizeLimit limit(static_cast<rlim_t>(QFileInfo(path("lapse.png")).size()));
        ASSERT_TRUE(limit.IsSet());
        // Closed while the cap is in force, since closing is what ends the recording and writes
        // the rest of its file.
        ASSERT_TRUE(qobject_cast<QMdiSubWindow*>(canvas->parentWidget())->close());
    }
    QCoreApplication::processEvents();
    // processEvents() leaves deferred deletions alone, so they are delivered here by name to have
    // the closed window really destroyed before the messages are compared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    EXPECT_EQ(QStringList{textFile(3) + QStringLiteral("\n\n") + path("lapse.png") + QStringLiteral(" (") + reason +
                          ')'},
              boxes.m_texts);
}

TEST_F(TimeLapseTest, AFileThatCannotBeWrittenStartsNothing)
{
    WidgetCanvas* canvas = openMainCanvas();
    // The folders in this path do not exist and are not created; the start must fail and leave
    // neither a recording nor the indicator behind.
    EXPECT_FALSE(canvas->startLapse(path("no/such/folder/lapse.png")));
    EXPECT_FALSE(canvas->isRecordingLapse());
    EXPECT_FALSE(indicatorShown(canvas));
}

} // namespace
