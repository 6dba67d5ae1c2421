// test-program: own (makes its own Qt application object, one per process)
#include "app/program_start.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace {

const int kStartTimeoutMs = 30000;

// Runs the built program with its data and runtime folders in a temporary folder.
class ProgramStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
            const QString path = m_home.filePath(QLatin1String(name));
            QDir().mkpath(path);
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            m_environment.insert(QLatin1String(name), path);
        }
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    void start(QProcess& process)
    {
        process.setProcessEnvironment(m_environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(qEnvironmentVariable("QM_PROGRAM"), QStringList());
        ASSERT_TRUE(process.waitForStarted(kStartTimeoutMs));
    }

    QString dataPath(const char* name) const
    {
        return m_home.filePath(QStringLiteral("XDG_DATA_HOME/Quillmoss/Quillmoss/")) + QLatin1String(name);
    }

    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
};

bool waitFor(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(kStartTimeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

bool fileContains(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll().contains(text);
}

TEST(ProgramTitleTest, ProductNameAndWordSize)
{
    EXPECT_EQ(programTitle(), QStringLiteral("Quillmoss (64bit)"));
}

TEST_F(ProgramStartTest, SecondStartEndsAtOnceAndAKilledFirstLeavesItsLockBehind)
{
    QProcess first;
    start(first);
    // The crash marker appears once the first instance builds its window.
    ASSERT_TRUE(waitFor([this] { return QFile::exists(dataPath("_Abort.dat")); }));

    QProcess second;
    start(second);
    ASSERT_TRUE(second.waitForFinished(kStartTimeoutMs));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_FALSE(QFile::exists(dataPath("StartupLog.txt")));

    // A finished start removes its crash marker.
    EXPECT_TRUE(waitFor([this] { return !QFile::exists(dataPath("_Abort.dat")); }));
    first.kill();
    ASSERT_TRUE(first.waitForFinished(kStartTimeoutMs));

    // A run killed while it was still starting leaves its marker: the next
    // start takes the dead process's lock, finds the marker and, as the first
    // instance, writes the start-up log.
    QFile marker(dataPath("_Abort.dat"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    QProcess third;
    start(third);
    EXPECT_TRUE(waitFor([this] { return fileContains(dataPath("StartupLog.txt"), "End: Init MainWindow"); }));
    EXPECT_EQ(third.state(), QProcess::Running);
    third.kill();
    third.waitForFinished(kStartTimeoutMs);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
