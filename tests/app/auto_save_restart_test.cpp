// test-program: own (runs the program itself on a virtual X display)
// A crash after an auto-save, end to end: a stroke on a new canvas is
// auto-saved once the artist has been idle long enough (on the program's
// clock, which the test moves on), the program is killed, and the next
// start offers the document back; answered Yes, it comes back with the
// auto-saved pixels.
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"

#include "tests/app/program_on_display.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs the program on a clock of the test's, timers included.
const char kFakeTimeLibrary[] = "/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1";
// The auto-save's minute and pause, however long the machine takes to get
// through them; only keeps a program that never saves from hanging the test.
const int kPassTimeoutMs = 120000;

// The program's clock, which the test moves on: the library reads how far
// the program's time is ahead of the system's from a file, anew a second
// after its last reading.
class CProgramClock
{
public:
    explicit CProgramClock(const QString& path) : m_path(path) {}

    // The environment that runs the program on this clock, not ahead yet.
    QProcessEnvironment environment()
    {
        m_aheadSeconds = 0;
        EXPECT_TRUE(write());
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("LD_PRELOAD"), QLatin1String(kFakeTimeLibrary));
        environment.insert(QStringLiteral("FAKETIME_TIMESTAMP_FILE"), m_path);
        environment.insert(QStringLiteral("FAKETIME_CACHE_DURATION"), QStringLiteral("1"));
        return environment;
    }

    // The program's time a minute further ahead from the library's next reading.
    bool moveOnAMinute()
    {
        m_aheadSeconds += 60;
        return write();
    }

private:
    bool write() const
    {
        QSaveFile file(m_path);
        return file.open(QIODevice::WriteOnly) && file.write("+" + QByteArray::number(m_aheadSeconds) + "\n") > 0 &&
               file.commit();
    }

    QString m_path;
    qint64 m_aheadSeconds = 0;
};

// Every pixel of every 32-bit layer of the project; empty when it cannot be read.
std::vector<uint32_t> projectPixels(const QString& path)
{
    vask::TDocEnv env;
    vask::CMangaDoc doc(&env);
    if (!readProject(doc, path))
        return {};
    std::vector<uint32_t> pixels;
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i) {
        const vask::CMangaLayer* layer = doc.GetLayer(i);
        if (!layer->UsesImage32())
            continue;
        const vask::CImageTile32& image = layer->m_image32;
        for (int32_t y = 0; y < image.m_height; ++y)
            for (int32_t x = 0; x < image.m_width; ++x)
                pixels.push_back(image.GetPixel(x, y).m_v);
    }
    return pixels;
}

// How many pixels differ from the first one.
size_t changedCount(const std::vector<uint32_t>& pixels)
{
    size_t changed = 0;
    for (uint32_t p : pixels)
        changed += p != pixels.front() ? 1 : 0;
    return changed;
}

class AutoSaveRestartTest : public ProgramOnDisplayTest
{
protected:
    // The slot of a finished auto-save: the path record is written only
    // beside a finished pack.
    QString finishedSlot() const
    {
        const QString folder = settingsFolder() + QStringLiteral("autosave/");
        for (const QString& slot : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (QFile::exists(folder + slot + QStringLiteral("/auto_save_path.xml")))
                return folder + slot + QLatin1Char('/');
        }
        return QString();
    }
};

TEST_F(AutoSaveRestartTest, AStrokeAutoSavedBeforeAKillComesBackAfterYes)
{
    if (!QFile::exists(QLatin1String(kFakeTimeLibrary)))
        GTEST_SKIP() << "libfaketime is needed to move the program's clock on (scripts/deps.sh installs it)";
    CProgramClock clock(m_home.filePath(QStringLiteral("program_clock")));
    startProgram(clock.environment());
    QString mainWindow = waitForStartedMainWindow();
    ASSERT_FALSE(mainWindow.isEmpty()) << "the main window did not appear";
    ASSERT_TRUE(newCanvas(mainWindow)) << "File > New made no canvas";
    const QPoint centre = windowGeometry(mainWindow).center();
    drag(TDrag{centre.x() - 120, centre.y() - 40, centre.x() + 120, centre.y() + 40});

    // Idle: the program's clock moves on a minute at every look until the
    // pass has run (the change noticed, a minute after it and the pause
    // after the stroke), then the kill.
    QString slot;
    ASSERT_TRUE(waitFor(
        [&] {
            if (!(slot = finishedSlot()).isEmpty())
                return true;
            EXPECT_TRUE(clock.moveOnAMinute());
            return false;
        },
        kPassTimeoutMs))
        << "nothing was auto-saved";
    m_program.kill();
    ASSERT_TRUE(m_program.waitForFinished(kStepTimeoutMs));
    const std::vector<uint32_t> autoSaved = projectPixels(slot + QStringLiteral("auto_save.kzp"));
    ASSERT_GT(changedCount(autoSaved), 20u) << "the auto-save holds no stroke";

    startProgram();
    mainWindow = waitForWindow(QStringLiteral("^Quillmoss"));
    ASSERT_FALSE(mainWindow.isEmpty()) << "the main window did not appear after the restart";
    QString question;
    ASSERT_TRUE(waitFor([&] { return !(question = waitForQuestion(mainWindow)).isEmpty(); }))
        << "no recovery question";
    keys(question, QStringLiteral("Return"));
    ASSERT_TRUE(waitFor([&] { return waitForQuestion(mainWindow).isEmpty(); }));

    const QString reopened = m_home.filePath(QStringLiteral("saved/reopened.kzp"));
    ASSERT_TRUE(QDir().mkpath(m_home.filePath(QStringLiteral("saved"))));
    ASSERT_TRUE(saveAs(mainWindow, reopened)) << "the reopened document was not saved";
    m_program.kill();
    m_program.waitForFinished(kStepTimeoutMs);
    EXPECT_EQ(autoSaved, projectPixels(reopened));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
