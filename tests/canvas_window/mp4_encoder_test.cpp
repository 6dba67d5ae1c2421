// test-program: own (makes its own Qt application object, one per process)
// The MP4 encoder against stand-in ffmpeg programs (shell scripts that log
// what they were given), so that its files, arguments, progress and endings
// show without a real encoder.
#include "canvas_window/mp4_encoder.h"

#include "tests/support/file_size_limit.h"
#include "tests/support/window_test_main.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Global because a Qt message handler is a plain function pointer and cannot carry a fixture with
// it. It is shared by all tests, so SetUp() empties it.
QStringList g_messages;

void keepMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_messages.append(text);
}

class Mp4EncoderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // If this fails, the test body is skipped but TearDown() still runs. The previous handler
        // is then still null, which makes qInstallMessageHandler() go back to Qt's default.
        ASSERT_TRUE(m_folder.isValid());
        g_messages.clear();
        m_previousHandler = qInstallMessageHandler(keepMessage);
    }
    void TearDown() override { qInstallMessageHandler(m_previousHandler); }

    // A stand-in ffmpeg: it offers libx264, logs its arguments and the files
    // of its folder, copies the first frame, prints the body's output, then
    // runs the rest of the body.
    QString fakeFfmpeg(const QString& body)
    {
        // Each call writes the same path, so a later call replaces the script of an earlier one. A
        // test with several bodies must finish one job before it makes the next script.
        const QString script = m_folder.filePath(QStringLiteral("ffmpeg"));
        QFile file(script);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QString log = m_folder.path();
        // The -encoders query is answered and left before anything is logged, so args.txt exists
        // only if a real encoding run was started. "$@" writes one argument per line. ls and cp
        // work in the folder the encoder starts the program in, while the logs go to the test's
        // own folder and do not show up in the listing. arg() fills in only this part; the body is
        // appended afterwards, so its percent signs stay as they are.
        file.write(QStringLiteral("#!/bin/sh\n"
                                  "case \"$*\" in *-encoders*) echo ' V....D libx264   H.264'; exit 0;; esac\n"
                                  "printf '%s\\n' \"$@\" > '%1/args.txt'\n"
                                  "ls > '%1/files.txt'\n"
                                  "cp 000000.png '%1/first.png' 2>/dev/null\n")
                       .arg(log)
                       .toUtf8() +
                   body.toUtf8());
        // Closed first, so that the whole script is on disk before it can be run. A newly written
        // file is not executable, hence the permissions below.
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return script;
    }

    // A missing file gives an empty list, just like an empty one, so comparing with the expected
    // lines fails if the program never ran.
    QStringList logLines(const char* name) const
    {
        QFile file(m_folder.filePath(QLatin1String(name)));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Runs the job to its end (at most 20 s).
    static void runJob(Mp4Encoder& encoder, const QString& output, int fps, const QString& program)
    {
        QEventLoop loop;
        QObject::connect(&encoder, &Mp4Encoder::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        // encode() may finish before it returns, for instance when the program is missing. The
        // quit() sent then has no effect on a loop that has not started, so entering the loop
        // anyway would wait out the full 20 s. After a timeout runJob() simply returns, and the
        // checks of the test have to notice it.
        encoder.encode(output, fps, program);
        if (encoder.isRunning())
            loop.exec();
    }

    static QImage frame(int width, int height)
    {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(Qt::darkCyan);
        return image;
    }

    QString output() const { return m_folder.filePath(QStringLiteral("video.mp4")); }

    // Holds the script, its logs and the finished video, and is deleted with the fixture.
    QTemporaryDir m_folder;
    QtMessageHandler m_previousHandler = nullptr;
};

TEST_F(Mp4EncoderTest, WritesNumberedFramesAndPassesTheArguments)
{
    // The script writes out.mp4 into its working folder, so the encoder has to bring the file to
    // the requested path itself. An older video is put there first to show that it gets replaced.
    const QString program = fakeFfmpeg(QStringLiteral("echo frame > out.mp4\n"));
    QFile old(output());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old video");
    old.close();
    Mp4Encoder encoder;
    QSignalSpy errors(&encoder, &Mp4Encoder::error);
    QSignalSpy finished(&encoder, &Mp4Encoder::finished);
    QSignalSpy encoding(&encoder, &Mp4Encoder::encodingProgress);
    for (int i = 0; i < 3; ++i)
        encoder.appendFrame(frame(64, 48));
    runJob(encoder, output(), 12, program);

    EXPECT_EQ(0, errors.count());
    EXPECT_EQ(1, finished.count());
    EXPECT_FALSE(encoder.isRunning());
    // Numbering starts at 0 with six digits, which is what the pattern %06d.png among the
    // arguments has to match.
    EXPECT_EQ((QStringList{QStringLiteral("000000.png"), QStringLiteral("000001.png"), QStringLiteral("000002.png")}),
              logLines("files.txt"));
    EXPECT_EQ((QStringList{QStringLiteral("-framerate"), QStringLiteral("12"), QStringLiteral("-i"),
                           QStringLiteral("%06d.png"), QStringLiteral("-v"), QStringLiteral("error"),
                           QStringLiteral("-stats"), QStringLiteral("-nostdin"), QStringLiteral("-vcodec"),
                           QStringLiteral("libx264"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                           QStringLiteral("out.mp4")}),
              logLines("args.txt"));
    QFile video(output());
    ASSERT_TRUE(video.open(QIODevice::ReadOnly));
    // The newline comes from echo. The content shows that the script's file has arrived and
    // nothing of the old video is left.
    EXPECT_EQ(QByteArray("frame\n"), video.readAll());
    // This script prints no frame counter, so the single report of 100 comes from the successful
    // end of the job.
    ASSERT_EQ(1, encoding.count());
    EXPECT_EQ(100, encoding.at(0).at(0).toInt());
}

TEST_F(Mp4EncoderTest, OddSidesLoseTheirLastColumnAndRow)
{
    const QString program = fakeFfmpeg(QStringLiteral("echo frame > out.mp4\n"));
    const struct {
        QSize given;
        // The yuv420p format stores colour for blocks of 2 x 2 pixels and so needs even sides. 641
        // x 481 becomes 640 x 480, while 64 x 48 stays as it is. The size is read from the frame
        // that the script copied out of the encoder's folder.
        QSize stored;
    } cases[] = {{{641, 480}, {640, 480}}, {{640, 481}, {640, 480}}, {{641, 481}, {640, 480}}, {{64, 48}, {64, 48}}};
    for (const auto& c : cases) {
        Mp4Encoder encoder;
        encoder.appendFrame(frame(c.given.width(), c.given.height()));
        runJob(encoder, output(), 12, program);
        EXPECT_EQ(c.stored, QImage(m_folder.filePath(QStringLiteral("first.png"))).size()) << c.given.width();
    }
}

TEST_F(Mp4EncoderTest, FrameCountersOfTheErrorOutputBecomeProgress)
{
    // The same counter twice, a chunk that does not start with "frame=", then 100.
    const QString program = fakeFfmpeg(QStringLiteral("printf 'frame=   42 fps=0.0 q=-1.0 size=0kB' >&2\n"
                                                      "sleep 0.3\n"
                                                      "printf 'frame=   42 fps=0.0' >&2\n"
                                                      "sleep 0.3\n"
                                                      "printf 'speed=1x frame=   50' >&2\n"
                                                      "sleep 0.3\n"
                                                      "printf 'frame=  100 fps=9' >&2\n"
                                                      "echo frame > out.mp4\n"));
    Mp4Encoder encoder;
    QSignalSpy encoding(&encoder, &Mp4Encoder::encodingProgress);
    encoder.appendFrame(frame(8, 8));
    runJob(encoder, output(), 24, program);
    // Four chunks give two reports: the repeated 42 is not sent again, the chunk starting with
    // "speed=" is passed over although it contains a counter, and the end of the job adds nothing
    // after 100.
    ASSERT_EQ(2, encoding.count());
    EXPECT_EQ(42, encoding.at(0).at(0).toInt());
    EXPECT_EQ(1, encoding.at(0).at(1).toInt());
    EXPECT_EQ(100, encoding.at(1).at(0).toInt());
}

TEST_F(Mp4EncoderTest, FailuresEndWithErrorThenFinishedAndNoFile)
{
    // A program can fail with its exit code, or exit with 0 and leave no out.mp4. Both must count
    // as failures.
    const struct {
        const char* name;
        QString body;
    } cases[] = {{"exit code", QStringLiteral("echo broken >&2\nexit 1\n")},
                 {"no video", QStringLiteral("exit 0\n")}};
    for (const auto& c : cases) {
        const QString program = fakeFfmpeg(c.body);
        Mp4Encoder encoder;
        // Both signals write into one list, because two separate spies would show the counts but
        // not which came first.
        QStringList order;
        QObject::connect(&encoder, &Mp4Encoder::error, [&order] { order.append(QStringLiteral("error")); });
        QObject::connect(&encoder, &Mp4Encoder::finished, [&order] { order.append(QStringLiteral("finished")); });
        encoder.appendFrame(frame(8, 8));
        runJob(encoder, output(), 12, program);
        EXPECT_EQ((QStringList{QStringLiteral("error"), QStringLiteral("finished")}), order) << c.name;
        EXPECT_FALSE(QFile::exists(output())) << c.name;
    }
}

TEST_F(Mp4EncoderTest, AFrameThatCannotBeWrittenFailsTheJobBeforeTheProgramRuns)
{
    const QString program = fakeFfmpeg(QStringLiteral("echo frame > out.mp4\n"));
    QFile old(output());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old video") == 9);
    old.close();
    // Plain frames fit under the limit; the noisy middle one does not.
    QImage noisy(256, 256, QImage::Format_ARGB32);
    // A fixed seed gives the same picture in each run. The arithmetic wraps at 32 bits, and the
    // shift keeps the upper 24 bits as the colour, since the low bits of such a generator repeat
    // quickly. Noise hardly compresses: 256 x 256 pixels with 3 random bytes each are 196608
    // bytes, far above the limit of 16384.
    uint32_t seed = 1;
    for (int y = 0; y < noisy.height(); ++y)
        for (int x = 0; x < noisy.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            noisy.setPixel(x, y, 0xFF000000u | (seed >> 8));
        }
    Mp4Encoder encoder;
    QStringList order;
    QObject::connect(&encoder, &Mp4Encoder::error, [&order] { order.append(QStringLiteral("error")); });
    QObject::connect(&encoder, &Mp4Encoder::finished, [&order] { order.append(QStringLiteral("finished")); });
    // The bad frame stands between two good ones, so the job has to fail although the first image
    // can be written and the last one would fit.
    encoder.appendFrame(frame(256, 256));
    encoder.appendFrame(noisy);
    encoder.appendFrame(frame(256, 256));
    {
        // The block keeps the limit to the run itself. If it could not be set, the noisy frame
        // would be written and the test would show nothing, hence the ASSERT.
        const vask::CFileSizeLimit limit(16384);
        ASSERT_TRUE(limit.IsSet());
        runJob(encoder, output(), 12, program);
    }
    EXPECT_EQ((QStringList{QStringLiteral("error"), QStringLiteral("finished")}), order);
    EXPECT_FALSE(encoder.isRunning());
    EXPECT_FALSE(QFile::exists(m_folder.filePath(QStringLiteral("args.txt")))) << "the program ran";
    // A failed job must leave an earlier video at the output path untouched.
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray("old video"), old.readAll());
    EXPECT_TRUE(g_messages.filter(QStringLiteral("cannot write temporary image:")).size() == 1) << g_messages.join(
        QLatin1Char('\n')).toStdString();
}

TEST_F(Mp4EncoderTest, MissingProgramFailsAtOnceWithoutATemporaryFolder)
{
    // The test's own folder also lies in the temporary directory and is in both lists, so only a
    // folder added by encode() would make them differ.
    const QStringList before = QDir(QDir::tempPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    Mp4Encoder encoder;
    QSignalSpy errors(&encoder, &Mp4Encoder::error);
    QSignalSpy finished(&encoder, &Mp4Encoder::finished);
    encoder.appendFrame(frame(8, 8));
    // Called without an event loop: both signals must have been sent by the time encode() returns,
    // which the counts below rely on.
    encoder.encode(output(), 12, m_folder.filePath(QStringLiteral("no-ffmpeg")));
    EXPECT_FALSE(encoder.isRunning());
    EXPECT_EQ(1, errors.count());
    EXPECT_EQ(1, finished.count());
    ASSERT_FALSE(g_messages.isEmpty());
    EXPECT_TRUE(g_messages.last().startsWith(QStringLiteral("invalid ffmpeg executable: \"")))
        << g_messages.last().toStdString();
    EXPECT_EQ(before, QDir(QDir::tempPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot));
}

TEST_F(Mp4EncoderTest, CancelKillsTheRunningProgram)
{
    // Two marker files show how far the script got: the first is made before its pause of 30 s,
    // the second after it.
    const QString started = m_folder.filePath(QStringLiteral("started"));
    const QString ended = m_folder.filePath(QStringLiteral("ended"));
    const QString program =
        fakeFfmpeg(QStringLiteral("touch '%1'\nsleep 30\ntouch '%2'\necho frame > out.mp4\n").arg(started, ended));
    Mp4Encoder encoder;
    QStringList order;
    QObject::connect(&encoder, &Mp4Encoder::error, [&order] { order.append(QStringLiteral("error")); });
    QObject::connect(&encoder, &Mp4Encoder::finished, [&order] { order.append(QStringLiteral("finished")); });
    encoder.appendFrame(frame(8, 8));
    encoder.encode(output(), 12, program);
    QElapsedTimer clock;
    clock.start();
    // Events are handled while waiting so that the encoder can get on with starting the program.
    // The time limit turns a script that never starts into a failure below instead of an endless
    // loop.
    while (!QFile::exists(started) && clock.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(QFile::exists(started));
    encoder.cancel();
    QCoreApplication::processEvents();
    // Killed in its pause, not waited for: it never reached its end.
    EXPECT_FALSE(QFile::exists(ended));
    // A cancelled job reports the same pair of signals in the same order as a failed one, so a
    // listener cannot tell them apart by these alone.
    EXPECT_EQ((QStringList{QStringLiteral("error"), QStringLiteral("finished")}), order);
    EXPECT_FALSE(encoder.isRunning());
    EXPECT_FALSE(QFile::exists(output()));
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
