// test-program: own (runs the program itself on a virtual X display)
// A crash after an auto-save, end to end: a stroke on a new canvas is
// auto-saved once the artist has been idle long enough, the program is
// killed, and the next start offers the document back; answered Yes, it
// comes back with the auto-saved pixels.
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"

#include "tests/app/program_on_display.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs the program's clocks faster, timers included.
const char kFakeTimeLibrary[] = "/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1";
// Twenty times faster: the minute an auto-save waits passes in three seconds.
const char kFastClock[] = "+0 x20";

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
        GTEST_SKIP() << "libfaketime is needed to run the program's clock fast (scripts/deps.sh installs it)";
    QProcessEnvironment fast;
    fast.insert(QStringLiteral("LD_PRELOAD"), QLatin1String(kFakeTimeLibrary));
    fast.insert(QStringLiteral("FAKETIME"), QLatin1String(kFastClock));
    startProgram(fast);
    QString mainWindow = waitForWindow(QStringLiteral("^Quillmoss"));
    ASSERT_FALSE(mainWindow.isEmpty()) << "the main window did not appear";
    QThread::msleep(1500);
    keys(mainWindow, QStringLiteral("ctrl+n"));
    ASSERT_FALSE(waitForWindow(QStringLiteral("^Create New Image$")).isEmpty()) << "File > New showed no dialog";
    keys(waitForWindow(QStringLiteral("^Create New Image$")), QStringLiteral("Return"));
    ASSERT_TRUE(waitFor([&] { return !windowShown(QStringLiteral("^Create New Image$")); }));
    QThread::msleep(500);
    const QPoint centre = windowGeometry(mainWindow).center();
    drag(TDrag{centre.x() - 120, centre.y() - 40, centre.x() + 120, centre.y() + 40});

    // Idle: after the program's minute and pause the pass runs, then the kill.
    QString slot;
    ASSERT_TRUE(waitFor([&] { return !(slot = finishedSlot()).isEmpty(); }, 60000)) << "nothing was auto-saved";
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
